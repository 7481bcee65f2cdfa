#pragma once
// The movie screen: the current object above a player that plays the
// object's movie from the folder "movie" of the program folder, once, when
// the current object changes.

#include "display/PanelScreens.h"

#include <functional>
#include <memory>

namespace display {

// What the movie screen needs of a player. `failed` is called when a movie
// cannot be shown: an error, or a file that plays without a picture.
class MoviePlayer
{
public:
    virtual ~MoviePlayer() = default;
    virtual QWidget *widget() = 0;
    // True fits the movie to the player's size, ignoring its proportions.
    virtual void setStretch(bool stretch) = 0;
    // Starts playing the file at `path`, once.
    virtual void play(const QString &path) = 0;
    // Stops what is playing (the screen closes).
    virtual void stop() = 0;
    std::function<void()> failed;
};

// The platform's player: Qt Multimedia, with a play/pause button and a
// position bar below the picture, sound at half volume.
std::unique_ptr<MoviePlayer> MakeMediaPlayer(QWidget *parent);

class frmMediaPlayer : public CurrentObjectScreen
{
    Q_OBJECT
public:
    frmMediaPlayer();
    ~frmMediaPlayer() override;

    bool stretchMovie = false;
    bool repeteMovie = false;

    // Puts another player in place of the screen's own (tests use a
    // recorder); the screen owns it.
    void setPlayer(std::unique_ptr<MoviePlayer> player);
    MoviePlayer *player() const { return player_.get(); }
    QWidget *MediaPlayer() const { return player_->widget(); }

    void Form_Resize() override;

protected:
    void Form_Load() override;
    QString numberText(const QString &number) const override;
    QString droitNote() const override;
    void afterPoll() override;

private:
    void Unload() override;

    std::unique_ptr<MoviePlayer> player_;
};

} // namespace display
