// A long list read as one text and handed over row by row, on the SQLite
// file and on the server: every row whole and in order, letters of several
// bytes and outside the basic plane intact where the text comes in more than
// one piece, null as the empty text; a reader that stops gets no more rows,
// and no rows is no call. Every byte a text may hold comes through every list
// the programs read (a NUL, the list's own separators, bytes another program
// stored that are not UTF-8), and a list that does not arrive whole fails.

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/data/stores/ListRows.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/ResultPageReads.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QMap>
#include <QTest>

namespace {

const QChar kRs(0x1e);
const QChar kUs(0x1f);

constexpr int kRows = 8000;

// kRows rows of a number, a text and a null: about 400 KiB as UTF-8, twice
// that as wide characters, so the text comes in several pieces. The text's
// two parts are bound.
const QString kGenerated = QStringLiteral(
    "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
    "SELECT i, ? || i || ? AS adress, NULL AS tom FROM n) AS generated")
                                 .arg(kRows);

QString expectedRow(int i)
{
    return QStringLiteral("%1|Åsa Öberg 😀, Storgatan %1, Västerås|").arg(i);
}

// The lots of the auction of odd texts: "Lot <n>" but where a case below
// stores another description.
constexpr int kLots = 600;
const QString kAuction = QStringLiteral("Vår");

// Descriptions any engine keeps, bound as texts: the list's separators in
// every place, a separator before the letter of the pair that carries it,
// the pair that joins rows, on both sides of the list's first chunk.
const QMap<int, QString> kBoundTexts = {
    {40, QString("a") + kUs + "b" + kRs + "c"},
    {41, kRs + QString("u") + kRs + "0" + kRs + "r"},
    {42, QString("slut") + kRs},
    {43, QString(kUs)},
    {44, QString(kRs) + kRs},
    {550, QString("Åsa ") + kRs + kUs + " 😀"},
};

// Bytes another program may have left in an SQLite file: a NUL, bytes that
// are not UTF-8 (a broken letter before a separator, an encoded surrogate
// half), a long text with a NUL deep inside, a NUL at the very end of the
// list. Each is read as Qt decodes its bytes.
const QMap<int, QByteArray> kStoredBytes = {
    {31, QByteArray("Vas\0med lock", 12)},
    {32, QByteArray("\xff" "abc")},
    {33, QByteArray("\xc3\x1e" "u")},
    {34, QByteArray("a\xed\xa0\x80" "b")},
    {36, QByteArray(300000, 'x') + QByteArray("\0y", 2)},
    {kLots, QByteArray("Slut\0", 5)},
};
// Stored as a blob in the text column (SQLite keeps any value's type).
constexpr int kBlobLot = 35;
const QByteArray kBlobBytes("Blob\0\xff", 6);

} // namespace

class ListRowsTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    TestEnvironment env;

    // The rows of kGenerated below `below`, read until `stopAfter` rows.
    DbResult<qint64> read(int below, int stopAfter, QStringList *rows)
    {
        return ReadListRows(gblConnection(), {"i", "adress", "tom"}, kGenerated + " WHERE i < ? ORDER BY i",
                            {QStringLiteral("Åsa Öberg 😀, Storgatan "), QStringLiteral(", Västerås"), below},
                            [&](const QList<QStringView> &texts) {
                                QStringList row;
                                for (const QStringView text : texts)
                                    row << text.toString();
                                *rows << row.join(u'|');
                                return rows->size() < stopAfter;
                            });
    }

