/*
 * Tests the data-layer writers against an upgraded test database. They cover renaming an auction
 * in every table that carries its name, inserting income rows, exporting the mailing list with and
 * without a country filter, and writing an HTML message file. A message hook installed once
 * collects each message box into `shown` instead of displaying it. init empties the auction tables
 * and kund before each test. addAuction seeds rows, rowsNamed reads back per-table counts, and
 * counts builds the list those reads must equal.
 */
#include "platform/core/Cp1252.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {
// Filled by the hook set in initTestCase and cleared in init; tests read its size and text to tell
// whether the code under test reported anything to the user.
QList<ShownMessage> shown;

// Yields the bytes "<missing>" when the file can't be opened, so an absent file never equals
// expected content, not even an empty expectation.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Succeeds only if every byte was written; WriteOnly truncates, so the file holds exactly
// `content` afterwards.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The tables that carry an auction's name, and the name column of each.
const char *const kNameColumns[][2] = {
    {"auktion", "namn"},          {"kostnader", "AUKTIONSNAMN"}, {"kvitto", "auktionsnamn"},
    {"objekt", "auktionsnamn"},   {"anbud", "auktionsnamn"},     {"TELEFON_BUD", "AUKTIONSNAMN"},
    {"INKOMSTER", "AUKTIONSNAMN"}, {"UTGIFTER", "AUKTIONSNAMN"},  {"objekt_bilder", "auktionsnamn"},
};

// "table:count" for every table, rows carrying `name`.
QStringList rowsNamed(const QString &name)
{
    // One count query per kNameColumns entry, in that order, so the list lines up entry by entry
    // with counts().
    QStringList result;
    for (const auto &c : kNameColumns) {
        QSqlQuery query(gblConnection());
        // Table and column names come from the fixed list via arg; the auction name is bound, so
        // names containing quotes are counted as stored.
        query.prepare(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?").arg(c[0], c[1]));
        query.addBindValue(name);
        // A failed query gives "table:error", which no entry of counts() can match.
        result << QStringLiteral("%1:%2").arg(c[0], query.exec() && query.next() ? query.value(0).toString()
                                                                                  : QStringLiteral("error"));
    }
    return result;
}

// Seeds one auktion row plus `rows` rows in each of the eight other tables, all carrying `name`;
// rows = 2 gives auktion 1 and 2 everywhere else, matching counts(2).
void addAuction(const QString &name, int rows)
{
    ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {name});
    // The loop index doubles as customer, receipt and object number so rows of one auction differ.
    for (int i = 1; i <= rows; ++i) {
        ExecOrFail("INSERT INTO kostnader (KUNDNR, AUKTIONSNAMN) VALUES (?, ?)", {i, name});
        ExecOrFail("INSERT INTO kvitto (kvittonr, auktionsnamn) VALUES (?, ?)", {i, name});
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, ?)", {i, name});
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('1', ?, '100', ?)",
                   {i, name});
        ExecOrFail("INSERT INTO TELEFON_BUD (KUNDNR, OBJEKTNUMMER, NOTERING, AUKTIONSNAMN) VALUES (1, ?, '', ?)",
                   {i, name});
        ExecOrFail("INSERT INTO INKOMSTER (AUKTIONSNAMN, DATUM, BESKRIVNING, TYP) VALUES (?, '2024-05-01', '', '')",
                   {name});
        ExecOrFail("INSERT INTO UTGIFTER (AUKTIONSNAMN, SUMMA_UTBETALT, DATUM, BESKRIVNING, TYP) "
                   "VALUES (?, '1', '2024-05-01', '', '')",
                   {name});
        ExecOrFail("INSERT INTO objekt_bilder (auktionsnamn, objektnr, path) VALUES (?, ?, 'a.gif')", {name, i});
    }
}

// Expected rowsNamed result for n rows per dependent table; auktion is capped with qMin at 1, so
// counts(3) gives auktion:1 and 3 for the other eight, counts(0) zeros everywhere.
QStringList counts(int n)
{
    QStringList result;
    for (const auto &c : kNameColumns)
        result << QStringLiteral("%1:%2").arg(c[0]).arg(QString(c[0]) == "auktion" ? qMin(n, 1) : n);
    return result;
}
} // namespace

class WritersTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

