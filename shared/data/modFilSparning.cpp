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

namespace {

// Which part of the record the saving program owns.
enum class Owned { AllButDisplayBlock, DisplayBlock };

bool SaveOwnedFields(Owned owned)
{
    gError.clear();
    if (!gFile || !gFile->isOpen()) {
        gError = QStringLiteral("Inställningsfilen är inte öppen.");
        return false;
    }
    // The record as the file holds it now, zeros for what it lacks.
    if (!gFile->seek(0)) {
        gError = gFile->errorString();
        return false;
    }
    QByteArray onDisk = gFile->read(gRecordLength);
    if (gFile->error() != QFileDevice::NoError) {
        gError = gFile->errorString();
        return false;
    }
    onDisk.append(gRecordLength - onDisk.size(), '\0');

    FitSettingsRecord(gblSettings);
    const QByteArray mine = EncodeSettingsRecord(gblSettings, gRecordLength);
    const int blockLength = kDisplayBlockEnd - kDisplayBlockBegin;
    QByteArray bytes = owned == Owned::DisplayBlock ? onDisk : mine;
    const QByteArray &block = owned == Owned::DisplayBlock ? mine : onDisk;
    bytes.replace(kDisplayBlockBegin, blockLength, block.mid(kDisplayBlockBegin, blockLength));

    if (!gFile->seek(0) || gFile->write(bytes) != bytes.size() || !gFile->flush()) {
        gError = gFile->errorString();
        return false;
    }
    // The copy in memory now holds what the file holds; fields beyond this
    // program's record length are not the file's business here.
    SettingsRecord saved = DecodeSettingsRecord(bytes);
    for (const SettingsField &f : SettingsLayout()) {
        if (f.offset < gRecordLength)
            continue;
        switch (f.kind) {
        case SettingsFieldKind::Int16: saved.*f.int16 = gblSettings.*f.int16; break;
        case SettingsFieldKind::Int32: saved.*f.int32 = gblSettings.*f.int32; break;
        case SettingsFieldKind::Real: saved.*f.real = gblSettings.*f.real; break;
        case SettingsFieldKind::Text: saved.*f.text = gblSettings.*f.text; break;
        case SettingsFieldKind::Reserved: saved.*f.reserved = gblSettings.*f.reserved; break;
        }
    }
    gblSettings = saved;
    return true;
}

} // namespace

bool SaveSettings()
{
    return SaveOwnedFields(Owned::AllButDisplayBlock);
}

bool SaveDisplaySettings()
{
    return SaveOwnedFields(Owned::DisplayBlock);
}

QString SettingsErrorString()
{
    return gError;
}

QString SettingsFilePath()
{
    return gFile ? gFile->fileName() : QString();
}
