#pragma once
// A box of several lines of plain text whose limit applies to its user's
// input only (InputLimit.h): what the program puts in it (setPlainText,
// insertPlainText, clear) is shown whole, while typing, pasting or dropping keeps
// at most the limit, as a single-line box with a maximum length does: the
// end of what was put in is dropped, or a key that finds the box full does
// nothing. Tab moves on to the next control.

#include <QPlainTextEdit>

class MemoBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoBox(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return maxLength_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // How many characters the user may put in place of the selection.
    qsizetype room() const;

    int maxLength_;
    // How long the program last made the text.
    qsizetype shownLength_ = 0;
    // While the user's key, input method or paste is handled.
    bool inInput_ = false;
};
