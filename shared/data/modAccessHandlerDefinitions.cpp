// Table and column definitions for the schema upgrade, and the engine's
// version. This is maintenance code: it asks the engine's own catalogue which
// tables and columns exist instead of probing with a query that may fail for
// other reasons.

#include "shared/data/modAccessHandler.h"
#include "shared/data/CommonSql.h"

#include "shared/core/Schema.h"
#include "shared/core/modLang.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>

#include <span>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The engine's own words when it gave any ("[SQLite]view "x" already exists (1)").
QString engineError(const Statement &query)
{
    const QSqlError error = query.lastError();
    const QString engine = error.databaseText().trimmed();
    return engine.isEmpty() ? error.text().trimmed() : engine;
}

// The stored spelling of `wanted` among `names`: the exact one if there is
// one, otherwise the first that differs only in case (å, ä, ö included;
// SQLite itself folds only ASCII letters in names). Empty when none.
QString storedName(const QStringList &names, const QString &wanted)
{
    if (names.contains(wanted, Qt::CaseSensitive))
        return wanted;
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

bool needConnection(QString *error)
{
    if (IsDatabaseOpen() && gblConnection().isOpen())
        return true;
    return fail(error, Translate(QStringLiteral("Ingen förbindelse med databasen.")));
}

bool tableNames(QStringList *names, QString *error)
{
    Statement query(gblConnection());
    if (!query.run(query.dialect().tableNamesStatement()))
        return fail(error, engineError(query));
    while (query.next())
        names->append(query.value(0).toString());
    return true;
}

bool columnNames(const QString &table, QStringList *names, QString *error)
{
    Statement query(gblConnection());
    if (!query.run(query.dialect().columnNamesStatement(), {table}))
        return fail(error, engineError(query));
    while (query.next())
        names->append(query.value(0).toString());
    return true;
}

// The stored name of `table`, or the empty text with *error set when the list
// could not be read (*error stays empty when the table simply is not there).
QString findTable(const QString &table, QString *error)
{
    QStringList tables;
    if (!tableNames(&tables, error))
        return {};
    return storedName(tables, table);
}

// The column `field` declares, for ALTER TABLE ADD COLUMN and CREATE TABLE;
// the name in upper case unless `asSpelled`.
bool columnDefinition(const FieldDefinition &field, ColumnDefinition *column, QString *error, bool asSpelled = false)
{
    if (!IsPlainIdentifier(field.name))
        return fail(error, QStringLiteral("Ogiltigt kolumnnamn: %1").arg(field.name));
    bool isNumber = false;
    const int code = field.typeCode.trimmed().toInt(&isNumber);
    if (field.size < 0 || field.size > 255)
        return fail(error, QStringLiteral("Ogiltig storlek %1 för kolumnen %2").arg(field.size).arg(field.name));

    QString type;
    bool sized = false;      // the size limits the length
    bool textual = false;    // AllowZeroLength applies
    switch (isNumber ? code : -1) {
    case kFieldInteger:
    case kFieldLong:
        type = QStringLiteral("INTEGER");
        break;
    case kFieldDouble:
        type = QStringLiteral("REAL");
        break;
    case kFieldDate:
        type = QStringLiteral("TEXT");
        sized = true;
        break;
    case kFieldText:
        type = QStringLiteral("TEXT");
        sized = textual = true;
        break;
    case kFieldMemo:
        type = QStringLiteral("TEXT");
        textual = true;
        break;
    default:
        return fail(error, QStringLiteral("Okänd kolumntyp %1 för kolumnen %2").arg(field.typeCode, field.name));
    }
    *column = ColumnDefinition{asSpelled ? field.name : field.name.toUpper(), type, sized ? field.size : 0,
                               field.required, !textual || field.allowZeroLength};
    return true;
}

} // namespace

