#include "shared/data/stores/RowEdit.h"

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

// The update of `edit`'s columns and stamps; with `guarded` only where each
// edited column holds what was loaded.
QString updateStatement(const RowEdit &edit, bool guarded, QVariantList *values)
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
    if (guarded)
        for (const ColumnEdit &column : edit.edits)
            where += QStringLiteral(" AND ") + guardOf(column, values);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(edit.table, assignments.join(QStringLiteral(", ")), where);
}

// The edited columns of the row as stored now (the first row stored of any
// that share the key); an empty select list reads only whether it is there.
QString storedStatement(const QString &table, const QStringList &key, const QStringList &edited)
{
    QStringList conditions;
    for (const QString &column : key)
        conditions << column + QStringLiteral(" = ?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 1")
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
        if (!query.run(updateStatement(edit, true, &values), values))
            return query.lastError();
        const int rows = query.numRowsAffected();
        if (rows == 1)
            return RowEditResult{};
        if (rows > 1)
            return RowEditResult{RowEditOutcome::Several, {}};
    }

    // Nothing was written: the row is gone, or another workstation changed
    // what this one edits. The write lock is held (or nothing was written), so
    // what is read here is what the update met.
    QVariantList keyValues;
    for (const ColumnValue &column : edit.key)
        keyValues << column.second;
    if (!query.run(storedStatement(edit.table, namesOf(edit.key), namesOf(edit.edits)), keyValues))
        return query.lastError();
    if (!query.next()) {
        if (query.lastError().isValid())
            return query.lastError();
        return RowEditResult{RowEditOutcome::Gone, {}};
    }
    // An edit that yields to what another workstation stored is left out,
    // and so is one whose value another workstation has stored already (both
    // desks typed the same: nothing of either is lost); the others are
    // written as long as every one that does not yield holds what was loaded.
    RowEdit remaining = edit;
    remaining.edits.clear();
    RowEditResult result;
    for (qsizetype i = 0; i < edit.edits.size(); ++i) {
        const QVariant stored = query.value(int(i));
        if (SameStoredValue(stored, edit.edits[i].loaded))
            remaining.edits << edit.edits[i];
        else if (!edit.edits[i].yields && !SameStoredValue(stored, edit.edits[i].written))
            result.stale << StaleColumn{edit.edits[i].column, stored};
    }
    query.finish();
    if (!result.stale.isEmpty()) {
        result.outcome = RowEditOutcome::Stale;
        return result;
    }
    if (remaining.edits.isEmpty() && remaining.stamps.isEmpty())
        return result;

    // Every edit left holds what was loaded, as the window sees values,
    // though the engine's comparison said otherwise (a number stored in a
    // text column in another form, say), or the update met an edit that
    // yields: the row is as the window left it where it writes, so the edits
    // left are written as they stand.
    QVariantList values;
    if (!query.run(updateStatement(remaining, false, &values), values))
        return query.lastError();
    const int rows = query.numRowsAffected();
    if (rows > 1)
        return RowEditResult{RowEditOutcome::Several, {}};
    return rows == 1 ? result : RowEditResult{RowEditOutcome::Gone, {}};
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
        statements << updateStatement(edit, true, &ignored);
    }
    statements << updateStatement(edit, false, &ignored) << storedStatement(table, key, edited);
    return statements;
}
