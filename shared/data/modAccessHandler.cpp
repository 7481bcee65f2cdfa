#include "shared/data/modAccessHandler.h"

#include "platform/core/ProgramFolder.h"
#include "platform/data/OdbcDsn.h"
#include "platform/data/PresenceLock.h"
#include "shared/core/Notice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ConnectionState {
    QString name;      // data-source name the connection was opened with
    QString filePath;  // database file, from the data source's Database entry
    PresenceLock presence;
};

ConnectionState &state()
{
    static ConnectionState s;
    return s;
}

// WAL with the driver's default synchronous=NORMAL can lose the last commits
// (a hammer price, a payment) to a power cut; FULL syncs every commit.
const char *const kSyncAttribute = "SyncPragma";
const char *const kSyncFull = "FULL";

// A data source registered by an earlier version lacks the full sync: bring
// it up to date before opening. A data source the user does not own (a system
// one) is left as its administrator wrote it.
void requireDurableCommits(const QString &name)
{
    if (ReadDataSourceAttribute(name, kSyncAttribute).compare(QLatin1String(kSyncFull), Qt::CaseInsensitive) == 0)
        return;
    QString error;
    if (!SetUserDataSourceAttribute(name, kSyncAttribute, kSyncFull, &error))
        qWarning("Cannot set %s=%s in the data source %s: %s", kSyncAttribute, kSyncFull, qPrintable(name),
                 qPrintable(error));
}

QString lockFilePath(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    return info.absolutePath() + '/' + info.completeBaseName() + ".ldb";
}

// A name in brackets is always a name to SQLite; in double quotes an unknown
// column would silently become a text constant ("SELECT "nix" FROM t" gives
// 'nix' for every row).
QString quoted(const QString &identifier) { return '[' + identifier + ']'; }

// What went wrong in the file maintenance: a number (SQLite's result code or
// the system's errno) and a description, as the fatal message shows them.
struct Failure {
    int code = 0;
    QString text;
    bool isSet() const { return !text.isEmpty(); }
};

Failure systemFailure(int error, const QString &what)
{
    return {error, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
}

// Runs one statement on a file through SQLite itself; used only for the file
// maintenance, which works on the file beside the shared connection.
class SqliteFile
{
public:
    SqliteFile(const QString &path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK)
            setFailure();
        else
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    ~SqliteFile() { sqlite3_close(db_); }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool ok() const { return !failure_.isSet(); }
    Failure failure() const { return failure_; }

    // Executes `sql` with one optional text parameter; the first column of the
    // first row (if any) goes to *firstValue.
    bool run(const char *sql, const QString &parameter = QString(), QString *firstValue = nullptr)
    {
        if (!ok())
            return false;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            setFailure();
            return false;
        }
        const QByteArray utf8 = parameter.toUtf8();
        if (!parameter.isNull())
            sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && firstValue)
            *firstValue = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            setFailure();
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    }

private:
    void setFailure()
    {
        failure_ = db_ ? Failure{sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))}
                       : Failure{SQLITE_NOMEM, QStringLiteral("cannot open database")};
    }

    sqlite3 *db_ = nullptr;
    Failure failure_;
};

bool isIntact(const QString &path)
{
    SqliteFile check(path, SQLITE_OPEN_READONLY);
    QString verdict;
    return check.run("PRAGMA integrity_check", QString(), &verdict) && verdict == QLatin1String("ok");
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

// The driver opens any file lazily and only writes to stderr when the
// extension named by LoadExt does not load; ask the new connection itself
// before anyone relies on it. It must also have opened `file`, the one whose
// presence lock we hold and whose folder the programs use: the driver manager
// answers the driver's look-up of the data source from a cache that does not
// see a file edited by hand for a while.
QString connectionFault(const QSqlDatabase &db, const QString &file)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
        return query.lastError().text();
    if (!query.exec(QStringLiteral("SELECT upper('åäö')")) || !query.next())
        return query.lastError().text();
    if (query.value(0).toString() != QStringLiteral("ÅÄÖ"))
        return QStringLiteral("the Unicode extension of the data source (LoadExt) is not loaded");
    if (!query.exec(QStringLiteral("PRAGMA database_list")))
        return query.lastError().text();
    QString opened;
    while (query.next())
        if (query.value(1).toString() == QLatin1String("main"))
            opened = query.value(2).toString();
    if (QFileInfo(opened).canonicalFilePath() != QFileInfo(file).canonicalFilePath())
        return QStringLiteral("the driver opened ") + opened + QStringLiteral(" instead of ") + file;
    return {};
}

} // namespace

