/*
 * Builds and runs Display's control window. On the left is a panel of hover-lit links. Across the
 * top are the auction list and an animated poll illustration. Three tabs hold the settings and the
 * buttons that start each display screen. The constructor creates every widget through the build
 * functions before wiring their signals, so those functions must run first. Timer2 fires once per
 * poll interval and toggles Timer1. Timer1 moves a dot along the illustration line in twip steps
 * and lights each monitor as the dot passes it.
 */
#include "display/frmStart.h"

#include "display/Colours.h"
#include "display/DisplayPictures.h"
#include "display/TextScreens.h"
#include "display/frmDisplay3.h"
#include "display/frmLista.h"
#include "display/PanelScreens.h"
#include "display/frmAuktionist.h"
#include "display/frmMediaPlayer.h"
#include "display/frmPreview.h"
#include "shared/ui/ClickLabel.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace display {

namespace {

// Where the illustration's dots start, in twips.
constexpr int kPicture1Start = 5880;
// Picture4's start is where Picture1's run ends: Timer1 moves Picture1 only while it is left of
// 7080 twips, then hands over to Picture4 starting here.
constexpr int kPicture4Start = 7080;
// The line the dots run along, in pixels of the window.
constexpr int kLineY = 62;
// Colour of the link labels at rest.
const QColor kLinkColour(0x80, 0x80, 0xFF); // &HFF8080

// Each factory sets the object name it is given, so the widgets can be found by name later.
QLabel *MakeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton *MakeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Every slider starts at 15 whatever its range, whether that is 0–20 or 1–20, with one tick per
// step below the groove.
QSlider *MakeSlider(const QString &name, int minimum, int maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(minimum, maximum);
    slider->setValue(15);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    return slider;
}

// The vertical scroll bar is always shown and the height is fixed at 48 pixels. Text4 raises its
// own height to 80 afterwards.
QPlainTextEdit *MakeTextArea(const QString &name, QWidget *parent)
{
    auto *text = new QPlainTextEdit(parent);
    text->setObjectName(name);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFixedHeight(48);
    return text;
}

// Checks start ticked. The two film checks are unticked by their caller.
QCheckBox *MakeCheck(const QString &name, const QString &text, QWidget *parent)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(name);
    check->setChecked(true);
    return check;
}

// The label is sized to its pixmap, so a later move() places the whole picture.
QLabel *MakePicture(const QString &name, const QPixmap &pixmap, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(pixmap);
    picture->resize(pixmap.size());
    return picture;
}

// A filled strip used for the illustration's wires. Its colour comes from the palette's Window
// role, which autoFillBackground paints.
QFrame *MakeLine(QWidget *parent, const QRect &geometry)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(70, 70, 80));
    line->setPalette(palette);
    line->setGeometry(geometry);
    return line;
}

} // namespace

// A read-only, unfocusable colour swatch. It shows the colour through the Base role, the
// background of a line edit.
ColourBox::ColourBox(qint32 backColor, QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(40, 20);
    SetBackColor(backColor);
}

// Stores the number as given and repaints the swatch with the colour that ColorFromNumber makes of
// it.
void ColourBox::SetBackColor(qint32 colourNumber)
{
    backColor_ = colourNumber;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, ColorFromNumber(colourNumber));
    setPalette(palette);
}

