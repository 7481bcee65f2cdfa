#include "documents/CustomerCard.h"

#include "platform/ui/MessageBox.h"
#include "platform/documents/SheetStyles.h"
#include "platform/documents/XlsxBook.h"
#include "shared/core/modLang.h"
#include "shared/data/DocumentData.h"

#include <QApplication>

namespace {

// An upright A4 page between the default side margins of 0.7 inch (210 mm
// less 1.4 inch) holds about 93 characters of the workbook's default font;
// the card's one column takes a little less, for the office's own rounding
// of widths (a Letter page is wider still).
constexpr double kCardColumnWidth = 90;

} // namespace

std::optional<Document> BuildCustomerCard(const QString &customerNumber, const std::optional<QStringList> &row,
                                          QString *error)
{
    XlsxBook book;
    SheetStyles styles(book);
    CellStyle font;
    font.valign = LXW_ALIGN_NONE;
    lxw_format *everyCell = styles.get(font);
    // A value longer than the page is wide (a note of 254 characters) wraps
    // inside its line's cell, which is as wide as the page leaves room for.
    font.wrap = true;
    lxw_format *card = styles.get(font);
    book.column(0, 0, kCardColumnWidth, card);
    book.column(1, 255, LXW_DEF_COL_WIDTH, everyCell);
    // The footer as it stands, not translated.
    book.footer(QStringLiteral("Sida &P av &N"));

    if (row) {
        const QStringList &v = *row;
        // v: attension, företagsnamn, förnamn, efternamn, adress, postnr, ort,
        // personnr, telefonnr, mobilnr, telearb, faxnr, epost, kundtyp, ovrigt
        const QString lines[][2] = {
            {Translate(QStringLiteral("Kundnr:")), customerNumber},
            {Translate(QStringLiteral("Attension:")), v[0]},
            {Translate(QStringLiteral("Företagsnamn:")), v[1]},
            {Translate(QStringLiteral("Namn:")), v[2] + u' ' + v[3]},
            {Translate(QStringLiteral("Adress:")), v[4]},
            {Translate(QStringLiteral("Postnr/Ort:")), v[5] + u' ' + v[6]},
            {Translate(QStringLiteral("Personnr:")), v[7]},
            {Translate(QStringLiteral("Telefonnr:")), v[8]},
            {Translate(QStringLiteral("Mobilnr:")), v[9]},
            {Translate(QStringLiteral("Telearb:")), v[10]},
            {Translate(QStringLiteral("Faxnr:")), v[11]},
            {Translate(QStringLiteral("epost:")), v[12]},
            {Translate(QStringLiteral("Kundtyp:")), v[13]},
            {Translate(QStringLiteral("Övrigt:")), v[14]},
        };
        for (int i = 0; i < 14; ++i)
            book.text(i, 0, lines[i][0] + u' ' + lines[i][1], card);
    }

    Document document;
    document.xlsx = book.finish(error);
    if (document.xlsx.isEmpty())
        return std::nullopt;
    document.name = Translate(QStringLiteral("Kundkort")) + u' ' + customerNumber.trimmed();
    return document;
}

bool WriteCustomerCard(const QString &customerNumber, const OutputRequest &output)
{
    QString error;
    auto fail = [&error] {
        QApplication::restoreOverrideCursor();
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return false;
    };
    std::optional<QStringList> row;
    if (!SelectCustomerCard(customerNumber, &row, &error))
        return fail();
    const std::optional<Document> document = BuildCustomerCard(customerNumber, row, &error);
    if (!document)
        return fail();
    DocumentOutput &out = CurrentDocumentOutput();
    const std::optional<PreparedDocument> prepared = out.prepare(*document, output, &error);
    if (!prepared || !out.deliver(*prepared, &error))
        return fail();
    return true;
}