QSqlDatabase gblConnection()
{
    if (state().name.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(state().name, false);
}

bool IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != '_')
            return false;
    return true;
}

bool RegisterDataSource(const QString &name, const QString &folder)
{
    if (name.isEmpty() || folder.isEmpty())
        return false;
    const QString database = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + '/' + name + ".mdb";
    const DsnAttributes attributes = {
        {"Description", "Klubbix auction database"},
        {"Database", database},
        {"LoadExt", UnicodeExtensionPath()},
        {"Timeout", QString::number(kBusyTimeoutMs)},
        {"JournalMode", "WAL"},
        {kSyncAttribute, kSyncFull},
        {"NoCreat", "1"},
        // Customer and receipt numbers are 64-bit; without this the driver
        // hands INTEGER columns over as 32-bit values.
        {"BigInt", "1"},
    };
    return WriteUserDataSource(name, QString::fromLatin1(kOdbcDriver), attributes);
}

bool OpenDatabaseConnection(const QString &name)
{
    CloseDatabaseConnection();
    const QString configured = ReadDataSourceAttribute(name, "Database");
    if (configured.isEmpty())
        return false;
    const QString file = QDir::cleanPath(QFileInfo(configured).absoluteFilePath());
    if (!QFileInfo(file).isFile())
        return false;
    requireDurableCommits(name);

    ConnectionState &s = state();
    // Presence first, file second: a compaction elsewhere holds the lock
    // exclusively until the compacted file has taken the old one's place, so
    // waiting here means we open the new file, never the one being replaced.
    if (!s.presence.acquireShared(lockFilePath(file))) {
        qWarning("Cannot take the presence lock beside %s", qPrintable(file));
        return false;
    }
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
        // QODBC puts "DSN=" in front of a plain name itself.
        db.setDatabaseName(name);
        if (!db.open())
            failure = db.lastError().text();
        else
            failure = connectionFault(db, file);
        if (!failure.isEmpty())
            db.close();
    }
    if (!failure.isEmpty()) {
        qWarning("Cannot open the data source %s: %s", qPrintable(name), qPrintable(failure));
        QSqlDatabase::removeDatabase(name);
        s.presence.release();
        return false;
    }
    s.name = name;
    s.filePath = file;
    return true;
}

