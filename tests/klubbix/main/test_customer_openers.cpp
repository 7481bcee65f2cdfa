// The main window's toolbar opens the customer register's windows: the
// "Kunder" button the customer list, "Kategorier" the categories, and the
// "Kunder" menu the quick search (modal) and the duplicate search (beside).

#include "klubbix/customers/frmAddKund.h"
#include "klubbix/customers/frmKategori.h"
#include "klubbix/customers/frmKundDubletter.h"
#include "klubbix/customers/frmSokKund.h"
#include "klubbix/main/frmStart.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace klubbix;

// QtTest runs init before and cleanup after each private slot, so every test starts from a new
// environment, an upgraded database and a freshly loaded, shown main window.
class CustomerOpenersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    // QPointer turns null if the window is destroyed elsewhere, so the delete in cleanup is then a
    // harmless delete of null.
    QPointer<frmStart> main_;
    MessageFixture messages_;

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        messages_.clear();
        messages_.install();
        // The program-end handler is replaced by one that does nothing with the int it gets.
        SetProgramEndHandler([](int) {});
        QVERIFY(env_->openUpgradedDatabase());
        QVERIFY(LoadSettings());
        messages_.install();
        // Translation is switched on and the language index chosen before LoadTranslations reads
        // them; the menu items below are then looked up by their Swedish texts.
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        LoadTranslations();
        main_ = new frmStart();
        // Form_Load is called by hand before show, as the window's setup is not triggered by
        // construction alone.
        main_->Form_Load();
        main_->show();
    }

    void cleanup()
    {
        // These windows are single instances that outlive the test; deleting them here makes the
        // next test's first check, that no customer list exists, hold again.
        delete frmAddKund::Instance();
        delete frmKategori::Instance();
        delete frmKundDubletter::Existing();
        // The main window goes before the database connection is closed.
        delete main_;
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    void buttonsOpenListAndCategoriesBesideTheMainWindow()
    {
        // Precondition: the customer list has not been opened yet in this test.
        QVERIFY(frmAddKund::Instance() == nullptr);
        // Toolbar button 3 is the "Kunder" button.
        main_->ToolbarButton(3)->trigger();
        QVERIFY(frmAddKund::Instance() != nullptr);
        QVERIFY(frmAddKund::Instance()->isVisible());

        // trigger on a disabled action does nothing, so the button must be enabled for the next
        // step to show anything.
        QVERIFY(main_->ToolbarButton(5)->isEnabled());
        main_->ToolbarButton(5)->trigger();
        QVERIFY(frmKategori::Instance() != nullptr);
        QVERIFY(frmKategori::Instance()->isVisible());
        // The main window stays enabled, so the categories window was not opened modally.
        QVERIFY(main_->isEnabled());
    }

    void menuOpensQuickSearchModallyAndDuplicatesBeside()
    {
        QAction *quick = main_->ToolbarMenuItem(QStringLiteral("Snabbsökning..."));
        QVERIFY(quick && quick->isEnabled());
        // Waits for the modal window to be up, then closes it.
        QString modalName;
        // trigger on the quick search blocks inside the modal window's own event loop; this 10 ms
        // timer keeps firing in that loop, records the modal's name and closes it, which lets
        // trigger return. Without it the test would hang.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modalName = modal->objectName();
                modal->close();
            }
        });
        poll.start();
        quick->trigger();
        // Stopped once trigger has returned, so it cannot close a later window.
        poll.stop();
        // The object name holds the letter ö, unlike the class name frmSokKund.
        QCOMPARE(modalName, QStringLiteral("frmSökKund"));

        QAction *duplicates = main_->ToolbarMenuItem(QStringLiteral("Redundant kunddata..."));
        QVERIFY(duplicates && duplicates->isEnabled());
        // Unlike the quick search this returns at once, and the main window stays enabled because
        // the duplicate window opens beside it.
        duplicates->trigger();
        QVERIFY(frmKundDubletter::Existing() != nullptr);
        QVERIFY(main_->isEnabled());
    }
};

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class lives in this .cpp.
QTEST_MAIN(CustomerOpenersTest)
#include "test_customer_openers.moc"
