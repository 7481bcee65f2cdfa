// The main window's life: geometry restored and stored, the shut-down
// sequence, the panel switch and the left menu, the layout, the web-check
// timer, the auction list and the function map.

#include "klubbix/main/frmStart.h"
#include "klubbix/main/NewsBrowser.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ProgramEnd.h"
#include "platform/ui/Twips.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <sys/stat.h>

using namespace klubbix;

namespace {

// The file's inode, or 0 when stat fails; a different inode after closing shows the database file
// was replaced by a new file rather than rewritten in place.
ino_t InodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Lists the files in the database folder that match the wildcard name filter; the tests only
// compare how many there are.
QStringList BackupsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("KlubbaV2#*#*#.mdb")}, QDir::Files);
}

// The event lands at the widget's centre, e.g. (50, 20) on a 100×40 widget; a move carries no
// pressed buttons while a press or release carries `button`, and sendEvent delivers it before
// returning.
void SendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(type, inside, widget->mapToGlobal(inside), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

bool Underlined(const QLabel *label)
{
    return label->font().underline();
}

} // namespace

// Each slot starts from init's fresh environment; cleanup deletes the main window and any open
// function-map window before closing the database.
class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    QPointer<frmStart> main_;
    MessageFixture messages_;
    // Exit codes passed to the program-end handler, one per end reached; a second entry would mean
    // the shut-down ran twice.
    QList<int> programEnds_;

    // The main window on a fresh database, loaded in language `language` of a
    // small lang.sav (1 Swedish, 2 English) after `prepare` has set settings.
    frmStart *openMainWindow(qint16 language = 1, const std::function<void()> &prepare = {})
    {
        // The first row is "Klubbix" and the second names the languages, so index 1 takes the
        // Swedish side of each later row and index 2 the English.
        folder_->writeLanguageFile({
            QStringLiteral("Klubbix"),
            QStringLiteral("Svenska#*#English"),
            QStringLiteral("Sök objekt...#*#Search objects..."),
            QStringLiteral("Tidigare auktioner...#*#Previous auctions..."),
            QStringLiteral("Ny auktion...#*#New auction..."),
            QStringLiteral("Webinfo...#*#Web info..."),
            QStringLiteral("Systeminfo...#*#System information..."),
            QStringLiteral("auktioner#*#auctions"),
            QStringLiteral("auktion#*#auction"),
            QStringLiteral("Moms#*#VAT"),
            QStringLiteral("Karta#*#Map"),
        });
        if (!env_->openFreshDatabase())
            return nullptr;
        if (!LoadSettings())
            return nullptr;
        if (prepare)
            prepare();
        // The settings are saved after `prepare` so tests that read the settings file later start
        // from these values.
        SaveSettings();
        gblTranslationOn = true;
        gblLanguageIndex = language;
        LoadTranslations();
        main_ = new frmStart();
        main_->Form_Load();
        main_->show();
        messages_.clear(); // the schema upgrade's report
        return main_;
    }

    bool onlyPanelShown(QWidget *panel) const
    {
        // isVisibleTo(main_) judges each panel by its own and its parents' visibility inside the
        // window, and `panel` must be the only one of the five that is visible.
        for (QWidget *candidate : {static_cast<QWidget *>(main_->MSFlexGrid1), static_cast<QWidget *>(main_->frameSearch),
                                   static_cast<QWidget *>(main_->FrameNyAuktion),
                                   static_cast<QWidget *>(main_->FrameSysinfo),
                                   static_cast<QWidget *>(main_->FrameBrowser)})
            if (candidate->isVisibleTo(main_) != (candidate == panel))
                return false;
        return true;
    }

    QLabel *shownHeaderIcon() const
    {
        QLabel *shown = nullptr;
        // Returns null both when no header icon is visible and when more than one is, so a match
        // in the test means exactly that one icon shows.
        for (QLabel *icon : {main_->PictureLogga, main_->Picture1, main_->Picture6, main_->picSearch, main_->picWeb}) {
            if (icon->isVisibleTo(main_)) {
                if (shown)
                    return nullptr;
                shown = icon;
            }
        }
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        messages_.clear();
        programEnds_.clear();
        messages_.install();
        // Each end of the program appends its exit code here.
        SetProgramEndHandler([this](int code) { programEnds_ << code; });
    }

    void cleanup()
    {
        delete main_;
        // The function map is a separate window, so it is deleted here too; Existing() is null
        // when no map is open, and deleting null does nothing.
        delete frmSiteMapp::Existing();
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    // --- Geometry ---------------------------------------------------------------

    void geometryIsRestoredOnlyWhenAllFourFieldsAreSet_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("restored");
        // Values are twips at 15 per pixel: top 600 is 40 px, left 450 is 30 px, width 10500 is
        // 700 px and height 7500 is 500 px. A zero in any field counts as unset.
        QTest::newRow("all four") << 600 << 10500 << 7500 << 450 << true;
        QTest::newRow("top 0") << 0 << 10500 << 7500 << 450 << false;
        QTest::newRow("width 0") << 600 << 0 << 7500 << 450 << false;
        QTest::newRow("height 0") << 600 << 10500 << 0 << 450 << false;
        QTest::newRow("left 0") << 600 << 10500 << 7500 << 0 << false;
        QTest::newRow("first start") << 0 << 0 << 0 << 0 << false;
    }

    void geometryIsRestoredOnlyWhenAllFourFieldsAreSet()
    {
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, left);
        QFETCH(bool, restored);
        QVERIFY(openMainWindow(1, [&] {
            gblSettings.MainWindowTop = qint16(top);
            gblSettings.MainWindowWidth = qint16(width);
            gblSettings.MainWindowHeight = qint16(height);
            gblSettings.MainWindowLeft = qint16(left);
        }));
        if (restored) {
            QCOMPARE(main_->frameGeometry().topLeft(), QPoint(30, 40));
            QCOMPARE(main_->size(), QSize(700, 500));
        } else {
            // The design size, centred on the screen.
            QCOMPARE(main_->size(), QSize(851, 688));
            const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
            // The available area's centre minus half the design size, with integer halves 425 and
            // 344.
            QCOMPARE(main_->pos(), centre - QPoint(851 / 2, 688 / 2));
        }
    }

    // The settings file is shared by every workstation: a position stored on
    // a wider screen is moved, and a size larger than this screen shrunk, so
    // that the window opens where it can be seen.
    void storedGeometryIsFittedOnTheScreen_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("left");
        QTest::addColumn<QRect>("expected"); // frame position and inner size, in pixels
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A left of 30000 twips is 2000 px, past the right edge, so the frame is moved until its
        // 700-px width ends on screen.right(), which is inclusive: left = right − 699.
        QTest::newRow("right of the screen")
            << 600 << 10500 << 7500 << 30000 << QRect(screen.right() - 699, 40, 700, 500);
        // A top of 15000 twips is 1000 px, past the bottom, so the 500-px height is moved up to
        // end on screen.bottom().
        QTest::newRow("below the screen")
            << 15000 << 10500 << 7500 << 450 << QRect(30, screen.bottom() - 499, 700, 500);
        // Negative positions are clamped to the screen's left or top edge, the other coordinate
        // kept.
        QTest::newRow("left of the screen")
            << 600 << 10500 << 7500 << -15000 << QRect(screen.left(), 40, 700, 500);
        QTest::newRow("above the screen")
            << -9000 << 10500 << 7500 << 450 << QRect(30, screen.top(), 700, 500);
        // 30000 twips is 2000 px each way, still inside qint16, so the size is cut to the
        // available area and placed at its top-left.
        QTest::newRow("larger than the screen")
            << 600 << 30000 << 30000 << 450 << QRect(screen.topLeft(), screen.size());
    }

    void storedGeometryIsFittedOnTheScreen()
    {
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, left);
        QFETCH(QRect, expected);
        QVERIFY(openMainWindow(1, [&] {
            gblSettings.MainWindowTop = qint16(top);
            gblSettings.MainWindowWidth = qint16(width);
            gblSettings.MainWindowHeight = qint16(height);
            gblSettings.MainWindowLeft = qint16(left);
        }));
        QCOMPARE(main_->frameGeometry().topLeft(), expected.topLeft());
        QCOMPARE(main_->size(), expected.size());
        // The frame's top-left with the inner size must lie wholly inside the available area.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(
            QRect(main_->frameGeometry().topLeft(), main_->size())));
    }

    // --- Shut-down ----------------------------------------------------------------

    void shutDownStoresGeometryCompactsBacksUpClosesAndSaves_data()
    {
        // -1 turns an option on and 0 leaves it off; the four rows cover every combination.
        QTest::addColumn<qint16>("compact");
        QTest::addColumn<qint16>("backup");
        QTest::newRow("neither") << qint16(0) << qint16(0);
        QTest::newRow("compact") << qint16(-1) << qint16(0);
        QTest::newRow("backup") << qint16(0) << qint16(-1);
        QTest::newRow("both") << qint16(-1) << qint16(-1);
    }

    void shutDownStoresGeometryCompactsBacksUpClosesAndSaves()
    {
        QFETCH(qint16, compact);
        QFETCH(qint16, backup);
        QVERIFY(openMainWindow(1, [&] {
            gblSettings.CompactOnExit = compact;
            gblSettings.BackupOnExit = backup;
        }));
        // 30, 40, 700 and 500 px are 450, 600, 10500 and 7500 twips, the values expected in the
        // settings file after closing.
        main_->move(30, 40);
        main_->resize(700, 500);
        const ino_t before = InodeOf(env_->databaseFile());
        QVERIFY(before != 0);

        // Closing the window runs the shut-down sequence whose effects the checks below observe.
        main_->close();

        QVERIFY(!IsDatabaseOpen());
        // Exactly one end of the program, with code 0.
        QCOMPARE(programEnds_, QList<int>{0});
        const SettingsRecord stored = ReadSettingsFile(env_->databaseFolder());
        QCOMPARE(stored.MainWindowTop, qint16(600));
        QCOMPARE(stored.MainWindowWidth, qint16(10500));
        QCOMPARE(stored.MainWindowHeight, qint16(7500));
        QCOMPARE(stored.MainWindowLeft, qint16(450));
        QCOMPARE(stored.CompactOnExit, compact);
        // Compaction replaces the file by its compacted copy.
        QCOMPARE(InodeOf(env_->databaseFile()) != before, compact != 0);
        // One matching backup file when backup is on, none otherwise.
        QCOMPARE(BackupsIn(env_->databaseFolder()).size(), backup != 0 ? 1 : 0);
        QVERIFY(messages_.shown.isEmpty());
    }

    void avslutaRunsTheSequenceOnceAndEndsTheProgram()
    {
        QVERIFY(openMainWindow(1, [] { gblSettings.BackupOnExit = -1; }));
        main_->move(30, 40);
        main_->resize(700, 500);
        // Triggering mnuStäng runs the same shut-down as closing the window.
        main_->mnuStäng->trigger();
        QCOMPARE(programEnds_, QList<int>{0});
        QVERIFY(!IsDatabaseOpen());
        QCOMPARE(ReadSettingsFile(env_->databaseFolder()).MainWindowTop, qint16(600));
        QCOMPARE(BackupsIn(env_->databaseFolder()).size(), 1);

        // The window's own closing afterwards does not run it again.
        gblSettings.MainWindowTop = 1234;
        main_->close();
        QCOMPARE(ReadSettingsFile(env_->databaseFolder()).MainWindowTop, qint16(600));
    }

    void aCoordinateTooLargeForTheFieldLeavesItAsItWas()
    {
        // 2200 px × 15 = 33000 twips exceeds the qint16 maximum of 32767, so the stored width
        // stays at the 9000 set here, while the height, 500 × 15 = 7500, is stored normally.
        QVERIFY(openMainWindow(1, [] { gblSettings.MainWindowWidth = 9000; }));
        main_->move(30, 40);
        main_->resize(2200, 500); // 33000 twips
        main_->close();
        const SettingsRecord stored = ReadSettingsFile(env_->databaseFolder());
        QCOMPARE(stored.MainWindowWidth, qint16(9000));
        QCOMPARE(stored.MainWindowHeight, qint16(7500));
    }

    // --- Panels ----------------------------------------------------------------------

    void showFunctionSetsPanelTitleIconCommandsAndFocus()
    {
        // English, with automatic wildcard search on.
        QVERIFY(openMainWindow(2, [] { gblSettings.AutoWildcardSearch = 1; }));
        // After the load: the auction list, with the count in the status bar.
        QVERIFY(onlyPanelShown(main_->MSFlexGrid1));
        QCOMPARE(main_->StatusPanel1->text().isEmpty(), false);

        struct Row {
            QString name;
            QWidget *panel;
            QString title;
            QLabel *icon;
            bool refresh, previous, newAuction;
            QWidget *focus;
        };
        // Per panel name: the panel, its title, its header icon, whether the refresh button, the
        // previous-auctions item and the new-auction item are enabled, and the widget expected to
        // take focus, null where focus is not checked.
        const Row table[] = {
            {"Search", main_->frameSearch, "Search objects...", main_->picSearch, false, true, true, main_->tboxSearch},
            {"TidigareAuktioner", main_->MSFlexGrid1, "Previous auctions...", main_->PictureLogga, true, false, true,
             nullptr},
            {"NyAuktion", main_->FrameNyAuktion, "New auction...", main_->Picture1, false, true, false,
             main_->tboxNamn},
            {"SystemInfo", main_->FrameSysinfo, "Systeminfo...", main_->Picture6, false, true, true, nullptr},
            {"WebInfo", main_->FrameBrowser, "Web info...", main_->picWeb, false, true, false, nullptr},
        };
        for (const Row &row : table) {
            // The status is overwritten before each switch to show that every switch replaces it:
            // with the auction count on the list and with an empty text on the other panels.
            main_->StatusPanel1->setText(QStringLiteral("earlier notice"));
            main_->showFunction(row.name);
            QVERIFY2(onlyPanelShown(row.panel), qPrintable(row.name));
            // Every panel is placed at the same spot, 1485 twips from the left and 1300 − 405
            // twips from the top.
            QCOMPARE(row.panel->pos(), QPoint(Px(1485), Px(1300 - 405)));
            QCOMPARE(main_->Label6->text(), row.title);
            QCOMPARE(shownHeaderIcon(), row.icon);
            QCOMPARE(main_->ToolbarButton(10)->isEnabled(), row.refresh);
            QCOMPARE(main_->mnuTidigareAuktioner->isEnabled(), row.previous);
            QCOMPARE(main_->mnuNyAuktion->isEnabled(), row.newAuction);
            if (row.focus)
                QCOMPARE(main_->focusWidget(), row.focus);
            // The database holds no auctions, so the list's status reads "0 auctions".
            if (row.name == QLatin1String("TidigareAuktioner"))
                QCOMPARE(main_->StatusPanel1->text(), QStringLiteral("0 auctions"));
            else
                QCOMPARE(main_->StatusPanel1->text(), QString());
            // Opening, deleting and renaming act on the list's selection.
            QCOMPARE(main_->ToolbarButton(7)->isEnabled(), row.refresh);
            QCOMPARE(main_->ToolbarButton(8)->isEnabled(), row.refresh);
            QCOMPARE(main_->mnuÖppnaAuktion->isEnabled(), row.refresh);
            QCOMPARE(main_->mnuTaBortAuktion->isEnabled(), row.refresh);
        }
    }

    void searchPanelEmptiesItsGridTakesTheWildcardSettingAndLeavesTheHeaderStrip()
    {
        QVERIFY(openMainWindow(1, [] { gblSettings.AutoWildcardSearch = 0; }));
        // A row added by hand that the switch to Search must clear, leaving only the header row.
        main_->MSFlexGrid3->addItem(QStringLiteral("1\tStol"));
        // Checked although AutoWildcardSearch is 0, so the switch must reset it from the setting.
        main_->checkWildcard->setChecked(true);
        // Hidden beforehand; Search leaves the strip hidden and NyAuktion shows it again.
        main_->Shape1->hide();
        main_->showFunction(QStringLiteral("Search"));
        QCOMPARE(main_->MSFlexGrid3->rows(), 1);
        QVERIFY(!main_->checkWildcard->isChecked());
        QVERIFY(!main_->Shape1->isVisibleTo(main_));
        main_->showFunction(QStringLiteral("NyAuktion"));
        QVERIFY(main_->Shape1->isVisibleTo(main_));

        // The check box follows the setting at every switch to Search, not only the first.
        gblSettings.AutoWildcardSearch = 1;
        main_->showFunction(QStringLiteral("Search"));
        QVERIFY(main_->checkWildcard->isChecked());
    }

    void newsPanelNavigatesToThePageOfTheLanguage()
    {
        QVERIFY(openMainWindow(2));
        main_->mnuUpdates->trigger();
        QVERIFY(onlyPanelShown(main_->FrameBrowser));
        QVERIFY(main_->WebBrowser->isVisibleTo(main_));
        // With language index 2 the news address ends in klubbix_2.htm.
        QCOMPARE(main_->WebBrowser->LocationURL(),
                 QUrl(QStringLiteral("https://www.klubbix.se/sweden/uppdateringar/klubbix_2.htm")));
    }

    void unknownPanelNamesChangeNothing()
    {
        QVERIFY(openMainWindow(1));
        main_->showFunction(QStringLiteral("NyAuktion"));
        // Names match exactly, case included, and "Karta" and the empty name are not panels; none
        // of them may change the panel, title, status or menu state.
        for (const QString &name : {QStringLiteral("search"), QStringLiteral("NYAUKTION"), QStringLiteral("Karta"),
                                    QString()}) {
            main_->StatusPanel1->setText(QStringLiteral("kept"));
            main_->showFunction(name);
            QVERIFY(onlyPanelShown(main_->FrameNyAuktion));
            QCOMPARE(main_->Label6->text(), QStringLiteral("Ny auktion..."));
            QCOMPARE(main_->StatusPanel1->text(), QStringLiteral("kept"));
            QVERIFY(!main_->mnuNyAuktion->isEnabled());
        }
    }

    void leftMenuIconsSwitchOnAnyButtonLabelsOnANormalClick()
    {
        QVERIFY(openMainWindow(1));
        // An icon switches panels on a press of any button, the right one included.
        SendMouse(main_->Picture3, QEvent::MouseButtonPress, Qt::RightButton);
        QVERIFY(onlyPanelShown(main_->frameSearch));
        SendMouse(main_->Picture5, QEvent::MouseButtonPress, Qt::LeftButton);
        QVERIFY(onlyPanelShown(main_->FrameSysinfo));

        // A label ignores a right-button press and release.
        SendMouse(main_->lblItem2, QEvent::MouseButtonPress, Qt::RightButton);
        SendMouse(main_->lblItem2, QEvent::MouseButtonRelease, Qt::RightButton);
        QVERIFY(onlyPanelShown(main_->FrameSysinfo));
        // A left click, press and release, on a label switches panels.
        QTest::mouseClick(main_->lblItem2, Qt::LeftButton);
        QVERIFY(onlyPanelShown(main_->FrameNyAuktion));
        QTest::mouseClick(main_->lblItem1, Qt::LeftButton);
        QVERIFY(onlyPanelShown(main_->MSFlexGrid1));

        // A disabled news item cannot be chosen.
        main_->lblItem5->setEnabled(false);
        main_->Picture10->setEnabled(false);
        SendMouse(main_->Picture10, QEvent::MouseButtonPress, Qt::LeftButton);
        QTest::mouseClick(main_->lblItem5, Qt::LeftButton);
        QVERIFY(onlyPanelShown(main_->MSFlexGrid1));
    }

    void hoveringUnderlinesOneLabelUntilThePanelSurface()
    {
        QVERIFY(openMainWindow(1));
        // Hovering underlines the label under the mouse and takes the mark off the label
        // underlined before.
        SendMouse(main_->lblItem1, QEvent::MouseMove, Qt::NoButton);
        QVERIFY(Underlined(main_->lblItem1));
        SendMouse(main_->lblItem4, QEvent::MouseMove, Qt::NoButton);
        QVERIFY(Underlined(main_->lblItem4));
        QVERIFY(!Underlined(main_->lblItem1));
        // Leaving the label elsewhere keeps the mark ...
        SendMouse(main_->MSFlexGrid1, QEvent::MouseMove, Qt::NoButton);
        QVERIFY(Underlined(main_->lblItem4));
        // ... until the mouse moves over the menu panel's own surface.
        SendMouse(main_->MSFieldNew, QEvent::MouseMove, Qt::NoButton);
        for (QLabel *label : {main_->lblItem1, main_->lblItem2, main_->lblItem3, main_->lblItem4, main_->lblItem5})
            QVERIFY(!Underlined(label));
    }

    // --- Layout ------------------------------------------------------------------------

    void headerIconsFollowTheRightEdgeOnlyAbove8000Twips()
    {
        QVERIFY(openMainWindow(1));
        // The work area is polled because its size follows the window's resize asynchronously.
        QWidget *work = main_->WorkArea();
        main_->resize(900, 600);
        QTRY_COMPARE(work->width(), 900);
        // 900 px is 13500 twips, so the icons sit 600 twips left of the right edge.
        QCOMPARE(main_->PictureLogga->x(), Px(900 * 15 - 600));
        // 7995 twips is not above 8000, so every icon keeps the position it had at 900 px.
        main_->resize(533, 600); // 7995 twips
        QTRY_COMPARE(work->width(), 533);
        for (QLabel *icon : {main_->PictureLogga, main_->Picture1, main_->Picture6, main_->picSearch, main_->picWeb})
            QCOMPARE(icon->x(), Px(900 * 15 - 600));
        // 8010 twips is above 8000: the icons move to 8010 − 600, and the list and Shape1 become
        // 1500 twips narrower than the work area.
        main_->resize(534, 600); // 8010 twips
        QTRY_COMPARE(work->width(), 534);
        for (QLabel *icon : {main_->PictureLogga, main_->Picture1, main_->Picture6, main_->picSearch, main_->picWeb})
            QCOMPARE(icon->x(), Px(8010 - 600));
        QCOMPARE(main_->MSFlexGrid1->width(), Px(8010 - 1500));
        QCOMPARE(main_->Shape1->width(), Px(8010 - 1500));
    }

    void aVerySmallWindowSkipsTheSizesThatWouldBeNegative()
    {
        QVERIFY(openMainWindow(1));
        QWidget *work = main_->WorkArea();
        main_->resize(900, 700);
        QTRY_COMPARE(work->width(), 900);
        const int gridHeight = main_->MSFlexGrid1->height();
        // The minimum size is lifted so the window can shrink below what the layout would
        // otherwise allow.
        main_->setMinimumSize(0, 0);
        main_->resize(120, 130);
        QTRY_COMPARE(work->width(), 120);
        // The test's own copy of the layout height: the work area's height in twips plus 405 and
        // 250. With SH − 1550 below zero the list's height would be negative, so it keeps its
        // earlier value.
        const int SH = Twips(work->height()) + 405 + 250;
        QVERIFY2(SH - 1550 < 0, "the window must be small enough for the test");
        QCOMPARE(main_->MSFlexGrid1->height(), gridHeight);                 // refused, kept
        // 120 px is 1800 twips, so the list's width is still set, to 1800 − 1500 = 300 twips.
        QCOMPARE(main_->MSFlexGrid1->width(), Px(Twips(120) - 1500));        // still fitted
        // The menu panel's height SH − 650 is still applied while the list's height is skipped.
        QCOMPARE(main_->MSFieldNew->height(), Px(SH - 650));
    }

    // --- Web check -----------------------------------------------------------------------

    void sidvaktStartsAtLoadAndOnEvery61stTick()
    {
        // The stub appends one line to this record per start, so counting newlines counts starts.
        const QString record = env_->root() + QStringLiteral("/sidvakt.txt");
        QFile stub(folder_->file(QStringLiteral("Sidvakt")));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(record).toUtf8());
        stub.close();
        // Without the owner's execute bit the script could not be started.
        stub.setPermissions(stub.permissions() | QFile::ExeOwner);
        auto starts = [&] {
            QFile file(record);
            return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
        };

        QVERIFY(openMainWindow(1));
        // Loading the window starts Sidvakt once.
        QTRY_COMPARE(starts(), 1);
        QVERIFY(main_->Timer2->isActive());
        // The timer ticks once a minute.
        QCOMPARE(main_->Timer2->interval(), 60000);
        // Sixty ticks bring the counter to 60 without a start; the 61st resets it to 0 and starts
        // Sidvakt again.
        for (int tick = 1; tick <= 60; ++tick)
            main_->Timer2_Timer();
        QCOMPARE(main_->webCheckTicks(), qint16(60));
        // A pause in which a wrong start would have reached the record.
        QTest::qWait(300);
        QCOMPARE(starts(), 1);
        main_->Timer2_Timer();
        QCOMPARE(main_->webCheckTicks(), qint16(0));
        QTRY_COMPARE(starts(), 2);

        // A missing Sidvakt is not reported, and the counting goes on.
        QFile::remove(folder_->file(QStringLiteral("Sidvakt")));
        // With the script removed, 61 ticks still bring the counter back to 0, and the failed
        // start shows no message.
        for (int tick = 1; tick <= 61; ++tick)
            main_->Timer2_Timer();
        QCOMPARE(main_->webCheckTicks(), qint16(0));
        QVERIFY(messages_.shown.isEmpty());
    }

    // --- Auction list ----------------------------------------------------------------------

    void anEmptyAuctionListShowsOnlyItsHeader()
    {
        QVERIFY(openMainWindow(1));
        FlexGrid *grid = main_->MSFlexGrid1;
        // Only the header row, ten columns, and no current data row.
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(grid->cols(), 10);
        QVERIFY(grid->row() < 1);
        QCOMPARE(main_->cboSearch->count(), 1);
        QCOMPARE(main_->cboSearch->itemText(0), QStringLiteral("Alla auktioner"));
        QCOMPARE(main_->cboSearch->currentText(), QStringLiteral("Alla auktioner"));
        // At load the status bar shows the news notice; the count replaces it only once the list
        // panel is shown.
        QCOMPARE(main_->StatusPanel1->text(), QStringLiteral("För senaste uppdateringar se - https://www.klubbix.se"));
        main_->showFunction(QStringLiteral("TidigareAuktioner"));
        QCOMPARE(main_->StatusPanel1->text(), QStringLiteral("0 auktioner"));
        QVERIFY(messages_.shown.isEmpty());
    }

    void auctionListShowsEveryAuctionNewestFirst()
    {
        QVERIFY(openMainWindow(1));
        const QString insert = QStringLiteral(
            "INSERT INTO auktion (namn, datum, momsPåAv, PUBLISH_ON_WWW, FINISH, slagavgift, kopareavgift, moms) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // In the expected rows, momsPåAv "1" shows "Ja" under Momsfri while "Ja" and null show
        // nothing; PUBLISH_ON_WWW and FINISH show "Ja" for "1" here; fees keep a trailing space or
        // " %" even when empty, so "12,5" becomes "12,5 %" and "" becomes " %".
        ExecOrFail(insert, {"Vår", "2024-01-05", "1", QVariant(), "0", "30", "12,5", "25"});
        ExecOrFail(insert, {"Höst", "2024-03-01", "Ja", "1", "1", "0", "10", "25"});
        ExecOrFail(insert, {"Jul", "2023-12-24", QVariant(), QVariant(), QVariant(), "", "", ""});
        // Two objects for "Vår", so its row counts "2 st" and the others "0 st".
        ExecOrFail(QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr) VALUES (?, ?)"), {"Vår", 1.0});
        ExecOrFail(QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr) VALUES (?, ?)"), {"Vår", 2.0});

        // Twice, through the menu and the tool bar: the same list, nothing doubled.
        for (QAction *refresh : {main_->mnuUppdateraAuktionslista, main_->ToolbarButton(10)}) {
            refresh->trigger();
            FlexGrid *grid = main_->MSFlexGrid1;
            QCOMPARE(grid->rows(), 4);
            QStringList header;
            for (int c = 0; c < 10; ++c)
                header << grid->textMatrix(0, c);
            QCOMPARE(header, QStringList({" ", "Beskrivning", "Datum", "Momsfri", "Publicerad", "Avslutad",
                                          "Slagavgift", "Köpareavgift", "Moms", "Objekt"}));
            // Newest first by date: Höst 2024-03-01, Vår 2024-01-05, Jul 2023-12-24.
            const QStringList expected[] = {
                {"", "Höst", "2024-03-01", "", "Ja", "Ja", "0 ", "10 %", "25 %", "0 st"},
                {"", "Vår", "2024-01-05", "Ja", "", "", "30 ", "12,5 %", "25 %", "2 st"},
                {"", "Jul", "2023-12-24", "", "", "", " ", " %", " %", "0 st"},
            };
            for (int r = 1; r <= 3; ++r) {
                QStringList cells;
                for (int c = 0; c < 10; ++c)
                    cells << grid->textMatrix(r, c);
                QCOMPARE(cells, expected[r - 1]);
            }
            // The published auction is blue in every cell; the others are not.
            for (int r = 1; r <= 3; ++r) {
                grid->setRow(r);
                for (int c = 0; c < 10; ++c) {
                    grid->setCol(c);
                    // Only row 1, the auction with PUBLISH_ON_WWW "1", is blue, and in every
                    // column.
                    QCOMPARE(grid->cellForeColor() == QColor(0, 0, 255), r == 1);
                }
                grid->setCol(0);
                // Column 0 of every data row carries a picture.
                QVERIFY(!grid->cellPicture().isNull());
            }
            // Column widths are compared in twips: 300, 2000 and 1000.
            QCOMPARE(grid->colWidthTwips(0), 300);
            QCOMPARE(grid->colWidthTwips(1), 2000);
            QCOMPARE(grid->colWidthTwips(2), 1000);
            QCOMPARE(grid->colWidthTwips(9), 1000);
            QCOMPARE(grid->colAlignment(1), FlexGrid::flexAlignLeftCenter);
            for (int c : {0, 2, 3, 4, 5})
                QCOMPARE(grid->colAlignment(c), FlexGrid::flexAlignCenterCenter);

            QStringList choices;
            for (int i = 0; i < main_->cboSearch->count(); ++i)
                choices << main_->cboSearch->itemText(i);
            // After "Alla auktioner" the search box lists the names in the list's order.
            QCOMPARE(choices, QStringList({"Alla auktioner", "Höst", "Vår", "Jul"}));
        }
        // Re-read the cursor after the checks above moved it.
        main_->LaddaGamlaAuktioner();
        // A load leaves the cursor on the first data row and selects that row from column 0
        // through column 9.
        QCOMPARE(main_->MSFlexGrid1->row(), 1);
        QCOMPARE(main_->MSFlexGrid1->col(), 0);
        QCOMPARE(main_->MSFlexGrid1->rowSel(), 1);
        QCOMPARE(main_->MSFlexGrid1->colSel(), 9);
        QVERIFY(messages_.shown.isEmpty());
    }

    // A name made with "+" ends in its date: the name column widens to show
    // it whole as far as the list has room; a longer one loses its middle
    // (the date stays in view) and its tool tip holds it whole.
    void auctionNamesShowWithTheirDates()
    {
        QVERIFY(openMainWindow(1));
        const QString dated = QStringLiteral("Vårauktion  2024-05-01");
        const QString longName = QStringLiteral("Stora vårauktionen med möbler, konst och smycken från dödsbon  2024-05-08");
        for (const QString &name : {dated, longName})
            ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, ?)", {name, name.right(10)});
        main_->LaddaGamlaAuktioner();
        QCoreApplication::processEvents();
        FlexGrid *grid = main_->MSFlexGrid1;
        // The 2024-05-08 auction is newer, so the long name comes first.
        QCOMPARE(grid->textMatrix(1, 1), longName);
        QCOMPARE(grid->textMatrix(2, 1), dated);
        const int width = grid->columnWidth(1);
        // The test's estimate of a cell's padding: the style's focus-frame margin plus one pixel,
        // on each side.
        const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        // At least the designed 2000 twips (133 px) and wide enough for the whole dated name, yet
        // narrower than the long name, which is elided in the middle instead of forcing a scroll
        // bar.
        QVERIFY(width >= 2000 / 15);
        QVERIFY(width >= grid->fontMetrics().horizontalAdvance(dated) + margins);
        QVERIFY(width < grid->fontMetrics().horizontalAdvance(longName));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QCOMPARE(grid->textElideMode(), Qt::ElideMiddle);
        QCOMPARE(grid->toolTipMatrix(1, 1), longName);
        QCOMPARE(grid->toolTipMatrix(2, 1), dated);
        // The date column shows its dates whole too.
        QVERIFY(grid->columnWidth(2) >= grid->fontMetrics().horizontalAdvance("2024-05-08") + margins);
    }

    // The list's status text counts the auctions the list shows, in the
    // language's grammar: one added at another workstation counts once the
    // list is refilled, not before.
    void theStatusCountsTheListedAuctions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("counts"); // one, then two auctions
        // The singular and plural forms come from the language file's "auktion" and "auktioner"
        // rows.
        QTest::newRow("Swedish") << 1 << QStringList{"1 auktion", "2 auktioner"};
        QTest::newRow("English") << 2 << QStringList{"1 auction", "2 auctions"};
    }
    void theStatusCountsTheListedAuctions()
    {
        QFETCH(int, language);
        QFETCH(QStringList, counts);
        QVERIFY(openMainWindow(qint16(language)));
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES ('Vår', '2024-05-01')");
        main_->LaddaGamlaAuktioner();
        main_->showFunction(QStringLiteral("TidigareAuktioner"));
        QCOMPARE(main_->StatusPanel1->text(), counts[0]);

        // Added behind the window's back: switching panels away and back shows the list without
        // refilling it, so it still has one data row and the old count.
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES ('Höst', '2024-09-01')");
        main_->showFunction(QStringLiteral("Search"));
        main_->showFunction(QStringLiteral("TidigareAuktioner"));
        QCOMPARE(main_->MSFlexGrid1->rows(), 2);
        QCOMPARE(main_->StatusPanel1->text(), counts[0]);
        // Refreshing refills the list, so the new auction appears and is counted.
        main_->mnuUppdateraAuktionslista->trigger();
        QCOMPARE(main_->MSFlexGrid1->rows(), 3);
        QCOMPARE(main_->StatusPanel1->text(), counts[1]);
        // A refill while another panel shows leaves that panel's status.
        main_->showFunction(QStringLiteral("Search"));
        // A refill while Search is shown leaves Search's empty status alone.
        main_->LaddaGamlaAuktioner();
        QCOMPARE(main_->StatusPanel1->text(), QString());
    }

    // No column of the list cuts its figures, whatever the language makes
    // of the headings ("VAT" is narrower than "25 %").
    void theListShowsItsFiguresWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Swedish") << 1;
        QTest::newRow("English") << 2;
    }
    void theListShowsItsFiguresWhole()
    {
        QFETCH(int, language);
        QVERIFY(openMainWindow(qint16(language)));
        ExecOrFail("INSERT INTO auktion (namn, datum, slagavgift, kopareavgift, moms) VALUES (?, ?, ?, ?, ?)",
                   {"Vår", "2024-05-01", "12500", "22,75", "25"});
        for (int n = 1; n <= 12; ++n)
            ExecOrFail(QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr) VALUES (?, ?)"), {"Vår", double(n)});
        main_->LaddaGamlaAuktioner();
        main_->showFunction(QStringLiteral("TidigareAuktioner"));
        QCoreApplication::processEvents();
        FlexGrid *grid = main_->MSFlexGrid1;
        const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        // Date, fee, buyer's fee, VAT and object columns must each be at least as wide as their
        // text plus padding.
        for (int col : {2, 6, 7, 8, 9}) {
            const QString text = grid->textMatrix(1, col);
            QVERIFY2(grid->columnWidth(col) >= grid->fontMetrics().horizontalAdvance(text) + margins,
                     qPrintable(QString("column %1 cuts \"%2\"").arg(col).arg(text)));
        }
        // "25 %" is wider than the English heading "VAT", so that column cannot be sized by its
        // heading alone.
        QCOMPARE(grid->textMatrix(1, 8), QStringLiteral("25 %"));
    }

    void aFailingAuctionQueryIsReported()
    {
        QVERIFY(openMainWindow(1));
        // With the connection closed the auction query fails.
        CloseDatabaseConnection();
        main_->LaddaGamlaAuktioner();
        QVERIFY(!messages_.shown.isEmpty());
        QVERIFY2(messages_.shown.last().text.startsWith(QStringLiteral("Fel vid laddning av gamla auktioner.")),
                 qPrintable(messages_.shown.last().text));
        // After the failure the list and the search box are back to their empty state.
        QCOMPARE(main_->MSFlexGrid1->rows(), 1);
        QCOMPARE(main_->cboSearch->count(), 1);
    }

    // --- Function map --------------------------------------------------------------------------

    void kartaFillsTheMainWindowsDotAndTheMapKeepsItsTrail()
    {
        QVERIFY(openMainWindow(2));
        // No map window exists before the first "Karta".
        QVERIFY(!frmSiteMapp::Existing());
        main_->mnuKarta->trigger();
        QPointer<frmSiteMapp> map = frmSiteMapp::Existing();
        QVERIFY(map);
        QVERIFY(map->isVisible());
        QVERIFY(!map->isModal());
        QCOMPARE(map->windowTitle(), QStringLiteral("Map"));
        // Shape11 is the main window's dot and turns green; every other listed dot keeps the
        // unfilled colour (255, 255, 192).
        QCOMPARE(map->Shape11->FillColor(), QColor(0, 255, 0));
        const QList<MapShape *> others{map->Shape27, map->Shape41, map->Shape24, map->Shape22, map->Shape21,
                                       map->Shape20, map->Shape19, map->Shape16, map->Shape14, map->Shape18,
                                       map->Shape23};
        for (MapShape *dot : others)
            QCOMPARE(dot->FillColor(), QColor(255, 255, 192));

        // Another window's "Karta" fills its dot too; the main window's again
        // changes nothing else.
        frmSiteMapp::Instance()->Shape20->setFillColor(kMapDotGreen);
        main_->mnuKarta->trigger();
        // The second trigger reuses the same map window.
        QCOMPARE(frmSiteMapp::Existing(), map.data());
        QCOMPARE(map->Shape11->FillColor(), QColor(0, 255, 0));
        QCOMPARE(map->Shape20->FillColor(), QColor(0, 255, 0));
        QCOMPARE(map->Shape21->FillColor(), QColor(255, 255, 192));

        // Closed, the map is gone; the next one starts unfilled.
        map->cmdAvbryt->click();
        // Cancel closes the map and it is destroyed, which the QPointer shows by turning null.
        QTRY_VERIFY(!map);
        QVERIFY(!frmSiteMapp::Existing());
        // Instance() creates a fresh map when none is open, and in it the main window's dot starts
        // unfilled.
        frmSiteMapp::Instance()->Shape20->setFillColor(kMapDotGreen);
        QCOMPARE(frmSiteMapp::Existing()->Shape11->FillColor(), QColor(255, 255, 192));
        // Closing through the map's own menu also removes it.
        frmSiteMapp::Existing()->mnuStäng->trigger();
        QTRY_VERIFY(!frmSiteMapp::Existing());
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
