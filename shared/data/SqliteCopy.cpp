// The copies between a server database and an SQLite file. The file side is
// written and read with SQLite itself rather than through the SQLite ODBC
// driver: one prepared statement per table without the driver manager's text
// conversions, and no second data source, since the driver manager keeps the
// driver it first loaded for a data-source name for the life of the process.

#include "shared/data/SqliteCopy.h"

#include "shared/core/Schema.h"
#include "shared/core/SystemErrorText.h"
#include "shared/core/modLang.h"
#include "shared/data/CommonSql.h"
#include "shared/data/DbResult.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/SqliteFile.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <cerrno>

using connection::SqliteFile;

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A name as SQLite reads it, for the statements on the file itself.
QString sqliteName(const QString &name) { return SqlDialect::Sqlite().quotedName(name); }

class SqliteStatement
{
public:
    SqliteStatement(const SqliteFile &db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt *get() const { return stmt_; }
    // The first column of the one row a query gives, as a number; -1 when none.
    qint64 single()
    {
        if (!stmt_ || sqlite3_step(stmt_) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int64(stmt_, 0);
    }

private:
    sqlite3_stmt *stmt_ = nullptr;
};

// Binds one value of a server row to the insert into the copy, in the
// storage class the column declares, as the programs write it there.
void bindValue(sqlite3_stmt *insert, int position, const QJsonValue &value, const char *type)
{
    if (value.isNull() || value.isUndefined()) {
        sqlite3_bind_null(insert, position);
    } else if (value.isDouble()) {
        if (qstrcmp(type, "REAL") == 0)
            sqlite3_bind_double(insert, position, value.toDouble());
        else
            sqlite3_bind_int64(insert, position, value.toInteger());
    } else if (value.isBool()) {
        sqlite3_bind_int(insert, position, value.toBool() ? 1 : 0);
    } else {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(insert, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// Makes the copy's lasting row key of `table` go on above `handedOut`, the
// greatest key the source ever handed out, as well as above its rows' keys
// (which SQLite's AUTOINCREMENT keeps in sqlite_sequence).
bool keepHandedOut(const SqliteFile &file, const QString &table, qint64 handedOut, QString *error)
{
    const QByteArray name = table.toUtf8();
    for (const char *sql : {"UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1",
                            "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE ?2 > 0 AND NOT EXISTS "
                            "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)"}) {
        SqliteStatement statement(file, QString::fromLatin1(sql));
        if (!statement.ok())
            return fail(error, table + QStringLiteral(": ") + file.message());
        sqlite3_bind_text(statement.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement.get(), 2, handedOut);
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            return fail(error, table + QStringLiteral(": ") + file.message());
    }
    return true;
}

// Copies the rows of one table of the server's snapshot on `db` into the
// copy; the number of rows in *rows.
bool copyTableFromServer(const QSqlDatabase &db, const SqliteFile &file, const Schema::Table &table, qint64 *rows,
                         QString *error)
{
    const QString name = QString::fromUtf8(table.name);
    QStringList columns;
    QList<const char *> types;
    for (const Schema::Column &column : table.columns) {
        columns << QString::fromUtf8(column.name);
        types << column.type;
    }
    // The lasting row key with every row, so that each keeps its own.
    if (table.lastingRowKey) {
        columns << QString::fromUtf8(Schema::kRowKey);
        types << "INTEGER";
    }
    QStringList quotedColumns;
    QStringList marks;
    for (const QString &column : std::as_const(columns)) {
        quotedColumns << sqliteName(column);
        marks << QStringLiteral("?");
    }
    SqliteStatement insert(file, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(sqliteName(name), quotedColumns.join(QStringLiteral(", ")), marks.join(u',')));
    if (!insert.ok())
        return fail(error, name + QStringLiteral(": ") + file.message());

    // One text per row: the driver fetches one value instead of one per
    // column, and the server's JSON keeps null, numbers and texts apart
    // exactly. The rows come in the order of their row numbers, which the
    // copy's own rowid then follows, so that "the first row" stays the first;
    // through a cursor, a slice at a time, since the driver holds all the rows
    // a statement gives in memory.
    Statement query(db);
    const QString cursor = QStringLiteral("klubbix_copy");
    if (!query.run(query.dialect().rowsAsJsonCursorStatement(cursor, name, columns)))
        return fail(error, name + QStringLiteral(": ") + dbErrorText(query.lastError()));
    qint64 count = 0;
    for (qint64 slice = -1; slice != 0;) {
        if (!query.run(query.dialect().fetchCursorStatement(cursor, 10000)))
            return fail(error, name + QStringLiteral(": ") + dbErrorText(query.lastError()));
        slice = 0;
        while (query.next()) {
            const QJsonArray values = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array();
            if (values.size() != columns.size())
                return fail(error, name + QStringLiteral(": ") + Translate(QStringLiteral("en rad kunde inte läsas från servern.")));
            sqlite3_reset(insert.get());
            for (qsizetype i = 0; i < values.size(); ++i)
                bindValue(insert.get(), int(i + 1), values[i], types[i]);
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                return fail(error, name + QStringLiteral(": ") + file.message());
            ++slice;
        }
        if (query.lastError().type() != QSqlError::NoError)
            return fail(error, name + QStringLiteral(": ") + dbErrorText(query.lastError()));
        count += slice;
    }
    if (!query.run(query.dialect().closeCursorStatement(cursor)))
        return fail(error, name + QStringLiteral(": ") + dbErrorText(query.lastError()));
    *rows = count;
    if (!table.lastingRowKey)
        return true;
    // No key handed out on the server comes again in the copy, also not that
    // of a row deleted there.
    if (!query.run(query.dialect().rowKeyHandedOutStatement(), {name}) || !query.next())
        return fail(error, name + QStringLiteral(": ") + dbErrorText(query.lastError()));
    return keepHandedOut(file, name, query.value(0).toLongLong(), error);
}

// The number of rows of `table` on the connection `db`; -1 on failure.
qint64 serverRowCount(const QSqlDatabase &db, const QString &table)
{
    Statement query(db);
    if (!query.run(QStringLiteral("SELECT count(*) FROM ") + CommonName(table)) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

} // namespace

bool CopyServerToSqliteFile(const QSqlDatabase &db, const QString &target, QList<TableRowCount> *copied,
                            QString *error)
{
    // Whole tables read in one snapshot (a backup, a move from the server).
    const LongServerWork longWork;
    SqliteFile file(target, SQLITE_OPEN_READWRITE);
    if (!file.ok())
        return fail(error, Translate(QStringLiteral("Kopian %1 kan inte öppnas: %2")).arg(target, file.failure().text));
    // The caller flushes, checks and names the copy; a copy that fails is
    // removed whole, so writing it needs no journal on the disk.
    if (!file.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"), error) ||
        !file.exec(QStringLiteral("PRAGMA synchronous = OFF"), error) || !file.exec(QStringLiteral("BEGIN"), error))
        return false;
    for (const Schema::Table &table : Schema::Tables())
        for (const EngineSql &create : SqlDialect::Sqlite().createTableStatements(QString::fromUtf8(table.name),
                                                                                  SchemaColumnDefinitions(table)))
            if (!file.exec(create.text(), error))
                return false;

    QList<TableRowCount> counts;
    {
        DbSnapshotTransaction snapshot(db);
        if (!snapshot.isActive())
            return fail(error, dbErrorText(snapshot.lastError()));
        for (const Schema::Table &table : Schema::Tables()) {
            const QString name = QString::fromUtf8(table.name);
            qint64 rows = 0;
            if (!copyTableFromServer(db, file, table, &rows, error))
                return false;
            // Counted in the same snapshot: every row there arrived.
            const qint64 onServer = serverRowCount(db, name);
            if (onServer != rows)
                return fail(error, Translate(QStringLiteral("%1: %2 rader kopierade, servern har %3.")).arg(name).arg(rows).arg(onServer));
            counts.append({name, rows});
        }
    }
    // The indexes once the rows are in: built in one go, not row by row.
    for (const auto &indexes : {Schema::DeliveredIndexStatements(), Schema::UpgradeIndexStatements()})
        for (const char *index : indexes)
            if (!file.exec(QString::fromUtf8(index), error))
                return false;
    if (!file.exec(QStringLiteral("COMMIT"), error))
        return false;
    for (const TableRowCount &count : std::as_const(counts)) {
        SqliteStatement rows(file, QStringLiteral("SELECT count(*) FROM ") + sqliteName(count.table));
        const qint64 written = rows.single();
        if (written != count.rows)
            return fail(error, Translate(QStringLiteral("%1: %2 rader kopierade, kopian har %3.")).arg(count.table).arg(count.rows).arg(written));
    }
    if (copied)
        *copied = counts;
    return true;
}

namespace {

// The column of a table the schema knows, matched as the engines match names
// (without regard to case); null when the schema does not know it.
const Schema::Column *schemaColumn(const QString &table, const QString &column)
{
    for (const Schema::Table &known : Schema::Tables()) {
        if (table.compare(QString::fromUtf8(known.name), Qt::CaseInsensitive) != 0)
            continue;
        for (const Schema::Column &c : known.columns)
            if (column.compare(QString::fromUtf8(c.name), Qt::CaseInsensitive) == 0)
                return &c;
    }
    return nullptr;
}

// The definition a source column gets on the server: a column the schema
// knows as the upgrade makes it there, any other by its declared type as
// SQLite reads it (INT: whole numbers; REAL, FLOA, DOUB: doubles; text else).
FieldDefinition serverField(const QString &table, const QString &column, const QString &declared)
{
    if (const Schema::Column *known = schemaColumn(table, column)) {
        const QString storage = QString::fromLatin1(known->type);
        int code = kFieldMemo;
        if (storage == QLatin1String("INTEGER"))
            code = kFieldLong;
        else if (storage == QLatin1String("REAL"))
            code = kFieldDouble;
        else if (known->size > 0 && known->origin == Schema::Origin::Upgrade)
            code = kFieldText;
        return {column, QString::number(code), code == kFieldText ? known->size : 0, known->required};
    }
    const QString type = declared.toUpper();
    int code = kFieldMemo;
    if (type.contains(QLatin1String("INT")))
        code = kFieldLong;
    else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
             type.contains(QLatin1String("DOUB")))
        code = kFieldDouble;
    return {column, QString::number(code)};
}

// The value of column `i` of the source's current row.
QVariant sourceValue(sqlite3_stmt *row, int i)
{
    switch (sqlite3_column_type(row, i)) {
    case SQLITE_NULL:
        return QVariant(QMetaType(QMetaType::QString));
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(row, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(row, i));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, i)),
                                 sqlite3_column_bytes(row, i));
    }
}

// Inserts the rows of the source's `table` (its `columns`, in order) into
// `table` on the server in the file's row order, many rows to a statement, so
// that the server numbers them in that order, or, `keyed`, with the lasting
// row key the last of `columns` gives them; the count in *rows.
bool copyTableToServer(const SqliteFile &file, const QString &table, const QStringList &columns, bool keyed,
                       qint64 *rows, QString *error)
{
    QStringList source;
    QStringList target;
    for (const QString &column : columns) {
        source << sqliteName(column);
        target << CommonName(column);
    }
    SqliteStatement select(file, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                     .arg(source.join(QStringLiteral(", ")), sqliteName(table)));
    if (!select.ok())
        return fail(error, table + QStringLiteral(": ") + file.message());

    // Each statement is one trip to the server: many rows go in one, with
    // fewer than a few thousand values to bind.
    const int width = int(columns.size());
    const int batch = std::clamp(2000 / width, 1, 100);
    const QString row = u'(' + QStringList(width, QStringLiteral("?")).join(u',') + u')';
    auto insertStatement = [&](int rowCount) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(CommonName(table), target.join(QStringLiteral(", ")), QStringList(rowCount, row).join(QStringLiteral(", ")));
    };
    // A key given is one the server's identity takes only when told so.
    auto prepare = [keyed, &insertStatement](Statement &query, int rowCount) {
        if (!keyed)
            return query.prepare(insertStatement(rowCount));
        QString refusal;
        const EngineSql insert = query.dialect().rowKeyInsertStatement(insertStatement(rowCount), &refusal);
        return query.prepare(insert);
    };
    Statement full(gblConnection());
    if (!prepare(full, batch))
        return fail(error, table + QStringLiteral(": ") + dbErrorText(full.lastError()));
    QVariantList pending;
    auto flush = [&](Statement &query) {
        const QVariantList values = std::exchange(pending, {});
        if (query.run(values))
            return true;
        return fail(error, table + QStringLiteral(": ") + dbErrorText(query.lastError()));
    };

    qint64 count = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        for (int i = 0; i < width; ++i)
            pending << sourceValue(select.get(), i);
        if (++count % batch == 0 && !flush(full))
            return false;
    }
    if (step != SQLITE_DONE)
        return fail(error, table + QStringLiteral(": ") + file.message());
    if (!pending.isEmpty()) {
        Statement rest(gblConnection());
        if (!prepare(rest, int(pending.size() / width)))
            return fail(error, table + QStringLiteral(": ") + dbErrorText(rest.lastError()));
        if (!flush(rest))
            return false;
    }
    *rows = count;
    return true;
}

// The tables of the source with their columns, in the order it stores them.
struct SourceTable {
    QString name;
    QStringList columns; // the lasting row key not among them
    QStringList declared;
    bool rowKey = false; // it has a lasting row key (Schema::kRowKey)
};

bool readSourceTables(const SqliteFile &file, QList<SourceTable> *tables, QString *error)
{
    SqliteStatement names(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                               "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    if (!names.ok())
        return fail(error, file.message());
    while (sqlite3_step(names.get()) == SQLITE_ROW)
        tables->append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(names.get(), 0))), {}, {}});
    for (SourceTable &table : *tables) {
        SqliteStatement columns(file, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        const QByteArray name = table.name.toUtf8();
        if (!columns.ok())
            return fail(error, file.message());
        sqlite3_bind_text(columns.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(columns.get()) == SQLITE_ROW) {
            const QString column = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(columns.get(), 0)));
            // The row's own number, which the server's tables have as theirs.
            if (column.compare(QString::fromUtf8(Schema::kRowKey), Qt::CaseInsensitive) == 0) {
                table.rowKey = true;
                continue;
            }
            table.columns << column;
            table.declared << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(columns.get(), 1)));
        }
        // A key that is the table's own integer primary key (which the
        // upgrade makes the key where a house declared one), under that
        // column's name: its numbers are the rows' keys all the same.
        if (!table.rowKey) {
            SqliteStatement key(file, SqlDialect::Sqlite().rowKeyPresentStatement().text());
            if (!key.ok())
                return fail(error, file.message());
            sqlite3_bind_text(key.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            table.rowKey = key.single() == 1;
        }
    }
    return true;
}

} // namespace

