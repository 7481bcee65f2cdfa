#pragma once
// What every auction-room screen has in common: the members the launcher
// sets, the load step that runs at the launcher's first touch, the poll timer
// with its quick change check, the blink of the current number, the selling
// speed, the background, and the way back to the control window on close.
//
// A screen object lives for the whole run of the program: closing it hides
// and unloads it, and a later launch loads it again with new members, while
// what the load does not set (the selling-speed history) carries on.

#include "display/SellingSpeed.h"
#include "platform/ui/Twips.h"

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLabel;
class QTimer;
struct ObjectRow;

namespace display {

class frmStart;

// How often a screen asks the database whether anything changed, between
// its polls, in milliseconds.
inline constexpr int kChangeCheckMs = 200;

// The screens were drawn for Arial, Times New Roman, MS Sans Serif and
// Tahoma; the Liberation fonts have the same widths (Tahoma's nearest is
// Liberation Sans). Called once at the program's start.
void InstallFontSubstitutes();

// The caption of the screens: "Powerd by Klubbix Display - " and the maker's
// address.
QString ScreenCaption(const QString &lead = QStringLiteral("Powerd by Klubbix Display - "));

// At a screen's poll: the object count of `auction` as it is now, so that the
// screen counts what was added or removed since its load (an import at
// another workstation); a count that cannot be taken keeps the last. True
// when the count changed.
bool FollowObjectCount(const QString &auction, int &count);

// A label over a screen's background: transparent, plain text, at a place in
// twips.
QLabel *ScreenLabel(QWidget *parent, const QString &name, const QString &family, double points, bool bold,
                    int left, int top, int width, int height);

// A box with rounded corners and a light grey border, or a straight line.
class ScreenShape : public QWidget
{
    Q_OBJECT
public:
    enum Kind { RoundedBox, Line };
    ScreenShape(QWidget *parent, const QString &name, Kind kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind kind_;
};

class LiveScreen : public QWidget
{
    Q_OBJECT
public:
    // --- The members the launcher sets ----------------------------------------
    QString auktionsNamn;
    QString rollingText;
    qint32 pollInterv = 0;
    qint16 antalObjektIArray = 0;
    QVariant HighLightColor;
    QVariant VanligColor;

    // Objects of every type and state in the auction; false on a failure
    // (*error says why).
    bool countObjekt(int &count, QString *error = nullptr) const;
    // Records the current object and refreshes the selling-speed line.
    void setTimeLabel(const QString &new_objekt);
    // Paints the text fields in the two colours.
    virtual void setColor() = 0;

    // --- Launch and life ------------------------------------------------------
    // The launcher's first touch: runs the load step unless the screen is
    // loaded already.
    void Touch();
    bool isLoaded() const { return loaded_; }
    // Unloads the screen as its closing does (timers stopped, members kept),
    // so that the next launch loads it again with what that launch sets.
    virtual void Unload();
    void setControlWindow(frmStart *control);
    // The window's back colour or picture (drawn at the top left corner).
    void setBackColor(qint32 colourNumber);
    void setBackgroundPicture(const QPixmap &picture);
    qint32 backColor() const { return backColor_; }
    QPixmap backgroundPicture() const { return picture_; }

    void setClock(const SaleClock *clock) { clock_ = clock; }

    // The poll (Timer1), the rolling banner (Timer2), the blink (Timer3) and
    // the change check between polls.
    QTimer *Timer1;
    QTimer *Timer2;
    QTimer *Timer3;
    QTimer *changeCheck;

    virtual void Timer1_Timer() = 0;
    virtual void Timer2_Timer() {}
    void Timer3_Timer();

protected:
    LiveScreen(const QString &name, int blinkMs, int designWidthTwips, int designHeightTwips);

    // The screen's own load step; it reports its errors itself.
    virtual void Form_Load() = 0;

    // Load-step helpers. Each returns false after showing the error.
    bool loadObjectCount();
    // FollowObjectCount for this screen's auction and count.
    bool followObjectCount();
    bool startPollTimer();
    void takeColours();
    // Starts the blink and the poll; `quickChanges` adds the change check
    // between polls (screens that follow the sale).
    void armChangeCheck(bool quickChanges = true);
    // Shows a new selling-speed figure for the current object `number`.
    virtual void showSpeed(int figure, double number);

    // The control window's colour boxes, read at load.
    qint32 controlColour(int box) const; // 1, 2 or 3

    // The label that blinks, and the speed line (may be null).
    QLabel *blinkLabel_ = nullptr;
    QLabel *speedLabel_ = nullptr;
    bool blinkFlag_ = true;
    int objectCount_ = 0;
    // A screen that records changes only as they happen (not on every poll)
    // takes its figure as the change comes in, so that the time up to this
    // change counts.
    bool speedAtChange_ = false;

    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void checkForChange();

    QPointer<frmStart> control_;
    const SaleClock *clock_ = &SteadyClock();
    SellingSpeed speed_;
    qint32 backColor_;
    QPixmap picture_;
    bool loaded_ = false;
    std::optional<qint64> lastStamp_;
};

// The marker of the resale right: empty for Null or a value that reads as 0.
bool ShowsDroitDeSuite(const QString &droitdesuit);
// Sold is a price that reads as a number other than 0, or Null.
bool CountsAsSold(const QString &pris);
// The object's number as the screens show it: a damaged row without one as 0.
double ShownNumber(const ObjectRow &row);
// An amount column in the amount format; the empty text stays empty.
QString AmountText(const QVariant &value);

} // namespace display