frmStart::frmStart(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("Klubbix - Display"));

    auto *arkiv = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuSave = arkiv->addAction(QStringLiteral("Spara inställningar"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    arkiv->addSeparator();
    mnuStang = arkiv->addAction(QStringLiteral("&Avsluta"));
    mnuStang->setObjectName(QStringLiteral("mnuStäng"));
    mnuStang->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    // A fixed central size lets the hard-coded geometries in the build functions line up.
    // adjustSize and setFixedSize later lock the window to it.
    central->setFixedSize(880, 612);

    // The build functions create the widgets that the connects below use, so they must run before
    // any connect.
    buildLeftPanel(central);
    buildTopArea(central);

    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildDisplayTab(), QStringLiteral("Display"));
    SSTab1->addTab(buildListTab(), QStringLiteral("Lista"));
    SSTab1->addTab(buildPreviewTab(), QStringLiteral("Förhandsvisning"));
    // Placed right of the 100-pixel left panel and below the top area, which ends at about y 158.
    SSTab1->setGeometry(110, 166, 762, 404);

    Command15 = MakeButton(QStringLiteral("Command15"), QStringLiteral("Spara"), central);
    Command15->setGeometry(660, 578, 100, 26);
    Command2 = MakeButton(QStringLiteral("Command2"), QStringLiteral("Avsluta"), central);
    Command2->setGeometry(768, 578, 100, 26);

    // The poll illustration: Timer1 moves the dots, Timer2 starts a run once
    // per poll interval.
    Timer1 = new QTimer(this);
    // Timer1 at 50 ms moves the dot one step per tick, and Timer2 at 12000 ms starts a run.
    Timer1->setInterval(50);
    Timer2 = new QTimer(this);
    Timer2->setInterval(12000);
    connect(Timer1, &QTimer::timeout, this, &frmStart::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmStart::Timer2_Timer);

    connect(mnuSave, &QAction::triggered, this, &frmStart::saveDisplaySettings);
    connect(Command15, &QPushButton::clicked, this, &frmStart::saveDisplaySettings);
    connect(mnuStang, &QAction::triggered, this, &QWidget::close);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // Combo1 uses `activated`, so only a user's choice calls Combo1_Click, not a programmatic
    // index change.
    connect(Command10, &QPushButton::clicked, this, &frmStart::Command10_Click);
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, &frmStart::Combo1_Click);
    connect(Command5, &QPushButton::clicked, this, &frmStart::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &frmStart::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmStart::Command8_Click);
    connect(Command3, &QPushButton::clicked, this, [this] { ShowHelp(QStringLiteral("Command3")); });
    // Runs on every text change, including text set from code.
    connect(tboxPoll, &QLineEdit::textChanged, this, &frmStart::tboxPoll_Change);

    connect(Command1, &QPushButton::clicked, this, &frmStart::Command1_Click);
    // A double-click on an auction in the list starts the advanced display, the same as Command1.
    connect(lstGammalAuktion, &QListWidget::itemDoubleClicked, this, &frmStart::Command1_Click);
    connect(Command14, &QPushButton::clicked, this, &frmStart::Command14_Click);
    connect(Command16, &QPushButton::clicked, this, &frmStart::Command16_Click);
    connect(Command9, &QPushButton::clicked, this, &frmStart::Command9_Click);
    connect(Command21, &QPushButton::clicked, this, &frmStart::Command21_Click);
    connect(Command19, &QPushButton::clicked, this, &frmStart::Command19_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmStart::cmdPreview_Click);
    connect(Command18, &QPushButton::clicked, this, &frmStart::Command18_Click);

    // The trailing screen is not part of this program: its button stays
    // hidden and disabled.
    Command4->setEnabled(false);
    // Command4 is created in buildDisplayTab but never added to a layout, and here it is also
    // disabled and hidden.
    Command4->setVisible(false);

    // The window takes its laid-out size and is then fixed at it. It is centred on the primary
    // screen's available area, or left where it is when there is no screen.
    adjustSize();
    setFixedSize(size());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmStart::~frmStart() = default;

// The left panel is a 100 × 612 picture. The panel and its picture watch mouse moves so that
// eventFilter can reset the link colours when the pointer leaves a link.
void frmStart::buildLeftPanel(QWidget *central)
{
    LeftPanel = new QWidget(central);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    LeftPanel->setGeometry(0, 0, 100, 612);
    auto *picture = new QLabel(LeftPanel);
    picture->setObjectName(QStringLiteral("Picture2"));
    picture->setPixmap(LeftPanelPicture(100, 612));
    picture->setGeometry(LeftPanel->rect());
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
    LeftPanel->setMouseTracking(true);
    LeftPanel->installEventFilter(this);

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    int top = 200;
    // Each call places the next link 26 pixels below the last, starting at y 200. The labels track
    // the mouse and are filtered by this window for hover colouring.
    auto link = [&](const QString &name, const QString &text) {
        auto *label = new ClickLabel(text, LeftPanel);
        label->setObjectName(name);
        label->setFont(font);
        label->setToolTip(QStringLiteral("Information om Kbx-Dispaly"));
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        label->setGeometry(10, top, 88, 20);
        top += 26;
        return label;
    };
    auto *information = link(QStringLiteral("Label8"), QStringLiteral("Information"));
    auto *tips = link(QStringLiteral("Label10"), QStringLiteral("Tips"));
    auto *about = link(QStringLiteral("Label16"), QStringLiteral("Om Display"));
    Label8 = information;
    Label10 = tips;
    Label16 = about;
    connect(information, &ClickLabel::clicked, this, &frmStart::Label8_Click);
    connect(tips, &ClickLabel::clicked, this, [this] { ShowHelp(QStringLiteral("Label10")); });
    connect(about, &ClickLabel::clicked, this, [this] { ShowHelp(QStringLiteral("Label16")); });
    // Paints all three links in the resting colour before any mouse move.
    paintLinks(nullptr);
}

