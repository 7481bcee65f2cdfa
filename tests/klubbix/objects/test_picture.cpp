// The picture window on real files: which file an object number names, the
// picture and its size in the status bar, and the window that opens empty
// with the reason when there is no picture to show.

#include "klubbix/objects/frmPicture.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace klubbix;

namespace {

// Writes a GIF of one colour. Codes are 8 bits wide (minimum code size 7) and
// a clear code follows every 100 pixels, so no code ever grows a bit and the
// data needs no compression.
void writeGif(const QString &path, int width, int height)
{
    QByteArray gif("GIF89a");
    auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char(value >> 8));
    };
    word(width);
    word(height);
    // By the GIF standard this packed byte sets the global colour table flag with the smallest
    // table size, which is two entries.
    gif.append(char(0x80)); // global colour table of two entries
    // These are the background colour index and the pixel aspect ratio; zero leaves the aspect
    // ratio unspecified.
    gif.append(char(0));
    gif.append(char(0));
    gif.append(QByteArray::fromHex("3366cc" "ffffff"));
    // The image descriptor covers the whole logical screen from position 0,0; the packed byte
    // after it is zero, so there is no local colour table and no interlacing.
    gif.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append(char(0));

    // With minimum code size 7 the standard puts the clear code at 128 and the end code at 129,
    // both still 8 bits wide.
    constexpr char kClear = char(0x80), kEnd = char(0x81);
    QByteArray codes;
    // For 64 by 48 there are 3072 pixels, so clear codes go before pixels 0, 100 and so on up to
    // 3000, 31 in all; with the end code that makes 3104 bytes.
    for (int i = 0; i < width * height; ++i) {
        if (i % 100 == 0)
            codes.append(kClear);
        codes.append(char(0));
    }
    codes.append(kEnd);
    gif.append(char(7));
    // Image data goes in sub-blocks of at most 255 bytes, each preceded by its length; 3104 bytes
    // make 12 full blocks and one of 44.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    // A zero-length block ends the image data, and ';' is the file trailer.
    gif.append(char(0));
    gif.append(';');

    QFile file(path);
    // QVERIFY in this void helper records the failure and returns from writeGif, not from the
    // calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gif);
}

} // namespace

class PictureTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    QTemporaryDir programFolder;
    QList<ShownMessage> messages;

    QString img(const QString &name) const { return programFolder.path() + "/img/" + name; }

    // The number is set before Form_Load, so the loaded window already shows its picture or its
    // reason.
    std::unique_ptr<frmPicture> openFor(const QString &number)
    {
        auto window = std::make_unique<frmPicture>();
        window->imgNr = number;
        window->Form_Load();
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the GIF image plugin every picture test would fail for that reason alone, so the
        // whole run stops here instead.
        QVERIFY(QImageReader::supportedImageFormats().contains("gif"));
        SetProgramFolder(programFolder.path());
        QVERIFY(QDir(programFolder.path()).mkpath("img"));
        writeGif(img("0000012.gif"), 64, 48);
        writeGif(img("00012_1.gif"), 120, 90);
        // The name fits object 13, but the content is not an image, which gives the "cannot be
        // shown" case.
        QFile junk(img("0000013.gif"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        // Every shown message box is collected here; each window test expects none.
        RecordMessages(messages);
    }

    // A plain number is padded with zeros to seven characters, and "a,b" becomes "a_b" padded the
    // same way, so "12,1" gives "00012_1". Anything longer than seven characters, or with other
    // signs, names no file.
    void fileNames_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("12") << "12" << "0000012.gif";
        QTest::newRow("12,1") << "12,1" << "00012_1.gif";
        QTest::newRow("12,11") << "12,11" << "0012_11.gif";
        QTest::newRow("10,1") << "10,1" << "00010_1.gif";
        QTest::newRow("1") << "1" << "0000001.gif";
        QTest::newRow("1234567") << "1234567" << "1234567.gif";
        QTest::newRow("blanks around") << " 12 " << "0000012.gif";
        QTest::newRow("eight characters") << "1,234567" << "";
        QTest::newRow("12345678") << "12345678" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letters") << "tolv" << "";
        QTest::newRow("point") << "12.1" << "";
        QTest::newRow("climbing out") << "../../x" << "";
        QTest::newRow("slash") << "1/2" << "";
    }
    void fileNames()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        // An empty name in the table means ObjectPicturePath gives a null string.
        QCOMPARE(ObjectPicturePath(number), name.isEmpty() ? QString() : img(name));
    }

    void showsThePictureWithItsSize_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("12") << "12" << "0000012.gif" << QSize(64, 48);
        QTest::newRow("12,1") << "12,1" << "00012_1.gif" << QSize(120, 90);
    }
    void showsThePictureWithItsSize()
    {
        QFETCH(QString, number);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        auto window = openFor(number);
        QCOMPARE(window->windowTitle(), QString("Bild"));
        QVERIFY(!window->Picture1->isHidden());
        QCOMPARE(window->Picture1->pixmap().size(), size);
        QCOMPARE(window->StatusPanel(1)->text(), img(file));
        QCOMPARE(window->StatusPanel(2)->text(),
                 QString("Width %1px, Height %2px").arg(size.width()).arg(size.height()));
        // The window takes the picture's size; the bar lies over its bottom.
        QCOMPARE(window->size(), size);
        // QRect::bottom() is y + height − 1, so with a height of 48 the bar ends on row 47.
        QCOMPARE(window->StatusBar1->geometry().bottom(), size.height() - 1);
        QVERIFY(messages.isEmpty());
    }

    void noPictureOpensEmptyWithTheReason_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "77" << "Bildfilen finns inte: " + img("0000077.gif");
        QTest::newRow("not a picture") << "13" << "Bildfilen kan inte visas: " + img("0000013.gif");
        QTest::newRow("eight characters") << "1,234567" << "Bildnamn saknas för objektnummer: 1,234567";
        QTest::newRow("empty") << "" << "Bildnamn saknas för objektnummer: ";
        QTest::newRow("path") << "../img/0000012" << "Bildnamn saknas för objektnummer: ../img/0000012";
    }
    void noPictureOpensEmptyWithTheReason()
    {
        QFETCH(QString, number);
        QFETCH(QString, reason);
        auto window = openFor(number);
        QVERIFY(window->Picture1->isHidden());
        QCOMPARE(window->StatusPanel(1)->text(), reason);
        // With plain text, any markup-like characters in a reason appear exactly as they are.
        QCOMPARE(window->StatusPanel(1)->textFormat(), Qt::PlainText);
        // The designed window and picture box (11235 by 7290 and 4935 twips).
        QCOMPARE(window->size(), QSize(749, 486));
        // At 15 twips per pixel, 11235 ÷ 15 = 749, 7290 ÷ 15 = 486 and 4935 ÷ 15 = 329.
        QCOMPARE(window->StatusPanel(2)->text(), QString("Width 749px, Height 329px"));
        QVERIFY(messages.isEmpty());
    }

    // Sizing the window by hand keeps the size text current.
    void resizeRewritesTheSize()
    {
        auto window = openFor("12");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The size text follows Picture1, not the window, so the two are resized differently to
        // tell them apart.
        window->Picture1->resize(200, 100);
        window->resize(300, 200);
        // A shown window's resize can arrive from the window system later, so this waits for it.
        QTRY_COMPARE(window->size(), QSize(300, 200));
        QCOMPARE(window->StatusPanel(2)->text(), QString("Width 200px, Height 100px"));
        QCOMPARE(window->StatusBar1->geometry().bottom(), 199);
    }

    // exec() must load the window by itself, because Form_Load is not called here.
    void execLoadsFirst()
    {
        frmPicture window;
        window.imgNr = "12,1";
        QString shownPath;
        QTimer poll;
        // The poll waits until exec has shown the window, then reads the path and closes the
        // window, which ends exec.
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            if (!window.isVisible())
                return;
            poll.stop();
            shownPath = window.StatusPanel(1)->text();
            window.close();
        });
        poll.start(10);
        window.exec();
        QCOMPARE(shownPath, img("00012_1.gif"));
    }
};

QTEST_MAIN(PictureTest)
#include "test_picture.moc"