bool AddFieldIfMissing(const QString &column, const QString &typeCode, int size, bool required,
                       bool allowZeroLength, const QString &firstRowValue, const QString &table,
                       QString *error)
{
    if (!needConnection(error))
        return false;
    if (!IsPlainIdentifier(table))
        return fail(error, QStringLiteral("Ogiltigt tabellnamn: %1").arg(table));
    ColumnDefinition added;
    if (!columnDefinition(FieldDefinition{column, typeCode, size, required, allowZeroLength}, &added, error))
        return false;

    QString listError;
    const QString stored = findTable(table, &listError);
    if (stored.isEmpty())
        return fail(error, listError.isEmpty() ? QStringLiteral("Tabellen %1 finns inte.").arg(table) : listError);
    QStringList columns;
    if (!columnNames(stored, &columns, error))
        return false;
    if (!storedName(columns, column).isEmpty())
        return true;

    Statement query(gblConnection());
    if (!query.run(query.dialect().addColumnStatement(stored, added)))
        return fail(error, engineError(query));
    if (firstRowValue.isEmpty())
        return true;

    // Only the first row (in stored order) gets the value; an empty table has
    // no row to give it to, which is no failure.
    const QString t = CommonName(stored);
    if (!query.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT min(rowid) FROM %1)")
                       .arg(t, CommonName(column.toUpper())),
                   {firstRowValue}))
        return fail(error, engineError(query));
    return true;
}

namespace {

bool createTable(const QString &table, const QList<FieldDefinition> &columns, bool asSpelled, QString *error)
{
    if (!needConnection(error))
        return false;
    if (!IsPlainIdentifier(table))
        return fail(error, QStringLiteral("Ogiltigt tabellnamn: %1").arg(table));
    if (columns.isEmpty())
        return fail(error, QStringLiteral("Tabellen %1 har inga kolumner.").arg(table));

    QString listError;
    if (!findTable(table, &listError).isEmpty())
        return true;
    if (!listError.isEmpty())
        return fail(error, listError);

    QList<ColumnDefinition> definitions;
    QStringList names;
    for (const FieldDefinition &field : columns) {
        ColumnDefinition definition;
        if (!columnDefinition(field, &definition, error, asSpelled))
            return false;
        if (!storedName(names, field.name).isEmpty())
            return fail(error, QStringLiteral("Kolumnen %1 finns två gånger.").arg(field.name));
        names << field.name;
        definitions << definition;
    }
    // With what a new table needs besides: on the server the row number
    // before the first row, so that rows added later are numbered in the
    // order they come (a database moved to the server, its file's order).
    Statement query(gblConnection());
    if (!query.runEach(query.dialect().createTableStatements(table, definitions)))
        return fail(error, engineError(query));
    return true;
}

// The type code of a delivered column from its declared storage class.
QString typeCodeOf(const char *storage)
{
    const QString type = QString::fromLatin1(storage);
    if (type == QLatin1String("INTEGER"))
        return QString::number(kFieldLong);
    if (type == QLatin1String("REAL"))
        return QString::number(kFieldDouble);
    return QString::number(kFieldMemo);
}

// Runs the index statements, each of which leaves an existing index alone.
bool createIndexes(std::span<const char *const> statements, QString *error)
{
    Statement query(gblConnection());
    for (const char *index : statements)
        if (!query.run(QString::fromUtf8(index)))
            return fail(error, engineError(query));
    return true;
}

} // namespace

bool CreateTableIfMissing(const QString &table, const QList<FieldDefinition> &columns, QString *error)
{
    return createTable(table, columns, false, error);
}

bool CreateDeliveredTablesIfMissing(QString *error)
{
    // An empty database (a new one on a server) gets the delivered file's
    // rows as well as its tables.
    const bool empty = !DeliveredTablesPresent();
    for (const Schema::Table &table : Schema::Tables()) {
        if (table.origin != Schema::Origin::Delivered)
            continue;
        QList<FieldDefinition> columns;
        for (const Schema::Column &column : table.columns)
            if (column.origin == Schema::Origin::Delivered)
                columns.append({QString::fromUtf8(column.name), typeCodeOf(column.type), column.size, column.required});
        if (!createTable(QString::fromUtf8(table.name), columns, true, error))
            return false;
    }
    if (!createIndexes(Schema::DeliveredIndexStatements(), error))
        return false;
    Statement query(gblConnection());
    if (empty)
        for (const char *row : Schema::DeliveredRowStatements())
            if (!query.run(QString::fromUtf8(row)))
                return fail(error, engineError(query));
    return true;
}

bool CreateUpgradeIndexesIfMissing(QString *error)
{
    if (!createIndexes(Schema::UpgradeIndexStatements(), error))
        return false;
    Statement query(gblConnection());
    if (!query.runEach(query.dialect().searchIndexStatements()))
        return fail(error, engineError(query));
    return true;
}

bool ListTables(QStringList *names, QString *error)
{
    return needConnection(error) && tableNames(names, error);
}

bool DeliveredTablesPresent()
{
    QString error;
    return !findTable(QString::fromUtf8(Schema::kObjekt), &error).isEmpty() || !error.isEmpty();
}