void frmStart::buildTopArea(QWidget *central)
{
    auto *auction = MakeLabel(QStringLiteral("Label3"), QStringLiteral("Auktion"), central);
    auction->setGeometry(112, 4, 240, 18);
    lstGammalAuktion = new QListWidget(central);
    lstGammalAuktion->setObjectName(QStringLiteral("lstGammalAuktion"));
    lstGammalAuktion->setSelectionMode(QAbstractItemView::SingleSelection);
    lstGammalAuktion->setGeometry(112, 22, 236, 136);
    // FitRowsToTallLetters is applied to the auction list's rows.
    FitRowsToTallLetters(lstGammalAuktion);

    QWidget *computer = MakePicture(QStringLiteral("Picture20"), ComputerPicture(), central);
    computer->move(Px(5300), kLineY - 22);
    auto *poll = MakeLabel(QStringLiteral("Label2"), QStringLiteral("POLL INTERVALL"), central);
    QFont small = poll->font();
    small.setPointSize(7);
    small.setBold(true);
    poll->setFont(small);
    // Under the computer, as wide as its text, clear of the list of
    // auctions on its left.
    poll->adjustSize();
    // Centred under the computer picture, but never further left than 4 pixels past the auction
    // list's right edge.
    poll->move(std::max(computer->geometry().center().x() - poll->width() / 2, lstGammalAuktion->geometry().right() + 4),
               kLineY + 26);

    // The line from the computer along the three monitors.
    MakeLine(central, QRect(Px(kPicture1Start), kLineY + 3, Px(10300) - Px(kPicture1Start), 2));
    // Monitor positions in twips. Each picture sits 250 twips right of its mark, and Timer1 lights
    // a monitor while the dot is 0–500 twips past that mark.
    const int monitorsLeft[3] = {8000, 9000, 10000};
    // Pointers to the members, so one loop can create and store both pictures of each monitor.
    QLabel **unlit[3] = {&Picture1b, &Picture2b, &Picture3b};
    QLabel **lit[3] = {&Picture1y, &Picture2y, &Picture3y};
    for (int i = 0; i < 3; ++i) {
        const int x = Px(monitorsLeft[i] + 250);
        // A short wire drops from the main line to each monitor.
        MakeLine(central, QRect(x + 17, kLineY + 3, 2, 22));
        *unlit[i] = MakePicture(QStringLiteral("Picture%1b").arg(i + 1), MonitorPicture(false), central);
        *lit[i] = MakePicture(QStringLiteral("Picture%1y").arg(i + 1), MonitorPicture(true), central);
        (*unlit[i])->move(x, kLineY + 24);
        (*lit[i])->move(x, kLineY + 24);
        (*lit[i])->hide();
    }
    // Two dots take turns: Picture1 runs first and Picture4 takes over, so Picture4 starts hidden.
    Picture1 = MakePicture(QStringLiteral("Picture1"), DotPicture(), central);
    Picture4 = MakePicture(QStringLiteral("Picture4"), DotPicture(), central);
    Picture4->hide();
    // The positions are set through the setters so that the twip values are kept for Timer1 to
    // step from.
    setPicture1Left(kPicture1Start);
    setPicture4Left(kPicture4Start);
}

