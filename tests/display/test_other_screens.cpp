// The big-numbers screen, the movie screen, the slideshow and the
// auctioneer's overview, launched from the real control window on a real
// database: the current object, the blink, the movies handed over (to a
// recorder, and once to the real player), the slideshow's steps and the
// overview's grid, banner and speed.

#include "tests/display/DisplayTestSupport.h"
#include "display/Colours.h"
#include "display/PanelScreens.h"
#include "display/frmAuktionist.h"
#include "display/frmMediaPlayer.h"
#include "display/frmPreview.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace display;

namespace {

// Every helper below inserts into this auction, and launchAndClose expects each screen to take it
// over as its auction name.
const QString &kAuction = ControlWindowFixture::kAuction;

// The description copies the number with a decimal comma, so Object(12.5) gets "Objekt 12,5", the
// way the screens print numbers. A price of "0" is the default because, as bigNumbersCurrentObject
// shows, "0" leaves an object current while an empty price or "100" does not.
DisplayObject Object(double number, const QString &price = QStringLiteral("0"))
{
    DisplayObject o;
    o.number = number;
    o.description = QStringLiteral("Objekt ") + QString::number(number).replace(u'.', u',');
    o.price = price;
    return o;
}

// A player that only records what it is given; it can be told to fail.
class RecordingPlayer : public MoviePlayer
{
public:
    QWidget *widget() override { return &view_; }
    void setStretch(bool stretch) override { stretched = stretch; }
    // Each path is recorded before any failure. failNext is cleared before failed() is called, so
    // only one hand-over fails. movieHandOver then checks that the player stays hidden until a
    // later hand-over goes through.
    void play(const QString &path) override
    {
        played << path;
        if (failNext) {
            failNext = false;
            failed();
        }
    }
    // Only counted: movieHandOver expects exactly one stop for each close of the movie screen.
    void stop() override { ++stops; }
    QStringList played;
    int stops = 0;
    bool stretched = false;
    bool failNext = false;

private:
    // Owned by the screen once handed over.
    QWidget &view_ = *new QWidget;
};

// Customer 7 bids on an object of kAuction. In overviewGrid, three bids of 900, 12000 and 3000 on
// one object must show as "12 000" and "3 000": the two highest, highest first.
void InsertBid(double number, const QString &price)
{
    ExecOrFail(QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('7', ?, ?, ?)"),
               {number, price, kAuction});
}

// The note is left empty. overviewGrid expects a telephone bid to put a picture in column 0 of
// that object's row.
void InsertPhoneBid(double number)
{
    ExecOrFail(QStringLiteral("INSERT INTO telefon_bud (kundnr, objektnummer, notering, auktionsnamn) VALUES (7, ?, '', ?)"),
               {number, kAuction});
}

// Reads every column of one grid row, so a whole row can be compared in one QCOMPARE.
QStringList GridRow(FlexGrid *g, int row)
{
    QStringList cells;
    for (int col = 0; col < g->cols(); ++col)
        cells << g->textMatrix(row, col);
    return cells;
}

} // namespace

// Each test function gets a fresh control window and database from init(), drives a screen's timer
// slots by hand, and checks labels, grid cells and the fixture's message list.
class OtherScreensTest : public QObject
{
    Q_OBJECT

private:
    // The fixture gives the control window, the database and the list of messages the program
    // showed. Most tests end by checking that this list is empty.
    ControlWindowFixture f_;
    // The fake time handed to the overview; overviewSpeed advances it by hand between polls.
    FakeClock clock_;
    // Set as the program folder, so img/ and movie/ paths resolve under it. It outlives the single
    // test functions, which is why cleanup() empties those two subfolders.
    QTemporaryDir programFolder_;

    // The button is clicked first, and the screen is fetched from the control window after the
    // click.
    frmBigNumbers *launchBig()
    {
        f_.control->Command21->click();
        return f_.control->bigNumbersScreen();
    }

    // The movie screen with a recorder in place of its player.
    frmMediaPlayer *launchMovie(RecordingPlayer *&recorder)
    {
        // The recorder replaces the player before Command19 is clicked. That way the stretch
        // setting passed at launch reaches it, which movieHandOver checks on player->stretched.
        // The raw pointer stays usable while the screen owns the player.
        frmMediaPlayer *s = f_.control->movieScreen();
        auto player = std::make_unique<RecordingPlayer>();
        recorder = player.get();
        s->setPlayer(std::move(player));
        f_.control->Command19->click();
        return s;
    }

    frmPreview *launchPreview()
    {
        f_.control->cmdPreview->click();
        return f_.control->slideshow();
    }

    frmAuktionist *launchOverview()
    {
        // The fake clock is set before the click, so the fake time is in place from the launch on.
        frmAuktionist *s = f_.control->overview();
        s->setClock(&clock_);
        f_.control->Command18->click();
        return s;
    }

    // A 40×30 red PNG is written under a .gif name into img/. The slideshow only needs a loadable
    // file to show Picture1. QVERIFY returns from this helper only, and the failure is still
    // recorded.
    void writePicture(const QString &name)
    {
        QDir().mkpath(programFolder_.path() + QStringLiteral("/img"));
        QImage image(QSize(40, 30), QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(programFolder_.path() + QStringLiteral("/img/") + name, "PNG"));
    }

