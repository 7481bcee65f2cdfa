// What both dialects share: the reading of a statement in the common form,
// the one generator of table definitions, and the choice of a connection's
// dialect.

#include "shared/data/SqlDialect.h"

#include "platform/data/OdbcDsn.h"
#include "shared/core/Schema.h"
#include "shared/data/CommonSql.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Statements are mostly the same few texts run again and again: each is read
// once. The cache forgets everything when it is full (texts of many rows
// differ by their count of rows only, so few are ever kept).
CommonSqlReading readCached(const QString &sql)
{
    static QMutex mutex;
    static QHash<QString, CommonSqlReading> read;
    constexpr qsizetype kKept = 2000;
    {
        QMutexLocker lock(&mutex);
        const auto found = read.constFind(sql);
        if (found != read.constEnd())
            return *found;
    }
    CommonSqlReading reading = ReadCommonSql(sql);
    if (!reading.refusal.isEmpty())
        qWarning("A statement not in the common form: %s\n%s", qPrintable(reading.refusal), qPrintable(sql.left(300)));
    QMutexLocker lock(&mutex);
    if (read.size() >= kKept)
        read.clear();
    read.insert(sql, reading);
    return reading;
}

} // namespace

SqlDialect::Prepared SqlDialect::prepare(const QString &common) const
{
    const CommonSqlReading reading = readCached(common);
    if (!reading.refusal.isEmpty())
        return {EngineSql(), reading.refusal, false};
    return {engineSql(formOf(common, reading.serverForm)), QString(), reading.writes};
}

QString SqlDialect::columnClause(const ColumnDefinition &column) const
{
    if (column.rowKey)
        return rowKeyClause();
    const QString name = quotedName(column.name);
    const bool text = column.type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0;
    const bool sized = text && column.size > 0;
    if (column.asDelivered)
        return name + u' ' + columnType(column.type);
    QString sql = name + u' ' + columnType(column.type, sized ? column.size : 0);
    if (column.required)
        sql += QStringLiteral(" NOT NULL");
    if (sized)
        sql += QStringLiteral(" CHECK(length(%1) <= %2)").arg(name).arg(column.size);
    if (text && !column.allowZeroLength)
        sql += QStringLiteral(" CHECK(%1 <> '')").arg(name);
    return sql;
}

EngineSql SqlDialect::rowKeyInsertStatement(const QString &insert, QString *refusal) const
{
    const QString engine = engineForm(insert, refusal);
    return engine.isNull() ? EngineSql() : engineSql(rowKeyInsertForm(engine));
}

QString SqlDialect::engineForm(const QString &common, QString *refusal) const
{
    const Prepared read = prepare(common);
    if (read.refusal.isEmpty())
        return read.sql.text();
    if (refusal)
        *refusal = read.refusal;
    return {};
}

EngineSqlList SqlDialect::createTableStatements(const QString &table, const QList<ColumnDefinition> &columns) const
{
    QStringList clauses;
    for (const ColumnDefinition &column : columns)
        if (const QString clause = columnClause(column); !clause.isEmpty())
            clauses << clause;
    EngineSqlList statements{
        engineSql(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(table), clauses.join(QLatin1String(", "))))};
    statements << afterCreateTableStatements(table);
    return statements;
}

EngineSql SqlDialect::addColumnStatement(const QString &table, const ColumnDefinition &column) const
{
    return engineSql(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quotedName(table), columnClause(column)));
}

EngineSql SqlDialect::dropColumnStatement(const QString &table, const QString &column) const
{
    return engineSql(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quotedName(table), quotedName(column)));
}

ColumnDefinition SchemaColumnDefinition(const Schema::Column &column)
{
    return ColumnDefinition{QString::fromUtf8(column.name),
                            QString::fromLatin1(column.type),
                            column.size,
                            column.required,
                            true,
                            column.origin == Schema::Origin::Delivered};
}

QList<ColumnDefinition> SchemaColumnDefinitions(const Schema::Table &table)
{
    QList<ColumnDefinition> columns;
    for (const Schema::Column &column : table.columns)
        columns << SchemaColumnDefinition(column);
    if (table.lastingRowKey) {
        ColumnDefinition key;
        key.name = QString::fromUtf8(Schema::kRowKey);
        key.type = QStringLiteral("INTEGER");
        key.rowKey = true;
        columns << key;
    }
    return columns;
}