// The icon's click asks ShowHelp for the topic that has the icon's own object name.
ClickLabel *frmStart::helpIcon(const QString &name, QWidget *parent)
{
    auto *icon = new ClickLabel(parent);
    icon->setObjectName(name);
    icon->setPixmap(HelpIconPicture());
    icon->setFixedSize(16, 16);
    icon->setCursor(Qt::PointingHandCursor);
    connect(icon, &ClickLabel::clicked, this, [this, name] { ShowHelp(name); });
    return icon;
}

QWidget *frmStart::buildDisplayTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabDisplay"));
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);

    // Prestanda
    auto *performance = new QGroupBox(QStringLiteral("Prestanda"), tab);
    performance->setObjectName(QStringLiteral("Frame1"));
    auto *pg = new QGridLayout(performance);
    pg->addWidget(MakeLabel(QStringLiteral("Label4"), QStringLiteral("Poll intervall"), performance), 0, 0);
    tboxPoll = new QLineEdit(performance);
    tboxPoll->setObjectName(QStringLiteral("tboxPoll"));
    tboxPoll->setMaxLength(4);
    tboxPoll->setFixedWidth(50);
    pg->addWidget(tboxPoll, 0, 1);
    pg->addWidget(MakeLabel(QStringLiteral("Label5"), QStringLiteral("ms"), performance), 0, 2);
    pg->addWidget(helpIcon(QStringLiteral("Picture6"), performance), 0, 3);
    auto *averageLabel =
        MakeLabel(QStringLiteral("Label6"), QStringLiteral("Antal objekt i medeltidsberäkning"), performance);
    averageLabel->setWordWrap(true);
    pg->addWidget(averageLabel, 1, 0);
    tboxAntalObjekt = new QLineEdit(performance);
    tboxAntalObjekt->setObjectName(QStringLiteral("tboxAntalObjekt"));
    tboxAntalObjekt->setFixedWidth(50);
    pg->addWidget(tboxAntalObjekt, 1, 1);
    pg->addWidget(helpIcon(QStringLiteral("Picture5"), performance), 1, 3);
    grid->addWidget(performance, 0, 0);

    // Rullande text
    auto *rolling = new QGroupBox(QStringLiteral("Rullande text"), tab);
    rolling->setObjectName(QStringLiteral("Frame2"));
    auto *rg = new QGridLayout(rolling);
    rg->addWidget(MakeLabel(QStringLiteral("Label7"), QStringLiteral("Text"), rolling), 0, 0, Qt::AlignTop);
    txtLCDText = MakeTextArea(QStringLiteral("txtLCDText"), rolling);
    rg->addWidget(txtLCDText, 0, 1, 1, 3);
    rg->addWidget(MakeLabel(QStringLiteral("Label9"), QStringLiteral("Hastighet"), rolling), 1, 0, 1, 4);
    rg->addWidget(MakeLabel(QStringLiteral("Label11"), QStringLiteral("<<Minska"), rolling), 2, 0, 1, 2);
    Slider1 = MakeSlider(QStringLiteral("Slider1"), 0, 20, rolling);
    Slider1->setMinimumWidth(80);
    rg->addWidget(Slider1, 2, 2);
    rg->addWidget(MakeLabel(QStringLiteral("Label12"), QStringLiteral("Öka>>"), rolling), 2, 3);
    Check1 = MakeCheck(QStringLiteral("Check1"), QStringLiteral("Använd rullande text"), rolling);
    rg->addWidget(Check1, 3, 0, 1, 4);
    grid->addWidget(rolling, 1, 0);

    // Grafik
    auto *graphics = new QGroupBox(QStringLiteral("Grafik"), tab);
    graphics->setObjectName(QStringLiteral("Frame3"));
    auto *gg = new QGridLayout(graphics);
    Command5 = MakeButton(QStringLiteral("Command5"), QStringLiteral("Välj textfärg 1"), graphics);
    // Text colour 1 starts as the window palette's Base colour, converted to a colour number. Text
    // colour 2 and the background start from fixed colours.
    Text1 = new ColourBox(NumberFromColor(palette().color(QPalette::Base)), graphics);
    Text1->setObjectName(QStringLiteral("Text1"));
    gg->addWidget(Command5, 0, 0);
    gg->addWidget(Text1, 0, 1);
    gg->addWidget(MakeLabel(QStringLiteral("Label13"), QStringLiteral("Vanlig"), graphics), 0, 2);
    Command7 = MakeButton(QStringLiteral("Command7"), QStringLiteral("Välj textfärg 2"), graphics);
    Text2 = new ColourBox(kYellow, graphics);
    Text2->setObjectName(QStringLiteral("Text2"));
    gg->addWidget(Command7, 1, 0);
    gg->addWidget(Text2, 1, 1);
    gg->addWidget(MakeLabel(QStringLiteral("Label14"), QStringLiteral("HighLight"), graphics), 1, 2);
    auto *rule = MakeLabel(QStringLiteral("Label15"), QStringLiteral(" Bakgrund"), graphics);
    rule->setFrameShape(QFrame::NoFrame);
    // A bottom border turns this label into a section rule headed " Bakgrund".
    rule->setStyleSheet(QStringLiteral("border-bottom: 1px solid gray;"));
    gg->addWidget(rule, 2, 0, 1, 3);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(MakeLabel(QStringLiteral("Label17"), QStringLiteral("Bild"), graphics));
    Combo1 = new QComboBox(graphics);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable so a picture name can be typed. NoInsert keeps typed text out of the item list.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    pictureRow->addWidget(Combo1, 1);
    Command3 = MakeButton(QStringLiteral("Command3"), QString(), graphics);
    Command3->setIcon(QIcon(HelpIconPicture()));
    Command3->setToolTip(QStringLiteral("Hjälp"));
    Command3->setFixedSize(24, 22);
    pictureRow->addWidget(Command3);
    gg->addLayout(pictureRow, 3, 0, 1, 3);
    Command8 = MakeButton(QStringLiteral("Command8"), QStringLiteral("Välj bakgrundfärg"), graphics);
    Text3 = new ColourBox(kDarkBlue, graphics);
    Text3->setObjectName(QStringLiteral("Text3"));
    gg->addWidget(Command8, 4, 0);
    gg->addWidget(Text3, 4, 1);
    grid->addWidget(graphics, 0, 1, 2, 1);

    // Informations text
    auto *information = new QGroupBox(QStringLiteral("Informations text"), tab);
    information->setObjectName(QStringLiteral("Frame4"));
    auto *ig = new QGridLayout(information);
    ig->addWidget(MakeLabel(QStringLiteral("Label18"), QStringLiteral("Text"), information), 0, 0, Qt::AlignTop);
    tboxInformationstext = MakeTextArea(QStringLiteral("tboxInformationstext"), information);
    ig->addWidget(tboxInformationstext, 0, 1);
    Check2 = MakeCheck(QStringLiteral("Check2"), QStringLiteral("Använd informationstext"), information);
    ig->addWidget(Check2, 1, 0, 1, 2);
    ig->addWidget(helpIcon(QStringLiteral("Picture9"), information), 1, 2);
    grid->addWidget(information, 0, 2);

    // Film
    auto *film = new QGroupBox(QStringLiteral("Film"), tab);
    film->setObjectName(QStringLiteral("Frame5"));
    auto *fg = new QVBoxLayout(film);
    checkStretchPic = MakeCheck(QStringLiteral("checkStretchPic"), QStringLiteral("Stretcha film "), film);
    checkStretchPic->setChecked(false);
    checkRepete = MakeCheck(QStringLiteral("checkRepete"), QStringLiteral("Repetera film"), film);
    checkRepete->setChecked(false);
    // Repeating a movie cannot be chosen here: the box is off and disabled.
    checkRepete->setEnabled(false);
    fg->addWidget(checkStretchPic);
    fg->addWidget(checkRepete);
    grid->addWidget(film, 1, 2);

    // The start buttons, each with its small icon, and the standard values.
    auto *starts = new QGridLayout;
    starts->setHorizontalSpacing(4);
    // The button member is taken by reference, so the lambda stores the new button in it. A help
    // icon is added only when a help name is given.
    auto startButton = [&](QPushButton *&button, const QString &name, const QString &text, int row, int column,
                           const QString &iconName, const QString &help) {
        button = MakeButton(name, text, tab);
        auto *cell = new QHBoxLayout;
        cell->setSpacing(3);
        cell->addWidget(MakePicture(iconName, ScreenIconPicture(), tab));
        cell->addWidget(button, 1);
        if (!help.isEmpty())
            cell->addWidget(helpIcon(help, tab));
        starts->addLayout(cell, row, column);
    };
    startButton(Command1, QStringLiteral("Command1"), QStringLiteral("Starta display(Avancerad)"), 0, 0,
                QStringLiteral("Picture12"), {});
    startButton(Command14, QStringLiteral("Command14"), QStringLiteral("Starta display(Enkel)"), 0, 1,
                QStringLiteral("Picture13"), {});
    startButton(Command21, QStringLiteral("Command21"), QStringLiteral("Starta display(Stor)"), 0, 2,
                QStringLiteral("Picture14"), {});
    startButton(Command16, QStringLiteral("Command16"), QStringLiteral("Starta display(Bilder)"), 1, 0,
                QStringLiteral("Picture15"), QStringLiteral("Picture7"));
    startButton(Command19, QStringLiteral("Command19"), QStringLiteral("Starta display(Film)"), 1, 1,
                QStringLiteral("Picture16"), QStringLiteral("Picture8"));
    startButton(Command18, QStringLiteral("Command18"), QStringLiteral("Starta display(Auktionist)"), 1, 2,
                QStringLiteral("Picture17"), {});
    Command4 = MakeButton(QStringLiteral("Command4"), QStringLiteral("Starta display(släpande)"), tab);
    Command10 = MakeButton(QStringLiteral("Command10"), QStringLiteral("Använd standard värden"), tab);
    starts->addWidget(Command10, 2, 0);
    grid->addLayout(starts, 2, 0, 1, 3);
    // The empty fourth row and the equal column stretches take up spare space, so the group boxes
    // keep their natural heights.
    grid->setRowStretch(3, 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    gg->setRowStretch(5, 1);
    return tab;
}

