// The one connection: the data-source registration, the opening of either
// engine with the checks a new connection must pass before the programs rely
// on it, the presence lock, the start-up's refusal of a file that is not an
// auction database, the connection's names and folder, and the reopening of
// a lost server connection.

#include "shared/data/modAccessHandler.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramLocale.h"
#include "platform/data/DriverOutput.h"
#include "platform/data/OdbcConnection.h"
#include "platform/data/OdbcDsn.h"
#include "shared/core/Schema.h"
#include "shared/core/SystemErrorText.h"
#include "shared/core/modLang.h"
#include "shared/data/ConnectionState.h"
#include "shared/data/DbResult.h"
#include "shared/data/PageCache.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/SqliteFile.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace connection {

ConnectionState &state()
{
    static ConnectionState s;
    return s;
}

QString lockFilePath(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    return info.absolutePath() + '/' + info.completeBaseName() + ".ldb";
}

QString presenceLockFailure(const QString &databaseFile, int error)
{
    return Translate(QStringLiteral("Låsfilen %1 kan inte låsas: %2"))
        .arg(QDir::toNativeSeparators(lockFilePath(databaseFile)), SystemErrorText(error));
}

} // namespace connection

using namespace connection;

namespace {

// The tables of a database as it spells them, each with its columns.
using TableColumns = QMap<QString, QStringList>;

// The attribute of a server data source that names the folder every
// workstation shares (settings file, logs), since there is no database file
// whose folder it could be.
const char *const kFolderAttribute = "KlubbixFolder";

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

bool sameName(const QString &name, const char *ours)
{
    return name.compare(QString::fromUtf8(ours), Qt::CaseInsensitive) == 0;
}

// The column the upgrade's earliest steps made a new table with and later
// dropped: a table an older program left half made may still hold it.
const char *const kUpgradePlaceholderColumn = "temp";

// Why `table`, holding `columns` (both as the database spells them), bears
// the name of one of our tables without being ours, in Swedish; empty when it
// is ours or bears none of our names. A delivered table has every column the
// delivered database gave it in every version (the upgrade only adds, and
// drops none of these). A table the upgrade makes may lack the columns later
// versions added, which the upgrade then adds, but it holds some of its own.
const Schema::Table *tableOfOurName(const QString &table)
{
    const auto ours = std::find_if(Schema::Tables().begin(), Schema::Tables().end(),
                                   [&table](const Schema::Table &t) { return sameName(table, t.name); });
    return ours == Schema::Tables().end() ? nullptr : &*ours;
}

QString notOurTable(const QString &table, const QStringList &columns)
{
    const Schema::Table *ours = tableOfOurName(table);
    if (!ours)
        return {};
    const auto holds = [&columns](const char *name) {
        return std::any_of(columns.cbegin(), columns.cend(), [name](const QString &c) { return sameName(c, name); });
    };
    const bool delivered = ours->origin == Schema::Origin::Delivered;
    bool holdsOneOfItsOwn = holds(kUpgradePlaceholderColumn);
    QStringList missing;
    for (const Schema::Column &column : ours->columns) {
        if (holds(column.name))
            holdsOneOfItsOwn = true;
        else if (!delivered || column.origin == Schema::Origin::Delivered)
            missing << QString::fromUtf8(column.name);
    }
    if (delivered ? missing.isEmpty() : holdsOneOfItsOwn)
        return {};
    return Translate(QStringLiteral("tabellen %1 saknar kolumnerna %2, som den har i en auktionsdatabas (dess "
                                    "kolumner: %3)"))
        .arg(table, missing.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")));
}

// Why the server database `database` on `db` is not ours to work in, in
// Swedish; empty when it may be. An empty database is ours to fill (the
// upgrade or a move makes the tables); one that holds tables but none of an
// auction database, or a table of one of our names that is not ours, belongs
// to another system, and nothing may be written into it (the upgrade would
// add our tables and columns there, and the programs' statements would fail
// on its tables). Each table of our names, with its columns, goes to *read.
QString foreignServerDatabase(const QSqlDatabase &db, const QString &database, TableColumns *read)
{
    Statement query(db);
    const EngineSql everyTable = query.dialect().otherSystemsTablesStatement();
    if (everyTable.isEmpty())
        return {};
    if (!query.run(everyTable))
        return dbErrorText(query.lastError());
    QStringList present;
    while (query.next())
        present << query.value(0).toString();
    if (present.isEmpty())
        return {};
    const QString refusal = Translate(
        QStringLiteral("Databasen %1 på servern är ingen auktionsdatabas: %2. Ingenting har skrivits i den."));
    if (!holdsADeliveredTable(present))
        return refusal.arg(database,
                           Translate(QStringLiteral("den har tabeller, men ingen av dem som en "
                                                    "auktionsdatabas har (%1)"))
                               .arg(deliveredTableNames().join(QStringLiteral(", "))));
    for (const QString &table : std::as_const(present)) {
        if (!tableOfOurName(table))
            continue;
        QStringList &columns = (*read)[table];
        if (!query.run(query.dialect().columnNamesStatement(), {table}))
            return dbErrorText(query.lastError());
        while (query.next())
            columns << query.value(0).toString();
        if (const QString why = notOurTable(table, columns); !why.isEmpty())
            return refusal.arg(database, why);
    }
    return {};
}

// What this release's schema upgrade makes that a database holding `tables`
// lacks, as "table" or "table.COLUMN": the tables the upgrade creates and the
// columns it adds to the delivered ones. Empty when the database is as the
// upgrade leaves it. A delivered table that is missing is no question of age
// (every version had it) and is left to the statements that read it.
QStringList missingUpgradeParts(const TableColumns &tables)
{
    QStringList missing;
    for (const Schema::Table &table : Schema::Tables()) {
        QString stored;
        for (auto t = tables.cbegin(); t != tables.cend(); ++t)
            if (sameName(t.key(), table.name))
                stored = t.key();
        if (stored.isEmpty()) {
            if (table.origin == Schema::Origin::Upgrade)
                missing << QString::fromUtf8(table.name);
            continue;
        }
        const QStringList &columns = tables[stored];
        for (const Schema::Column &column : table.columns)
            if (column.origin == Schema::Origin::Upgrade &&
                std::none_of(columns.cbegin(), columns.cend(),
                             [&column](const QString &c) { return sameName(c, column.name); }))
                missing << stored + u'.' + QString::fromUtf8(column.name);
    }
    return missing;
}

// Why a database is older than this release, in the user's words: what it
// lacks (`missing`, the first few named), or, with nothing missing, that the
// server lacks what the upgrade makes for the programs' statements.
QString olderThanThisRelease(const QStringList &missing)
{
    constexpr qsizetype kNamed = 5;
    const QString release = ProgramVersionText();
    if (missing.isEmpty())
        return Translate(QStringLiteral("Databasen är äldre än den här versionen av programmen (%1).")).arg(release);
    QString lacks = missing.mid(0, kNamed).join(QStringLiteral(", "));
    if (missing.size() > kNamed)
        lacks = Translate(QStringLiteral("%1 och %2 till")).arg(lacks).arg(missing.size() - kNamed);
    return Translate(QStringLiteral("Databasen är äldre än den här versionen av programmen (%1): den saknar %2."))
        .arg(release, lacks);
}

// Why the database on `db`, holding our `tables` (foreignServerDatabase),
// is older than this release, in the user's words (*older then set), or the
// engine's reason when its catalogue cannot be read; empty when it is as the
// upgrade leaves it. Only read.
QString olderDatabase(const QSqlDatabase &db, const TableColumns &tables, bool *older)
{
    const QStringList missing = missingUpgradeParts(tables);
    if (missing.isEmpty()) {
        // What the server needs to run the programs' statements (nothing on
        // SQLite), and the lasting row keys.
        bool current = true;
        {
            Statement query(db);
            const EngineSql support = query.dialect().engineSupportPresentStatement();
            if (!support.isEmpty()) {
                if (!query.run(support))
                    return dbErrorText(query.lastError());
                current = query.next() && query.value(0).toBool();
            }
        }
        QString error;
        if (current && !RowKeysPresent(db, &error)) {
            if (!error.isEmpty())
                return error;
            current = false;
        }
        if (current)
            return {};
    }
    *older = true;
    return olderThanThisRelease(missing);
}

// Whether the SQLite file `file`, whose header is `header`, is in WAL mode
// without both its log and the log's index beside it. Nobody has it open
// then (the last connection to close folds the log into the file and
// removes both), and the file alone is the whole database.
bool walFileAtRest(const QString &file, const QByteArray &header)
{
    // Bytes 18 and 19 of the header, the write and read versions, are 2 in
    // WAL mode.
    const bool wal = header.size() >= 20 && header[18] == 2 && header[19] == 2;
    return wal && !(QFileInfo::exists(file + "-wal") && QFileInfo::exists(file + "-shm"));
}

// Why the SQLite file `file` is not an auction database of ours, in the
// user's words; empty when it may be one. Only what is certain refuses: an
// empty file (the driver would make it an empty database, writing into it),
// a file that is no SQLite database at all, and an SQLite file without any
// of the delivered tables, or with a table of one of our names that is not
// ours. The file is only read: no journal mode, pragma or lock file is
// written and nothing is made beside it, so another system's file stays as
// it was, for its own user too. Each table read, with its columns, goes to
// *read (left empty when the tables could not be read).
QString notOurDatabaseFile(const QString &file, TableColumns *read = nullptr)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    const QString refusal =
        Translate(QStringLiteral("Filen är ingen auktionsdatabas: %1. Ingenting har skrivits i den."));
    if (info.size() == 0)
        return refusal.arg(Translate(QStringLiteral("den är tom")));
    QByteArray header;
    {
        QFile opened(file);
        if (!opened.open(QIODevice::ReadOnly))
            return {};
        header = opened.read(20);
    }
    // Every SQLite 3 file begins so; SQLite would only say, in English, that
    // any other "is not a database". A house's own Access file from before
    // (Jet's or its successor's) is named as such.
    if (!header.startsWith(QByteArray("SQLite format 3", 16))) {
        const QByteArray engine = header.mid(4, 15);
        if (engine == "Standard Jet DB" || engine == "Standard ACE DB")
            return refusal.arg(Translate(QStringLiteral("den är en Access-databas, inte en SQLite-databas som "
                                                        "programmen använder")));
        return refusal.arg(Translate(QStringLiteral("den är ingen SQLite-databas")));
    }
    // Even a read-only connection makes the log and its index beside a file
    // in WAL mode, owned by whoever reads and so not writable to another
    // system's user. At rest the file is read as one that cannot change,
    // which SQLite opens without log, index or lock; in use, its log and
    // index are there already and are read through.
    SqliteFile database(file, SQLITE_OPEN_READONLY,
                        walFileAtRest(file, header) ? SqliteFile::Access::Immutable : SqliteFile::Access::Shared);
    QString tables;
    if (!database.run("SELECT group_concat(name, ' ') FROM sqlite_master WHERE type = 'table'", QString(), &tables))
        return {};
    if (!holdsADeliveredTable(tables.split(u' ', Qt::SkipEmptyParts)))
        return refusal.arg(Translate(QStringLiteral("den har ingen av de tabeller som en auktionsdatabas har (%1)"))
                               .arg(deliveredTableNames().join(QStringLiteral(", "))));
    // Each table with its columns: the table and a column apart by a unit
    // separator, the pairs by a record separator.
    QString pairs;
    if (!database.run("SELECT group_concat(m.name || char(31) || p.name, char(30)) FROM sqlite_master m, "
                      "pragma_table_info(m.name) p WHERE m.type = 'table'",
                      QString(), &pairs))
        return {};
    TableColumns columns;
    for (const QString &pair : pairs.split(QChar(30), Qt::SkipEmptyParts))
        columns[pair.section(QChar(31), 0, 0)] << pair.section(QChar(31), 1);
    for (auto table = columns.cbegin(); table != columns.cend(); ++table)
        if (const QString why = notOurTable(table.key(), table.value()); !why.isEmpty())
            return refusal.arg(why);
    if (read)
        *read = columns;
    return {};
}

// Opens the QODBC connection `name` to its data source, with the driver's
// `attributes` ("Key=value;…") over the data source's own; the driver's or
// `check`'s complaint when it cannot serve, the connection then removed.
QString openOdbcConnection(const QString &name, const std::function<QString(const QSqlDatabase &)> &check,
                           const QString &attributes = {})
{
    UseProgramLocale();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
        // With the driver the data source names now, the one whose engine
        // the opening chose (DialectOfDataSource); QODBC hands a text that
        // names a driver to the driver manager as it is.
        db.setDatabaseName(DataSourceConnectionString(name, attributes));
        // The driver's whole reason: what it wrote to standard error too.
        CapturedStandardError driverOutput;
        const bool opened = OpenWatchedConnection(db, name);
        const QString written = driverOutput.finish();
        if (!opened)
            failure = dbReasonText(db.lastError()) + (written.isEmpty() ? QString() : u'\n' + written);
        else
            failure = check(db);
        if (!failure.isEmpty())
            db.close();
    }
    if (!failure.isEmpty())
        QSqlDatabase::removeDatabase(name);
    return failure.trimmed();
}

