// The settings window's commands beside the save: the object log's path and
// clearing, the help texts, the fax link, the function map from the modal
// window, the object list's openers, and the layout of the eleven tabs.

#include "tests/klubbix/settings/SettingsWindowFixture.h"

#include "klubbix/objects/frmAddObject.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "shared/data/modLog.h"
#include "shared/ui/ClickLabel.h"
#include "tests/support/DesktopRecorder.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>

using namespace sw;

namespace {

// Runs `act` on the modal window once it shows (from its own event loop).
void whenModalShown(const std::function<void(QWidget *)> &act)
{
    // The callback receives whatever QApplication::activeModalWidget() returns at that moment, so
    // it may be a window other than the one the test expects. Each caller checks the type and
    // closes any other window, so the click that opened it can return instead of blocking.
    WhenShown([] { return QApplication::activeModalWidget(); }, act);
}

} // namespace

class SettingsCommandsTest : public QObject
{
    Q_OBJECT
    Fixture fx;

    // Puts every log file under the fixture's root folder. For example, logFile("lagrad.txt")
    // gives root + "/lagrad.txt", so each run writes only inside its own folder.
    QString logFile(const char *name) const { return fx.env.root() + "/" + name; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(fx.setUpOnce()); }
    void init() { fx.reset(); }
    // Both map and list are singletons that outlive a test, so each one still open is closed here
    // before the next test looks for them. CloseLog releases the log file that clearLog opened.
    void cleanup()
    {
        if (frmSiteMapp *map = frmSiteMapp::Existing())
            map->close();
        if (frmAddObject *list = frmAddObject::Instance())
            list->close();
        fx.tearDown();
        CloseLog();
    }

    // --- The object log ----------------------------------------------------------

    // "Rensa log..." works on the stored path, never on the one typed.
    void clearLog_data()
    {
        // One row per answer to the confirmation question: Yes must empty the stored log and No
        // must leave it as it is.
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes empties the stored log") << true;
        QTest::newRow("No leaves it") << false;
    }
    void clearLog()
    {
        QFETCH(bool, yes);
        const QString stored = logFile("lagrad.txt");
        const QString typed = logFile("skriven.txt");
        // The stored value carries three trailing blanks while the log is opened on the bare path.
        // The clear must still arrive at the same file from the padded value.
        gblSettings.LogFilePath = stored + "   ";
        OpenLog(stored);
        WriteLog("NYTT OBJEKT 1");
        // The typed path gets content of its own. If it still reads "orörd" afterwards, the
        // command never touched the path in the box.
        QVERIFY(writeFile(typed, "orörd"));
        frmInstallningar *w = fx.open();
        w->tboxLogPath->setText(typed);
        // The reply is queued before the click, because the question is raised inside the click
        // and takes the first queued answer.
        fx.messages.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        w->Command5->click();

        // Exactly one message is shown, the confirmation question. Its text, title and Yes/No
        // buttons are checked below.
        QCOMPARE(fx.messages.shown.size(), 1);
        const ShownMessage &question = fx.messages.shown.first();
        QCOMPARE(question.text, QString("Om du rensar logfilen går data ej att rekonstruera. Rensa i alla fall?"));
        QCOMPARE(question.title, QString("Rensa"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(readFile(typed), QByteArray("orörd"));
        // Each WriteLog entry ends in CRLF plus an empty line, which gives the 17 bytes "NYTT
        // OBJEKT 1\r\n\r\n". WorkstationLogPath maps the stored path to the file actually written.
        QCOMPARE(readFile(WorkstationLogPath(stored)), yes ? QByteArray() : QByteArray("NYTT OBJEKT 1\r\n\r\n"));
        // The log stays open at the stored path for the next entries.
        WriteLog("NYTT OBJEKT 2");
        QCOMPARE(readFile(WorkstationLogPath(stored)), yes ? QByteArray("NYTT OBJEKT 2\r\n\r\n")
                                       : QByteArray("NYTT OBJEKT 1\r\n\r\nNYTT OBJEKT 2\r\n\r\n"));
        // Nothing is stored by it.
        QCOMPARE(QFileInfo(fx.settingsFile()).size(), 0);
        QCOMPARE(w->tboxLogPath->text(), typed);
    }

    // "Lägg till": the folder chosen in the tree, one "/" and the file name.
    void addFileNameToFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // "<root>" is replaced at run time because the fixture's folder is only known then. The
        // root-folder row checks that "/" plus the name gives "/logfil_för_klubbix.txt", not a
        // doubled "//".
        QTest::newRow("a folder") << "<root>/loggar" << "<root>/loggar/logfil_för_klubbix.txt";
        QTest::newRow("the root folder") << "/" << "/logfil_för_klubbix.txt";
    }
    void addFileNameToFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        folder.replace("<root>", fx.env.root());
        path.replace("<root>", fx.env.root());
        QVERIFY(QDir().mkpath(folder));
        frmInstallningar *w = fx.open();
        // Selects the folder by the model's index for its path, as a click in the tree would,
        // before "Lägg till" (Command7) reads the selection.
        w->Dir1->setCurrentIndex(w->dirModel->index(folder));
        w->Command7->click();
        QCOMPARE(w->tboxLogPath->text(), path);
    }