QWidget *frmStart::buildListTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabLista"));
    auto *layout = new QVBoxLayout(tab);
    auto *speed = new QGroupBox(QStringLiteral("Hastighet"), tab);
    speed->setObjectName(QStringLiteral("Frame6"));
    auto *sg = new QHBoxLayout(speed);
    Slider2 = MakeSlider(QStringLiteral("Slider2"), 1, 20, speed);
    Slider2->setToolTip(QStringLiteral("Hastighet på rullande text. Hackar texten prova dra ner hastigheten"));
    sg->addWidget(Slider2, 1);
    sg->addWidget(helpIcon(QStringLiteral("Picture10"), speed));
    layout->addWidget(speed);

    auto *information = new QGroupBox(QStringLiteral("Informations text"), tab);
    information->setObjectName(QStringLiteral("Frame7"));
    auto *ig = new QGridLayout(information);
    Text4 = MakeTextArea(QStringLiteral("Text4"), information);
    Text4->setFixedHeight(80);
    ig->addWidget(Text4, 0, 0, 1, 2);
    Check3 = MakeCheck(QStringLiteral("Check3"), QStringLiteral("Använd informationstext"), information);
    ig->addWidget(Check3, 1, 0);
    ig->addWidget(helpIcon(QStringLiteral("Picture11"), information), 1, 1, Qt::AlignRight);
    layout->addWidget(information);

    auto *row = new QHBoxLayout;
    row->addWidget(MakePicture(QStringLiteral("Picture18"), ScreenIconPicture(), tab));
    Command9 = MakeButton(QStringLiteral("Command9"), QStringLiteral("Starta lista"), tab);
    Command9->setToolTip(QStringLiteral("Starta rullande lista som körs efter auktion..."));
    row->addWidget(Command9);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return tab;
}