void CloseDatabaseConnection()
{
    ConnectionState &s = state();
    if (s.name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(s.name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(s.name);
    s.presence.release();
    s.name.clear();
    s.filePath.clear();
}

bool IsDatabaseOpen() { return !state().name.isEmpty(); }

QString GetDatabaseName() { return state().name; }

QString GetDatabaseFilePath() { return state().filePath; }

QString GetDatabaseFolder()
{
    return state().filePath.isEmpty() ? QString() : QFileInfo(state().filePath).absolutePath();
}

QString LookupFirstValue(const QString &column, const QString &table)
{
    if (!IsDatabaseOpen() || !IsPlainIdentifier(column) || !IsPlainIdentifier(table))
        return {};
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.exec("SELECT " + quoted(column) + " FROM " + quoted(table)) || !query.next())
        return {};
    return query.value(0).toString();
}

bool UpdateColumn(const QString &column, const QString &value, const QString &table)
{
    if (!IsDatabaseOpen() || !IsPlainIdentifier(column) || !IsPlainIdentifier(table))
        return false;
    DbTransaction transaction;
    if (!transaction.isActive())
        return false;
    QSqlQuery query(gblConnection());
    query.prepare("UPDATE " + quoted(table) + " SET " + quoted(column) + " = ?");
    query.addBindValue(value);
    if (!query.exec())
        return false;
    return transaction.commit();
}

namespace {

// Writes the compacted copy of `file` to `compact` and puts it in the file's
// place. The database file is never missing: the copy replaces it in one
// rename, and only after it passed the integrity check. Runs while nobody has
// the database open.
Failure compactInto(const QString &file, const QString &compact)
{
    {
        SqliteFile source(file, SQLITE_OPEN_READWRITE);
        if (!source.run("VACUUM INTO ?", compact))
            return source.failure();
    }
    // The source's write-ahead log is folded in and removed when its last
    // connection closes; one left behind would be replayed onto the new file.
    if (QFileInfo::exists(file + "-wal"))
        return {SQLITE_BUSY, QStringLiteral("the write-ahead log of the database is still present")};
    if (!isIntact(compact))
        return {SQLITE_CORRUPT, QStringLiteral("the compacted copy failed its integrity check")};

    const QByteArray from = QFile::encodeName(compact);
    const QByteArray to = QFile::encodeName(file);
    // The copy gets the original's permissions, so that every user who could
    // open the database still can.
    struct stat original {};
    if (::stat(to.constData(), &original) != 0 || ::chmod(from.constData(), original.st_mode & 07777) != 0) {
        const int error = errno;
        return systemFailure(error, QStringLiteral("cannot give ") + compact + QStringLiteral(" the permissions of ") + file);
    }
    if (const int error = syncToDisk(compact))
        return systemFailure(error, QStringLiteral("cannot write ") + compact + QStringLiteral(" to the disk"));
    ::unlink(QFile::encodeName(file + "-shm").constData());
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        return systemFailure(error, QStringLiteral("cannot rename ") + compact);
    }
    syncToDisk(QFileInfo(file).absolutePath());
    return {};
}

} // namespace

