/*
 * Builds a buyer's receipt, list or invoice as an A–H spreadsheet and sends it out.
 * BuildBuyerWorkbook takes its amounts from DocumentAmountsOf and then lays out the rows in order:
 * the house and buyer block in rows 1–8, the auction in row 9, the headings in row 11, one row per
 * object from row 12, two sum rows at T, and the house's text lines below them. Every cell's style
 * comes from a single function of its row and column. WriteBuyerDocument selects the data, asks
 * about the royalty settings, builds the workbook and hands it to OutputDocument, and shows any
 * failure itself. OutputDocument prepares the document once, commits the rows through its
 * callback, and then delivers each copy.
 */
#include "documents/BuyerDocument.h"

#include "platform/ui/MessageBox.h"
#include "platform/documents/SheetStyles.h"
#include "platform/documents/XlsxBook.h"
#include "shared/core/modLang.h"

#include <QApplication>

namespace {

// Columns A to H, 0-based.
enum Col { A, B, C, D, E, F, G, H };

// Rows of the finished sheet, 1-based as a spreadsheet numbers them.
constexpr int kHeaderRow = 11;
// The objects begin directly under the column headings.
constexpr int kFirstObjectRow = 12;

// Sixteen spaces indent the buyer's name and address lines in column E.
QString sixteenBlanks() { return QString(16, u' '); }

// The switch covers each of the three kinds. The trailing empty return is reached only for a value
// outside them.
QString title(BuyerDocumentKind kind)
{
    switch (kind) {
    case BuyerDocumentKind::Receipt:
        return Translate(QStringLiteral("KVITTO"));
    case BuyerDocumentKind::List:
        return Translate(QStringLiteral("FÖRTECKNING"));
    case BuyerDocumentKind::Invoice:
        return Translate(QStringLiteral("FAKTURA"));
    }
    return {};
}

} // namespace

