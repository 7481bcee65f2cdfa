// Starting the Customer program: the argument list it gets (the customer
// number, and the auction name as one argument), the message when it cannot
// be started, and the bid windows' labels that start it.

#include "klubbix/bids/frmAnbud.h"
#include "klubbix/bids/frmTelefonbud.h"
#include "klubbix/customers/CustomerEditor.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/CurrentAuction.h"
#include "shared/ui/ClickLabel.h"
#include "tests/klubbix/bids/BidTestSupport.h"
#include "tests/support/StubProgram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace klubbix;

using namespace bidtest;

namespace {

// What the stand-in Customer recorded of its arguments.
QString waitForFile(const QString &path) { return QString::fromUtf8(WaitForRecordedArguments(path)); }

} // namespace

class CustomerEditorTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture log;
    QTemporaryDir programs; // a program folder holding the stand-in Customer
    QTemporaryDir empty;    // a program folder without Customer
    QString output;
    QString buildFolder;

    // Runs `start` with the program folder set to `folder`, then puts the
    // build's folder back.
    void inFolder(const QString &folder, const std::function<void()> &start)
    {
        SetProgramFolder(folder);
        start();
        SetProgramFolder(buildFolder);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        log.install();
        buildFolder = ProgramFolder();
        output = programs.path() + "/argv.txt";
        qputenv("STUB_OUTPUT", QFile::encodeName(output));
        QVERIFY(WriteArgumentRecorder(programs.path() + "/Customer"));
    }

    void init()
    {
        startEmptyAuction(log);
        QFile::remove(output);
    }

    void argumentList_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("auction");
        QTest::addColumn<QString>("received");
        QTest::newRow("auction with blanks, one argument") << "17" << "Vår  auktion 2024" << "17\nVår  auktion 2024\ndone\n";
        QTest::newRow("no auction open") << "17" << "" << "17\ndone\n";
        QTest::newRow("number with a blank stays whole") << "17 18" << "Höst" << "17 18\nHöst\ndone\n";
        QTest::newRow("shell text arrives as text") << "$(touch pwned); 1" << "a' OR '1'='1" << "$(touch pwned); 1\na' OR '1'='1\ndone\n";
    }
    void argumentList()
    {
        QFETCH(QString, customer);
        QFETCH(QString, auction);
        QFETCH(QString, received);
        gblCurrentAuction = auction;
        bool started = false;
        inFolder(programs.path(), [&] { started = StartCustomerEditor(customer); });
        QVERIFY(started);
        QCOMPARE(waitForFile(output), received);
        QCOMPARE(log.texts(), QStringList());
        QVERIFY(!QFile::exists(programs.path() + "/pwned"));
        QVERIFY(!QFile::exists("pwned"));
    }

    void missingProgramShowsTheLaunchersMessage()
    {
        bool started = true;
        inFolder(empty.path(), [&] { started = StartCustomerEditor("17"); });
        QVERIFY(!started);
        QCOMPARE(log.shown.size(), 1);
        QCOMPARE(log.shown[0].text, QString("Programmet kund inte startas. Kontrollera att programmet är installerat i "
                                            "Klubbix katalogen och försök igen."));
        QCOMPARE(log.shown[0].icon, QMessageBox::Critical);
    }

    // Each customer label starts the editor for the number in its box, and
    // does nothing while the box is empty.
    void labelsOfTheBidWindows()
    {
        frmAnbud *bids = frmAnbud::Load();
        frmTelefonbud phone;
        const QList<std::pair<QLineEdit *, ClickLabel *>> labels{{bids->tboxKöpareNr, bids->labAktionsnrText},
                                                                  {bids->tboxKöpareNr, bids->labNamn},
                                                                  {phone.TboxKundnr, phone.Label1},
                                                                  {phone.TboxKundnr, phone.labNamn}};
        for (const auto &[box, label] : labels) {
            box->clear();
            inFolder(programs.path(), [label] { Q_EMIT label->clicked(); });
            QTest::qWait(50);
            QVERIFY2(!QFile::exists(output), qPrintable(label->objectName()));

            box->setText("0042");
            inFolder(programs.path(), [label] { Q_EMIT label->clicked(); });
            QCOMPARE(waitForFile(output), "0042\n" + kAuction + "\ndone\n");
            QFile::remove(output);
        }
        inFolder(empty.path(), [&] { Q_EMIT phone.labNamn->clicked(); });
        QCOMPARE(log.shown.size(), 1);
        QCOMPARE(log.shown[0].icon, QMessageBox::Critical);
        delete bids;
    }
};

QTEST_MAIN(CustomerEditorTest)
#include "test_customer_editor.moc"
