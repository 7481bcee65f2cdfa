#pragma once
// The two text screens: the advanced screen frmDisplay (previous object,
// current object, three coming objects, rolling banner, information text,
// selling speed) and the simple screen frmDisplay2 (previous and current
// object in large type). They share the poll.

#include "display/LiveScreen.h"

#include <optional>

struct ObjectRow;

class QLabel;

namespace display {

class ScreenShape;

// The object numbered just below `number` in `auction`, of any type, as its
// shown text; the empty text when there is none. False on a failure.
bool previousObjektnr(double number, const QString &auction, QString &previous);

class TextScreen : public LiveScreen
{
    Q_OBJECT
public:
    void Timer1_Timer() override;

    // Previous object: number, description, price, status.
    QLabel *Label20 = nullptr, *Label17 = nullptr, *Label19 = nullptr, *Label32 = nullptr;
    // Current object: number, description, estimate, marker, position line.
    QLabel *Label2 = nullptr, *Label4 = nullptr, *Label3 = nullptr, *Label27 = nullptr, *Label31 = nullptr;
    // Captions.
    QLabel *Label18 = nullptr, *Label6 = nullptr;

    // The number whose row the poll shows as the previous object.
    double previousNumber() const { return previousNumber_; }

protected:
    TextScreen(const QString &name, int designWidthTwips, int designHeightTwips, int comingRows);
    // The load step both share; false when it stopped at an error.
    bool loadTextScreen(bool withBanner);

    struct ComingRow {
        QLabel *number, *description, *estimate, *marker;
    };
    QList<ComingRow> coming_;

private:
    void showCurrent(const ::ObjectRow &row);
    int comingRows_;
    double previousNumber_ = 9999;
};

class frmDisplay : public TextScreen
{
    Q_OBJECT
public:
    frmDisplay();
    void setColor() override;
    void Timer2_Timer() override; // the rolling banner

    QLabel *Label5;  // rolling banner
    QLabel *Label34; // information text
    QLabel *Label35; // selling speed
    QLabel *Label1, *Label21, *Label33;
    QLabel *Label8, *Label11, *Label16, *Label13, *Label22, *Label25;
    ScreenShape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5, *Line1, *Line3;

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent *event) override;
};

class frmDisplay2 : public TextScreen
{
    Q_OBJECT
public:
    frmDisplay2();
    void setColor() override;
    ScreenShape *Shape2, *Shape4, *Shape5;

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace display
