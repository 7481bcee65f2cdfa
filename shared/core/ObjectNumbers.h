#pragma once
// Object numbers: the number that names an object within its auction.
//
// An object number is a double. Ordinary objects carry whole numbers; an
// object slipped in after another carries decimals ("A,B,C-nummer": 10,1,
// 10,2 ... between 10 and 11). The same value is stored in `objektnr` of
// `objekt`, `objektnummer` and `REF_OBJEKTNUMMER` of `anbud` and
// `OBJEKTNUMMER` of `TELEFON_BUD`, without any reference kept by the database.
//
// Text forms:
//   shown and typed   "10,1"     decimal comma, at most 15 significant digits
//   statement form    "10.1"     the shown text with "," replaced by "."
//                                (statements bind the double; this form is for
//                                texts that name a number the way SQL writes it)
//   file name         "00010_1"  the shown text padded to 7 characters with
//                                "0" on the left, "," replaced by "_"
//
// These functions hold no widgets and, apart from the two queries at the end,
// touch no database, so every program (Display and pageron name pictures and
// movies by the same rule) can use them.

#include <QString>
#include <QStringView>

#include <optional>

// Width of the number part of a picture or movie file name.
inline constexpr int kObjectFileNameDigits = 7;

// The shown form of a number: decimal comma, no grouping, no trailing zeros,
// at most 15 significant digits (12 -> "12", 10.1 -> "10,1").
QString ObjectNumberText(double number);

// The statement form of a shown or typed text: every "," becomes "."
// ("10,1" -> "10.1"). The text is taken as it stands.
QString ObjectNumberStatementText(QStringView shownText);
// The statement form of a number: its shown text, then "," -> ".".
QString ObjectNumberStatementText(double number);

// The number a typed text denotes in the Swedish number format (decimal comma,
// blanks around it ignored); nullopt for an empty text, letters, a point as
// decimal separator ("10.1") or anything else that is no number.
std::optional<double> ParseObjectNumber(QStringView text);

// True when `number` can name a new object: greater than 0, and written by
// the shown form without an exponent and without rounding (at most 15
// significant digits), so that every text form denotes the same number.
// "-5", "0" and "1e308" cannot.
bool IsShowableObjectNumber(double number);

// The file name of an object's picture or movie for the number's shown text:
// the text padded on the left with "0" to 7 characters, then `extension`
// (with its dot, ".gif" or ".avi"), every "," in the name replaced by "_".
// "12" -> "0000012.gif", "12,1" -> "00012_1.gif", "1234567" -> "1234567.gif".
// The empty text when the shown text is empty or longer than 7 characters:
// such a number has no file name.
QString ObjectFileName(QStringView shownText, QStringView extension);
QString ObjectFileName(double number, QStringView extension);

// The refusal shown when a statement meant for the one object of an auction
// that carries `number` finds several: the change is rolled back.
QString SeveralObjectsWithNumberText(double number);

// Next-number rules. `largest` is the largest object number of the auction,
// nullopt when it has no objects.

// "Nästa lediga objektnummer": the largest number plus 1, decimals carried
// over (10,1 gives 11,1); 1 for an auction without objects.
double NextFreeObjectNumber(std::optional<double> largest);
// The number proposed after an object was stored: that number plus 1
// (12 gives 13, 12,5 gives 13,5).
double NextNumberAfterStored(double stored);
// The object list's proposal when an auction is opened: the whole part of the
// largest number (rounded down) plus 1, never below 1 (10,6 gives 11, 0,6
// gives 1).
double NextNumberOnOpening(std::optional<double> largest);
// The object list's proposal after a reload of the list: the largest number
// rounded to a whole number with halves to the even neighbour, plus 1, never
// below 1 (10,4 and 10,5 give 11, 10,6 gives 12, 11,5 gives 13, 0,6 gives 2).
double NextNumberOnReload(std::optional<double> largest);
