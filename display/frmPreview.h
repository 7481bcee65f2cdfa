#pragma once
// The slideshow: every object of the auction in number order, sold or not,
// with its start price, estimate, description and picture, one a tick, and
// from the first again after the last.

#include "display/PanelScreens.h"

#include <QList>

namespace display {

class frmPreview : public PanelScreen
{
    Q_OBJECT
public:
    frmPreview();

    void Timer1_Timer() override;
    void Form_Resize() override;

    QLabel *Picture1 = nullptr;

protected:
    void Form_Load() override;

private:
    void showPicture();
    // The auction's object numbers afresh; none when they cannot be read.
    void readNumbers();

    // The auction's object numbers, read at load and again at each wrap, and
    // the place of the object shown last (-1 before the first tick).
    QList<double> numbers_;
    qsizetype position_ = -1;
};

} // namespace display
