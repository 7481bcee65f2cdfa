// The database's file maintenance: compaction (the file's, copied and put in
// its place, or the server's own), the dated backups with their rotation, the
// snapshot an upload or a move sends and the copy held while it is sent, the
// database's size, and the write-ahead log folded into the file.

#include "shared/data/modAccessHandler.h"

#include "platform/core/Notice.h"
#include "platform/data/OdbcDsn.h"
#include "platform/data/PresenceLock.h"
#include "shared/core/SystemErrorText.h"
#include "shared/core/modLang.h"
#include "shared/data/ConnectionState.h"
#include "shared/data/DbResult.h"
#include "shared/data/SoleUse.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/SqliteCopy.h"
#include "shared/data/SqliteFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSqlError>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace connection;

namespace {

// `what` ("kan inte skapa %1") done on `path` failed with the system's `error`.
Failure systemFailure(int error, const char *what, const QString &path)
{
    return {error, Translate(QString::fromUtf8(what)).arg(QDir::toNativeSeparators(path)) + QStringLiteral(": ") +
                       SystemErrorText(error)};
}

// The empty file a copy of the database is written into (VACUUM INTO accepts
// an empty file). It is created with the database file's permissions, so
// that no copy is ever more readable than the database it copies, not even
// while it is written; a copy of a server database (`model` empty), which has
// no file to take them from, is readable by this user alone. The descriptor
// holds an exclusive flock until the copy has its final name: a later run
// tells a copy still being written from one left behind by a killed run,
// whose lock the kernel has dropped.
class CopyTarget
{
public:
    CopyTarget(const QString &path, const QString &model)
    {
        const QByteArray name = QFile::encodeName(path);
        struct stat original {};
        original.st_mode = S_IRUSR | S_IWUSR;
        if (!model.isEmpty() && ::stat(QFile::encodeName(model).constData(), &original) != 0) {
            const int error = errno;
            failure_ = systemFailure(error, "kan inte läsa rättigheterna för %1", model);
            return;
        }
        const mode_t mode = original.st_mode & 0777;
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // The process's umask may have taken bits away; the copy gets them.
        if (fd_ < 0 || ::fchmod(fd_, mode) != 0 || ::flock(fd_, LOCK_EX) != 0) {
            const int error = errno;
            failure_ = systemFailure(error, "kan inte skapa %1", path);
        }
    }
    ~CopyTarget()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    CopyTarget(const CopyTarget &) = delete;
    CopyTarget &operator=(const CopyTarget &) = delete;

