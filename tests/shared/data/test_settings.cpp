/*
 * Checks the fixed-layout settings record and its file: each field's offset, width and bytes; text
 * trimmed to its width in a single-byte code page; short files and the 97-field short record;
 * reserved bytes kept across saves; saves that merge with another program's changes, in this
 * process and in two started programs; waiting for another program's file lock; and the settings
 * file beside the open database. The helpers build the expected bytes without the record's
 * encoder, and SetDistinctValue both sets a field and returns its bytes. Every test shares
 * gblSettings and the file chosen by the latest load, so each test loads its own file before any
 * SaveSettings.
 */
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>

namespace {

// A file that cannot be opened reads as empty, so a missing file compares like one of size 0
// instead of ending the test.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any old content; a failed QVERIFY or QCOMPARE here returns only from this helper, so
// the calling test records the failure and goes on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Linear search by name; nullptr when no field has that name, which every caller checks with
// QVERIFY.
const SettingsField *FindField(const QString &name)
{
    for (const SettingsField &f : SettingsLayout())
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// Little-endian, whatever the host: -1 gives FF FF and 2 gives 02 00.
QByteArray Int16Bytes(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Int32Bytes(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Pads with blanks and, with truncate set, cuts longer text to the width: "Arial Narrow" at width
// 30 is 12 letters and 18 blanks.
QByteArray TextBytes(const QByteArray &cp1252, int width)
{
    return cp1252.leftJustified(width, ' ', true);
}

// The bytes other programs expect at each field's place, built here without
// the record's own encoder, and a value distinct per field.
QByteArray SetDistinctValue(SettingsRecord &r, const SettingsField &f)
{
    // Every value is derived from the field number, so no two fields share bytes and a field
    // written to the wrong place shows up.
    const int n = f.number;
    switch (f.kind) {
    case SettingsFieldKind::Int16:
        // Negative and distinct for fields 1 to 99: field 62 gets -6201, the lowest is -9901, all
        // within a qint16.
        r.*f.int16 = qint16(-100 * n - 1);
        return Int16Bytes(qint16(-100 * n - 1));
    case SettingsFieldKind::Int32:
        // Above 65535 for every field number of 1 or more, so a value cut to two bytes could not
        // read back: field 63 gets 4410000.
        r.*f.int32 = 70000 * n;
        return Int32Bytes(70000 * n);
    case SettingsFieldKind::Real: {
        const double v = n + 0.25;
        r.*f.real = v;
        QByteArray b(8, '\0');
        std::memcpy(b.data(), &v, 8); // the build host is little-endian
        return b;
    }
    case SettingsFieldKind::Text: {
        // Ends in a byte above ASCII that reads as å in Latin-1, so field 14 is "F14 å" and its
        // bytes show one byte per letter, padded to the width.
        const QByteArray ascii = QByteArray("F") + QByteArray::number(n) + " \xE5";
        r.*f.text = QString::fromLatin1(ascii);
        return TextBytes(ascii, f.width);
    }
    case SettingsFieldKind::Reserved: {
        // Reserved fields are kept as raw bytes: the field number in every byte but a blank first
        // and a NUL last.
        QByteArray b(f.width, char(n));
        b[0] = ' ';
        b[f.width - 1] = '\0';
        r.*f.reserved = b;
        return b;
    }
    }
    // Reached only for a kind the switch does not name; the empty result then fails the callers'
    // byte comparisons.
    return {};
}

// Fields 1, 6, 7, 8, 12, 23 to 26 and 73: [begin, end) in the file.
const QList<QPair<int, int>> kReservedRanges = {
    {0, 20}, {56, 106}, {106, 108}, {108, 158}, {364, 564}, {1469, 1809}, {12304, 12306},
};

} // namespace

// Each test uses its own file name inside one temporary folder, removed with the test object.
class SettingsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir tmp;

    QString path(const char *name) const { return tmp.path() + "/" + name; }

private Q_SLOTS:
    // Slots run in declaration order, so this comes before any load has chosen a file: the save
    // fails and leaves an error text.
    void saveBeforeAnyLoadFails()
    {
        QVERIFY(!SaveSettings());
        QVERIFY(!SettingsErrorString().isEmpty());
    }

    // Offsets and widths other programs rely on, and the bytes written there.
    void fieldPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        // Offsets follow from the widths before them: field 1 takes bytes 0 to 19, so field 2
        // starts at 20, and field 4 at 24 leaves two bytes for field 3.
        QTest::newRow("1") << "Reserved1" << 0 << 20;
        QTest::newRow("2") << "PrintBold" << 20 << 2;
        QTest::newRow("4") << "PrintFontName" << 24 << 30;
        QTest::newRow("10") << "MinimumBidPrice" << 160 << 4;
        QTest::newRow("11") << "LogFilePath" << 164 << 200;
        QTest::newRow("13") << "ReceiptCopies" << 564 << 5;
        QTest::newRow("14") << "CompanyName" << 569 << 100;
        QTest::newRow("27") << "ReceiptText1" << 1809 << 85;
        QTest::newRow("31") << "ObjectWindowTop" << 2149 << 2;
        QTest::newRow("37") << "DisplayRollingText" << 2177 << 3000;
        QTest::newRow("48") << "DisplayUseListInfoText" << 11585 << 2;
        QTest::newRow("49") << "SchemaVersion" << 11587 << 50;
        QTest::newRow("53") << "MainWindowTop" << 11799 << 2;
        QTest::newRow("56") << "MainWindowLeft" << 11805 << 2;
        QTest::newRow("58") << "DdsPercent" << 11809 << 2;
        QTest::newRow("59") << "DdsThreshold" << 11811 << 2;
        QTest::newRow("60") << "CompactOnExit" << 11813 << 2;
        QTest::newRow("61") << "BackupOnExit" << 11815 << 2;
        QTest::newRow("62") << "LanguageIndex" << 11817 << 2;
        QTest::newRow("63") << "BidIncrement" << 11819 << 4;
        QTest::newRow("72") << "SmtpServer" << 12254 << 50;
        QTest::newRow("74") << "MailSignature" << 12306 << 500;
        QTest::newRow("75") << "DefaultSellerCostText" << 12806 << 100;
        QTest::newRow("76") << "DefaultSellerCost" << 12906 << 8;
        QTest::newRow("77") << "UseDefaultSellerCost" << 12914 << 2;
        QTest::newRow("78") << "OfficeTemplatePathA" << 12916 << 1000;
        QTest::newRow("97") << "OfficeTemplateNameJ" << 23816 << 100;
        QTest::newRow("98") << "UseMinimumCommission" << 23916 << 2;
        QTest::newRow("99") << "MinimumCommission" << 23918 << 100;
    }
    void fieldPlaces()
    {
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(int, width);
        const SettingsField *f = FindField(name);
        QVERIFY(f);
        QCOMPARE(f->offset, offset);
        QCOMPARE(f->width, width);

        // A removed file is created empty by the load, so the saved bytes at this place come from
        // the one set field.
        const QString file = path("places.sav");
        QFile::remove(file);
        QVERIFY(LoadSettingsFile(file));
        const QByteArray expected = SetDistinctValue(gblSettings, *f);
        // Copied before the save, which makes the memory copy follow the file; the reload is
        // compared against what the test set.
        const SettingsRecord written = gblSettings;
        QVERIFY(SaveSettings());
        const QByteArray bytes = ReadAll(file);
        QCOMPARE(bytes.size(), kSettingsRecordLength);
        QCOMPARE(bytes.mid(offset, width), expected);

        // A fresh record, so a field the load did not read would show its default instead of the
        // value set earlier.
        gblSettings = SettingsRecord();
        QVERIFY(LoadSettingsFile(file));
        QCOMPARE(EncodeSettingsRecord(gblSettings), EncodeSettingsRecord(written));
    }

    // Every field at once: each keeps its own value and its own bytes.
    void allFieldsRoundTrip()
    {
        SettingsRecord r;
        // Bytes that no field covers stay zero, so the comparison also checks that the encoder
        // writes nothing between fields.
        QByteArray expected(kSettingsRecordLength, '\0');
        for (const SettingsField &f : SettingsLayout()) {
            const QByteArray b = SetDistinctValue(r, f);
            expected.replace(f.offset, f.width, b);
        }
        // 99 fields; a layout that gained or lost a field fails here before the byte comparison.
        QCOMPARE(SettingsLayout().size(), std::size_t(99));
        QCOMPARE(EncodeSettingsRecord(r), expected);
        const SettingsRecord back = DecodeSettingsRecord(expected);
        // Field 14's text; field 62 is -100 * 62 - 1 = -6201; field 63 is 70000 * 63; field 76 is
        // 76 + 0.25.
        QCOMPARE(back.CompanyName, QString::fromLatin1("F14 \xE5"));
        QCOMPARE(back.LanguageIndex, qint16(-6201));
        QCOMPARE(back.BidIncrement, 70000 * 63);
        QCOMPARE(back.DefaultSellerCost, 76.25);
        QCOMPARE(EncodeSettingsRecord(back), expected);
    }

    void textWidthAndFill_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QByteArray>("bytes");
        // CompanyName is 100 bytes wide at offset 569, so 120 characters lose their last 20.
        const QString long120 = QString("0123456789").repeated(12);
        QTest::newRow("120 characters cut to 100") << long120 << long120.left(100) << long120.left(100).toLatin1();
        QTest::newRow("10 characters, fill removed") << "Auktionera" << "Auktionera"
                                                     << QByteArray("Auktionera").leftJustified(100, ' ');
        QTest::newRow("Swedish letters, one byte each")
            << QString::fromUtf8("å").repeated(120) << QString::fromUtf8("å").repeated(100) << QByteArray(100, '\xE5');
        // In the Windows-1252 code page the euro sign is byte 0x80; Ł and ź have no byte there and
        // become '?', while ó is 0xF3.
        QTest::newRow("euro sign") << QString::fromUtf8("Pris €") << QString::fromUtf8("Pris €")
                                   << QByteArray("Pris \x80").leftJustified(100, ' ');
        QTest::newRow("outside the code page") << QString::fromUtf8("Łódź") << QString::fromUtf8("?ód?")
                                               << QByteArray("?\xF3" "d?").leftJustified(100, ' ');
        // Trailing blanks are fill and are dropped on read; leading blanks are part of the value.
        QTest::newRow("leading blanks kept") << "  AB  " << "  AB" << QByteArray("  AB").leftJustified(100, ' ');
        QTest::newRow("empty") << "" << "" << QByteArray(100, ' ');
    }
    void textWidthAndFill()
    {
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        QFETCH(QByteArray, bytes);
        const QString file = path("text.sav");
        QFile::remove(file);
        QVERIFY(LoadSettingsFile(file));
        gblSettings.CompanyName = value;
        QVERIFY(SaveSettings());
        QCOMPARE(ReadAll(file).mid(569, 100), bytes);
        // The copy in memory now holds what the file holds.
        QCOMPARE(gblSettings.CompanyName, readBack);
        gblSettings = SettingsRecord();
        QVERIFY(LoadSettingsFile(file));
        QCOMPARE(gblSettings.CompanyName, readBack);
        // The neighbouring text field stays empty after the reload, so the company name stayed
        // within its 100 bytes.
        QCOMPARE(gblSettings.CompanyAddress, QString());
    }

