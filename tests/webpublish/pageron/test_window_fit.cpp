// The page generator's windows as they first show, in Swedish and in
// English: no label, button, check box, radio, group box title or tab cuts
// its text, reaches past its parent or lies under a neighbour.

#include "shared/ui/ProgramEnd.h"
#include "tests/support/CutTexts.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/webpublish/pageron/PageronTestSupport.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frm1.h"
#include "webpublish/pageron/frm2.h"
#include "webpublish/pageron/frm3.h"
#include "webpublish/pageron/frm4.h"
#include "webpublish/pageron/frmAboutBox.h"
#include "webpublish/pageron/frmBrowse.h"
#include "webpublish/pageron/frmHTMLkod.h"
#include "webpublish/pageron/frmUtformning.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace pageron;
using namespace pageron_test;

// Checks that every window of the page generator shows its texts whole, in Swedish (language 1)
// and in English (language 2), giving 16 rows in all. Each row opens a PageronWorld in its
// language, creates the output folder and fills in the fixture auction and objects. It then loads
// and shows step 1 and calls open, which clicks through the wizard just as a user does until the
// named window is shown. After the window is exposed and pending events have run,
// CutTextsOnEveryTab walks every tab of it. The row fails with the list of widgets whose text is
// cut, overflows its parent or is covered. init routes messages and program ends into the two
// lists, and cleanup deletes every window and undoes the hooks.
class PageronWindowFitTest : public QObject
{
    Q_OBJECT

private:
    // Messages and exit codes collect here through the hooks set in init, instead of going to the
    // real handlers.
    QList<ShownMessage> messages_;
    QList<int> ends_;

    // Walks the wizard as its user does up to the window `name`.
    static QWidget *open(const QString &name, frm1 *step1, const QString &out)
    {
        if (name == "frm1")
            return step1;
        if (name == "frmAboutBox") {
            step1->cmdInfo_Click();
            return shown<frmAboutBox>();
        }
        step1->cmdNext_Click();
        auto *step2 = shown<frm2>();
        if (!step2 || name == "frm2")
            return step2;
        // Step 2 goes no further without an output folder it accepts.
        if (!step2->SetDir1Path(out))
            return nullptr;
        // A plain name without a slash, which step 2 accepts.
        step2->Text1->setText(QStringLiteral("sidan"));
        step2->cmdNext_Click();
        auto *step3 = shown<frm3>();
        if (!step3 || name == "frm3")
            return step3;
        if (name == "frmUtformning") {
            step3->Command4_Click();
            return shown<frmUtformning>();
        }
        step3->Command1_Click();
        auto *step4 = shown<frm4>();
        if (!step4)
            return nullptr;
        // The real timer is stopped and its ticks are run by hand. By tick 8 the animation has
        // finished and step 4's buttons, including the preview, are enabled.
        step4->Timer1->stop();
        while (step4->counter() < 8)
            step4->Timer1_Timer();
        if (name == "frm4")
            return step4;
        step4->Command2_Click();
        auto *browser = shown<frmBrowse>();
        if (!browser || name == "frmBrowse")
            return browser;
        // The key press needs the browser exposed so that it reaches the window.
        if (!QTest::qWaitForWindowExposed(browser))
            return nullptr;
        // F2 on the browser opens the window with the page's HTML code.
        QTest::keyClick(browser, Qt::Key_F2);
        return shown<frmHTMLkod>();
    }

private Q_SLOTS:
    void init()
    {
        messages_.clear();
        ends_.clear();
        RecordMessages(messages_);
        SetProgramEndHandler([this](int code) { ends_ << code; });
    }

    void cleanup()
    {
        // Every window is deleted and the settings are closed before the hooks are removed, so
        // nothing left over reaches the real handlers.
        DeleteEveryWindow();
        CloseWebSettings();
        SetMessageHook({});
        SetProgramEndHandler({});
    }

    void windowsShowTheirTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        for (const auto &[name, language] : {std::pair{"Svenska", 1}, std::pair{"English", 2}})
            for (const char *window :
                 {"frm1", "frmAboutBox", "frm2", "frm3", "frmUtformning", "frm4", "frmBrowse", "frmHTMLkod"})
                QTest::addRow("%s, %s", window, name) << QString::fromLatin1(window) << language;
    }

    void windowsShowTheirTexts()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        PageronWorld world;
        QVERIFY(world.open(qint16(language)));
        const QString out = world.outputFolder();
        QVERIFY(QDir().mkpath(out));
        AddAuction(kAuction, QStringLiteral("2024-05-01"));
        for (const FixtureObject &object : FixtureObjects())
            AddObject(kAuction, object);
        auto *step1 = new frm1();
        QVERIFY(step1->Form_Load());
        step1->show();
        QWidget *opened = open(window, step1, out);
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        // Lets pending layout and paint events run, so the sizes measured are the ones on screen.
        QCoreApplication::processEvents();
        const QStringList found = CutTextsOnEveryTab(opened);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(PageronWindowFitTest)
#include "test_window_fit.moc"
