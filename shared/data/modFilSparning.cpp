#include "shared/data/modFilSparning.h"

#include "shared/core/SystemErrorText.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <memory>

#include <sys/file.h>

SettingsRecord gblSettings;

namespace {

// The open settings file of the latest load.
std::unique_ptr<QFile> gFile;
int gRecordLength = kSettingsRecordLength;
// The record as this program last read or wrote it: a save writes only the
// fields whose value in gblSettings differs from it.
SettingsRecord gBaseline;
QString gError;

// How long a load or save waits for another program's hold on the file (a
// save holds it for one read and one write).
constexpr int kLockWaitMs = 5000;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// The file's lock while the record is read or written: no program reads a
// record half written, and none writes between another's reading the file
// and writing it back.
class FileLock
{
public:
    FileLock(int fd, int operation) : fd_(fd)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (::flock(fd_, operation | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            error_ = errno;
            // A file system that keeps no locks: the read or write goes on
            // as it did before there were locks.
            if (error_ == ENOLCK || error_ == EOPNOTSUPP || error_ == ENOSYS)
                return;
            if (error_ != EWOULDBLOCK && error_ != EINTR)
                break;
            if (waited.elapsed() >= kLockWaitMs)
                break;
            QThread::msleep(10);
        }
        failed_ = true;
    }
    ~FileLock()
    {
        if (held_)
            ::flock(fd_, LOCK_UN);
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool failed() const { return failed_; }
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
    bool held_ = false;
    bool failed_ = false;
};

const char *const kCannotRead = "Inställningsfilen %1 kan inte läsas: %2";
const char *const kCannotSave = "Inställningarna kunde inte sparas i %1: %2";

// Sets the error: `text` with the file and the reason.
bool fail(const char *text, const QString &path, const QString &reason)
{
    gError = Translate(QString::fromUtf8(text)).arg(shown(path), reason);
    return false;
}

// Why the latest operation on `file` failed, in the user's words where the
// system said why (errno cleared before the operation).
QString reasonOf(const QFile &file)
{
    return errno != 0 ? SystemErrorText(errno) : file.errorString();
}

// Puts `file` at the record's start (a device that has no positions, such
// as /dev/full, is at its start already).
bool toStart(QFile &file)
{
    return file.pos() == 0 || file.seek(0);
}

// The record's bytes as `file` holds them now, at most `length`; false on a
// read error (with gError set).
bool readRecord(QFile &file, int length, QByteArray *bytes)
{
    errno = 0;
    if (!toStart(file))
        return fail(kCannotRead, file.fileName(), reasonOf(file));
    *bytes = file.read(length);
    if (file.error() != QFileDevice::NoError)
        return fail(kCannotRead, file.fileName(), reasonOf(file));
    return true;
}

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
    // Read and write, created when missing, never truncated: other programs
    // keep the same file open at the same time. Unbuffered: every read under
    // the lock reads what the file holds then.
    errno = 0;
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(kCannotRead, filePath, reasonOf(*file));
    QByteArray bytes;
    {
        const FileLock lock(file->handle(), LOCK_SH);
        if (lock.failed())
            return fail(kCannotRead, filePath, SystemErrorText(lock.error()));
        if (!readRecord(*file, recordLength, &bytes))
            return false;
    }
    gblSettings = DecodeSettingsRecord(bytes);
    FitSettingsRecord(gblSettings);
    gBaseline = gblSettings;
    gFile = std::move(file); // the earlier file, if any, is closed here
    gRecordLength = recordLength;
    return true;
}

std::optional<SettingsRecord> ReadSettingsRecord(const QString &folder, int recordLength)
{
    if (folder.isEmpty())
        return std::nullopt;
    QFile file(folder + u'/' + QLatin1String(kSettingsFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const FileLock lock(file.handle(), LOCK_SH);
    if (lock.failed())
        return std::nullopt;
    const QByteArray bytes = file.read(recordLength);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    SettingsRecord record = DecodeSettingsRecord(bytes);
    FitSettingsRecord(record);
    return record;
}

void UseTheDatabaseUsersLanguage(const QString &dataSource, TranslationRule rule)
{
    const std::optional<SettingsRecord> stored = ReadSettingsRecord(DataSourceFolder(dataSource), kSettingsRecordLengthShort);
    gblTranslationRule = rule;
    gblTranslationOn = true;
    // No language chosen yet (0) counts as Swedish.
    gblLanguageIndex = stored && stored->LanguageIndex > 0 ? stored->LanguageIndex : qint16(1);
    LoadTranslations();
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
    const QString path = gFile->fileName();
    FitSettingsRecord(gblSettings);
    const QByteArray mine = EncodeSettingsRecord(gblSettings, gRecordLength);
    const QByteArray read = EncodeSettingsRecord(gBaseline, gRecordLength);

    QByteArray bytes;
    {
        const FileLock lock(gFile->handle(), LOCK_EX);
        if (lock.failed())
            return fail(kCannotSave, path, SystemErrorText(lock.error()));
        // The record as the file holds it now: each field this program
        // changed takes its value, every other keeps what another program may
        // have saved meanwhile. A field the file does not hold whole (a new or
        // short file) is written as this program holds it.
        if (!readRecord(*gFile, gRecordLength, &bytes))
            return fail(kCannotSave, path, reasonOf(*gFile));
        const qsizetype held = bytes.size();
        bytes += mine.mid(held);
        for (const SettingsField &f : SettingsLayout()) {
            if (f.offset + f.width > gRecordLength)
                continue;
            if (f.offset + f.width > held ||
                QByteArrayView(mine).sliced(f.offset, f.width) != QByteArrayView(read).sliced(f.offset, f.width))
                bytes.replace(f.offset, f.width, mine.mid(f.offset, f.width));
        }
        errno = 0;
        if (!toStart(*gFile) || gFile->write(bytes) != bytes.size() || !gFile->flush())
            return fail(kCannotSave, path, reasonOf(*gFile));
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
    FitSettingsRecord(saved);
    gblSettings = saved;
    gBaseline = saved;
    return true;
}

bool CheckSettingsFolderWritable(QString *why)
{
    const QString folder = GetSettingsFolder();
    if (folder.isEmpty()) {
        *why = QStringLiteral("Ingen databasanslutning är öppen; inställningsfilen kan inte hittas.");
        return false;
    }
    *why = CannotWriteInFolder(folder);
    return why->isEmpty();
}

QString SettingsErrorString()
{
    return gError;
}

QString SettingsFilePath()
{
    return gFile ? gFile->fileName() : QString();
}
