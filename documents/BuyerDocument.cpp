#include "documents/BuyerDocument.h"

#include "shared/core/BidRules.h"
#include "shared/core/CurrentAuction.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ObjectNumbers.h"
#include "platform/documents/SheetStyles.h"
#include "platform/documents/XlsxBook.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/core/modLang.h"
#include "shared/data/stores/ReceiptStore.h"

#include <QApplication>
#include <QSqlError>

namespace {

// Columns A to H, 0-based.
enum Col { A, B, C, D, E, F, G, H };

// Rows of the finished sheet, 1-based as a spreadsheet numbers them.
constexpr int kHeaderRow = 11;
constexpr int kFirstObjectRow = 12;

QString sixteenBlanks() { return QString(16, u' '); }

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

// The per-object amounts of the listed objects, with the royalty notices
// shown as often as the settings are asked.
QList<DocumentLine> Lines(const BuyerDocumentData &data)
{
    QList<DocumentLine> lines;
    for (const BuyerObjectRow &object : data.objects) {
        GetDdsThreshold();
        const DocumentLine line = DocumentLineFor(object.pris, object.droitdesuit, data.fees, data.dds);
        if (line.royaltyApplies)
            GetDdsRate();
        lines << line;
    }
    return lines;
}

double Units(Money m) { return m.toDouble(); }

} // namespace

bool ReadOpenAuctionTerms(OpenAuctionTerms *terms, QString *error)
{
    terms->auction = gblCurrentAuction;
    terms->vatPercentText = gblVatPercent;
    terms->buyerFeeText = gblBuyerFeePercent;
    terms->hammerFeeText = gblHammerFee;
    // The desk's reading of the fees, so that no document computes VAT
    // where the desk booked none.
    terms->fees = CurrentAuctionFees();
    terms->dds = CurrentDdsSettings();
    terms->now = QDateTime::currentDateTime();
    if (terms->fees.isValid())
        return true;
    *error = Translate(QStringLiteral("Auktionens avgifter eller moms är inget tal."));
    return false;
}

BuyerTotals DocumentTotals(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms)
{
    QList<BoughtObject> bought;
    bought.reserve(objects.size());
    for (const BuyerObjectRow &object : objects)
        bought.append({object.pris, object.droitdesuit});
    return BuyerTotalsAtDesk(bought, terms.fees, terms.dds);
}

bool CheckObjectPrices(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms, QString *error)
{
    for (const BuyerObjectRow &object : objects) {
        if (!DocumentLineFor(object.pris, object.droitdesuit, terms.fees, terms.dds).valid) {
            *error = Translate(QStringLiteral("Priset är inget tal för objekt")) + u' ' +
                     ObjectNumberText(object.objektnr) + QStringLiteral(": ") + object.pris;
            return false;
        }
    }
    return true;
}

bool SelectBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                         bool allObjects, bool invoice, BuyerDocumentData *data, QString *error,
                         bool requireKnownBuyer)
{
    BuyerDocumentData d;
    d.allObjects = allObjects;
    d.kind = invoice ? BuyerDocumentKind::Invoice : allObjects ? BuyerDocumentKind::List : BuyerDocumentKind::Receipt;
    d.receiptNumber = receiptNumber;
    if (!ReadOpenAuctionTerms(&d, error))
        return false;

    if (customerNumber.trimmed().isEmpty()) {
        if (objectNumber.trimmed().isEmpty()) {
            *error = Translate(QStringLiteral("Ett 'Kundnr' måste anges först!"));
            return false;
        }
        const std::optional<double> number = ParseObjectNumber(objectNumber);
        if (!number) {
            *error = Translate(QStringLiteral("Felaktigt objektnr angivet!"));
            return false;
        }
        DbResult<QList<BuyerObjectRow>> objects = PaymentStore::ReadUnpaidObject(gblConnection(), d.auction, *number);
        if (!objects) {
            *error = objects.errorText();
            return false;
        }
        d.objects = std::move(*objects);
    } else {
        const std::optional<qint64> customer = WholeCustomerNumber(customerNumber);
        std::optional<CustomerAddress> address;
        if (customer) {
            DbResult<std::optional<CustomerAddress>> read =
                PaymentStore::ReadCustomerAddress(gblConnection(), *customer);
            if (!read) {
                *error = read.errorText();
                return false;
            }
            address = *read;
        }
        if (!address && (requireKnownBuyer || !customer)) {
            *error = Translate(QStringLiteral("Det finns ingen kund med angivet 'Kundnr'"));
            return false;
        }
        d.customer = customer;
        d.buyerFound = address.has_value();
        if (address)
            d.buyer = *address;
        const BuyerObjects which = d.kind == BuyerDocumentKind::List ? BuyerObjects::All : BuyerObjects::NotPaid;
        DbResult<QList<BuyerObjectRow>> objects =
            PaymentStore::ReadBuyerObjects(gblConnection(), d.auction, *customer, which);
        if (!objects) {
            *error = objects.errorText();
            return false;
        }
        d.objects = std::move(*objects);
    }
    if (!CheckObjectPrices(d.objects, d, error))
        return false;
    *data = d;
    return true;
}