    void defaultSellerCostBytes()
    {
        const QString file = path("cost.sav");
        QFile::remove(file);
        QVERIFY(LoadSettingsFile(file));
        gblSettings.DefaultSellerCost = 1234.5;
        QVERIFY(SaveSettings());
        // 1234.5 as an IEEE-754 double is 0x40934A0000000000, stored low byte first.
        QCOMPARE(ReadAll(file).mid(12906, 8), QByteArray::fromHex("00000000004a9340"));
    }

    void missingFileIsCreatedAndFilledBySave()
    {
        const QString file = path("new.sav");
        QFile::remove(file);
        // Set before the load to show that the load replaces the whole record, not only the fields
        // it reads.
        gblSettings.LanguageIndex = 3; // left from before: the load replaces it
        QVERIFY(LoadSettingsFile(file));
        QVERIFY(QFile::exists(file));
        // The load creates the missing file empty; the first save writes the full record, and a
        // second save keeps that length.
        QCOMPARE(QFileInfo(file).size(), 0);
        QCOMPARE(gblSettings.LanguageIndex, qint16(0));
        QCOMPARE(gblSettings.SchemaVersion, QString());
        QVERIFY(SaveSettings());
        QCOMPARE(QFileInfo(file).size(), kSettingsRecordLength);
        QVERIFY(SaveSettings());
        QCOMPARE(QFileInfo(file).size(), kSettingsRecordLength);
    }

