// The start buttons of the control window: the poll and average checks of
// each screen kind, the members handed over, the background, and the control
// window hidden while a screen runs.

#include "tests/display/DisplayTestSupport.h"
#include "display/Colours.h"
#include "display/TextScreens.h"
#include "display/frmDisplay3.h"

#include "platform/core/ProgramFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace display;

namespace {

const QString kMessageA = QStringLiteral("Poll-intervall för stort!(Max 60000) eller saknas.");
const QString kMessageB = QStringLiteral("Poll-intervall för stort!(Max 60000), saknas eller felaktigt.");
// kMessageC is the advanced screen's refusal of the average box, and the screen stays closed.
// kMessageD comes from the other two screens, which per averageCheck_data still open afterwards
// with a count of 0.
const QString kMessageC = QStringLiteral("Intervall i meddeltidsberäkningen felaktigt.");
const QString kMessageD = QStringLiteral("Värde för meddeltidsberäkning felaktigt.");

} // namespace

// init sets up a fresh control window for every row and cleanup tears it down, so recorded
// messages and opened screens never carry over from one row to the next.
class LaunchTest : public QObject
{
    Q_OBJECT

private:
    ControlWindowFixture f_;

    // The button and screen of a kind: "Avancerad", "Enkel" or "Bilder".
    QPushButton *button(const QString &kind)
    {
        // Any kind other than "Avancerad" or "Enkel" falls through to Command16, so a misspelt
        // kind would quietly test the picture screen.
        return kind == QLatin1String("Avancerad") ? f_.control->Command1
               : kind == QLatin1String("Enkel")   ? f_.control->Command14
                                                  : f_.control->Command16;
    }
    // This must pair with button(): each kind maps to the screen that kind's button opens, with
    // the same fall-through to the picture screen.
    LiveScreen *screen(const QString &kind)
    {
        if (kind == QLatin1String("Avancerad"))
            return f_.control->displayScreen();
        if (kind == QLatin1String("Enkel"))
            return f_.control->simpleScreen();
        return f_.control->pictureScreen();
    }

private Q_SLOTS:
    void init() { QVERIFY(f_.setUp()); }
    void cleanup() { f_.tearDown(); }

