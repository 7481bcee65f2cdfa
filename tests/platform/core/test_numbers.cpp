/*
 * Tests the number helpers that read and write numbers the Swedish way: a check for digits-only
 * text, parsing with a decimal comma, space grouping and exponents, floor-style VbInt,
 * half-to-even rounding, whole-amount formatting with space groups, and double-to-text at 15
 * significant digits. Each test slot has a `_data` partner whose rows it reads with QFETCH, one
 * run per row. initTestCase runs before every slot and installs a Swedish default locale. Any
 * helper that leaned on the default locale would then pick up its rules, so matching rows show the
 * helpers use fixed rules of their own.
 */
#include "platform/core/Numbers.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

// The number rules must not follow the process or Qt default locale; every
// case runs with a Swedish default locale installed to show that.
class NumbersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first row of any slot, so every case below sees this default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }

    // The rows set the rule. Empty text and text of spaces only pass. Only the ASCII space is
    // trimmed, and only at the ends. Signs, separators, letters and non-ASCII digits fail.
    void digitsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("blanks around") << " 42 " << true;
        QTest::newRow("leading zeros") << "0012" << true;
        QTest::newRow("blank inside") << "4 2" << false;
        QTest::newRow("minus") << "-5" << false;
        QTest::newRow("plus") << "+5" << false;
        QTest::newRow("decimal comma") << "1,5" << false;
        QTest::newRow("point") << "1.5" << false;
        QTest::newRow("letter after") << "12a" << false;
        // A tab is not trimmed like a space, so a leading tab makes the text fail.
        QTest::newRow("tab is no blank") << "\t12" << false;
        // Both rows use characters that QChar::isDigit accepts as decimal digits, yet only ASCII 0
        // to 9 count here.
        QTest::newRow("other script digits") << QString::fromUtf8("١٢") << false;
        QTest::newRow("full-width digits") << QString::fromUtf8("１２") << false;
    }
    void digitsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, digits);
        QCOMPARE(IsDigitsText(text), digits);
    }

    // Valid text has an optional sign, then digits with a decimal comma. The comma may have no
    // digits on one side, but not on both. Groups are a first group of one to three digits, then
    // groups of exactly three. Each group is set off by one space or one no-break space. An
    // optional exponent follows, E or e with an optional sign. For invalid rows the value column
    // is 0.0 and is never checked.
    void swedishNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("decimal comma") << "10,1" << true << 10.1;
        QTest::newRow("blanks around") << "  10,1 " << true << 10.1;
        QTest::newRow("negative") << "-3,5" << true << -3.5;
        QTest::newRow("plus") << "+7" << true << 7.0;
        QTest::newRow("comma first") << ",5" << true << 0.5;
        QTest::newRow("comma last") << "5," << true << 5.0;
        // "1 234" is a one-digit first group followed by one group of three, so it parses as 1234.
        QTest::newRow("grouped") << "1 234" << true << 1234.0;
        QTest::newRow("grouped with decimals") << "-12 345 678,25" << true << -12345678.25;
        QTest::newRow("no-break space group") << QString("1\u00A0234") << true << 1234.0;
        QTest::newRow("exponent") << "1E+16" << true << 1e16;
        QTest::newRow("small exponent") << "1,5e-3" << true << 0.0015;
        QTest::newRow("many digits") << "0,333333333333333" << true << 0.333333333333333;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("point") << "10.1" << false << 0.0;
        // These four rows each break one grouping rule. The last group has two digits, the first
        // group has four, the groups have two digits each, or two spaces stand between groups.
        QTest::newRow("short group") << "1 23" << false << 0.0;
        QTest::newRow("long first group") << "1234 567" << false << 0.0;
        QTest::newRow("two-digit groups") << "12 34" << false << 0.0;
        QTest::newRow("two blanks") << "1  234" << false << 0.0;
        QTest::newRow("blank before comma") << "1 ,5" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("digits then letter") << "12a" << false << 0.0;
        QTest::newRow("sign after") << "5-" << false << 0.0;
        QTest::newRow("blank after sign") << "- 5" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("exponent without mantissa") << "E5" << false << 0.0;
        QTest::newRow("exponent without digits") << "1e+" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        // 1E400 is beyond the range of double, so it is rejected rather than read as infinity.
        QTest::newRow("out of range") << "1E400" << false << 0.0;
        // strtod accepts these words, but here they must fail.
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
    }
    void swedishNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        QCOMPARE(IsSwedishNumber(text), valid);
        const std::optional<double> parsed = ParseSwedishNumber(text);
        // The check and the parser must agree on every row: has_value matches IsSwedishNumber.
        QCOMPARE(parsed.has_value(), valid);
        // Exactly the double the text denotes: the database compares with it.
        if (valid)
            QVERIFY2(*parsed == value, qPrintable(DoubleToSwedishText(*parsed)));
    }

    // VbInt rounds toward minus infinity, so -1.5 gives -2 where truncation would give -1.
    void vbInt_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("floor");
        QTest::newRow("positive") << 10.6 << 10.0;
        QTest::newRow("whole") << 12.0 << 12.0;
        QTest::newRow("below one") << 0.6 << 0.0;
        QTest::newRow("negative goes down") << -1.5 << -2.0;
        QTest::newRow("negative whole") << -2.0 << -2.0;
    }
    void vbInt()
    {
        QFETCH(double, x);
        QFETCH(double, floor);
        QCOMPARE(VbInt(x), floor);
    }

    // Exact halves go to the even neighbour: 10.5 gives 10, 11.5 gives 12, -2.5 gives -2 and -3.5
    // gives -4. Anything else goes to the nearest whole number.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("rounded");
        QTest::newRow("10,4") << 10.4 << 10.0;
        QTest::newRow("10,5") << 10.5 << 10.0;
        QTest::newRow("10,6") << 10.6 << 11.0;
        QTest::newRow("11,5") << 11.5 << 12.0;
        QTest::newRow("22,5") << 22.5 << 22.0;
        QTest::newRow("17,5") << 17.5 << 18.0;
        QTest::newRow("1312,5") << 1312.5 << 1312.0;
        QTest::newRow("917,1") << 917.1 << 917.0;
        QTest::newRow("-2,5") << -2.5 << -2.0;
        QTest::newRow("-3,5") << -3.5 << -4.0;
        // -0.4 rounds to zero, and the check at the end of roundHalfEven requires that zero to be
        // +0.
        QTest::newRow("-0,4 has no sign") << -0.4 << 0.0;
        // This is the largest double below 0.5. floor(x + 0.5) would give 1 here, because the sum
        // rounds up to 1.0 in double.
        QTest::newRow("just below a half") << 0.49999999999999994 << 0.0;
        // This is 2^52 + 1. Every double this large is already whole, so the odd value must come
        // back unchanged.
        QTest::newRow("large whole") << 4503599627370497.0 << 4503599627370497.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, x);
        QFETCH(double, rounded);
        const double r = RoundHalfEven(x);
        QVERIFY2(r == rounded, qPrintable(QString::number(r, 'g', 17)));
        // Fails only for -0.0: the sign bit is set and the value compares equal to zero.
        QVERIFY(!std::signbit(r) || r != 0);
    }

    // A half is judged on the number as written in decimal, not on its exact binary value. 2.675
    // gives 2.68 and 2.665 gives 2.66, each going to the even last digit. 1.005 gives 1.00 and
    // 0.125 gives 0.12.
    void roundHalfEvenDecimals_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::newRow("half up to even") << 2.675 << 2 << 2.68;
        QTest::newRow("half down to even") << 2.665 << 2 << 2.66;
        QTest::newRow("negative half") << -2.675 << 2 << -2.68;
        QTest::newRow("half to zero digit") << 1.005 << 2 << 1.0;
        QTest::newRow("0,125") << 0.125 << 2 << 0.12;
        QTest::newRow("above half") << 1.2351 << 2 << 1.24;
        // 9.995 has an odd last kept digit 9, so it rounds up. The carry then runs through every
        // digit to give 10.
        QTest::newRow("carry") << 9.995 << 2 << 10.0;
        QTest::newRow("below the place") << 0.004 << 2 << 0.0;
        QTest::newRow("up from below the place") << 0.006 << 2 << 0.01;
        // 1.1 * 3 is 3.3000000000000003 in double, and it must still round to 3.3.
        QTest::newRow("computed noise") << 1.1 * 3 << 1 << 3.3;
        QTest::newRow("fewer decimals than asked") << 123.456 << 5 << 123.456;
        QTest::newRow("zero decimals") << 12.5 << 0 << 12.0;
    }
    void roundHalfEvenDecimals()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        const double r = RoundHalfEven(x, decimals);
        QVERIFY2(r == rounded, qPrintable(QString::number(r, 'g', 17)));
    }

    // Digits are grouped in threes from the right with plain ASCII spaces, and a minus sign goes
    // first.
    void formatAmount_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("small") << qint64(12) << "12";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("thousand") << qint64(1000) << "1 000";
        QTest::newRow("million") << qint64(1234567) << "1 234 567";
        QTest::newRow("beyond the format's nine digits") << qint64(1234567890) << "1 234 567 890";
        QTest::newRow("negative") << qint64(-1500) << "-1 500";
        QTest::newRow("negative three digits") << qint64(-999) << "-999";
        // Negating the most negative qint64 would overflow, so this row checks that the sign is
        // handled without it.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9 223 372 036 854 775 808";
    }
    void formatAmount()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(FormatAmount(amount), text);
        // Groups must use U+0020 and never U+00A0, whatever the Swedish default locale would use.
        QVERIFY(!FormatAmount(amount).contains(QChar(0x00A0)));
    }

    // The double overload rounds halves away from zero, unlike RoundHalfEven, and then groups the
    // result. So 1499.5 becomes 1500, shown as "1 500", and -0.4 becomes "0" with no sign.
    void formatRealAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("quarter down") << 117.25 << "117";
        QTest::newRow("half away from zero") << 2.5 << "3";
        QTest::newRow("negative half") << -2.5 << "-3";
        QTest::newRow("grouped after rounding") << 1499.5 << "1 500";
        QTest::newRow("small negative") << -0.4 << "0";
        QTest::newRow("large") << 1e15 << "1 000 000 000 000 000";
    }
    void formatRealAmount()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(FormatAmount(amount), text);
    }

    // The text overload parses its input as a Swedish number, rounds it and regroups it. For
    // example, "1 234,6" becomes 1234.6, then 1235, then "1 235". Empty or blank input gives an
    // empty result, and text that does not parse comes back unchanged.
    void formatAmountText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << "1500" << "1 500";
        QTest::newRow("blanks around") << " 1500 " << "1 500";
        QTest::newRow("leading zeros") << "0012" << "12";
        QTest::newRow("already grouped") << "1 234,6" << "1 235";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("no number") << "ca 500" << "ca 500";
    }
    void formatAmountText()
    {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QCOMPARE(FormatAmountText(input), text);
    }

    // Text uses up to 15 significant digits, a decimal comma and no trailing zeros. Exponent form
    // starts at 1E+15 and below 0.0001, with a sign and at least two exponent digits.
    // 999999999999999.9 rounds at 15 digits to 1E+15, and 0.1 + 0.2 shows as "0,3".
    void doubleText_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("10,1") << 10.1 << "10,1";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("half") << 0.5 << "0,5";
        QTest::newRow("1E+16") << 1e16 << "1E+16";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -12.5 << "-12,5";
        QTest::newRow("sum noise hidden") << 0.1 + 0.2 << "0,3";
        QTest::newRow("next number") << 10.1 + 1 << "11,1";
        QTest::newRow("third") << 1.0 / 3 << "0,333333333333333";
        QTest::newRow("two thirds rounded") << 2.0 / 3 << "0,666666666666667";
        QTest::newRow("hundred") << 100.0 << "100";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("largest fifteen nines") << 999999999999999.0 << "999999999999999";
        QTest::newRow("1E+15") << 1e15 << "1E+15";
        QTest::newRow("sixteen digits") << 1234567890123456.0 << "1,23456789012346E+15";
        QTest::newRow("carry to exponent form") << 999999999999999.9 << "1E+15";
        QTest::newRow("0,0001") << 0.0001 << "0,0001";
        QTest::newRow("1E-05") << 0.00001 << "1E-05";
        QTest::newRow("small with decimals") << -1.5e-7 << "-1,5E-07";
        QTest::newRow("three-digit exponent") << 1e100 << "1E+100";
    }
    void doubleText()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(DoubleToSwedishText(x), text);
        // What is shown reads back as the same number (to its 15 digits).
        const std::optional<double> back = ParseSwedishNumber(text);
        QVERIFY(back.has_value());
        // The texts are compared rather than the doubles, because "0,333333333333333" reads back
        // as a different double than 1.0 / 3.
        QCOMPARE(DoubleToSwedishText(*back), text);
    }
};

// QTEST_GUILESS_MAIN gives main a QCoreApplication only. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(NumbersTest)
#include "test_numbers.moc"