bool CopySqliteFileToServer(const QString &source, QList<TableRowCount> *copied, QString *error)
{
    // Whole tables written in one transaction (a move to the server).
    const LongServerWork longWork;
    QStringList present;
    if (!ListTables(&present, error))
        return false;
    if (!present.isEmpty()) {
        present.sort();
        return fail(error, Translate(QStringLiteral("Databasen på servern är inte tom (tabellerna %1); den flyttas bara "
                                                    "till en tom databas."))
                               .arg(present.join(QStringLiteral(", "))));
    }
    SqliteFile file(source, SQLITE_OPEN_READONLY);
    if (!file.ok())
        return fail(error, source + QStringLiteral(": ") + file.failure().text);
    // One read transaction: the rows of every table as of one moment, even
    // while a program still writes to the file.
    if (!file.exec(QStringLiteral("BEGIN"), error))
        return false;
    QList<SourceTable> tables;
    if (!readSourceTables(file, &tables, error))
        return fail(error, source + QStringLiteral(": ") + *error);
    const bool auctionDatabase = std::any_of(tables.cbegin(), tables.cend(), [](const SourceTable &t) {
        return t.name.compare(QString::fromUtf8(Schema::kObjekt), Qt::CaseInsensitive) == 0;
    });
    if (!auctionDatabase)
        return fail(error, Translate(QStringLiteral("%1 är ingen auktionsdatabas (tabellen %2 saknas)."))
                               .arg(source, QString::fromUtf8(Schema::kObjekt)));

    DbWriteTransaction transaction;
    if (!transaction.isActive())
        return fail(error, dbErrorText(transaction.lastError()));
    QList<TableRowCount> counts;
    for (const SourceTable &table : std::as_const(tables)) {
        QList<FieldDefinition> fields;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            fields << serverField(table.name, table.columns[i], table.declared[i]);
        QString why;
        if (!CreateTableIfMissing(table.name, fields, &why))
            return fail(error, table.name + QStringLiteral(": ") + why);
        // The lasting row key of each row as it is in the file (other
        // tables' rows are numbered anew in the file's order).
        const QStringList columns =
            table.rowKey ? table.columns + QStringList{QString::fromUtf8(Schema::kRowKey)} : table.columns;
        qint64 rows = 0;
        if (!copyTableToServer(file, table.name, columns, table.rowKey, &rows, error))
            return false;
        if (table.rowKey) {
            Statement keys(gblConnection());
            const QByteArray name = table.name.toUtf8();
            SqliteStatement handedOut(file, QStringLiteral("SELECT max(seq) FROM sqlite_sequence WHERE name = ?"));
            if (handedOut.ok())
                sqlite3_bind_text(handedOut.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (!keys.runEach(keys.dialect().rowKeyCopyEndStatements(table.name, qMax<qint64>(handedOut.single(), 0))))
                return fail(error, table.name + QStringLiteral(": ") + dbErrorText(keys.lastError()));
        }
        SqliteStatement count(file, QStringLiteral("SELECT count(*) FROM ") + sqliteName(table.name));
        const qint64 inSource = count.single();
        const qint64 onServer = serverRowCount(gblConnection(), table.name);
        if (inSource != rows || onServer != rows)
            return fail(error, Translate(QStringLiteral("%1: %2 rader i filen, %3 kopierade, %4 på servern."))
                                   .arg(table.name).arg(inSource).arg(rows).arg(onServer));
        counts.append({table.name, rows});
    }
    // The source may be of an older version: the upgrade brings the copy up
    // to date as it would the file.
    QString where;
    QString why;
    if (!RunUpgradeSteps(&where, &why))
        return fail(error, where.isEmpty() ? why : where + QStringLiteral(": ") + why);
    if (!transaction.commit())
        return fail(error, dbErrorText(transaction.lastError()));
    file.exec(QStringLiteral("COMMIT"), nullptr);
    if (copied)
        *copied = counts;
    return true;
}

QString SqliteFailureText(int code, const QString &message)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return SystemErrorText(ENOSPC);
    case SQLITE_IOERR:
        return SystemErrorText(EIO);
    case SQLITE_PERM:
        return SystemErrorText(EACCES);
    default:
        return message;
    }
}

bool CountSqliteFileRows(const QString &file, QList<TableRowCount> *tables, QString *error)
{
    SqliteFile db(file, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return fail(error, file + QStringLiteral(": ") + db.failure().text);
    QList<SourceTable> found;
    if (!db.exec(QStringLiteral("BEGIN"), error) || !readSourceTables(db, &found, error))
        return false;
    tables->clear();
    for (const SourceTable &table : std::as_const(found)) {
        SqliteStatement count(db, QStringLiteral("SELECT count(*) FROM ") + sqliteName(table.name));
        tables->append({table.name, count.single()});
    }
    return true;
}