QWidget *frmStart::buildPreviewTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabPreview"));
    auto *layout = new QVBoxLayout(tab);
    auto *speed = new QGroupBox(QStringLiteral("Hastighet"), tab);
    speed->setObjectName(QStringLiteral("Frame8"));
    auto *sg = new QHBoxLayout(speed);
    Slider3 = MakeSlider(QStringLiteral("Slider3"), 1, 20, speed);
    Slider3->setToolTip(QStringLiteral("Hastighet på rullande text. Hackar texten prova dra ner hastigheten"));
    sg->addWidget(Slider3);
    layout->addWidget(speed);
    auto *row = new QHBoxLayout;
    row->addWidget(MakePicture(QStringLiteral("Picture19"), ScreenIconPicture(), tab));
    cmdPreview = MakeButton(QStringLiteral("cmdPreview"), QStringLiteral("Starta"), tab);
    row->addWidget(cmdPreview);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return tab;
}

// The position is kept in twips so that the steps add up exactly, instead of being read back from
// the widget's pixel position.
void frmStart::setPicture1Left(int twips)
{
    picture1Left_ = twips;
    Picture1->move(Px(twips), kLineY);
}

void frmStart::setPicture4Left(int twips)
{
    picture4Left_ = twips;
    Picture4->move(Px(twips), kLineY);
}

