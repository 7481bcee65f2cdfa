/*
 * Reads the text of line boxes, combos and boxes of several lines, caps the line boxes at their
 * field widths, and finds the first box whose text cannot be stored. CheckStoredBoxes turns that
 * finding into a message and moves the focus to the box. The order of the span decides which fault
 * is reported.
 */
#include "shared/ui/StoredBoxes.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QString BoxText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(box))
        return memo->toPlainText();
    return {};
}

void LimitToFieldWidths(std::span<const StoredBox> boxes)
{
    for (const StoredBox &stored : boxes) {
        QLineEdit *line = qobject_cast<QLineEdit *>(stored.box);
        // An editable combo is capped through its own line box; a fixed combo has none, so nothing
        // is set.
        if (auto *combo = qobject_cast<QComboBox *>(stored.box))
            line = combo->lineEdit();
        // A box that takes less than its field keeps its own limit.
        if (line)
            line->setMaxLength(qMin(line->maxLength(), stored.width));
    }
}

QString UnstorableBoxMessage(std::span<const StoredBox> boxes, QWidget **which)
{
    for (const StoredBox &stored : boxes) {
        const QString text = BoxText(stored.box);
        QString message;
        // The character check comes first, so a box with both faults names the character. A
        // character starting with a high surrogate is shown as its two code units together.
        if (const QString outside = CharactersOutsideCp1252(text); !outside.isEmpty())
            message = Translate(QStringLiteral("Tecknet %1 i fältet %2 kan inte sparas."))
                          .arg(QStringLiteral("\"") + outside.left(outside.front().isHighSurrogate() ? 2 : 1) + u'"',
                               stored.caption);
        else if (text.size() > stored.width)
            message = Translate(QStringLiteral("Texten är för lång för fältet %1 (högst %2 tecken)."))
                          .arg(stored.caption)
                          .arg(stored.width);
        if (!message.isEmpty()) {
            if (which)
                *which = stored.box;
            return message;
        }
    }
    return {};
}

bool CheckStoredBoxes(std::span<const StoredBox> boxes)
{
    // box stays null when every box passes.
    QWidget *box = nullptr;
    const QString message = UnstorableBoxMessage(boxes, &box);
    if (message.isEmpty())
        return true;
    MsgBox(message, QMessageBox::Information);
    if (box)
        box->setFocus();
    return false;
}