    // The tree opens on the stored log path's folder.
    void folderTreeOpensOnTheLogFolder()
    {
        // The folder must exist for the file system model to give it an index the tree can open
        // on.
        const QString folder = fx.env.root() + "/loggar";
        QVERIFY(QDir().mkpath(folder));
        gblSettings.LogFilePath = folder + "/logg.txt";
        frmInstallningar *w = fx.open();
        // The tree's current index is mapped back to a path. It must equal the stored log file's
        // folder, not the root or the program folder.
        QCOMPARE(w->dirModel->filePath(w->Dir1->currentIndex()), folder);
        w->Command7->click();
        QCOMPARE(w->tboxLogPath->text(), folder + "/logfil_för_klubbix.txt");
    }

    void browseForLogFile_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled keeps the path") << false;
        QTest::newRow("chosen file") << true;
    }
    void browseForLogFile()
    {
        QFETCH(bool, accept);
        // The chosen file exists beforehand, so the dialog accepts it even if it is restricted to
        // existing files.
        const QString chosen = logFile("logfil_för_klubbix.txt");
        QVERIFY(writeFile(chosen, ""));
        frmInstallningar *w = fx.open();
        w->tboxLogPath->setText("/tmp/min egen logg.txt");
        // Filled inside the modal callback and compared only after Command3's click returns, that
        // is, after the dialog's event loop has ended.
        QString filter;
        whenModalShown([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            // Any other modal window is closed so the click can return. The filter then stays
            // empty and the comparison below fails visibly.
            if (!dialog) {
                modal->close();
                return;
            }
            // The name filters are joined with ';' so a single string comparison covers the whole
            // filter list.
            filter = dialog->nameFilters().join(';');
            if (accept) {
                // Typed into the name box as the user does. (selectFile()
                // leaves the box alone once it has the focus, which the
                // dialog gives it when its window becomes active: whether
                // that happened before this runs depends on the load.)
                auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                if (!name) {
                    dialog->reject(); // and the path below stays unchanged
                    return;
                }
                name->setText(chosen);
                // Accepting through the meta-object runs the dialog's accept slot after the file
                // name was typed, as pressing Open would.
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        // The click blocks in the dialog's own event loop. The callback above runs inside that
        // loop and ends it by accepting or rejecting.
        w->Command3->click();
        QCOMPARE(filter, QString("logfile för klubbix (logfil_för_klubbix.txt)"));
        // A cancelled dialog must leave the box exactly as typed, blanks included.
        QCOMPARE(w->tboxLogPath->text(), accept ? chosen : QString("/tmp/min egen logg.txt"));
    }

    // --- Help texts and the fax link ----------------------------------------------

    void helpTexts_data()
    {
        // Each row pairs a clickable picture's object name with the full help text it must show in
        // an information box.
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::newRow("fees") << "Picture18"
                              << "Om funktionen inte används sätt %-sats eller kr till 0. Uppgifterna är knytna till "
                                 "varje auktion vilket innebär att satserna måste sättas varje gång en ny auktion "
                                 "skapas.";
        QTest::newRow("bid-only objects")
            << "Picture6"
            << "När man använder 'anbudsobjekt', dvs, objekt som endast går att uppdatera via anbud måste man sätta en "
               "lägsta gräns vid endast 1 anbud. Exempelvis: Endast ett anbud är lagt på 1000 kr. Köparen kommer då "
               "att få köpa detta objekt för här angivet lägsta pris. Observera att detta pris ej behöver uppdateras "
               "vid varje auktion utan sparas till ändring är önskad.";
        QTest::newRow("receipts") << "Picture7"
                                  << "Antal kvitton som skrivs ut vid varje tillfälle. Anges 2 kommer det att komma "
                                     "en kopia per utskrift.";
        QTest::newRow("print style") << "Picture8" << "Gäller ej kvitton.";
    }
    void helpTexts()
    {
        QFETCH(QString, picture);
        QFETCH(QString, text);
        frmInstallningar *w = fx.open();
        // The picture is found by object name, so a renamed control fails at QVERIFY instead of
        // crashing on a null pointer.
        auto *label = w->findChild<QLabel *>(picture);
        QVERIFY(label);
        // Each on its tab, clicked as the user does.
        w->SSTab1->setCurrentIndex(0);
        QTest::mouseClick(label, Qt::LeftButton);
        // Exactly one message is expected, holding the whole text. A second box or a shortened
        // text fails the comparison.
        QCOMPARE(fx.messages.texts(), QStringList{text});
        QCOMPARE(fx.messages.shown.first().icon, QMessageBox::Information);
    }

    // Help texts and captions in the chosen language.
    void translated()
    {
        // Index 2 is set before the window opens, and the click happens while it is still set. It
        // is reset to 1 before the comparisons, which shows the captions were taken at open and
        // the help text at the click.
        gblLanguageIndex = 2;
        frmInstallningar *w = fx.open();
        QTest::mouseClick(w->Picture8, Qt::LeftButton);
        gblLanguageIndex = 1;
        QCOMPARE(fx.messages.texts(), QStringList{"Not valid for receipts."});
        QCOMPARE(w->windowTitle(), QString("Settings"));
        QCOMPARE(w->SSTab1->tabText(2), QString("Security"));
        QCOMPARE(w->Command1->text(), QString("Save/close"));
        QVERIFY(w->labSökvägTillBackup->text().startsWith("Path to database backup:"));
    }

    void faxLinkOpensTheService()
    {
        // Records the https URLs handed to the desktop, so the test can check which address the
        // link asked to open.
        DesktopRecorder recorder({"https"});
        frmInstallningar *w = fx.open();
        // Index 7 is the "Fax" tab, by the caption list in everyTabFitsTheWindow.
        w->SSTab1->setCurrentIndex(7);
        QTest::mouseClick(w->Label35, Qt::LeftButton);
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(kFaxServiceUrl)});
        QCOMPARE(w->Label35->text(), QString(kFaxServiceUrl));
        // Following the link must not raise any message box, not even an error.
        QVERIFY(fx.messages.shown.isEmpty());
    }

    // --- The function map --------------------------------------------------------

    void mapFromTheModalWindowTakesInput()
    {
        // Both flags are set inside the modal callback and checked only after Open returns,
        // because the assertions cannot stop the modal loop from inside.
        bool mapWasGreen = false;
        bool mapClosedByItsButton = false;
        whenModalShown([&](QWidget *modal) {
            auto *w = qobject_cast<frmInstallningar *>(modal);
            if (!w) {
                modal->close();
                return;
            }
            // The map is opened from the settings window while that window is modal. This is the
            // case where the map must still receive input.
            w->mnuKarta->trigger();
            frmSiteMapp *map = frmSiteMapp::Existing();
            if (map && map->isVisible()) {
                // When opened from the settings window, the map marks dot Shape20 green (see also
                // mapBesideTheWindowKeepsOtherDots).
                mapWasGreen = map->Shape20->FillColor() == kMapDotGreen;
                // A click reaches the map's own button through the modal window.
                QTest::mouseClick(map->cmdAvbryt, Qt::LeftButton);
                // Lets the close caused by the click take effect before the map's state is read.
                QCoreApplication::processEvents();
                // A map that is destroyed or only hidden both count as closed by its button.
                mapClosedByItsButton = !frmSiteMapp::Existing() || !frmSiteMapp::Existing()->isVisible();
            }
            // Command2 closes the settings window. This ends its modal loop so that Open below
            // returns.
            w->Command2->click();
        });
        // The second argument opens the window modally, so this call blocks until the callback's
        // Command2 click closes it.
        frmInstallningar::Open(&fx.opener, true);
        QVERIFY(mapWasGreen);
        QVERIFY(mapClosedByItsButton);
        // Closing the window hands the opener back enabled.
        QVERIFY(fx.opener.isEnabled());
    }

    void mapBesideTheWindowKeepsOtherDots()
    {
        // Dot Shape21 is made green beforehand, to show that opening from the settings window sets
        // Shape20 and leaves the other dots as they were.
        frmSiteMapp *map = frmSiteMapp::Instance();
        map->Shape21->setFillColor(kMapDotGreen);
        map->show();
        frmInstallningar *w = fx.open();
        w->mnuKarta->trigger();
        // The menu reuses the map already shown rather than creating a second one.
        QCOMPARE(frmSiteMapp::Existing(), map);
        QVERIFY(map->isVisible());
        QCOMPARE(map->Shape20->FillColor(), kMapDotGreen);
        QCOMPARE(map->Shape21->FillColor(), kMapDotGreen);
        // The map stays a top-level window with no parent, beside the settings window rather than
        // inside it.
        QVERIFY(map->parentWidget() == nullptr);
    }

    // --- Openers ---------------------------------------------------------------------

    void objectListOpeners()
    {
        // Waits until the list is actually exposed, so that the toolbar button and the menu act on
        // a shown window.
        frmAddObject *list = frmAddObject::Load();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));

        // The tool bar button: beside the list, which is disabled meanwhile.
        QAction *button = list->Toolbar1Button(13);
        QVERIFY(button && button->isEnabled());
        button->trigger();
        frmInstallningar *w = frmInstallningar::Instance();
        QVERIFY(w && w->isVisible());
        // Through the toolbar the window is not modal, yet the list is disabled until Command2
        // closes the window.
        QVERIFY(!w->isModal());
        QVERIFY(!list->isEnabled());
        w->Command2->click();
        QVERIFY(list->isEnabled());
        // Runs pending deferred deletions so that the closed settings window is destroyed before
        // the menu opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The menu command: modal, the list disabled until it closes by any way.
        QAction *item = list->MenuItem("mInställningar");
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        bool modal = false;
        bool listDisabled = false;
        // Closing with the close box here shows that the list is enabled again however the modal
        // window ends, not only through its buttons.
        whenModalShown([&](QWidget *shown) {
            modal = qobject_cast<frmInstallningar *>(shown) != nullptr;
            listDisabled = !list->isEnabled();
            shown->close();
        });
        item->trigger();
        QVERIFY(modal);
        QVERIFY(listDisabled);
        // Checked after trigger returns, that is, after the modal loop ended.
        QVERIFY(list->isEnabled());
    }

    // --- Layout ------------------------------------------------------------------------

    // Every tab at the window's own size: each visible control gets at least
    // the room it asks for and lies inside its tab.
    void everyTabFitsTheWindow()
    {
        frmInstallningar *w = fx.open();
        // Exactly 11 tabs, whose captions follow in order below.
        QCOMPARE(w->SSTab1->count(), 11);
        const QStringList captions{"Div inst.",   "Auktionist uppgifter", "Säkerhet",   "Språkadministration",
                                   "Databas",     "Kvitto-texter",        "E-post",     "Fax",
                                   "Kostnader",   "Office",               "Provision(minimi)"};
        // When this environment variable names a folder, each tab is also saved there as
        // settings-<tab>.png for inspection.
        const QString shots = qEnvironmentVariable("KLUBBIX_SCREENSHOTS");
        // Every caption in sight, none behind scroll arrows.
        QTabBar *bar = w->SSTab1->tabBar();
        // Every tab's rectangle must lie inside the bar, because a caption outside it means scroll
        // arrows are shown.
        for (int tab = 0; tab < bar->count(); ++tab)
            QVERIFY2(bar->rect().contains(bar->tabRect(tab)), qPrintable(bar->tabText(tab)));
        for (int tab = 0; tab < w->SSTab1->count(); ++tab) {
            QCOMPARE(w->SSTab1->tabText(tab), captions[tab]);
            w->SSTab1->setCurrentIndex(tab);
            // Lets the new current page lay itself out before any sizes are measured.
            QCoreApplication::processEvents();
            QWidget *page = w->SSTab1->widget(tab);
            for (QWidget *c : page->findChildren<QWidget *>()) {
                // Only labels, buttons, line edits and combo boxes are measured. Frames and other
                // containers are skipped.
                const bool control = qobject_cast<QLabel *>(c) || c->inherits("QAbstractButton") ||
                                     c->inherits("QLineEdit") || c->inherits("QComboBox");
                // Controls hidden on the page are skipped, because their geometry does not reach
                // the user.
                if (!control || !c->isVisibleTo(page))
                    continue;
                // The control's rectangle in page coordinates, so nested controls are tested
                // against the page itself.
                const QRect inPage(c->mapTo(page, QPoint(0, 0)), c->size());
                QVERIFY2(page->rect().contains(inPage),
                         qPrintable(QString("%1 on tab %2 lies outside it").arg(c->objectName()).arg(tab)));
                const QSize wanted = c->minimumSizeHint();
                auto *label = qobject_cast<QLabel *>(c);
                // A word-wrapped label may be narrower than its size hint. Its width is therefore
                // not tested; instead its height must hold heightForWidth at its actual width.
                const bool wraps = label && label->wordWrap();
                QVERIFY2(c->height() >= wanted.height() && (wraps || c->width() >= wanted.width()),
                         qPrintable(QString("%1 on tab %2 is cut").arg(c->objectName()).arg(tab)));
                if (wraps)
                    QVERIFY2(c->height() >= label->heightForWidth(c->width()),
                             qPrintable(QString("%1 on tab %2 is cut").arg(c->objectName()).arg(tab)));
            }
            // Grabs the whole window, tab bar included, with the current tab shown.
            if (!shots.isEmpty())
                w->grab().save(QString("%1/settings-%2.png").arg(shots).arg(tab));
        }
    }
};

QTEST_MAIN(SettingsCommandsTest)
#include "test_settings_commands.moc"
