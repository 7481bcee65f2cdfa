#pragma once
// The number rules of the programs, fixed to the Swedish forms the users type
// and read whatever the process locale is: decimal comma, blanks between
// thousands, whole-krona amounts shown as "### ### ##0".

#include <QString>
#include <QStringView>

#include <optional>

// The text without its leading and trailing plain blanks (U+0020 only: tabs,
// other white space and no-break spaces are part of the text), as the entry
// boxes and the lists trim.
QStringView TrimPlainBlanks(QStringView text);

// True when the text, trimmed of blanks, is empty or holds only "0".."9".
// Blanks inside, signs, commas and points give false.
bool IsDigitsText(QStringView text);

// True when the text is a number in the Swedish form: blanks around it, an
// optional sign, digits with a decimal comma (",5" and "5," included), the
// whole part either plain or grouped by single blanks into threes ("1 234"),
// and an optional exponent ("1E+16", "1,5e-3"). A point is not a decimal
// separator here ("10.1" is no number); the empty text is no number.
bool IsSwedishNumber(QStringView text);
// The value of such a text; nullopt when it is no number or out of range.
std::optional<double> ParseSwedishNumber(QStringView text);

// The greatest whole number not above x (Visual Basic's Int): -1,5 gives -2.
double VbInt(double x);

// x rounded to a whole number, a half going to the even neighbour:
// 22,5 gives 22, 17,5 gives 18, -2,5 gives -2.
double RoundHalfEven(double x);
// x rounded to `decimals` decimals, a half (in the number's 15-digit decimal
// form, as shown) going to the even last digit: 2,675 gives 2,68, 2,665 gives
// 2,66. `decimals` <= 0 rounds to a whole number.
double RoundHalfEven(double x, int decimals);

// A whole amount in the form "### ### ##0": groups of three digits separated
// by plain blanks (U+0020), no leading blanks, the minus sign kept:
// 1234567 gives "1 234 567", -1500 gives "-1 500", 0 gives "0".
QString FormatAmount(qint64 amount);
// A real amount in the same form, first rounded to a whole number with halves
// away from zero (as the amount format does): 117,25 gives "117", 2,5 gives "3".
QString FormatAmount(double amount);
// A text holding an amount: a Swedish number is formatted as above, the empty
// (or all-blank) text gives the empty text, any other text comes back unchanged.
QString FormatAmountText(QStringView text);

// The default text of a double: at most 15 significant digits, decimal comma,
// no trailing zeros, no grouping; exponent form from 1E+15 up and below
// 0,0001: 10,1 -> "10,1", 12 -> "12", 0,5 -> "0,5", 1E16 -> "1E+16",
// 0,00001 -> "1E-05".
QString DoubleToSwedishText(double x);