std::optional<Document> BuildBuyerWorkbook(const BuyerDocumentData &data, QString *error)
{
    const QList<DocumentLine> lines = Lines(data);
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
        if (row >= kFirstObjectRow && row < kFirstObjectRow + placed) {
            if (col >= B)
                s.numberFormat = QStringLiteral("#,##0");
            if ((row - kFirstObjectRow) % 2 == 1)
                s.fill = true;
        }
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
            s.numberFormat = QStringLiteral("#,##0_);[Red](#,##0)");
        }
        if (col == A && row >= T + 4 && row <= T + 14)
            s.size = 10;
        return styles.get(s);
    };
    auto text = [&](int row, int col, const QString &value) { book.text(row - 1, col, value, styleAt(row, col)); };
    auto number = [&](int row, int col, double value) { book.number(row - 1, col, value, styleAt(row, col)); };
    auto formula = [&](int row, int col, const QString &f, double cached) {
        book.formula(row - 1, col, f, cached, styleAt(row, col));
    };
    // Formatted cells that hold nothing still carry their fill and borders.
    auto formatOnly = [&](int row, int col) { book.blank(row - 1, col, styleAt(row, col)); };

    const SettingsRecord &settings = gblSettings;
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
    text(2, A, settings.CompanyAddress.trimmed());
    text(3, A, settings.CompanyPostalCode.trimmed());
    text(4, A, settings.CompanyTown.trimmed());
    text(5, A, Translate(QStringLiteral("Fax:")) + u' ' + settings.CompanyFax.trimmed());
    text(6, A, Translate(QStringLiteral("Tfn:")) + QStringLiteral("  ") + settings.CompanyPhone.trimmed());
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

    // Objects: each row with its own unrounded amounts.
    const QChar lastSummed = vatFree ? u'F' : u'G';
    for (int i = 0; i < placed; ++i) {
        const int row = kFirstObjectRow + i;
        for (int col = A; col <= H; ++col)
            formatOnly(row, col);
        if (i >= k)
            continue;
        const BuyerObjectRow &object = data.objects[i];
        const DocumentLine &line = lines[i];
        number(row, A, object.objektnr);
        text(row, B, object.beskrivning);
        number(row, C, double(line.price));
        if (line.royaltyApplies)
            number(row, D, Units(line.royalty));
        number(row, E, Units(line.buyerFee));
        number(row, F, double(line.hammerFee));
        number(row, G, Units(line.vat));
        formula(row, H, QStringLiteral("SUM(C%1:%2%3)").arg(row).arg(lastSummed).arg(row), Units(line.total));
    }
    for (int row = kFirstObjectRow + placed; row <= lastBodyRow; ++row) {
        formatOnly(row, A);
        formatOnly(row, H);
    }

    // Totals: what the desk charges for these objects, in whole kronor, so
    // that "Att betala" is the amount booked however the rows' fractions fall.
    const BuyerTotals totals = DocumentTotals(data.objects, data);
    if (!totals.valid) {
        *error = Translate(QStringLiteral("Summan blev för stor."));
        return std::nullopt;
    }
    const char *const labels[] = {"Klubbat belopp", "Droit De Suite", "Köpare avgift", "Slagavgift", "Varav moms",
                                  "Att betala"};
    for (int col = A; col <= H; ++col) {
        formatOnly(T, col);
        formatOnly(T + 1, col);
    }
    for (int c = 0; c < 6; ++c)
        text(T, C + c, Translate(QString::fromUtf8(labels[c])));
    const qint64 amounts[] = {totals.priceSum, totals.royalty.floor(), totals.buyerFee, totals.hammerFees,
                              vatFree ? totals.vatInFees : totals.vat};
    for (int c = 0; c < 5; ++c)
        number(T + 1, C + c, double(amounts[c]));
    formula(T + 1, H, QStringLiteral("SUM(C%1:%2%3)").arg(T + 1).arg(lastSummed).arg(T + 1), double(totals.total));

    // The house's text lines.
    text(T + 4, A, settings.ReceiptText1.trimmed());
    const QString more[] = {settings.ReceiptText2, settings.ReceiptText3, settings.ReceiptText4,
                            settings.ReceiptText5, settings.ReceiptText6, settings.ReceiptText7,
                            settings.ReceiptText8, settings.ReceiptText9};
    for (int i = 0; i < 8; ++i)
        text(T + 6 + i, A, more[i].trimmed());

    Document document;
    document.xlsx = book.finish(error);
    if (document.xlsx.isEmpty())
        return std::nullopt;
    document.name = title(data.kind) +
                    (data.kind == BuyerDocumentKind::Receipt ? u' ' + QString::number(data.receiptNumber) : QString()) +
                    (data.customer ? u' ' + Translate(QStringLiteral("kund")) + u' ' + QString::number(*data.customer)
                                   : QString());
    return document;
}