    // The full path the movie screen is expected to hand over for a given file name.
    QString movie(const QString &name) const { return programFolder_.path() + QStringLiteral("/movie/") + name; }

    // Saves a price through a second connection on the same data source, so the change does not
    // come from the screens' own connection. The inner braces destroy the QSqlDatabase and
    // QSqlQuery before removeDatabase, which Qt requires for a connection no longer in use.
    void saveElsewhere(double number, const QString &price)
    {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("other"));
            other.setDatabaseName(QString::fromLatin1(kDataSourceName));
            QVERIFY(other.open());
            QSqlQuery update(other);
            update.prepare(QStringLiteral("UPDATE objekt SET pris = ? WHERE auktionsnamn = ? AND objektnr = ?"));
            update.addBindValue(price);
            update.addBindValue(kAuction);
            update.addBindValue(number);
            QVERIFY(update.exec());
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

private Q_SLOTS:
    // Builds the fixture anew for every test, then points the program at the temporary folder.
    void init()
    {
        QVERIFY(f_.setUp());
        SetProgramFolder(programFolder_.path());
    }
    // Tears the fixture down. Then removes img/ and movie/, since the temporary folder itself
    // lives on to the next test.
    void cleanup()
    {
        f_.tearDown();
        QDir(programFolder_.path() + QStringLiteral("/img")).removeRecursively();
        QDir(programFolder_.path() + QStringLiteral("/movie")).removeRecursively();
    }

    // The current object of the big-numbers screen: number, status line,
    // estimate, description, droit-de-suite note.
    void bigNumbersCurrentObject_data()
    {
        // Each row lists objects to insert and the five texts expected after one poll: number,
        // status line, estimate, description, droit note.
        QTest::addColumn<QList<DisplayObject>>("objects");
        QTest::addColumn<QStringList>("shown");

        // The type-A object is skipped as current but still counted: the status reads "2 av 3".
        QList<DisplayObject> types{Object(1), Object(2), Object(3)};
        types[0].type = QStringLiteral("A");
        QTest::newRow("type A is never current")
            << types << QStringList{"Nr:2", "Aktuellt objekt: 2 av 3", "1 000", "Objekt 2", ""};

        QList<DisplayObject> prices{Object(1, ""), Object(2, "100"), Object(3)};
        QTest::newRow("price empty or 100 is not current, 0 is")
            << prices << QStringList{"Nr:3", "Aktuellt objekt: 3 av 3", "1 000", "Objekt 3", ""};

        QList<DisplayObject> boughtBack{Object(1), Object(2)};
        boughtBack[0].boughtBack = QStringLiteral("1");
        boughtBack[1].droit = QStringLiteral("Droit De Suite");
        QTest::newRow("bought back skipped, droit de suite shown")
            << boughtBack
            << QStringList{"Nr:2", "Aktuellt objekt: 2 av 2", "1 000", "Objekt 2", "DroitDeSuite tillkommer"};

        // Object 12 is sold at 100, so 12,1 is current and printed with a comma. A text estimate
        // is shown as it stands, while the default one appears as "1 000".
        QList<DisplayObject> sub{Object(12, "100"), Object(12.1), Object(13)};
        sub[1].droit = QVariant();
        sub[1].estimate = QStringLiteral("ca 500");
        QTest::newRow("12,1 between 12 and 13, null droit, text estimate")
            << sub << QStringList{"Nr:12,1", "Aktuellt objekt: 12,1 av 3", "ca 500", "Objekt 12,1", ""};

        QList<DisplayObject> none{Object(1, "100"), Object(2, "200")};
        none[1].type = QStringLiteral("A");
        // With no current object, every label gets the "#" placeholder and the droit note is
        // empty.
        QTest::newRow("none left") << none << QStringList{"#", "Aktuellt objekt:#", "#", "#", ""};
        QTest::newRow("empty auction") << QList<DisplayObject>{} << QStringList{"#", "Aktuellt objekt:#", "#", "#", ""};
    }
    void bigNumbersCurrentObject()
    {
        QFETCH(QList<DisplayObject>, objects);
        QFETCH(QStringList, shown);
        for (const DisplayObject &o : objects)
            InsertObject(kAuction, o);
        frmBigNumbers *s = launchBig();
        QVERIFY(s->isVisible());
        // The poll slot is called directly, so the update happens at a known moment instead of
        // waiting for the timer.
        s->Timer1_Timer();
        QCOMPARE((QStringList{s->Label2->text(), s->Label31->text(), s->Label3->text(), s->Label4->text(),
                              s->Label27->text()}),
                 shown);
        // The heading label keeps its fixed text whatever object is current.
        QCOMPARE(s->Label6->text(), QStringLiteral("Utrop:"));
        QVERIFY(f_.messages.isEmpty());
    }

