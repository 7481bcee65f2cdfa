/*
 * Plays the current object's movie under the object panel. frmMediaPlayer owns one MoviePlayer and
 * places its widget under the panel. By default the player is a QtMoviePlayer, and setPlayer can
 * swap it. On each poll, afterPoll compares the object's number with gLastPic and starts that
 * object's .avi from the program's movie folder only when the number has changed. A player that
 * reports a failure hides its view through the `failed` callback, and Unload stops playback so a
 * kept screen does not play on while unseen.
 */
#include "display/frmMediaPlayer.h"

#include "shared/core/ObjectNumbers.h"
#include "shared/core/modLang.h"
#include "platform/ui/Twips.h"

#include "platform/core/ProgramFolder.h"

#include <QAudioOutput>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVideoWidget>

namespace display {

namespace {

// The MoviePlayer backed by Qt Multimedia. It builds its own frame with a picture, a play/pause
// button and a position slider, and reports unplayable media through `fail`.
class QtMoviePlayer : public MoviePlayer
{
public:
    // The video widget, the media player and the audio output are all children of frame_, so
    // deleting the frame (as setPlayer does) removes every one of them.
    explicit QtMoviePlayer(QWidget *parent)
        : frame_(new QWidget(parent))
        , video_(new QVideoWidget(frame_))
        , player_(new QMediaPlayer(frame_))
        , audio_(new QAudioOutput(frame_))
    {
        frame_->setObjectName(QStringLiteral("MediaPlayer"));
        auto *toggle = new QToolButton(frame_);
        toggle->setObjectName(QStringLiteral("playPause"));
        toggle->setIcon(frame_->style()->standardIcon(QStyle::SP_MediaPlay));
        auto *position = new QSlider(Qt::Horizontal, frame_);
        position->setObjectName(QStringLiteral("position"));
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(2, 2, 2, 2);
        bar->addWidget(toggle);
        bar->addWidget(position, 1);
        auto *layout = new QVBoxLayout(frame_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(video_, 1);
        layout->addLayout(bar);

        // Sound is fixed at half volume, and setLoops(1) makes each play() run the file a single
        // time.
        audio_->setVolume(0.5f);
        player_->setAudioOutput(audio_);
        player_->setVideoOutput(video_);
        player_->setLoops(1);

        // A single button pauses a playing movie and otherwise starts or resumes it.
        QObject::connect(toggle, &QToolButton::clicked, frame_, [this] {
            if (player_->playbackState() == QMediaPlayer::PlayingState)
                player_->pause();
            else
                player_->play();
        });
        // The icon follows the player's state rather than the clicks, so it is also right after
        // play(), stop() or fail() change the state.
        QObject::connect(player_, &QMediaPlayer::playbackStateChanged, frame_,
                         [this, toggle](QMediaPlayer::PlaybackState state) {
                             toggle->setIcon(frame_->style()->standardIcon(
                                 state == QMediaPlayer::PlayingState ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
                         });
        QObject::connect(player_, &QMediaPlayer::durationChanged, position,
                         [position](qint64 ms) { position->setRange(0, int(ms)); });
        // While the user holds the slider, playback does not move it, so a drag in progress is not
        // pulled back.
        QObject::connect(player_, &QMediaPlayer::positionChanged, position, [position](qint64 ms) {
            if (!position->isSliderDown())
                position->setValue(int(ms));
        });
        // Only a user drag seeks. A value set from positionChanged does not emit sliderMoved, so
        // there is no feedback loop.
        QObject::connect(position, &QSlider::sliderMoved, player_, [this](int ms) { player_->setPosition(ms); });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, frame_, [this] { fail(); });
        // A decoder that is missing raises no error: the file then plays
        // without a picture, which counts as unplayable here.
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, frame_, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                fail();
            else if ((status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
                     && !player_->hasVideo())
                fail();
        });
    }

    QWidget *widget() override { return frame_; }

    void setStretch(bool stretch) override
    {
        video_->setAspectRatioMode(stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    }

    void play(const QString &path) override
    {
        // The stop comes before the source changes, so a movie that is already playing ends and
        // the new file starts from its beginning.
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(path));
        player_->play();
    }

    void stop() override { player_->stop(); }

private:
    // Stops first, so a failed file is not left half-playing, then tells the owner. `failed` may
    // be unset, and then only the stop happens.
    void fail()
    {
        player_->stop();
        if (failed)
            failed();
    }

    QWidget *frame_;
    QVideoWidget *video_;
    QMediaPlayer *player_;
    QAudioOutput *audio_;
};

} // namespace

std::unique_ptr<MoviePlayer> MakeMediaPlayer(QWidget *parent)
{
    return std::make_unique<QtMoviePlayer>(parent);
}

frmMediaPlayer::frmMediaPlayer()
    : CurrentObjectScreen(QStringLiteral("frmMediaPlayer"), 1000, 11715, 9375)
{
    Shape5 = PanelShape(this, QStringLiteral("Shape5"), 120, 120, 10815, 315);
    Shape4 = PanelShape(this, QStringLiteral("Shape4"), 0, 420, 11580, 1995);
    Label31 = PanelLabel(this, QStringLiteral("Label31"), 12, 240, 120, 3375, 315, QStringLiteral("Aktuellt objekt 3 av 555"),
                   QStringLiteral("MS Sans Serif"));
    Label2 = PanelLabel(this, QStringLiteral("Label2"), 72, 60, 360, 4575, 1635, QStringLiteral("#22,2"));
    Label6 = PanelLabel(this, QStringLiteral("Label6"), 36, 4050, 480, 4245, 795, QStringLiteral("Utropspris:"));
    Label3 = PanelLabel(this, QStringLiteral("Label3"), 36, 8040, 540, 4395, 795, QStringLiteral("#3"));
    Label27 = PanelLabel(this, QStringLiteral("Label27"), 21.75, 4155, 1260, 5055, 555, QStringLiteral("#27"));
    Label4 = PanelLabel(this, QStringLiteral("Label4"), 20.25, 180, 1860, 11055, 435, QStringLiteral("#4 "));
    Label4->setWordWrap(true);
    blinkLabel_ = Label2;
    setPlayer(MakeMediaPlayer(this));
}

frmMediaPlayer::~frmMediaPlayer() = default;

// Swaps in a player and takes ownership. The old player's widget is deleted here, because the
// player object itself does not delete its frame.
void frmMediaPlayer::setPlayer(std::unique_ptr<MoviePlayer> player)
{
    // The player's window, with what it holds, goes with the player.
    if (player_)
        delete player_->widget();
    player_ = std::move(player);
    QWidget *view = player_->widget();
    // Reparents the new widget to the screen so that it lies under the panel. It stays hidden
    // until afterPoll has a file to play.
    view->setParent(this);
    view->setGeometry(RectTwips(60, 2460, 11595, 6855));
    // Captures the widget rather than the screen: a failure only hides the picture area.
    player_->failed = [view] { view->hide(); };
    view->hide();
    // Sizes the new widget to the current window at once, rather than waiting for the next resize
    // event.
    Form_Resize();
}

void frmMediaPlayer::Form_Load()
{
    if (!loadPanel(QStringLiteral("999999999")))
        return;
    // Reached only when loadPanel succeeded, so the stretch setting and the change check apply
    // only to a loaded panel.
    player_->setStretch(stretchMovie);
    armChangeCheck();
}

QString frmMediaPlayer::numberText(const QString &number) const
{
    return number;
}

QString frmMediaPlayer::droitNote() const
{
    return Translate(QStringLiteral("DroitDeSuite"));
}

void frmMediaPlayer::afterPoll()
{
    const QString name = ObjectNumberText(imgNr);
    // The same object on a later poll returns here, so its movie is not restarted on every poll.
    if (name == gLastPic)
        return;
    gLastPic = name;
    QWidget *view = player_->widget();
    // A number too long for a file name names no movie.
    const QString file = ObjectFileName(name, u".avi");
    if (file.isEmpty()) {
        view->hide();
        return;
    }
    // Shown before the hand-over, so that a player that fails at once hides
    // it again.
    Form_Resize();
    view->show();
    player_->play(ProgramFolder() + QStringLiteral("/movie/") + file);
}

void frmMediaPlayer::Unload()
{
    // The screen object stays for the next launch: its movie must not play
    // on unseen.
    player_->stop();
    CurrentObjectScreen::Unload();
}

void frmMediaPlayer::Form_Resize()
{
    PanelScreen::Form_Resize();
    if (!player_)
        return;
    // The player fills the window below its top.
    QWidget *view = player_->widget();
    // The view keeps a 100-twip margin across and starts 2460 twips down with 60 below. For
    // example, a window 9375 twips high gives 9375 − 2460 − 60 = 6855, the height set in
    // setPlayer.
    const int w = Twips(width()) - 100;
    const int h = Twips(height()) - 2460 - 60;
    // A window too small for a positive size keeps the view's current width or height rather than
    // collapsing it.
    view->resize(w > 0 ? Px(w) : view->width(), h > 0 ? Px(h) : view->height());
}

} // namespace display
