#pragma once
// The printed auction list as lines of fixed-width text, page by page: a
// header with the page number, the auction date and dotted fields for the
// auctioneer and the clerk, 50 object lines a page, and the page's sums.
// Printed in a fixed-width font, the columns line up by character count
// alone: "Pris" ends in column 67, "Moms" in 75 and "Kundnr" in 83 (counting
// from 0), over the right-aligned values.
//
// No widgets, no printer: the list window hands the lines to a page printer.

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The text fitted to `width` characters. Only the length without surrounding
// blanks decides; the filling and cutting work on the text as given:
// - that length equals the width: the text unchanged, blanks included;
// - shorter, aligned right: blanks in front, and the last `width` characters
//   of the result; aligned left: blanks behind, the first `width` characters;
// - longer: the first `width` characters.
// "12" in 8 gives "      12" (right) and "12      " (left).
QString FixedWidth(QStringView text, int width, bool alignRight);

// One object of the list, with its columns as they are printed: the number
// in its shown form ("12,5"), the rest as stored.
struct AuctionListObject
{
    QString number;
    QString description;
    QString price;  // prints and counts its whole kronor; a text that is no number prints as it is and counts 0
    QString buyer;  // empty while unsold
};

struct AuctionListOptions
{
    bool withNumbers = true;  // the object-number column (descriptions 45 wide, else 55)
    bool vatFree = false;     // VAT column "0", no VAT-inclusive sum
    qint64 vatPercent = 0;    // whole per cent
    QString auctionDate;      // printed in each page header as given
};

// Which font a line is printed in: the header's first lines may use the
// house's chosen font; the columns need the fixed-width one.
enum class ListFont { Header, Columns };

struct AuctionListLine
{
    ListFont font = ListFont::Columns;
    QString text;
};
using AuctionListPage = QList<AuctionListLine>;

// Objects per page.
inline constexpr int kAuctionListObjectsPerPage = 50;

// Every page of the list, in order. Each page has its header; pages end with
// their footer and sum line (a page followed by another one has two empty
// lines before its footer). An empty list gives one page with a sum of 0.
// Each sum line holds its own page only. A price counts with its whole part,
// 0 when it is no number. The VAT column is "0" in a VAT-free auction, else
// each price with VAT in whole kronor that add up to the page's
// VAT-inclusive sum, the sum rounded half to even (PricesIncludingVat).
QList<AuctionListPage> AuctionListPages(const QList<AuctionListObject> &objects, const AuctionListOptions &options);