    bool ok() const { return !failure_.isSet(); }
    Failure failure() const { return failure_; }
    // The locked descriptor, for a holder that keeps the lock beyond this object.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
    Failure failure_;
};

// True when nobody is writing the copy `path` any more (see CopyTarget).
bool copyAbandoned(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Removes a copy and the journal SQLite may have left beside it.
void removeCopy(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
    ::unlink(QFile::encodeName(path + QStringLiteral("-journal")).constData());
}

// Flushes a file (or, for a folder, its entries) to the disk, so that a
// rename that replaces the database cannot outrun the data it points at.
// 0, or the system's error number.
int syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Fills the empty copy `target` (see CopyTarget) with a consistent copy of
// `source` as of one moment, even while other programs write, flushes it to
// the disk and checks it with `check` ("PRAGMA quick_check", or the thorough
// "PRAGMA integrity_check"). With `source` empty the database is the server
// the shared connection reaches, and the copy an SQLite file of its tables.
Failure fillCopy(const QString &source, int sourceFlags, const QString &target, const char *check)
{
    if (source.isEmpty()) {
        QString error;
        if (!CopyServerToSqliteFile(gblConnection(), target, nullptr, &error))
            return {SQLITE_ERROR, error};
    } else {
        SqliteFile from(source, sourceFlags);
        if (!from.run("VACUUM INTO ?", target))
            return from.failure();
    }
    if (const int error = syncToDisk(target))
        return systemFailure(error, "kan inte skriva %1 till disken", target);
    SqliteFile copy(target, SQLITE_OPEN_READONLY);
    QString verdict;
    if (!copy.run(check, QString(), &verdict) || verdict != QLatin1String("ok"))
        return {SQLITE_CORRUPT, Translate(QStringLiteral("kopian klarade inte kontrollen:")) + u' ' + verdict};
    return {};
}

// Writes the compacted copy of `file` to `compact` and puts it in the file's
// place. The database file is never missing: the copy replaces it in one
// rename, and only after it passed the integrity check. Runs while nobody has
// the database open.
Failure compactInto(const QString &file, const QString &compact)
{
    CopyTarget target(compact, file);
    if (!target.ok())
        return target.failure();
    if (const Failure failure = fillCopy(file, SQLITE_OPEN_READWRITE, compact, "PRAGMA integrity_check"); failure.isSet())
        return failure;
    // The source's write-ahead log is folded in and removed when its last
    // connection closes; one left behind would be replayed onto the new file.
    if (QFileInfo::exists(file + "-wal"))
        return {SQLITE_BUSY, Translate(QStringLiteral("databasens skrivlogg (-wal) finns kvar"))};

    const QByteArray from = QFile::encodeName(compact);
    const QByteArray to = QFile::encodeName(file);
    // The copy has had the original's permissions from its creation, so that
    // every user who could open the database still can, and nobody else.
    ::unlink(QFile::encodeName(file + "-shm").constData());
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        return systemFailure(error, "kan inte byta namn på %1", compact);
    }
    syncToDisk(QFileInfo(file).absolutePath());
    return {};
}


// The server's compaction: its own VACUUM of our tables, which others could
// go on using meanwhile, but which runs, like the file's, only when no other
// program is connected. The connection stays open.
bool serverCompactionFailed(const QString &reason, QString *why)
{
    qWarning("Compaction on the server failed: %s", qPrintable(reason));
    if (why)
        *why = reason;
    return false;
}

bool compactOnServer(QString *why)
{
    const LongServerWork longWork;
    const DbResult<qint64> others = OtherServerSessions();
    if (!others)
        return serverCompactionFailed(others.errorText(), why);
    if (*others > 0)
        return true;
    Statement query(gblConnection());
    QStringList tables;
    QString error;
    if (!ListTables(&tables, &error)) {
        return serverCompactionFailed(error, why);
    }
    if (tables.isEmpty())
        return true;
    // Outside a transaction: the server runs VACUUM in none.
    if (!query.run(query.dialect().compactTablesStatement(tables))) {
        return serverCompactionFailed(dbErrorText(query.lastError()), why);
    }
    return true;
}

} // namespace

bool TakeSoleUse(const QString &file, PresenceLock *lock, bool *inUse, QString *why)
{
    *inUse = false;
    const QString path = lockFilePath(file);
    if (lock->tryAcquireExclusive(path))
        return true;
    const int error = errno;
    if (error == EWOULDBLOCK) {
        *inUse = true;
        return false;
    }
    // Every program makes the lock file before it opens the database.
    if ((error == EACCES || error == EPERM || error == EROFS) && !QFileInfo::exists(path))
        return true;
    *why = presenceLockFailure(file, error);
    return false;
}

DbResult<qint64> OtherServerSessions()
{
    Statement query(gblConnection());
    const EngineSql count = query.dialect().otherConnectionsStatement();
    if (count.isEmpty())
        return qint64(0);
    if (!query.run(count) || !query.next())
        return query.lastError();
    return query.value(0).toLongLong();
}