std::optional<Document> BuildBuyerWorkbook(const BuyerDocumentData &data, QString *error)
{
    // What the desk charges for these objects, and the objects' rows in
    // whole kronor adding up to it, so that the paper agrees with itself
    // and with the amount booked however the rows' fractions fall.
    const DocumentAmounts amounts = DocumentAmountsOf(data.objects, data);
    // When the totals are not valid, no workbook is started and the reason is returned.
    if (!amounts.totals.valid) {
        *error = Translate(QStringLiteral("Summan blev för stor."));
        return std::nullopt;
    }
    const BuyerTotals &totals = amounts.totals;
    const bool vatFree = data.fees.vatFree;
    const int k = int(data.objects.size());
    // In the one-object mode the totals stand as for nine objects.
    const int placed = data.oneObjectMode() ? 9 : k;
    const int lastBodyRow = kFirstObjectRow + placed + 1; // the second empty row after the objects
    const int T = 14 + placed;

    XlsxBook book;
    SheetStyles styles(book);
    const CellStyle base; // Times New Roman 8, top
    lxw_worksheet *ws = book.sheet();
    if (!ws) {
        *error = QStringLiteral("the workbook could not be created");
        return std::nullopt;
    }

    // Whole sheet: widths and the base font of empty cells.
    const double widths[] = {5, 16.4, 9, 10.5, 10, 9.9, 9};
    for (int col = A; col <= G; ++col) {
        CellStyle s = base;
        s.wrap = col == B || col == C;
        book.column(col, col, widths[col], styles.get(s));
    }
    book.column(H, H, LXW_DEF_COL_WIDTH, styles.get(base));
    // &P and &N are the spreadsheet footer codes for the page number and the page count.
    book.footer(Translate(QStringLiteral("Sida &P av &N")));
    // The large title's row, which no wrapped text raises, and the column
    // headings' (raised further when a heading needs it).
    book.row(8 - 1, 26);
    book.row(kHeaderRow - 1, 34);

    // A cell's style is the sum of what the layout gives its row, column and range.
    auto styleAt = [&](int row, int col) {
        CellStyle s = base;
        s.wrap = col == B || col == C;
        if (col == A && row >= 1 && row <= 7) {
            s.size = 10;
            s.bold = true;
        }
        if (row == 1 && col == H && !data.oneObjectMode()) {
            s.size = 10;
            s.bold = true;
        }
        if (row >= 1 && row <= 4 && col == H)
            s.align = LXW_ALIGN_RIGHT;
        if (row >= 5 && row <= 8 && col == E)
            s.bold = true;
        if (row == 8 && col == A) {
            s.size = 20;
            s.bold = true;
            s.italic = true;
        }
        if (row == 9) {
            s.bottom = true;
            if (col == A || col == H) {
                s.size = 10;
                s.bold = true;
            }
            if (col == H)
                s.align = LXW_ALIGN_RIGHT;
        }
        if (row == kHeaderRow) {
            s.bold = true;
            s.fill = true;
            s.box = true;
            if (col >= C)
                s.align = LXW_ALIGN_CENTER;
            s.wrap = col <= G;
        }
        // Object rows show whole numbers from column B onward. Every second object row is filled,
        // starting with the second object (row 13, then 15, and so on).
        if (row >= kFirstObjectRow && row < kFirstObjectRow + placed) {
            if (col >= B)
                s.numberFormat = QStringLiteral("#,##0");
            if ((row - kFirstObjectRow) % 2 == 1)
                s.fill = true;
        }
        // A left border on A and a right border on H frame everything from the headings down to
        // the second empty row after the objects.
        if (row >= kHeaderRow && row <= lastBodyRow) {
            if (col == A)
                s.left = true;
            if (col == H)
                s.right = true;
        }
        if (row == T) {
            s.bold = true;
            s.size = 7;
            s.align = LXW_ALIGN_CENTER;
            s.box = true;
            s.fill = true;
        }
        if (row == T + 1) {
            s.bold = true;
            s.box = true;
            // The sum row shows negative sums in red, in parentheses.
            s.numberFormat = QStringLiteral("#,##0_);[Red](#,##0)");
        }
        // Covers the house text rows T+4 and T+6 to T+13.
        if (col == A && row >= T + 4 && row <= T + 14)
            s.size = 10;
        return styles.get(s);
    };
    // These helpers take 1-based rows, as the layout uses them, and 0-based columns.
    auto text = [&](int row, int col, const QString &value) { book.text(row - 1, col, value, styleAt(row, col)); };
    auto number = [&](int row, int col, double value) { book.number(row - 1, col, value, styleAt(row, col)); };
    // The cached result is stored with the formula, so the figure shows even where the sheet is
    // not recalculated.
    auto formula = [&](int row, int col, const QString &f, double cached) {
        book.formula(row - 1, col, f, cached, styleAt(row, col));
    };
    // Formatted cells that hold nothing still carry their fill and borders.
    auto formatOnly = [&](int row, int col) { book.blank(row - 1, col, styleAt(row, col)); };

    const HouseLines &house = data.house;
    const QString today = data.now.toString(QStringLiteral("yyyy-MM-dd"));

    // Header block.
    for (int row = 1; row <= 7; ++row)
        formatOnly(row, A);
    if (!data.oneObjectMode()) {
        text(1, H, Translate(QStringLiteral("Kundnr")) + QStringLiteral(": ") + QString::number(*data.customer));
        text(2, H, Translate(QStringLiteral("Tele")) + QStringLiteral(": ") + data.buyer.telefonnr);
        text(3, H, Translate(QStringLiteral("Mobil")) + QStringLiteral(": ") + data.buyer.mobilnr);
        text(4, H, Translate(QStringLiteral("Datum")) + QStringLiteral(": ") + u' ' + today);
        text(5, E, sixteenBlanks() + data.buyer.företagsnamn);
        text(6, E, sixteenBlanks() + data.buyer.förnamn + u' ' + data.buyer.efternamn);
        text(7, E, sixteenBlanks() + data.buyer.adress);
        text(8, E, sixteenBlanks() + data.buyer.postnr + u' ' + data.buyer.ort);
    }
    text(2, A, house.address.trimmed());
    text(3, A, house.postalCode.trimmed());
    text(4, A, house.town.trimmed());
    text(5, A, Translate(QStringLiteral("Fax:")) + u' ' + house.fax.trimmed());
    text(6, A, Translate(QStringLiteral("Tfn:")) + QStringLiteral("  ") + house.phone.trimmed());
    text(8, A, title(data.kind));
    for (int col = A; col <= H; ++col)
        formatOnly(9, col);
    text(9, A, data.auction);
    if (data.kind == BuyerDocumentKind::Receipt)
        text(9, H, Translate(QStringLiteral("Kvitto nr:")) + u' ' + QString::number(data.receiptNumber));

    // Column headings.
    const QString dash = QStringLiteral(" ");
    text(kHeaderRow, A, Translate(QStringLiteral("Objnr")));
    text(kHeaderRow, B, Translate(QStringLiteral("Beskrivning")));
    text(kHeaderRow, C, vatFree ? Translate(QStringLiteral("Klubbat belopp"))
                                : Translate(QStringLiteral("Klubbat belopp exkl. moms")));
    text(kHeaderRow, D, Translate(QStringLiteral("Droit De Suite")) + dash + QString::number(data.dds.percent) +
                            QStringLiteral(" %"));
    text(kHeaderRow, E, Translate(QStringLiteral("Köpare avgift")) + dash + data.buyerFeeText.trimmed() + dash +
                            Translate(QStringLiteral("% inkl.moms")));
    text(kHeaderRow, F, Translate(QStringLiteral("Slagavgift")) + dash + data.hammerFeeText.trimmed() + dash +
                            Translate(QStringLiteral("inkl.moms")));
    text(kHeaderRow, G, vatFree ? Translate(QStringLiteral("Varav moms")) + dash + data.vatPercentText +
                                      QStringLiteral(" %")
                                : Translate(QStringLiteral("Moms")) + dash + data.vatPercentText +
                                      QStringLiteral(" % ") + Translate(QStringLiteral("tillkommer")));
    text(kHeaderRow, H, Translate(QStringLiteral("Totalt")));

    // Objects.
    const QChar lastSummed = vatFree ? u'F' : u'G';
    for (int i = 0; i < placed; ++i) {
        const int row = kFirstObjectRow + i;
        for (int col = A; col <= H; ++col)
            formatOnly(row, col);
        if (i >= k)
            continue;
        const BuyerObjectRow &object = data.objects[i];
        const RowAmounts &line = amounts.rows[i];
        number(row, A, object.objektnr);
        text(row, B, object.beskrivning);
        number(row, C, double(line.price));
        // Without royalty, column D stays an empty formatted cell.
        if (line.royaltyApplies)
            number(row, D, double(line.royalty));
        number(row, E, double(line.buyerFee));
        number(row, F, double(line.hammerFee));
        number(row, G, double(line.vat));
        formula(row, H, QStringLiteral("SUM(C%1:%2%3)").arg(row).arg(lastSummed).arg(row), double(line.total));
    }
    // The two rows after the objects carry only the side borders.
    for (int row = kFirstObjectRow + placed; row <= lastBodyRow; ++row) {
        formatOnly(row, A);
        formatOnly(row, H);
    }

    // Totals: each column's sum over the object rows, which is the desk's figure.
    const char *const labels[] = {"Klubbat belopp", "Droit De Suite", "Köpare avgift", "Slagavgift", "Varav moms",
                                  "Att betala"};
    for (int col = A; col <= H; ++col) {
        formatOnly(T, col);
        formatOnly(T + 1, col);
    }
    for (int c = 0; c < 6; ++c)
        text(T, C + c, Translate(QString::fromUtf8(labels[c])));
    // The royalty sum is rounded down to whole kronor. The VAT column caches the VAT within the
    // fees for vatFree and the added VAT otherwise.
    const qint64 sums[] = {totals.priceSum, totals.royalty.floor(), totals.buyerFee, totals.hammerFees,
                           vatFree ? totals.vatInFees : totals.vat};
    for (int c = 0; c < 5; ++c) {
        const QChar column(u'C' + c);
        // Each formula sums from the first object row down to the row above T. With T = 17, column
        // C gets SUM(C12:C16), which includes the empty rows.
        formula(T + 1, C + c, QStringLiteral("SUM(%1%2:%1%3)").arg(column).arg(kFirstObjectRow).arg(T - 1),
                double(sums[c]));
    }
    // The grand total adds the sum row's columns by the same rule as an object row, cached as
    // totals.total.
    formula(T + 1, H, QStringLiteral("SUM(C%1:%2%3)").arg(T + 1).arg(lastSummed).arg(T + 1), double(totals.total));

    // The house's text lines.
    text(T + 4, A, house.receiptTexts[0].trimmed());
    // Texts 1 to 8 go in rows T+6 to T+13, leaving row T+5 empty after text 0.
    for (int i = 1; i < 9; ++i)
        text(T + 5 + i, A, house.receiptTexts[i].trimmed());

    Document document;
    document.xlsx = book.finish(error);
    // An empty result counts as failure, with *error as finish left it.
    if (document.xlsx.isEmpty())
        return std::nullopt;
    // For receipt 57 to customer 12, the name is the title, then " 57", then " kund 12", with the
    // fixed words translated.
    document.name = title(data.kind) +
                    (data.kind == BuyerDocumentKind::Receipt ? u' ' + QString::number(data.receiptNumber) : QString()) +
                    (data.customer ? u' ' + Translate(QStringLiteral("kund")) + u' ' + QString::number(*data.customer)
                                   : QString());
    return document;
}

