#pragma once
// A box of several lines of plain text that keeps at most a number of
// characters, typed or pasted, as a single-line box with a maximum length
// does: a longer text is cut at the limit and the cursor stays where it was
// (or at the end of what is kept). Tab moves on to the next control.

#include <QPlainTextEdit>

class MemoBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoBox(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return maxLength_; }

private:
    void cutToMaxLength();

    int maxLength_;
};
