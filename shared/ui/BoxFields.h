#pragma once
// The boxes of a window that shows a row of texts and writes it back: one
// table, each field of the row with the box that shows it and the label the
// window gives it, read by the functions below in place of hand-written
// lists of boxes and maps of labels. The column each field is stored in
// comes from the store's own table (RowFields.h), so that the pieces of a
// field (column, label, box; the row as loaded, shown and written) are
// named once each.
//
// A box is a line box, an editable combo, a box of several lines or a check
// box; a check box holds "1" when ticked and "0" when not, and shows a
// stored "1" ticked and anything else not.

#include "shared/core/ChangedElsewhere.h"
#include "shared/data/stores/RowFields.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <span>

template <class Row> struct BoxField {
    QString Row::*field;
    QWidget *box;
    QString label; // as the window labels it, translated
};

// The text of a box as a save writes it.
QString BoxValue(const QWidget *box);
// Shows `value` in the box as the program does (never cut; see InputLimit.h).
void ShowBoxValue(QWidget *box, const QString &value);
// Whether the box is a check box (its stored value is told as "Ja" or "Nej").
bool IsFlagBox(const QWidget *box);

// The row's fields as the boxes hold them; the row's other members stay.
template <class Row> void ReadBoxes(std::span<const BoxField<Row>> fields, Row *row)
{
    for (const BoxField<Row> &field : fields)
        (*row).*field.field = BoxValue(field.box);
}

// Shows the row's fields in their boxes.
template <class Row> void ShowInBoxes(std::span<const BoxField<Row>> fields, const Row &row)
{
    for (const BoxField<Row> &field : fields)
        ShowBoxValue(field.box, row.*field.field);
}

// The entry of `field`; none when the table has no such field.
template <class Row> const BoxField<Row> *FindBoxField(std::span<const BoxField<Row>> fields, QString Row::*field)
{
    for (const BoxField<Row> &entry : fields)
        if (entry.field == field)
            return &entry;
    return nullptr;
}

// The boxes whose fields its user changed: what the window writes differs
// from what it showed.
template <class Row>
QList<QWidget *> ChangedBoxes(std::span<const BoxField<Row>> fields, const Row &shown, const Row &written)
{
    QList<QWidget *> changed;
    for (const BoxField<Row> &field : fields)
        if (!SameStoredValue(shown.*field.field, written.*field.field))
            changed << field.box;
    return changed;
}

// The fields another workstation changed, as a message names them: each
// with its label and the value stored, a check box's as "Ja" or "Nej".
template <class Row>
QList<StoredField> StaleBoxFields(std::span<const BoxField<Row>> fields, const QList<StaleText<Row>> &stale)
{
    QList<StoredField> named;
    for (const StaleText<Row> &text : stale)
        if (const BoxField<Row> *field = FindBoxField(fields, text.field))
            named << StoredField{field->label, IsFlagBox(field->box) ? StoredFlagText(text.stored) : text.stored};
    return named;
}
