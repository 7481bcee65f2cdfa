/*
 * Holds the pieces shared by the live screens: font fallbacks, the caption, labels placed in
 * twips, a grey line or frame shape, and LiveScreen, the window itself. The first Touch runs
 * Form_Load, and Unload or closing the window makes the next Touch load it again. startPollTimer
 * gives Timer1 its interval, which armChangeCheck relies on when it starts the timers. Timer3
 * blinks, Timer1 polls, and changeCheck polls at once between polls when the database's change
 * stamp moves. The object count, the sale speed and the colours read from the control window stay
 * on the window between polls.
 */
#include "display/LiveScreen.h"

#include "display/Colours.h"
#include "display/frmStart.h"
#include "shared/core/WebSite.h"
#include "shared/ui/FirstSize.h"
#include "platform/ui/Twips.h"

#include "platform/ui/MessageBox.h"
#include "platform/core/Numbers.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/core/modLang.h"
#include "shared/data/stores/ObjectStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace display {

// These substitutions take effect only when the named family is missing: a font asked for under
// one of these names then resolves to the given Liberation family.
void InstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

QString ScreenCaption(const QString &lead)
{
    QString site = QString::fromLatin1(kKlubbixWebSite);
    site.remove(QStringLiteral("https://"));
    return lead + site;
}

// The position and size are in twips and are converted by RectTwips. The label belongs to the
// parent. Plain text format shows markup characters exactly as stored.
QLabel *ScreenLabel(QWidget *parent, const QString &name, const QString &family, double points, bool bold,
                    int left, int top, int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(RectTwips(left, top, width, height));
    return label;
}