bool CompactDatabase()
{
    const QString name = GetDatabaseName();
    const QString file = GetDatabaseFilePath();
    if (name.isEmpty() || file.isEmpty())
        return false;
    const QString compact = QFileInfo(file).absolutePath() + QStringLiteral("/Compact.mdb");

    Failure failure;
    // A copy left behind by a failed run goes first.
    if (::unlink(QFile::encodeName(compact).constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        failure = systemFailure(error, QStringLiteral("cannot remove ") + compact);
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
    if (!reopened) {
        Notify(QStringLiteral("Fatalt fel vid komprimering av databas (Error ") + QString::number(failure.code) +
                   QStringLiteral(", ") + failure.text + QStringLiteral("). Kontakta systemansvarig."),
               NoticeIcon::Critical);
    }
    return false;
}

bool BackupDatabase(const QString &backupFolder, int keep)
{
    const QString name = GetDatabaseName();
    const QString file = GetDatabaseFilePath();
    if (name.isEmpty() || file.isEmpty() || backupFolder.isEmpty())
        return false;
    // Date and time in forms that sort by time and that a file name can hold.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd#HH.mm.ss"));
    const QString target = QDir::cleanPath(backupFolder) + '/' + name + '#' + stamp + QStringLiteral("#.mdb");
    if (QFileInfo::exists(target))
        return false;

    // A consistent copy even while other programs write: the copy reads one
    // snapshot of the database, the shared connection stays open.
    bool copied;
    {
        SqliteFile source(file, SQLITE_OPEN_READONLY);
        copied = source.run("VACUUM INTO ?", target) && syncToDisk(target) == 0;
        if (!copied)
            qWarning("Backup of %s to %s failed: %s", qPrintable(file), qPrintable(target),
                     qPrintable(source.failure().text));
    }
    if (!copied) {
        QFile::remove(target);
        return false;
    }

    QDir dir(backupFolder);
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
        return dir.remove(lowest);
    }
    return true;
}

bool SnapshotDatabase(const QString &databaseFile, const QString &target, DatabaseCopyFailure *failure)
{
    const auto fail = [failure](const Failure &why) {
        if (failure)
            *failure = {why.code, why.text};
        return false;
    };
    struct stat original {};
    if (::stat(QFile::encodeName(databaseFile).constData(), &original) != 0) {
        const int error = errno;
        return fail(systemFailure(error, QStringLiteral("cannot read ") + databaseFile));
    }
    // Held while copying, as by any program with the database open: no
    // compaction puts another file in the database's place meanwhile.
    PresenceLock presence;
    if (!presence.acquireShared(lockFilePath(databaseFile)))
        return fail({ENOLCK, QStringLiteral("cannot take the presence lock beside ") + databaseFile});

    // The copy never has wider permissions than the database, not even for a
    // moment: it is made empty with them (and the umask cannot widen them),
    // and VACUUM INTO fills an empty file it finds.
    const QByteArray to = QFile::encodeName(target);
    const mode_t permissions = original.st_mode & 0777;
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd < 0) {
        const int error = errno;
        return fail(systemFailure(error, QStringLiteral("cannot create ") + target));
    }
    Failure problem;
    if (::fchmod(fd, permissions) != 0) {
        const int error = errno;
        problem = systemFailure(error, QStringLiteral("cannot set the permissions of ") + target);
    }
    ::close(fd);
    if (!problem.isSet()) {
        SqliteFile source(databaseFile, SQLITE_OPEN_READONLY);
        if (!source.run("VACUUM INTO ?", target))
            problem = source.failure();
    }
    if (!problem.isSet())
        if (const int error = syncToDisk(target))
            problem = systemFailure(error, QStringLiteral("cannot write ") + target + QStringLiteral(" to the disk"));
    if (!problem.isSet()) {
        SqliteFile copy(target, SQLITE_OPEN_READONLY);
        QString verdict;
        if (!copy.run("PRAGMA quick_check", QString(), &verdict) || verdict != QLatin1String("ok"))
            problem = {SQLITE_CORRUPT, QStringLiteral("the copy failed its check: ") + verdict};
    }
    if (problem.isSet()) {
        ::unlink(to.constData());
        qWarning("Copy of %s to %s failed: %s", qPrintable(databaseFile), qPrintable(target), qPrintable(problem.text));
        return fail(problem);
    }
    return true;
}

qint64 GetDatabaseSizeKB()
{
    const QString folder = GetDatabaseFolder();
    if (folder.isEmpty())
        return 0;
    // The name is fixed and must match exactly, letter case included, also on
    // a file system that ignores case; so the folder's own names are compared.
    const QString wanted = QStringLiteral("KlubbaV2.mdb");
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    if (!names.contains(wanted, Qt::CaseSensitive))
        return 0;
    const qint64 bytes = QFileInfo(folder + '/' + wanted).size();
    // Thousands of bytes, halves to the even neighbour.
    qint64 kb = bytes / 1000;
    const qint64 rest = bytes % 1000;
    if (rest > 500 || (rest == 500 && kb % 2 == 1))
        ++kb;
    return kb;
}

DbTransaction::DbTransaction(QSqlDatabase db) : db_(std::move(db))
{
    active_ = db_.isValid() && db_.isOpen() && db_.transaction();
}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::commit()
{
    if (!active_)
        return false;
    active_ = false;
    if (db_.commit())
        return true;
    db_.rollback();
    return false;
}

void DbTransaction::rollback()
{
    if (active_) {
        active_ = false;
        db_.rollback();
    }
}

bool ExecBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

std::optional<qint64> DatabaseChangeStamp(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}
