// webcheck.ini and the colour texts of step 3: the record's bytes, a round
// trip through the file, short and new files, and both colour conversions.

#include "platform/core/Cp1252.h"
#include "tests/webpublish/pageron/PageronTestSupport.h"
#include "webpublish/pageron/WebSettings.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

using namespace pageron;
using namespace pageron_test;

// Covers webcheck.ini, a fixed-length record of 1000-byte blocks. Block 0 holds the reserved
// bytes, and each later block n, at byte n*1000, holds one text field in Windows-1252,
// blank-padded. Three little-endian 16-bit flags sit at offsets 8000, 8002 and 8004. init gives
// every test a fresh PageronWorld, so it starts without the file, and it routes shown messages
// into messages_. Several tests drive ReadWebSettings and WriteWebSettings against the file on
// disk. writeIni plants raw bytes after CloseWebSettings, so the next read starts from them.
// EncodeWebSettings and DecodeWebSettings test the byte layout without touching a file. The colour
// rows convert between a stored value, with red in its low byte, and "#RRGGBB" text.
class WebSettingsTest : public QObject
{
    Q_OBJECT

private:
    // Replaced in init and reset in cleanup; the ini path is taken from its folder.
    std::unique_ptr<PageronWorld> world_;
    QList<ShownMessage> messages_;

    QString iniPath() const { return world_->folder.file(QStringLiteral("webcheck.ini")); }

