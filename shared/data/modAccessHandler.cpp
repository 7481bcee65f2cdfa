#include "shared/data/modAccessHandler.h"

#include "platform/core/ProgramFolder.h"
#include "platform/data/DriverOutput.h"
#include "platform/data/OdbcConnection.h"
#include "platform/data/OdbcDsn.h"
#include "platform/data/PresenceLock.h"
#include "platform/core/Notice.h"
#include "shared/core/Schema.h"
#include "shared/core/SystemErrorText.h"
#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/PageCache.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/SqliteCopy.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <clocale>
#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ConnectionState {
    QString name;      // data-source name the connection was opened with
    QString filePath;  // database file, from the data source's Database entry (SQLite)
    QString folder;    // the shared folder: the file's, or a server data source's KlubbixFolder
    PresenceLock presence;
    // DbTransactions begun and not yet ended, per connection: by its driver,
    // which a connection keeps when it is opened again.
    QHash<const QSqlDriver *, int> transactions;
    QElapsedTimer reopenFailed; // since the last failed attempt to replace a lost server connection
};

// The attribute of a server data source that names the folder every
// workstation shares (settings file, logs), since there is no database file
// whose folder it could be.
const char *const kFolderAttribute = "KlubbixFolder";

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
// the system's errno) and a description in the user's words, as the messages
// show them.
struct Failure {
    int code = 0;
    QString text;
    bool isSet() const { return !text.isEmpty(); }
};

// `what` ("kan inte skapa %1") done on `path` failed with the system's `error`.
Failure systemFailure(int error, const char *what, const QString &path)
{
    return {error, Translate(QString::fromUtf8(what)).arg(QDir::toNativeSeparators(path)) + QStringLiteral(": ") +
                       SystemErrorText(error)};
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
        failure_ = db_ ? Failure{sqlite3_extended_errcode(db_),
                                 SqliteFailureText(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)))}
                       : Failure{SQLITE_NOMEM, QStringLiteral("cannot open database")};
    }

    sqlite3 *db_ = nullptr;
    Failure failure_;
};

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

// The ODBC driver manager converts the texts between the program and the
// driver in the character set of the process's character type, which the
// environment chooses (LANG, LC_ALL): with none, POSIX, or a locale that is not
// installed, that is ASCII and every å, ä and ö is lost on its way. The
// programs work in UTF-8 whatever the environment says.
void useUtf8CharacterType()
{
    const char *codeset = ::nl_langinfo(CODESET);
    if (codeset && (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0))
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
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
        return dbErrorText(query.lastError());
    if (!query.exec(QStringLiteral("SELECT 'åäö', upper('åäö')")) || !query.next())
        return dbErrorText(query.lastError());
    const QString plain = query.value(0).toString();
    const QString upper = query.value(1).toString();
    if (plain != QStringLiteral("åäö"))
        return Translate(QStringLiteral("Svenska tecken kommer inte oförändrade fram mellan programmet och databasen "
                                        "(teckenkonverteringen i ODBC):")) +
            QStringLiteral(" \"åäö\" → \"") + plain + u'"';
    if (upper != QStringLiteral("ÅÄÖ"))
        return Translate(QStringLiteral("Datakällans tillägg för svenska bokstäver (LoadExt) är inte laddat:")) +
            QStringLiteral(" upper('åäö') → \"") + upper + u'"';
    if (!query.exec(QStringLiteral("PRAGMA database_list")))
        return dbErrorText(query.lastError());
    QString opened;
    while (query.next())
        if (query.value(1).toString() == QLatin1String("main"))
            opened = query.value(2).toString();
    if (QFileInfo(opened).canonicalFilePath() != QFileInfo(file).canonicalFilePath())
        return QStringLiteral("the driver opened ") + opened + QStringLiteral(" instead of ") + file;
    // The program's page cache (PageCache.h); SQLite drops what it holds
    // whenever another program writes.
    if (!query.exec(PageCacheStatement(kProgramPageCacheKiB)))
        return dbErrorText(query.lastError());
    return {};
}

