// The live text screens launched from the real control window on a real
// database: the poll as a table of database states, the object below the
// current one, the selling speed on a fake clock, the blink, the banner, the
// resize rules, the quick change check and a database that cannot be read;
// on both engines, the text screens, the results list and the slideshow
// following objects added at another workstation.

#include "tests/display/DisplayTestSupport.h"
#include "display/Colours.h"
#include "display/TextScreens.h"
#include "display/frmLista.h"
#include "display/frmPreview.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "tests/support/OtherWorkstation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace display;

namespace {

const QString &kAuction = ControlWindowFixture::kAuction;

QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Objects with the given numbers, ordinary and unsold, described "Objekt n",
// registered at another workstation (an import there).
void InsertElsewhere(const QList<double> &numbers)
{
    OtherWorkstation importer;
    QVERIFY(importer.opened());
    QSqlQuery insert(importer.db());
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, typ)"
                                          " VALUES (?, ?, ?, '0', 'V')")));
    for (const double n : numbers) {
        insert.addBindValue(kAuction);
        insert.addBindValue(n);
        insert.addBindValue(QStringLiteral("Objekt %1").arg(n));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
}

QList<double> Numbers(int first, int last)
{
    QList<double> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}

} // namespace

class LiveScreensTest : public QObject
{
    Q_OBJECT

private:
    ControlWindowFixture f_;
    FakeClock clock_;

    frmDisplay *launchAdvanced()
    {
        f_.control->Command1->click();
        frmDisplay *screen = f_.control->displayScreen();
        screen->setClock(&clock_);
        return screen;
    }

private Q_SLOTS:
    // The cases with engine rows open theirs, the others SQLite.
    void init()
    {
        REQUIRE_TEST_SERVER(RowEngine());
        QVERIFY(f_.setUp(1, RowEngine()));
    }
    void cleanup() { f_.tearDown(); }

    // Database states and what one poll shows.
    void pollShowsTheAuctionState_data()
    {
        QTest::addColumn<QList<DisplayObject>>("objects");
        QTest::addColumn<QStringList>("current");  // number, description, estimate, marker, position line
        QTest::addColumn<QStringList>("coming");   // the three coming numbers
        QTest::addColumn<QStringList>("previous"); // number, description, price, status

        auto object = [](double number, const QString &price = QStringLiteral("0")) {
            DisplayObject o;
            o.number = number;
            o.description = QStringLiteral("Objekt ") + QString::number(number);
            o.price = price;
            return o;
        };
        QList<DisplayObject> fresh{object(1), object(2), object(3), object(4), object(5)};
        QTest::newRow("first object current: previous is #")
            << fresh << QStringList{"1", "Objekt 1", "1 000", "", "Aktuellt objekt: 1 av 5"}
            << QStringList{"2", "3", "4"} << QStringList{"#", "#", "#", ""};

        QList<DisplayObject> twoSold{object(1, "500"), object(2, "12500"), object(3), object(4)};
        QTest::newRow("two sold: previous sold, fewer coming")
            << twoSold << QStringList{"3", "Objekt 3", "1 000", "", "Aktuellt objekt: 3 av 4"}
            << QStringList{"4", "#", "#"} << QStringList{"2", "Objekt 2", "12 500", "Såld"};

        QList<DisplayObject> bidOnlyBelow{object(1, "500"), object(2), object(3)};
        bidOnlyBelow[1].type = QStringLiteral("A");
        QTest::newRow("bid-only object just below the current one")
            << bidOnlyBelow << QStringList{"3", "Objekt 3", "1 000", "", "Aktuellt objekt: 3 av 3"}
            << QStringList{"#", "#", "#"} << QStringList{"#", "#", "#", ""};

        QList<DisplayObject> subNumbers{object(12, "100"), object(12.1), object(13)};
        subNumbers[1].droit = QStringLiteral("Droit De Suite");
        subNumbers[1].estimate = QString();
        QTest::newRow("12,1 current, droit de suite, no estimate")
            << subNumbers << QStringList{"12,1", "Objekt 12.1", "", "DroitDeSuite", "Aktuellt objekt: 12,1 av 3"}
            << QStringList{"13", "#", "#"} << QStringList{"12", "Objekt 12", "100", "Såld"};

        QList<DisplayObject> boughtBack{object(1), object(2)};
        boughtBack[0].boughtBack = QStringLiteral("1");
        boughtBack[1].droit = QVariant();
        QTest::newRow("bought back at price 0 is unsold, null droit de suite")
            << boughtBack << QStringList{"2", "Objekt 2", "1 000", "", "Aktuellt objekt: 2 av 2"}
            << QStringList{"#", "#", "#"} << QStringList{"1", "Objekt 1", "0", "Osåld"};
    }
    void pollShowsTheAuctionState()
    {
        QFETCH(QList<DisplayObject>, objects);
        QFETCH(QStringList, current);
        QFETCH(QStringList, coming);
        QFETCH(QStringList, previous);
        for (DisplayObject o : objects) {
            o.description = o.description.replace(u',', u'.');
            InsertObject(kAuction, o);
        }
        frmDisplay *s = launchAdvanced();
        QVERIFY(s->isVisible());
        s->Timer1_Timer();
        QCOMPARE((QStringList{s->Label2->text(), s->Label4->text(), s->Label3->text(), s->Label27->text(),
                              s->Label31->text()}),
                 current);
        QCOMPARE((QStringList{s->findChild<QLabel *>("Label9")->text(), s->findChild<QLabel *>("Label15")->text(),
                              s->findChild<QLabel *>("Label23")->text()}),
                 coming);
        QCOMPARE((QStringList{s->Label20->text(), s->Label17->text(), s->Label19->text(), s->Label32->text()}),
                 previous);
        if (previous[3] == QStringLiteral("Såld"))
            QCOMPARE(TextColour(s->Label32), ColorFromNumber(kRed));
        if (previous[3] == QStringLiteral("Osåld"))
            QCOMPARE(TextColour(s->Label32), ColorFromNumber(kGreen));
        QVERIFY(f_.messages.isEmpty());
    }

