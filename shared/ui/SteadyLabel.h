#pragma once
// A label whose place does not follow its text: the customer names, object
// descriptions and "Kund saknas..." that the entry windows write beside
// their boxes while the clerk types.
//
// A plain label asks its layout for the size of its text, so a longer name
// widens its column (a wrapped one makes its row taller) and the boxes beside
// it move, under a mouse already on its way to one of them. This one asks for
// a size fixed when the window is built: a width of a number of average
// characters of its font and a height of a number of lines (with room for
// the marks of Å, Ä and Ö above the first), whatever it shows. The width is
// the least it needs: laid out across free room, it takes all of it, so a
// window places it where its row is empty. Text that does not fit ends in
// "…" on its last line, and then the tool tip shows it whole; text() keeps
// the whole. It answers a click as ClickLabel does, for the name labels that
// open the customer.

#include "shared/ui/ClickLabel.h"

#include <QStringList>

class SteadyLabel : public ClickLabel
{
    Q_OBJECT
public:
    // Plain text only: names and descriptions come from the database.
    SteadyLabel(const QString &text, int characters, int lines, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines as the label shows them in the room it has now.
    QStringList shownLines() const;
    // True when the text does not fit that room: its end is cut off, "…"
    // marks the place, and the tool tip shows the whole text.
    bool isCut() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shown {
        QStringList lines;
        bool cut = false;
    };
    Shown shown() const;
    QRect textArea() const;

    int characters_;
    int lines_;
};