bool CreateEngineSupport(QString *error)
{
    Statement query(gblConnection());
    // The tables the screens that follow the database read.
    const QStringList tables = {QString::fromUtf8(Schema::kObjekt), QString::fromUtf8(Schema::kAnbud),
                                QString::fromUtf8(Schema::kAuktion), QString::fromUtf8(Schema::kKund)};
    if (!query.runEach(query.dialect().engineSupportStatements(tables)))
        return fail(error, engineError(query));
    return true;
}

namespace {

// The values `duplicates` lists, each held by more than one row: its first
// value a row, into *held, its second (where it gives one) into *keys.
bool readHeldTwice(const EngineSql &duplicates, QStringList *held, QStringList *keys, QString *error)
{
    Statement query(gblConnection());
    if (!query.run(duplicates))
        return fail(error, engineError(query));
    while (query.next()) {
        *held << query.value(0).toString();
        *keys << query.value(1).toString();
    }
    return true;
}

} // namespace

bool CreateUniqueKeys(QString *error)
{
    Statement query(gblConnection());
    for (const UniqueKey &key : query.dialect().uniqueKeys()) {
        QStringList held;
        QStringList keys;
        if (!readHeldTwice(key.duplicates, &held, &keys, error))
            return false;
        if (!held.isEmpty())
            return fail(error, Translate(key.heldTwice) + u' ' + held.join(QStringLiteral(", ")));
        if (!query.run(key.create))
            return fail(error, engineError(query));
    }
    return true;
}

namespace {

// Whether `table` (as the catalogue spells it) has its lasting row key on
// `db`; false with *error set when that cannot be read.
bool rowKeyPresent(const QSqlDatabase &db, const QString &table, bool *present, QString *error)
{
    Statement query(db);
    if (!query.run(query.dialect().rowKeyPresentStatement(), {table}) || !query.next())
        return fail(error, engineError(query));
    *present = query.value(0).toBool();
    return true;
}

// The tables of the schema with a lasting row key, as the catalogue of `db`
// spells them (those it holds).
bool rowKeyTables(const QSqlDatabase &db, QStringList *tables, QString *error)
{
    QStringList stored;
    {
        Statement query(db);
        if (!query.run(query.dialect().tableNamesStatement()))
            return fail(error, engineError(query));
        while (query.next())
            stored << query.value(0).toString();
    }
    for (const Schema::Table &table : Schema::Tables())
        if (table.lastingRowKey)
            if (const QString name = storedName(stored, QString::fromUtf8(table.name)); !name.isEmpty())
                *tables << name;
    return true;
}

} // namespace

bool CreateRowKeysIfMissing(QString *error)
{
    if (!needConnection(error))
        return false;
    QStringList tables;
    if (!rowKeyTables(gblConnection(), &tables, error))
        return false;
    for (const QString &table : std::as_const(tables)) {
        bool present = false;
        if (!rowKeyPresent(gblConnection(), table, &present, error))
            return false;
        if (present)
            continue;
        QStringList columns;
        if (!columnNames(table, &columns, error))
            return false;
        QStringList declarations;
        {
            Statement query(gblConnection());
            if (const EngineSql read = query.dialect().rowKeyDeclarationsStatement(); !read.isEmpty()) {
                if (!query.run(read, {table}))
                    return fail(error, engineError(query));
                while (query.next())
                    declarations << query.value(0).toString();
            }
        } // read to its end: the table may be made anew only once nothing reads it
        Statement query(gblConnection());
        QString refusal;
        const EngineSqlList statements = query.dialect().rowKeyStatements(table, columns, declarations, &refusal);
        if (!refusal.isEmpty())
            return fail(error, refusal);
        if (!query.runEach(statements)) {
            // Rows that share a row number, which the key refused, are listed
            // with what to do, as the other unique keys list theirs; looked
            // for only then (a failed statement leaves its transaction as it
            // was), so that the key costs no more than its index.
            const QString failure = engineError(query);
            QStringList held;
            QStringList numbers;
            const UniqueKey key = query.dialect().rowKeyUniqueness(table, columns);
            if (!key.duplicates.isEmpty() && readHeldTwice(key.duplicates, &held, &numbers, nullptr) && !held.isEmpty())
                return fail(error,
                            Translate(key.heldTwice).arg(table, numbers.join(QStringLiteral(", "))) + u' ' +
                                held.join(QStringLiteral(", ")));
            return fail(error, failure);
        }
        // Made once: a table the key's check did not know again would be
        // made anew at every start.
        if (!rowKeyPresent(gblConnection(), table, &present, error))
            return false;
        if (!present)
            return fail(error,
                        Translate(QStringLiteral("Tabellen %1 fick ingen egen nyckel för varje rad.")).arg(table));
    }
    return true;
}