    // When everything is sold the fields turn to "#" and the previous row is
    // looked up with the number kept from the last poll that had a current
    // object.
    void everythingSoldKeepsThePreviousNumber()
    {
        InsertObjects(kAuction, 1, 2);
        frmDisplay *s = launchAdvanced();
        s->Timer1_Timer();
        SellObject(kAuction, 1, QStringLiteral("300"));
        s->Timer1_Timer();
        QCOMPARE(s->Label20->text(), QStringLiteral("1"));
        SellObject(kAuction, 2, QStringLiteral("400"));
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("#"));
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt:#"));
        QCOMPARE(s->Label27->text(), QString());
        QCOMPARE(s->Label20->text(), QStringLiteral("1"));
        QCOMPARE(s->Label19->text(), QStringLiteral("300"));
        QCOMPARE(s->previousNumber(), 1.0);
    }

    void previousObjektnr_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below the lowest") << 1.0 << "";
        QTest::newRow("whole number") << 3.0 << "2";
        QTest::newRow("sub-number below a whole one") << 13.0 << "12,1";
        QTest::newRow("sub-number itself") << 12.1 << "12";
        QTest::newRow("a number that is no object") << 100.0 << "13";
    }
    void previousObjektnr()
    {
        QFETCH(double, number);
        QFETCH(QString, expected);
        for (double n : {1.0, 2.0, 12.0, 12.1, 13.0}) {
            DisplayObject o;
            o.number = n;
            o.type = n == 2.0 ? QStringLiteral("A") : QStringLiteral("V");
            InsertObject(kAuction, o);
        }
        // Another auction's objects never count.
        DisplayObject other;
        other.number = 0.5;
        InsertObject(QStringLiteral("Höstauktion"), other);
        QString previous = QStringLiteral("x");
        QVERIFY(display::previousObjektnr(number, kAuction, previous));
        QCOMPARE(previous, expected);
    }

    // The speed line: seconds per object over the latest n changes, up to now.
    void sellingSpeedLine_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("line");
        QTest::newRow("n = 1 after two objects") << 1 << 2 << "Försäljningshastighet för tillfället: 25 sek/objekt";
        QTest::newRow("n = 1 after one object: nothing yet") << 1 << 1 << "";
        QTest::newRow("n = 20 after 21 objects") << 20 << 21 << "Försäljningshastighet för tillfället: 29 sek/objekt";
        QTest::newRow("n = 20 after 20 objects: nothing yet") << 20 << 20 << "";
        QTest::newRow("n = 0 never") << 0 << 21 << "";
    }
    void sellingSpeedLine()
    {
        QFETCH(int, n);
        QFETCH(int, changes);
        QFETCH(QString, line);
        InsertObjects(kAuction, 1, 30);
        f_.control->tboxAntalObjekt->setText(QString::number(n));
        frmDisplay *s = launchAdvanced();
        QCOMPARE(s->antalObjektIArray, qint16(n));
        // Each object stays current for 30 seconds, over several polls.
        for (int i = 1; i <= changes; ++i) {
            for (int poll = 0; poll < 3; ++poll) {
                s->Timer1_Timer();
                clock_.now += 10;
            }
            if (i < changes)
                SellObject(kAuction, i, QStringLiteral("100"));
        }
        clock_.now -= 5; // now: 25 s after the latest change
        s->Timer1_Timer();
        QCOMPARE(s->Label35->text(), line);
    }

    // The clock runs on past midnight: an auction over midnight keeps a
    // positive speed.
    void sellingSpeedAcrossMidnight()
    {
        SellingSpeed speed;
        speed.Record(1, 86390);
        speed.Record(2, 86400 + 20);
        QCOMPARE(speed.Figure(1, 86400 + 50), std::optional<int>(30));
        // The same object over ten polls is one change.
        for (int i = 0; i < 10; ++i)
            speed.Record(2, 86400 + 30 + i);
        QCOMPARE(speed.Figure(1, 86400 + 50), std::optional<int>(30));
        QCOMPARE(speed.Figure(2, 86400 + 50), std::nullopt);
        QCOMPARE(speed.Figure(21, 86400 + 50), std::nullopt);
        QCOMPARE(speed.Figure(-1, 86400 + 50), std::nullopt);
    }

    void blinkHidesFirst()
    {
        InsertObjects(kAuction, 1, 3);
        frmDisplay *s = launchAdvanced();
        QCOMPARE(s->Timer3->interval(), 600);
        QVERIFY(s->Timer3->isActive());
        QVERIFY(s->Label2->isVisible());
        s->Timer3_Timer();
        QVERIFY(!s->Label2->isVisible());
        s->Timer3_Timer();
        QVERIFY(s->Label2->isVisible());
    }

    void bannerMovesLeftAndWraps()
    {
        f_.control->txtLCDText->setPlainText(QStringLiteral("  Välkomna  "));
        f_.control->Slider1->setValue(15);
        frmDisplay *s = launchAdvanced();
        QCOMPARE(s->Label5->text(), QStringLiteral("  Välkomna  "));
        QCOMPARE(s->Label5->width(), Px(8 * 250)); // 250 twips a character, trimmed
        QCOMPARE(s->Timer2->interval(), 60);
        QVERIFY(s->Timer2->isActive());
        const int start = s->Label5->x();
        s->Timer2_Timer();
        QCOMPARE(s->Label5->x(), start - Px(70));
        // Its right end passes the left edge: it enters again from the right.
        int ticks = 0;
        while (s->Label5->x() <= start && ++ticks < 1000)
            s->Timer2_Timer();
        QCOMPARE(s->Label5->x(), s->width());
        QVERIFY(ticks + 1 > (start + s->Label5->width()) / Px(70));
    }

    void bannerAndInformationTextOff()
    {
        f_.control->Check1->setChecked(false);
        f_.control->Check2->setChecked(false);
        frmDisplay *s = launchAdvanced();
        QVERIFY(!s->Timer2->isActive());
        QVERIFY(!s->Label5->isVisible());
        QVERIFY(!s->Label34->isVisible());
        s->close();
        // A new launch starts from the design again.
        f_.control->Check1->setChecked(true);
        f_.control->Check2->setChecked(true);
        f_.control->tboxInformationstext->setPlainText(QStringLiteral("Kaffe i pausen"));
        launchAdvanced();
        QVERIFY(s->Label5->isVisible());
        QCOMPARE(s->Label34->text(), QStringLiteral("Kaffe i pausen"));
        QVERIFY(s->Label34->isVisible());
    }

    void resizeFollowsTheWindowWidth()
    {
        frmDisplay *s = launchAdvanced();
        s->resize(900, 700);
        QCoreApplication::processEvents();
        QCOMPARE(s->Label4->width(), Px(Twips(900) - 1000));
        QCOMPARE(s->Shape1->width(), Px(Twips(900) - 300));
        // A tiny window skips the rules that would give negative widths.
        const int before = s->Label4->width();
        s->resize(40, 300);
        QCoreApplication::processEvents();
        QCOMPARE(s->Label4->width(), before);
        QCOMPARE(s->Label34->width(), Px(Twips(40) - 400));
    }

    void colours()
    {
        f_.control->Text1->SetBackColor(255);
        f_.control->Text2->SetBackColor(65280);
        frmDisplay *s = launchAdvanced();
        QCOMPARE(s->VanligColor.toInt(), 255);
        QCOMPARE(s->HighLightColor.toInt(), 65280);
        QCOMPARE(TextColour(s->Label2), ColorFromNumber(65280));
        QCOMPARE(TextColour(s->Label35), ColorFromNumber(65280));
        QCOMPARE(TextColour(s->Label19), ColorFromNumber(255));
        QCOMPARE(TextColour(s->findChild<QLabel *>("label28")), ColorFromNumber(255));
        QCOMPARE(TextColour(s->Label5), ColorFromNumber(kLightBlue));
    }

    // A price saved by another program (a process of its own) shows before
    // the next regular poll, on the SQLite file and on the database server.
    void aSaleElsewhereShowsAtOnce_data() { AddEngineRows(); }
    void aSaleElsewhereShowsAtOnce()
    {
        QFETCH(SqlEngine, engine);
        QVERIFY(IsOpenOn(engine));
        InsertObjects(kAuction, 1, 3);
        f_.control->tboxPoll->setText(QStringLiteral("9999"));
        frmDisplay *s = launchAdvanced();
        QVERIFY(s->changeCheck->isActive());
        QCOMPARE(s->Timer1->interval(), 9999);
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("1"));
        // Without the regular poll only the check for changes can move the
        // screen, however long the machine takes.
        s->Timer1->stop();
        // The clerk's workstation: a process of its own on the same data
        // source, saving the price as the object view does.
        QProcess clerk;
        clerk.start(QStringLiteral(KLUBBIX_PROBE), {QStringLiteral("hammer"), kAuction, QStringLiteral("1"),
                                                    QStringLiteral("700")});
        QVERIFY(clerk.waitForFinished(60000));
        QCOMPARE(clerk.readAllStandardOutput().trimmed(), QByteArray("saved"));
        QTRY_COMPARE(s->Label19->text(), QStringLiteral("700"));
        QCOMPARE(s->Label2->text(), QStringLiteral("2"));
    }

    // The position line counts the auction's objects as they are at each
    // poll: an import at another workstation and a deletion show at the next
    // poll, on both text screens and on both engines.
    void theCountFollowsTheAuction_data() { AddEngineRows(); }
    void theCountFollowsTheAuction()
    {
        QFETCH(SqlEngine, engine);
        QVERIFY(IsOpenOn(engine));
        InsertObjects(kAuction, 1, 5);
        f_.control->tboxPoll->setText(QStringLiteral("9999"));
        frmDisplay *advanced = launchAdvanced();
        advanced->Timer1_Timer();
        QCOMPARE(advanced->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 5"));
        advanced->close();
        f_.control->Command14->click();
        frmDisplay2 *simple = f_.control->simpleScreen();
        simple->Timer1_Timer();
        QCOMPARE(simple->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 5"));

        InsertElsewhere(Numbers(6, 40));
        simple->Timer1_Timer();
        QCOMPARE(simple->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 40"));
        simple->close();
        advanced = launchAdvanced();
        advanced->Timer1_Timer();
        QCOMPARE(advanced->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 40"));
        ExecOrFail(QStringLiteral("DELETE FROM objekt WHERE objektnr > 10"));
        advanced->Timer1_Timer();
        QCOMPARE(advanced->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 10"));
        QVERIFY(f_.messages.isEmpty());
    }

    // The results list pages through the objects the auction has at each
    // tick: objects imported at another workstation get their pages, and
    // after a deletion the list starts again at the new end.
    void theResultsListFollowsTheAuction_data() { AddEngineRows(); }
    void theResultsListFollowsTheAuction()
    {
        QFETCH(SqlEngine, engine);
        QVERIFY(IsOpenOn(engine));
        InsertObjects(kAuction, 1, 30);
        f_.control->Command9->click();
        frmLista *list = f_.control->resultsList();
        const auto firstLeft = [list] { return list->MSFlexGrid1->textMatrix(1, 1); };
        QCOMPARE(firstLeft(), QStringLiteral("1"));
        list->Timer1_Timer();
        QCOMPARE(firstLeft(), QStringLiteral("1"));

        InsertElsewhere(Numbers(31, 100));
        const QStringList pages{"45", "89", "1", "45"};
        for (const QString &first : pages) {
            list->Timer1_Timer();
            QCOMPARE(firstLeft(), first);
        }
        QCOMPARE(list->MSFlexGrid1->textMatrix(22, 7), QStringLiteral("88"));

        ExecOrFail(QStringLiteral("DELETE FROM objekt WHERE objektnr > 50"));
        list->Timer1_Timer();
        QCOMPARE(firstLeft(), QStringLiteral("1"));
        QVERIFY(f_.messages.isEmpty());
    }

    // The slideshow follows the auction's objects at each slide: objects
    // imported at another workstation come in this round, in number order
    // after the one shown, and the status line counts them; an object deleted
    // meanwhile is passed over.
    void theSlideshowFollowsTheAuction_data() { AddEngineRows(); }
    void theSlideshowFollowsTheAuction()
    {
        QFETCH(SqlEngine, engine);
        QVERIFY(IsOpenOn(engine));
        InsertObjects(kAuction, 1, 6);
        f_.control->cmdPreview->click();
        frmPreview *show = f_.control->slideshow();
        for (int i = 1; i <= 4; ++i)
            show->Timer1_Timer();
        QCOMPARE(show->Label31->text(), QStringLiteral("Aktuellt objekt: 4 av 6"));

        InsertElsewhere(Numbers(7, 21) << 4.5);
        QStringList shown;
        for (int i = 0; i < 19; ++i) {
            show->Timer1_Timer();
            shown << show->Label31->text().remove(QStringLiteral("Aktuellt objekt: "));
        }
        QStringList expected{"4,5 av 22"};
        for (int n = 5; n <= 21; ++n)
            expected << QStringLiteral("%1 av 22").arg(n);
        expected << QStringLiteral("1 av 22");
        QCOMPARE(shown, expected);

        ExecOrFail(QStringLiteral("DELETE FROM objekt WHERE objektnr = 2"));
        show->Timer1_Timer();
        QCOMPARE(show->Label31->text(), QStringLiteral("Aktuellt objekt: 3 av 21"));
        QCOMPARE(show->Label4->text(), QStringLiteral("Objekt 3"));
        QVERIFY(f_.messages.isEmpty());
    }

    void pollIntervalZeroNeverPollsAndNegativeFailsTheLoad()
    {
        InsertObjects(kAuction, 1, 3);
        frmDisplay *s = launchAdvanced();
        QVERIFY(!s->Timer1->isActive());
        QVERIFY(!s->changeCheck->isActive());
        QCOMPARE(s->Label2->text(), QStringLiteral("#"));
        s->close();
        f_.control->tboxPoll->setText(QStringLiteral("-1"));
        launchAdvanced();
        QCOMPARE(f_.messages.size(), 1);
        QCOMPARE(f_.messages[0].text, QStringLiteral("Ogiltigt poll-intervall: -1"));
        QVERIFY(!s->Timer1->isActive());
        QVERIFY(!s->Timer3->isActive());
    }

    // A poll that cannot read the database keeps what the fields showed.
    void unreadableDatabaseKeepsTheFields()
    {
        InsertObjects(kAuction, 1, 3);
        SellObject(kAuction, 1, QStringLiteral("250"));
        frmDisplay *s = launchAdvanced();
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("2"));
        ExecOrFail(QStringLiteral("ALTER TABLE objekt RENAME TO objekt_borta"));
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("2"));
        QCOMPARE(s->Label19->text(), QStringLiteral("250"));
        QVERIFY(f_.messages.isEmpty());
        ExecOrFail(QStringLiteral("ALTER TABLE objekt_borta RENAME TO objekt"));
    }

    void simpleScreenShowsPreviousAndCurrent()
    {
        InsertObjects(kAuction, 1, 3);
        SellObject(kAuction, 1, QStringLiteral("1500"));
        f_.control->Command14->click();
        frmDisplay2 *s = f_.control->simpleScreen();
        QVERIFY(s->isVisible());
        QVERIFY(!f_.control->isVisible());
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("2"));
        QCOMPARE(s->Label20->text(), QStringLiteral("1"));
        QCOMPARE(s->Label19->text(), QStringLiteral("1 500"));
        QCOMPARE(s->Label32->text(), QStringLiteral("Såld"));
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt: 2 av 3"));
        s->resize(600, 500);
        QCoreApplication::processEvents();
        QCOMPARE(s->Shape4->height(), Px(Twips(500) - 3800));
        s->close();
        QVERIFY(f_.control->isVisible());
    }

    void screenshot()
    {
        InsertObjects(kAuction, 1, 6);
        SellObject(kAuction, 1, QStringLiteral("1500"));
        f_.control->txtLCDText->setPlainText(QStringLiteral("Välkommen till vårens auktion"));
        f_.control->tboxInformationstext->setPlainText(QStringLiteral("Visning från kl 10"));
        frmDisplay *s = launchAdvanced();
        s->Timer1_Timer();
        const QString out = qEnvironmentVariable("DISPLAY_SCREENSHOT");
        if (!out.isEmpty()) {
            s->grab().save(out + QStringLiteral("/advanced.png"));
            s->close();
            f_.control->Command14->click();
            f_.control->simpleScreen()->Timer1_Timer();
            f_.control->simpleScreen()->grab().save(out + QStringLiteral("/simple.png"));
        }
        QCOMPARE(s->Label2->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(LiveScreensTest)
#include "test_live_screens_pg.moc"
