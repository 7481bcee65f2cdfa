#include "klubbix/objects/ObjectListGrid.h"

#include "klubbix/bids/BidStore.h"
#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modLanguage.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace klubbix {

namespace {

constexpr int kProgressIntervalMs = 100;

// The texts of a row come as one value, joined by the unit separator: the
// driver's cost is per value fetched, and a list of 10,000 objects must open
// in a blink. A separator inside a stored text shows as a blank.
const QChar kUnitSeparator(0x1f);

// The objects of an auction (bound: the auction), or with `oneObject` the one
// object of it (bound: the auction, then the number), in the form
// rowFromQuery reads.
QString objectSelect(bool oneObject = false)
{
    QStringList texts;
    for (const char *column :
         {"kundnr_sälj", "beskrivning", "CATEGORY", "kundnr_köp", "pris", "betald", "återköp", "typ"})
        texts << QStringLiteral("replace(coalesce(%1, ''), char(31), ' ')").arg(QString::fromUtf8(column));
    return QStringLiteral("SELECT objektnr, %1 FROM %2 WHERE auktionsnamn = ?%3 ORDER BY objektnr")
        .arg(texts.join(QStringLiteral(" || char(31) || ")), Schema::kObjekt,
             oneObject ? QStringLiteral(" AND objektnr = ?") : QString());
}

ObjectListRow rowFromQuery(const QSqlQuery &query)
{
    ObjectListRow row;
    row.number = query.value(0);
    const QStringList texts = query.value(1).toString().split(kUnitSeparator);
    auto text = [&texts](int i) { return i < texts.size() ? texts[i] : QString(); };
    row.seller = text(0);
    row.description = text(1);
    row.category = text(2);
    row.buyer = text(3);
    row.price = text(4);
    row.paid = text(5);
    row.buyBack = text(6);
    row.type = text(7);
    return row;
}

void fail(ObjectListFillResult &result, const QSqlError &error)
{
    result.ok = false;
    result.error = error.text().trimmed();
    if (result.error.isEmpty())
        result.error = QStringLiteral("Okänt databasfel");
    result.errorNumber = error.nativeErrorCode();
}

// The row an object's rewrite goes to: walking down from row 1, the first
// whose number cell reads `number` or is empty; -1 past the last row.
int walkToObjectRow(const FlexGrid &grid, const QString &number)
{
    for (int row = 1; row < grid.rows(); ++row) {
        const QString cell = grid.textMatrix(row, kColObjectNumber);
        if (cell.isEmpty() || cell == number)
            return row;
    }
    return -1;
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
    QString oneLine = description;
    oneLine.replace(u'\r', u' ');
    oneLine.remove(u'\n');
    return u'[' + category + QStringLiteral("] ") + oneLine;
}

bool WriteObjectRow(FlexGrid &grid, int row, const ObjectListRow &object, PaidText paidText,
                    const QPixmap &bidIcon)
{
    if (row < 1 || row >= grid.rows() || grid.cols() < kObjectGridColumns)
        return false;

    QString paid;
    if (paidText == PaidText::JaOrNej)
        paid = Translate(object.paid == QLatin1String("Ja") ? QStringLiteral("Ja") : QStringLiteral("Nej"));
    else
        paid = Translate(object.paid);

    const QString number = object.number.isNull() ? QString() : ObjectNumberText(object.number.toDouble());
    const QString cells[kObjectGridColumns] = {number,
                                               object.seller,
                                               ObjectRowDescription(object.description, object.category),
                                               object.buyer,
                                               FormatAmountText(object.price),
                                               paid};
    const int keepRow = grid.row();
    const int keepCol = grid.col();
    grid.setRow(row);
    // Styles of the row's earlier contents go first (a fresh row has none,
    // and clearing what is not there costs nothing), then the texts.
    for (int col = 0; col < kObjectGridColumns; ++col) {
        grid.setCol(col);
        grid.setCellBackColor(QColor());
        grid.setCellForeColor(QColor());
        grid.setCellFontBold(false);
        grid.setCellPicture(QPixmap());
    }
    for (int col = 0; col < kObjectGridColumns; ++col)
        grid.setTextMatrix(row, col, cells[col]);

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
        result.rows = rowsWritten;
        grid.setRedraw(redraw);
        return result;
    };

