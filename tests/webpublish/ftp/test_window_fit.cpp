// The upload program's windows as they first show (its texts are Swedish
// only): no label, button, check box, radio or group box title cuts its
// text, reaches past its parent or lies under a neighbour.

#include "platform/core/ProgramFolder.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/support/CutTexts.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "webpublish/ftp/frmFTP.h"
#include "webpublish/ftp/frmFinish.h"
#include "webpublish/ftp/frmLog.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace klubbixftp;

// Each row opens one window against a new environment and program folder. cleanup() deletes all
// windows and clears the handlers and message hook, so rows do not see each other's windows.
class FtpWindowFitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<QTemporaryDir> program_;
    // Messages recorded instead of shown, and program-end codes only appended here, so a window
    // that ends the program cannot stop the test.
    QList<ShownMessage> shown_;
    QList<int> ends_;

private Q_SLOTS:
    // Test mode keeps QStandardPaths out of the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY(env_->openUpgradedDatabase());
        // The database is created and upgraded, then its connection is closed before any window is
        // opened.
        CloseDatabaseConnection();
        program_ = std::make_unique<QTemporaryDir>();
        SetProgramFolder(program_->path());
        RecordMessages(shown_);
        SetProgramEndHandler([this](int code) { ends_ << code; });
    }

    void cleanup()
    {
        DeleteEveryWindow();
        SetProgramEndHandler({});
        SetMessageHook({});
        CloseDatabaseConnection();
        env_.reset();
    }

    void windowsShowTheirTexts_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *window : {"frmFTP", "frmLog", "frmFinish"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    void windowsShowTheirTexts()
    {
        QFETCH(QString, window);
        QWidget *opened = nullptr;
        // frmFinish is opened on its own. frmLog is reached only through frmFTP, by clicking
        // Label7.
        if (window == "frmFinish") {
            auto *finish = new frmFinish();
            finish->Form_Load();
            finish->show();
            opened = finish;
        } else {
            auto *upload = new frmFTP();
            upload->Form_Load();
            upload->show();
            opened = upload;
            if (window == "frmLog") {
                // The upload window must be shown before the click can reach its label.
                QVERIFY(QTest::qWaitForWindowExposed(upload));
                QTest::mouseClick(upload->Label7, Qt::LeftButton);
                opened = upload->logWindow();
            }
        }
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        // Pending events are handled before the texts are measured, so the windows have their
        // first-shown layout.
        QCoreApplication::processEvents();
        // Each cut, overflowing or covered text is listed, and the list becomes the failure
        // message.
        const QStringList found = CutTextsOnEveryTab(opened);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(FtpWindowFitTest)
#include "test_window_fit.moc"