namespace {

// The dialect of a data source's driver, by its registered name or its
// library: the server's for PostgreSQL's (psqlodbc), SQLite's otherwise.
const SqlDialect &dialectOfDriverNamed(const QString &driver)
{
    return driver.contains(QLatin1String("postgres"), Qt::CaseInsensitive) ||
            driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive)
        ? SqlDialect::Server()
        : SqlDialect::Sqlite();
}

} // namespace

const SqlDialect &DialectOf(const QSqlDriver *driver)
{
    // Qt's ODBC driver asks the database which product it is when the
    // connection opens (PostgreSQL's driver answers PostgreSQL, SQLite's one
    // Qt does not know), and keeps the answer while the connection is closed
    // or cut, so that a server connection that was cut is still the
    // server's. Every opening makes a driver of its own, and opening again
    // reaches the same data source.
    return driver && driver->dbmsType() == QSqlDriver::PostgreSQL ? SqlDialect::Server() : SqlDialect::Sqlite();
}

const SqlDialect &DialectOf(const QSqlDatabase &db)
{
    return DialectOf(db.isValid() ? db.driver() : nullptr);
}

const SqlDialect &DialectOfDataSource(const QString &name)
{
    return dialectOfDriverNamed(ReadDataSourceAttribute(name, QStringLiteral("Driver")));
}

QSqlError SqlDialect::failureOf(const QSqlQuery &failed) const
{
    return failed.lastError();
}

bool IsConnectionLost(const QSqlError &error)
{
    return SqlDialect::Sqlite().isConnectionLost(error) || SqlDialect::Server().isConnectionLost(error);
}

bool IsLockWaitOver(const QSqlError &error)
{
    return SqlDialect::Sqlite().isLockWaitOver(error) || SqlDialect::Server().isLockWaitOver(error);
}

namespace {

// Where a connection keeps the socket its opening added (ConnectionSocket).
constexpr const char *kSocketProperty = "klubbixSocket";

thread_local int longServerWork = 0;

} // namespace

bool OpenWatchedConnection(QSqlDatabase &db, const QString &name)
{
    if (DialectOfDataSource(name).databaseIsAFile())
        return db.open();
    const SocketsBeforeOpening before;
    if (!db.open())
        return false;
    // Where the server's client library connects: the data source's servers
    // and ports, or the library's own defaults (the environment's, else the
    // local socket folder and the server's usual port). Asked only when the
    // opening added more than the connection's socket.
    const auto attribute = [&name](const char *key, const char *variable, const char *fallback) {
        QString value = ReadDataSourceAttribute(name, QString::fromLatin1(key)).trimmed();
        if (value.isEmpty())
            value = qEnvironmentVariable(variable).trimmed();
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    const ConnectionSocket socket = before.opened(attribute("Servername", "PGHOST", "/var/run/postgresql"),
                                                  attribute("Port", "PGPORT", "5432"));
    db.driver()->setProperty(kSocketProperty, QVariant::fromValue(socket));
    return true;
}

ConnectionSocket ConnectionSocketOf(const QSqlDriver *driver)
{
    return driver ? driver->property(kSocketProperty).value<ConnectionSocket>() : ConnectionSocket{};
}

LongServerWork::LongServerWork()
{
    ++longServerWork;
}

LongServerWork::~LongServerWork()
{
    --longServerWork;
}

bool LongServerWork::active()
{
    return longServerWork > 0;
}

bool IsDiskFull(const QSqlError &error)
{
    return SqlDialect::Sqlite().isDiskFull(error) || SqlDialect::Server().isDiskFull(error);
}

bool IsDamaged(const QSqlError &error)
{
    return SqlDialect::Sqlite().isDamaged(error) || SqlDialect::Server().isDamaged(error);
}

bool IsSchemaMissing(const QSqlError &error)
{
    return SqlDialect::Sqlite().isSchemaMissing(error) || SqlDialect::Server().isSchemaMissing(error);
}
