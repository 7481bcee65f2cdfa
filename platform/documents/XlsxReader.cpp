/*
 * Reads one worksheet of an .xlsx package into an XlsxSheet. ReadXlsxSheet opens the zip, then
 * finds the sheet, shared-strings and styles parts through the workbook and its relationships. It
 * loads the shared texts and each cell style's number format, then streams the sheet's XML cell by
 * cell. Along the way it checks addresses, types and values, and counts texts and cells against
 * SheetLimits. Any failure stops the read with a worded reason marked damaged or unreadable.
 * XlsxSheet keeps its rows sorted by number, each with sorted column numbers and a parallel vector
 * of cells; set() keeps that order and find() relies on it.
 */
#include "platform/documents/XlsxReader.h"

#include "platform/core/Numbers.h"
#include "platform/core/PlatformText.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// The largest column and row the format allows. SplitAddress and the sheet loop reject anything
// beyond them.
constexpr int kMaxColumn = 16384;  // XFD
constexpr int kMaxRow = 1048576;

// Damaged marks broken content. Unreadable marks a file that is beyond the limits or not a
// workbook.
QString Damaged(const QString &detail) { return Worded(PlatformText::WorkbookDamaged) + u' ' + detail; }

QString Unreadable(const QString &detail)
{
    return Worded(PlatformText::NotReadableAsWorkbook) + u' ' + detail;
}

// The reason for a part whose XML is not well-formed.
QString XmlError(const QString &part, const QXmlStreamReader &r)
{
    // The reason names the part, the parser's line and its message.
    return Damaged(Worded(PlatformText::PartNotXml)
                       .arg(part, QString::number(r.lineNumber()), r.errorString()));
}

// The next token of a part. A document type declaration ends the read as
// damaged: no workbook writer makes one, and the entities it may declare
// (one read from another file, say) would be dropped or expanded unseen.
bool NextToken(QXmlStreamReader &r)
{
    // raiseError makes hasError true, which ends every loop that reads through NextToken.
    r.readNext();
    if (r.tokenType() == QXmlStreamReader::DTD)
        r.raiseError(Worded(PlatformText::DoctypeInWorkbook));
    return !r.hasError();
}

// A text as the writer meant it: a character XML cannot carry (a carriage
// return, a control character) is written as "_xHHHH_", and an underscore
// that would read as such an escape as "_x005F_". Decoded left to right in one
// pass, so "_x005F_x0041_" stays the literal "_x0041_".
QString DecodeEscapedCharacters(const QString &text)
{
    // Most texts hold no escape, so they are returned without copying.
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In "_x000D_", the closing underscore sits at i + 6, and the four characters between i +
        // 2 and i + 5 are the hex code.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            // A group with a sign is kept literally, even though the number conversion would
            // accept it.
            if (ok && !text.mid(i + 2, 4).contains(u'+') && !text.mid(i + 2, 4).contains(u'-')) {
                out += QChar(code);
                // Together with the loop's increment, this skips past the closing underscore.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of the rich-text element `element` (<si> or <is>, the reader on
// its start): its <t> runs, without the phonetic runs (<rPh>).
QString RichText(QXmlStreamReader &r, QStringView element)
{
    QString text;
    // Counts open phonetic runs, so a <t> nested in any <rPh> is left out.
    int phonetic = 0;
    while (!r.atEnd() && NextToken(r)) {
        if (r.isStartElement()) {
            if (r.name() == u"rPh")
                ++phonetic;
            else if (r.name() == u"t" && phonetic == 0)
                text += DecodeEscapedCharacters(r.readElementText());
        } else if (r.isEndElement()) {
            if (r.name() == u"rPh")
                --phonetic;
            else if (r.name() == element)
                break;
        }
    }
    return text;
}

bool SharedStrings(const QByteArray &xml, const QString &part, qint64 limit, QStringList *strings, QString *error)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd() && NextToken(r)) {
        if (r.isStartElement() && r.name() == u"si") {
            // Checked before appending, so at most `limit` texts are kept; one more fails the
            // read.
            if (strings->size() == limit) {
                *error = Unreadable(Worded(PlatformText::TooManySharedTexts)
                                        .arg(QString::number(limit)));
                return false;
            }
            *strings << RichText(r, u"si");
        }
    }
    if (r.hasError()) {
        *error = XmlError(part, r);
        return false;
    }
    return true;
}