bool WriteBuyerDocumentRows(const BuyerDocumentData &data, int copies, QString *error)
{
    for (int copy = 0; copy < copies; ++copy) {
        if (data.kind == BuyerDocumentKind::Invoice && data.customer) {
            const DbResult<void> dated =
                ReceiptStore::SetInvoiceDate(gblConnection(), *data.customer, data.auction, data.now);
            if (!dated) {
                *error = dated.errorText();
                return false;
            }
        }
        if (!WriteObjectReceiptLines(data.objects, data.receiptNumber, data.auction,
                                     data.customer ? QString::number(*data.customer) : QStringLiteral(""),
                                     QStringLiteral(".   "), data.now, error))
            return false;
    }
    return true;
}

bool WriteObjectReceiptLines(const QList<BuyerObjectRow> &objects, qint64 receiptNumber, const QString &auction,
                             const QString &buyer, const QString &separator, const QDateTime &now, QString *error)
{
    QList<ReceiptLine> lines;
    lines.reserve(objects.size());
    const QString price = Translate(QStringLiteral("Pris:")) + u' ';
    for (const BuyerObjectRow &object : objects) {
        ReceiptLine line;
        line.kvittonr = receiptNumber;
        line.auktionsnamn = auction;
        line.kundnrKöp = buyer;
        line.kundnrSälj = object.kundnrSälj;
        line.txt = price + object.pris + separator + object.beskrivning;
        lines.append(line);
    }
    if (const DbResult<void> written = ReceiptStore::InsertReceiptLines(gblConnection(), lines, now); !written) {
        *error = written.errorText();
        return false;
    }
    return true;
}

bool WriteBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                        bool allObjects, bool invoice, const OutputRequest &output, int copies)
{
    auto fail = [](const QString &reason) {
        QApplication::restoreOverrideCursor();
        MsgBox(reason, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return false;
    };
    QString error;
    BuyerDocumentData data;
    if (!SelectBuyerDocument(customerNumber, objectNumber, receiptNumber, allObjects, invoice, &data, &error))
        return fail(error);
    const std::optional<Document> document = BuildBuyerWorkbook(data, &error);
    if (!document)
        return fail(error);
    if (!OutputDocument(*document, output, copies,
                        [&data](int outgoing, QString *e) { return WriteBuyerDocumentRows(data, outgoing, e); },
                        &error))
        return fail(error);
    return true;
}

bool OutputDocument(const Document &document, const OutputRequest &output, int copies,
                    const std::function<bool(int outgoing, QString *error)> &writeRows, QString *error)
{
    const int outgoing = output.mode == OutputMode::Print ? std::max(copies, 0) : 1;
    if (outgoing == 0)
        return true;

    DocumentOutput &out = CurrentDocumentOutput();
    const std::optional<PreparedDocument> prepared = out.prepare(document, output, error);
    if (!prepared)
        return false;
    if (writeRows) {
        // The rows go in together, and the lock is let go before any message.
        DbTransaction transaction;
        bool written = transaction.isActive() && writeRows(outgoing, error);
        if (written && !transaction.commit())
            written = false;
        if (!written && error->isEmpty())
            *error = dbErrorText(transaction.lastError());
        if (!written) {
            transaction.rollback();
            return false;
        }
    }
    for (int copy = 0; copy < outgoing; ++copy)
        if (!out.deliver(*prepared, error))
            return false;
    return true;
}