private Q_SLOTS:
    // The hook answers every box with Ok so no test blocks waiting for a click.
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        SetMessageHook([](const ShownMessage &m) {
            shown << m;
            return QMessageBox::Ok;
        });
    }
    void init()
    {
        shown.clear();
        // Clearing every named table and kund lets each test assume empty tables.
        for (const auto &c : kNameColumns)
            ExecOrFail(QStringLiteral("DELETE FROM \"%1\"").arg(c[0]));
        ExecOrFail("DELETE FROM kund");
    }

    // Two auctions are seeded so the rename must leave the other auction's rows untouched; the
    // double space in the new name must be stored as given.
    void renameMovesEveryTable()
    {
        addAuction("Vår", 2);
        addAuction("Höst", 3);
        QVERIFY(RenameAuction("Vår", "Sommar  2024"));
        QVERIFY(shown.isEmpty());
        QCOMPARE(rowsNamed("Vår"), counts(0));
        QCOMPARE(rowsNamed("Sommar  2024"), counts(2));
        QCOMPARE(rowsNamed("Höst"), counts(3));
        // A change of letter case alone is the same auction.
        QVERIFY(RenameAuction("Sommar  2024", "SOMMAR  2024"));
        // Unlike the "HÖST" row in renameRefusals, this case-only clash is with the auction
        // itself, so it is accepted and no message appears.
        QCOMPARE(rowsNamed("SOMMAR  2024"), counts(2));
        QVERIFY(shown.isEmpty());
    }

    // Each row pairs a refused name with the exact text the hook must receive; "HÖST" clashes with
    // "Höst" despite the case, and 251 characters is one past the limit the message states.
    void renameRefusals_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        QTest::newRow("name of another auction") << "HÖST" << "Det finns redan en auktion med detta namn!";
        QTest::newRow("apostrophe") << "Vår's" << "Olovligt tecken har används: '";
        QTest::newRow("injection") << "x' OR '1'='1" << "Olovligt tecken har används: '";
        QTest::newRow("too long") << QString(251, u'x') << "Texten är för lång för fältet AUKTIONSNAMN (högst 250 tecken).";
    }
    void renameRefusals()
    {
        QFETCH(QString, newName);
        QFETCH(QString, message);
        addAuction("Vår", 2);
        addAuction("Höst", 1);
        // A refusal must show exactly one message and leave both auctions with all their rows, so
        // no table is partly renamed.
        QVERIFY(!RenameAuction("Vår", newName));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(rowsNamed("Vår"), counts(2));
        QCOMPARE(rowsNamed("Höst"), counts(1));
    }

    // Tables updated before UTGIFTER still show their old counts afterwards, so a late failure
    // must undo the earlier updates too.
    void renameFailingLateChangesNothing()
    {
        addAuction("Vår", 2);
        // The payout table, updated last but one, refuses the change.
        ExecSqliteOrFail("CREATE TRIGGER refuse BEFORE UPDATE ON UTGIFTER BEGIN SELECT RAISE(ABORT, 'payouts locked'); END");
        QVERIFY(!RenameAuction("Vår", "Sommar"));
        // Dropped before the message checks, so a failure there does not leave the trigger
        // blocking later renames.
        ExecSqliteOrFail("DROP TRIGGER refuse");
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains("payouts locked"), qPrintable(shown[0].text));
        // The database error text is shown with an empty title.
        QCOMPARE(shown[0].title, QString());
        QCOMPARE(rowsNamed("Vår"), counts(2));
        QCOMPARE(rowsNamed("Sommar"), counts(0));
        // The connection works on normally afterwards.
        QVERIFY(RenameAuction("Vår", "Sommar"));
        QCOMPARE(rowsNamed("Sommar"), counts(2));
    }

    void insertIncome()
    {
        QString error;
        // Argument order as the expected rows show it: auction, customer number, price, four part
        // sums, total, type, description; amounts carry spaces as thousand separators and stray
        // blanks.
        QVERIFY2(InsertIncome("Vår", "", "12 500", " 1 000 ", "300", "250", "0", "14 050", "Kontant",
                              "Betalning kvitto 7", &error),
                 qPrintable(error));
        QVERIFY2(InsertIncome("O'Hara", " 42 ", "100", "0", "0", "0", "0", "-100", "x' OR '1'='1", "Åter'köp",
                              &error),
                 qPrintable(error));
        // A customer number such as "4a2" is not refused; the expected row stores it as null, like
        // the empty one.
        QVERIFY2(InsertIncome("Vår", "4a2", "1", "1", "1", "1", "1", "5", "Kort", "", &error), qPrintable(error));
        // Both values exceed 32 bits and must be stored whole: "6 000 000 000" becomes the integer
        // 6000000000.
        QVERIFY2(InsertIncome("Vår", "5000000000", "6 000 000 000", "0", "0", "0", "0", "6 000 000 000", "Kort", "",
                              &error),
                 qPrintable(error));
        QSqlQuery query(gblConnection());
        // Numbers read back as text: the driver may narrow integers to 32 bits.
        QVERIFY(query.exec("SELECT AUKTIONSNAMN, CAST(\"KUNDNR_KÖP\" AS TEXT), CAST(SUMMA_PRIS AS TEXT), SUMMA_SLAG, "
                           "SUMMA_AVGIFT, SUMMA_MOMS, SUMMA_DDS, CAST(TOTAL_SUMMA AS TEXT), DATUM, TYP, BESKRIVNING, "
                           "typeof(SUMMA_PRIS), typeof(\"KUNDNR_KÖP\") FROM INKOMSTER ORDER BY rowid"));
        // DATUM is never passed in; every expected row requires the current day.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QStringList expected = {
            "Vår|<null>|12500|1000|300|250|0|14050|" + today + "|Kontant|Betalning kvitto 7|integer|null",
            "O'Hara|42|100|0|0|0|0|-100|" + today + "|x' OR '1'='1|Åter'köp|integer|integer",
            "Vår|<null>|1|1|1|1|1|5|" + today + "|Kort||integer|null",
            "Vår|5000000000|6000000000|0|0|0|0|6000000000|" + today + "|Kort||integer|integer",
        };
        QStringList rows;
        while (query.next()) {
            QStringList cells;
            // Thirteen selected columns; nulls print as <null> so they differ from empty text, and
            // the two typeof cells show price stored as integer and a missing customer number as
            // SQL null.
            for (int i = 0; i < 13; ++i)
                cells << (query.value(i).isNull() ? QString("<null>") : query.value(i).toString());
            rows << cells.join('|');
        }
        QCOMPARE(rows, expected);
    }

    // Every row but the last has an unusable price, including one past the 64-bit range; the last
    // has a 256-character description. errorPart is the column name the error must mention.
    void insertIncomeRefusesAndWritesNothing_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("empty amount") << "" << "" << "SUMMA_PRIS";
        QTest::newRow("blank amount") << "   " << "" << "SUMMA_PRIS";
        QTest::newRow("decimal comma") << "12,5" << "" << "SUMMA_PRIS";
        QTest::newRow("decimal point") << "12.5" << "" << "SUMMA_PRIS";
        QTest::newRow("injection") << "1); DELETE FROM INKOMSTER; --" << "" << "SUMMA_PRIS";
        QTest::newRow("too big") << "99999999999999999999" << "" << "SUMMA_PRIS";
        QTest::newRow("long description") << "1" << QString(256, u'x') << "BESKRIVNING";
    }
    // Refusal goes through the error string rather than a message box and must leave INKOMSTER
    // empty.
    void insertIncomeRefusesAndWritesNothing()
    {
        QFETCH(QString, price);
        QFETCH(QString, description);
        QFETCH(QString, errorPart);
        QString error;
        QVERIFY(!InsertIncome("Vår", "1", price, "0", "0", "0", "0", "0", "Kontant", description, &error));
        QVERIFY2(error.contains(errorPart), qPrintable(error));
        QSqlQuery query(gblConnection());
        QVERIFY(query.exec("SELECT count(*) FROM INKOMSTER") && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        QVERIFY(shown.isEmpty());
    }

    // Expected output excludes customers 3 and 8 (SEND_EMAIL "0" and "Ja") and 4 and 5 (empty or
    // null epost) but keeps 2 with null SEND_EMAIL, writing its null names as empty fields.
    void mailingList()
    {
        const QVariantList customers[] = {
            // kundnr, efternamn, förnamn, företagsnamn, epost, SEND_EMAIL, LAND
            {1, "Åberg", "Örjan", "Ö;lund AB", "orjan@example.se", "1", "Sverige"},
            {2, "Null", QVariant(), QVariant(), "null@example.se", QVariant(), "NORGE"},
            {3, "Nej", "Nils", "", "nej@example.se", "0", "Sverige"},
            {4, "Ingen", "Epost", "", "", "1", "Sverige"},
            {5, "Saknad", "Epost", "", QVariant(), "1", "Sverige"},
            {6, "Utan", "Land", "", "land@example.se", "1", ""},
            {7, "Ohara", "Liam", "O'Hara Ltd", "liam@example.ie", "1", QVariant()},
            {8, "Ja", "Text", "", "ja@example.se", "Ja", "Sverige"},
            {9, "Euro", "Zoë", "€ & £", "zoe@example.fr", "1", "sverige"},
        };
        for (const QVariantList &c : customers)
            ExecOrFail("INSERT INTO kund (kundnr, efternamn, förnamn, företagsnamn, epost, SEND_EMAIL, LAND) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       c);
        const QString path = env.root() + "/customerexport.skv";
        // A line longer than the new list, so leftover bytes would show if the export did not
        // replace the whole file.
        QVERIFY(writeFile(path, "an older list, longer than the new one\r\n"));

        const QByteArray orjan = ToCp1252(u"Åberg;Örjan;Ö;lund AB;orjan@example.se\r\n");
        const QByteArray nullRow = "Null;;;null@example.se\r\n";
        const QByteArray land = "Utan;Land;;land@example.se\r\n";
        const QByteArray liam = "Ohara;Liam;O'Hara Ltd;liam@example.ie\r\n";
        const QByteArray zoe = ToCp1252(u"Euro;Zoë;€ & £;zoe@example.fr\r\n");
        // Pins ToCp1252 to fixed bytes, so a wrong conversion cannot make both sides of later
        // comparisons agree.
        QCOMPARE(zoe, QByteArray("Euro;Zo\xEB;\x80 & \xA3;zoe@example.fr\r\n"));

        QString error;
        QVERIFY2(ExportMailingList(path, &error), qPrintable(error));
        QCOMPARE(readAll(path), orjan + nullRow + land + liam + zoe);

        // Matching ignores case ("SVERIGE" takes Sverige and sverige); "%" skips the empty and
        // null LAND rows, the empty pattern takes only the empty one, and quoted patterns match
        // nothing, so they act as text.
        const struct {
            const char *pattern;
            QByteArray expected;
        } byCountry[] = {
            {"%", orjan + nullRow + zoe},
            {"SVERIGE", orjan + zoe},
            {"nor%", nullRow},
            {"", land},
            {"x' OR '1'='1", ""},
            {"%' OR '1'='1", ""},
        };
        // Every call rewrites the same file; an empty expectation checks it is truncated to
        // nothing.
        for (const auto &c : byCountry) {
            QVERIFY2(ExportMailingListByCountry(path, c.pattern, &error), qPrintable(error));
            QCOMPARE(readAll(path), c.expected);
        }
    }

    // Covers an unreachable folder and a query failure forced by hiding kund; in the latter the
    // old file must keep its bytes, so it may not be emptied before the data is read.
    void mailingListFailureKeepsTheOldFile()
    {
        QString error;
        QVERIFY(!ExportMailingList(env.root() + "/no/such/folder/customerexport.skv", &error));
        QVERIFY(!error.isEmpty());

        const QString path = env.root() + "/kept.skv";
        QVERIFY(writeFile(path, "old\r\n"));
        ExecOrFail("ALTER TABLE kund RENAME TO kund_borta");
        error.clear();
        const bool exported = ExportMailingList(path, &error);
        // Renamed back before any check can return early, so later tests still find kund.
        ExecOrFail("ALTER TABLE kund_borta RENAME TO kund");
        QVERIFY(!exported);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("old\r\n"));
    }

    // The 5000-byte start shows any leftover tail. Expected: fixed wrapper tags, å, ä, ö, ü, € and
    // £ as named entities, é as one raw byte, each "\n" as <br> with "\r" kept, markup passed
    // through, and a final CRLF.
    void htmlFile()
    {
        const QString path = env.root() + "/message.htm";
        QVERIFY(writeFile(path, QByteArray(5000, 'x')));
        QString error;
        QVERIFY2(WriteHtmlFile(path, QString("Hej Åsa!\r\nSe <a href=\"https://example.se/?a=1&b=2\">länk</a>\n"
                                             "åäöÅÄÖüÜ€£ é"),
                               &error),
                 qPrintable(error));
        QCOMPARE(readAll(path),
                 QByteArray("<html><body><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"1\">"
                            "Hej &Aring;sa!\r<br>Se <a href=\"https://example.se/?a=1&b=2\">l&auml;nk</a><br>"
                            "&aring;&auml;&ouml;&Aring;&Auml;&Ouml;&uuml;&Uuml;&euro;&pound; \xE9"
                            "</font></html>\r\n"));
        QVERIFY(!WriteHtmlFile(env.root() + "/no/such/folder/message.htm", "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(WritersTest)
#include "test_writers.moc"
