#pragma once
// Small services that windows of several programs share: number checks,
// rounding to five, customer categories, row counts, the start of the web
// check, the resale-royalty (DDS) settings, the next customer number and the
// first object number of the open auction; and the writers: renaming an
// auction, income rows, the mailing list for Mailvik and HTML message files.
//
// Every statement runs on the shared connection with its values bound.
// Operations that show their own message on a failure say so; the others hand
// the failure to the caller through their result and, when `error` is given,
// its description.

#include <QString>
#include <QtGlobal>

#include <optional>

// --- Checks and lookups ----------------------------------------------------

// True when the text, trimmed of blanks, is empty or only "0" to "9".
bool IsDigitsOnly(const QString &text);

// A whole amount rounded to five: last digit 0-2 down to 0, 3-7 to 5, 8-9 up to
// the next ten ("1232" -> "1230", "1233" -> "1235", "1238" -> "1240",
// "012" -> "10"). Blanks between thousands are ignored. Anything but whole
// decimal digits (the empty text included) gives the empty text and *ok false.
QString RoundToFive(const QString &amount, bool *ok = nullptr);

// True when `kategori` holds the category (letter case ignored). A failing
// query gives false and sets *error.
bool CustomerCategoryExists(const QString &category, QString *error = nullptr);

// A customer number as typed: its digits, blanks around them trimmed ("007"
// is 7), as a 64-bit number. nullopt for anything else: the empty text, signs,
// commas, inner blanks, letters, or more than a 64-bit number holds.
std::optional<qint64> ParseCustomerNumber(const QString &text);

// Whether a customer with the number exists in `kund`; nullopt on a failing
// query, with its description in *error.
std::optional<bool> CustomerExists(qint64 customer, QString *error = nullptr);

// Moves every customer of the old category (letter case ignored) to the new
// one in one transaction. On a failure nothing changes and the message "Fel
// inträffade vid ändrig av typ!" is shown; false then.
bool ReassignCustomerCategory(const QString &oldCategory, const QString &newCategory);

// Row counts as plain decimal digits. On a failure the error's description is
// shown and the empty text returned.
QString CountAllObjects();
QString CountAuctions();
QString CountAuctionObjects(const QString &auctionName);

// Starts the outside web-check program Sidvakt of the program folder without
// arguments; a failure to start it is ignored.
void StartWebCheck();

// `a` when the condition is not 0, else `b`.
template <typename T>
T ChooseValue(qint16 condition, const T &a, const T &b)
{
    return condition != 0 ? a : b;
}
inline QString ChooseValue(qint16 condition, const QString &a, const QString &b)
{
    return condition != 0 ? a : b;
}

// The DDS rate of the settings as a fraction (25 % gives 0.25). When the
// setting is 0 a message says so and 0 is returned.
double GetDdsRate();
// The DDS threshold of the settings in whole kronor. When the setting is 0 a
// message says so (at every call) and 0 is returned.
qint16 GetDdsThreshold();

// The highest customer number plus 1; 1 when there are no customers. On a
// failure the error's description is shown and 0 returned (never a valid
// customer number).
qint64 NextCustomerNumber();

// The lowest object number of the open auction (`gblCurrentAuction`) in its
// shown form ("12,1"); "0" when the auction has no objects. On a failure the
// error's description is shown and the empty text returned.
QString FirstObjectNumber();

// --- Writers -----------------------------------------------------------------

// Gives the auction `oldName` the name `newName` in every table that carries
// it (auction, costs, receipt lines, objects, advance bids, telephone bids,
// income, payouts, picture links), all in one transaction: either every table
// changes or none. A new name another auction already has, a name with an
// apostrophe or one too long for the tables is refused with a message; any
// other failure shows the error's description. True when renamed.
bool RenameAuction(const QString &oldName, const QString &newName);

// Inserts one income row dated today. The six amounts are whole kronor, blanks
// between thousands allowed ("12 500"); an empty or non-numeric amount, or a
// text too long for its column, writes nothing and gives false. The buyer's
// number is stored empty (NULL) when it is empty or not digits. A cash sale's
// row names its lot by the lot's key (`objectRow`); a payment of a buyer's
// objects names none.
bool InsertIncome(const QString &auctionName, const QString &buyerNumber, const QString &priceSum,
                  const QString &hammerFeeSum, const QString &buyerFeeSum, const QString &vatSum,
                  const QString &ddsSum, const QString &total, const QString &paymentKind,
                  const QString &description, QString *error = nullptr,
                  std::optional<qint64> objectRow = std::nullopt);

// Writes the mailing list for Mailvik: one line "efternamn;förnamn;
// företagsnamn;epost" per customer who has an e-mail address and has not
// refused mail, Windows-1252 with CR LF, replacing the file. On a failure the
// file keeps what it held and false is returned.
bool ExportMailingList(const QString &filePath, QString *error = nullptr);
// The same for the customers whose country matches the LIKE pattern (letter
// case ignored); "%" takes every customer who has a country.
bool ExportMailingListByCountry(const QString &filePath, const QString &countryPattern,
                                QString *error = nullptr);

// Writes `text` as a small HTML page (Verdana, small font) followed by CR LF,
// in Windows-1252, replacing the file: line feeds become "<br>" (carriage
// returns stay), å ä ö Å Ä Ö ü Ü € £ become HTML entities, and markup in the
// text passes through.
bool WriteHtmlFile(const QString &filePath, const QString &text, QString *error = nullptr);
