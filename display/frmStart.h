#pragma once
// Display's control window "Klubbix - Display": the staff choose the auction,
// set how the screens look and behave (the display block of the settings
// record), and start the screens. A running illustration shows the poll
// interval: a dot runs from the computer to the three monitors once per
// interval.

#include "shared/ui/StoredBoxes.h"

#include <QLineEdit>
#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class WaitCursor;
class ClickLabel;

namespace display {

class LiveScreen;
class frmDisplay;
class frmDisplay2;
class frmDisplay3;
class frmLista;
class frmBigNumbers;
class frmMediaPlayer;
class frmPreview;
class frmAuktionist;

// A read-only box that shows a colour; its back colour is the setting.
class ColourBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit ColourBox(qint32 backColor, QWidget *parent = nullptr);
    qint32 BackColor() const { return backColor_; }
    void SetBackColor(qint32 colourNumber);

private:
    qint32 backColor_ = 0;
};

class frmStart : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmStart(QWidget *parent = nullptr);
    ~frmStart() override;

    // The load steps. False when the program ends (no auction to show, or
    // the auctions cannot be read): the reason has been shown.
    bool Form_Load();

    // Display block of the settings record <-> the controls.
    void loadDisplaySettings();
    // False (after saying why) when nothing was stored.
    bool saveDisplaySettings();
    // The boxes whose values go into text fields of the settings record.
    std::vector<StoredBox> storedBoxes() const;

    // Handlers.
    void Command10_Click(); // "Använd standard värden"
    void Combo1_Click();    // an entry chosen from the background list
    void Command5_Click();  // "Välj textfärg 1"
    void Command7_Click();  // "Välj textfärg 2"
    void Command8_Click();  // "Välj bakgrundfärg"
    void tboxPoll_Change();
    void Timer1_Timer();
    void Timer2_Timer();
    void Label8_Click();    // "Information"
    // The help messages (Picture5..Picture11, Command3, "Tips", "Om Display").
    void ShowHelp(const QString &control);

    // The auction chosen, trimmed.
    QString ChosenAuction() const;

    // The start buttons: each fills its screen from the controls, shows it
    // and (but for the results list) hides this window until it closes.
    void Command1_Click();  // "Starta display(Avancerad)", and a double click on an auction
    void Command14_Click(); // "Starta display(Enkel)"
    void Command16_Click(); // "Starta display(Bilder)"
    void Command9_Click();  // "Starta lista"
    void Command21_Click(); // "Starta display(Stor)"
    void Command19_Click(); // "Starta display(Film)"
    void cmdPreview_Click(); // "Starta" on the preview tab
    void Command18_Click(); // "Starta display(Auktionist)"

    // The screens, each created once, at its first launch.
    frmDisplay *displayScreen();
    frmDisplay2 *simpleScreen();
    frmDisplay3 *pictureScreen();
    frmLista *resultsList();
    frmBigNumbers *bigNumbersScreen();
    frmMediaPlayer *movieScreen();
    frmPreview *slideshow();
    frmAuktionist *overview();

    // Controls read by the launchers and the screens.
    QListWidget *lstGammalAuktion;
    QLineEdit *tboxPoll;
    QLineEdit *tboxAntalObjekt;
    QPlainTextEdit *txtLCDText;
    QSlider *Slider1;
    QCheckBox *Check1;
    ColourBox *Text1;
    ColourBox *Text2;
    ColourBox *Text3;
    QComboBox *Combo1;
    QPushButton *Command3;
    QPushButton *Command5;
    QPushButton *Command7;
    QPushButton *Command8;
    QPlainTextEdit *tboxInformationstext;
    QCheckBox *Check2;
    QCheckBox *checkStretchPic;
    QCheckBox *checkRepete;
    QPushButton *Command10;
    QPushButton *Command16; // Bilder
    QPushButton *Command18; // Auktionist
    QPushButton *Command19; // Film
    QPushButton *Command21; // Stor
    QPushButton *Command14; // Enkel
    QPushButton *Command1;  // Avancerad
    QPushButton *Command4;  // släpande (hidden)
    QSlider *Slider2;
    QPlainTextEdit *Text4;
    QCheckBox *Check3;
    QPushButton *Command9;  // Starta lista
    QSlider *Slider3;
    QPushButton *cmdPreview;
    QPushButton *Command15; // Spara
    QPushButton *Command2;  // Avsluta
    QAction *mnuSave;
    QAction *mnuStang;
    QTabWidget *SSTab1;
    QLabel *Label8;  // "Information"
    QLabel *Label10; // "Tips"
    QLabel *Label16; // "Om Display"
    QWidget *LeftPanel;

    // The poll illustration.
    QTimer *Timer1;
    QTimer *Timer2;
    QLabel *Picture1; // dot from the computer
    QLabel *Picture4; // dot along the monitors
    QLabel *Picture1b, *Picture1y, *Picture2b, *Picture2y, *Picture3b, *Picture3y;
    // Left edges of the two dots in twips.
    int picture1Left() const { return picture1Left_; }
    int picture4Left() const { return picture4Left_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDisplayTab();
    QWidget *buildListTab();
    QWidget *buildPreviewTab();
    void buildTopArea(QWidget *central);
    void buildLeftPanel(QWidget *central);
    ClickLabel *helpIcon(const QString &name, QWidget *parent);
    void chooseColour(ColourBox *box);
    void paintLinks(QLabel *hovered);
    void setPicture1Left(int twips);
    void setPicture4Left(int twips);

    // Launch steps shared by the start buttons.
    enum class PollMessage { Missing, Faulty };
    std::optional<qint32> checkPoll(PollMessage message);
    enum class AverageMessage { Stops, GoesOn };
    bool checkAverage(LiveScreen *screen, AverageMessage message);
    void setMembers(LiveScreen *screen, qint32 poll);
    void applyBackground(LiveScreen *screen);
    void showScreen(LiveScreen *screen);
    // Loads the screen; says whether the unticked banner box stopped its banner.
    bool loadScreen(LiveScreen *screen);
    // Checks the average, paints the background and shows the screen; the
    // banner speed comes from its slider only for the screens that roll one.
    enum class BannerSpeed { Kept, FromSlider };
    void openScreen(LiveScreen *screen, AverageMessage message, BannerSpeed speed, std::optional<WaitCursor> &wait);

    std::unique_ptr<frmDisplay> display_;
    std::unique_ptr<frmDisplay2> display2_;
    std::unique_ptr<frmDisplay3> display3_;
    std::unique_ptr<frmLista> lista_;
    std::unique_ptr<frmBigNumbers> bigNumbers_;
    std::unique_ptr<frmMediaPlayer> mediaPlayer_;
    std::unique_ptr<frmPreview> preview_;
    std::unique_ptr<frmAuktionist> auktionist_;

    int picture1Left_ = 0;
    int picture4Left_ = 0;
    bool unloading_ = false;
};

} // namespace display