    QSqlQuery count(gblConnection());
    if (!ExecBound(count, QStringLiteral("SELECT count(*) FROM %1 WHERE auktionsnamn = ?").arg(Schema::kObjekt),
                   {fill.auction})
        || !count.next()) {
        fail(result, count.lastError());
        return finish(0);
    }
    // The header alone drops every object row with its styles.
    grid.setRows(1);
    grid.setRows(int(count.value(0).toLongLong()) + 1);
    count.finish();

    // Which objects have advance bids: one query for the whole auction.
    QSet<double> withBids;
    QSqlQuery bids(gblConnection());
    if (!ExecBound(bids,
                   QStringLiteral("SELECT DISTINCT objektnummer FROM %1 WHERE auktionsnamn = ?").arg(Schema::kAnbud),
                   {fill.auction})) {
        fail(result, bids.lastError());
        return finish(0);
    }
    while (bids.next())
        if (!bids.value(0).isNull())
            withBids.insert(bids.value(0).toDouble());
    bids.finish();

    QSqlQuery objects(gblConnection());
    if (!ExecBound(objects, objectSelect(), {fill.auction})) {
        fail(result, objects.lastError());
        return finish(0);
    }

    const bool translate = fill.language != QLatin1String("LANG_1");
    QElapsedTimer sinceProgress;
    int row = 1;
    while (objects.next()) {
        ObjectListRow object = rowFromQuery(objects);
        if (translate) {
            QString error;
            object.description = TranslateDescription(object.description, fill.language, &error);
            if (!error.isEmpty()) {
                result.error = error;
                return finish(row - 1);
            }
        }
        // Another workstation may have added objects since the count.
        if (row >= grid.rows())
            grid.setRows(row + 1);
        const bool hasBids = !object.number.isNull() && withBids.contains(object.number.toDouble());
        WriteObjectRow(grid, row, object, fill.paidText, hasBids ? fill.bidIcon : QPixmap());

        if (!object.number.isNull()) {
            const double number = object.number.toDouble();
            if (!result.largest || number > *result.largest)
                result.largest = number;
        }
        if (fill.progress && (!sinceProgress.isValid() || sinceProgress.elapsed() >= kProgressIntervalMs)) {
            fill.progress(object.number.isNull() ? QString() : ObjectNumberText(object.number.toDouble()),
                          object.description);
            sinceProgress.start();
        }
        ++row;
    }
    if (objects.lastError().isValid()) {
        fail(result, objects.lastError());
        return finish(row - 1);
    }
    result.ok = true;
    return finish(row - 1);
}

bool RewriteObjectListRow(FlexGrid &grid, const ObjectListRow &object, bool hasAdvanceBids, const QPixmap &bidIcon,
                          QString *error)
{
    const QString number = ObjectNumberText(object.number.toDouble());
    const int row = walkToObjectRow(grid, number);
    if (row < 1 || !WriteObjectRow(grid, row, object, PaidText::JaOrNej, hasAdvanceBids ? bidIcon : QPixmap())) {
        if (error)
            *error = Translate(QStringLiteral("Objektet finns inte i objektlistan.")) + u' ' + number;
        return false;
    }
    grid.setColAlignment(kColDescription, FlexGrid::flexAlignLeftCenter);
    return true;
}

bool RewriteObjectListRow(FlexGrid &grid, double number, const QPixmap &bidIcon, QString *error)
{
    // Only the object's own row: an empty number cell is no place for it here.
    const int row = walkToObjectRow(grid, ObjectNumberText(number));
    if (row < 1 || grid.textMatrix(row, kColObjectNumber).isEmpty())
        return true;

    QSqlQuery query(gblConnection());
    if (!ExecBound(query, objectSelect(true), {gblCurrentAuction, number})) {
        if (error)
            *error = query.lastError().text().trimmed();
        return false;
    }
    if (!query.next()) {
        if (query.lastError().isValid()) {
            if (error)
                *error = query.lastError().text().trimmed();
            return false;
        }
        return true; // deleted meanwhile: the next reload drops the row
    }
    ObjectListRow object = rowFromQuery(query);
    query.finish();

    const qint64 bids = CountBids(gblCurrentAuction, number, error);
    if (bids < 0)
        return false;
    const QString description = grid.textMatrix(row, kColDescription);
    if (!RewriteObjectListRow(grid, object, bids > 0, bidIcon, error))
        return false;
    grid.setTextMatrix(row, kColDescription, description);
    return true;
}

} // namespace klubbix
