#pragma once
// The settings file: the settings record (SettingsRecord.h) at the start of
// "auktion.sav" in the database folder, loaded into the program's copy; a
// save writes back the fields the program changed.

#include "shared/core/Money.h"
#include "shared/core/SettingsRecord.h"
#include "shared/core/modLang.h"

#include <QString>

#include <optional>

// The program's copy of the settings record.
extern SettingsRecord gblSettings;

// The database folder (without a trailing "/"); empty when no connection is
// open, so the connection must be open before LoadSettings.
QString GetSettingsFolder();

// Opens "auktion.sav" in GetSettingsFolder() (created empty when missing; kept
// open for SaveSettings, replacing a file opened earlier) and reads record 1
// into gblSettings. A short or empty file gives 0 and the empty text for every
// field not in it. False on failure (no connection, the file cannot be opened
// or read); SettingsErrorString() then says why and gblSettings is unchanged.
bool LoadSettings(int recordLength = kSettingsRecordLength);
// Every program and workstation works on a copy read at its start, while
// others save their own changes meanwhile. So a save writes only the fields
// whose value this program changed since it read or last saved them, into
// the record as the file holds it now: every other field keeps what the file
// holds, and the copy in memory takes it over. The reading and writing run
// under the file's lock, so that no save comes between another's.
//
// Writes through the file the latest LoadSettings opened, at offset 0, this
// program's record length, and flushes. False on failure (nothing loaded, the
// lock not had within a few seconds, a read or write error), with the file
// and the reason in SettingsErrorString().
bool SaveSettings();
// Whether this program can write in the folder the workstations share
// (GetSettingsFolder(): the database's folder, or a server data source's
// KlubbixFolder), where the settings, the backups and the logs are saved: a
// file is made there and removed again. False with the folder and the
// reason, in the user's words, in *why.
bool CheckSettingsFolderWritable(QString *why);
// Why the latest LoadSettings/SaveSettings failed.
QString SettingsErrorString();

// The settings record of "auktion.sav" in `folder` (record 1, this record
// length), read only: the file is neither created nor written, nor kept open,
// and gblSettings is left alone. For a program that may change nothing in the
// shared folder (a start refused before the connection opens) and still
// speaks the user's language. Nothing when the file is not there or cannot be
// read.
std::optional<SettingsRecord> ReadSettingsRecord(const QString &folder, int recordLength = kSettingsRecordLength);

// Switches translation on, by `rule`, in the language of the workstations
// that share the database the data source `dataSource` names: that of the
// settings record beside it (ReadSettingsRecord), or Swedish when there is
// none to read (no data source, no settings file yet) or no language is
// chosen yet. So that whatever a program says about opening that database,
// why it cannot use it above all, is said in the user's language.
void UseTheDatabaseUsersLanguage(const QString &dataSource, TranslationRule rule);

// The same on an explicit file, for programs and tests that know the path.
bool LoadSettingsFile(const QString &filePath, int recordLength = kSettingsRecordLength);
// Path of the file the latest successful load opened; empty before.
QString SettingsFilePath();

// The resale-royalty fields of the program's copy, without the notices that
// GetDdsThreshold and GetDdsRate show when they are 0; callers ask those where
// the notice is due.
DdsSettings CurrentDdsSettings();