    // Returns an empty array when the file cannot be opened, so a size check then fails instead of
    // reading stale data.
    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeIni(const QByteArray &bytes)
    {
        // Settings that are still open are closed first, so the next ReadWebSettings reads these
        // bytes.
        CloseWebSettings();
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private Q_SLOTS:
    void init()
    {
        world_ = std::make_unique<PageronWorld>();
        messages_.clear();
        RecordMessages(messages_);
    }
    void cleanup()
    {
        // Settings are closed before the world is reset, while their folder still exists.
        CloseWebSettings();
        SetMessageHook({});
        world_.reset();
    }

    void aNewFileIsCreatedEmptyAndGivesEmptyFields()
    {
        WebSettings settings;
        settings.PageLocation = QStringLiteral("kept when nothing is read");
        // Reading a missing file creates it empty, and it overwrites the field set just before
        // with an empty value.
        QVERIFY(ReadWebSettings(settings));
        QVERIFY(QFile::exists(iniPath()));
        QCOMPARE(iniBytes().size(), 0);
        QVERIFY(settings.PageLocation.isEmpty());
        QVERIFY(settings.OutputFolder.isEmpty());
        QCOMPARE(settings.KeepSettings, qint16(0));
        // A new file gives 1000 NUL reserved bytes, not blanks.
        QCOMPARE(settings.WebReserved, QByteArray(1000, '\0'));
        QVERIFY(messages_.isEmpty());
    }

    void theRecordIsWrittenFieldByField()
    {
        WebSettings settings;
        QVERIFY(ReadWebSettings(settings));
        settings.OutputFolder = QStringLiteral("/srv/www");
        settings.PageLocation = QStringLiteral("Växjö");
        settings.PageMessage = QStringLiteral("rad 1\r\nrad 2");
        settings.ColumnWidthPercent = QStringLiteral("80");
        settings.ColumnColor = QStringLiteral("#FF0000");
        settings.HeaderTextColor = QStringLiteral("zz");
        settings.KeepSettings = 1;
        settings.ShowPrices = 0;
        settings.ShowEstimates = 1;
        QVERIFY(WriteWebSettings(settings));

        const QByteArray bytes = iniBytes();
        QCOMPARE(bytes.size(), kWebSettingsLength);
        QCOMPARE(bytes.left(1000), QByteArray(1000, '\0'));
        // Block n of the record holds field n. Block 0, checked above, is the reserved area,
        // written back as the 1000 NULs the new file gave.
        const auto field = [&bytes](int n) { return bytes.mid(n * 1000, 1000); };
        QCOMPARE(field(1), QByteArray("/srv/www").leftJustified(1000, ' '));
        // ä and ö take one byte each in Windows-1252, so the padding brings the block to 1000
        // bytes, not 1000 characters.
        QCOMPARE(field(2), ToCp1252(u"Växjö").leftJustified(1000, ' '));
        // Block 3 was not set in this test and is written as pure padding.
        QCOMPARE(field(3), QByteArray(1000, ' '));
        QCOMPARE(field(4), QByteArray("rad 1\r\nrad 2").leftJustified(1000, ' '));
        QCOMPARE(field(7), QByteArray("zz").leftJustified(1000, ' '));
        // The flags follow the eight 1000-byte blocks: KeepSettings at 8000, ShowPrices at 8002
        // and ShowEstimates at 8004, all 16-bit little-endian.
        QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 8000), qint16(1));
        QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 8002), qint16(0));
        QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 8004), qint16(1));
    }

    void aRoundTripKeepsEveryValueAndTheReservedBytes()
    {
        // The values i % 251 put NUL and other bytes that are not text throughout the reserved
        // area, so keeping it proves the bytes are kept as bytes.
        QByteArray file(kWebSettingsLength, ' ');
        for (int i = 0; i < 1000; ++i)
            file[i] = char(i % 251);
        writeIni(file);

        WebSettings settings;
        QVERIFY(ReadWebSettings(settings));
        // 999 characters of å encode to 999 single bytes, so they fit their 1000-byte block with
        // one blank to spare.
        settings.PageLocation = QString(999, u'å');
        settings.PageDate = QStringLiteral("  blanks inside  kept ");
        settings.PageMessage = QString(999, u'm');
        settings.ShowPrices = 1;
        QVERIFY(WriteWebSettings(settings));
        CloseWebSettings();

        WebSettings again;
        QVERIFY(ReadWebSettings(again));
        QCOMPARE(again.WebReserved, file.left(1000));
        QCOMPARE(again.PageLocation, QString(999, u'å'));
        // Blanks at both ends are the field's fill.
        QCOMPARE(again.PageDate, QStringLiteral("blanks inside  kept"));
        QCOMPARE(again.PageMessage, QString(999, u'm'));
        QCOMPARE(again.ShowPrices, qint16(1));
        // The reserved bytes come back on disk too, not only in the structure read.
        QCOMPARE(iniBytes().left(1000), file.left(1000));
    }

    void aShortFileReadsAsEmptyFields()
    {
        // A 10-byte file is shorter than the first block. Its bytes become the start of the
        // reserved area, padded with NULs to 1000, and every field reads as empty.
        writeIni(QByteArray("0123456789"));
        WebSettings settings;
        QVERIFY(ReadWebSettings(settings));
        QCOMPARE(settings.WebReserved, QByteArray("0123456789") + QByteArray(990, '\0'));
        QVERIFY(settings.OutputFolder.isEmpty());
        QCOMPARE(settings.ShowEstimates, qint16(0));
        // Written back whole.
        QVERIFY(WriteWebSettings(settings));
        QCOMPARE(iniBytes().size(), kWebSettingsLength);
        QVERIFY(iniBytes().startsWith("0123456789"));
    }

    // Blocks filled with NUL read as empty, just as blank-padded ones do. The first field is
    // followed only by NULs here.
    void nulFilledFieldsReadEmpty()
    {
        QByteArray file(kWebSettingsLength, '\0');
        file.replace(1000, 8, "/srv/www");
        writeIni(file);
        WebSettings settings;
        QVERIFY(ReadWebSettings(settings));
        QCOMPARE(settings.OutputFolder, QStringLiteral("/srv/www"));
        QVERIFY(settings.PageLocation.isEmpty());
    }

    void aTooLongTextIsCutToItsField()
    {
        WebSettings settings;
        settings.ColumnColor = QString(1200, u'F');
        // Encoding stops at each field's 1000 bytes, so 1200 characters of F come back as the
        // first 1000 and the record keeps its full length.
        const QByteArray bytes = EncodeWebSettings(settings);
        QCOMPARE(bytes.size(), kWebSettingsLength);
        QCOMPARE(DecodeWebSettings(bytes).ColumnColor, QString(1000, u'F'));
    }

    void aFileThatCannotBeOpenedIsReported()
    {
        // A folder in the file's place cannot be opened as the file.
        QVERIFY(QDir().mkpath(iniPath()));
        WebSettings settings;
        settings.PageDate = QStringLiteral("as it was");
        // A failed read leaves the fields it was given as they were.
        QVERIFY(!ReadWebSettings(settings));
        QCOMPARE(settings.PageDate, QStringLiteral("as it was"));
        QVERIFY(!WriteWebSettings(settings));
        // Each failure shows exactly one critical message titled "Fel": the read failure first,
        // then the write failure.
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(messages_[0].text, QStringLiteral("Fel inträffade vid läsning av konfigurerings-data!"));
        QCOMPARE(messages_[1].text, QStringLiteral("Fel inträffade vid sparning av konfigurerings-data!"));
        for (const ShownMessage &m : messages_) {
            QCOMPARE(m.title, QStringLiteral("Fel"));
            QCOMPARE(m.icon, QMessageBox::Critical);
        }
    }

    // The stored value keeps red in its low byte and blue in its high byte. For example, 0x563412
    // gives red 0x12, green 0x34 and blue 0x56, which is written as "#123456".
    void colorToHtml_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("black") << 0u << "#000000";
        QTest::newRow("pure red") << 0x0000FFu << "#FF0000";
        QTest::newRow("dark red") << 0x000005u << "#050000";
        QTest::newRow("blue 15") << 0x0F0000u << "#00000F";
        QTest::newRow("green") << 0x00FF00u << "#00FF00";
        QTest::newRow("white") << 0xFFFFFFu << "#FFFFFF";
        QTest::newRow("mixed") << 0x563412u << "#123456";
    }
    void colorToHtml()
    {
        QFETCH(quint32, value);
        QFETCH(QString, expected);
        QCOMPARE(ColorToHtml(value), expected);
        // And back.
        QCOMPARE(HtmlToColor(expected), std::optional<quint32>(value));
    }

    // The text is read as hex digits with an optional single leading hash, up to six of them,
    // right-aligned as #RRGGBB. So "FF" means #0000FF, which is blue and stored as 0xFF0000, and
    // "F00" means #000F00. Fewer than two digits gives white. Anything else gives no value.
    void htmlToColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isColor");
        QTest::addColumn<quint32>("value");
        QTest::newRow("#00FF00") << "#00FF00" << true << 0x00FF00u;
        QTest::newRow("without hash") << "00FF00" << true << 0x00FF00u;
        QTest::newRow("FF is blue") << "FF" << true << 0xFF0000u;
        QTest::newRow("lower case") << "#ff0000" << true << 0x0000FFu;
        QTest::newRow("three digits") << "F00" << true << 0x000F00u;
        QTest::newRow("empty is white") << "" << true << 0xFFFFFFu;
        QTest::newRow("hash alone is white") << "#" << true << 0xFFFFFFu;
        QTest::newRow("one digit is white") << "#5" << true << 0xFFFFFFu;
        QTest::newRow("zz") << "zz" << false << 0u;
        QTest::newRow("seven digits") << "#1234567" << false << 0u;
        QTest::newRow("two hashes") << "##FF00" << false << 0u;
        QTest::newRow("blank inside") << "#FF 000" << false << 0u;
        QTest::newRow("sign") << "-1" << false << 0u;
        QTest::newRow("name") << "red" << false << 0u;
        QTest::newRow("full-width digits") << "\uFF10\uFF10" << false << 0u;
    }
    void htmlToColor()
    {
        QFETCH(QString, text);
        QFETCH(bool, isColor);
        QFETCH(quint32, value);
        const std::optional<quint32> color = HtmlToColor(text);
        QCOMPARE(color.has_value(), isColor);
        // The value is compared only when a colour was expected, because a missing value has none.
        if (isColor)
            QCOMPARE(*color, value);
    }
};

QTEST_MAIN(WebSettingsTest)
#include "test_web_settings.moc"