QString BuiltInFormat(int id)
{
    // The built-in format ids this reader knows. Any other id reads as General.
    static const QHash<int, QString> formats{
        {0, "General"},   {1, "0"},          {2, "0.00"},      {3, "#,##0"},       {4, "#,##0.00"},
        {9, "0%"},        {10, "0.00%"},     {14, "mm-dd-yy"}, {15, "d-mmm-yy"},  {16, "d-mmm"},
        {17, "mmm-yy"},   {22, "m/d/yy h:mm"}, {49, "@"}};
    return formats.value(id, QStringLiteral("General"));
}

// The number format of every cell style (cellXfs), by style index.
bool StyleFormats(const QByteArray &xml, const QString &part, QStringList *formats, QString *error)
{
    // Custom formats by id. They are looked up as each xf is met, so only those declared before
    // cellXfs count.
    QHash<int, QString> custom;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd() && NextToken(r)) {
        if (r.isStartElement()) {
            if (r.name() == u"numFmt") {
                custom.insert(r.attributes().value("numFmtId").toInt(), r.attributes().value("formatCode").toString());
            } else if (r.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (r.name() == u"xf" && inCellXfs) {
                const int id = r.attributes().value("numFmtId").toInt();
                *formats << custom.value(id, BuiltInFormat(id));
            }
        } else if (r.isEndElement() && r.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (r.hasError()) {
        *error = XmlError(part, r);
        return false;
    }
    return true;
}

// The package paths of the parts the reader needs, through the workbook
// and its relationships.
struct WorkbookParts
{
    QString sheet;          // empty: the workbook has no sheet at the index
    QString sharedStrings;
    QString styles;
};

constexpr auto kWorkbookPart = "xl/workbook.xml";
constexpr auto kWorkbookRelsPart = "xl/_rels/workbook.xml.rels";

QString PartPath(const QString &target)
{
    // A target starting with "/" is taken from the package root; any other is relative to "xl/".
    // For example, "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
}

// The unpacked part `name`; false with the reason in *error when it is
// damaged or beyond the limits.
bool ReadPart(ZipPackage &package, const QString &name, QByteArray *content, QString *error)
{
    QString reason;
    ZipFailure failure = ZipFailure::None;
    if (package.read(name, content, &reason, &failure))
        return true;
    *error = failure == ZipFailure::Damaged ? Damaged(reason) : Unreadable(reason);
    return false;
}

bool FindParts(ZipPackage &package, int index, WorkbookParts *parts, QString *error)
{
    const QString workbookPart = QString::fromLatin1(kWorkbookPart);
    const QString relsPart = QString::fromLatin1(kWorkbookRelsPart);
    // Both parts are needed; without them no sheet can be found.
    for (const QString &part : {workbookPart, relsPart}) {
        if (!package.contains(part)) {
            *error = Unreadable(Worded(PlatformText::PartMissing).arg(part));
            return false;
        }
    }
    QByteArray workbook;
    QByteArray relationships;
    if (!ReadPart(package, workbookPart, &workbook, error) || !ReadPart(package, relsPart, &relationships, error))
        return false;
    QStringList ids;
    QXmlStreamReader wb(workbook);
    while (!wb.atEnd() && NextToken(wb)) {
        if (wb.isStartElement() && wb.name() == u"sheet") {
            // Matched by local name, so a prefixed relationship id such as "r:id" counts.
            for (const QXmlStreamAttribute &a : wb.attributes())
                if (a.name() == u"id")
                    ids << a.value().toString();
        }
    }
    if (wb.hasError()) {
        *error = XmlError(workbookPart, wb);
        return false;
    }
    // Empty when the workbook has fewer sheets than `index`. The sheet then stays unset and the
    // read ends with NoWorksheet.
    const QString sheetId = ids.value(index);
    QXmlStreamReader rels(relationships);
    // The shared strings and styles under the names writers give them, unless
    // the relationships name others.
    parts->sharedStrings = QStringLiteral("xl/sharedStrings.xml");
    parts->styles = QStringLiteral("xl/styles.xml");
    while (!rels.atEnd() && NextToken(rels)) {
        if (!rels.isStartElement() || rels.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = rels.attributes();
        const QString target = PartPath(a.value("Target").toString());
        const QStringView type = a.value("Type");
        // A relationship that names the sheet is taken only as the sheet, even if its type would
        // also match.
        if (!sheetId.isEmpty() && a.value("Id") == sheetId)
            parts->sheet = target;
        else if (type.endsWith(u"/sharedStrings"))
            parts->sharedStrings = target;
        else if (type.endsWith(u"/styles"))
            parts->styles = target;
    }
    if (rels.hasError()) {
        *error = XmlError(relsPart, rels);
        return false;
    }
    // No relationship carries the sheet's id.
    if (parts->sheet.isEmpty()) {
        *error = Worded(PlatformText::NoWorksheet);
        return false;
    }
    // The relationship names a part the package does not hold.
    if (!package.contains(parts->sheet)) {
        *error = Damaged(Worded(PlatformText::PartMissing).arg(parts->sheet));
        return false;
    }
    return true;
}

// Column and row of an address such as "AB12", within the sheet's bounds.
bool SplitAddress(QStringView a, int *column, int *row)
{
    int c = 0;
    qsizetype i = 0;
    // Takes at most four letters, upper or lower case, as base-26 digits starting at 1. For
    // example, "XFD" gives 24 × 676 + 6 × 26 + 4 = 16384, the last column.
    for (; i < a.size() && i < 4; ++i) {
        const char16_t ch = a[i].unicode();
        if (ch >= u'a' && ch <= u'z')
            c = c * 26 + (ch - u'a' + 1);
        else if (ch >= u'A' && ch <= u'Z')
            c = c * 26 + (ch - u'A' + 1);
        else
            break;
    }
    // Letters must be followed by one to seven characters, and seven is enough for the largest
    // row, 1048576.
    if (c == 0 || c > kMaxColumn || i == a.size() || a.size() - i > 7)
        return false;
    int r = 0;
    for (; i < a.size(); ++i) {
        if (a[i] < u'0' || a[i] > u'9')
            return false;
        // With at most seven digits, r cannot overflow an int before the range check.
        r = r * 10 + (a[i].unicode() - u'0');
    }
    if (r < 1 || r > kMaxRow)
        return false;
    *column = c;
    *row = r;
    return true;
}

// The cell types of the format: shared string, inline string, formula
// string, boolean, error, ISO date and number (also written without a type).
bool KnownType(QStringView type)
{
    return type.isEmpty() || type == u"s" || type == u"inlineStr" || type == u"str" || type == u"b" ||
           type == u"e" || type == u"d" || type == u"n";
}

// Gives the cell at `column`, `row` its value of the (known) type `type`;
// false with the reason when the value does not fit the type.
bool SetValue(XlsxCell *cell, QStringView type, const QString &value, const QStringList &strings, int column,
              int row, QString *error)
{
    const auto badValue = [&] {
        *error = Damaged(Worded(PlatformText::CellValueUnreadable)
                             .arg(CellAddress(column, row), value));
        return false;
    };
    bool ok = false;
    if (type == u"s") {
        // White space around the index is allowed. The index must name one of the shared texts
        // read before the sheet.
        const int index = QStringView(value).trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= strings.size()) {
            *error = Damaged(Worded(PlatformText::CellSharedTextMissing)
                                 .arg(CellAddress(column, row), value));
            return false;
        }
        cell->type = XlsxCell::Type::Text;
        cell->text = strings[index];
    } else if (type == u"inlineStr" || type == u"str") {
        cell->type = XlsxCell::Type::Text;
        cell->text = value;
    } else if (type == u"b") {
        // A truth value must be exactly "0" or "1". Its text is kept along with its number.
        if (value != u"0" && value != u"1")
            return badValue();
        cell->type = XlsxCell::Type::Boolean;
        cell->text = value;
        cell->number = value == u"1" ? 1 : 0;
    } else if (type == u"e") {
        cell->type = XlsxCell::Type::Error;
        cell->text = value;
    } else if (type == u"d") {
        // A date as the other readers give one: "yyyy-MM-dd".
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        if (!date.isValid())
            return badValue();
        cell->type = XlsxCell::Type::Text;
        cell->text = date.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        // The text is kept as written and its number is parsed alongside. Infinite or unparsable
        // values fail as damaged.
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return badValue();
        cell->type = XlsxCell::Type::Number;
        cell->text = value;
        cell->number = number;
    }
    return true;
}

} // namespace

// --- The sheet's cells --------------------------------------------------------------

const XlsxCell *XlsxSheet::find(int column, int row) const
{
    if (rows_.empty())
        return nullptr;
    // Rows and cells are mostly dense: try the place a dense sheet has first.
    const XlsxRow *found = nullptr;
    // For a dense sheet, the row's offset from the first row is its index. For example, with rows
    // 3 to 7 all present, row 7 is at index 4.
    const qint64 guess = qint64(row) - rows_.front().number;
    if (guess >= 0 && guess < qint64(rows_.size()) && rows_[size_t(guess)].number == row) {
        found = &rows_[size_t(guess)];
    } else {
        // Rows are sorted by number, so a gap is searched by binary search.
        const auto it = std::lower_bound(rows_.begin(), rows_.end(), row,
                                         [](const XlsxRow &r, int number) { return r.number < number; });
        if (it == rows_.end() || it->number != row)
            return nullptr;
        found = &*it;
    }
    const std::vector<int> &columns = found->columns;
    if (columns.empty())
        return nullptr;
    // The same dense guess is tried within the row's columns before searching.
    const qint64 at = qint64(column) - columns.front();
    if (at >= 0 && at < qint64(columns.size()) && columns[size_t(at)] == column)
        return &found->cells[size_t(at)];
    const auto it = std::lower_bound(columns.begin(), columns.end(), column);
    if (it == columns.end() || *it != column)
        return nullptr;
    return &found->cells[size_t(it - columns.begin())];
}

XlsxCell XlsxSheet::cell(const QString &address) const
{
    int column = 0;
    int row = 0;
    // An address that does not parse reads as an empty cell, the same as a missing one.
    if (!SplitCellAddress(address, &column, &row))
        return {};
    const XlsxCell *found = find(column, row);
    return found ? *found : XlsxCell();
}

bool XlsxSheet::has(const QString &address) const
{
    int column = 0;
    int row = 0;
    return SplitCellAddress(address, &column, &row) && find(column, row);
}

QStringList XlsxSheet::addresses() const
{
    QStringList all;
    for (const XlsxRow &row : rows_)
        for (const int column : row.columns)
            all << CellAddress(column, row.number);
    return all;
}

void XlsxSheet::set(int column, int row, XlsxCell cell)
{
    auto rowIt = rows_.end();
    // Rows are read in order, so a new row is usually appended at the end.
    if (rows_.empty() || rows_.back().number < row) {
        // Rows of a sheet are mostly as wide as the one before.
        const size_t width = rows_.empty() ? 0 : rows_.back().columns.size();
        rows_.push_back({row, {}, {}});
        rowIt = rows_.end() - 1;
        rowIt->columns.reserve(width);
        rowIt->cells.reserve(width);
    } else {
        rowIt = std::lower_bound(rows_.begin(), rows_.end(), row,
                                 [](const XlsxRow &r, int number) { return r.number < number; });
        if (rowIt == rows_.end() || rowIt->number != row)
            rowIt = rows_.insert(rowIt, {row, {}, {}});
    }
    std::vector<int> &columns = rowIt->columns;
    std::vector<XlsxCell> &cells = rowIt->cells;
    // A cell to the right of the row's last one is appended. Otherwise it replaces a cell at the
    // same column or is inserted in order.
    if (columns.empty() || columns.back() < column) {
        columns.push_back(column);
        cells.push_back(std::move(cell));
        return;
    }
    const auto it = std::lower_bound(columns.begin(), columns.end(), column);
    const auto at = it - columns.begin();
    if (it != columns.end() && *it == column) {
        cells[size_t(at)] = std::move(cell);
        return;
    }
    columns.insert(it, column);
    cells.insert(cells.begin() + at, std::move(cell));
}

// --- The text of the cells -------------------------------------------------------------

bool SheetTextCount::add(const QString &text, int column, int row, QString *error)
{
    // Each text must fit the per-cell limit. The running total across the sheet is checked after
    // the text is added.
    if (text.size() > cell_) {
        *error = Unreadable(Worded(PlatformText::CellTextTooLong).arg(CellAddress(column, row), FormatAmount(cell_)));
        return false;
    }
    total_ += text.size();
    if (total_ > sheet_) {
        *error = Unreadable(Worded(PlatformText::SheetTextTooLong).arg(FormatAmount(sheet_)));
        return false;
    }
    return true;
}

// --- Addresses --------------------------------------------------------------------------

bool SplitCellAddress(const QString &address, int *column, int *row) { return SplitAddress(address, column, row); }

QString CellAddress(int column, int row)
{
    QString letters;
    // Counts columns in base 26 with no zero digit. For example, 28 gives 'B' from (27 % 26) + 1,
    // then c = 1 gives 'A', so the result is "AB".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// --- Reading ------------------------------------------------------------------------------

std::optional<XlsxSheet> ReadXlsxSheet(const QByteArray &data, int index, QString *error, const SheetLimits &limits)
{
    QString reason;
    // Copies the reason out only when the caller gave a place for it, and returns nullopt.
    const auto fail = [&] {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    ZipPackage package;
    ZipFailure failure = ZipFailure::None;
    // The zip's own limits (limits.parts) are applied while opening.
    if (!package.open(data, &reason, limits.parts, &failure)) {
        reason = failure == ZipFailure::Damaged ? Damaged(reason) : Unreadable(reason);
        return fail();
    }
    WorkbookParts parts;
    if (!FindParts(package, index, &parts, &reason))
        return fail();
    // Both are optional: a sheet of numbers only needs no strings, a plain
    // one no styles. Each part's bytes go once it is read.
    QStringList strings;
    // Each part's bytes are freed when its block ends, before the sheet is read.
    if (package.contains(parts.sharedStrings)) {
        QByteArray xml;
        if (!ReadPart(package, parts.sharedStrings, &xml, &reason) ||
            !SharedStrings(xml, parts.sharedStrings, limits.strings, &strings, &reason))
            return fail();
    }
    QStringList styles;
    if (package.contains(parts.styles)) {
        QByteArray xml;
        if (!ReadPart(package, parts.styles, &xml, &reason) || !StyleFormats(xml, parts.styles, &styles, &reason))
            return fail();
    }
    QByteArray sheetXml;
    if (!ReadPart(package, parts.sheet, &sheetXml, &reason))
        return fail();

    XlsxSheet sheet;
    qint64 cells = 0;
    SheetTextCount text(limits);
    const QString general = QStringLiteral("General");
    QXmlStreamReader r(sheetXml);
    // Rows and cells without a reference follow the one before them.
    int row = 0;
    int column = 0;
    while (!r.atEnd() && NextToken(r)) {
        if (!r.isStartElement())
            continue;
        // The centre footer is the text after "&C" up to "&R". For example, "&LA&CPage&RB" gives
        // "Page".
        if (r.name() == u"oddFooter") {
            const QString footer = r.readElementText();
            const qsizetype centre = footer.indexOf(QStringLiteral("&C"));
            if (centre >= 0) {
                QString rest = footer.mid(centre + 2);
                const qsizetype right = rest.indexOf(QStringLiteral("&R"));
                sheet.centreFooter_ = right >= 0 ? rest.left(right) : rest;
            }
            continue;
        }
        if (r.name() == u"row") {
            const QStringView number = r.attributes().value("r");
            bool ok = true;
            // A row without a number comes right after the previous one. A number that does not
            // parse sets ok to false.
            row = number.isEmpty() ? row + 1 : number.toInt(&ok);
            if (!ok || row < 1 || row > kMaxRow) {
                reason = Damaged(Worded(PlatformText::BadRowNumber).arg(number.toString()));
                return fail();
            }
            // Cells without a reference in this row then start at column A.
            column = 0;
            continue;
        }
        if (r.name() != u"c")
            continue;
        const QXmlStreamAttributes attributes = r.attributes();
        const QStringView reference = attributes.value("r");
        if (reference.isEmpty()) {
            // A cell with no reference before any row element is placed in row 1.
            row = std::max(row, 1);
            ++column;
            if (column > kMaxColumn) {
                reason = Damaged(Worded(PlatformText::BadCellAddress).arg(CellAddress(column, row)));
                return fail();
            }
        } else if (!SplitAddress(reference, &column, &row)) {
            reason = Damaged(Worded(PlatformText::BadCellAddress).arg(reference.toString()));
            return fail();
        }
        const QStringView type = attributes.value("t");
        if (!KnownType(type)) {
            reason = Damaged(Worded(PlatformText::UnknownCellType)
                                 .arg(CellAddress(column, row), type.toString()));
            return fail();
        }
        XlsxCell cell;
        const QStringView style = attributes.value("s");
        // A style index beyond the styles read, or a missing styles part, gives General.
        cell.numberFormat = style.isEmpty() ? general : styles.value(style.toInt(), general);
        QString value;
        bool hasValue = false;
        // Reads up to this cell's </c>. RichText stops on </is>, and readElementText stops on the
        // element's own end.
        while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd() && NextToken(r)) {
            if (!r.isStartElement())
                continue;
            if (r.name() == u"f") {
                cell.formula = r.readElementText();
            } else if (r.name() == u"v") {
                value = r.readElementText();
                hasValue = true;
            } else if (r.name() == u"is") {
                value = RichText(r, u"is");
                hasValue = true;
            }
        }
        // Leaves the loop so that the XML error is reported after it.
        if (r.hasError())
            break;
        // A number or a truth value written as <v/> holds none.
        if (hasValue && value.isEmpty() && (type.isEmpty() || type == u"n" || type == u"b"))
            hasValue = false;
        // A cell with neither (a style alone) reads as empty without being
        // kept: a sheet of such cells costs no memory.
        if (!hasValue && cell.formula.isEmpty())
            continue;
        // A formula cell without a stored result is kept with hasCachedValue false, so callers can
        // tell it from a stored empty value.
        cell.hasCachedValue = hasValue;
        if (hasValue && !SetValue(&cell, type, value, strings, column, row, &reason))
            return fail();
        // Only text cells count against the text limits; numbers and truth values do not.
        if (cell.type == XlsxCell::Type::Text && !text.add(cell.text, column, row, &reason))
            return fail();
        // Only kept cells are counted, so cells carrying a style alone never reach the limit.
        if (++cells > limits.cells) {
            reason = Unreadable(Worded(PlatformText::TooManyCells)
                                    .arg(QString::number(limits.cells)));
            return fail();
        }
        sheet.set(column, row, std::move(cell));
    }
    if (r.hasError()) {
        reason = XmlError(parts.sheet, r);
        return fail();
    }
    return sheet;
}

std::optional<XlsxSheet> ReadXlsxFile(const QString &path, int index, QString *error, const SheetLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // The size is checked before readAll, so a file beyond the package limit is never loaded into
    // memory.
    if (file.size() > limits.parts.package) {
        if (error)
            *error = Unreadable(
                Worded(PlatformText::FileLargerThan).arg(ZipSizeText(limits.parts.package)));
        return std::nullopt;
    }
    return ReadXlsxSheet(file.readAll(), index, error, limits);
}
