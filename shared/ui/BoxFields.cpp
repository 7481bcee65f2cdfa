/*
 * Converts between a box and its stored text according to the box's kind. A check box reads as "1"
 * or "0" and shows ticked only for a value that trims to "1". Line, combo and multi-line boxes
 * show the text as it is, and a box of any other kind is left unchanged.
 */
#include "shared/ui/BoxFields.h"

#include "shared/ui/StoredBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QString BoxValue(const QWidget *box)
{
    if (const auto *check = qobject_cast<const QCheckBox *>(box))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return BoxText(box);
}

void ShowBoxValue(QWidget *box, const QString &value)
{
    if (auto *check = qobject_cast<QCheckBox *>(box))
        check->setChecked(value.trimmed() == QLatin1String("1"));
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->setEditText(value);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
        memo->setPlainText(value);
}

bool IsFlagBox(const QWidget *box)
{
    return qobject_cast<const QCheckBox *>(box) != nullptr;
}