    // An apostrophe in the auction name is only a character of the name.
    void apostropheInTheAuctionName()
    {
        // An auction whose name holds an apostrophe. If the quote broke a query, a message would
        // appear or the wrong auction would be read.
        const QString name = QStringLiteral("Ann's auktion");
        InsertAuction(name, QStringLiteral("2024-05-01"));
        InsertObject(name, Object(5));
        InsertObject(kAuction, Object(1));
        // The list was read when the control window loaded.
        f_.control->lstGammalAuktion->insertItem(0, name);
        f_.control->lstGammalAuktion->setCurrentRow(0);
        QCOMPARE(f_.control->ChosenAuction(), name);
        frmBigNumbers *s = launchBig();
        s->Timer1_Timer();
        // "Nr:5" proves the chosen auction was read, not kAuction. "5 av 1" counts only the one
        // object in that auction.
        QCOMPARE(s->Label2->text(), QStringLiteral("Nr:5"));
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt: 5 av 1"));
        QVERIFY(f_.messages.isEmpty());
    }

    // One second visible, one hidden, starting visible; again at each start.
    void blink()
    {
        // Timer3 drives the blink at 1000 ms; each call to Timer3_Timer toggles Label2.
        InsertObjects(kAuction, 1, 2);
        frmBigNumbers *s = launchBig();
        QCOMPARE(s->Timer3->interval(), 1000);
        QVERIFY(s->Timer3->isActive());
        QVERIFY(s->Label2->isVisible());
        s->Timer3_Timer();
        QVERIFY(!s->Label2->isVisible());
        s->Timer3_Timer();
        QVERIFY(s->Label2->isVisible());
        // A third tick leaves Label2 hidden before the close, so the check after relaunch proves
        // that a new start makes it visible again.
        s->Timer3_Timer();
        s->close();
        launchBig();
        QVERIFY(s->Label2->isVisible());
        QCOMPARE(s->Label2->palette().color(QPalette::WindowText), ColorFromNumber(kYellow));
    }

    // A window narrower than the layout's subtractions keeps those widths.
    void narrowWindow()
    {
        // Sizes go through Px in twips. At 900 twips wide the window is narrower than what the
        // layout subtracts, so Label4 keeps its width and Shape4 stays at 500. At 6000 wide,
        // Label4 becomes 5000.
        frmBigNumbers *s = launchBig();
        const int label4 = s->Label4->width();
        s->resize(Px(900), Px(3000));
        // Lets the resize event reach the screen's layout code before the widths are read.
        QCoreApplication::processEvents();
        QCOMPARE(s->Label4->width(), label4);
        QCOMPARE(s->Shape4->width(), Px(500));
        s->resize(Px(6000), Px(3000));
        QCoreApplication::processEvents();
        QCOMPARE(s->Label4->width(), Px(5000));
    }

    // Movies handed to the player: once per object, named from the number.
    void movieHandOver()
    {
        // Set before launch, so the screen passes stretch on to the player as it starts.
        f_.control->checkStretchPic->setChecked(true);
        RecordingPlayer *player = nullptr;
        frmMediaPlayer *s = launchMovie(player);
        QVERIFY(s->isVisible());
        QVERIFY(player->stretched);
        QVERIFY(!s->repeteMovie);
        // gLastPic starts at a value no real movie name takes, so the first tick hands a movie
        // over.
        QCOMPARE(s->gLastPic, QStringLiteral("999999999"));
        // No object yet: the number 0 names the movie.
        s->Timer1_Timer();
        QCOMPARE(player->played, QStringList{movie("0000000.avi")});
        QVERIFY(s->MediaPlayer()->isVisible());
        QCOMPARE(s->Label2->text(), QStringLiteral("#"));

        InsertObject(kAuction, Object(12.5));
        s->Timer1_Timer();
        // The file name is the number padded to seven characters, with the decimal mark as an
        // underscore: 12.5 gives "00012_5.avi" and 3 gives "0000003.avi".
        QCOMPARE(s->Label2->text(), QStringLiteral("12,5"));
        QCOMPARE(player->played.value(1), movie("00012_5.avi"));
        // Same object as before: no second hand-over, so the list stays at two.
        s->Timer1_Timer();
        QCOMPARE(player->played.size(), 2);

        // A failure hides the player until a later hand-over succeeds.
        InsertObject(kAuction, Object(3));
        player->failNext = true;
        s->Timer1_Timer();
        QCOMPARE(player->played.value(2), movie("0000003.avi"));
        QVERIFY(!s->MediaPlayer()->isVisible());
        // The object is still the same after the failure, so nothing is handed over again and the
        // player stays hidden.
        s->Timer1_Timer();
        QVERIFY(!s->MediaPlayer()->isVisible());
        SellObject(kAuction, 3, QStringLiteral("100"));
        // Once 3 is sold, 12,5 is current again. It is a new change of object, so its movie is
        // handed over again and the player shows.
        s->Timer1_Timer();
        QCOMPARE(player->played.value(3), movie("00012_5.avi"));
        QVERIFY(s->MediaPlayer()->isVisible());

        // A number too long for a file name: nothing handed over, no player.
        SellObject(kAuction, 12.5, QStringLiteral("100"));
        // 12345.25 would give "12345_25", eight characters, which does not fit the seven-character
        // name.
        InsertObject(kAuction, Object(12345.25));
        s->Timer1_Timer();
        QCOMPARE(player->played.size(), 4);
        QVERIFY(!s->MediaPlayer()->isVisible());

        // After the last sale the last movie stays.
        SellObject(kAuction, 12345.25, QStringLiteral("100"));
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("#"));
        QCOMPARE(player->played.size(), 4);
        // Placement in twips: 2460 from the top, and 100 narrower than the window.
        QCOMPARE(s->MediaPlayer()->y(), Px(2460));
        QCOMPARE(s->MediaPlayer()->width(), Px(Twips(s->width()) - 100));
        QVERIFY(f_.messages.isEmpty());

