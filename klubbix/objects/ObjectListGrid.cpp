#include "klubbix/objects/ObjectListGrid.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modLanguage.h"

#include <QElapsedTimer>
#include <QSqlError>

#include <algorithm>
#include <cmath>
#include <optional>

namespace klubbix {

namespace {

constexpr int kProgressIntervalMs = 100;

void fail(ObjectListFillResult &result, const QSqlError &error)
{
    result.ok = false;
    result.error = dbErrorText(error);
    result.errorNumber = error.nativeErrorCode();
}

// The row an object's rewrite goes to: walking down from row 1, the first
// whose number cell reads `number` or is empty; -1 past the last row. The
// filled grid keeps a lookup of its number column, so a save in a list of
// 100,000 objects finds its row at once.
int walkToObjectRow(const FlexGrid &grid, const QString &number)
{
    const int own = grid.findRow(number, kColObjectNumber);
    // An empty number cell above the object's row stops the walk there.
    const int empty = grid.findRow(QString(), kColObjectNumber);
    if (empty >= 1 && (own < 1 || empty < own))
        return empty;
    return own;
}

// Where a row for `number` goes in a list that has none (addItem's index),
// as RewriteObjectListRow says. Only a save whose object has no row walks
// the list.
int placeInNumberOrder(const FlexGrid &grid, double number)
{
    int below = -1;
    int above = -1;
    double belowValue = 0;
    double aboveValue = 0;
    for (int row = 1; row < grid.rows(); ++row) {
        const std::optional<double> value = ParseObjectNumber(grid.textMatrix(row, kColObjectNumber));
        if (!value)
            continue;
        if (*value < number && (below < 0 || *value > belowValue)) {
            below = row;
            belowValue = *value;
        } else if (*value > number && (above < 0 || *value < aboveValue)) {
            above = row;
            aboveValue = *value;
        }
    }
    const int end = grid.rows();
    const int last = end - 1;
    if (below >= 1 && above >= 1)
        return std::abs(below - above) == 1 ? std::max(below, above) : end;
    // The highest number: last after its neighbour, or first in a list in
    // descending order.
    if (below >= 1)
        return below == 1 && last > 1 ? 1 : end;
    // The lowest number: first before its neighbour, or last.
    if (above == 1)
        return 1;
    return end;
}

// Gives object `number` a row in a list that has none under its number:
// row `former` moved (when given), or else a new empty row, at its place in
// number order; the cursor stays on the object it was on. The row's index.
int giveRow(FlexGrid &grid, double number, int former)
{
    int cursor = grid.row();
    const bool onFormer = former >= 1 && cursor == former;
    // Taken out first: its old number must not count as a neighbour.
    if (former >= 1) {
        grid.removeItem(former);
        if (cursor > former)
            --cursor;
    }
    const int at = placeInNumberOrder(grid, number);
    grid.addItem(QStringList(), at);
    if (onFormer)
        cursor = at;
    else if (cursor >= at)
        ++cursor;
    // (A cursor on the header is the grid's to place.)
    if (cursor >= 1 && grid.row() != cursor)
        grid.setRow(cursor);
    return at;
}

} // namespace

void LayoutObjectGrid(FlexGrid &grid)
{
    grid.setRow(0);
    grid.setFormatString(QStringList{Translate("Objektnr"), Translate("Säljare"), Translate("Beskrivning"),
                                     Translate("Köparenr"), Translate("Pris"), Translate("Betalt")}
                             .join(QStringLiteral(" | ")));
    const int widths[kObjectGridColumns] = {800, 900, 4000, 900, 900, 800};
    for (int col = 0; col < kObjectGridColumns; ++col)
        grid.setColWidthTwips(col, widths[col]);
    grid.setRow(0);
    grid.setColAlignment(kColDescription, FlexGrid::flexAlignLeftCenter);
    grid.setColAlignment(kColPrice, FlexGrid::flexAlignRightTop);
}

QString ObjectRowDescription(const QString &description, const QString &category)
{
    QString row;
    row.reserve(category.size() + description.size() + 3);
    row.append(u'[').append(category).append(QStringLiteral("] "));
    for (const QChar c : description) {
        if (c == u'\r')
            row.append(u' ');
        else if (c != u'\n')
            row.append(c);
    }
    return row;
}

bool WriteObjectRow(FlexGrid &grid, int row, const ObjectRow &object, PaidText paidText,
                    const QPixmap &bidIcon)
{
    if (row < 1 || row >= grid.rows() || grid.cols() < kObjectGridColumns)
        return false;

    QString paid;
    if (paidText == PaidText::JaOrNej)
        paid = Translate(object.paid == QLatin1String("Ja") ? QStringLiteral("Ja") : QStringLiteral("Nej"));
    else
        paid = Translate(object.paid);

    const QString number = object.number ? ObjectNumberText(*object.number) : QString();
    const QString cells[kObjectGridColumns] = {number,
                                               object.seller,
                                               ObjectRowDescription(object.description, object.category),
                                               object.buyer,
                                               FormatAmountText(object.price),
                                               paid};
    const int keepRow = grid.row();
    const int keepCol = grid.col();
    grid.setRow(row);
    // Styles of the row's earlier contents go first (a fresh row has none),
    // then the texts.
    grid.clearRowStyles(row);
    // The six cells in one write (a wider grid keeps its other cells).
    QStringList beyond;
    for (int col = kObjectGridColumns; col < grid.cols(); ++col)
        beyond << grid.textMatrix(row, col);
    QList<QStringView> texts(std::begin(cells), std::end(cells));
    for (const QString &text : beyond)
        texts << text;
    grid.setRowTexts(row, texts);

    grid.setCol(kColPaid);
    if (object.paid == QLatin1String("Nej")) {
        grid.setCellBackColor(kUnpaidBack);
        grid.setCellForeColor(kUnpaidFore);
        grid.setCellFontBold(true);
    }
    if (object.buyBack == QLatin1String("1")) {
        grid.setCellBackColor(kBuyBackBack);
        grid.setCellForeColor(kBuyBackFore);
        grid.setCellFontBold(false);
        grid.setText(Translate(QStringLiteral("Återköp")));
    }
    if (object.type == QLatin1String("A")) {
        for (int col = kColObjectNumber; col <= kColPrice; ++col) {
            grid.setCol(col);
            grid.setCellForeColor(kBidOnlyFore);
        }
    }
    if (!bidIcon.isNull()) {
        grid.setCol(kColObjectNumber);
        grid.setCellPicture(bidIcon);
    }
    grid.setRow(keepRow);
    grid.setCol(keepCol);
    return true;
}

ObjectListFillResult FillObjectGrid(FlexGrid &grid, const ObjectListFill &fill)
{
    ObjectListFillResult result;
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.setRow(0);

    auto finish = [&](int rowsWritten) {
        // Rows not reached (a failure part-way) are dropped.
        grid.setRows(rowsWritten + 1);
        // A save rewrites its object's row, found by the number at once.
        grid.keepRowLookup(kColObjectNumber);
        result.rows = rowsWritten;
        grid.setRedraw(redraw);
        return result;
    };

    const QSqlDatabase db = gblConnection();
    const DbResult<qint64> count = ObjectStore::CountObjects(db, fill.auction);
    if (!count) {
        fail(result, count.error());
        return finish(0);
    }
    // The header alone drops every object row with its styles.
    grid.setRows(1);
    grid.setRows(int(*count) + 1);

    // Which objects have advance bids: one query for the whole auction.
    const DbResult<QSet<double>> withBids = ObjectStore::ObjectsWithAdvanceBids(db, fill.auction);
    if (!withBids) {
        fail(result, withBids.error());
        return finish(0);
    }

    const bool translate = fill.language != QLatin1String("LANG_1");
    QElapsedTimer sinceProgress;
    int row = 1;
    bool translationFailed = false;
    ObjectRow translated;
    // The dictionary is read once, when the first description needs it: a
    // statement per word would take seconds for a big auction.
    std::optional<DescriptionDictionary> dictionary;
    const DbResult<qint64> listed = ObjectStore::ForEachListRow(db, fill.auction, [&](const ObjectRow &stored) {
        const ObjectRow *shown = &stored;
        if (translate) {
            if (!dictionary && !stored.description.isEmpty()) {
                QString error;
                dictionary.emplace(fill.language, NullTranslation::Empty, &error);
                if (!error.isEmpty()) {
                    result.error = error;
                    translationFailed = true;
                    return false;
                }
            }
            translated = stored;
            translated.description = dictionary ? dictionary->translateDescription(stored.description) : QString();
            shown = &translated;
        }
        const ObjectRow &object = *shown;
        // Another workstation may have added objects since the count.
        if (row >= grid.rows())
            grid.setRows(row + 1);
        const bool hasBids = object.number && withBids->contains(*object.number);
        WriteObjectRow(grid, row, object, fill.paidText, hasBids ? fill.bidIcon : QPixmap());

        if (object.number && (!result.largest || *object.number > *result.largest))
            result.largest = object.number;
        if (fill.progress && (!sinceProgress.isValid() || sinceProgress.elapsed() >= kProgressIntervalMs)) {
            fill.progress(object.number ? ObjectNumberText(*object.number) : QString(), object.description);
            sinceProgress.start();
        }
        ++row;
        return true;
    });
    if (translationFailed)
        return finish(row - 1);
    if (!listed) {
        fail(result, listed.error());
        return finish(row - 1);
    }
    result.ok = true;
    return finish(row - 1);
}

bool RewriteObjectListRow(FlexGrid &grid, const ObjectRow &object, bool hasAdvanceBids, const QPixmap &bidIcon,
                          QString *error, int *writtenRow, std::optional<double> listedAs)
{
    const double value = object.number.value_or(0);
    const QString number = ObjectNumberText(value);
    if (grid.cols() < kObjectGridColumns) {
        if (error)
            *error = Translate(QStringLiteral("Objektet finns inte i objektlistan.")) + u' ' + number;
        return false;
    }
    if (writtenRow)
        *writtenRow = -1;
    int row = walkToObjectRow(grid, number);
    if (row < 1 && object.rowId) {
        // A row is added for the lot only as it is stored now: the caller
        // knew it by the number it was loaded under, which another
        // workstation may have changed since (the list may list it under
        // the new one, or under this one no longer), or it deleted the lot.
        const DbResult<std::optional<ObjectRow>> now = ObjectStore::ReadObjectRow(gblConnection(), *object.rowId);
        if (!now) {
            if (error)
                *error = now.errorText();
            return false;
        }
        if (!now->has_value())
            return true;
        if ((*now)->number && (*now)->number != object.number) {
            ObjectRow renumbered = **now;
            renumbered.rowId.reset(); // read once
            const DbResult<bool> bids =
                ObjectStore::HasAdvanceBids(gblConnection(), renumbered.auction, *renumbered.number);
            if (!bids) {
                if (error)
                    *error = bids.errorText();
                return false;
            }
            return RewriteObjectListRow(grid, renumbered, *bids, bidIcon, error, writtenRow, object.number);
        }
    }
    if (row < 1) {
        // Renumbered elsewhere: the row it was listed under is its own.
        const int former = listedAs && *listedAs != value
                               ? grid.findRow(ObjectNumberText(*listedAs), kColObjectNumber)
                               : -1;
        row = giveRow(grid, value, former);
    }
    WriteObjectRow(grid, row, object, PaidText::JaOrNej, hasAdvanceBids ? bidIcon : QPixmap());
    grid.setColAlignment(kColDescription, FlexGrid::flexAlignLeftCenter);
    if (writtenRow)
        *writtenRow = row;
    return true;
}

bool RewriteObjectListRow(FlexGrid &grid, double number, const QPixmap &bidIcon, QString *error, int *writtenRow)
{
    if (writtenRow)
        *writtenRow = -1;
    // Only the object's own row: an empty number cell is no place for it here.
    const int row = walkToObjectRow(grid, ObjectNumberText(number));
    if (row < 1 || grid.textMatrix(row, kColObjectNumber).isEmpty())
        return true;

    const QSqlDatabase db = gblConnection();
    const DbResult<std::optional<ObjectRow>> object = ObjectStore::ReadListRow(db, gblCurrentAuction, number);
    if (!object) {
        if (error)
            *error = object.errorText();
        return false;
    }
    if (!object->has_value())
        return true; // deleted meanwhile: the next reload drops the row

    const DbResult<bool> bids = ObjectStore::HasAdvanceBids(db, gblCurrentAuction, number);
    if (!bids) {
        if (error)
            *error = bids.errorText();
        return false;
    }
    const QString description = grid.textMatrix(row, kColDescription);
    if (!RewriteObjectListRow(grid, **object, *bids, bidIcon, error, writtenRow))
        return false;
    grid.setTextMatrix(row, kColDescription, description);
    return true;
}

} // namespace klubbix