bool WriteBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                        bool allObjects, bool invoice, const OutputRequest &output, int copies)
{
    // Every failure ends any override cursor, shows the reason with only an OK button, and returns
    // false.
    auto fail = [](const QString &reason) {
        QApplication::restoreOverrideCursor();
        MsgBox(reason, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return false;
    };
    QString error;
    BuyerDocumentData data;
    if (!SelectBuyerDocument(customerNumber, objectNumber, receiptNumber, allObjects, invoice, &data, &error))
        return fail(error);
    // The royalty notices are shown before the build, so the workbook reflects whatever settings
    // they leave in data.
    AskRoyaltySettings(data.objects, data);
    const std::optional<Document> document = BuildBuyerWorkbook(data, &error);
    if (!document)
        return fail(error);
    if (!OutputDocument(*document, output, copies,
                        [&data](int outgoing, QString *e) {
                            // The rows are committed with the number of copies going out, inside
                            // OutputDocument, after preparing and before the first delivery.
                            return CommitDocumentRows(DocumentRowsOf(data), outgoing, e);
                        },
                        &error))
        return fail(error);
    return true;
}

bool OutputDocument(const Document &document, const OutputRequest &output, int copies,
                    const std::function<bool(int outgoing, QString *error)> &writeRows, QString *error)
{
    // Showing or saving always sends one copy, whatever copies says. Printing sends copies, with a
    // negative count taken as 0. With 0, this returns true having written and sent nothing.
    const int outgoing = output.mode == OutputMode::Print ? std::max(copies, 0) : 1;
    if (outgoing == 0)
        return true;

    DocumentOutput &out = CurrentDocumentOutput();
    const std::optional<PreparedDocument> prepared = out.prepare(document, output, error);
    if (!prepared)
        return false;
    // If preparing failed, the function has already returned, so no rows are committed.
    if (writeRows && !writeRows(outgoing, error))
        return false;
    // A failed delivery stops the remaining copies. The rows committed before it, and any copies
    // already delivered, stay.
    for (int copy = 0; copy < outgoing; ++copy)
        if (!out.deliver(*prepared, error))
            return false;
    return true;
}
