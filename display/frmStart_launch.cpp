// The start buttons of the control window: each prepares its screen from the
// controls, opens it and hides the control window until the screen closes.

#include "display/frmStart.h"

#include "display/TextScreens.h"
#include "display/frmDisplay3.h"
#include "display/frmLista.h"
#include "display/PanelScreens.h"
#include "display/frmAuktionist.h"
#include "display/frmMediaPlayer.h"
#include "display/frmPreview.h"
#include "platform/ui/WaitCursor.h"

#include "platform/ui/MessageBox.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/modLang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>

#include <limits>

namespace display {

namespace {

// A background name is used as a file only when it is a bare name: it never
// leads out of the program folder.
bool IsBareName(const QString &name)
{
    // The name is joined straight into a file path by applyBackground, so any separator or ".."
    // rejects it; an empty name is rejected too.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

// Shared message for a number that parses but does not fit the field it is stored in; the text is
// shown as the user typed it.
void TooLarge(const QString &text)
{
    MsgBox(Translate(QStringLiteral("Talet ryms inte i fältet:")) + u' ' + text);
}

} // namespace

// Each screen getter creates its screen at the first call, hands it this window as its control
// window, and returns the same object on every later call, so members set by one launch persist
// into the next unless overwritten.
frmDisplay *frmStart::displayScreen()
{
    if (!display_) {
        display_ = std::make_unique<frmDisplay>();
        display_->setControlWindow(this);
    }
    return display_.get();
}

frmDisplay2 *frmStart::simpleScreen()
{
    if (!display2_) {
        display2_ = std::make_unique<frmDisplay2>();
        display2_->setControlWindow(this);
    }
    return display2_.get();
}

frmDisplay3 *frmStart::pictureScreen()
{
    if (!display3_) {
        display3_ = std::make_unique<frmDisplay3>();
        display3_->setControlWindow(this);
    }
    return display3_.get();
}

// Unlike the other screens, the results list is given no control window.
frmLista *frmStart::resultsList()
{
    if (!lista_)
        lista_ = std::make_unique<frmLista>();
    return lista_.get();
}

frmBigNumbers *frmStart::bigNumbersScreen()
{
    if (!bigNumbers_) {
        bigNumbers_ = std::make_unique<frmBigNumbers>();
        bigNumbers_->setControlWindow(this);
    }
    return bigNumbers_.get();
}

frmMediaPlayer *frmStart::movieScreen()
{
    if (!mediaPlayer_) {
        mediaPlayer_ = std::make_unique<frmMediaPlayer>();
        mediaPlayer_->setControlWindow(this);
    }
    return mediaPlayer_.get();
}

frmPreview *frmStart::slideshow()
{
    if (!preview_) {
        preview_ = std::make_unique<frmPreview>();
        preview_->setControlWindow(this);
    }
    return preview_.get();
}

frmAuktionist *frmStart::overview()
{
    if (!auktionist_) {
        auktionist_ = std::make_unique<frmAuktionist>();
        auktionist_->setControlWindow(this);
    }
    return auktionist_.get();
}

// Returns the poll interval in milliseconds, or nothing after a message has been shown. An empty
// box is written back as "0" first, so a blank box launches with a poll of 0.
std::optional<qint32> frmStart::checkPoll(PollMessage message)
{
    // An empty box counts as 0; for the advanced screen blanks only count as
    // empty too.
    const bool empty = message == PollMessage::Missing ? TrimPlainBlanks(tboxPoll->text()).isEmpty()
                                                       : tboxPoll->text().isEmpty();
    if (empty)
        tboxPoll->setText(QStringLiteral("0"));
    const QString text = tboxPoll->text();
    const std::optional<double> value = ParseSwedishNumber(text);
    // Only the upper bound is checked here; a negative value passes this test and reaches the
    // lower-bound check below.
    if (!value || VbInt(*value) > 60000) {
        MsgBox(message == PollMessage::Missing
                   ? Translate(QStringLiteral("Poll-intervall för stort!(Max 60000) eller saknas."))
                   : Translate(QStringLiteral("Poll-intervall för stort!(Max 60000), saknas eller felaktigt.")),
               QMessageBox::Information, QStringLiteral("Info"));
        return std::nullopt;
    }
    // Rounding happens after the 60000 test, so the value stored is the rounded one.
    const double rounded = RoundHalfEven(*value);
    if (rounded < std::numeric_limits<qint32>::min()) {
        TooLarge(text);
        return std::nullopt;
    }
    return qint32(rounded);
}

// Stores the average-calculation count on the screen and returns whether the launch may continue;
// only a parse failure with GoesOn lets the launch go on without storing a count.
bool frmStart::checkAverage(LiveScreen *screen, AverageMessage message)
{
    const QString text = tboxAntalObjekt->text();
    const std::optional<double> value = ParseSwedishNumber(text);
    if (!value) {
        if (message == AverageMessage::Stops) {
            MsgBox(Translate(QStringLiteral("Intervall i meddeltidsberäkningen felaktigt.")), QMessageBox::Information);
            return false;
        }
        // The screen keeps its earlier count and the launch goes on.
        MsgBox(Translate(QStringLiteral("Värde för meddeltidsberäkning felaktigt.")), QMessageBox::Information);
        return true;
    }
    const double rounded = RoundHalfEven(*value);
    // The count is a 16-bit field, so anything outside -32768..32767 stops the launch even with
    // GoesOn.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max()) {
        TooLarge(text);
        return false;
    }
    screen->antalObjektIArray = qint16(rounded);
    return true;
}

// Must run before loadScreen, since the screen reads these members while it loads.
void frmStart::setMembers(LiveScreen *screen, qint32 poll)
{
    screen->pollInterv = poll;
    screen->auktionsNamn = ChosenAuction();
    screen->rollingText = txtLCDText->toPlainText();
}

// "Bakgrundsfärg" means a plain colour taken from Text3; any other entry names a picture file. A
// name that is not bare, or a file that does not load, leaves the background untouched.
void frmStart::applyBackground(LiveScreen *screen)
{
    const QString name = Combo1->currentText();
    if (name == QStringLiteral("Bakgrundsfärg")) {
        screen->setBackColor(Text3->BackColor());
        return;
    }
    if (!IsBareName(name))
        return;
    // For example, the entry "Blue" loads "<program folder>/backBlue.gif".
    const QPixmap picture(ProgramFolder() + QStringLiteral("/back") + name + QStringLiteral(".gif"));
    if (!picture.isNull())
        screen->setBackgroundPicture(picture);
}

// Hiding this window is what keeps it out of sight until the screen closes.
void frmStart::showScreen(LiveScreen *screen)
{
    screen->show();
    screen->raise();
    hide();
}

// The return value is true only when the banner was stopped; Command1 uses it to hide its banner
// label.
bool frmStart::loadScreen(LiveScreen *screen)
{
    // Loading starts the rolling banner, so an unticked banner box stops it
    // only after the load.
    screen->Touch();
    if (Check1->checkState() != Qt::Unchecked)
        return false;
    screen->Timer2->stop();
    return true;
}

// The shared tail of most launches: average check, background, banner speed, then show.
void frmStart::openScreen(LiveScreen *screen, AverageMessage message, BannerSpeed speed,
                          std::optional<WaitCursor> &wait)
{
    if (!checkAverage(screen, message)) {
        // The screen was loaded with this launch's members but is not shown:
        // left loaded, it would keep them (a poll interval of 0, no poll at
        // all) through every later launch.
        screen->Unload();
        return;
    }
    applyBackground(screen);
    if (speed == BannerSpeed::FromSlider)
        screen->Timer2->setInterval(210 - 10 * Slider1->value());
    // The wait cursor is dropped just before the screen appears; on the early return above it is
    // dropped when the caller's optional goes out of scope.
    wait.reset();
    showScreen(screen);
}

// The advanced screen is the only one whose poll check treats a box of blanks as empty and whose
// bad average count stops the launch.
void frmStart::Command1_Click()
{
    std::optional<WaitCursor> wait(std::in_place);
    const std::optional<qint32> poll = checkPoll(PollMessage::Missing);
    if (!poll)
        return;
    frmDisplay *screen = displayScreen();
    setMembers(screen, *poll);
    if (loadScreen(screen))
        screen->Label5->hide();
    // The information text is only set when ticked, never explicitly shown; the other branch hides
    // it.
    if (Check2->checkState() == Qt::Checked)
        screen->Label34->setText(tboxInformationstext->toPlainText());
    else
        screen->Label34->hide();
    openScreen(screen, AverageMessage::Stops, BannerSpeed::FromSlider, wait);
}

void frmStart::Command14_Click()
{
    std::optional<WaitCursor> wait(std::in_place);
    const std::optional<qint32> poll = checkPoll(PollMessage::Faulty);
    if (!poll)
        return;
    frmDisplay2 *screen = simpleScreen();
    setMembers(screen, *poll);
    loadScreen(screen);
    openScreen(screen, AverageMessage::GoesOn, BannerSpeed::FromSlider, wait);
}

void frmStart::Command16_Click()
{
    std::optional<WaitCursor> wait(std::in_place);
    const std::optional<qint32> poll = checkPoll(PollMessage::Faulty);
    if (!poll)
        return;
    frmDisplay3 *screen = pictureScreen();
    setMembers(screen, *poll);
    loadScreen(screen);
    openScreen(screen, AverageMessage::GoesOn, BannerSpeed::Kept, wait);
}

// The results list takes no poll check, no average, no wait cursor and no background, and this
// window stays visible. Its page interval comes from the slider: value 3 gives 21000 - 3000 =
// 18000 ms.
void frmStart::Command9_Click()
{
    frmLista *list = resultsList();
    list->auktionsNamn = ChosenAuction();
    list->Touch();
    list->Timer1->setInterval(21000 - 1000 * Slider2->value());
    if (Check3->checkState() == Qt::Checked) {
        list->Label34->setText(Text4->toPlainText());
        list->Label34->show();
    } else {
        list->Label34->hide();
    }
    list->show();
    list->raise();
}

void frmStart::Command21_Click()
{
    std::optional<WaitCursor> wait(std::in_place);
    const std::optional<qint32> poll = checkPoll(PollMessage::Faulty);
    if (!poll)
        return;
    frmBigNumbers *screen = bigNumbersScreen();
    setMembers(screen, *poll);
    loadScreen(screen);
    openScreen(screen, AverageMessage::GoesOn, BannerSpeed::FromSlider, wait);
}

void frmStart::Command19_Click()
{
    std::optional<WaitCursor> wait(std::in_place);
    const std::optional<qint32> poll = checkPoll(PollMessage::Faulty);
    if (!poll)
        return;
    frmMediaPlayer *screen = movieScreen();
    setMembers(screen, *poll);
    // These two flags are set before loadScreen so the load can use them.
    screen->stretchMovie = checkStretchPic->checkState() == Qt::Checked;
    screen->repeteMovie = checkRepete->checkState() == Qt::Checked;
    loadScreen(screen);
    openScreen(screen, AverageMessage::GoesOn, BannerSpeed::Kept, wait);
}

void frmStart::cmdPreview_Click()
{
    std::optional<WaitCursor> wait(std::in_place);
    frmPreview *screen = slideshow();
    // The slideshow has no poll box; its interval comes from Slider3 by the same formula as the
    // results list, so value 5 gives 16000 ms.
    setMembers(screen, 21000 - 1000 * Slider3->value());
    loadScreen(screen);
    openScreen(screen, AverageMessage::GoesOn, BannerSpeed::Kept, wait);
}

// The auctioneer overview skips the poll check, the banner box and the background; only its
// average count and auction name are set before it loads.
void frmStart::Command18_Click()
{
    frmAuktionist *screen = overview();
    if (!checkAverage(screen, AverageMessage::Stops))
        return;
    screen->auktionsNamn = ChosenAuction();
    screen->Touch();
    showScreen(screen);
}

} // namespace display
