// The picture screen and the results list, launched from the real control
// window on a real database: picture file names, one read per object, a
// missing picture; the list's pages, colours and translated left half.

#include "tests/display/DisplayTestSupport.h"
#include "display/Colours.h"
#include "display/frmDisplay3.h"
#include "display/frmLista.h"

#include "platform/ui/FlexGrid.h"
#include "platform/core/ProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

using namespace display;

namespace {

// Short alias for the fixture's auction name; every object inserted or sold in these tests goes to
// this auction.
const QString &kAuction = ControlWindowFixture::kAuction;

} // namespace

class PictureAndListTest : public QObject
{
    Q_OBJECT

private:
    // Set up in init and torn down in cleanup, so each test gets a fresh control window, database
    // and list of shown messages.
    ControlWindowFixture f_;
    // Lives for the whole test object; only its img subfolder is removed between tests, so
    // pictures from one test or data row cannot be found by the next.
    QTemporaryDir programFolder_;

    // A picture `name` in the folder img of the test's program folder.
    void writePicture(const QString &name, QSize size = QSize(40, 30))
    {
        // Needed on every call because cleanup deletes the img folder after each test.
        QDir().mkpath(programFolder_.path() + QStringLiteral("/img"));
        // The default 40 by 30 size is the one pictureFileNames expects the shown picture to have.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Qt writes no GIF; the reader goes by the content.
        QVERIFY(image.save(programFolder_.path() + QStringLiteral("/img/") + name, "PNG"));
    }

    frmDisplay3 *launchPictures()
    {
        // Clicking the real button opens the picture screen, which is then fetched from the
        // control window.
        f_.control->Command16->click();
        return f_.control->pictureScreen();
    }

    frmLista *launchList()
    {
        // Clicking the real button opens the results list, which is then fetched from the control
        // window.
        f_.control->Command9->click();
        return f_.control->resultsList();
    }

