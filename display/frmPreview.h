#pragma once
// The slideshow: every object of the auction in number order, sold or not,
// with its start price, estimate, description and picture, one a tick, and
// from the first again after the last; objects added meanwhile come in.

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
    // The numbers afresh, the place kept at the number shown last.
    void readNumbersAfterShown();

    // The auction's object numbers, read at load, at each wrap and when the
    // count changes, and the place of the object shown last (-1 before the
    // first tick).
    QList<double> numbers_;
    qsizetype position_ = -1;
};

} // namespace display