        // Closing stops the movie; the next start hands the movie over again.
        QCOMPARE(player->stops, 0);
        s->close();
        QCOMPARE(player->stops, 1);
        InsertObject(kAuction, Object(20));
        // Relaunch through the same button. The recorder set earlier stays in place, so the new
        // hand-over is recorded as the fifth entry.
        f_.control->Command19->click();
        s->Timer1_Timer();
        QCOMPARE(player->played.value(4), movie("0000020.avi"));
        QVERIFY(s->MediaPlayer()->isVisible());
    }

    // The real player: a tiny movie plays with a picture; a file that is no
    // movie hides the player.
    void realPlayerSmoke()
    {
        // The test needs the GStreamer command-line tool to write real AVI files, and is skipped
        // without it.
        const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (gst.isEmpty())
            QSKIP("gst-launch-1.0 (gstreamer1.0-tools) is not installed");
        QDir().mkpath(programFolder_.path() + QStringLiteral("/movie"));
        // Builds a pipeline of ten buffers from a test source, with the given caps and an optional
        // encoder, muxed to AVI at the movie path.
        auto write = [&](const QString &source, const QString &caps, const QString &encoder, const QString &name) {
            QStringList args{QStringLiteral("-q"), source, QStringLiteral("num-buffers=10"), QStringLiteral("!"),
                             caps, QStringLiteral("!")};
            if (!encoder.isEmpty())
                args << encoder << QStringLiteral("!");
            args << QStringLiteral("avimux") << QStringLiteral("!") << QStringLiteral("filesink")
                 << QStringLiteral("location=") + movie(name);
            QProcess make;
            make.start(gst, args);
            // Counts as written only if the tool ends within 20 seconds with exit code 0.
            // Otherwise the QVERIFY around the call fails.
            return make.waitForFinished(20000) && make.exitCode() == 0;
        };
        QVERIFY(write(QStringLiteral("videotestsrc"), QStringLiteral("video/x-raw,width=32,height=24,framerate=10/1"),
                      QStringLiteral("jpegenc"), QStringLiteral("0000001.avi")));
        // Sound only: it plays, but without a picture.
        QVERIFY(write(QStringLiteral("audiotestsrc"), QStringLiteral("audio/x-raw,rate=8000,channels=1,format=S16LE"),
                      QString(), QStringLiteral("0000003.avi")));
        // Object 2's file is plain text, so the player gets an error for it.
        QFile junk(movie(QStringLiteral("0000002.avi")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("no movie at all");
        junk.close();

        InsertObjects(kAuction, 1, 3);
        f_.control->Command19->click();
        frmMediaPlayer *s = f_.control->movieScreen();
        // The real QMediaPlayer sits as a child of the screen. hasVideo is awaited with QTRY
        // because the player loads asynchronously.
        auto *media = s->findChild<QMediaPlayer *>();
        QVERIFY(media);
        s->Timer1_Timer();
        QVERIFY(s->MediaPlayer()->isVisible());
        QTRY_VERIFY(media->hasVideo());
        QVERIFY(s->MediaPlayer()->isVisible());
        SellObject(kAuction, 1, QStringLiteral("100"));
        s->Timer1_Timer();
        // The error for the junk file arrives asynchronously, so the hide is awaited.
        QTRY_VERIFY(!s->MediaPlayer()->isVisible());
        SellObject(kAuction, 2, QStringLiteral("100"));
        s->Timer1_Timer();
        // The sound-only movie is shown at hand-over and hidden only later, once the player has
        // found no picture in it.
        QVERIFY(s->MediaPlayer()->isVisible());
        QTRY_VERIFY(!s->MediaPlayer()->isVisible());
        QVERIFY(f_.messages.isEmpty());
    }

    // The slideshow: every real number in order, then from the first again.
    void slideshowSteps()
    {
        // Object 1 is sold and of type A, yet the slideshow still shows it; the slideshow walks
        // every number, sold or not.
        QList<DisplayObject> objects{Object(1, "300"), Object(2), Object(2.5), Object(7)};
        objects[0].startPrice = QStringLiteral("500");
        objects[0].type = QStringLiteral("A");
        objects[1].startPrice = QString();
        objects[2].estimate = QVariant();
        objects[3].droit = QStringLiteral("1");
        for (const DisplayObject &o : objects)
            InsertObject(kAuction, o);
        writePicture(QStringLiteral("0000001.gif"));
        writePicture(QStringLiteral("0000007.gif"));
        // Slider value 20 gives the 1000 ms interval, as in slideshowInterval.
        f_.control->Slider3->setValue(20);
        frmPreview *s = launchPreview();
        QVERIFY(s->isVisible());
        QVERIFY(!f_.control->isVisible());
        QCOMPARE(s->Timer1->interval(), 1000);
        // The slideshow never starts the check for changes that the live screens use.
        QVERIFY(!s->changeCheck->isActive());
        const QStringList numbers{"1", "2", "2,5", "7", "1"};
        const QStringList starts{"Startpr. 500", "", "", "", "Startpr. 500"};
        // Null estimate keeps the label as it was.
        const QStringList estimates{"1000", "1000", "1000", "1000", "1000"};
        // The droit value "1" shows as "DroitDeSuite", without the "tillkommer" the big-numbers
        // screen adds.
        const QStringList notes{"", "", "", "DroitDeSuite", ""};
        // Only 1 and 7 have pictures in img/. The fifth step wraps to object 1, so its picture
        // shows again.
        const QList<bool> pictures{true, false, false, true, true};
        for (int i = 0; i < numbers.size(); ++i) {
            s->Timer1_Timer();
            QCOMPARE(s->Label2->text(), numbers[i]);
            QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt: ") + numbers[i] + QStringLiteral(" av 4"));
            QCOMPARE(s->Label6->text(), starts[i]);
            QCOMPARE(s->Label3->text(), estimates[i]);
            QCOMPARE(s->Label27->text(), notes[i]);
            QCOMPARE(s->Picture1->isVisible(), pictures[i]);
        }
        // An object renumbered meanwhile, the count unchanged: its old number
        // shows the placeholders for one tick.
        ExecOrFail(QStringLiteral("UPDATE objekt SET objektnr = 3 WHERE objektnr = 2"));
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("#"));
        QCOMPARE(s->Label31->text(), QStringLiteral("Aktuellt objekt:#"));
        // The placeholders replace only the number and status lines, so Label6 still holds object
        // 1's start price.
        QCOMPARE(s->Label6->text(), QStringLiteral("Startpr. 500"));
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("2,5"));
        QVERIFY(f_.messages.isEmpty());
    }

    // The three rows fit interval = (21 − slider) × 1000 ms: 1 gives 20000, 15 gives 6000, 20
    // gives 1000.
    void slideshowInterval_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("interval");
        QTest::newRow("slowest") << 1 << 20000;
        QTest::newRow("at start") << 15 << 6000;
        QTest::newRow("fastest") << 20 << 1000;
    }
    void slideshowInterval()
    {
        QFETCH(int, slider);
        QFETCH(int, interval);
        f_.control->Slider3->setValue(slider);
        frmPreview *s = launchPreview();
        // The slider value sets both the stored interval and the running timer.
        QCOMPARE(s->pollInterv, interval);
        QCOMPARE(s->Timer1->interval(), interval);
        // An empty auction shows the placeholders on every tick.
        s->Timer1_Timer();
        s->Timer1_Timer();
        QCOMPARE(s->Label2->text(), QStringLiteral("#"));
        QVERIFY(!s->Picture1->isVisible());
    }

    // The overview's grid: previous row, current row in green, the coming
    // ones, bids and telephone icon.
    void overviewGrid()
    {
        // Objects 1 and 5 are sold. Object 2 is the first unsold one, so it becomes the current
        // row.
        QList<DisplayObject> objects{Object(1, "900"), Object(2), Object(3), Object(4), Object(5, "100")};
        objects[1].startPrice = QStringLiteral("1500");
        for (DisplayObject &o : objects)
            InsertObject(kAuction, o);
        ExecOrFail(QStringLiteral("UPDATE objekt SET bevakningspris = '2000' WHERE objektnr = 2"));
        InsertBid(2, QStringLiteral("900"));
        InsertBid(2, QStringLiteral("12000"));
        InsertBid(2, QStringLiteral("3000"));
        InsertBid(3, QStringLiteral("750"));
        InsertPhoneBid(3);
        frmAuktionist *s = launchOverview();
        QVERIFY(s->isVisible());
        QVERIFY(!f_.control->isVisible());
        QCOMPARE(s->Timer1->interval(), 4000);
        QVERIFY(s->Timer1->isActive());
        FlexGrid *g = s->MSFlexGrid1;
        // The grid's row count is fixed at launch, before any poll fills it.
        QCOMPARE(g->rows(), 13);
        QStringList headers = GridRow(g, 0);
        for (QString &header : headers)
            header = header.trimmed();
        QCOMPARE(headers, (QStringList{"ObjektNr", "Beskrivning", "Anbud 1", "Anbud 2", "Bevakning", "Utropspris",
                                       "Start pris"}));
        // No row is filled before the first poll.
        QCOMPARE(g->textMatrix(2, 0), QString());
        s->Timer1_Timer();
        // Row 1 holds the object before the current one. Its empty bid columns show "-", and empty
        // watch and start-price columns stay empty.
        QCOMPARE(GridRow(g, 1), (QStringList{"1", "Objekt 1", "-", "-", "", "1 000", ""}));
        QCOMPARE(GridRow(g, 2), (QStringList{"2", "Objekt 2", "12 000", "3 000", "2 000", "1 000", "1 500"}));
        QCOMPARE(GridRow(g, 3), (QStringList{"3", "Objekt 3", "750", "", "", "1 000", ""}));
        QCOMPARE(g->textMatrix(4, 0), QStringLiteral("4"));
        // Object 5 is sold, so it is not listed among the coming rows; row 5 stays empty.
        QCOMPARE(g->textMatrix(5, 0), QString());
        // Every column of the current row is green, and no column of the row below it is.
        for (int col = 0; col < 7; ++col) {
            g->setRow(2);
            g->setCol(col);
            QCOMPARE(g->cellBackColor(), ColorFromNumber(kGreen));
            g->setRow(3);
            QVERIFY(g->cellBackColor() != ColorFromNumber(kGreen));
        }
        g->setRow(3);
        g->setCol(0);
        QVERIFY(!g->cellPicture().isNull());
        g->setRow(2);
        QVERIFY(g->cellPicture().isNull());
        QCOMPARE(s->labAntalObjekt->text(), QStringLiteral("Objektstatus: 2 av 5"));
        // The bar is the fraction of the count: current number 2 of 5 objects gives two fifths of
        // Shape2's width.
        QCOMPARE(s->Shape1->width(), int(2.0 / 5 * s->Shape2->width()));

        // The same first unsold object: nothing is redrawn.
        ExecOrFail(QStringLiteral("UPDATE objekt SET beskrivning = 'Ny' WHERE objektnr = 3"));
        s->Timer1_Timer();
        QCOMPARE(g->textMatrix(3, 1), QStringLiteral("Objekt 3"));

        // Everything sold: the rows stay, the previous row is read again.
        for (double n : {2.0, 3.0, 4.0})
            SellObject(kAuction, n, QStringLiteral("100"));
        s->Timer1_Timer();
        QCOMPARE(g->textMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(g->textMatrix(1, 0), QStringLiteral("1"));
        QVERIFY(f_.messages.isEmpty());

        // The overview's own close action hides it and brings the control window back.
        s->mnuAvsluta->trigger();
        QVERIFY(!s->isVisible());
        QVERIFY(f_.control->isVisible());
    }

    void overviewPreviousRow_data()
    {
        QTest::addColumn<QString>("typeBelow");
        QTest::addColumn<bool>("firstCurrent");
        QTest::newRow("first object current") << "V" << true;
        QTest::newRow("bid-only object just below") << "A" << false;
    }
    void overviewPreviousRow()
    {
        QFETCH(QString, typeBelow);
        QFETCH(bool, firstCurrent);
        QList<DisplayObject> objects{Object(1), Object(2)};
        // Object 1 becomes a sold object of the given type, so object 2 is current with object 1
        // just below it.
        if (!firstCurrent) {
            objects[0].type = typeBelow;
            objects[0].price = QStringLiteral("100");
        }
        for (const DisplayObject &o : objects)
            InsertObject(kAuction, o);
        frmAuktionist *s = launchOverview();
        s->Timer1_Timer();
        QCOMPARE(s->MSFlexGrid1->textMatrix(2, 0), firstCurrent ? QStringLiteral("1") : QStringLiteral("2"));
        // With nothing before the current object, or only a bid-only object, the previous row
        // shows "-" in all seven columns.
        QCOMPARE(GridRow(s->MSFlexGrid1, 1), QStringList(7, QStringLiteral("-")));
    }

    // Seconds per object over the latest n changes, up to the change that
    // comes in, and the hours left.
    void overviewSpeed_data()
    {
        // n comes from tboxAntalObjekt. A speed appears only once more than n changes precede the
        // incoming one: n = 1 needs 2, and n = 20 needs 21. Values 0 and 21 never show one.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("changes"); // before the one that comes in
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("hours");
        const QString design = QStringLiteral("Försäljningshastighet:");
        const QString designHours = QStringLiteral("Återstående tid i timmar:");
        QTest::newRow("n = 1 after one change") << 1 << 1 << design << designHours;
        QTest::newRow("n = 1: the latest interval")
            << 1 << 2 << "Försäljningshastighet för tillfället: 45 sek/objekt" << "Återstående tid i timmar: 4,96";
        // The last two intervals, 30 and 45, average 37,5, shown as 37. The 396 objects after
        // current object 4 then take 396 × 37 / 3600 = 4,07 hours.
        QTest::newRow("n = 2")
            << 2 << 3 << "Försäljningshastighet för tillfället: 37 sek/objekt" << "Återstående tid i timmar: 4,07";
        // Nineteen 30-second intervals and one of 45 average 30,75, shown as 30. That gives 378 ×
        // 30 / 3600 = 3,15 hours.
        QTest::newRow("n = 20")
            << 20 << 21 << "Försäljningshastighet för tillfället: 30 sek/objekt" << "Återstående tid i timmar: 3,15";
        QTest::newRow("n = 20, too few changes") << 20 << 20 << design << designHours;
        QTest::newRow("n = 0 never") << 0 << 21 << design << designHours;
        QTest::newRow("n = 21 never") << 21 << 21 << design << designHours;
    }
    void overviewSpeed()
    {
        QFETCH(int, n);
        QFETCH(int, changes);
        QFETCH(QString, speed);
        QFETCH(QString, hours);
        // 400 objects keep unsold objects left after any row, so the remaining-time figure has a
        // count to work with.
        InsertObjects(kAuction, 1, 400);
        f_.control->tboxAntalObjekt->setText(QString::number(n));
        frmAuktionist *s = launchOverview();
        QCOMPARE(s->antalObjektIArray, qint16(n));
        // Each object is current for 30 seconds, the last one for 45.
        for (int i = 1; i <= changes; ++i) {
            // Each round polls, then lets 30 seconds pass and sells the current object, so the
            // next poll finds a change.
            s->Timer1_Timer();
            clock_.now += 30;
            SellObject(kAuction, i, QStringLiteral("100"));
        }
        clock_.now += 15;
        s->Timer1_Timer();
        // Confirms the incoming change made object changes + 1 current before the speed texts are
        // read.
        QCOMPARE(s->MSFlexGrid1->textMatrix(2, 0), QString::number(changes + 1));
        QCOMPARE(s->labSpeed->text(), speed);
        QCOMPARE(s->labBeraknadKlar->text(), hours);
    }

    // A missing table of telephone bids: one message per opening.
    void missingPhoneBidsTable()
    {
        // Without the telefon_bud table, the overview must still fill its grid and report the
        // failure once.
        InsertObjects(kAuction, 1, 5);
        ExecOrFail(QStringLiteral("DROP TABLE telefon_bud"));
        frmAuktionist *s = launchOverview();
        s->Timer1_Timer();
        SellObject(kAuction, 1, QStringLiteral("100"));
        // The second poll changes the current object. It still adds no message, since the count
        // stays at one.
        s->Timer1_Timer();
        QCOMPARE(f_.messages.size(), 1);
        QCOMPARE(s->MSFlexGrid1->textMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(s->MSFlexGrid1->textMatrix(5, 0), QStringLiteral("5"));
        s->close();
        // A new opening reports the missing table again.
        launchOverview()->Timer1_Timer();
        QCOMPARE(f_.messages.size(), 2);
    }

    // The object count follows the auction at each poll: the big numbers'
    // status line, and the overview's status and bar even while the same
    // object stays current.
    void theCountFollowsTheAuction()
    {
        InsertObjects(kAuction, 1, 5);
        // A poll interval of 9999 ms, so the calls below, not the timer, drive each update.
        f_.control->tboxPoll->setText(QStringLiteral("9999"));
        frmBigNumbers *big = launchBig();
        big->Timer1_Timer();
        QCOMPARE(big->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 5"));
        InsertObjects(kAuction, 6, 20);
        big->Timer1_Timer();
        QCOMPARE(big->Label31->text(), QStringLiteral("Aktuellt objekt: 1 av 20"));
        big->close();

        frmAuktionist *overview = launchOverview();
        overview->Timer1_Timer();
        QCOMPARE(overview->labAntalObjekt->text(), QStringLiteral("Objektstatus: 1 av 20"));
        // The current object stays the same, yet the count and the bar follow the smaller auction:
        // 1 of 4 gives a quarter of Shape2's width.
        ExecOrFail(QStringLiteral("DELETE FROM objekt WHERE objektnr > 4"));
        overview->Timer1_Timer();
        QCOMPARE(overview->labAntalObjekt->text(), QStringLiteral("Objektstatus: 1 av 4"));
        QCOMPARE(overview->Shape1->width(), int(1.0 / 4 * overview->Shape2->width()));
        QVERIFY(f_.messages.isEmpty());
    }

    // A count that fails at load is said once; the screen opens and its
    // polls stay silent.
    void countFailsAtLoad()
    {
        // With the objekt table renamed, the count at load fails.
        ExecOrFail(QStringLiteral("ALTER TABLE objekt RENAME TO objekt_borta"));
        f_.control->tboxPoll->setText(QStringLiteral("4000"));
        frmBigNumbers *big = launchBig();
        QVERIFY(big->isVisible());
        QCOMPARE(f_.messages.size(), 1);
        // After the failed count the screen holds a count of 0, and its poll timer still runs.
        QCOMPARE(big->objectCount(), 0);
        QVERIFY(big->Timer1->isActive());
        big->Timer1_Timer();
        QCOMPARE(big->Label2->text(), QStringLiteral("#223,2"));
        big->close();
        frmAuktionist *overview = launchOverview();
        QVERIFY(overview->isVisible());
        // The overview reports its own failed count at load, but its poll then adds none, and with
        // a count of 0 its bar has no width.
        QCOMPARE(f_.messages.size(), 2);
        overview->Timer1_Timer();
        QCOMPARE(f_.messages.size(), 2);
        QCOMPARE(overview->Shape1->width(), 0);
        ExecOrFail(QStringLiteral("ALTER TABLE objekt_borta RENAME TO objekt"));
    }

    // Each of the four buttons opens its screen and hides the control
    // window; the close box brings it back.
    void launchAndClose_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Stor") << "Stor";
        QTest::newRow("Film") << "Film";
        QTest::newRow("Förhandsvisning") << "Förhandsvisning";
        QTest::newRow("Auktionist") << "Auktionist";
    }
    void launchAndClose()
    {
        QFETCH(QString, kind);
        // Settings made on the control window before the click are expected on the screen: poll
        // 3000, count 7, background 255.
        f_.control->tboxPoll->setText(QStringLiteral("3000"));
        f_.control->tboxAntalObjekt->setText(QStringLiteral("7"));
        f_.control->Text3->SetBackColor(255);
        f_.control->Combo1->setEditText(QStringLiteral("Bakgrundsfärg"));
        // The slideshow's button is the fallback for the remaining kind.
        QPushButton *button = kind == QLatin1String("Stor")   ? f_.control->Command21
                              : kind == QLatin1String("Film") ? f_.control->Command19
                              : kind == QLatin1String("Auktionist") ? f_.control->Command18
                                                                    : f_.control->cmdPreview;
        QVERIFY(button->isEnabled());
        button->click();
        // The casts give each conditional branch the common LiveScreen pointer type.
        LiveScreen *s = kind == QLatin1String("Stor")         ? static_cast<LiveScreen *>(f_.control->bigNumbersScreen())
                        : kind == QLatin1String("Film")       ? f_.control->movieScreen()
                        : kind == QLatin1String("Auktionist") ? static_cast<LiveScreen *>(f_.control->overview())
                                                              : f_.control->slideshow();
        QVERIFY(s->isVisible());
        QVERIFY(s->isLoaded());
        QVERIFY(!f_.control->isVisible());
        QCOMPARE(s->auktionsNamn, kAuction);
        QCOMPARE(s->antalObjektIArray, qint16(7));
        const bool overview = kind == QLatin1String("Auktionist");
        // The overview takes no background: it keeps its window grey.
        QCOMPARE(s->backColor(), overview ? 12632256 : 255);
        if (kind == QLatin1String("Stor") || kind == QLatin1String("Film"))
            QCOMPARE(s->pollInterv, 3000);
        QCOMPARE(s->windowTitle().startsWith(QStringLiteral("Powerd by Klubbix Display - ")), true);
        // Closing unloads the screen, stops its poll timer and shows the control window again.
        s->close();
        QVERIFY(f_.control->isVisible());
        QVERIFY(!s->isLoaded());
        QVERIFY(!s->Timer1->isActive());
        QVERIFY(f_.messages.isEmpty());
    }

    // A hammer price saved by another program moves the screens at once.
    void aSaleElsewhereShowsAtOnce()
    {
        // Object 1 is current at first; a hammer price saved elsewhere must make object 2 current.
        InsertObjects(kAuction, 1, 3);
        f_.control->tboxPoll->setText(QStringLiteral("9999"));
        frmBigNumbers *big = launchBig();
        big->Timer1_Timer();
        QCOMPARE(big->Label2->text(), QStringLiteral("Nr:1"));
        // Without the regular poll only the check for changes can move the
        // screens, however long the machine takes.
        big->Timer1->stop();
        QElapsedTimer elapsed;
        elapsed.start();
        saveElsewhere(1, QStringLiteral("700"));
        // QTRY_COMPARE polls until the label changes or its timeout runs out. The elapsed time is
        // only logged, not checked.
        QTRY_COMPARE(big->Label2->text(), QStringLiteral("Nr:2"));
        qInfo("big numbers moved after %lld ms", elapsed.elapsed());
        big->close();

        frmAuktionist *overview = launchOverview();
        // Object 1 is sold by now, so the first poll makes object 2 current, and the save below
        // sells it in turn.
        overview->Timer1_Timer();
        overview->Timer1->stop();
        QCOMPARE(overview->MSFlexGrid1->textMatrix(2, 0), QStringLiteral("2"));
        elapsed.restart();
        saveElsewhere(2, QStringLiteral("800"));
        QTRY_COMPARE(overview->MSFlexGrid1->textMatrix(2, 0), QStringLiteral("3"));
        qInfo("overview moved after %lld ms", elapsed.elapsed());
    }

    void screenshots()
    {
        // Object 2 gets a long description, droit, a start price and a bid, and object 3 a
        // telephone bid, so each screen has content to show.
        QList<DisplayObject> objects{Object(1, "900"), Object(2), Object(3), Object(4)};
        objects[1].description = QStringLiteral("Oljemålning, landskap med kor, signerad");
        objects[1].droit = QStringLiteral("Droit De Suite");
        objects[1].startPrice = QStringLiteral("800");
        for (const DisplayObject &o : objects)
            InsertObject(kAuction, o);
        InsertBid(2, QStringLiteral("1200"));
        InsertPhoneBid(3);
        writePicture(QStringLiteral("0000001.gif"));
        frmBigNumbers *big = launchBig();
        big->Timer1_Timer();
        QCOMPARE(big->Label2->text(), QStringLiteral("Nr:2"));
        // DISPLAY_SCREENSHOT names a folder for the PNG grabs. Without it, only the checks run.
        const QString out = qEnvironmentVariable("DISPLAY_SCREENSHOT");
        if (!out.isEmpty())
            big->grab().save(out + QStringLiteral("/big.png"));
        // Each screen is closed before the next one is launched, so the control window is visible
        // again for the next click.
        big->close();
        RecordingPlayer *player = nullptr;
        frmMediaPlayer *m = launchMovie(player);
        m->Timer1_Timer();
        if (!out.isEmpty())
            m->grab().save(out + QStringLiteral("/movie.png"));
        m->close();
        frmPreview *p = launchPreview();
        p->Timer1_Timer();
        if (!out.isEmpty())
            p->grab().save(out + QStringLiteral("/preview.png"));
        p->close();
        frmAuktionist *a = launchOverview();
        a->Timer1_Timer();
        if (!out.isEmpty())
            a->grab().save(out + QStringLiteral("/overview.png"));
        QCOMPARE(a->MSFlexGrid1->textMatrix(2, 0), QStringLiteral("2"));
    }
};

// Creates the application object and runs every private slot as a test, with init() before and
// cleanup() after each one.
QTEST_MAIN(OtherScreensTest)
#include "test_other_screens.moc"
