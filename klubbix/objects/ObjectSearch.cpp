/*
 * Builds the pieces of the object search by description: the LIKE pattern made from a typed text,
 * the translated captions and status texts, the total count for an auction choice, and the listing
 * itself. ListObjectSearch passes the pattern to ObjectStore::SearchDescriptions, along with the
 * auction name when one auction is chosen. Each row it reads becomes a hit of seven text cells,
 * which is handed on and counted, with pending events let run between rows. FitSearchResultColumns
 * and SetSearchHitToolTips then work on the grid the hits were put in.
 */
#include "klubbix/objects/ObjectSearch.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/ObjectStore.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>

namespace klubbix {

namespace {

// The cells are appended in the order of SearchResultColumn, so cells.at(kSearchColX) is column X.
// A row with no object number gives an empty first cell, and the price goes through
// FormatAmountText.
ObjectSearchHit hitFrom(const ObjectRow &row)
{
    ObjectSearchHit hit;
    hit.cells.reserve(kSearchResultColumns);
    hit.cells << (row.number ? ObjectNumberText(*row.number) : QString());
    hit.cells << row.description << row.auction << FormatAmountText(row.price) << row.seller << row.buyer
              << row.date;
    return hit;
}

} // namespace

QString AllAuctionsChoice() { return Translate(QStringLiteral("Alla auktioner")); }

QString WrapInWildcards(const QString &searchText) { return u'*' + searchText + u'*'; }

QString SearchPattern(const QString &searchText)
{
    QString pattern = searchText;
    // Stars are replaced before apostrophes are removed; the two steps touch different characters,
    // so the order does not change the result.
    pattern.replace(u'*', u'%');
    pattern.remove(u'\'');
    // Letter by letter, as the search has always matched: "ß" stays "ß"
    // (a whole-text upper case would make it "SS" and find "ss" too).
    QString upper;
    upper.reserve(pattern.size());
    // Each code point is upper-cased on its own and rebuilt with fromUcs4, so a character outside
    // the basic plane comes back as its surrogate pair, and the pattern keeps its count of code
    // points.
    for (const char32_t code : pattern.toUcs4())
        upper.append(QString::fromUcs4(std::array{QChar::toUpper(code)}.data(), 1));
    return upper;
}

QStringList SearchResultHeaders()
{
    return {Translate(QStringLiteral("Objektnr")),     Translate(QStringLiteral("Beskrivning")),
            Translate(QStringLiteral("Auktion")),      Translate(QStringLiteral("Pris")),
            Translate(QStringLiteral("Säljare")),      Translate(QStringLiteral("Köpare")),
            Translate(QStringLiteral("Skapad/ändrad"))};
}

QString SearchResultFormatString() { return SearchResultHeaders().join(QStringLiteral(" | ")); }

QString SearchCountText(qint64 listed, const QString &total)
{
    return QString::number(listed) + QStringLiteral(" objekt (Totalt ") + total + QStringLiteral(" st)");
}

QString SearchTotal(const QString &auctionChoice)
{
    // The choice is compared with the translated caption, so an untranslated "Alla auktioner"
    // would be taken as the name of one auction.
    return auctionChoice == AllAuctionsChoice() ? CountAllObjects() : CountAuctionObjects(auctionChoice);
}

QString WildcardHelpText()
{
    const QString cr = QStringLiteral("\n");
    return Translate(
               QStringLiteral("Sökning kan göras mha wildcards, dvs du kan ersätta ett eller flera tecken med '*'."))
           + cr + cr + Translate(QStringLiteral("Exempelvis")) + QStringLiteral(": ") + cr
           + Translate(QStringLiteral("Söker du efter ett objekt som innehåller ordet 'tavla' kan du ange '*tavla*'."))
           + cr + Translate(QStringLiteral("Söker du efter objekt som börjar på 'tavla' kan du ange 'tavla*', osv."));
}

ObjectSearchOutcome ListObjectSearch(const QString &searchText, const QString &auctionChoice,
                                     const std::function<void(const ObjectSearchHit &)> &onHit,
                                     const std::function<bool()> &stopRequested)
{
    ObjectSearchOutcome outcome;
    // A null optional makes the store search every auction; otherwise the choice text is bound as
    // the auction name.
    const bool oneAuction = auctionChoice != AllAuctionsChoice();

    QElapsedTimer sinceEvents;
    const DbResult<qint64> listed = ObjectStore::SearchDescriptions(
        gblConnection(), oneAuction ? std::optional<QString>(auctionChoice) : std::nullopt, SearchPattern(searchText),
        [&](const ObjectRow &row) {
            onHit(hitFrom(row));
            // The first hit shows at once; after that the window is brought up
            // to date a few dozen times a second rather than after every row.
            if (!sinceEvents.isValid() || sinceEvents.elapsed() >= kSearchEventPassMs) {
                QCoreApplication::processEvents();
                sinceEvents.start();
            }
            // The hit is counted before the stop check, so a hit on which the stop is seen is both
            // listed and counted.
            ++outcome.listed;
            if (stopRequested()) {
                outcome.stopped = true;
                return false;
            }
            return true;
        });
    // A failure after some rows keeps outcome.listed at the count already handed to onHit; only ok
    // and error change.
    if (!listed) {
        outcome.ok = false;
        outcome.error = listed.errorText();
    }
    return outcome;
}

void FitSearchResultColumns(FlexGrid &grid)
{
    // A grid of any other column count is left as it is.
    if (grid.cols() != kSearchResultColumns)
        return;
    int shown = 0;
    // The first pass fits every column except description and auction to its cells. shown sums all
    // seven widths, the two long columns at their present widths.
    for (int col = 0; col < kSearchResultColumns; ++col) {
        if (col != kSearchColDescription && col != kSearchColAuction)
            grid.fitColToCells(col);
        shown += grid.columnWidth(col);
    }
    // The auction column comes first, then the description. Each may use its present width plus
    // what the viewport still has free, and a negative room counts as zero. For example, with a
    // viewport 800 wide and shown 600, the auction column may grow by 200; if it grows by 50,
    // shown becomes 650 and the description may grow by 150.
    for (int col : {int(kSearchColAuction), int(kSearchColDescription)}) {
        const int before = grid.columnWidth(col);
        const int room = grid.viewport()->width() - shown;
        grid.fitColToCells(col, Twips(before + std::max(room, 0)));
        shown += grid.columnWidth(col) - before;
    }
}

void SetSearchHitToolTips(FlexGrid &grid, int row)
{
    // Both long-text columns get their own cell text as tool tip, whether or not the grid elides
    // it.
    for (int col : {int(kSearchColDescription), int(kSearchColAuction)})
        grid.setToolTipMatrix(row, col, grid.textMatrix(row, col));
}

} // namespace klubbix