    void pollCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("poll");
        // The message column decides the path taken in pollCheck: empty means the launch succeeds
        // and interval is the value the screen receives.
        QTest::addColumn<QString>("message"); // empty: the screen opens
        QTest::addColumn<int>("interval");
        for (const QString &kind : {QStringLiteral("Avancerad"), QStringLiteral("Enkel"), QStringLiteral("Bilder")}) {
            const QString refused = kind == QLatin1String("Avancerad") ? kMessageA : kMessageB;
            QTest::newRow(qPrintable(kind + ": 4000")) << kind << "4000" << "" << 4000;
            // Both "0" and an empty box are accepted and hand over an interval of 0.
            QTest::newRow(qPrintable(kind + ": 0")) << kind << "0" << "" << 0;
            QTest::newRow(qPrintable(kind + ": empty")) << kind << "" << "" << 0;
            QTest::newRow(qPrintable(kind + ": no number")) << kind << "4a" << refused << 0;
            // A decimal comma is read as a number: "2,5" is accepted and handed over as 2.
            QTest::newRow(qPrintable(kind + ": decimals rounded")) << kind << "2,5" << "" << 2;
            QTest::newRow(qPrintable(kind + ": blanks only"))
                << kind << "  " << (kind == QLatin1String("Avancerad") ? QString() : kMessageB) << 0;
        }
    }
    void pollCheck()
    {
        QFETCH(QString, kind);
        QFETCH(QString, poll);
        QFETCH(QString, message);
        QFETCH(int, interval);
        f_.control->tboxPoll->setText(poll);
        button(kind)->click();
        LiveScreen *s = screen(kind);
        // The busy cursor must be gone after every click, whether the launch was accepted or
        // refused.
        QVERIFY(!QApplication::overrideCursor());
        if (message.isEmpty()) {
            QVERIFY(f_.messages.isEmpty());
            QVERIFY(s->isVisible());
            QVERIFY(!f_.control->isVisible());
            QCOMPARE(s->pollInterv, interval);
            // An accepted screen must receive the auction name set up by the fixture.
            QCOMPARE(s->auktionsNamn, ControlWindowFixture::kAuction);
        } else {
            // A refused launch shows exactly one box, titled "Info" with the information icon. The
            // screen is neither visible nor loaded, and the control window stays shown.
            QCOMPARE(f_.messages.size(), 1);
            QCOMPARE(f_.messages[0].text, message);
            QCOMPARE(f_.messages[0].title, QStringLiteral("Info"));
            QCOMPARE(f_.messages[0].icon, QMessageBox::Information);
            QVERIFY(!s->isVisible());
            QVERIFY(!s->isLoaded());
            QVERIFY(f_.control->isVisible());
        }
    }

    // The limit: the integer part is tested, the value handed over rounded.
    void pollLimit_data()
    {
        QTest::addColumn<QString>("poll");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("interval");
        QTest::newRow("60000") << "60000" << true << 60000;
        // "60000,9" passes because only its integer part, 60000, is held against the limit; the
        // rounded value 60001 is what gets handed over.
        QTest::newRow("60000,9") << "60000,9" << true << 60001;
        QTest::newRow("60001") << "60001" << false << 0;
    }
    void pollLimit()
    {
        QFETCH(QString, poll);
        QFETCH(bool, accepted);
        QFETCH(int, interval);
        // The box takes four characters when typed; the stored value may
        // be longer.
        f_.control->tboxPoll->setMaxLength(10);
        f_.control->tboxPoll->setText(poll);
        f_.control->Command14->click();
        QCOMPARE(f_.control->simpleScreen()->isVisible(), accepted);
        if (accepted)
            QCOMPARE(f_.control->simpleScreen()->pollInterv, interval);
        else
            QCOMPARE(f_.messages.value(0).text, kMessageB);
    }

    void averageCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opens");
        // count is the expected antalObjektIArray, and it is 0 for every row where the launch is
        // refused.
        QTest::addColumn<int>("count");
        for (const QString &kind : {QStringLiteral("Avancerad"), QStringLiteral("Enkel"), QStringLiteral("Bilder")}) {
            const bool advanced = kind == QLatin1String("Avancerad");
            QTest::newRow(qPrintable(kind + ": 20")) << kind << "20" << "" << true << 20;
            QTest::newRow(qPrintable(kind + ": no number"))
                << kind << "tjugo" << (advanced ? kMessageC : kMessageD) << !advanced << 0;
            // 99999 does not fit a qint16, whose maximum is 32767, so all three kinds refuse it
            // with the same message naming the number and stay closed.
            QTest::newRow(qPrintable(kind + ": beyond 16 bits"))
                << kind << "99999" << "Talet ryms inte i fältet: 99999" << false << 0;
        }
    }
    void averageCheck()
    {
        QFETCH(QString, kind);
        QFETCH(QString, average);
        QFETCH(QString, message);
        QFETCH(bool, opens);
        QFETCH(int, count);
        f_.control->tboxAntalObjekt->setText(average);
        button(kind)->click();
        LiveScreen *s = screen(kind);
        QCOMPARE(s->isVisible(), opens);
        // The screen and the control window are expected to have opposite visibility in every row.
        QCOMPARE(f_.control->isVisible(), !opens);
        QCOMPARE(s->antalObjektIArray, qint16(count));
        QCOMPARE(f_.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(f_.messages[0].text, message);
        QVERIFY(!QApplication::overrideCursor());
    }

    void background_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::newRow("colour") << "Bakgrundsfärg" << false;
        QTest::newRow("picture") << "Granit" << true;
        QTest::newRow("missing file") << "Tegel" << false;
        QTest::newRow("unsafe name") << "../Granit" << false;
        QTest::newRow("backslash") << "x\\Granit" << false;
    }
    void background()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QTemporaryDir folder;
        SetProgramFolder(folder.path() + QStringLiteral("/prog"));
        QDir().mkpath(folder.path() + QStringLiteral("/prog"));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::green);
        // PNG data is saved under a .gif name; the test expects it to be loaded as the background
        // picture either way.
        QVERIFY(image.save(folder.path() + QStringLiteral("/prog/backGranit.gif"), "PNG"));
        QVERIFY(image.save(folder.path() + QStringLiteral("/backGranit.gif"), "PNG"));
        // Colour 255 is expected as the screen's background only when "Bakgrundsfärg" is chosen;
        // every other name expects kBlue.
        f_.control->Text3->SetBackColor(255);
        f_.control->Combo1->setEditText(name);
        f_.control->Command1->click();
        frmDisplay *s = f_.control->displayScreen();
        QVERIFY(s->isVisible());
        QCOMPARE(s->backgroundPicture().isNull(), !picture);
        QCOMPARE(s->backColor(), name == QStringLiteral("Bakgrundsfärg") ? 255 : kBlue);
        SetProgramFolder(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR));
    }

    void closingAScreenShowsTheControlWindowAgain()
    {
        f_.control->Slider1->setValue(20);
        f_.control->lstGammalAuktion->setCurrentRow(0);
        // Double-clicking the first past auction opens the advanced screen the same way Command1
        // does.
        Q_EMIT f_.control->lstGammalAuktion->itemDoubleClicked(f_.control->lstGammalAuktion->item(0));
        frmDisplay *s = f_.control->displayScreen();
        QVERIFY(s->isVisible());
        QVERIFY(!f_.control->isVisible());
        QCOMPARE(s->Timer2->interval(), 10);
        // Closing the screen must show the control window again, unload the screen and stop its
        // blink timer.
        s->close();
        QVERIFY(f_.control->isVisible());
        QVERIFY(!s->isLoaded());
        QVERIFY(!s->Timer3->isActive());
        // The list leaves the control window visible.
        f_.control->Command9->click();
        QVERIFY(f_.control->isVisible());
    }

    // A fresh install: empty boxes, the launch refused; the standard values,
    // and the screen launched then follows every save of the sale.
    void aLaunchAfterARefusedOneFollowsTheSale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("average");
        QTest::newRow("Avancerad, average refused") << "Avancerad" << "";
        QTest::newRow("Enkel, average beyond 16 bits") << "Enkel" << "99999";
    }
    void aLaunchAfterARefusedOneFollowsTheSale()
    {
        QFETCH(QString, kind);
        QFETCH(QString, average);
        // Three objects and a selected auction, with an empty poll box; each row's average value
        // makes the first launch fail.
        InsertObjects(f_.kAuction, 1, 3);
        f_.control->lstGammalAuktion->setCurrentRow(0);
        f_.control->tboxPoll->setText(QString());
        f_.control->tboxAntalObjekt->setText(average);
        button(kind)->click();
        QCOMPARE(f_.messages.size(), 1);
        LiveScreen *s = screen(kind);
        QVERIFY(!s->isVisible());
        // A refused launch must not start the poll timer.
        QVERIFY(!s->Timer1->isActive());

        f_.control->Command10->click(); // "Använd standard värden"
        button(kind)->click();
        // After the standard values are loaded, the launch succeeds with no further message and
        // polls every 4000.
        QCOMPARE(f_.messages.size(), 1);
        QVERIFY(s->isVisible());
        QVERIFY(s->Timer1->isActive());
        QCOMPARE(s->Timer1->interval(), 4000);
        auto *text = dynamic_cast<TextScreen *>(s);
        QVERIFY(text);
        QLabel *current = text->Label2;
        QTRY_COMPARE(current->text(), QStringLiteral("1"));

        // A hammer price committed by the clerk's program. The regular poll
        // is stopped, so that only the check for changes can move the
        // screen, however long the machine takes.
        s->Timer1->stop();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("clerk"));
            other.setDatabaseName(QString::fromLatin1(kDataSourceName));
            QVERIFY(other.open());
            QSqlQuery update(other);
            QVERIFY(update.prepare(
                QStringLiteral("UPDATE objekt SET pris = '700' WHERE auktionsnamn = ? AND objektnr = 1")));
            update.addBindValue(f_.kAuction);
            QVERIFY(update.exec());
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("clerk"));
        // With Timer1 stopped, only the change check can move the current object from 1 to 2 once
        // the price is committed.
        QTRY_COMPARE(current->text(), QStringLiteral("2"));
    }
};

// QTEST_MAIN runs every private slot as a test. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(LaunchTest)
#include "test_launch.moc"
