// What both dialects share: the reading of a statement in the common form,
// the one generator of table definitions, and the choice of a connection's
// dialect.

#include "shared/data/SqlDialect.h"

#include "platform/data/OdbcConnection.h"
#include "platform/data/OdbcDsn.h"
#include "shared/core/Schema.h"
#include "shared/data/CommonSql.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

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
        clauses << columnClause(column);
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
    return columns;
}

namespace {

// The dialect of a driver or of the database product a driver names: the
// server's for PostgreSQL (the driver by its registered name or its library,
// psqlodbc), SQLite's otherwise.
const SqlDialect &dialectNamed(const QString &driverOrProduct)
{
    return driverOrProduct.contains(QLatin1String("postgres"), Qt::CaseInsensitive) ||
                   driverOrProduct.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive)
               ? SqlDialect::Server()
               : SqlDialect::Sqlite();
}

// Where a connection keeps its dialect: on its driver object, which lives as
// long as the connection and is never shared with another.
constexpr const char *kDialectProperty = "klubbixDialect";

} // namespace

const SqlDialect &DialectOf(const QSqlDriver *driver)
{
    if (!driver)
        return SqlDialect::Sqlite();
    // Asked of the driver once per connection, and kept while it is closed
    // (a server connection that was cut is still the server's); the
    // connection's opening clears it, since a connection opened again may
    // reach another database.
    const QVariant kept = driver->property(kDialectProperty);
    if (kept.isValid())
        return *static_cast<const SqlDialect *>(kept.value<const void *>());
    if (!driver->isOpen())
        return SqlDialect::Sqlite();
    const SqlDialect &dialect = dialectNamed(OdbcDatabaseProduct(driver));
    const_cast<QSqlDriver *>(driver)->setProperty(kDialectProperty,
                                                  QVariant::fromValue(static_cast<const void *>(&dialect)));
    return dialect;
}

const SqlDialect &DialectOf(const QSqlDatabase &db)
{
    return DialectOf(db.isValid() ? db.driver() : nullptr);
}

void ForgetDialect(const QSqlDatabase &db)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(kDialectProperty, QVariant());
}

const SqlDialect &DialectOfDataSource(const QString &name)
{
    return dialectNamed(ReadDataSourceAttribute(name, QStringLiteral("Driver")));
}

bool IsConnectionLost(const QSqlError &error)
{
    return SqlDialect::Sqlite().isConnectionLost(error) || SqlDialect::Server().isConnectionLost(error);
}

bool IsLockWaitOver(const QSqlError &error)
{
    return SqlDialect::Sqlite().isLockWaitOver(error) || SqlDialect::Server().isLockWaitOver(error);
}

bool IsDiskFull(const QSqlError &error)
{
    return SqlDialect::Sqlite().isDiskFull(error) || SqlDialect::Server().isDiskFull(error);
}
