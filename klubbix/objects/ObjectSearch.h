#pragma once
// The object search by description: one rule set for the search panel of the
// main window and the search window of the object list. The windows own their
// grid, buttons and status text and hand each hit to their grid as it is
// read; how the result columns share the grid's width is one rule here.
//
// The search text may hold "*" for any run of characters; the option
// "Automatisk wildcard-sökning" puts one at each end. Letter case is ignored,
// å ä ö included: our SQLite extension's LIKE compares letter by letter
// regardless of case, so no description is put in upper case. Percent
// signs and underscores typed by the user keep their LIKE meaning. Hits come
// in order of auction name, then object number.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class FlexGrid;

namespace klubbix {

// Columns of the result grid.
enum SearchResultColumn {
    kSearchColNumber = 0,      // objektnr, shown form ("12,5")
    kSearchColDescription = 1, // beskrivning as stored
    kSearchColAuction = 2,     // auktionsnamn
    kSearchColPrice = 3,       // pris as an amount ("1 200")
    kSearchColSeller = 4,      // kundnr_sälj
    kSearchColBuyer = 5,       // kundnr_köp
    kSearchColDate = 6,        // datum (created or changed)
    kSearchResultColumns = 7,
};

// The translated "Alla auktioner": the auction choice that searches every
// auction. Any other choice text is taken as one auction's name.
QString AllAuctionsChoice();

// The search text with the automatic wildcards: "*" + text + "*". A text
// wrapped already gets a further pair, which matches the same rows.
QString WrapInWildcards(const QString &searchText);

// The LIKE pattern of a search text: every "*" becomes "%", apostrophes are
// removed, then the text is put in upper case ("*o'neil*" -> "%ONEIL%").
QString SearchPattern(const QString &searchText);

// The seven header captions, translated, in column order.
QStringList SearchResultHeaders();
// The grid's format string: the headers joined by " | ".
QString SearchResultFormatString();

// The closing count of the main window's status bar: "12 objekt (Totalt
// 3456 st)". An empty total (the count failed) leaves nothing between
// "Totalt " and " st)".
QString SearchCountText(qint64 listed, const QString &total);
// The total of that text for an auction choice: all objects for
// AllAuctionsChoice(), else the objects of the auction named. On a failure the
// count shows its own message and gives the empty text.
QString SearchTotal(const QString &auctionChoice);

// The wildcard help message (translated), lines separated by "\n".
QString WildcardHelpText();

// One hit as the result grid shows it: kSearchResultColumns cells, a null
// database value giving an empty cell.
struct ObjectSearchHit {
    QStringList cells;
    const QString &description() const { return cells.at(kSearchColDescription); }
};

struct ObjectSearchOutcome {
    bool ok = true;       // false when the query failed (rows listed so far stand)
    QString error;        // the failure's description
    qint64 listed = 0;    // hits handed to onHit
    bool stopped = false; // ended by the stop request, not by the end of the hits
};

// How long a listing goes at most without letting pending events run.
inline constexpr int kSearchEventPassMs = 20;

// Fits the result grid's columns to the hits listed: numbers, customers and
// dates show whole; what the grid has left goes to the auction names (when
// shown), then to the descriptions, whose texts still too long lose their
// middle (the grid elides them; each such cell keeps its text as tool tip).
void FitSearchResultColumns(FlexGrid &grid);
// The tool tips of one listed hit's long texts (description, auction).
void SetSearchHitToolTips(FlexGrid &grid, int row);

// Runs the search of `searchText` (taken as it stands: wrap it first when the
// option is on) in the auction choice and hands every hit to `onHit` as it is
// read. Pending events run after the first hit (so it shows at once) and then
// whenever kSearchEventPassMs have gone by since the last pass, so a stop
// button and the rest of the windows answer while a long list fills without
// the grid being repainted after every row. `stopRequested` is read after
// each hit: when it says true the listing ends there, that hit listed and
// counted. The auction name is a bound value: an apostrophe in it finds
// nothing instead of breaking the statement.
ObjectSearchOutcome ListObjectSearch(const QString &searchText, const QString &auctionChoice,
                                     const std::function<void(const ObjectSearchHit &)> &onHit,
                                     const std::function<bool()> &stopRequested);

} // namespace klubbix
