/*
 * Maps the FTP settings to and from one fixed-width byte record, and reads or writes that record
 * in the user's configuration folder. A single field table drives both encoding and decoding, so
 * each field's offset and width are stated once. Reading first creates the folder and an empty
 * file when they are missing and narrows both to the owner. Writing goes through a save file that
 * replaces the old file only when the commit succeeds.
 */
#include "webpublish/ftp/FtpSettings.h"

#include "shared/core/FixedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace klubbixftp {
namespace {

struct TextField {
    QString FtpSettings::*field;
    int offset;
    int width;
};

// Each offset is the sum of the widths before it: 0+50=50, 50+50=100, 100+255=355, 355+225=580.
// The four flags take one byte each at 580 to 583, which ends the 584-byte record.
constexpr TextField kFields[] = {
    {&FtpSettings::FtpHost, 0, kFtpHostWidth},
    {&FtpSettings::FtpUser, 50, kFtpUserWidth},
    {&FtpSettings::FtpPassword, 100, kFtpPasswordWidth},
    {&FtpSettings::FtpStartDirectory, 355, kFtpStartDirectoryWidth},
    {&FtpSettings::UpdateDatabase, 580, 1},
    {&FtpSettings::UpdateBackground, 581, 1},
    {&FtpSettings::UpdateLargePictures, 582, 1},
    {&FtpSettings::UpdateSmallPictures, 583, 1},
};

constexpr QFile::Permissions kUserOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kUserOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Narrows `path` to `allowed` when it grants anything more.
bool Narrow(const QString &path, QFile::Permissions allowed, QString *error)
{
    const QFile::Permissions now = QFile::permissions(path);
    // Qt reports the owner's rights twice (as owner and as user).
    const QFile::Permissions wider =
        now & ~(allowed | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    if (wider == QFile::Permissions() || QFile::setPermissions(path, allowed))
        return true;
    if (error)
        *error = QStringLiteral("Cannot restrict the permissions of ") + path;
    return false;
}

} // namespace

QByteArray EncodeFtpSettings(const FtpSettings &settings)
{
    // Starting from blanks means a byte no field covers stays a blank. The field table covers
    // every byte from 0 to 583, so no such byte exists.
    QByteArray record(kFtpSettingsRecordLength, ' ');
    for (const TextField &f : kFields) {
        record.replace(f.offset, f.width, EncodeFixedText(settings.*f.field, f.width));
    }
    return record;
}

FtpSettings DecodeFtpSettings(QByteArrayView record)
{
    FtpSettings settings;
    for (const TextField &f : kFields)
        settings.*f.field = DecodeFixedText(FixedField(record, f.offset, f.width));
    return settings;
}

QString FtpSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/KlubbixFTP/") + QLatin1String(kFtpSettingsFileName);
}

bool ReadFtpSettings(FtpSettings &settings, QString *error)
{
    const QString path = FtpSettingsPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder ") + folder;
        return false;
    }
    if (!Narrow(folder, kUserOnlyFolder, error))
        return false;

    QFile file(path);
    if (!file.exists()) {
        // NewOnly makes the open fail if the file appeared after the exists() check. The
        // owner-only permissions are applied when the file is created.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kUserOnly)) {
            if (error)
                *error = file.errorString() + QStringLiteral(": ") + path;
            return false;
        }
        file.close();
    } else if (!Narrow(path, kUserOnly, error)) {
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString() + QStringLiteral(": ") + path;
        return false;
    }
    // A short file gives a short record. The decoder then reads the fields it lacks as empty.
    settings = DecodeFtpSettings(file.read(kFtpSettingsRecordLength));
    return true;
}

bool WriteFtpSettings(const FtpSettings &settings, QString *error)
{
    const QString path = FtpSettingsPath();
    // A failure to create the folder is not reported here. The save file's open then fails, and
    // its error string becomes the reason returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray record = EncodeFtpSettings(settings);
    // The permissions go on the new file before it takes the old one's place.
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(kUserOnly) &&
                         file.write(record) == record.size() && file.commit();
    if (!written && error)
        *error = file.errorString() + QStringLiteral(": ") + path;
    return written;
}

} // namespace klubbixftp
