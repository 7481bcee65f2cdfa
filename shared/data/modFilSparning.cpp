#include "shared/data/modFilSparning.h"

#include "shared/data/modAccessHandler.h"

#include <QFile>

#include <memory>

SettingsRecord gblSettings;

namespace {

// The open settings file of the latest load.
std::unique_ptr<QFile> gFile;
int gRecordLength = kSettingsRecordLength;
QString gError;

} // namespace

DdsSettings CurrentDdsSettings() { return DdsSettings{gblSettings.DdsPercent, gblSettings.DdsThreshold}; }

QString GetSettingsFolder()
{
    return GetDatabaseFolder();
}

bool LoadSettingsFile(const QString &filePath, int recordLength)
{
    gError.clear();
    if (recordLength != kSettingsRecordLength && recordLength != kSettingsRecordLengthShort) {
        gError = QStringLiteral("Ogiltig postlängd: %1").arg(recordLength);
        return false;
    }
    auto file = std::make_unique<QFile>(filePath);
    // Read and write, created when missing, never truncated, not locked:
    // other programs keep the same file open at the same time.
    if (!file->open(QIODevice::ReadWrite)) {
        gError = file->errorString();
        return false;
    }
    QByteArray bytes;
    if (file->size() > 0) {
        bytes = file->read(recordLength);
        if (file->error() != QFileDevice::NoError) {
            gError = file->errorString();
            return false;
        }
    }
    gblSettings = DecodeSettingsRecord(bytes);
    gFile = std::move(file); // the earlier file, if any, is closed here
    gRecordLength = recordLength;
    return true;
}

bool LoadSettings(int recordLength)
{
    const QString folder = GetSettingsFolder();
    if (folder.isEmpty()) {
        gError = QStringLiteral("Ingen databasanslutning är öppen; inställningsfilen kan inte hittas.");
        return false;
    }
    return LoadSettingsFile(folder + "/" + kSettingsFileName, recordLength);
}

bool SaveSettings()
{
    gError.clear();
    if (!gFile || !gFile->isOpen()) {
        gError = QStringLiteral("Inställningsfilen är inte öppen.");
        return false;
    }
    FitSettingsRecord(gblSettings);
    const QByteArray bytes = EncodeSettingsRecord(gblSettings, gRecordLength);
    if (!gFile->seek(0) || gFile->write(bytes) != bytes.size() || !gFile->flush()) {
        gError = gFile->errorString();
        return false;
    }
    return true;
}

QString SettingsErrorString()
{
    return gError;
}

QString SettingsFilePath()
{
    return gFile ? gFile->fileName() : QString();
}
