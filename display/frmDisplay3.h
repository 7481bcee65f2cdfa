#pragma once
// The picture screen: the current object in large type with its picture from
// the folder "img" of the program folder. The picture is read once per
// change of the current object.

#include "display/LiveScreen.h"

class QLabel;

namespace display {

class frmDisplay3 : public LiveScreen
{
    Q_OBJECT
public:
    frmDisplay3();

    // The current object's number as the poll last read it, and the text of
    // the number whose picture was tried last.
    double imgNr = 0;
    QString gLastPic;

    void setColor() override;
    void Timer1_Timer() override;
    void Form_Resize();

    QLabel *Label31, *Label2, *Label3, *Label27, *Label4;
    QLabel *Picture1;
    ScreenShape *Shape4, *Shape5;

    // How many picture files the screen has read (a picture is read once
    // per change of the current object).
    int picturesRead() const { return picturesRead_; }

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture();
    int picturesRead_ = 0;
};

} // namespace display
