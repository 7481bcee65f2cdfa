/*
 * Keeps one named ODBC connection to the shared SQLite file, with its data-source name, file path
 * and a shared presence lock held in one process-wide state that opening fills and closing clears.
 * Every other function reads that state: statements run on gblConnection, while the file
 * maintenance closes the connection, works on the file directly through SQLite, then opens it
 * again. A shared hold on the ".ldb" file beside the database marks each open connection.
 * Compaction goes ahead only when it gets the exclusive hold, so no other program has the file
 * open while it is replaced.
 */
#include "modAccessHandler.h"

#include "MessageBox.h"
#include "OdbcDsn.h"
#include "PresenceLock.h"
#include "ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

struct ConnectionState {
    QString name;      // data-source name the connection was opened with
    QString filePath;  // database file, from the data source's Database entry
    PresenceLock presence;
};

// A function-local static, made on first use, so every function here sees the same state.
ConnectionState &state()
{
    static ConnectionState s;
    return s;
}

// The lock file beside the database, with only its last suffix replaced: "/d/a.b.mdb" gives
// "/d/a.b.ldb".
QString lockFilePath(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    return info.absolutePath() + '/' + info.completeBaseName() + ".ldb";
}

// Adds no escaping, so it is used only on names IsPlainIdentifier has accepted, which hold no
// double quote.
QString quoted(const QString &identifier) { return '"' + identifier + '"'; }

// Runs one statement on a file through SQLite itself; used only for the file
// maintenance, which works on the file while the shared connection is closed.
class SqliteFile
{
public:
    // On failure SQLite may still hand back a handle carrying the reason, which the destructor
    // closes; ok() is false from then on, and run does nothing. The busy timeout lets a statement
    // wait out another program's write lock.
    SqliteFile(const QString &path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK)
            error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("cannot open database");
        else
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    ~SqliteFile() { sqlite3_close(db_); }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Executes `sql` with one optional text parameter; the first column of the
    // first row (if any) goes to *firstValue.
    bool run(const char *sql, const QString &parameter = QString(), QString *firstValue = nullptr)
    {
        if (!ok())
            return false;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return false;
        }
        // A null parameter is never bound, so a "?" in the statement then reads as NULL;
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        const QByteArray utf8 = parameter.toUtf8();
        if (!parameter.isNull())
            sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && firstValue)
            *firstValue = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // Steps through any remaining rows so that the statement runs to its end; only SQLITE_DONE
        // counts as success.
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3 *db_ = nullptr;
    QString error_;
};

bool isIntact(const QString &path)
{
    SqliteFile check(path, SQLITE_OPEN_READONLY);
    QString verdict;
    return check.run("PRAGMA integrity_check", QString(), &verdict) && verdict == QLatin1String("ok");
}

} // namespace

QSqlDatabase gblConnection()
{
    // Without a name no connection was opened; passing false keeps database() from opening a
    // closed connection.
    if (state().name.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(state().name, false);
}

bool IsPlainIdentifier(const QString &name)
{
    // isLetterOrNumber also accepts non-ASCII letters such as "å"; with the length limit, this
    // keeps quotes, spaces and semicolons out of any statement built from the name.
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
    // Example: name "X" and folder "/srv/data/" give "/srv/data/X.mdb", since cleanPath drops the
    // trailing slash.
    const QString database = QDir::cleanPath(folder) + '/' + name + ".mdb";
    const DsnAttributes attributes = {
        {"Description", "Klubbix auction database"},
        {"Database", database},
        {"LoadExt", UnicodeExtensionPath()},
        {"Timeout", QString::number(kBusyTimeoutMs)},
        {"JournalMode", "WAL"},
        {"NoCreat", "1"},
    };
    return WriteUserDataSource(name, QString::fromLatin1(kOdbcDriver), attributes);
}

bool OpenDatabaseConnection(const QString &name)
{
    // Closing first keeps at most one connection registered and releases the previous presence
    // hold.
    CloseDatabaseConnection();
    const QString file = ReadDataSourceAttribute(name, "Database");
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
        // QODBC puts "DSN=" in front of a plain name itself.
        db.setDatabaseName(name);
        // The handle is reset before removeDatabase, because Qt warns about a connection still
        // referenced by a QSqlDatabase and keeps it.
        if (!db.open()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return false;
        }
    }
    // The state is set only after a successful open, so IsDatabaseOpen never reports a half-opened
    // connection.
    ConnectionState &s = state();
    s.name = name;
    s.filePath = QFileInfo(file).absoluteFilePath();
    // The shared hold on the lock file tells CompactDatabase in any other program that this one
    // has the file open.
    s.presence.acquireShared(lockFilePath(s.filePath));
    return true;
}