ScreenShape::ScreenShape(QWidget *parent, const QString &name, Kind kind)
    : QWidget(parent)
    , kind_(kind)
{
    setObjectName(name);
    // Mouse events pass through the shape to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScreenShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorFromNumber(kLightGrey), 1));
    // The frame is inset by half a pixel so that the 1-pixel pen falls on whole pixels inside the
    // widget.
    if (kind_ == Line)
        p.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
    else
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// The window is sized from twips and centred on the primary screen's free area; with no screen it
// keeps its place. The timers are children of the window, so they go with it; Timer1 gets its
// interval later, in startPollTimer.
LiveScreen::LiveScreen(const QString &name, int blinkMs, int designWidthTwips, int designHeightTwips)
    : QWidget(nullptr)
    , backColor_(kBlue)
{
    setObjectName(name);
    setWindowTitle(ScreenCaption());
    // Its texts grow and shrink with the screen it fills.
    SizesItsOwnTexts(this);
    resize(Px(designWidthTwips), Px(designHeightTwips));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Timer3 = new QTimer(this);
    Timer3->setInterval(blinkMs);
    changeCheck = new QTimer(this);
    changeCheck->setInterval(kChangeCheckMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    connect(Timer3, &QTimer::timeout, this, &LiveScreen::Timer3_Timer);
    connect(changeCheck, &QTimer::timeout, this, &LiveScreen::checkForChange);
}

bool LiveScreen::countObjekt(int &count, QString *error) const
{
    // On failure `count` keeps its old value, and the error text is written only when a pointer is
    // given.
    const DbResult<qint64> objects = ObjectStore::CountObjects(gblConnection(), auktionsNamn);
    if (!objects) {
        if (error)
            *error = objects.errorText();
        return false;
    }
    count = int(*objects);
    return true;
}

void LiveScreen::setTimeLabel(const QString &new_objekt)
{
    // A text that is not an object number changes nothing.
    const std::optional<double> number = ParseObjectNumber(new_objekt);
    if (!number)
        return;
    const double now = clock_->Seconds();
    std::optional<int> figure;
    // speedAtChange_ decides whether the figure is taken before this object is recorded, so that
    // it reflects only the objects up to the previous one, or after it.
    if (speedAtChange_)
        figure = speed_.Figure(antalObjektIArray, now);
    speed_.Record(*number, now);
    if (!speedAtChange_)
        figure = speed_.Figure(antalObjektIArray, now);
    if (figure)
        showSpeed(*figure, *number);
}

void LiveScreen::showSpeed(int figure, double)
{
    // Nothing is shown until the window has a speed label.
    if (!speedLabel_)
        return;
    speedLabel_->setText(Translate(QStringLiteral("Försäljningshastighet för tillfället:")) + u' '
                         + QString::number(figure) + u' ' + Translate(QStringLiteral("sek/objekt")));
}

void LiveScreen::Touch()
{
    // Only the first Touch after construction or after Unload runs Form_Load.
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void LiveScreen::setControlWindow(frmStart *control)
{
    control_ = control;
}

void LiveScreen::setBackColor(qint32 colourNumber)
{
    backColor_ = colourNumber;
    update();
}

void LiveScreen::setBackgroundPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void LiveScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ColorFromNumber(backColor_));
    if (!picture_.isNull())
        p.drawPixmap(0, 0, picture_);
}

void LiveScreen::Unload()
{
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    changeCheck->stop();
    loaded_ = false;
}

void LiveScreen::closeEvent(QCloseEvent *event)
{
    // Closing unloads the window: the timers stop, the object stays.
    Unload();
    event->accept();
    if (control_)
        control_->show();
}

void LiveScreen::Timer3_Timer()
{
    if (!blinkLabel_)
        return;
    // Each tick flips the label: with a blinkMs of 500, the label is shown for 500 ms and hidden
    // for 500 ms.
    blinkFlag_ = !blinkFlag_;
    blinkLabel_->setVisible(blinkFlag_);
}

bool LiveScreen::loadObjectCount()
{
    QString error;
    // On failure the error appears in a message box and objectCount_ keeps its value.
    if (!countObjekt(objectCount_, &error)) {
        MsgBox(error);
        return false;
    }
    return true;
}

bool FollowObjectCount(const QString &auction, int &count)
{
    const DbResult<qint64> objects = ObjectStore::CountObjects(gblConnection(), auction);
    // A failed read counts as no change. For example, with a count of 120 and 121 objects in the
    // database, the count becomes 121 and the call returns true; the next call returns false.
    if (!objects || int(*objects) == count)
        return false;
    count = int(*objects);
    return true;
}

bool LiveScreen::followObjectCount()
{
    return FollowObjectCount(auktionsNamn, objectCount_);
}

bool LiveScreen::startPollTimer()
{
    // The poll timer takes 0 to 65535 ms; 0 leaves the screen without polls.
    if (pollInterv < 0 || pollInterv > 65535) {
        MsgBox(Translate(QStringLiteral("Ogiltigt poll-intervall:")) + u' ' + QString::number(pollInterv));
        return false;
    }
    // The interval is only set here; armChangeCheck starts the timer.
    Timer1->setInterval(pollInterv);
    return true;
}

void LiveScreen::armChangeCheck(bool quickChanges)
{
    // The blink always runs, and the polls only with an interval above 0. The stamp is read before
    // changeCheck starts, so the first check compares against the state at arming.
    Timer3->start();
    if (pollInterv <= 0)
        return;
    Timer1->start();
    if (!quickChanges)
        return;
    // Between polls a cheap question to the database: a change made by
    // another program polls at once.
    lastStamp_ = DatabaseChangeStamp(gblConnection());
    changeCheck->start();
}

void LiveScreen::checkForChange()
{
    const std::optional<qint64> stamp = DatabaseChangeStamp(gblConnection());
    // A failed read keeps the previous stamp. When no earlier stamp exists, the new one is only
    // recorded and no poll follows.
    if (!stamp)
        return;
    const bool changed = lastStamp_ && *stamp != *lastStamp_;
    lastStamp_ = stamp;
    if (changed)
        Timer1_Timer();
}

qint32 LiveScreen::controlColour(int box) const
{
    // Boxes 1 and 2 are matched exactly, and any other number means box 3. Without a control
    // window, white, yellow and dark blue are the defaults.
    if (!control_)
        return box == 1 ? kWhite : box == 2 ? kYellow : kDarkBlue;
    return (box == 1 ? control_->Text1 : box == 2 ? control_->Text2 : control_->Text3)->BackColor();
}

void LiveScreen::takeColours()
{
    VanligColor = controlColour(1);
    HighLightColor = controlColour(2);
    setColor();
}

bool ShowsDroitDeSuite(const QString &droitdesuit)
{
    // Returns false only for a null text or one that parses to exactly zero: "0,0" gives false,
    // while "abc" or an empty but non-null text gives true.
    if (droitdesuit.isNull())
        return false;
    const std::optional<double> value = ParseSwedishNumber(droitdesuit);
    return !(value && *value == 0);
}

bool CountsAsSold(const QString &pris)
{
    // A null price counts as sold. Otherwise only a number other than zero does, so "0" and
    // unreadable text count as unsold.
    if (pris.isNull())
        return true;
    const std::optional<double> value = ParseSwedishNumber(pris);
    return value && *value != 0;
}

double ShownNumber(const ObjectRow &row)
{
    // A row without a number shows as 0.
    return row.number.value_or(0);
}

QString AmountText(const QVariant &value)
{
    return FormatAmountText(value.toString());
}

} // namespace display
