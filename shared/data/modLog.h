#pragma once
// The object log: a Windows-1252 text file with CR LF line ends to which the
// main program writes one entry for every object registered or changed, as a
// safety record beside the database. The file is created anew by OpenLog and
// stays open for the program's life; every entry is the caller's text on one
// line followed by an empty line, and reaches the disk at once.
//
// None of the three operations reports anything: a log that cannot be opened
// or written simply loses its entries while the program goes on.

#include <QString>

// The log setting is shared by every workstation (it lives in auktion.sav),
// so each workstation keeps a log of its own beside the file the setting
// names: the host name stands before the name's ending
// ("logfil_för_klubbix.txt" becomes "logfil_för_klubbix_kassan.txt" on the
// computer "kassan"). A start empties only that file, never another
// workstation's.
//
// Creates this workstation's log for the setting `path` (blanks at its end
// ignored), replacing any file of that name, and keeps it open as the log.
// The open log is locked: a second program of the same host and setting (two
// logins on one computer) does not empty it but takes the next free name
// ("..._kassan-2.txt"). When the file cannot be created the log open before,
// if any, stays open. A path that names a folder, a link, any other file that
// is not a plain one, the database file, auktion.sav or lang.sav is refused,
// so that nothing outside the log is ever emptied.
void OpenLog(const QString &path);
// The file this workstation's log takes for the setting `path` while no
// other program of this host holds it; the empty text for an empty setting.
QString WorkstationLogPath(const QString &path);
// The file the open log writes to; empty while none is open.
QString OpenLogPath();
// True when OpenLog refuses `path` (blanks at its end ignored) because it
// names a folder, a link, another file that is not a plain one, the database
// file or one of its companions (-wal, -shm, .ldb), auktion.sav or lang.sav.
// The empty path is no such file.
bool IsProtectedLogPath(const QString &path);
// Closes the log; nothing happens when none is open.
void CloseLog();
// Writes `entry` as one line and then an empty line; lost when no log is open.
// Line breaks in the entry (CR LF, CR or LF) become one blank each.
void WriteLog(const QString &entry);
