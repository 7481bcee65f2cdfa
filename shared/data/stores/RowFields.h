#pragma once
// A row of texts that a window loaded, showed in its boxes and now writes
// back through WriteRowEdit (RowEdit.h), each field with the column that
// holds it. A field is written only where its user changed it in the window:
// where what the window writes differs from what it showed. A field he left
// alone is never written, whatever the window did to show it (a line break
// or a no-break space a box cannot hold, an empty amount shown as 0, a value
// it proposes): the column keeps what is stored, another workstation's value
// included. A changed field is written where its column still holds what was
// loaded. An empty text is written as the empty text, never as null.
//
// A row the window inserts has no such choice: it is written as shown.

#include "shared/data/CommonSql.h"
#include "shared/data/stores/RowEdit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

// The edit of one column, as the header says: from `loaded` to `written`
// when `written` differs from `shown`, else none.
std::optional<ColumnEdit> ShownTextEdit(const QString &column, const QString &loaded, const QString &shown,
                                        const QString &written);

// A field of `Row` and the column that holds it (as the schema spells it).
template <class Row> struct TextColumn {
    const char *column;
    QString Row::*field;
};

// The edits of the fields of `columns`, in their order.
template <class Row, std::size_t N>
QList<ColumnEdit> ShownRowEdits(const TextColumn<Row> (&columns)[N], const Row &loaded, const Row &shown,
                                const Row &written)
{
    QList<ColumnEdit> edits;
    for (const TextColumn<Row> &column : columns)
        if (std::optional<ColumnEdit> edit = ShownTextEdit(CommonName(column.column), loaded.*column.field,
                                                           shown.*column.field, written.*column.field))
            edits << *edit;
    return edits;
}

// A field another workstation changed, with the value stored now.
template <class Row> struct StaleText {
    QString Row::*field;
    QString stored;
};

// The fields of WriteRowEdit's stale columns, in their order.
template <class Row, std::size_t N>
QList<StaleText<Row>> StaleTexts(const TextColumn<Row> (&columns)[N], const QList<StaleColumn> &stale)
{
    QList<StaleText<Row>> fields;
    for (const StaleColumn &column : stale)
        for (const TextColumn<Row> &known : columns)
            if (CommonName(known.column) == column.column)
                fields << StaleText<Row>{known.field, column.stored.isNull() ? QString() : column.stored.toString()};
    return fields;
}

// The columns as statements name them, for RowEditStatements.
template <class Row, std::size_t N> QStringList ColumnNames(const TextColumn<Row> (&columns)[N])
{
    QStringList names;
    for (const TextColumn<Row> &column : columns)
        names << CommonName(column.column);
    return names;
}

// The fields, in the order of `columns`.
template <class Row, std::size_t N> QList<QString Row::*> FieldsOf(const TextColumn<Row> (&columns)[N])
{
    QList<QString Row::*> fields;
    for (const TextColumn<Row> &column : columns)
        fields << column.field;
    return fields;
}