bool CompactDatabase(QString *why)
{
    const QString name = GetDatabaseName();
    const QString file = GetDatabaseFilePath();
    if (!name.isEmpty() && !DialectOf(gblConnection()).databaseIsAFile())
        return compactOnServer(why);
    if (name.isEmpty() || file.isEmpty())
        return false;
    const QString compact = QFileInfo(file).absolutePath() + QStringLiteral("/Compact.mdb");

    Failure failure;
    // A copy left behind by a failed run goes first.
    if (::unlink(QFile::encodeName(compact).constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        failure = systemFailure(error, "kan inte ta bort %1", compact);
    }
    CloseDatabaseConnection();

    if (!failure.isSet()) {
        PresenceLock exclusive;
        if (!exclusive.tryAcquireExclusive(lockFilePath(file))) {
            // Another program has the database open: leave the file as it is.
            OpenDatabaseConnection(name);
            return true;
        }
        failure = compactInto(file, compact);
        if (failure.isSet())
            ::unlink(QFile::encodeName(compact).constData());
    } // the exclusive lock must be gone before our own connection comes back

    const bool reopened = OpenDatabaseConnection(name);
    if (!failure.isSet())
        return true;
    qWarning("Compaction of %s failed: %s", qPrintable(file), qPrintable(failure.text));
    if (why && reopened)
        *why = failure.text;
    if (!reopened) {
        Notify(QStringLiteral("Fatalt fel vid komprimering av databas (Error ") + QString::number(failure.code) +
                   QStringLiteral(", ") + failure.text + QStringLiteral("). Kontakta systemansvarig."),
               NoticeIcon::Critical);
    }
    return false;
}

namespace {

// A backup is written under this suffix and gets its final name only once it
// is whole and checked; the rotation never counts such a name.
const QString kUnfinishedSuffix = QStringLiteral(".tmp");

// Removes the unfinished backups of `name` in `folder` that nobody is writing
// any more (left behind by a run that was killed or lost its power).
void removeAbandonedBackups(const QString &folder, const QString &name)
{
    const QString prefix = name + '#';
    const QString unfinished = QStringLiteral(".mdb") + kUnfinishedSuffix;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &entry : entries) {
        if (!entry.startsWith(prefix) || !entry.endsWith(unfinished))
            continue;
        const QString path = folder + '/' + entry;
        if (copyAbandoned(path))
            removeCopy(path);
    }
}

// Copies `file` into the empty `unfinished` and, once the copy is on the
// disk and passes its check, gives it the name `target`.
Failure writeBackup(const QString &file, const QString &unfinished, const QString &target)
{
    if (const Failure failure = fillCopy(file, SQLITE_OPEN_READONLY, unfinished, "PRAGMA quick_check"); failure.isSet())
        return failure;
    if (::rename(QFile::encodeName(unfinished).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        return systemFailure(error, "kan inte byta namn på %1", unfinished);
    }
    syncToDisk(QFileInfo(target).absolutePath());
    return {};
}

} // namespace

bool BackupDatabase(const QString &backupFolder, int keep, QString *why)
{
    const QString name = GetDatabaseName();
    // Empty on a server: the copy is then made from the server's snapshot.
    const QString file = GetDatabaseFilePath();
    if (name.isEmpty() || (file.isEmpty() && DialectOf(gblConnection()).databaseIsAFile()) || backupFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(backupFolder);
    removeAbandonedBackups(folder, name);
    // Date and time in forms that sort by time and that a file name can hold.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd#HH.mm.ss"));
    const QString target = folder + '/' + name + '#' + stamp + QStringLiteral("#.mdb");
    const QString unfinished = target + kUnfinishedSuffix;
    if (QFileInfo::exists(target)) {
        if (why)
            *why = systemFailure(EEXIST, "kan inte skapa %1", target).text;
        return false;
    }

    // A consistent copy even while other programs write: the copy reads one
    // snapshot of the database, the shared connection stays open. It takes
    // its final name only when it is whole, on the disk and checked, so a
    // backup is complete or absent.
    Failure failure;
    {
        CopyTarget copy(unfinished, file);
        failure = copy.failure();
        if (!failure.isSet())
            failure = writeBackup(file, unfinished, target);
        if (failure.isSet() && copy.ok())
            removeCopy(unfinished);
    }
    if (failure.isSet()) {
        qWarning("Backup of %s to %s failed: %s", qPrintable(file.isEmpty() ? name : file), qPrintable(target),
                 qPrintable(failure.text));
        if (why)
            *why = failure.text;
        return false;
    }

    QDir dir(folder);
    QStringList backups;
    const QString prefix = name + '#';
    for (const QString &entry : dir.entryList(QDir::Files, QDir::NoSort)) {
        if (entry.startsWith(prefix, Qt::CaseInsensitive) && entry.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            backups << entry;
    }
    if (backups.size() > keep) {
        // By character codes: the names sort by time. One per run at most.
        const QString lowest = *std::min_element(backups.cbegin(), backups.cend(),
                                                 [](const QString &a, const QString &b) {
                                                     return a.compare(b, Qt::CaseSensitive) < 0;
                                                 });
        if (!::unlink(QFile::encodeName(dir.filePath(lowest)).constData()))
            return true;
        if (why)
            *why = systemFailure(errno, "säkerhetskopian är sparad, men den äldsta (%1) kan inte tas bort",
                                 dir.filePath(lowest)).text;
        return false;
    }
    return true;
}

void HoldCopy(HeldCopy *held, const QString &path, int fd)
{
    held->release();
    held->path_ = path;
    held->fd_ = fd;
}

namespace {

// Writes the copy `target` of `source` (a database file, or empty for the
// server the shared connection reaches); see SnapshotDatabase.
Failure snapshotInto(const QString &source, const QString &target, HeldCopy *held)
{
    Failure problem;
    {
        CopyTarget copy(target, source);
        problem = copy.failure();
        if (!problem.isSet())
            problem = fillCopy(source, SQLITE_OPEN_READONLY, target, "PRAGMA quick_check");
        // Nothing is left of a copy that failed; a target that was there
        // already is not ours to remove.
        if (problem.isSet() && copy.ok())
            removeCopy(target);
        if (!problem.isSet() && held)
            HoldCopy(held, target, copy.release());
    }
    if (problem.isSet())
        qWarning("Copy of %s to %s failed: %s", qPrintable(source.isEmpty() ? GetDatabaseName() : source),
                 qPrintable(target), qPrintable(problem.text));
    return problem;
}

bool reportCopyFailure(DatabaseCopyFailure *failure, const Failure &why, bool sourceMissing = false)
{
    if (failure)
        *failure = {why.code, why.text, sourceMissing};
    return false;
}

} // namespace

bool SnapshotDatabase(const QString &databaseFile, const QString &target, DatabaseCopyFailure *failure,
                      HeldCopy *held)
{
    struct stat original {};
    if (::stat(QFile::encodeName(databaseFile).constData(), &original) != 0) {
        const int error = errno;
        return reportCopyFailure(failure, systemFailure(error, "kan inte läsa %1", databaseFile),
                                 error == ENOENT);
    }
    // Held while copying, as by any program with the database open: no
    // compaction puts another file in the database's place meanwhile.
    PresenceLock presence;
    if (!presence.acquireShared(lockFilePath(databaseFile))) {
        const int error = errno;
        return reportCopyFailure(failure, {error, presenceLockFailure(databaseFile, error)});
    }
    const Failure problem = snapshotInto(databaseFile, target, held);
    if (!problem.isSet())
        return true;
    // A copy that failed leaves nothing beside the database either.
    presence.abandon();
    return reportCopyFailure(failure, problem);
}

bool SnapshotDataSource(const QString &name, const QString &databaseFile, const QString &target,
                        DatabaseCopyFailure *failure, HeldCopy *held)
{
    if (DialectOfDataSource(name).databaseIsAFile())
        return SnapshotDatabase(databaseFile, target, failure, held);
    DatabaseOpenFailure why;
    if (!OpenFilledDatabase(name, &why))
        return reportCopyFailure(failure, {ENOTCONN, why.file + QStringLiteral(": ") + why.reason});
    const Failure problem = snapshotInto(QString(), target, held);
    CloseDatabaseConnection();
    return problem.isSet() ? reportCopyFailure(failure, problem) : true;
}

HeldCopy::~HeldCopy() { release(); }

void HeldCopy::release()
{
    if (!path_.isEmpty())
        removeCopy(path_);
    path_.clear();
    // The lock goes only after the name: nobody can take the copy for abandoned.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool HeldCopy::remove(QString *error)
{
    if (!path_.isEmpty()) {
        if (::unlink(QFile::encodeName(path_).constData()) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        ::unlink(QFile::encodeName(path_ + QStringLiteral("-journal")).constData());
        path_.clear();
    }
    release();
    return true;
}

bool HeldCopy::keepAs(const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(target);
    // A file system that cannot refuse to replace (EINVAL) gets the
    // link, which fails as well when the name is taken.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0 &&
        (errno != EINVAL || ::link(from.constData(), to.constData()) != 0 || ::unlink(from.constData()) != 0)) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    syncToDisk(QFileInfo(target).absolutePath());
    path_.clear();
    release();
    return true;
}

bool RemoveAbandonedCopy(const QString &path)
{
    if (!copyAbandoned(path))
        return false;
    removeCopy(path);
    return true;
}

namespace {

// The size of the database in bytes: the server's own figure, or that of the
// file "KlubbaV2.mdb" in `folder`; 0 when there is none.
qint64 databaseBytes(const QString &folder)
{
    Statement query(gblConnection());
    if (const EngineSql sizeStatement = query.dialect().databaseSizeStatement(); !sizeStatement.isEmpty()) {
        if (!query.run(sizeStatement) || !query.next())
            return 0;
        return query.value(0).toLongLong();
    }
    // The name is fixed and must match exactly, letter case included, also on
    // a file system that ignores case; so the folder's own names are compared.
    const QString wanted = QStringLiteral("KlubbaV2.mdb");
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    if (!names.contains(wanted, Qt::CaseSensitive))
        return 0;
    return QFileInfo(folder + '/' + wanted).size();
}

} // namespace

qint64 GetDatabaseSizeKB()
{
    const QString folder = GetDatabaseFolder();
    if (folder.isEmpty())
        return 0;
    const qint64 bytes = databaseBytes(folder);
    // Thousands of bytes, halves to the even neighbour.
    qint64 kb = bytes / 1000;
    const qint64 rest = bytes % 1000;
    if (rest > 500 || (rest == 500 && kb % 2 == 1))
        ++kb;
    return kb;
}

bool CheckpointDatabase()
{
    if (!IsDatabaseOpen())
        return true;
    const QSqlDatabase db = gblConnection();
    // Asked of the dialect first: a server has nothing to fold, and a
    // statement there could wait for a lost connection to come back (one
    // closed after it was lost tells no engine at all).
    if (!db.isOpen() || DialectOf(db).checkpointStatement().isEmpty())
        return true;
    Statement query(db);
    if (!query.run(query.dialect().checkpointStatement()) || !query.next()) {
        qWarning("The write-ahead log could not be folded into the database file: %s",
                 qPrintable(dbErrorText(query.lastError())));
        return false;
    }
    // The frames in the log and those folded in: fewer when another
    // program's read held the rest back, for the next time.
    return query.value(1).toLongLong() == query.value(2).toLongLong();
}

namespace {

// How long a writer goes without a further request before the log is folded
// in: the clerk's next keystroke rarely comes so soon after a payment or a
// sale, and a copy taken by hand never does.
constexpr int kIdleBeforeFoldMs = 1000;

QPointer<QTimer> &foldTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

bool inTransaction()
{
    const QSqlDatabase db = gblConnection();
    return state().transactions.value(db.driver()) > 0;
}

void foldNow()
{
    // The engine folds nothing for a connection inside a transaction (one
    // a dialog's event loop left open, for one): later then; so too when a
    // read of another program held part of the log back.
    if (inTransaction() || !CheckpointDatabase())
        foldTimer()->start();
}

// A program that ends with a fold still to come, its event loop ended or
// never run (quit with no aboutToQuit, or main simply returning), folds now.
void foldWhatIsPending()
{
    if (QTimer *timer = foldTimer(); timer && timer->isActive()) {
        timer->stop();
        CheckpointDatabase();
    }
}

} // namespace

void FoldLogWhenIdle()
{
    if (!IsDatabaseOpen() || DialectOf(gblConnection()).checkpointStatement().isEmpty())
        return;
    QCoreApplication *program = QCoreApplication::instance();
    if (!program) {
        CheckpointDatabase();
        return;
    }
    QPointer<QTimer> &timer = foldTimer();
    if (!timer) {
        timer = new QTimer(program);
        timer->setSingleShot(true);
        timer->setInterval(kIdleBeforeFoldMs);
        QObject::connect(timer, &QTimer::timeout, timer, foldNow);
        qAddPostRoutine(foldWhatIsPending);
    }
    timer->start();
}
