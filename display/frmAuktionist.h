#pragma once
// The auctioneer's overview: the previous object, the current one in green
// and the next ten with their two highest advance bids, reserve, estimate and
// start price, a telephone icon where telephone bids are booked, and above
// them how far the sale has come, the selling speed and the hours left.

#include "display/LiveScreen.h"

class FlexGrid;
class QLabel;
class QMenuBar;
class QAction;
struct ObjectRow;

namespace display {

class frmAuktionist : public LiveScreen
{
    Q_OBJECT
public:
    frmAuktionist();

    void setColor() override {}
    void Timer1_Timer() override;
    void Form_Resize();
    void mnuAvsluta_Click();

    // Whether telephone bids are booked on an object (`inObjektnr` with "."
    // as its decimal sign). A failure is told once per opening of the
    // window and answers false.
    bool ThereArePhoneBids(const QString &inObjektnr, const QString &inAuktion);

    // The number of the object in row 2; 9999999 before the first object.
    double currentNumber() const { return current_; }
    int totAntalObjekt() const { return objectCount_; }

    QMenuBar *menuBar;
    QAction *mnuAvsluta;
    QLabel *Picture1; // the banner
    QLabel *labSpeed;
    QLabel *labBeraknadKlar;
    QLabel *labAntalObjekt;
    QWidget *Shape2; // white bar
    QWidget *Shape1; // green bar: the share of the auction passed
    FlexGrid *MSFlexGrid1;
    QPixmap PicPhoneBids;

    static constexpr int kRows = 13;
    static constexpr double kNoObject = 9999999;

protected:
    void Form_Load() override;
    void showSpeed(int figure, double number) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillRow(int row, const ::ObjectRow &object, bool current);
    void fillPreviousRow();
    void setProgress();
    int top() const; // the client area below the menu, in pixels

    double current_ = kNoObject;
    bool phoneErrorShown_ = false;
    bool polling_ = false;
};

} // namespace display