// What keeps a new server connection from serving the programs, in Swedish;
// empty when nothing does. The server answered already (the driver connected).
QString serverConnectionFault(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT current_setting('server_encoding'), current_setting('client_encoding'), "
                                   "upper('åäö')")) ||
        !query.next())
        return dbErrorText(query.lastError());
    if (query.value(0).toString() != QLatin1String("UTF8") || query.value(1).toString() != QLatin1String("UTF8") ||
        query.value(2).toString() != QStringLiteral("ÅÄÖ"))
        return Translate(QStringLiteral("Databasen på servern är inte i UTF-8 (servern: %1, förbindelsen: %2); svenska tecken "
                              "skulle förvanskas. Skapa databasen med ENCODING 'UTF8'."))
            .arg(query.value(0).toString(), query.value(1).toString());
    for (const QString &statement : SessionStartStatements())
        if (!query.exec(statement))
            return dbErrorText(query.lastError());
    return {};
}

// The tables of an auction database as delivered; a database that holds any
// of them is taken for one of ours.
QStringList deliveredTableNames()
{
    QStringList names;
    for (const Schema::Table &table : Schema::Tables())
        if (table.origin == Schema::Origin::Delivered)
            names << QString::fromUtf8(table.name);
    return names;
}

bool holdsADeliveredTable(const QStringList &present)
{
    const QStringList delivered = deliveredTableNames();
    return std::any_of(delivered.cbegin(), delivered.cend(),
                       [&present](const QString &name) { return present.contains(name, Qt::CaseInsensitive); });
}

// Why the server database `database` on `db` is not ours to work in, in
// Swedish; empty when it may be. An empty database is ours to fill (the
// upgrade or a move makes the tables); one that holds tables but none of an
// auction database belongs to another system, and nothing may be written
// into it (the upgrade would add our tables there).
QString foreignServerDatabase(const QSqlDatabase &db, const QString &database)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(AllServerTablesStatement()))
        return dbErrorText(query.lastError());
    QStringList present;
    while (query.next())
        present << query.value(0).toString();
    if (present.isEmpty() || holdsADeliveredTable(present))
        return {};
    return Translate(QStringLiteral("Databasen %1 på servern är ingen auktionsdatabas: den har tabeller, men ingen av "
                                    "dem som en auktionsdatabas har (%2). Ingenting har skrivits i den."))
        .arg(database, deliveredTableNames().join(QStringLiteral(", ")));
}

// Opens the QODBC connection `name` to its data source, with the driver's
// `attributes` ("Key=value;…") over the data source's own; the driver's or
// `check`'s complaint when it cannot serve, the connection then removed.
QString openOdbcConnection(const QString &name, const std::function<QString(const QSqlDatabase &)> &check,
                           const QString &attributes = {})
{
    useUtf8CharacterType();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
        // QODBC puts "DSN=" in front of the text itself (unless it names a
        // driver or server).
        db.setDatabaseName(attributes.isEmpty() ? name : name + u';' + attributes);
        // The driver's whole reason: what it wrote to standard error too.
        CapturedStandardError driverOutput;
        const bool opened = db.open();
        const QString written = driverOutput.finish();
        if (!opened)
            failure = dbErrorText(db.lastError()) + (written.isEmpty() ? QString() : u'\n' + written);
        else
            failure = check(db);
        if (!failure.isEmpty())
            db.close();
    }
    if (!failure.isEmpty())
        QSqlDatabase::removeDatabase(name);
    return failure.trimmed();
}