bool RowKeysPresent(const QSqlDatabase &db, QString *error)
{
    QStringList tables;
    if (!rowKeyTables(db, &tables, error))
        return false;
    for (const QString &table : std::as_const(tables)) {
        bool present = false;
        if (!rowKeyPresent(db, table, &present, error))
            return false;
        if (!present) {
            if (error)
                error->clear();
            return false;
        }
    }
    return true;
}

bool IndexesPresent()
{
    if (!IsDatabaseOpen() || !gblConnection().isOpen())
        return false;
    Statement query(gblConnection());
    if (!query.run(query.dialect().indexNamesStatement()))
        return false;
    QStringList present;
    while (query.next())
        present << query.value(0).toString();
    // Each statement names its index after IF NOT EXISTS.
    static const QRegularExpression named(QStringLiteral("IF NOT EXISTS (\\S+) ON"));
    for (const auto &statements : {Schema::DeliveredIndexStatements(), Schema::UpgradeIndexStatements()})
        for (const char *index : statements)
            if (storedName(present, named.match(QString::fromUtf8(index)).captured(1)).isEmpty())
                return false;
    return true;
}

bool EngineSupportPresent()
{
    Statement query(gblConnection());
    const EngineSql statement = query.dialect().engineSupportPresentStatement();
    // Unknown when it cannot be read: the upgrade then says why.
    return statement.isEmpty() || (query.run(statement) && query.next() && query.value(0).toBool());
}

bool DropColumn(const QString &table, const QString &column, QString *error)
{
    if (!needConnection(error))
        return false;
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(column))
        return fail(error, QStringLiteral("Ogiltigt namn: %1.%2").arg(table, column));

    QString listError;
    const QString storedTable = findTable(table, &listError);
    if (!listError.isEmpty())
        return fail(error, listError);
    if (storedTable.isEmpty())
        return true;
    QStringList columns;
    if (!columnNames(storedTable, &columns, error))
        return false;
    const QString storedColumn = storedName(columns, column);
    if (storedColumn.isEmpty())
        return true;

    Statement query(gblConnection());
    if (!query.run(query.dialect().dropColumnStatement(storedTable, storedColumn)))
        return fail(error, engineError(query));
    return true;
}

QString GetDatabaseVersion()
{
    if (!IsDatabaseOpen() || !gblConnection().isOpen())
        return QStringLiteral("0");
    Statement query(gblConnection());
    if (!query.run(query.dialect().versionStatement()) || !query.next())
        return QStringLiteral("0");
    const QString version = query.value(0).toString().trimmed();
    return version.isEmpty() ? QStringLiteral("0") : version;
}

bool InsertRowIfEmpty(const QString &table, const QStringList &columns, const QStringList &values,
                      QString *error)
{
    if (!needConnection(error))
        return false;
    if (!IsPlainIdentifier(table))
        return fail(error, QStringLiteral("Ogiltigt tabellnamn: %1").arg(table));
    if (columns.isEmpty() || columns.size() != values.size())
        return fail(error, QStringLiteral("Raden till %1 har fel antal värden.").arg(table));
    QStringList quotedColumns;
    for (const QString &column : columns) {
        if (!IsPlainIdentifier(column))
            return fail(error, QStringLiteral("Ogiltigt kolumnnamn: %1").arg(column));
        quotedColumns << CommonName(column);
    }

    QString listError;
    const QString stored = findTable(table, &listError);
    if (stored.isEmpty())
        return fail(error, listError.isEmpty() ? QStringLiteral("Tabellen %1 finns inte.").arg(table) : listError);

    Statement query(gblConnection());
    if (!query.run(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(CommonName(stored))) || !query.next())
        return fail(error, engineError(query));
    const bool hasRow = query.value(0).toInt() != 0;
    query.finish();
    if (hasRow)
        return true;

    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    QVariantList bound;
    for (const QString &value : values)
        bound << value;
    if (!query.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(CommonName(stored), quotedColumns.join(','), marks.join(',')),
                   bound))
        return fail(error, engineError(query));
    return true;
}
