#pragma once
// A label whose place does not follow its text: the customer names, object
// descriptions and "Kund saknas..." that the entry windows write beside
// their boxes while the clerk types.
//
// A plain label asks its layout for the size of its text, so a longer name
// widens its column (a wrapped one makes its row taller) and the boxes beside
// it move, under a mouse already on its way to one of them. This one asks for
// a size fixed when the window is built: a width of a number of average
// characters of its font and a height of a number of lines, whatever it
// shows. Text that does not fit ends in "…" on its last line; text() keeps
// the whole. It answers a click as ClickLabel does, for the name labels that
// open the customer.

#include "shared/ui/ClickLabel.h"

class SteadyLabel : public ClickLabel
{
    Q_OBJECT
public:
    // Plain text only: names and descriptions come from the database.
    SteadyLabel(const QString &text, int characters, int lines, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int characters_;
    int lines_;
};