void CloseDatabaseConnection()
{
    ConnectionState &s = state();
    if (s.name.isEmpty())
        return;
    {
        // This scoped handle is gone before removeDatabase, for the same reason as in
        // OpenDatabaseConnection.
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
    // Forward-only, since only the first row is read; no row or a failed statement gives the empty
    // text.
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
    // When exec fails, the transaction's destructor rolls back, so no row is left half updated.
    DbTransaction transaction;
    if (!transaction.isActive())
        return false;
    QSqlQuery query(gblConnection());
    // There is no WHERE clause, so every row of the table gets the value.
    query.prepare("UPDATE " + quoted(table) + " SET " + quoted(column) + " = ?");
    query.addBindValue(value);
    if (!query.exec())
        return false;
    return transaction.commit();
}

bool CompactDatabase()
{
    const QString name = GetDatabaseName();
    const QString file = GetDatabaseFilePath();
    if (name.isEmpty() || file.isEmpty())
        return false;
    const QString folder = QFileInfo(file).absolutePath();
    // The copy is written into the database's own folder, so the rename below replaces the file
    // within that folder.
    const QString compact = folder + "/Compact.mdb";

    bool result = true;
    QString failure;
    // A copy left from an earlier run is removed first. If it cannot be removed, nothing is
    // compacted, but the connection is still closed and reopened below.
    if (QFile::exists(compact) && !QFile::remove(compact)) {
        result = false;
        failure = QStringLiteral("cannot remove ") + compact;
    }
    // Closing drops this program's own shared hold, so the exclusive attempt below succeeds only
    // when no other program holds one.
    CloseDatabaseConnection();

    if (result) {
        PresenceLock exclusive;
        if (!exclusive.tryAcquireExclusive(lockFilePath(file))) {
            // Someone else has the database open: leave it as it is.
            OpenDatabaseConnection(name);
            return true;
        }
        {
            // The source handle closes at the end of this block, before the write-ahead log is
            // checked below.
            SqliteFile source(file, SQLITE_OPEN_READWRITE);
            if (!source.run("VACUUM INTO ?", compact))
                failure = source.error();
        }
        // The source's write-ahead log is folded in and removed when its last
        // connection closes; one left behind would be replayed onto the new file.
        if (failure.isEmpty() && QFile::exists(file + "-wal"))
            failure = QStringLiteral("the write-ahead log of the database is still present");
        if (failure.isEmpty() && !isIntact(compact))
            failure = QStringLiteral("the compacted copy failed its integrity check");
        if (failure.isEmpty()) {
            // The shared-memory file belongs to the old file and is removed before the copy takes
            // its name.
            QFile::remove(file + "-shm");
            // std::rename replaces the existing file with the copy; on failure, errno's text
            // becomes the reason.
            if (std::rename(QFile::encodeName(compact).constData(), QFile::encodeName(file).constData()) != 0)
                failure = QString::fromLocal8Bit(strerror(errno));
        }
        // Any failure deletes the copy and leaves the original file in place.
        if (!failure.isEmpty()) {
            QFile::remove(compact);
            result = false;
        }
    }

    // The connection is reopened in every case. The critical message appears only when both the
    // compaction and the reopening failed, and it carries the reason collected above.
    if (!OpenDatabaseConnection(name) && !result) {
        MsgBox(QStringLiteral("Fatalt fel vid komprimering av databas (Error 0, ") + failure +
                   QStringLiteral("). Kontakta systemansvarig."),
               QMessageBox::Critical);
    }
    return result;
}

bool BackupDatabase(const QString &backupFolder, int keep)
{
    const QString name = GetDatabaseName();
    const QString file = GetDatabaseFilePath();
    if (name.isEmpty() || file.isEmpty())
        return false;
    // The fields are fixed-width with the largest unit first, so an ordinal sort of the file names
    // is a sort by time.
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd#HH.mm.ss");
    const QString target = QDir::cleanPath(backupFolder) + '/' + name + '#' + stamp + "#.mdb";

    bool result;
    {
        SqliteFile source(file, SQLITE_OPEN_READONLY);
        // An existing copy with the same name, as from two backups within one second, is never
        // overwritten and counts as a failure. The source is opened read-only, and VACUUM INTO
        // writes a consistent copy from it.
        result = !QFile::exists(target) && source.run("VACUUM INTO ?", target);
    }
    if (!result)
        return false;

    QDir dir(backupFolder);
    QStringList backups;
    const QString prefix = name + '#';
    // Any file starting with "<name>#" and ending in ".mdb", in either case, counts as a copy.
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.startsWith(prefix, Qt::CaseInsensitive) && entry.endsWith(".mdb", Qt::CaseInsensitive))
            backups << entry;
    }
    // At most one copy is removed per call, so a folder holding several more than keep shrinks by
    // one per backup. The result is then whether that removal worked.
    if (backups.size() > keep) {
        // Ordinal comparison: by character codes, as the names sort by time.
        const QString lowest = *std::min_element(backups.cbegin(), backups.cend(),
                                                 [](const QString &a, const QString &b) {
                                                     return a.compare(b, Qt::CaseSensitive) < 0;
                                                 });
        result = dir.remove(lowest);
    }
    return result;
}

qint64 GetDatabaseSizeKB()
{
    const QString folder = GetDatabaseFolder();
    if (folder.isEmpty())
        return 0;
    const QFileInfo info(folder + "/KlubbaV2.mdb");
    // QFileInfo matches the exact name on a case-sensitive file system.
    if (!info.exists() || info.fileName() != QLatin1String("KlubbaV2.mdb"))
        return 0;
    // Rounds half to even: 1500 bytes give 2, 2500 give 2, and 2501 give 3.
    const qint64 bytes = info.size();
    qint64 kb = bytes / 1000;
    const qint64 rest = bytes % 1000;
    if (rest > 500 || (rest == 500 && kb % 2 == 1))
        ++kb;
    return kb;
}

DbTransaction::DbTransaction(QSqlDatabase db) : db_(std::move(db))
{
    // Active only when the connection is valid and open and the driver began a transaction;
    // otherwise commit returns false and rollback does nothing.
    active_ = db_.isValid() && db_.isOpen() && db_.transaction();
}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::commit()
{
    if (!active_)
        return false;
    // Cleared before committing, so the destructor never rolls back again; a failed commit is
    // rolled back here.
    active_ = false;
    if (db_.commit())
        return true;
    db_.rollback();
    return false;
}

void DbTransaction::rollback()
{
    // Does nothing once the transaction is committed or rolled back, so the destructor may call it
    // after either.
    if (active_) {
        active_ = false;
        db_.rollback();
    }
}