// Opens a server data source: the server answers, the database is there and
// speaks UTF-8, and the data source names the shared folder.
bool openServerConnection(const QString &name, DatabaseOpenFailure *why)
{
    const QString server = ReadDataSourceAttribute(name, "Servername");
    const QString database = ReadDataSourceAttribute(name, "Database");
    const QString where = Translate(QStringLiteral("%1 (databasen %2 på servern %3)"))
                              .arg(name, database.isEmpty() ? QStringLiteral("?") : database,
                                   server.isEmpty() ? QStringLiteral("?") : server);
    auto fail = [why, &where](const QString &reason) {
        qWarning("Cannot open the database %s: %s", qPrintable(where), qPrintable(reason));
        if (why)
            *why = DatabaseOpenFailure{where, reason};
        return false;
    };
    const QString folder = ReadDataSourceAttribute(name, kFolderAttribute);
    if (folder.isEmpty())
        return fail(Translate(QStringLiteral("Datakällan %1 anger ingen gemensam mapp för inställningar och loggar (%2=)."))
                        .arg(name, QLatin1String(kFolderAttribute)));
    if (!QFileInfo(folder).isDir())
        return fail(Translate(QStringLiteral("Den gemensamma mappen %1 (%2= i datakällan %3) finns inte."))
                        .arg(folder, QLatin1String(kFolderAttribute), name));
    if (database.isEmpty())
        return fail(Translate(QStringLiteral("Datakällan %1 anger ingen databas (Database=).")).arg(name));
    SetCurrentEngine(SqlEngine::Server);
    QString foreign;
    const QString failure = openOdbcConnection(
        name,
        [&](const QSqlDatabase &db) {
            if (const QString fault = serverConnectionFault(db); !fault.isEmpty())
                return fault;
            foreign = foreignServerDatabase(db, database);
            return foreign;
        },
        ServerConnectionAttributes());
    if (!failure.isEmpty()) {
        SetCurrentEngine(SqlEngine::Sqlite);
        if (!foreign.isEmpty())
            return fail(foreign);
        return fail(Translate(QStringLiteral("Servern svarar inte eller har ingen sådan databas:")) + u' ' + failure);
    }
    ConnectionState &s = state();
    s.name = name;
    s.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return true;
}

// The server's lock wait ends as SQLite's busy wait does.
static_assert(ServerWaits{}.lockWaitMs == kBusyTimeoutMs);

// While the server cannot be reached, a lost connection is tried again at
// most this often, so that a program does not wait for the server at every
// statement.
constexpr qint64 kReopenPauseMs = 2000;

// The server connection `db` is lost: the driver found it cut, or the
// attempt to replace it failed (it is closed then).
bool serverConnectionLost(const QSqlDatabase &db)
{
    return CurrentEngine() == SqlEngine::Server && (!db.isOpen() || OdbcConnectionDead(db));
}

// Replaces a lost server connection (the server restarted, the network went
// away) by a new one to the same data source, in place, so that every copy
// of the connection follows. Never while a transaction is open on it: the
// transaction that lost its connection was undone by the server and is
// reported as not done; nothing of it is run again on the new connection,
// and its statements go on failing until it ends.
void reopenIfLost(QSqlDatabase db)
{
    ConnectionState &s = state();
    if (s.name.isEmpty() || s.transactions.value(db.driver()) > 0 || !serverConnectionLost(db))
        return;
    if (s.reopenFailed.isValid() && !s.reopenFailed.hasExpired(kReopenPauseMs))
        return;
    db.close();
    // The driver's own words for the log: dbErrorText would only say the
    // connection is lost.
    const QString failure = db.open() ? serverConnectionFault(db) : db.lastError().text().trimmed();
    if (failure.isEmpty()) {
        s.reopenFailed.invalidate();
        return;
    }
    db.close();
    qWarning("Cannot connect to the database server again: %s", qPrintable(failure));
    s.reopenFailed.start();
}

} // namespace

bool SetPageCacheKiB(const QSqlDatabase &db, int kib)
{
    const QString statement = PageCacheStatement(kib);
    if (statement.isEmpty())
        return true;
    QSqlQuery query(db);
    return query.exec(statement);
}

SmallPageCache::SmallPageCache(QSqlDatabase db) : db_(std::move(db))
{
    if (db_.isOpen())
        SetPageCacheKiB(db_, kSmallPageCacheKiB);
}

SmallPageCache::~SmallPageCache()
{
    if (db_.isOpen())
        SetPageCacheKiB(db_, kProgramPageCacheKiB);
}

