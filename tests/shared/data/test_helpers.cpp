/*
 * Tests the shared helper functions against an upgraded database: checking text for digits,
 * rounding amounts to fives, counting auctions and objects, customer categories, customer and
 * object numbers, and the DDS settings. A message hook records each message box instead of showing
 * it, so a test can check what the user would have been told. init empties that record before each
 * test. Each test that inserts rows deletes them at its end, so the next test starts from empty
 * tables. The last test closes the connection, so it has to stay last.
 */
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlQuery>
#include <QTest>

namespace {
// Kept at file scope because the hook's lambda captures nothing and appends here.
QList<ShownMessage> shown;

// Returns the first column of the first row as text. It gives "<error>" when the query fails or
// returns no row and "<null>" for SQL NULL, so either case fails a plain string comparison instead
// of passing as empty.
QString scalar(const QString &sql)
{
    QSqlQuery query(gblConnection());
    if (!query.exec(sql) || !query.next())
        return "<error>";
    return query.value(0).isNull() ? QString("<null>") : query.value(0).toString();
}
} // namespace

class HelpersTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        // Answers Ok without showing a dialog, so no test stops waiting for a click.
        SetMessageHook([](const ShownMessage &m) {
            shown << m;
            return QMessageBox::Ok;
        });
    }
    void init() { shown.clear(); }

    void isDigitsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Empty or blank-only text counts as digits only. Blanks may stand around the digits but
        // not between them. Only 0–9 count, so the Arabic-Indic and superscript digits are
        // rejected.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("digits") << "0123456789" << true;
        QTest::newRow("blanks around") << "  42  " << true;
        QTest::newRow("blank inside") << "4 2" << false;
        QTest::newRow("minus") << "-42" << false;
        QTest::newRow("plus") << "+42" << false;
        QTest::newRow("decimal comma") << "1,5" << false;
        QTest::newRow("decimal point") << "1.5" << false;
        QTest::newRow("letter after") << "12a" << false;
        QTest::newRow("apostrophe") << "1'2" << false;
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("١٢") << false;
        QTest::newRow("superscript two") << QString::fromUtf8("²") << false;
        QTest::newRow("long digits") << QString(10000, u'7') << true;
    }
    void isDigitsOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsDigitsOnly(text), expected);
    }

    void roundToFive_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // Rounds to the nearest multiple of five by the last digit: 0–2 go down to 0 (1232 →
        // 1230), 3–7 go to 5 (1237 → 1235), and 8–9 go up to the next ten (1238 → 1240). Leading
        // zeros and blanks, even inside the number, are dropped: "0008" → "10" and " 1 238 " →
        // "1240". Eighteen nines round to a nineteen-digit result without overflow.
        const char *cases[][2] = {{"0", "0"},       {"2", "0"},       {"3", "5"},       {"7", "5"},
                                  {"8", "10"},      {"9", "10"},      {"99", "100"},    {"1232", "1230"},
                                  {"1233", "1235"}, {"1237", "1235"}, {"1238", "1240"}, {"1239", "1240"},
                                  {"1250", "1250"}, {"1252", "1250"}, {"1253", "1255"}, {"1258", "1260"},
                                  {"995", "995"},   {"998", "1000"},  {"012", "10"},    {"0008", "10"},
                                  {" 1 238 ", "1240"}, {"999999999999999999", "1000000000000000000"}};
        for (const auto &c : cases)
            QTest::newRow(c[0]) << QString(c[0]) << QString(c[1]);
    }
    void roundToFive()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        bool ok = false;
        QCOMPARE(RoundToFive(amount, &ok), expected);
        QVERIFY(ok);
    }

    void roundToFiveRefuses_data()
    {
        QTest::addColumn<QString>("amount");
        // Each refused input returns empty text, including an input shaped like an SQL condition.
        // A nineteen-digit input is refused even though an eighteen-digit one may round up to
        // nineteen digits.
        for (const char *text : {"", "  ", "12a", "a2", "-12", "12,5", "12.5", "1'2", "x' OR '1'='1"})
            QTest::newRow(text) << QString(text);
        QTest::newRow("19 digits") << QString(19, u'9');
    }
    void roundToFiveRefuses()
    {
        QFETCH(QString, amount);
        // ok starts true so the check proves that RoundToFive clears it.
        bool ok = true;
        QCOMPARE(RoundToFive(amount, &ok), QString());
        QVERIFY(!ok);
    }

    void counts()
    {
        QCOMPARE(CountAuctions(), QString("0"));
        QCOMPARE(CountAllObjects(), QString("0"));
        // The apostrophe in "O'Hara" and the quote-laden name further down only match correctly if
        // names reach SQL as bound values. The counts come back as text.
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01'), (?, '2024-06-01')",
                   {"Vår", "O'Hara"});
        // 2.5 is stored as an object number like any other, so "Vår" ends with three objects.
        for (double number : {1.0, 2.0, 2.5})
            ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, 'Vår')", {number});
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (1, ?)", {"O'Hara"});
        QCOMPARE(CountAuctions(), QString("2"));
        QCOMPARE(CountAllObjects(), QString("4"));
        QCOMPARE(CountAuctionObjects("Vår"), QString("3"));
        QCOMPARE(CountAuctionObjects("O'Hara"), QString("1"));
        QCOMPARE(CountAuctionObjects("Ingen"), QString("0"));
        QCOMPARE(CountAuctionObjects("x' OR '1'='1"), QString("0"));
        QCOMPARE(CountAuctionObjects(QString()), QString("0"));
        QVERIFY(shown.isEmpty());
        ExecOrFail("DELETE FROM objekt");
        ExecOrFail("DELETE FROM auktion");
    }

    void customerCategories()
    {
        // Categories match without regard to letter case, including Ö against ö. "Före" fails, so
        // the match is on the whole name, not a prefix.
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('Företag', ''), ('Privat', '')");
        for (int i = 1; i <= 3; ++i)
            ExecOrFail("INSERT INTO kund (kundnr, kundtyp) VALUES (?, ?)", {i, i == 3 ? "Privat" : "företag"});
        QString error;
        QVERIFY(CustomerCategoryExists("Företag", &error));
        QVERIFY(CustomerCategoryExists("FÖRETAG", &error));
        QVERIFY(!CustomerCategoryExists("Före", &error));
        QVERIFY(!CustomerCategoryExists("x' OR '1'='1", &error));
        QVERIFY(error.isEmpty());

        // An old category that no customer has: nothing changes, nothing shown.
        QVERIFY(ReassignCustomerCategory("Saknas", "Privat"));
        QVERIFY(shown.isEmpty());
        QCOMPARE(scalar("SELECT count(*) FROM kund WHERE kundtyp = 'Privat'"), QString("1"));

        // "FÖRETAG" reassigns both customers stored as "företag". The apostrophe in the new name
        // is kept as given.
        QVERIFY(ReassignCustomerCategory("FÖRETAG", "Kund's typ"));
        QVERIFY(shown.isEmpty());
        QCOMPARE(scalar("SELECT group_concat(kundtyp, '|') FROM (SELECT kundtyp FROM kund ORDER BY kundnr)"),
                 QString("Kund's typ|Kund's typ|Privat"));
        ExecOrFail("DELETE FROM kund");
        ExecOrFail("DELETE FROM kategori");
    }

    void nextCustomerNumber()
    {
        QCOMPARE(NextCustomerNumber(), qint64(1));
        for (int number : {3, 100, 7})
            ExecOrFail("INSERT INTO kund (kundnr) VALUES (?)", {number});
        // The next number is the highest plus one (100 → 101), not the row count plus one.
        QCOMPARE(NextCustomerNumber(), qint64(101));
        // A customer whose number was left empty or is missing does not count.
        ExecOrFail("INSERT INTO kund (kundnr, förnamn) VALUES ('', 'Tom'), (NULL, 'Null')");
        // Empty and NULL numbers are skipped. 5000000000 then gives 5000000001, past the 32-bit
        // range.
        QCOMPARE(NextCustomerNumber(), qint64(101));
        ExecOrFail("INSERT INTO kund (kundnr) VALUES (5000000000)");
        QCOMPARE(NextCustomerNumber(), qint64(5000000001));
        QVERIFY(shown.isEmpty());
        ExecOrFail("DELETE FROM kund");
    }

    void firstObjectNumber()
    {
        gblCurrentAuction = "Vår";
        QCOMPARE(FirstObjectNumber(), QString("0"));
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (12, 'Vår'), (10.1, 'Vår'), "
                   "(101, 'Vår'), (NULL, 'Vår'), (1, 'Höst')");
        // Returns the lowest object number of the current auction only, written with a decimal
        // comma (10.1 → "10,1"). The NULL row and the other auction's object 1 are ignored. With
        // no objects the result is "0".
        QCOMPARE(FirstObjectNumber(), QString("10,1"));
        ExecOrFail("DELETE FROM objekt WHERE objektnr = 10.1");
        QCOMPARE(FirstObjectNumber(), QString("12"));
        gblCurrentAuction = "Höst";
        QCOMPARE(FirstObjectNumber(), QString("1"));
        gblCurrentAuction = "x' OR '1'='1";
        QCOMPARE(FirstObjectNumber(), QString("0"));
        QVERIFY(shown.isEmpty());
        ExecOrFail("DELETE FROM objekt");
        gblCurrentAuction.clear();
    }

    void ddsSettings()
    {
        gblSettings.DdsPercent = 25;
        gblSettings.DdsThreshold = 3000;
        // The rate is the percent divided by 100: 25 → 0.25. Nonzero settings show nothing.
        QCOMPARE(GetDdsRate(), 0.25);
        QCOMPARE(GetDdsThreshold(), qint16(3000));
        QVERIFY(shown.isEmpty());

        gblSettings.DdsPercent = 0;
        gblSettings.DdsThreshold = 0;
        // A zero rate still returns 0.0 but shows one information message with an empty title.
        QCOMPARE(GetDdsRate(), 0.0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Procentsats för DDS är för tillfället satt till 0%. Värdet ändarar du i "
                                        "systeminställningarna."));
        QCOMPARE(shown[0].icon, QMessageBox::Information);
        QCOMPARE(shown[0].title, QString());
        // The threshold's message comes at every call.
        QCOMPARE(GetDdsThreshold(), qint16(0));
        QCOMPARE(GetDdsThreshold(), qint16(0));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[2].text,
                 QString("Gräns för DDS är för tillfället satt till 0. Värdet ändarar du i systeminställningarna."));
        QCOMPARE(shown[2].icon, QMessageBox::Information);
    }

    // Last: closes the connection.
    void failuresShowTheirMessage()
    {
        // With the connection closed, each of the five query helpers returns empty text or 0 and
        // shows one message with only an Ok button.
        CloseDatabaseConnection();
        QCOMPARE(CountAuctions(), QString());
        QCOMPARE(CountAllObjects(), QString());
        QCOMPARE(CountAuctionObjects("Vår"), QString());
        QCOMPARE(NextCustomerNumber(), qint64(0));
        QCOMPARE(FirstObjectNumber(), QString());
        QCOMPARE(shown.size(), 5);
        for (const ShownMessage &m : std::as_const(shown)) {
            QVERIFY(!m.text.isEmpty());
            QCOMPARE(m.title, QString());
            QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }

        shown.clear();
        QString error;
        // CustomerCategoryExists reports its failure through error and shows nothing, while
        // ReassignCustomerCategory shows a critical message titled "Fel".
        QVERIFY(!CustomerCategoryExists("Privat", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(shown.isEmpty());

        QVERIFY(!ReassignCustomerCategory("Privat", "Företag"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Fel inträffade vid ändrig av typ!"));
        QCOMPARE(shown[0].title, QString("Fel"));
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
    }
};

// Runs the private slots in the order they are declared, without a GUI application.
QTEST_GUILESS_MAIN(HelpersTest)
#include "test_helpers.moc"
