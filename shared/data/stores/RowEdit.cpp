#include "shared/data/stores/RowEdit.h"

#include "shared/core/modLang.h"
#include "shared/data/Statement.h"

#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Null, or a text that is empty: what an empty box shows.
bool isBlank(const QVariant &value)
{
    return value.isNull() || (!isNumber(value) && value.toString().isEmpty());
}

// How a column is found holding what the window loaded. A text the window
// loaded empty may be stored as null or as the empty text; a number is
// compared as the engine compares numbers.
QString guardOf(const ColumnEdit &edit, QVariantList *values)
{
    if (isBlank(edit.loaded))
        return isNumber(edit.loaded) || !edit.loaded.isValid()
                   ? edit.column + QStringLiteral(" IS NULL")
                   : QStringLiteral("(%1 IS NULL OR %1 = '')").arg(edit.column);
    *values << edit.loaded;
    return edit.column + QStringLiteral(" = ?");
}

QString keyCondition(const QList<ColumnValue> &key, QVariantList *values)
{
    QStringList conditions;
    for (const ColumnValue &column : key) {
        conditions << column.first + QStringLiteral(" = ?");
        *values << column.second;
    }
    return conditions.join(QStringLiteral(" AND "));
}

bool isRowIdentity(const QList<ColumnValue> &key)
{
    return key.size() == 1 && key.constFirst().first == QLatin1String(kRowIdentity);
}

// The update of `edit`'s columns and stamps, only where each edited column
// holds what was loaded, and only while the key finds one row: of several
// (an older database) the window cannot tell which it showed.
QString updateStatement(const RowEdit &edit, QVariantList *values)
{
    QStringList assignments;
    for (const ColumnEdit &column : edit.edits) {
        assignments << column.column + QStringLiteral(" = ?");
        *values << column.written;
    }
    for (const ColumnValue &stamp : edit.stamps) {
        assignments << stamp.first + QStringLiteral(" = ?");
        *values << stamp.second;
    }
    QString where = keyCondition(edit.key, values);
    for (const ColumnEdit &column : edit.edits)
        where += QStringLiteral(" AND ") + guardOf(column, values);
    // A key that an older database holds twice writes neither row, whether
    // or not the rows differ where the update is guarded (the reading that
    // follows tells it). The row's own identity is held once by every row.
    if (!isRowIdentity(edit.key))
        where += QStringLiteral(" AND (SELECT count(*) FROM %1 WHERE %2) = 1")
                     .arg(edit.table, keyCondition(edit.key, values));
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(edit.table, assignments.join(QStringLiteral(", ")), where);
}

// The edited columns of every row stored under the key, in the order they
// were stored; an empty select list reads only whether there is one. Two are
// enough to tell one row from several.
QString storedStatement(const QString &table, const QStringList &key, const QStringList &edited)
{
    QStringList conditions;
    for (const QString &column : key)
        conditions << column + QStringLiteral(" = ?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 2")
        .arg(edited.isEmpty() ? QStringLiteral("1") : edited.join(QStringLiteral(", ")), table,
             conditions.join(QStringLiteral(" AND ")));
}

QStringList namesOf(const QList<ColumnValue> &columns)
{
    QStringList names;
    for (const ColumnValue &column : columns)
        names << column.first;
    return names;
}

QStringList namesOf(const QList<ColumnEdit> &edits)
{
    QStringList names;
    for (const ColumnEdit &edit : edits)
        names << edit.column;
    return names;
}

} // namespace

bool SameStoredValue(const QVariant &a, const QVariant &b)
{
    if (isBlank(a) || isBlank(b))
        return isBlank(a) && isBlank(b);
    if (isNumber(a) || isNumber(b)) {
        bool aIsNumber = false;
        bool bIsNumber = false;
        const double x = a.toDouble(&aIsNumber);
        const double y = b.toDouble(&bIsNumber);
        if (aIsNumber && bIsNumber)
            return x == y;
    }
    return a.toString() == b.toString();
}

QList<ColumnEdit> ChangedEdits(const QList<ColumnEdit> &edits)
{
    QList<ColumnEdit> changed;
    for (const ColumnEdit &edit : edits)
        if (!SameStoredValue(edit.loaded, edit.written))
            changed << edit;
    return changed;
}