QSqlDatabase gblConnection()
{
    if (state().name.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(state().name, false);
}

void ReopenIfLost(const QSqlDriver *driver)
{
    // Only a server connection is ever lost; SQLite's costs nothing here.
    if (state().name.isEmpty() || CurrentEngine() != SqlEngine::Server)
        return;
    const QSqlDatabase db = QSqlDatabase::database(state().name, false);
    if (driver == db.driver())
        reopenIfLost(db);
}

bool DatabaseConnectionLost()
{
    return !state().name.isEmpty() && serverConnectionLost(QSqlDatabase::database(state().name, false));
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

bool DataSourceExists(const QString &name)
{
    return !ReadDataSourceAttribute(name, "Driver").isEmpty() || !ReadDataSourceAttribute(name, "Database").isEmpty();
}

bool OpenDatabaseConnection(const QString &name, DatabaseOpenFailure *why)
{
    CloseDatabaseConnection();
    auto fail = [why](const QString &file, const QString &reason) {
        qWarning("Cannot open the database %s: %s", qPrintable(file), qPrintable(reason));
        if (why)
            *why = DatabaseOpenFailure{file, reason};
        return false;
    };
    if (EngineOfDriver(ReadDataSourceAttribute(name, "Driver")) == SqlEngine::Server)
        return openServerConnection(name, why);
    const QString configured = ReadDataSourceAttribute(name, "Database");
    if (configured.isEmpty()) {
        return fail(QString(), DataSourceExists(name) ? QStringLiteral("the data source names no database file (Database)")
                                                      : QStringLiteral("the data source ") + name +
                                                            QStringLiteral(" is not registered"));
    }
    const QString file = QDir::cleanPath(QFileInfo(configured).absoluteFilePath());
    const QFileInfo info(file);
    if (!info.exists())
        return fail(file, QString::fromLocal8Bit(std::strerror(ENOENT)));
    if (!info.isFile())
        return fail(file, QString::fromLocal8Bit(std::strerror(info.isDir() ? EISDIR : EINVAL)));
    requireDurableCommits(name);

    ConnectionState &s = state();
    // Presence first, file second: a compaction elsewhere holds the lock
    // exclusively until the compacted file has taken the old one's place, so
    // waiting here means we open the new file, never the one being replaced.
    if (!s.presence.acquireShared(lockFilePath(file))) {
        const int error = errno;
        return fail(file, QStringLiteral("cannot take the presence lock ") + lockFilePath(file) +
                              QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
    }
    const QString failure =
        openOdbcConnection(name, [&file](const QSqlDatabase &db) { return connectionFault(db, file); });
    if (!failure.isEmpty()) {
        s.presence.release();
        return fail(file, failure);
    }
    s.name = name;
    s.filePath = file;
    s.folder = QFileInfo(file).absolutePath();
    return true;
}

namespace {

// Why the file an SQLite data source names is not an auction database of
// ours, or nothing when it may be one. Only what is certain refuses: an empty file
// (the driver would make it an empty database, writing into it) and an SQLite
// file without any of the delivered tables. The file is only read.
std::optional<DatabaseOpenFailure> notOurDatabase(const QString &name)
{
    // A server data source names a database on the server, never a file:
    // a file of that name in the working folder is none of its business.
    if (EngineOfDriver(ReadDataSourceAttribute(name, "Driver")) != SqlEngine::Sqlite)
        return std::nullopt;
    const QString configured = ReadDataSourceAttribute(name, "Database");
    if (configured.isEmpty())
        return std::nullopt;
    const QString file = QDir::cleanPath(QFileInfo(configured).absoluteFilePath());
    const QFileInfo info(file);
    if (!info.isFile())
        return std::nullopt;
    if (info.size() == 0)
        return DatabaseOpenFailure{file, QStringLiteral("the file is empty: it holds no auction database")};
    {
        QFile header(file);
        if (!header.open(QIODevice::ReadOnly) || header.read(16) != QByteArray("SQLite format 3", 16))
            return std::nullopt;
    }
    SqliteFile database(file, SQLITE_OPEN_READONLY);
    QString tables;
    if (!database.run("SELECT group_concat(name, ' ') FROM sqlite_master WHERE type = 'table'", QString(), &tables))
        return std::nullopt;
    if (holdsADeliveredTable(tables.split(u' ', Qt::SkipEmptyParts)))
        return std::nullopt;
    return DatabaseOpenFailure{file, QStringLiteral("the file holds none of the tables of an auction database (") +
                                         deliveredTableNames().join(QStringLiteral(", ")) + u')'};
}

} // namespace

bool ConnectAtStartUp(const QString &name, const QString &programFolder, DatabaseOpenFailure *why)
{
    // A file that is not ours is refused before the driver opens it, since
    // opening writes into it.
    auto open = [&] {
        if (const auto refusal = notOurDatabase(name)) {
            qWarning("Cannot open the database %s: %s", qPrintable(refusal->file), qPrintable(refusal->reason));
            if (why)
                *why = *refusal;
            return false;
        }
        return OpenDatabaseConnection(name, why);
    };
    if (open())
        return true;
    if (DataSourceExists(name))
        return false;
    RegisterDataSource(name, programFolder);
    return open();
}

QString DescribeOpenFailure(const DatabaseOpenFailure &failure)
{
    QString text = QStringLiteral("\n\n");
    if (!failure.file.isEmpty())
        text += QDir::toNativeSeparators(failure.file) + u'\n';
    return text + failure.reason;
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
    s.folder.clear();
    SetCurrentEngine(SqlEngine::Sqlite);
}

bool IsDatabaseOpen() { return !state().name.isEmpty(); }

QString GetDatabaseName() { return state().name; }

QString GetDatabaseFilePath() { return state().filePath; }

QString GetDatabaseFolder() { return state().folder; }

QString LookupFirstValue(const QString &column, const QString &table)
{
    if (!IsDatabaseOpen() || !IsPlainIdentifier(column) || !IsPlainIdentifier(table))
        return {};
    QSqlQuery query(gblConnection());
    if (!ExecBound(query, "SELECT " + quoted(column) + " FROM " + quoted(table), {}) || !query.next())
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
    query.prepare(EngineStatement("UPDATE " + quoted(table) + " SET " + quoted(column) + " = ?"));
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

} // namespace

namespace {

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
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.exec(OtherConnectionsStatement()) || !query.next()) {
        return serverCompactionFailed(dbErrorText(query.lastError()), why);
    }
    if (query.value(0).toLongLong() > 0)
        return true;
    query.finish();
    QStringList tables;
    QString error;
    if (!ListTables(&tables, &error)) {
        return serverCompactionFailed(error, why);
    }
    if (tables.isEmpty())
        return true;
    // Outside a transaction: the server runs VACUUM in none.
    if (!query.exec(CompactTablesStatement(tables))) {
        return serverCompactionFailed(dbErrorText(query.lastError()), why);
    }
    return true;
}

} // namespace

bool AnalyzeTables(const QStringList &tables, QString *error)
{
    const QString statement = AnalyzeTablesStatement(tables);
    if (statement.isEmpty())
        return true;
    QSqlQuery query(gblConnection());
    if (query.exec(statement))
        return true;
    const QString reason = dbErrorText(query.lastError());
    qWarning("Cannot refresh the figures of the tables %s: %s", qPrintable(tables.join(u',')), qPrintable(reason));
    if (error)
        *error = reason;
    return false;
}

bool CompactDatabase(QString *why)
{
    const QString name = GetDatabaseName();
    const QString file = GetDatabaseFilePath();
    if (!name.isEmpty() && CurrentEngine() == SqlEngine::Server)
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
    if (name.isEmpty() || (file.isEmpty() && CurrentEngine() != SqlEngine::Server) || backupFolder.isEmpty())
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
    if (!presence.acquireShared(lockFilePath(databaseFile)))
        return reportCopyFailure(failure, {ENOLCK, QStringLiteral("cannot take the presence lock beside ") + databaseFile});
    const Failure problem = snapshotInto(databaseFile, target, held);
    return problem.isSet() ? reportCopyFailure(failure, problem) : true;
}

bool SnapshotDataSource(const QString &name, const QString &databaseFile, const QString &target,
                        DatabaseCopyFailure *failure, HeldCopy *held)
{
    if (EngineOfDriver(ReadDataSourceAttribute(name, "Driver")) != SqlEngine::Server)
        return SnapshotDatabase(databaseFile, target, failure, held);
    DatabaseOpenFailure why;
    if (!OpenDatabaseConnection(name, &why))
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
    if (const QString sizeStatement = DatabaseSizeStatement(); !sizeStatement.isEmpty()) {
        QSqlQuery query(gblConnection());
        query.setForwardOnly(true);
        if (!query.exec(sizeStatement) || !query.next())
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

DbTransaction::DbTransaction(QSqlDatabase db) : DbTransaction(std::move(db), BeginStatements()) {}

DbTransaction::DbTransaction(QSqlDatabase db, const QStringList &beginStatements) : db_(std::move(db))
{
    ReopenIfLost(db_.driver());
    if (!db_.isValid() || !db_.isOpen()) {
        error_ = QSqlError(QStringLiteral("No database connection"), QString(), QSqlError::ConnectionError);
        return;
    }
    active_ = true;
    ++state().transactions[db_.driver()];
    for (const QString &statement : beginStatements) {
        QSqlQuery query(db_);
        if (!query.exec(statement)) {
            const QSqlError failure = query.lastError();
            rollback();
            error_ = failure;
            return;
        }
    }
}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::run(const QString &statement)
{
    QSqlQuery query(db_);
    if (query.exec(statement))
        return true;
    if (!error_.isValid())
        error_ = query.lastError();
    return false;
}

bool DbTransaction::commit()
{
    if (!active_)
        return false;
    if (run(QStringLiteral("COMMIT"))) {
        active_ = false;
        ended(db_.driver());
        return true;
    }
    // A failed commit may leave the transaction open (a busy database) or
    // the engine may have undone it already (a full disk); the rollback ends
    // it in both cases, and its own complaint about a transaction that is no
    // longer there is no news.
    rollback();
    return false;
}

void DbTransaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    ended(db_.driver());
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

void DbTransaction::ended(const QSqlDriver *driver)
{
    QHash<const QSqlDriver *, int> &open = state().transactions;
    if (--open[driver] <= 0)
        open.remove(driver);
}

DbWriteTransaction::DbWriteTransaction(QSqlDatabase db) : DbTransaction(std::move(db), BeginWriteStatements()) {}

DbSnapshotTransaction::DbSnapshotTransaction(QSqlDatabase db) : DbTransaction(std::move(db), BeginSnapshotStatements()) {}

namespace {

// True when `sql` changes rows.
bool isWrite(const QString &sql)
{
    static const QRegularExpression write(QStringLiteral("^\\s*(insert|update|delete)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

// Ends the transaction of its own that a write outside one ran in (see
// ExecBound) on the connection of `driver`: committed when `commit`, rolled
// back otherwise. False unless committed.
bool endOwnTransaction(const QSqlDriver *driver, bool commit)
{
    QSqlQuery end(driver->createResult());
    if (commit && end.exec(QStringLiteral("COMMIT")))
        return true;
    end.exec(QStringLiteral("ROLLBACK"));
    return false;
}

} // namespace

bool ExecBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    ReopenIfLost(query.driver());
    query.setForwardOnly(true);
    // On the server a write outside a transaction runs in one of its own, so
    // that it takes the write lock first as every writer does there: a test
    // and a write in one statement ("insert unless the name is taken") then
    // see every other writer's work. SQLite's file takes its lock itself.
    const bool ownTransaction =
        CurrentEngine() == SqlEngine::Server && isWrite(sql) && !state().transactions.contains(query.driver());
    if (ownTransaction) {
        // On the query itself, so that a failure is its own.
        for (const QString &statement : BeginWriteStatements()) {
            if (!query.exec(statement)) {
                endOwnTransaction(query.driver(), false);
                return false;
            }
        }
    }
    bool done = query.prepare(EngineStatement(sql));
    if (done) {
        for (const QVariant &value : values)
            query.addBindValue(EngineValue(value));
        done = query.exec();
    }
    // A commit that fails leaves nothing written: the connection was cut,
    // which is what dbErrorText then reports.
    if (ownTransaction)
        done = endOwnTransaction(query.driver(), done);
    return done;
}

std::optional<qint64> DatabaseChangeStamp(const QSqlDatabase &db)
{
    ReopenIfLost(db.driver());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(ChangeStampStatement()) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}