    void shortFileReadsZerosBeyondItsEnd_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << 0;
        QTest::newRow("first fields only") << 60;
        QTest::newRow("ends inside a text") << 30;
        QTest::newRow("ends inside a number") << 21;
    }
    void shortFileReadsZerosBeyondItsEnd()
    {
        QFETCH(int, length);
        // A record with field 2 (-1) at 20, field 4 at 24 to 53 and field 5 (-1) at 54; the rows
        // cut it at different lengths.
        QByteArray full(kSettingsRecordLength, '\0');
        full.replace(20, 2, Int16Bytes(-1));
        full.replace(24, 30, TextBytes("Arial Narrow", 30));
        full.replace(54, 2, Int16Bytes(-1));
        const QString file = path("short.sav");
        WriteAll(file, full.left(length));
        QVERIFY(LoadSettingsFile(file));
        const SettingsRecord &s = gblSettings;
        // At length 21 only FF of field 2 is in the file and the high byte reads as zero, giving
        // 0x00FF = 255; at 30 the font is "Arial " and its trailing blank is dropped.
        QCOMPARE(s.PrintBold, qint16(length >= 22 ? -1 : length == 21 ? 0xFF : 0));
        QCOMPARE(s.PrintFontName, length >= 54 ? QString("Arial Narrow") : length == 30 ? QString("Arial") : QString());
        QCOMPARE(s.HideFeeReminder, qint16(length >= 56 ? -1 : 0));
        QCOMPARE(s.CompanyName, QString());
        QCOMPARE(s.LanguageIndex, qint16(0));
        QCOMPARE(s.MinimumBidPrice, 0);
        QCOMPARE(s.DefaultSellerCost, 0.0);
        QCOMPARE(s.MinimumCommission, QString());
    }

    // Display and pageron use the first 97 fields; the main program all 99.
    void shortRecordLeavesLastFieldsAlone()
    {
        const QString file = path("shared.sav");
        QFile::remove(file);
        // The full length is given here; the later loads pass the 97-field length as a program
        // using fewer fields would.
        QVERIFY(LoadSettingsFile(file, kSettingsRecordLength));
        gblSettings.UseMinimumCommission = -1;
        gblSettings.MinimumCommission = "500";
        gblSettings.CompanyName = "Huset";
        QVERIFY(SaveSettings());
        // The bytes of fields 98 and 99, which a short-record save must leave untouched.
        const QByteArray tail = ReadAll(file).mid(kSettingsRecordLengthShort);

        // Display reads its 97 fields and writes them back after a change.
        QVERIFY(LoadSettingsFile(file, kSettingsRecordLengthShort));
        // A short load does not read the last two fields, so they stay at their defaults.
        QCOMPARE(gblSettings.UseMinimumCommission, qint16(0));
        QCOMPARE(gblSettings.MinimumCommission, QString());
        QCOMPARE(gblSettings.CompanyName, QString("Huset"));
        gblSettings.DisplayRollingText = "Välkommen";
        // Changed in memory, but outside the 97 fields, so the short save writes nothing of it.
        gblSettings.MinimumCommission = "999"; // not part of its record
        QVERIFY(SaveSettings());
        const QByteArray after = ReadAll(file);
        QCOMPARE(after.size(), kSettingsRecordLength);
        QCOMPARE(after.mid(kSettingsRecordLengthShort), tail);

        QVERIFY(LoadSettingsFile(file, kSettingsRecordLength));
        QCOMPARE(gblSettings.UseMinimumCommission, qint16(-1));
        QCOMPARE(gblSettings.MinimumCommission, QString("500"));
        QCOMPARE(gblSettings.DisplayRollingText, QString::fromUtf8("Välkommen"));
    }

    void fileWrittenOnlyByDisplay()
    {
        const QString file = path("display.sav");
        QFile::remove(file);
        QVERIFY(LoadSettingsFile(file, kSettingsRecordLengthShort));
        gblSettings.DisplayUseRollingText = 1;
        QVERIFY(SaveSettings());
        // A new file saved with the short record is only that long.
        QCOMPARE(QFileInfo(file).size(), kSettingsRecordLengthShort);

        QVERIFY(LoadSettingsFile(file, kSettingsRecordLength));
        // The full load reads zeros past the short file's end, so the last two fields are 0 and
        // empty.
        QCOMPARE(gblSettings.DisplayUseRollingText, qint16(1));
        QCOMPARE(gblSettings.UseMinimumCommission, qint16(0));
        QCOMPARE(gblSettings.MinimumCommission, QString());
        QVERIFY(SaveSettings());
        QCOMPARE(QFileInfo(file).size(), kSettingsRecordLength);
    }

    void reservedBytesSurviveSaves()
    {
        QByteArray original(kSettingsRecordLength, ' ');
        // The step of 37 makes neighbouring bytes differ, so a byte moved or rewritten within a
        // reserved range shows.
        for (int i = 0; i < original.size(); ++i)
            original[i] = char((i * 37 + 11) % 256);
        for (const auto &[begin, end] : kReservedRanges) {
            // An odd begin gives a blank last byte and an even one a NUL: range 0 to 20 ends in
            // NUL at 19, range 1469 to 1809 in a blank at 1808.
            original[end - 1] = (begin % 2) ? ' ' : '\0'; // trailing fill of either kind
        }
        const QString file = path("reserved.sav");
        WriteAll(file, original);
        QVERIFY(LoadSettingsFile(file));
        // Three saves, then a reload and a save, since reserved bytes must also survive a pass
        // through the record read back.
        for (int round = 0; round < 3; ++round) {
            gblSettings.CompanyName = QString("Runda %1").arg(round);
            gblSettings.PrintBold = qint16(-round);
            QVERIFY(SaveSettings());
        }
        QVERIFY(LoadSettingsFile(file));
        QVERIFY(SaveSettings());
        const QByteArray after = ReadAll(file);
        QCOMPARE(after.size(), kSettingsRecordLength);
        for (const auto &[begin, end] : kReservedRanges)
            QCOMPARE(after.mid(begin, end - begin), original.mid(begin, end - begin));
        // The last round's name at CompanyName's offset shows the saves did write.
        QCOMPARE(after.mid(569, 7), QByteArray("Runda 2"));
    }

    // Two programs with copies read at their start, the main program's and
    // Display's: a save writes only the fields its program changed, so what
    // the other saved meanwhile stays, and the later change of one field wins.
    void savesWriteOnlyTheFieldsTheProgramChanged_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("the main program saves") << kSettingsRecordLength;
        QTest::newRow("Display saves") << kSettingsRecordLengthShort;
    }
    void savesWriteOnlyTheFieldsTheProgramChanged()
    {
        QFETCH(int, length);
        const QString file = path("merge.sav");
        QFile::remove(file);
        // The file starts with known values for the four fields both programs touch.
        QVERIFY(LoadSettingsFile(file));
        gblSettings.ReceiptCopies = "1";
        gblSettings.DisplayPollInterval = "4000";
        gblSettings.BackupOnExit = 0;
        gblSettings.MinimumCommission = "100";
        QVERIFY(SaveSettings());

        // This program's copy, read at its start.
        QVERIFY(LoadSettingsFile(file, length));
        // The other program saves meanwhile: fields 13, 35, 61 and 99.
        SettingsRecord other = DecodeSettingsRecord(ReadAll(file));
        // Fields 13, 35, 61 and 99, written straight into the file behind this program's back.
        other.ReceiptCopies = "3";
        other.DisplayPollInterval = "2500";
        other.BackupOnExit = -1;
        other.MinimumCommission = "250";
        WriteAll(file, EncodeSettingsRecord(other));

        // This program changes field 35 (changed by the other, too: the later
        // change wins) and 48, and sets field 13 to the value it read.
        gblSettings.DisplayPollInterval = "9000";
        // Field 48 is changed only by this program.
        gblSettings.DisplayUseListInfoText = 1;
        // The value it already held is no change, so the other program's "3" stays.
        gblSettings.ReceiptCopies = "1";
        QVERIFY(SaveSettings());
        const SettingsRecord after = DecodeSettingsRecord(ReadAll(file));
        QCOMPARE(after.DisplayPollInterval, QString("9000"));
        QCOMPARE(after.DisplayUseListInfoText, qint16(1));
        QCOMPARE(after.ReceiptCopies, QString("3"));
        QCOMPARE(after.BackupOnExit, qint16(-1));
        QCOMPARE(after.MinimumCommission, QString("250"));
        // The copy in memory follows the file.
        QCOMPARE(gblSettings.ReceiptCopies, QString("3"));
        QCOMPARE(gblSettings.BackupOnExit, qint16(-1));
        // What this program took over is no change of its own: the other
        // program's next save of field 61 stays too.
        other.BackupOnExit = 0;
        WriteAll(file, EncodeSettingsRecord(other));
        gblSettings.CompanyName = "Huset";
        QVERIFY(SaveSettings());
        QCOMPARE(DecodeSettingsRecord(ReadAll(file)).BackupOnExit, qint16(0));
        QCOMPARE(DecodeSettingsRecord(ReadAll(file)).CompanyName, QString("Huset"));
    }

    // The same with real programs, each with the copy it read at its start:
    // the first saves, then the second; different fields both stay, the
    // same field takes the later save's value, and nothing else changes.
    void twoProgramsSaveTheirChanges_data()
    {
        QTest::addColumn<QString>("firstField");
        QTest::addColumn<QString>("firstValue");
        QTest::addColumn<int>("secondLength");
        QTest::addColumn<QString>("secondField");
        QTest::addColumn<QString>("secondValue");
        // The first program always uses the full record; the second row saves the same field
        // twice, so the later value must win.
        const int main = kSettingsRecordLength;
        QTest::newRow("desk ticks the backup, clerk closes later")
            << "BackupOnExit" << "-1" << main << "MainWindowTop" << "1500";
        QTest::newRow("both change the company name") << "CompanyName" << "Första" << main << "CompanyName"
                                                       << "Andra";
        QTest::newRow("Display saves after the main program")
            << "MinimumCommission" << "300" << kSettingsRecordLengthShort << "DisplayPollInterval" << "2000";
    }
    void twoProgramsSaveTheirChanges()
    {
        QFETCH(QString, firstField);
        QFETCH(QString, firstValue);
        QFETCH(int, secondLength);
        QFETCH(QString, secondField);
        QFETCH(QString, secondValue);
        TestEnvironment env;
        // A fresh database, so the settings file named auktion.sav lies in its folder.
        QVERIFY(env.openFreshDatabase());
        SettingsRecord before;
        for (const SettingsField &f : SettingsLayout())
            SetDistinctValue(before, f);
        const QString file = env.databaseFolder() + "/auktion.sav";
        WriteAll(file, EncodeSettingsRecord(before));

        QProcess programs[2];
        const QString go[2] = {env.root() + "/go1", env.root() + "/go2"};
        const QStringList arguments[2] = {
            {"settings", QString::number(kSettingsRecordLength), firstField, firstValue, go[0]},
            {"settings", QString::number(secondLength), secondField, secondValue, go[1]}};
        for (int i = 0; i < 2; ++i) {
            // The test expects each program to print "ready" once it has read the file, and to
            // save and print "saved" only after its go file appears.
            programs[i].start(KLUBBIX_PROBE, arguments[i]);
            QVERIFY(programs[i].waitForReadyRead(20000));
            QCOMPARE(programs[i].readLine().trimmed(), QByteArray("ready"));
        }
        // Both have read the file; the first saves, then the second.
        for (int i = 0; i < 2; ++i) {
            // Creating the go file lets that program save; waiting for it to finish before
            // releasing the next fixes the order of the two saves.
            WriteAll(go[i], QByteArray());
            QVERIFY(programs[i].waitForFinished(20000));
            QCOMPARE(programs[i].readAll().trimmed(), QByteArray("saved"));
        }

        // The record as it was, with the two changes in their order.
        QByteArray expected = EncodeSettingsRecord(before);
        // Each change goes through the encoder on the record as it stands, in order, so a second
        // change to the same field replaces the first.
        for (const auto &[field, value] : {std::pair{firstField, firstValue}, std::pair{secondField, secondValue}}) {
            const SettingsField *f = FindField(field);
            QVERIFY(f);
            SettingsRecord changed = DecodeSettingsRecord(expected);
            if (f->kind == SettingsFieldKind::Text)
                changed.*f->text = value;
            else
                changed.*f->int16 = qint16(value.toInt());
            expected.replace(f->offset, f->width, EncodeSettingsRecord(changed).mid(f->offset, f->width));
        }
        QCOMPARE(ReadAll(file), expected);
        // Closed so the next test does not find this database still open.
        CloseDatabaseConnection();
    }

    // A save waits while another program holds the file (its own save) and
    // goes on once the file is free; one that cannot have it within a few
    // seconds says which file and why, in Swedish, and writes nothing.
    void aSaveWaitsForAnotherProgramsHold_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<bool>("saved");
        // Half a second lies within the save's wait; eight seconds lies beyond the few seconds it
        // waits.
        QTest::newRow("held a moment") << "0.5" << true;
        QTest::newRow("held too long") << "8" << false;
    }
    void aSaveWaitsForAnotherProgramsHold()
    {
        QFETCH(QString, seconds);
        QFETCH(bool, saved);
        const QString file = path("held.sav");
        QFile::remove(file);
        QVERIFY(LoadSettingsFile(file));
        QProcess holder;
        holder.start("flock", {"--exclusive", file, "sh", "-c", "echo held; sleep " + seconds});
        // Waiting for "held" makes sure the lock is taken before the save starts.
        QVERIFY(holder.waitForReadyRead(kHangLimitMs));
        gblSettings.CompanyName = "Väntat";
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(SaveSettings(), saved);
        // At least 300 ms, so the save waited on the lock instead of writing through it.
        QVERIFY(waited.elapsed() >= 300);
        if (saved) {
            QCOMPARE(DecodeSettingsRecord(ReadAll(file)).CompanyName, QString("Väntat"));
        } else {
            QCOMPARE(SettingsErrorString(),
                     "Inställningarna kunde inte sparas i " + file + ": filen är låst av ett annat program");
            // The load created the file empty and the refused save wrote nothing, not even a
            // partial record.
            QCOMPARE(QFileInfo(file).size(), 0);
        }
        // Ends the eight-second holder at once, so it does not hold the lock after the test.
        holder.kill();
        holder.waitForFinished();
    }

    // The latest load's file is the one saves go to.
    void laterLoadTakesOverTheFile()
    {
        const QString first = path("first.sav");
        const QString second = path("second.sav");
        QFile::remove(first);
        QFile::remove(second);
        QVERIFY(LoadSettingsFile(first));
        QVERIFY(LoadSettingsFile(second));
        QCOMPARE(SettingsFilePath(), second);
        gblSettings.CompanyName = "Två";
        QVERIFY(SaveSettings());
        // The first file, created empty by its load, gets nothing from the save.
        QCOMPARE(QFileInfo(first).size(), 0);
        QCOMPARE(QFileInfo(second).size(), kSettingsRecordLength);
    }

    void unopenableFileFails()
    {
        gblSettings = SettingsRecord();
        gblSettings.CompanyName = "kvar";
        const QString missing = tmp.path() + "/no/such/folder/auktion.sav";
        QVERIFY(!LoadSettingsFile(missing));
        QCOMPARE(SettingsErrorString(),
                 "Inställningsfilen " + missing + " kan inte läsas: mappen eller filen finns inte");
        // A failed load leaves the record in memory as it was.
        QCOMPARE(gblSettings.CompanyName, QString("kvar"));
    }

    // The real thing: the file lies beside the open database.
    void settingsBesideTheDatabase()
    {
        TestEnvironment env;
        CloseDatabaseConnection();
        // With no database open there is no settings folder, so loading the settings fails with an
        // error text.
        QCOMPARE(GetSettingsFolder(), QString());
        QVERIFY(!LoadSettings());
        QVERIFY(!SettingsErrorString().isEmpty());

        QVERIFY(env.openFreshDatabase());
        QCOMPARE(GetSettingsFolder(), env.databaseFolder());
        const QString file = env.databaseFolder() + "/auktion.sav";
        QVERIFY(!QFile::exists(file));
        QVERIFY(LoadSettings());
        QCOMPARE(SettingsFilePath(), file);
        QCOMPARE(gblSettings.LanguageIndex, qint16(0));
        gblSettings.LanguageIndex = 2;
        gblSettings.SchemaVersion = "4.1.25";
        QVERIFY(SaveSettings());
        const QByteArray bytes = ReadAll(file);
        QCOMPARE(bytes.size(), kSettingsRecordLength);
        // Field 62, LanguageIndex, at 11817 and field 49, SchemaVersion, at 11587, as in
        // fieldPlaces.
        QCOMPARE(bytes.mid(11817, 2), Int16Bytes(2));
        QCOMPARE(bytes.mid(11587, 6), QByteArray("4.1.25"));

        gblSettings = SettingsRecord();
        QVERIFY(LoadSettings());
        QCOMPARE(gblSettings.LanguageIndex, qint16(2));
        QCOMPARE(gblSettings.SchemaVersion, QString("4.1.25"));
    }
};

// No GUI application object is created.
QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
