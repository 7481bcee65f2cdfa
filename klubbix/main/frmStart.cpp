#include "klubbix/main/frmStart.h"

#include "klubbix/main/InternetState.h"
#include "klubbix/main/NewsBrowser.h"
#include "klubbix/main/NewsSite.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/PageCache.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/modLog.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace klubbix {

QPointer<frmStart> frmStart::instance_;

namespace {

// The design size of the window, in twips.
constexpr int kDesignWidthTwips = 12765;
constexpr int kDesignHeightTwips = 10320;
// The work area starts below the tool bar: design position 405 twips from the
// window's inner top edge is its top edge.
constexpr int kWorkAreaTopTwips = 405;
// The status bar's height in the design's arithmetic of the inner height.
constexpr int kStatusBarTwips = 250;
// How many copies of the database the backup at shut-down keeps.
constexpr int kBackupsKept = 20;
// The web check starts again when the counter has reached this.
constexpr qint16 kWebCheckTicks = 60;

} // namespace

frmStart::frmStart(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , internetState_(CreateSystemInternetState())
{
    // The window's creation writes the program's manifest before anything
    // else of the window.
    EnsureManifestFile();

    instance_ = this;
    setObjectName(QStringLiteral("frmStart"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Klubbix TornviK System"));

    // Menu bar, tool bar, work area and status bar one under the other. (A
    // main-window layout would animate its parts on every relayout, giving
    // the window short-lived child objects while it is being translated.)
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(MenuBar);
    buildToolbar();
    layout->addWidget(Toolbar1);
    canvas_ = new QWidget(this);
    canvas_->setObjectName(QStringLiteral("WorkArea"));
    layout->addWidget(canvas_, 1);
    buildMenuBar();

    // The two panels are placed by the window's layout step (panel 2 takes
    // the width the design gives it), so they never set the window's
    // smallest size.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(StatusBar1->fontMetrics().height() + 8);
    layout->addWidget(StatusBar1);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setTextFormat(Qt::PlainText);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setTextFormat(Qt::PlainText);
    StatusPanel2->setFrameShape(QFrame::StyledPanel);

    buildLeftMenu();
    buildHeader();
    buildPanels();
    buildInternet();
    connectAuctionCommands();
    canvas_->installEventFilter(this);
    StatusBar1->installEventFilter(this);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(60000);
    connect(Timer2, &QTimer::timeout, this, &frmStart::Timer2_Timer);
    Timer2->start();

    resize(Px(kDesignWidthTwips), Px(kDesignHeightTwips));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

frmStart::~frmStart() = default;

frmStart *frmStart::instance()
{
    return instance_;
}

void frmStart::placeTwips(QWidget *widget, int leftTwips, int topTwips) const
{
    widget->move(Px(leftTwips), Px(topTwips - kWorkAreaTopTwips));
}

bool frmStart::Form_Load()
{
    std::optional<WaitCursor> wait(std::in_place);
    TranslateForm(this);
    DTPicker1->setDate(QDate::currentDate());
    restoreGeometryFromSettings();
    LoadSettings();
    OpenLog(gblSettings.LogFilePath);
    bool programEnds = false;
    UpgradeDatabaseSchema(&programEnds);
    if (programEnds) {
        // Its message said why and that the program ends: the auction list
        // and every window after it would only fail again on the database as
        // it is, in words of their own. Nothing was changed to be saved.
        shutDownDone_ = true;
        CloseDatabaseConnection();
        EndProgram(1);
        return false;
    }

    try {
        showFunction(QStringLiteral("TidigareAuktioner"));
        {
            // The counts per auction pass over every object once, into a
            // cache that holds nothing yet.
            SmallPageCache smallCache;
            LaddaGamlaAuktioner();
        }
        // The whole notice, address included, is the translation's key.
        StatusPanel1->setText(Translate(QStringLiteral("För senaste uppdateringar se - ") +
                                        QString::fromLatin1(kKlubbixWebSite)));
        StatusPanel2->clear();
        StartWebCheck();
    } catch (const std::exception &failure) {
        wait.reset();
        MsgBox(QString::fromLocal8Bit(failure.what()), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    }
    return true;
}

void frmStart::restoreGeometryFromSettings()
{
    const SettingsRecord &s = gblSettings;
    // Only a complete set is restored; a window closed exactly at the screen's
    // top or left edge therefore opens centred again.
    if (s.MainWindowTop == 0 || s.MainWindowHeight == 0 || s.MainWindowLeft == 0 || s.MainWindowWidth == 0)
        return;
    const QRect restored =
        FitOnScreen(QRect(Px(s.MainWindowLeft), Px(s.MainWindowTop), Px(s.MainWindowWidth), Px(s.MainWindowHeight)));
    move(restored.topLeft());
    resize(restored.size());
}

void frmStart::storeGeometryInSettings()
{
    // A maximised window stores its maximised bounds; the next start shows
    // them as a normal window.
    const QRect frame = frameGeometry();
    const QSize inner = size();
    StoreTwips(gblSettings.MainWindowTop, frame.y());
    StoreTwips(gblSettings.MainWindowWidth, inner.width());
    StoreTwips(gblSettings.MainWindowHeight, inner.height());
    StoreTwips(gblSettings.MainWindowLeft, frame.x());
}

void frmStart::Form_Resize()
{
    const int SW = Twips(canvas_->width());
    const int SH = Twips(canvas_->height()) + kWorkAreaTopTwips + kStatusBarTwips;

    if (SW > 8000)
        for (QLabel *icon : {PictureLogga, Picture1, Picture6, picSearch, picWeb})
            icon->move(Px(SW - 600), icon->y());

    SetWidthTwips(MSFlexGrid1, SW - 1500);
    SetHeightTwips(MSFlexGrid1, SH - 1550);
    fitAuctionColumns();
    SetWidthTwips(frameSearch, SW - 1500);
    SetHeightTwips(frameSearch, SH - 1550);
    searchRow_->resize(std::max(0, frameSearch->width() - 2 * searchRow_->x()), searchRow_->height());
    SetWidthTwips(MSFlexGrid3, SW - 1700);
    SetHeightTwips(MSFlexGrid3, SH - 3200);
    fitSearchColumns();
    SetHeightTwips(FrameNyAuktion, SH - 1500);
    SetWidthTwips(FrameNyAuktion, SW - 1500);
    SetHeightTwips(FrameSysinfo, SH - 1500);
    SetWidthTwips(FrameSysinfo, SW - 1500);
    SetHeightTwips(FrameBrowser, SH - 1500);
    SetWidthTwips(FrameBrowser, SW - 1500);
    SetHeightTwips(WebBrowser, Twips(FrameBrowser->height()) - 25);
    SetWidthTwips(WebBrowser, Twips(FrameBrowser->width()) - 10);
    SetWidthTwips(Shape1, SW - 1500);
    if (SW - 5300 >= 0)
        StatusPanel2->resize(Px(SW - 5300), StatusPanel2->height());
    placeStatusPanels();
    SetHeightTwips(MSFieldNew, SH - 650);
}

void frmStart::placeStatusPanels()
{
    const int height = StatusBar1->height() - 4;
    const int second = qMin(StatusPanel2->width(), StatusBar1->width());
    StatusPanel2->setGeometry(StatusBar1->width() - second - 2, 2, second, height);
    StatusPanel1->setGeometry(4, 2, qMax(0, StatusPanel2->x() - 8), height);
}

void frmStart::Timer2_Timer()
{
    if (webCheckTicks_ >= kWebCheckTicks) {
        StartWebCheck();
        webCheckTicks_ = 0;
    } else {
        ++webCheckTicks_;
    }
}

void frmStart::Form_Unload()
{
    if (shutDownDone_)
        return;
    shutDownDone_ = true;
    // No step can stop the sequence; each one's failure says what was not
    // saved and where, and the next step goes on.
    auto failed = [](const QString &text) { MsgBox(text, QMessageBox::Critical); };
    storeGeometryInSettings();
    QString why;
    if (gblSettings.CompactOnExit != 0 && !CompactDatabase(&why) && !why.isEmpty()) {
        const QString file = GetDatabaseFilePath();
        failed(Translate(QStringLiteral("Databasen %1 kunde inte komprimeras: %2"))
                   .arg(file.isEmpty() ? GetDatabaseName() : QDir::toNativeSeparators(file), why));
    }
    if (gblSettings.BackupOnExit != 0) {
        const QString folder = GetDatabaseFolder();
        if (!folder.isEmpty() && !BackupDatabase(folder, kBackupsKept, &why))
            failed(Translate(QStringLiteral("Säkerhetskopian av databasen kunde inte sparas i %1: %2"))
                       .arg(QDir::toNativeSeparators(folder), why));
    }
    CloseDatabaseConnection();
    if (!SaveSettings())
        failed(SettingsErrorString());
}

void frmStart::mnuStäng_Click()
{
    Form_Unload();
    // The program ends even when other windows of it are still open.
    EndProgram(0);
}

void frmStart::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
    // Without the connection the other windows cannot work on: closing the
    // main window ends the program.
    EndProgram(0);
}

void frmStart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Resize();
    if (!shownOnce_) {
        shownOnce_ = true;
        // The connection check runs as soon as the window is up.
        TimerInternetConnection->start(1);
    }
}

} // namespace klubbix
