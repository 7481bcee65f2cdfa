/*
 * Checks the object-number helpers: the text shown with a decimal comma, the statement text with a
 * point, the zero-padded picture and movie file names, the parsing of typed text, the rules that
 * propose the next number, and the store queries that find the largest number or count a number in
 * one auction. The table-driven slots pair a `_data` slot that fills rows with a slot that fetches
 * each row and compares. The text slots use no database; only `queries` opens a fresh one through
 * the shared test environment.
 */
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// Lets a QTest column hold std::optional<double>, which `parse_data` needs for its expected value,
// where an empty optional means the text is refused.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// A double column cannot hold an empty optional, so NaN marks the "no objects" row in
// `nextNumbers_data`; `largestOrNone` turns it back into nullopt before the rules see it.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
std::optional<double> largestOrNone(double x) { return std::isnan(x) ? std::nullopt : std::optional<double>(x); }
} // namespace

class ObjectNumbersTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

private Q_SLOTS:
    // The picture name is the shown text with its comma as an underscore, padded with leading
    // zeros to seven characters: "12,1" becomes "12_1", then "00012_1.gif". Text of eight
    // characters or more gives no name.
    void textForms_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("picture");

        QTest::newRow("whole") << 12.0 << "12" << "12" << "0000012.gif";
        QTest::newRow("one decimal") << 10.1 << "10,1" << "10.1" << "00010_1.gif";
        QTest::newRow("12,1") << 12.1 << "12,1" << "12.1" << "00012_1.gif";
        QTest::newRow("two decimals") << 12.11 << "12,11" << "12.11" << "0012_11.gif";
        QTest::newRow("seven digits") << 1234567.0 << "1234567" << "1234567" << "1234567.gif";
        QTest::newRow("single digit") << 1.0 << "1" << "1" << "0000001.gif";
        QTest::newRow("below one") << 0.6 << "0,6" << "0.6" << "00000_6.gif";
        QTest::newRow("eight characters: no file name") << 1.234567 << "1,234567" << "1.234567" << "";
        QTest::newRow("eight digits: no file name") << 12345678.0 << "12345678" << "12345678" << "";
        // 10.50 is shown as "10,5", so its file name pads "10_5" and not "10_50".
        QTest::newRow("no trailing zeros") << 10.50 << "10,5" << "10.5" << "00010_5.gif";
    }
    void textForms()
    {
        QFETCH(double, number);
        QFETCH(QString, shown);
        QFETCH(QString, statement);
        QFETCH(QString, picture);
        // Each form is checked from both the number and the shown text, so the two overloads must
        // agree.
        QCOMPARE(ObjectNumberText(number), shown);
        QCOMPARE(ObjectNumberStatementText(number), statement);
        QCOMPARE(ObjectNumberStatementText(shown), statement);
        QCOMPARE(ObjectFileName(number, u".gif"), picture);
        QCOMPARE(ObjectFileName(shown, u".gif"), picture);
        // The shown text reads back as the same number.
        QCOMPARE(ParseObjectNumber(shown), std::optional<double>(number));
    }

    void movieName()
    {
        QCOMPARE(ObjectFileName(u"12,1", u".avi"), QString("00012_1.avi"));
        // An empty number text gives an empty name rather than a bare extension.
        QCOMPARE(ObjectFileName(u"", u".avi"), QString());
    }

    void parse_data()
    {
        // Only a comma is a decimal separator and surrounding blanks are trimmed; anything else,
        // including SQL fragments, must parse to nothing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");

        QTest::newRow("whole") << "12" << std::optional<double>(12);
        QTest::newRow("decimal comma") << "10,1" << std::optional<double>(10.1);
        QTest::newRow("blanks around") << "  12,5 " << std::optional<double>(12.5);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blanks only") << "   " << std::optional<double>();
        QTest::newRow("letters") << "abc" << std::optional<double>();
        QTest::newRow("digits then letter") << "12a" << std::optional<double>();
        QTest::newRow("point is no decimal separator") << "10.1" << std::optional<double>();
        QTest::newRow("apostrophe") << "1'" << std::optional<double>();
        QTest::newRow("injection") << "1 OR 1=1" << std::optional<double>();
        QTest::newRow("statement end") << "1; DELETE FROM objekt" << std::optional<double>();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(ParseObjectNumber(text), expected);
    }

    // The four proposal rules side by side for the same largest number.
    void nextNumbers_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("nextFree");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("reload");

        // In this table nextFree is the largest plus one with its decimals kept. Opening is the
        // whole part plus one (10,6 gives 11). Reload rounds half to even, then adds one (11,5
        // gives 12 + 1 = 13). Both of those give at least 1, as the negative row shows.
        QTest::newRow("no objects") << kNone << 1.0 << 1.0 << 1.0;
        QTest::newRow("10") << 10.0 << 11.0 << 11.0 << 11.0;
        QTest::newRow("10,1 carries its decimals") << 10.1 << 11.1 << 11.0 << 11.0;
        QTest::newRow("10,4") << 10.4 << 11.4 << 11.0 << 11.0;
        QTest::newRow("10,5 half to even") << 10.5 << 11.5 << 11.0 << 11.0;
        QTest::newRow("10,6") << 10.6 << 11.6 << 11.0 << 12.0;
        QTest::newRow("11,5 half to even") << 11.5 << 12.5 << 12.0 << 13.0;
        QTest::newRow("12,5") << 12.5 << 13.5 << 13.0 << 13.0;
        QTest::newRow("12,7") << 12.7 << 13.7 << 13.0 << 14.0;
        QTest::newRow("13,5") << 13.5 << 14.5 << 14.0 << 15.0;
        QTest::newRow("only 0,6") << 0.6 << 1.6 << 1.0 << 2.0;
        QTest::newRow("only 0,4") << 0.4 << 1.4 << 1.0 << 1.0;
        QTest::newRow("only 0") << 0.0 << 1.0 << 1.0 << 1.0;
        QTest::newRow("only negative") << -3.5 << -2.5 << 1.0 << 1.0;
    }
    void nextNumbers()
    {
        QFETCH(double, largest);
        QFETCH(double, nextFree);
        QFETCH(double, opening);
        QFETCH(double, reload);
        // Each rule is called with the same optional, so the three columns compare rules on one
        // input.
        const std::optional<double> l = largestOrNone(largest);
        QCOMPARE(NextFreeObjectNumber(l), nextFree);
        QCOMPARE(NextNumberOnOpening(l), opening);
        QCOMPARE(NextNumberOnReload(l), reload);
    }

    void nextAfterStored()
    {
        // A stored number keeps its decimals: 12,5 proposes 13,5.
        QCOMPARE(NextNumberAfterStored(12), 13.0);
        QCOMPARE(NextNumberAfterStored(12.5), 13.5);
        QCOMPARE(ObjectNumberText(NextNumberAfterStored(11.1)), QString("12,1"));
        // 10,1 + 1 in binary is not 11,1 exactly; the shown text must still be.
        QCOMPARE(ObjectNumberText(NextFreeObjectNumber(10.1)), QString("11,1"));
    }

    // The queries: objects 1 to 10 and 10,1 in one auction, 99 in another.
    void queries()
    {
        // 99 is the largest number overall but sits in another auction, so the expected 10,1 shows
        // that the query filters by auction name.
        QVERIFY(env.openFreshDatabase());
        for (int i = 1; i <= 10; ++i)
            ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, ?)", {double(i), "Vår"});
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, ?)", {10.1, "Vår"});
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, ?)", {99.0, "Höst"});

        const QSqlDatabase db = gblConnection();
        const DbResult<std::optional<double>> largest = ObjectStore::LargestObjectNumber(db, "Vår");
        QVERIFY(largest.ok());
        QCOMPARE(*largest, std::optional<double>(10.1));
        QCOMPARE(ObjectNumberText(NextFreeObjectNumber(*largest)), QString("11,1"));

        const DbResult<std::optional<double>> empty = ObjectStore::LargestObjectNumber(db, "Tom");
        QVERIFY(empty.ok());
        QCOMPARE(*empty, std::optional<double>());
        // The name is bound: an apostrophe or an injection finds nothing.
        const DbResult<std::optional<double>> injected = ObjectStore::LargestObjectNumber(db, "x' OR '1'='1");
        QVERIFY(injected.ok());
        QCOMPARE(*injected, std::optional<double>());

        // A failed query counts as -1, so it can never match an expected count of 0 or 1.
        auto countWith = [&db](const QString &auction, double number) {
            const DbResult<qint64> count = ObjectStore::CountObjectsWithNumber(db, auction, number);
            return count ? *count : qint64(-1);
        };
        // The number is taken from the shown text "10,1", so the stored value must match what
        // parsing the shown form gives.
        QCOMPARE(countWith("Vår", *ParseObjectNumber(u"10,1")), qint64(1));
        QCOMPARE(countWith("Vår", 10.2), qint64(0));
        // 99 exists only under "Höst", so counting it under "Vår" must find none.
        QCOMPARE(countWith("Vår", 99), qint64(0));
        QCOMPARE(countWith("Höst", 99), qint64(1));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(ObjectNumbersTest)
#include "test_object_numbers.moc"
