#include "shared/ui/MemoBox.h"

#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

MemoBox::MemoBox(int maxLength, QWidget *parent) : QPlainTextEdit(parent), maxLength_(maxLength)
{
    setTabChangesFocus(true);
    // Connected first, so that every other listener hears the text as kept.
    connect(this, &QPlainTextEdit::textChanged, this, &MemoBox::cutToMaxLength);
}

void MemoBox::cutToMaxLength()
{
    const QString text = toPlainText();
    if (text.size() <= maxLength_)
        return;
    QTextCursor cursor = textCursor();
    const int position = std::min<int>(cursor.position(), maxLength_);
    // The cut is no new change of its own.
    const QSignalBlocker block(this);
    setPlainText(text.left(maxLength_));
    cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}