// Which database an opening accepts: an empty server database too (the
// main program makes its tables, a move fills it), any of ours that holds its
// tables (the main program brings an older one up to date), or only one as
// this release's upgrade leaves it.
enum class Age { Empty, Any, Current };

// Opens a server data source: the server answers, the database is there and
// speaks UTF-8, and the data source names the shared folder.
bool openServerConnection(const QString &name, Age age, DatabaseOpenFailure *why)
{
    const QString server = ReadDataSourceAttribute(name, "Servername");
    const QString database = ReadDataSourceAttribute(name, "Database");
    const QString where = Translate(QStringLiteral("%1 (databasen %2 på servern %3)"))
                              .arg(name, database.isEmpty() ? QStringLiteral("?") : database,
                                   server.isEmpty() ? QStringLiteral("?") : server);
    auto fail = [why, &where](const QString &reason) {
        qWarning("Cannot open the database %s: %s", qPrintable(where), qPrintable(reason));
        if (why) {
            why->file = where;
            why->reason = reason;
        }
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
    // The server answered and the database is there, but cannot serve: its
    // own reason, not the driver's.
    QString refusal;
    bool notSetUp = false;
    const QString failure = openOdbcConnection(
        name,
        [&](const QSqlDatabase &db) {
            refusal = DialectOf(db).connectionFault(db, QString());
            TableColumns tables;
            if (refusal.isEmpty())
                refusal = foreignServerDatabase(db, database, &tables);
            // Ours, and without a table: nobody has set it up yet.
            if (refusal.isEmpty() && age != Age::Empty && tables.isEmpty()) {
                notSetUp = true;
                refusal = Translate(QStringLiteral("Databasen %1 på servern är tom: Klubbix lägger upp den vid sin "
                                                   "start, eller så flyttas en databas dit med klubbix-move "
                                                   "to-server."))
                              .arg(database);
            }
            if (refusal.isEmpty() && age == Age::Current)
                refusal = olderDatabase(db, tables, &notSetUp);
            return refusal;
        },
        DialectOfDataSource(name).connectionAttributes());
    if (!failure.isEmpty()) {
        if (why)
            why->notSetUp = notSetUp;
        if (!refusal.isEmpty())
            return fail(refusal);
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
    // A file on this computer is never lost.
    return !DialectOf(db).databaseIsAFile() && (!db.isOpen() || OdbcConnectionDead(db));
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
    const SqlDialect &dialect = DialectOf(db);
    db.close();
    // The driver's own words for the log: dbErrorText would only say the
    // connection is lost.
    const QString failure =
        OpenWatchedConnection(db, s.name) ? dialect.connectionFault(db, QString()) : db.lastError().text().trimmed();
    if (failure.isEmpty()) {
        s.reopenFailed.invalidate();
        return;
    }
    db.close();
    qWarning("Cannot connect to the database server again: %s", qPrintable(failure));
    s.reopenFailed.start();
}

// However the program ends its event loop (its last window closed, a window
// ending it), what it committed goes into the database file itself, also
// while another program (the room display) keeps the file open and so the
// log from being folded in by the engine at the last close.
void foldLogWhenTheProgramEnds()
{
    static bool connected = false;
    QCoreApplication *program = QCoreApplication::instance();
    if (connected || !program)
        return;
    connected = true;
    QObject::connect(program, &QCoreApplication::aboutToQuit, [] { CheckpointDatabase(); });
}

} // namespace

QSqlDatabase gblConnection()
{
    if (state().name.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(state().name, false);
}

void ReopenIfLost(const QSqlDriver *driver)
{
    // Only a server connection is ever lost; a file's costs nothing here.
    if (state().name.isEmpty() || DialectOf(driver).databaseIsAFile())
        return;
    const QSqlDatabase db = QSqlDatabase::database(state().name, false);
    if (driver == db.driver())
        reopenIfLost(db);
}

bool DatabaseConnectionLost()
{
    return !state().name.isEmpty() && serverConnectionLost(QSqlDatabase::database(state().name, false));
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

namespace {

bool openDatabase(const QString &name, Age age, DatabaseOpenFailure *why)
{
    CloseDatabaseConnection();
    if (why)
        *why = DatabaseOpenFailure{};
    auto fail = [why](const QString &file, const QString &reason) {
        qWarning("Cannot open the database %s: %s", qPrintable(file), qPrintable(reason));
        if (why) {
            why->file = file;
            why->reason = reason;
        }
        return false;
    };
    if (!DialectOfDataSource(name).databaseIsAFile())
        return openServerConnection(name, age, why);
    const QString configured = ReadDataSourceAttribute(name, "Database");
    if (configured.isEmpty()) {
        if (!DataSourceExists(name)) {
            if (why)
                why->notSetUp = true;
            return fail(QString(), Translate(QStringLiteral("Datakällan %1 är inte registrerad.")).arg(name));
        }
        return fail(QString(), Translate(QStringLiteral("Datakällan %1 anger ingen databasfil (Database=).")).arg(name));
    }
    const QString file = QDir::cleanPath(QFileInfo(configured).absoluteFilePath());
    const QFileInfo info(file);
    if (!info.exists())
        return fail(file, SystemErrorText(ENOENT));
    if (info.isDir())
        return fail(file, SystemErrorText(EISDIR));
    if (!info.isFile())
        return fail(file, Translate(QStringLiteral("sökvägen är ingen vanlig fil")));
    // Another system's file, and an older one where only a current one
    // will do, are refused before anything touches them: the driver's
    // opening alone would switch the file to WAL.
    TableColumns tables;
    if (const QString refusal = notOurDatabaseFile(file, &tables); !refusal.isEmpty())
        return fail(file, refusal);
    if (age == Age::Current && !tables.isEmpty()) {
        if (const QStringList missing = missingUpgradeParts(tables); !missing.isEmpty()) {
            if (why)
                why->notSetUp = true;
            return fail(file, olderThanThisRelease(missing));
        }
    }
    // The file's log, the log's index and the presence lock are written
    // beside it by every program, even one that only reads: a folder that
    // cannot be written, or a disk without room for them, is the reason, not
    // a lock file that could not be made there nor the engine's complaint
    // that follows ("disk I/O error").
    const auto folderRefusal = [&]() {
        const QString refusal = CannotWriteInFolder(info.absolutePath());
        if (!refusal.isEmpty() && why)
            why->folderNotWritable = true;
        return refusal;
    };
    if (const QString refusal = folderRefusal(); !refusal.isEmpty())
        return fail(file, refusal);
    requireDurableCommits(name);

    ConnectionState &s = state();
    // Presence first, file second: a compaction elsewhere holds the lock
    // exclusively until the compacted file has taken the old one's place, so
    // waiting here means we open the new file, never the one being replaced.
    if (!s.presence.acquireShared(lockFilePath(file)))
        return fail(file, presenceLockFailure(file, errno));
    const QString failure = openOdbcConnection(
        name, [&file](const QSqlDatabase &db) { return DialectOf(db).connectionFault(db, file); });
    if (!failure.isEmpty()) {
        // Nothing of a failed opening stays beside the file: the lock file
        // goes when this opening made it and no other program holds it.
        s.presence.abandon();
        // A disk that filled up since the check above is the reason.
        if (const QString refusal = folderRefusal(); !refusal.isEmpty())
            return fail(file, refusal);
        return fail(file, failure);
    }
    s.name = name;
    s.filePath = file;
    s.folder = QFileInfo(file).absolutePath();
    foldLogWhenTheProgramEnds();
    return true;
}

} // namespace

bool OpenDatabaseConnection(const QString &name, DatabaseOpenFailure *why)
{
    return openDatabase(name, Age::Empty, why);
}

bool OpenFilledDatabase(const QString &name, DatabaseOpenFailure *why)
{
    return openDatabase(name, Age::Any, why);
}

bool OpenSetUpDatabase(const QString &name, DatabaseOpenFailure *why)
{
    return openDatabase(name, Age::Current, why);
}

QString OpenDatabaseOlderThanThisRelease()
{
    if (!IsDatabaseOpen())
        return Translate(QStringLiteral("Ingen förbindelse med databasen."));
    const QSqlDatabase db = gblConnection();
    TableColumns tables;
    {
        Statement query(db);
        if (!query.run(query.dialect().tableNamesStatement()))
            return dbErrorText(query.lastError());
        while (query.next())
            tables[query.value(0).toString()];
    }
    Statement query(db);
    for (auto table = tables.begin(); table != tables.end(); ++table) {
        if (!query.run(query.dialect().columnNamesStatement(), {table.key()}))
            return dbErrorText(query.lastError());
        while (query.next())
            *table << query.value(0).toString();
    }
    // As each opening judges it: a file by its tables and columns, read
    // before it is opened; a server also by what the upgrade makes there.
    if (const QStringList missing = missingUpgradeParts(tables); !missing.isEmpty())
        return olderThanThisRelease(missing);
    bool older = false;
    return query.dialect().databaseIsAFile() ? QString() : olderDatabase(db, tables, &older);
}

QString DataSourceFolder(const QString &name)
{
    if (!DialectOfDataSource(name).databaseIsAFile())
        return ReadDataSourceAttribute(name, kFolderAttribute);
    const QString database = ReadDataSourceAttribute(name, "Database");
    return database.isEmpty() ? QString() : QFileInfo(database).absolutePath();
}

bool ConnectAtStartUp(const QString &name, const QString &programFolder, DatabaseOpenFailure *why)
{
    if (OpenDatabaseConnection(name, why))
        return true;
    if (DataSourceExists(name))
        return false;
    RegisterDataSource(name, programFolder);
    return OpenDatabaseConnection(name, why);
}

QString CannotWriteInFolder(const QString &folder)
{
    // Named by host and process, so that two programs starting at once never
    // remove each other's.
    const QString probe = folder + QStringLiteral("/.klubbix-skrivprov-%1-%2")
                                       .arg(QSysInfo::machineHostName())
                                       .arg(QCoreApplication::applicationPid());
    const QByteArray name = QFile::encodeName(probe);
    // The room an opening of the database writes beside it before its first
    // statement (the log's index alone takes 32 KiB) and the log's first
    // pages: on a disk with less, SQLite fails with a bare "disk I/O error",
    // leaving the log and its index behind, and the first save would fail.
    constexpr qsizetype kRoomToOpen = 64 * 1024;
    int error = 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
    } else {
        const QByteArray room(kRoomToOpen, '\0');
        for (qsizetype done = 0; done < room.size() && error == 0;) {
            const ssize_t n = ::write(fd, room.constData() + done, size_t(room.size() - done));
            if (n > 0)
                done += n;
            else if (n == 0)
                error = ENOSPC;
            else if (errno != EINTR)
                error = errno;
        }
        // A network folder may report a full disk only when the file closes.
        if (::close(fd) != 0 && error == 0 && errno != EINTR)
            error = errno;
        ::unlink(name.constData());
    }
    if (error == 0)
        return {};
    return Translate(QStringLiteral("Det går inte att skriva i databasmappen %1: %2"))
        .arg(QDir::toNativeSeparators(folder), SystemErrorText(error));
}

QString NotAnAuctionDatabaseFile(const QString &file)
{
    return notOurDatabaseFile(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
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
    // The engine folds the log in at the last close only: another program
    // may keep the file open for the rest of the day.
    CheckpointDatabase();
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
}

bool IsDatabaseOpen() { return !state().name.isEmpty(); }

QString GetDatabaseName() { return state().name; }

QString GetDatabaseFilePath() { return state().filePath; }

QString GetDatabaseFolder() { return state().folder; }

QString DatabaseShownName()
{
    const ConnectionState &s = state();
    if (s.name.isEmpty())
        return QString();
    if (DialectOf(gblConnection()).databaseIsAFile())
        return s.folder + QStringLiteral("/KlubbaV2.mdb");
    const QString database = ReadDataSourceAttribute(s.name, "Database");
    const QString server = ReadDataSourceAttribute(s.name, "Servername");
    return Translate(QStringLiteral("%1 på servern %2")).arg(database, server.isEmpty() ? QStringLiteral("?") : server);
}