DbResult<RowEditResult> WriteRowEdit(const QSqlDatabase &db, const RowEdit &edit)
{
    Statement query(db);
    if (!edit.edits.isEmpty() || !edit.stamps.isEmpty()) {
        QVariantList values;
        if (!query.run(updateStatement(edit, &values), values))
            return query.lastError();
        const int rows = query.numRowsAffected();
        if (rows == 1)
            return RowEditResult{RowEditOutcome::Written, {}, namesOf(edit.edits)};
        if (rows > 1)
            return RowEditResult{RowEditOutcome::Several, {}};
    }

    // Nothing was written: the row is gone, the key finds several, or
    // another workstation changed what this one edits. Inside the caller's
    // write transaction what is read here is what the update met; outside
    // one, another workstation may write in between, so what is written next
    // is guarded by what is read, and a row that changed again is read again.
    QVariantList keyValues;
    for (const ColumnValue &column : edit.key)
        keyValues << column.second;
    constexpr int kReadings = 3;
    for (int reading = 1;; ++reading) {
        if (!query.run(storedStatement(edit.table, namesOf(edit.key), namesOf(edit.edits)), keyValues))
            return query.lastError();
        if (!query.next()) {
            if (query.lastError().isValid())
                return query.lastError();
            return RowEditResult{RowEditOutcome::Gone, {}};
        }
        QVariantList stored;
        for (qsizetype i = 0; i < edit.edits.size(); ++i)
            stored << query.value(int(i));
        const bool several = query.next();
        query.finish();
        if (several)
            return RowEditResult{RowEditOutcome::Several, {}};

        // An edit that yields to what another workstation stored is left
        // out, and so is one whose value another workstation has stored
        // already (both desks typed the same: nothing of either is lost),
        // unless it is a claim; the others are written as long as every one
        // that does not yield holds what was loaded.
        RowEdit remaining = edit;
        remaining.edits.clear();
        RowEditResult result;
        for (qsizetype i = 0; i < edit.edits.size(); ++i) {
            const ColumnEdit &column = edit.edits[i];
            if (SameStoredValue(stored[i], column.loaded)) {
                // Guarded by the value as read, in the engine's own form.
                ColumnEdit asRead = column;
                asRead.loaded = stored[i];
                remaining.edits << asRead;
            } else if (column.claim || (!column.yields && !SameStoredValue(stored[i], column.written))) {
                result.stale << StaleColumn{column.column, stored[i]};
            }
        }
        if (!result.stale.isEmpty()) {
            result.outcome = RowEditOutcome::Stale;
            return result;
        }
        if (remaining.edits.isEmpty() && remaining.stamps.isEmpty())
            return result;

        // Every edit left holds what was loaded, as the window sees values,
        // though the engine's comparison said otherwise (a number stored in
        // a text column in another form, say), or the update met an edit
        // that yields: the row is as the window left it where it writes, so
        // the edits left are written where the row still holds what was
        // just read.
        QVariantList values;
        if (!query.run(updateStatement(remaining, &values), values))
            return query.lastError();
        const int rows = query.numRowsAffected();
        if (rows == 1) {
            result.written = namesOf(remaining.edits);
            return result;
        }
        if (rows > 1)
            return RowEditResult{RowEditOutcome::Several, {}};
        if (reading == kReadings)
            return QSqlError(QString(),
                             Translate(QStringLiteral("Raden ändrades på en annan arbetsplats medan den sparades. "
                                                      "Ingenting har sparats; försök igen.")),
                             QSqlError::TransactionError);
    }
}

QStringList RowEditStatements(const QString &table, const QStringList &key, const QStringList &edited,
                              const QStringList &stamps, const QStringList &numbers)
{
    RowEdit edit;
    edit.table = table;
    for (const QString &column : key)
        edit.key << ColumnValue{column, QVariant(QStringLiteral("k"))};
    for (const QString &column : stamps)
        edit.stamps << ColumnValue{column, QVariant(QStringLiteral("s"))};
    QStringList statements;
    QVariantList ignored;
    for (const QVariant &loaded : {QVariant(QStringLiteral("v")), QVariant(QMetaType::fromType<QString>())}) {
        edit.edits.clear();
        for (const QString &column : edited)
            edit.edits << ColumnEdit{column,
                                     numbers.contains(column) && loaded.isNull() ? QVariant(QMetaType::fromType<qint64>())
                                                                                 : loaded,
                                     QVariant(QStringLiteral("w"))};
        statements << updateStatement(edit, &ignored);
    }
    statements << storedStatement(table, key, edited);
    return statements;
}
