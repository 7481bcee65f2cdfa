/*
 * Writes a list of objects into a new workbook in the layout that the object import reads back: a
 * red bold note on row 1, white-on-blue headers on row 2, then one object per row. Cell texts go
 * through XlsxBook, and the book records the cells whose text it could not keep as given.
 * WriteObjectSheet maps those cells back to objects and columns after all rows are written. The
 * `written` callback runs once per object, in list order, during writing. ObjectSheetLogLine
 * builds the text line of one object for the export log.
 */
#include "documents/ObjectSheet.h"

#include "platform/documents/XlsxBook.h"
#include "shared/core/modLang.h"

#include <QStringList>

namespace {

// Font and colours of the sheet (the office's standard palette: 3 red,
// 5 blue, 2 white).
const char *const kFont = "Times New Roman";
constexpr lxw_color_t kRed = 0xFF0000;
constexpr lxw_color_t kBlue = 0x0000FF;
constexpr lxw_color_t kWhite = 0xFFFFFF;

// Each call makes a new format, so the note format built from it can be changed without touching
// the plain one.
lxw_format *plainFormat(const XlsxBook &book)
{
    lxw_format *f = book.newFormat();
    format_set_font_name(f, kFont);
    format_set_font_size(f, 8);
    return f;
}

// Two header formats differ only in alignment: left for the first two columns, centred for the
// others.
lxw_format *headerFormat(const XlsxBook &book, bool centred)
{
    lxw_format *f = book.newFormat();
    format_set_font_name(f, kFont);
    format_set_font_size(f, 10);
    format_set_bold(f);
    format_set_font_color(f, kWhite);
    format_set_bg_color(f, kBlue);
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_border(f, LXW_BORDER_THIN);
    if (centred)
        format_set_align(f, LXW_ALIGN_CENTER);
    return f;
}

// An object's number as the user sees it: "12,1".
QString shownNumber(const ObjectRow &row)
{
    // Uses up to 15 significant digits, so whole numbers lose their decimals: 12.0 gives "12" and
    // 12.1 gives "12,1". No number gives an empty text.
    return row.number ? QString::number(*row.number, 'g', 15).replace(u'.', u',') : QString();
}

} // namespace

QString ObjectSheetLogLine(const ObjectRow &row)
{
    const QString number = shownNumber(row);
    // Twelve values in sheet order with the extra description left out; an object 12.1 described
    // as "Vas" starts "12,1, Vas, ".
    return QStringList{number,       row.description, row.price,  row.seller,    row.reserve,
                       row.estimate, row.droitDeSuite, row.type,  row.buyer,     row.condition,
                       row.startPrice, row.category}
        .join(QStringLiteral(", "));
}

QByteArray WriteObjectSheet(const QList<ObjectRow> &rows,
                            const std::function<void(const ObjectRow &row, int nextRow)> &written, QString *error,
                            QList<ObjectSheetChange> *changed)
{
    XlsxBook book;
    lxw_worksheet *sheet = book.sheet();
    // With no sheet, finish is still called so that *error gets its reason, and empty bytes go
    // back.
    if (!sheet) {
        book.finish(error);
        return {};
    }
    lxw_format *plain = plainFormat(book);
    // Starts as a second plain format and then becomes bold red, so it keeps the 8-point Times New
    // Roman.
    lxw_format *note = plainFormat(book);
    format_set_bold(note);
    format_set_font_color(note, kRed);

    // Widths first: a column's format is the whole sheet's font for the
    // cells written without one of their own. M keeps the default width.
    const double widths[] = {7, 49, 10, 8.5, 12, 9, 12, 12, 12, 12, 12, 12};
    // `widths` and the loop bound must both stay at twelve entries, for columns A to L.
    for (int c = 0; c < 12; ++c)
        book.column(c, c, widths[c], plain);
    book.column(12, 12, LXW_DEF_COL_WIDTH, plain);

    book.text(0, 0,
              Translate(QStringLiteral("För att en import av data skall kunna ske måste denna struktur följas. Observera "
                                       "att fälten objektnr, beskrivning, pris, droit de suite, Typ inte får lämnas "
                                       "tomma!!.")),
              note);
    // Row 1 is bold and red across A to L, also where it is empty.
    for (int c = 1; c < 12; ++c)
        book.blank(0, c, note);

    // Thirteen headers in column order; the change list below also looks up column names here by
    // cell column.
    const QString headers[kObjectSheetColumns] = {
        Translate(QStringLiteral("Objektnr")),
        Translate(QStringLiteral("Beskrivning")),
        Translate(QStringLiteral("Pris")),
        Translate(QStringLiteral("Kundnr(Säljnr)")),
        Translate(QStringLiteral("Bevakningspris")),
        Translate(QStringLiteral("Utropspris")),
        Translate(QStringLiteral("Droit De Suite")) + QStringLiteral("('Droit De Suite' = on, '0' = off"),
        Translate(QStringLiteral("Typ")) + QStringLiteral(" (V=ordinary object, A=Biddingobject)"),
        Translate(QStringLiteral("Kundnr(KöpareNr)")),
        Translate(QStringLiteral("Beskrivning extra")),
        Translate(QStringLiteral("Skick")),
        Translate(QStringLiteral("Start pris")),
        Translate(QStringLiteral("Kategori")),
    };
    lxw_format *headerLeft = headerFormat(book, false);
    lxw_format *headerCentred = headerFormat(book, true);
    // Columns 0 and 1 are left-aligned, 2 to 11 are centred, and 12 (M) gets the plain format
    // without the header colours.
    for (int c = 0; c < kObjectSheetColumns; ++c)
        book.text(1, c, headers[c], c < 2 ? headerLeft : c < 12 ? headerCentred : plain);

    // Row 3 of the sheet is row 2 counted from zero.
    int row = kObjectSheetFirstRow - 1; // 0-based
    for (const ObjectRow &object : rows) {
        // An object with no number leaves column A empty.
        if (object.number)
            book.number(row, 0, *object.number);
        // A null column leaves its cell empty.
        const QString *texts[] = {&object.description, &object.price,    &object.seller,   &object.reserve,
                                  &object.estimate,    &object.droitDeSuite, &object.type, &object.buyer,
                                  &object.extraDescription, &object.condition, &object.startPrice, &object.category};
        // texts[c - 1] belongs to column c, so the pointer array must keep the same order as
        // `headers` from column 1 on.
        for (int c = 1; c < kObjectSheetColumns; ++c) {
            const QString &value = *texts[c - 1];
            if (!value.isEmpty())
                book.text(row, c, value);
        }
        // For the first object, `row` goes from 2 to 3 here (zero-based), so `written` gets 4, the
        // 1-based number of the next free row.
        ++row;
        if (written)
            written(object, row + 1);
    }
    if (changed) {
        for (const XlsxBook::Cell &cell : book.changedCells()) {
            // Maps a zero-based sheet row back to a list index: row 2 is object 0. Note and header
            // cells give negative indices and are skipped.
            const qsizetype index = cell.row - (kObjectSheetFirstRow - 1);
            if (index >= 0 && index < rows.size())
                changed->append({shownNumber(rows[index]), headers[cell.col], cell.cut, cell.leftOut});
        }
    }
    // Empty bytes with *error set mean failure; `changed` may already hold entries by then.
    return book.finish(error);
}
