#include "shared/ui/MemoBox.h"

#include "platform/core/WholeCharacters.h"
#include "shared/ui/InputLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>


namespace {

// A text as the box keeps it: a CR LF or a lone CR is one line break.
QString asKept(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

} // namespace

MemoBox::MemoBox(int maxLength, QWidget *parent) : QPlainTextEdit(parent), maxLength_(maxLength)
{
    setTabChangesFocus(true);
    // A change that is not the user's input is the program's (setPlainText
    // and clear set the text with the undo stack off, also while a key is
    // handled); its length is the room of the input that follows.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!inInput_ || !document()->isUndoRedoEnabled())
            shownLength_ = document()->characterCount() - 1;
    });
}

qsizetype MemoBox::room() const
{
    // Every line break counts as one character, as in toPlainText().
    const qsizetype length = document()->characterCount() - 1;
    const QTextCursor cursor = textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    return -InputExcess(maxLength_, shownLength_, length - selected);
}

void MemoBox::keyPressEvent(QKeyEvent *event)
{
    // A shortcut (Ctrl+Z, Ctrl+V) types nothing, whatever text it carries;
    // a paste comes through insertFromMimeData.
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    qsizetype typed = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = 1;
    else if (!shortcut && !text.isEmpty() && text.at(0).isPrint())
        typed = text.size();
    if (typed > room()) {
        // Full: the key does nothing, as in a full single-line box.
        event->accept();
        return;
    }
    const QScopedValueRollback input(inInput_, true);
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QScopedValueRollback input(inInput_, true);
    const QString commit = asKept(event->commitString());
    if (commit.size() <= room() + event->replacementLength()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(LeftWholeCharacters(commit, room() + event->replacementLength()), event->replacementStart(),
                         event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
}

void MemoBox::insertFromMimeData(const QMimeData *source)
{
    const QScopedValueRollback input(inInput_, true);
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = asKept(source->text());
    if (text.size() <= room()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData kept;
    kept.setText(LeftWholeCharacters(text, room()));
    QPlainTextEdit::insertFromMimeData(&kept);
}