public:
    explicit ListRowsTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init() { OPEN_UPGRADED_ON(env, engine_); }

    void rowsComeWholeAndInOrder()
    {
        QStringList rows;
        const DbResult<qint64> handed = read(kRows + 1, kRows, &rows);
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(*handed, qint64(kRows));
        QCOMPARE(rows.size(), kRows);
        for (int i = 1; i <= kRows; ++i)
            QCOMPARE(rows.at(i - 1), expectedRow(i));
    }

    void aReaderThatStopsGetsNoMore()
    {
        QStringList rows;
        const DbResult<qint64> handed = read(kRows + 1, 3, &rows);
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(*handed, qint64(3));
        QCOMPARE(rows, (QStringList{expectedRow(1), expectedRow(2), expectedRow(3)}));
    }

    // A lot whose text holds a NUL or the list's own separators, among
    // hundreds of others: the object list, the export's objects, the result
    // page and the dictionary each read every row, each text as stored.
    void everyTextComesWhole()
    {
        ExecOrFail(QStringLiteral("INSERT INTO %1 (objektnr, auktionsnamn, beskrivning) WITH RECURSIVE n(i) AS "
                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) SELECT i, ?, 'Lot ' || i "
                                  "FROM n")
                       .arg(Schema::kObjekt)
                       .arg(kLots),
                   {kAuction});
        QMap<int, QString> stored;
        for (int lot = 1; lot <= kLots; ++lot)
            stored[lot] = QStringLiteral("Lot %1").arg(lot);
        for (auto text = kBoundTexts.cbegin(); text != kBoundTexts.cend(); ++text) {
            ExecOrFail(QStringLiteral("UPDATE %1 SET beskrivning = ? WHERE objektnr = ?").arg(Schema::kObjekt),
                       {text.value(), text.key()});
            stored[text.key()] = text.value();
        }
        if (engine_ == SqlEngine::Sqlite) {
            for (auto bytes = kStoredBytes.cbegin(); bytes != kStoredBytes.cend(); ++bytes) {
                ExecSqliteOrFail(QStringLiteral("UPDATE objekt SET beskrivning = CAST(x'%1' AS TEXT) WHERE objektnr = %2")
                                     .arg(QString::fromLatin1(bytes.value().toHex()))
                                     .arg(bytes.key()));
                stored[bytes.key()] = QString::fromUtf8(bytes.value());
            }
            ExecSqliteOrFail(QStringLiteral("UPDATE objekt SET beskrivning = x'%1' WHERE objektnr = %2")
                                 .arg(QString::fromLatin1(kBlobBytes.toHex()))
                                 .arg(kBlobLot));
            stored[kBlobLot] = QString::fromUtf8(kBlobBytes);
        }
        const QStringList expected = stored.values();

        QStringList listed;
        const DbResult<qint64> handed =
            ObjectStore::ForEachListRow(gblConnection(), kAuction, [&listed](const ObjectRow &row) {
                listed << row.description;
                return true;
            });
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(listed, expected);

        const DbResult<QList<ObjectRow>> sheet = ObjectStore::ReadSheetObjects(gblConnection(), kAuction);
        QVERIFY2(sheet.ok(), qPrintable(sheet.errorText()));
        QStringList exported;
        for (const ObjectRow &row : *sheet)
            exported << row.description;
        QCOMPARE(exported, expected);

        const DbResult<QList<ResultPageObject>> page =
            ResultPageReads::ReadResultPageObjects(gblConnection(), kAuction);
        QVERIFY2(page.ok(), qPrintable(page.errorText()));
        QStringList onPage;
        for (const ResultPageObject &row : *page)
            onPage << row.beskrivning;
        QCOMPARE(onPage, expected);

        // The dictionary, its words and translations copied as stored from
        // the first hundred lots but the long text, which no word is.
        ExecOrFail(QStringLiteral("INSERT INTO %1 (lang_1, lang_2) SELECT beskrivning, beskrivning FROM %2 WHERE "
                                  "objektnr <= 100 AND length(beskrivning) <= 255 ORDER BY objektnr")
                       .arg(Schema::kSprak, Schema::kObjekt));
        QStringList dictionary = expected.mid(0, 100);
        dictionary.removeIf([](const QString &text) { return text.size() > 255; });
        QStringList words;
        const DbResult<qint64> read = DictionaryStore::ReadTranslations(
            gblConnection(), 1, [&words](QStringView word, QStringView translation, bool) {
                QCOMPARE(translation, word);
                words << word.toString();
            });
        QVERIFY2(read.ok(), qPrintable(read.errorText()));
        QCOMPARE(words, dictionary);
    }

    // What the reader does with a list value as it came from the driver: the
    // rows, each text put back whole, or, when the value is not whole rows
    // of the count, a failure that says so after the rows read whole.
    void aListNotWholeFails_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QStringList>("handed");
        QTest::addColumn<bool>("whole");
        const QByteArray rs("\x1e"), us("\x1f");
        const QByteArray two = "1" + us + "a" + us + rs + rs + "2" + us + "bc" + us;
        const auto row = [](const QString &number, const QString &text) { return number + "|" + text; };
        QTest::newRow("two rows") << two << qint64(2) << QStringList{row("1", "a"), row("2", "bc")} << true;
        QTest::newRow("pairs put back")
            << QByteArray("1" + us + "a" + rs + "0b" + rs + "r" + rs + "u" + us) << qint64(1)
            << QStringList{row("1", QString("a") + QChar(0) + "b" + kRs + kUs)} << true;
        QTest::newRow("no rows") << QByteArray() << qint64(0) << QStringList() << true;
        QTest::newRow("no rows, one counted") << QByteArray() << qint64(1) << QStringList() << false;
        QTest::newRow("cut inside the last text") << two.chopped(2) << qint64(2) << QStringList{row("1", "a")} << false;
        QTest::newRow("cut after a row") << two.left(4) << qint64(2) << QStringList{row("1", "a")} << false;
        QTest::newRow("cut inside the separator of rows") << two.left(5) << qint64(2) << QStringList() << false;
        QTest::newRow("more rows than counted") << two << qint64(1) << QStringList{row("1", "a"), row("2", "bc")}
                                                << false;
        QTest::newRow("a value too many") << QByteArray("1" + us + "a" + us + "x" + us) << qint64(1) << QStringList()
                                          << false;
        QTest::newRow("a value short") << QByteArray("1" + us) << qint64(1) << QStringList() << false;
        QTest::newRow("a separator that is no pair")
            << QByteArray("1" + us + "a" + rs + "x" + us) << qint64(1) << QStringList() << false;
        QTest::newRow("a separator at the end") << QByteArray("1" + us + "a" + us + rs) << qint64(1) << QStringList()
                                                << false;
    }
    void aListNotWholeFails()
    {
        QFETCH(QByteArray, list);
        QFETCH(qint64, rows);
        QFETCH(QStringList, handed);
        QFETCH(bool, whole);
        // As both engines' drivers hand it over: UTF-8, and UTF-16.
        const QString wide = QString::fromUtf8(list);
        const QByteArray units(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
        for (const OdbcTextForm form : {OdbcTextForm::Utf8, OdbcTextForm::Wide}) {
            const QByteArray &value = form == OdbcTextForm::Utf8 ? list : units;
            QStringList got;
            const DbResult<qint64> read = SplitListRows(
                list.isNull() ? QByteArrayView() : QByteArrayView(value), form, rows, 2,
                [&got](const QList<QStringView> &texts) {
                    got << texts[0].toString() + "|" + texts[1].toString();
                    return true;
                });
            QCOMPARE(got, handed);
            QCOMPARE(read.ok(), whole);
            if (whole)
                QCOMPARE(*read, rows);
            else
                QCOMPARE(read.errorText(), QString("Listan från databasen kom inte hel: databasen räknade %1 rader, %2 "
                                                   "lästes hela.")
                                               .arg(rows)
                                               .arg(handed.size()));
        }
    }

    // A reader that stops early has what it asked for, whatever follows.
    void aReaderThatStopsBeforeACutIsServed()
    {
        const QByteArray cut("1\x1f" "a\x1f\x1e\x1e" "2\x1f", 8);
        qint64 calls = 0;
        const DbResult<qint64> read =
            SplitListRows(cut, OdbcTextForm::Utf8, 2, 2, [&calls](const QList<QStringView> &) { return ++calls < 1; });
        QVERIFY(read.ok());
        QCOMPARE(*read, qint64(1));
    }

    void noRowsNoCall()
    {
        QStringList rows;
        const DbResult<qint64> handed = read(1, kRows, &rows);
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(*handed, qint64(0));
        QVERIFY(rows.isEmpty());
    }
};

QTEST_MAIN_ON_EACH_ENGINE(ListRowsTest)
#include "test_list_rows_pg.moc"