    // Collects column 1 of data rows 1 to 22, the left half of a page; with 22 more rows on the
    // right, a page holds 44 objects.
    QStringList leftNumbers(frmLista *list)
    {
        QStringList numbers;
        for (int r = 1; r <= 22; ++r)
            numbers << list->MSFlexGrid1->textMatrix(r, 1);
        return numbers;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f_.setUp());
        // Runs after the fixture is set up so picture lookups go to the temporary folder.
        SetProgramFolder(programFolder_.path());
    }
    void cleanup()
    {
        f_.tearDown();
        QDir(programFolder_.path() + QStringLiteral("/img")).removeRecursively();
    }

    void pictureFileNames_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("file");
        // The number is padded with zeros to seven characters: 7 becomes 0000007.
        QTest::newRow("whole number") << 7.0 << "0000007.gif";
        // A fractional number puts an underscore in place of the decimal point and pads to seven:
        // 12.5 becomes 00012_5.
        QTest::newRow("sub-number") << 12.5 << "00012_5.gif";
        QTest::newRow("longest whole number") << 1234567.0 << "1234567.gif";
        QTest::newRow("longest sub-number") << 12345.5 << "12345_5.gif";
        // 123456.5 would need eight characters, 123456_5, so no file matches and the picture must
        // stay hidden.
        QTest::newRow("eight characters: no file") << 123456.5 << "";
    }
    void pictureFileNames()
    {
        QFETCH(double, number);
        QFETCH(QString, file);
        DisplayObject o;
        o.number = number;
        InsertObject(kAuction, o);
        if (!file.isEmpty())
            writePicture(file);
        // A picture of the number cut to seven characters must not be taken.
        writePicture(QStringLiteral("123456_.gif"));
        frmDisplay3 *s = launchPictures();
        // Calls the poll directly instead of waiting for the timer, so each check follows exactly
        // one poll.
        s->Timer1_Timer();
        QCOMPARE(s->imgNr, number);
        QCOMPARE(s->Picture1->isVisible(), !file.isEmpty());
        if (!file.isEmpty()) {
            QCOMPARE(s->Picture1->size(), QSize(40, 30));
            // Centring is worked in twips at 15 per pixel: a 600 pixel window gives (4500 - 300) /
            // 15 = 280.
            QCOMPARE(s->Picture1->x(), (s->width() * 15 / 2 - 40 * 15 / 2) / 15);
        }
        // No error box may have been shown for any row, including the one with no file.
        QVERIFY(f_.messages.isEmpty());
    }

    // Each picture is read once per object; a missing one stays hidden until
    // the next object, and the last one stays after the final sale.
    void picturesAreReadOncePerObject()
    {
        InsertObjects(kAuction, 1, 3);
        writePicture(QStringLiteral("0000001.gif"));
        writePicture(QStringLiteral("0000003.gif"));
        frmDisplay3 *s = launchPictures();
        QCOMPARE(s->Timer3->interval(), 1000);
        // Five polls on the same current object must still cost only one picture read.
        for (int i = 0; i < 5; ++i)
            s->Timer1_Timer();
        QCOMPARE(s->picturesRead(), 1);
        QVERIFY(s->Picture1->isVisible());
        SellObject(kAuction, 1, QStringLiteral("100"));
        for (int i = 0; i < 3; ++i)
            s->Timer1_Timer();
        // The count rises for object 2 although its file is missing, so a failed read also counts
        // as the object's one read.
        QCOMPARE(s->picturesRead(), 2);
        QVERIFY(!s->Picture1->isVisible());
        // Written after object 2 was already read, so it is not picked up while 2 stays current.
        writePicture(QStringLiteral("0000002.gif")); // too late for this object
        s->Timer1_Timer();
        QVERIFY(!s->Picture1->isVisible());
        SellObject(kAuction, 2, QStringLiteral("100"));
        s->Timer1_Timer();
        QVERIFY(s->Picture1->isVisible());
        // Object 3 is now current; its asking price and its position among the three objects come
        // from this poll.
        QCOMPARE(s->Label3->text(), QStringLiteral("Utropspris: 1 000"));
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt: 3 av 3"));
        SellObject(kAuction, 3, QStringLiteral("100"));
        s->Timer1_Timer();
        // After the final sale there is no current object, so the number and position lines fall
        // back to a placeholder while the last picture stays and nothing more is read.
        QCOMPARE(s->Label2->text(), QStringLiteral("#"));
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt:#"));
        QVERIFY(s->Picture1->isVisible());
        QCOMPARE(s->picturesRead(), 3);
    }

    // The position line counts the objects the auction has at each poll.
    void theCountFollowsTheAuction()
    {
        InsertObjects(kAuction, 1, 3);
        frmDisplay3 *s = launchPictures();
        s->Timer1_Timer();
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 3"));
        // The total is counted again on each poll: adding objects 4 to 9 changes it to 9 while
        // object 1 stays current.
        InsertObjects(kAuction, 4, 9);
        s->Timer1_Timer();
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 9"));
    }

    void aFileThatIsNoPictureHidesIt()
    {
        InsertObjects(kAuction, 4, 4);
        QDir().mkpath(programFolder_.path() + QStringLiteral("/img"));
        // The file has the right name but text content; the reader goes by content, fails, and
        // hides the picture while the number is still shown.
        QFile bad(programFolder_.path() + QStringLiteral("/img/0000004.gif"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("no picture here");
        bad.close();
        frmDisplay3 *s = launchPictures();
        s->Timer1_Timer();
        QVERIFY(!s->Picture1->isVisible());
        QCOMPARE(s->Label2->text(), QStringLiteral("4"));
    }

    void listTurnsPagesAndStartsAgain()
    {
        InsertObjects(kAuction, 1, 100);
        f_.control->Slider2->setValue(20);
        frmLista *list = launchList();
        QVERIFY(list->isVisible());
        // The list opens beside the control window rather than replacing it.
        QVERIFY(f_.control->isVisible());
        QCOMPARE(list->Timer1->interval(), 1000);
        QCOMPARE(list->Label5->text(), QStringLiteral("Resultat från auktion: 2024-04-01"));
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("1"));
        QCOMPARE(list->MSFlexGrid1->textMatrix(22, 7), QStringLiteral("44"));
        // Page turns: 1 to 44, then 45 to 88, then 89 to 100, which fills left rows 1 to 12
        // (indices 0 to 11), leaving index 12 empty; the next turn starts again at 1.
        list->Timer1_Timer();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("45"));
        list->Timer1_Timer();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("89"));
        QCOMPARE(leftNumbers(list).at(11), QStringLiteral("100"));
        QCOMPARE(leftNumbers(list).at(12), QString());
        list->Timer1_Timer();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("1"));
    }

    void smallAuctionKeepsPageOneAndHighNumbersShow()
    {
        // Fifty objects: page one holds 100 to 143, page two 144 to 149, and the list then returns
        // to page one.
        InsertObjects(kAuction, 100, 149);
        frmLista *list = launchList();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("100"));
        list->Timer1_Timer();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("144"));
        list->Timer1_Timer();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("100"));
        // With 21 objects left, all fit on one page, so further polls keep showing page one.
        ExecOrFail(QStringLiteral("DELETE FROM objekt WHERE objektnr > 120"));
        list->Timer1_Timer();
        list->Timer1_Timer();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("100"));
    }

    void listStatusColoursAndLanguages()
    {
        DisplayObject unsold;
        unsold.number = 1;
        DisplayObject sold;
        sold.number = 2;
        sold.price = QStringLiteral("900");
        sold.buyer = QStringLiteral("17");
        DisplayObject back;
        back.number = 3;
        back.price = QStringLiteral("900");
        back.boughtBack = QStringLiteral("1");
        InsertObject(kAuction, unsold);
        InsertObject(kAuction, sold);
        InsertObject(kAuction, back);
        // Objects 4 to 25 fill the left half to row 22, so 23 and 24 land in rows 1 and 2 on the
        // right.
        InsertObjects(kAuction, 4, 25); // the right half starts at 23
        SellObject(kAuction, 24, QStringLiteral("50"));
        // Set before launch so the list is built with the chosen language; only the left half and
        // headings follow it.
        gblLanguageIndex = 2;
        frmLista *list = launchList();
        FlexGrid *g = list->MSFlexGrid1;
        QCOMPARE(g->textMatrix(1, 0), QStringLiteral("Unsold"));
        QCOMPARE(g->textMatrix(2, 0), QStringLiteral("Sold"));
        QCOMPARE(g->textMatrix(2, 2), QStringLiteral("17"));
        QCOMPARE(g->textMatrix(2, 4), QStringLiteral("900"));
        // A bought-back object is shown with the same status word as an unsold one.
        QCOMPARE(g->textMatrix(3, 0), QStringLiteral("Unsold"));
        QCOMPARE(g->textMatrix(0, 1), QStringLiteral("Obj.No"));
        // The right half keeps the Swedish words.
        QCOMPARE(g->textMatrix(1, 6), QStringLiteral("Osåld"));
        QCOMPARE(g->textMatrix(2, 6), QStringLiteral("Såld"));
        // Cell colours are read through the current row and column, so each pair of set calls
        // picks the cell checked next.
        g->setRow(2);
        g->setCol(6);
        QCOMPARE(g->cellForeColor(), ColorFromNumber(kRed));
        g->setRow(1);
        g->setCol(0);
        QCOMPARE(g->cellForeColor(), ColorFromNumber(kGreen));
        g->setCol(5);
        QCOMPARE(g->cellBackColor(), ColorFromNumber(12632256));
        // Row 23 lies below the 22 data rows and does not get the column's background colour.
        g->setRow(23);
        QCOMPARE(g->cellBackColor(), QColor(Qt::white));
    }

    void listPageFailureKeepsTheLastPage()
    {
        InsertObjects(kAuction, 1, 60);
        frmLista *list = launchList();
        // Renaming the table makes the page query fail; the list must keep page one, neither
        // advancing nor showing a message.
        ExecOrFail(QStringLiteral("ALTER TABLE objekt RENAME TO objekt_borta"));
        list->Timer1_Timer();
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("1"));
        ExecOrFail(QStringLiteral("ALTER TABLE objekt_borta RENAME TO objekt"));
        list->Timer1_Timer();
        // Once the table is back, the next poll moves on to the second page, 45 onward.
        QCOMPARE(leftNumbers(list).first(), QStringLiteral("45"));
        QVERIFY(f_.messages.isEmpty());
    }

    void listInformationTextAndWideWindow()
    {
        f_.control->Text4->setPlainText(QStringLiteral("Tack för i dag"));
        frmLista *list = launchList();
        QCOMPARE(list->Label34->text(), QStringLiteral("Tack för i dag"));
        // The window is resized to 1000 pixels, and processEvents lets the resize handler run
        // before the widths are read; at 15 twips per pixel that is 15000 twips, and column 3 gets
        // a quarter of it, 3750.
        list->resize(1000, 600); // 15000 twips
        QCoreApplication::processEvents();
        QCOMPARE(list->MSFlexGrid1->colWidthTwips(3), 3750);
        list->close();
        // With this box unchecked, the next list opens without the information text.
        f_.control->Check3->setChecked(false);
        list = launchList();
        QVERIFY(!list->Label34->isVisible());
    }

    void screenshot()
    {
        InsertObjects(kAuction, 1, 30);
        SellObject(kAuction, 1, QStringLiteral("900"));
        // Object 1 is sold so object 2 is current, and its larger picture fills the grab.
        writePicture(QStringLiteral("0000002.gif"), QSize(300, 200));
        frmDisplay3 *s = launchPictures();
        s->Timer1_Timer();
        frmLista *list = launchList();
        const QString out = qEnvironmentVariable("DISPLAY_SCREENSHOT");
        // Images are saved only when the variable names a folder; the visibility check runs either
        // way.
        if (!out.isEmpty()) {
            s->grab().save(out + QStringLiteral("/pictures.png"));
            list->grab().save(out + QStringLiteral("/list.png"));
        }
        QVERIFY(s->Picture1->isVisible());
    }
};

// Runs each private slot in turn, with init before it and cleanup after.
QTEST_MAIN(PictureAndListTest)
#include "test_picture_and_list.moc"