// The hovered link is painted yellow and every other link in the resting colour. With nullptr, all
// three are painted at rest.
void frmStart::paintLinks(QLabel *hovered)
{
    for (QLabel *link : {Label8, Label10, Label16}) {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, link == hovered ? ColorFromNumber(kYellow) : kLinkColour);
        link->setPalette(palette);
    }
}

// Filters the three links, the left panel and its picture. Only mouse moves matter, and every
// other event goes to the base filter.
bool frmStart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // A move over a link ends there: passed on to the panel below, it
        // would paint the links back at once.
        if (watched == Label8 || watched == Label10 || watched == Label16) {
            // Returning true stops the move here. Otherwise the label's parent panel would also
            // receive it and reset the colours.
            paintLinks(static_cast<QLabel *>(watched));
            return true;
        }
        // A move over the panel or its picture, away from any link, returns all links to rest.
        paintLinks(nullptr);
    }
    return QMainWindow::eventFilter(watched, event);
}

// The illustration: each poll interval, one run of the dot.
void frmStart::Timer2_Timer()
{
    // Each interval toggles Timer1. A finished run has already stopped it, so the tick starts a
    // new run, while a run still going at the next interval is stopped where it is.
    if (Timer1->isActive())
        Timer1->stop();
    else
        Timer1->start();
}

void frmStart::Timer1_Timer()
{
    Picture1->show();
    // Picture1 advances 160 twips a tick while it lies between 5810 and 7080. From 5880 it goes
    // 6040 … 7000 and then 7160, and the next tick hands over to Picture4.
    if (picture1Left_ > 5810 && picture1Left_ < 7080) {
        setPicture1Left(picture1Left_ + 10 + 150);
        return;
    }
    Picture1->hide();
    Picture4->show();
    // Picture4 steps 160 twips from 7080. When it reaches at least 10000 (10120 after 9960), the
    // run resets: the monitors go unlit, the dots go back and Timer1 stops.
    if (picture4Left_ >= 10000) {
        setPicture4Left(kPicture4Start);
        for (QLabel *rest : {Picture1b, Picture2b, Picture3b})
            rest->show();
        for (QLabel *lit : {Picture1y, Picture2y, Picture3y})
            lit->hide();
        Picture4->hide();
        Timer1->stop();
        // Later runs start at 5820, which is still above 5810, so Picture1 moves on the next run.
        setPicture1Left(5820);
    } else {
        setPicture4Left(picture4Left_ + 10 + 150);
    }
    // Read after the step or the reset. After a reset the value is 7080 and lights nothing, so the
    // freshly unlit monitors stay unlit.
    const int left = picture4Left_;
    auto light = [](QLabel *unlit, QLabel *lit) {
        unlit->hide();
        lit->show();
    };
    // Each window covers several 160-twip steps. For example, 8040, 8200 and 8360 light monitor 1,
    // 9160 lights monitor 2, and 10120 lights monitor 3 on the tick before the reset.
    if (left > 8000 && left < 8500)
        light(Picture1b, Picture1y);
    if (left > 9000 && left < 9500)
        light(Picture2b, Picture2y);
    if (left > 10000 && left < 10500)
        light(Picture3b, Picture3y);
}

} // namespace display
