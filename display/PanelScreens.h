#pragma once
// The screens that show one object in a panel: the big-numbers screen
// frmBigNumbers, the movie screen frmMediaPlayer (in frmMediaPlayer.h) and the
// slideshow frmPreview (in frmPreview.h). The first two follow the sale and
// share the poll of the current object; all three share the panel, its
// layout and the blinking number.

#include "display/LiveScreen.h"

class QLabel;

namespace display {

// A bold label of a panel with its design text (Arial unless named).
QLabel *PanelLabel(QWidget *parent, const QString &name, double points, int left, int top, int width, int height,
                   const QString &initial, const QString &family = QStringLiteral("Arial"));

// A rounded frame behind a panel's labels, at a place in twips.
ScreenShape *PanelShape(QWidget *parent, const QString &name, int left, int top, int width, int height);

class PanelScreen : public LiveScreen
{
    Q_OBJECT
public:
    // The number of the object shown (names its movie or picture file), and
    // the screen's own memory of what it handed on last.
    double imgNr = 0;
    QString gLastPic;

    void setColor() override;
    // Lays the screen out from its width; each rule is skipped where the
    // window is too narrow for it.
    virtual void Form_Resize();

    QLabel *Label31 = nullptr; // status line
    QLabel *Label2 = nullptr;  // the number
    QLabel *Label6 = nullptr;  // heading of the estimate, or the start price
    QLabel *Label3 = nullptr;  // the estimate
    QLabel *Label27 = nullptr; // droit-de-suite note
    QLabel *Label4 = nullptr;  // the description
    ScreenShape *Shape4 = nullptr, *Shape5 = nullptr;

    int objectCount() const { return objectCount_; }

protected:
    using LiveScreen::LiveScreen;

    // The load step the panel screens share, up to the timers; false when it
    // stopped at an error (already shown).
    bool loadPanel(const QString &lastPic);
    // The status line for `number`.
    QString statusLine(const QString &number) const;
    // The placeholders of a screen with no object to show.
    void showNoObject();

    void resizeEvent(QResizeEvent *event) override;
};

// Screens that follow the sale: the first unsold ordinary object.
class CurrentObjectScreen : public PanelScreen
{
    Q_OBJECT
public:
    void Timer1_Timer() override;

protected:
    using PanelScreen::PanelScreen;

    // The screen's own forms of the number and the droit-de-suite note.
    virtual QString numberText(const QString &number) const = 0;
    virtual QString droitNote() const = 0;
    // Runs after each poll, whether it found an object or not.
    virtual void afterPoll() {}
};

class frmBigNumbers : public CurrentObjectScreen
{
    Q_OBJECT
public:
    frmBigNumbers();

protected:
    void Form_Load() override;
    QString numberText(const QString &number) const override;
    QString droitNote() const override;
};

} // namespace display
