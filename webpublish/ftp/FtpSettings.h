#pragma once
// The FTP publisher's own settings: the web host's FTP settings and what to
// upload, one fixed record of 584 bytes in "Ftpklubb.sav". Texts are
// Windows-1252, exactly their width, filled with blanks; a longer text is cut
// to the width. The flags are "1" or "0".
//
// The file holds the FTP password as typed, so it lives in the user's own
// configuration folder, readable by the user alone (0600 in a 0700 folder).

#include <QByteArray>
#include <QString>

namespace klubbixftp {

inline constexpr int kFtpSettingsRecordLength = 584;
inline constexpr const char *kFtpSettingsFileName = "Ftpklubb.sav";

struct FtpSettings {
    // Offset Width
    QString FtpHost;             //   0  50  FTP host name or dotted address
    QString FtpUser;             //  50  50  login name
    QString FtpPassword;         // 100 255  the login password
    QString FtpStartDirectory;   // 355 225  remote start directory
    QString UpdateDatabase;      // 580   1  "1" upload the database, "0" not
    QString UpdateBackground;    // 581   1  "1"/"0", kept only
    QString UpdateLargePictures; // 582   1  "1"/"0", kept only
    QString UpdateSmallPictures; // 583   1  "1"/"0", kept only
};

// Widths of the text fields.
inline constexpr int kFtpHostWidth = 50;
inline constexpr int kFtpUserWidth = 50;
inline constexpr int kFtpPasswordWidth = 255;
inline constexpr int kFtpStartDirectoryWidth = 225;

// The record's bytes.
QByteArray EncodeFtpSettings(const FtpSettings &settings);
// The fields of a record as read: what a short (or empty) record lacks reads
// as empty, and the blanks and NULs that fill a field at its end are dropped.
FtpSettings DecodeFtpSettings(QByteArrayView record);

// "<the user's configuration folder>/KlubbixFTP/Ftpklubb.sav".
QString FtpSettingsPath();

// Reads the record. A missing file is created empty first (and reads as empty
// fields); a file or folder readable by others is narrowed to the user alone.
// False with the reason in *error when the file cannot be made or read.
bool ReadFtpSettings(FtpSettings &settings, QString *error = nullptr);
// Writes the whole record, replacing the file only when all of it was
// written. False with the reason in *error.
bool WriteFtpSettings(const FtpSettings &settings, QString *error = nullptr);

} // namespace klubbixftp
