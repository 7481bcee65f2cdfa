/*
 * Fills an .xlsx workbook used as a template. `load` unpacks the package, finds the first sheet
 * through the workbook's relationships and keeps it and the workbook as DOM trees, then prepares
 * them: rows and cells are given addresses, fonts and wrap styles are read, shared formulas are
 * written out cell by cell, cached results and the calculation chain are removed. Callers then set
 * text, numbers, dates and formulas by address, and may insert rows; that moves cells, formulas,
 * ranges, drawings, comments, defined names and other sheets' references, after first refusing
 * when a table, pivot table or chart lies in the way. `entries_` keeps the raw parts, `changed_`
 * the edited trees of other parts, and `finish` zips them all.
 */
#include "platform/documents/XlsxTemplate.h"

#include "platform/documents/CellReferences.h"
#include "platform/documents/CellText.h"
#include "platform/documents/XlsxReader.h"
#include "platform/documents/XmlText.h"
#include "platform/documents/ZipEntries.h"
#include "platform/core/PlatformText.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// The parts every workbook needs, by their names in the package; the calculation chain is only
// ever removed.
const QString kContentTypes = QStringLiteral("[Content_Types].xml");
const QString kWorkbook = QStringLiteral("xl/workbook.xml");
const QString kWorkbookRels = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kCalcChain = QStringLiteral("xl/calcChain.xml");

// Elements are matched by their local name: the parts are read without
// namespace processing, so that every prefix is written back as it stood.
QString Local(const QDomElement &e)
{
    // "x:row" gives "row"; a name without a prefix is returned as it is.
    const QString name = e.tagName();
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// Direct children only; an empty `local` takes every child element, which the drawing code uses to
// visit anchors of any kind.
QList<QDomElement> Children(const QDomElement &parent, const QString &local)
{
    QList<QDomElement> found;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (local.isEmpty() || Local(e) == local)
            found << e;
    return found;
}

// The first matching child, or a null element. Qt's calls on a null element return null or empty
// values, so chained lookups such as a row inside a missing "from" stay null rather than failing.
QDomElement Child(const QDomElement &parent, const QString &local)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (Local(e) == local)
            return e;
    return {};
}

// Every element of that local name below `root`, in document order.
QList<QDomElement> Descendants(const QDomElement &root, const QString &local)
{
    // Each element comes before its own descendants and those before its next sibling, which gives
    // document order; the recursion goes as deep as the nesting.
    QList<QDomElement> found;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (Local(e) == local)
            found << e;
        found << Descendants(e, local);
    }
    return found;
}

// The prefix of the root element ("x:" or ""), for new elements.
QString PrefixOf(const QDomElement &e)
{
    // "x:worksheet" gives "x:". It is used with rows and cells too, so new elements carry the
    // prefix of their parent.
    const QString name = e.tagName();
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? QString() : name.left(colon + 1);
}

// An attribute whose local name is `local` (such as "r:id").
QString AttributeByLocal(const QDomElement &e, const QString &local)
{
    // "id" matches both "id" and any prefixed "…:id"; the first such attribute in the map wins.
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (name == local || name.endsWith(u':' + local))
            return attributes.item(i).nodeValue();
    }
    return {};
}

// Namespace processing is off so that prefixes stay as written. On failure the message names the
// part, for example the sheet's path, after the damaged-template wording.
bool Parse(const QByteArray &xml, QDomDocument *doc, const QString &part, QString *error)
{
    QString message;
    int line = 0, column = 0;
    if (doc->setContent(xml, false, &message, &line, &column))
        return true;
    if (error)
        *error = Worded(PlatformText::TemplateDamaged) + u' ' + part + u' ' + message;
    return false;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels" and "xl/worksheets/sheet1.xml" gives
// "xl/worksheets/_rels/sheet1.xml.rels".
QString RelsPathOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A leading "/" makes the target absolute within the package; zip entries have no leading slash,
// so it is dropped. Otherwise the target is taken from the part's folder: part
// "xl/worksheets/sheet1.xml" and target "../drawings/drawing1.xml" give [xl, worksheets], then
// [xl], then "xl/drawings/drawing1.xml". A ".." at the top stays at the top, and "." is skipped.
QString ResolveTarget(const QString &part, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList path = part.split(u'/');
    path.removeLast();
    for (const QString &piece : target.split(u'/')) {
        if (piece == u"..") {
            if (!path.isEmpty())
                path.removeLast();
        } else if (piece != u".") {
            path << piece;
        }
    }
    return path.join(u'/');
}

// Whole values below 1e15 are written without a decimal point, 3.0 as "3". Others use 15
// significant digits: 0.1 stays "0.1", and 1e15 becomes "1e+15".
QString NumberText(double value)
{
    if (value == double(qint64(value)) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// Rows and cells written without their address get one, so that every later
// step can go by address.
void NumberRowsAndCells(QDomElement sheetData)
{
    // A row without a readable number takes the one after the row before, starting at 1: rows "3",
    // none, none become 3, 4, 5. The "spans" hint is removed because cells added later could fall
    // outside it. A cell without an address takes the column after the previous cell, in this
    // row's number.
    int nextRow = 1;
    for (QDomElement row : Children(sheetData, QStringLiteral("row"))) {
        bool ok = false;
        int r = row.attribute(QStringLiteral("r")).toInt(&ok);
        if (!ok) {
            r = nextRow;
            row.setAttribute(QStringLiteral("r"), r);
        }
        nextRow = r + 1;
        row.removeAttribute(QStringLiteral("spans"));
        int nextColumn = 1;
        for (QDomElement c : Children(row, QStringLiteral("c"))) {
            int column = 0, cellRow = 0;
            if (!SplitCellAddress(c.attribute(QStringLiteral("r")), &column, &cellRow)) {
                column = nextColumn;
                c.setAttribute(QStringLiteral("r"), CellAddress(column, r));
            }
            nextColumn = column + 1;
        }
    }
}

} // namespace

// A missing file and one that cannot be opened get different messages; otherwise all its bytes go
// to `Read`.
std::optional<XlsxTemplate> XlsxTemplate::ReadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = Worded(PlatformText::TemplateMissing);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = Worded(PlatformText::TemplateUnreadable) + u' ' + file.errorString();
        return std::nullopt;
    }
    return Read(file.readAll(), error);
}

// A template is handed out only when every step of `load` succeeded.
std::optional<XlsxTemplate> XlsxTemplate::Read(const QByteArray &xlsx, QString *error)
{
    XlsxTemplate t;
    if (!t.load(xlsx, error))
        return std::nullopt;
    return t;
}

// Unpacks the package and refuses it unless it holds the workbook, its relationships and the
// content types.
bool XlsxTemplate::load(const QByteArray &xlsx, QString *error)
{
    QString reason;
    if (!ReadZipEntries(xlsx, &entries_, &reason)) {
        if (error)
            *error = Worded(PlatformText::TemplateNoWorkbookBecause) + u' ' + reason;
        return false;
    }
    if (!entries_.contains(kWorkbook) || !entries_.contains(kWorkbookRels) || !entries_.contains(kContentTypes)) {
        if (error)
            *error = Worded(PlatformText::TemplateNoWorkbook);
        return false;
    }
    if (!Parse(entries_.value(kWorkbook), &workbook_, kWorkbook, error))
        return false;
    // Only the first sheet listed in the workbook is filled. A missing "sheets" element gives a
    // null `first`, which the check below refuses.
    const QDomElement sheets = Child(workbook_.documentElement(), QStringLiteral("sheets"));
    const QDomElement first = Child(sheets, QStringLiteral("sheet"));
    sheetName_ = first.attribute(QStringLiteral("name"));
    const QString id = AttributeByLocal(first, QStringLiteral("id"));
    QDomDocument rels;
    if (!Parse(entries_.value(kWorkbookRels), &rels, kWorkbookRels, error))
        return false;
    // The sheet's part is found by matching its relationship id; when several relationships share
    // the id, the last one wins.
    for (const QDomElement &rel : Children(rels.documentElement(), QStringLiteral("Relationship")))
        if (rel.attribute(QStringLiteral("Id")) == id)
            sheetPath_ = ResolveTarget(kWorkbook, rel.attribute(QStringLiteral("Target")));
    // Refuses a workbook whose first sheet cannot be found or whose part is not in the package.
    if (first.isNull() || sheetPath_.isEmpty() || !entries_.contains(sheetPath_)) {
        if (error)
            *error = Worded(PlatformText::TemplateNoWorksheet);
        return false;
    }
    if (!Parse(entries_.value(sheetPath_), &sheet_, sheetPath_, error))
        return false;
    QDomElement sheetData = Child(sheet_.documentElement(), QStringLiteral("sheetData"));
    if (sheetData.isNull()) {
        if (error)
            *error = Worded(PlatformText::TemplateNoWorksheet);
        return false;
    }
    // The steps after this need cell addresses, so numbering comes first; `unshareFormulas` uses
    // the addresses to compute each formula's offset from its master.
    NumberRowsAndCells(sheetData);
    readStyles();
    unshareFormulas();
    dropCachedResults();
    dropCalcChain();
    return true;
}

// Loads the font and wrap settings that `fitRow` uses to work out row heights.
void XlsxTemplate::readStyles()
{
    // A template without readable styles is filled all the same; its rows
    // are then left at their heights.
    const QString path = relatedPart(kWorkbook, QStringLiteral("/styles"));
    QDomDocument styles;
    // When styles are absent or unreadable, `fonts_` and `looks_` stay empty, and `fitRow` then
    // returns at once because no style index is in range.
    if (path.isEmpty() || !Parse(entries_.value(path), &styles, path, nullptr))
        return;
    const QDomElement root = styles.documentElement();
    // A flag element without "val" counts as on, so <b/> means bold; "0" and "false" mean off, and
    // a missing element means off.
    auto on = [](const QDomElement &flag) {
        if (flag.isNull())
            return false;
        const QString value = flag.attribute(QStringLiteral("val"), QStringLiteral("1"));
        return value != u"0" && value != u"false";
    };
    // A font keeps its `CellFont` defaults for a name or size that is missing, unreadable or not
    // positive.
    for (const QDomElement &font : Children(Child(root, QStringLiteral("fonts")), QStringLiteral("font"))) {
        CellFont f;
        const QString name = Child(font, QStringLiteral("name")).attribute(QStringLiteral("val"));
        if (!name.isEmpty())
            f.family = name;
        bool ok = false;
        const double size = Child(font, QStringLiteral("sz")).attribute(QStringLiteral("val")).toDouble(&ok);
        if (ok && size > 0)
            f.points = size;
        f.bold = on(Child(font, QStringLiteral("b")));
        f.italic = on(Child(font, QStringLiteral("i")));
        fonts_ << f;
    }
    // A look's index is its place in cellXfs, which is the number a cell's "s" attribute holds; a
    // missing fontId reads as 0.
    for (const QDomElement &xf : Children(Child(root, QStringLiteral("cellXfs")), QStringLiteral("xf"))) {
        const QString wrap = Child(xf, QStringLiteral("alignment")).attribute(QStringLiteral("wrapText"));
        looks_ << WrapLook{wrap == u"1" || wrap == u"true", xf.attribute(QStringLiteral("fontId")).toInt()};
    }
}

// Makes the row of a wrapping cell tall enough for `text`; it never makes a row lower.
void XlsxTemplate::fitRow(const QDomElement &c, const QString &text)
{
    // Cells without a style use style 0. Any other cell returns early unless its style wraps.
    const qsizetype style = c.attribute(QStringLiteral("s"), QStringLiteral("0")).toInt();
    if (style < 0 || style >= looks_.size() || !looks_[style].wrap)
        return;
    int column = 0, rowNumber = 0;
    if (!SplitCellAddress(c.attribute(QStringLiteral("r")), &column, &rowNumber))
        return;
    const QDomElement root = sheet_.documentElement();
    const QDomElement format = Child(root, QStringLiteral("sheetFormatPr"));
    bool ok = false;
    // The column width, in characters, comes from defaultColWidth if present, otherwise from
    // baseColWidth (8 when absent) plus 5/7 of padding: 8 gives about 8.714.
    double width = format.attribute(QStringLiteral("defaultColWidth")).toDouble(&ok);
    if (!ok) {
        // The base width in characters and the padding of a default column.
        const double base = format.attribute(QStringLiteral("baseColWidth"), QStringLiteral("8")).toDouble(&ok);
        width = (ok ? base : 8) + 5.0 / 7;
    }
    // A col entry whose min–max range holds the column overrides that; the last matching entry
    // wins.
    for (const QDomElement &col : Children(Child(root, QStringLiteral("cols")), QStringLiteral("col")))
        if (col.attribute(QStringLiteral("min")).toInt() <= column && column <= col.attribute(QStringLiteral("max")).toInt())
            width = col.attribute(QStringLiteral("width")).toDouble();
    // The width is measured in the default font (font 0), while the text uses the cell's own font,
    // falling back to font 0 when its index is out of range.
    const CellFont defaultFont = fonts_.value(0);
    const double needed =
        WrappedTextHeight(text, fonts_.value(looks_[style].font, defaultFont), ColumnTextWidth(width, defaultFont));
    QDomElement row = c.parentNode().toElement();
    // The current height is the row's "ht", else the sheet's defaultRowHeight, else 15 points.
    double current = row.attribute(QStringLiteral("ht")).toDouble(&ok);
    if (!ok)
        current = format.attribute(QStringLiteral("defaultRowHeight"), QStringLiteral("15")).toDouble();
    if (needed <= current)
        return;
    // Quarter points up, as the office keeps them.
    row.setAttribute(QStringLiteral("ht"), QString::number(std::ceil(needed * 4) / 4, 'g', 10));
    row.setAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
}

// Replaces each shared formula with its own full text so that later edits can treat every formula
// alone. The first pass takes the masters, the formulas carrying "ref", keyed by "si", with their
// text and cell.
void XlsxTemplate::unshareFormulas()
{
    struct Master { QString text; int column, row; };
    QHash<QString, Master> masters;
    const QList<QDomElement> formulas = Descendants(sheet_.documentElement(), QStringLiteral("f"));
    for (const QDomElement &f : formulas) {
        if (f.attribute(QStringLiteral("t")) != u"shared" || !f.hasAttribute(QStringLiteral("ref")))
            continue;
        int column = 0, row = 0;
        if (SplitCellAddress(f.parentNode().toElement().attribute(QStringLiteral("r")), &column, &row))
            masters.insert(f.attribute(QStringLiteral("si")), {f.text(), column, row});
    }
    // Each shared formula, its master included at offset 0, gets the master's text moved by its
    // offset: a master at B2 and a follower at C5 give 3 rows and 1 column. A follower whose
    // master is not found keeps the text it has, and all three sharing attributes are removed from
    // every shared formula either way.
    for (QDomElement f : formulas) {
        if (f.attribute(QStringLiteral("t")) != u"shared")
            continue;
        const auto master = masters.constFind(f.attribute(QStringLiteral("si")));
        int column = 0, row = 0;
        if (master != masters.constEnd() &&
            SplitCellAddress(f.parentNode().toElement().attribute(QStringLiteral("r")), &column, &row)) {
            const QString text = TranslateFormula(master->text, row - master->row, column - master->column);
            while (f.hasChildNodes())
                f.removeChild(f.firstChild());
            f.appendChild(sheet_.createTextNode(text));
        }
        f.removeAttribute(QStringLiteral("t"));
        f.removeAttribute(QStringLiteral("ref"));
        f.removeAttribute(QStringLiteral("si"));
    }
}

// A formula cell loses its cached value and its type; the type described that value, and without
// one a cell reads as a number.
void XlsxTemplate::dropCachedResults()
{
    for (QDomElement f : Descendants(sheet_.documentElement(), QStringLiteral("f"))) {
        QDomElement c = f.parentNode().toElement();
        const QDomElement v = Child(c, QStringLiteral("v"));
        if (!v.isNull())
            c.removeChild(v);
        c.removeAttribute(QStringLiteral("t"));
    }
    // And the whole workbook is computed when it is opened.
    QDomElement root = workbook_.documentElement();
    QDomElement calcPr = Child(root, QStringLiteral("calcPr"));
    if (calcPr.isNull()) {
        calcPr = workbook_.createElement(PrefixOf(root) + QStringLiteral("calcPr"));
        QDomElement after = Child(root, QStringLiteral("definedNames"));
        if (after.isNull())
            after = Child(root, QStringLiteral("sheets"));
        root.insertAfter(calcPr, after);
    }
    calcPr.setAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
}

// Removes the calculation chain from the package and from the two lists that name it.
void XlsxTemplate::dropCalcChain()
{
    // The chain lists formula cells by address; once cells move it is wrong,
    // and a workbook without one is computed all the same.
    if (!entries_.contains(kCalcChain))
        return;
    entries_.remove(kCalcChain);
    QDomDocument types, rels;
    // Each list is rewritten only if it parses; the parsed tree goes into `changed_`, so `finish`
    // writes it in place of the raw bytes.
    if (Parse(entries_.value(kContentTypes), &types, kContentTypes, nullptr)) {
        // `Children` returns a copy of the list, so removing elements while looping over it does
        // not skip any.
        for (QDomElement o : Children(types.documentElement(), QStringLiteral("Override")))
            if (o.attribute(QStringLiteral("PartName")) == u"/xl/calcChain.xml")
                types.documentElement().removeChild(o);
        changed_.insert(kContentTypes, types);
    }
    if (Parse(entries_.value(kWorkbookRels), &rels, kWorkbookRels, nullptr)) {
        for (QDomElement r : Children(rels.documentElement(), QStringLiteral("Relationship")))
            if (r.attribute(QStringLiteral("Type")).endsWith(QStringLiteral("/calcChain")))
                rels.documentElement().removeChild(r);
        changed_.insert(kWorkbookRels, rels);
    }
}

// Rows are taken to be in ascending order; the search stops at the first row numbered higher. With
// rows 2 and 5, asking for 3 creates a row before 5, and without `create` it returns null.
QDomElement XlsxTemplate::rowElement(int row, bool create)
{
    QDomElement sheetData = Child(sheet_.documentElement(), QStringLiteral("sheetData"));
    QDomElement before;
    for (const QDomElement &r : Children(sheetData, QStringLiteral("row"))) {
        const int number = r.attribute(QStringLiteral("r")).toInt();
        if (number == row)
            return r;
        if (number > row) {
            before = r;
            break;
        }
    }
    if (!create)
        return {};
    QDomElement r = sheet_.createElement(PrefixOf(sheetData) + QStringLiteral("row"));
    r.setAttribute(QStringLiteral("r"), row);
    if (before.isNull())
        sheetData.appendChild(r);
    else
        sheetData.insertBefore(r, before);
    return r;
}

// Returns the cell element at `address`, creating its row and the cell in order when missing; an
// unreadable address gives a null element, and the setters then do nothing.
QDomElement XlsxTemplate::cell(const QString &address)
{
    int column = 0, row = 0;
    if (!SplitCellAddress(address, &column, &row))
        return {};
    QDomElement r = rowElement(row, true);
    QDomElement before;
    for (const QDomElement &c : Children(r, QStringLiteral("c"))) {
        int col = 0, rr = 0;
        // A cell whose address cannot be read keeps column 0, so it neither matches nor marks the
        // insertion place.
        SplitCellAddress(c.attribute(QStringLiteral("r")), &col, &rr);
        if (col == column)
            return c;
        if (col > column) {
            before = c;
            break;
        }
    }
    QDomElement c = sheet_.createElement(PrefixOf(r) + QStringLiteral("c"));
    c.setAttribute(QStringLiteral("r"), CellAddress(column, row));
    // A new cell looks like its row, or else like its column.
    QString style;
    // The row's style counts only when customFormat is on; otherwise the last col entry covering
    // the column supplies it. Style "0" is the default and is not written.
    if (r.attribute(QStringLiteral("customFormat")) == u"1" || r.attribute(QStringLiteral("customFormat")) == u"true")
        style = r.attribute(QStringLiteral("s"));
    if (style.isEmpty()) {
        const QDomElement cols = Child(sheet_.documentElement(), QStringLiteral("cols"));
        for (const QDomElement &col : Children(cols, QStringLiteral("col")))
            if (col.attribute(QStringLiteral("min")).toInt() <= column &&
                column <= col.attribute(QStringLiteral("max")).toInt())
                style = col.attribute(QStringLiteral("style"));
    }
    if (!style.isEmpty() && style != u"0")
        c.setAttribute(QStringLiteral("s"), style);
    if (before.isNull())
        r.appendChild(c);
    else
        r.insertBefore(c, before);
    return c;
}

// Removes value, formula, inline string and type, and keeps the address and style.
void XlsxTemplate::clearCell(QDomElement &c)
{
    while (c.hasChildNodes())
        c.removeChild(c.firstChild());
    c.removeAttribute(QStringLiteral("t"));
}

// Writes `text` as an inline string, so the shared-strings part never has to change.
void XlsxTemplate::setText(const QString &address, const QString &text)
{
    QDomElement c = cell(address);
    if (c.isNull())
        return;
    clearCell(c);
    // An empty text empties the cell, as a spreadsheet does.
    const QString value = CellText(text);
    if (value.isEmpty())
        return;
    const QString prefix = PrefixOf(c);
    c.setAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
    QDomElement is = sheet_.createElement(prefix + QStringLiteral("is"));
    QDomElement t = sheet_.createElement(prefix + QStringLiteral("t"));
    // xml:space="preserve" keeps leading and trailing spaces, which XML would otherwise let
    // readers drop.
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    t.appendChild(sheet_.createTextNode(value));
    is.appendChild(t);
    c.appendChild(is);
    // Only after the text is in place can the row be fitted to it.
    fitRow(c, value);
}

// A cell without a "t" attribute is a number in the format, so only the value is written.
void XlsxTemplate::setNumber(const QString &address, double value)
{
    QDomElement c = cell(address);
    if (c.isNull())
        return;
    clearCell(c);
    QDomElement v = sheet_.createElement(PrefixOf(c) + QStringLiteral("v"));
    v.appendChild(sheet_.createTextNode(NumberText(value)));
    c.appendChild(v);
}

void XlsxTemplate::setDate(const QString &address, const QDate &date)
{
    // The cell holds the count of days since 1899-12-30, so the next day after it is 1; whether it
    // shows as a date depends on the number format of the cell's style, which is kept.
    setNumber(address, double(QDate(1899, 12, 30).daysTo(date)));
}

// The formula goes through `XmlAllowedText`. The cached result is written after it, as the element
// order of a cell requires, so a reader that does not compute still sees a value; programs that
// compute still recompute it because of fullCalcOnLoad.
void XlsxTemplate::setFormula(const QString &address, const QString &formula, double cached)
{
    QDomElement c = cell(address);
    if (c.isNull())
        return;
    clearCell(c);
    QDomElement f = sheet_.createElement(PrefixOf(c) + QStringLiteral("f"));
    f.appendChild(sheet_.createTextNode(XmlAllowedText(formula)));
    QDomElement v = sheet_.createElement(PrefixOf(c) + QStringLiteral("v"));
    v.appendChild(sheet_.createTextNode(NumberText(cached)));
    c.appendChild(f);
    c.appendChild(v);
}

// The parts that `part` relates to by a type ending in `typeSuffix`, resolved to package paths.
// External targets are skipped, and a missing or unreadable relationships part gives an empty
// list. It reads the raw entries, not `changed_`.
QStringList XlsxTemplate::relatedParts(const QString &part, const QString &typeSuffix) const
{
    QStringList parts;
    const QString relsPath = RelsPathOf(part);
    QDomDocument rels;
    if (!entries_.contains(relsPath) || !Parse(entries_.value(relsPath), &rels, relsPath, nullptr))
        return parts;
    for (const QDomElement &r : Children(rels.documentElement(), QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Type")).endsWith(typeSuffix) &&
            r.attribute(QStringLiteral("TargetMode")) != u"External")
            parts << ResolveTarget(part, r.attribute(QStringLiteral("Target")));
    return parts;
}

// The first such part, or an empty string.
QString XlsxTemplate::relatedPart(const QString &part, const QString &typeSuffix) const
{
    const QStringList parts = relatedParts(part, typeSuffix);
    return parts.isEmpty() ? QString() : parts.first();
}

// Inserts `count` empty rows before row `at` (1-based). Nothing is changed unless every part that
// must move can be read and nothing fixed lies at or below the row. A zero or negative `at` or
// `count` does nothing and reports success.
bool XlsxTemplate::insertRows(int at, int count, QString *error)
{
    if (at < 1 || count < 1)
        return true;
    auto refuse = [&] {
        if (error)
            *error = Worded(PlatformText::TemplateCannotGrow) +
                     u' ' + QString::number(at);
        return false;
    };
    // An edited copy in `changed_` is preferred, so the raw bytes do not undo earlier edits such
    // as those of `dropCalcChain` or an earlier insertion.
    auto partDoc = [&](const QString &path, QDomDocument *doc) {
        if (changed_.contains(path)) {
            *doc = changed_.value(path);
            return true;
        }
        return entries_.contains(path) && Parse(entries_.value(path), doc, path, error);
    };

    // First what cannot move: nothing is changed unless everything can.
    for (const QString &path : relatedParts(sheetPath_, QStringLiteral("/table"))) {
        QDomDocument doc;
        int first = 0, last = 0;
        if (partDoc(path, &doc) && RangeRows(doc.documentElement().attribute(QStringLiteral("ref")), &first, &last) &&
            last >= at)
            return refuse();
    }
    // A pivot table must be readable and end above `at`; otherwise the insertion is refused.
    for (const QString &path : relatedParts(sheetPath_, QStringLiteral("/pivotTable"))) {
        QDomDocument doc;
        int first = 0, last = 0;
        if (!partDoc(path, &doc))
            return refuse();
        const QDomElement location = Child(doc.documentElement(), QStringLiteral("location"));
        if (!RangeRows(location.attribute(QStringLiteral("ref")), &first, &last) || last >= at)
            return refuse();
    }
    const QStringList drawings = relatedParts(sheetPath_, QStringLiteral("/drawing"));
    QList<QDomDocument> drawingDocs;
    for (const QString &path : drawings) {
        QDomDocument doc;
        if (!partDoc(path, &doc))
            return false;
        // Only anchors holding a chart are checked. Their rows are 0-based: row 9 is sheet row 10,
        // so `at` = 10 refuses.
        for (const QDomElement &anchor : Children(doc.documentElement(), QString())) {
            if (Descendants(anchor, QStringLiteral("chart")).isEmpty())
                continue;
            for (const QString &end : {QStringLiteral("from"), QStringLiteral("to")}) {
                const QDomElement row = Child(Child(anchor, end), QStringLiteral("row"));
                if (!row.isNull() && row.text().toInt() + 1 >= at)
                    return refuse();
            }
        }
        drawingDocs << doc;
    }
    // The other worksheets are parsed now, so that a damaged one stops the insertion before
    // anything is changed.
    QList<QPair<QString, QDomDocument>> others; // the other worksheets
    {
        QDomDocument rels;
        if (!partDoc(kWorkbookRels, &rels))
            return false;
        for (const QDomElement &r : Children(rels.documentElement(), QStringLiteral("Relationship"))) {
            if (!r.attribute(QStringLiteral("Type")).endsWith(QStringLiteral("/worksheet")))
                continue;
            const QString path = ResolveTarget(kWorkbook, r.attribute(QStringLiteral("Target")));
            QDomDocument doc;
            if (path == sheetPath_ || !entries_.contains(path))
                continue;
            if (!partDoc(path, &doc))
                return false;
            others << qMakePair(path, doc);
        }
    }

    // The last field is true here, where references without a sheet name point at this sheet;
    // `qualifiedOnly` below sets it false.
    const RowInsertion insertion{at, count, sheetName_, true};
    QDomElement root = sheet_.documentElement();
    QDomElement sheetData = Child(root, QStringLiteral("sheetData"));

    // Rows and cells at and below the row move down.
    QDomElement above;
    QDomElement firstMoved;
    // With `at` = 5 and `count` = 2, rows 5, 6 and 7 become 7, 8 and 9, and A5 becomes A7. `above`
    // is row 4 if it exists, and the new rows go before `firstMoved`, the first row that moved, or
    // at the end.
    for (QDomElement row : Children(sheetData, QStringLiteral("row"))) {
        const int r = row.attribute(QStringLiteral("r")).toInt();
        if (r == at - 1)
            above = row;
        if (r < at)
            continue;
        if (firstMoved.isNull())
            firstMoved = row;
        row.setAttribute(QStringLiteral("r"), r + count);
        for (QDomElement c : Children(row, QStringLiteral("c"))) {
            int column = 0, cellRow = 0;
            if (SplitCellAddress(c.attribute(QStringLiteral("r")), &column, &cellRow))
                c.setAttribute(QStringLiteral("r"), CellAddress(column, cellRow + count));
        }
    }
    // Every formula of the sheet follows the cells it names.
    for (QDomElement f : Descendants(root, QStringLiteral("f"))) {
        const QString text = ShiftFormulaRows(f.text(), insertion);
        while (f.hasChildNodes())
            f.removeChild(f.firstChild());
        f.appendChild(sheet_.createTextNode(text));
        if (f.hasAttribute(QStringLiteral("ref")))
            f.setAttribute(QStringLiteral("ref"), ShiftRangeListRows(f.attribute(QStringLiteral("ref")), at, count));
    }
    // The new rows look like the row above them.
    for (int i = 0; i < count; ++i) {
        QDomElement row = sheet_.createElement(PrefixOf(sheetData) + QStringLiteral("row"));
        row.setAttribute(QStringLiteral("r"), at + i);
        if (!above.isNull()) {
            for (const QString &a : {QStringLiteral("s"), QStringLiteral("customFormat"), QStringLiteral("ht"),
                                     QStringLiteral("customHeight")})
                if (above.hasAttribute(a))
                    row.setAttribute(a, above.attribute(a));
            for (const QDomElement &c : Children(above, QStringLiteral("c"))) {
                int column = 0, r = 0;
                if (!c.hasAttribute(QStringLiteral("s")) ||
                    !SplitCellAddress(c.attribute(QStringLiteral("r")), &column, &r))
                    continue;
                QDomElement copy = sheet_.createElement(PrefixOf(c) + QStringLiteral("c"));
                copy.setAttribute(QStringLiteral("r"), CellAddress(column, at + i));
                copy.setAttribute(QStringLiteral("s"), c.attribute(QStringLiteral("s")));
                row.appendChild(copy);
            }
        }
        if (firstMoved.isNull())
            sheetData.appendChild(row);
        else
            sheetData.insertBefore(row, firstMoved);
    }

    // Ranges kept in attributes, and the formulas of formats and validations.
    auto shiftAttribute = [&](QDomElement e, const QString &name) {
        if (e.hasAttribute(name))
            e.setAttribute(name, ShiftRangeListRows(e.attribute(name), at, count));
    };
    // Rewrites an element's text as a formula moved by `how`.
    auto shiftText = [&](QDomDocument &doc, QDomElement e, const RowInsertion &how) {
        const QString text = ShiftFormulaRows(e.text(), how);
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        e.appendChild(doc.createTextNode(text));
    };
    shiftAttribute(Child(root, QStringLiteral("dimension")), QStringLiteral("ref"));
    for (const QDomElement &e : Descendants(root, QStringLiteral("mergeCell")))
        shiftAttribute(e, QStringLiteral("ref"));
    for (const QDomElement &e : Descendants(root, QStringLiteral("hyperlink")))
        shiftAttribute(e, QStringLiteral("ref"));
    for (const QDomElement &e : Descendants(root, QStringLiteral("autoFilter")))
        shiftAttribute(e, QStringLiteral("ref"));
    for (const QDomElement &e : Descendants(root, QStringLiteral("selection"))) {
        shiftAttribute(e, QStringLiteral("activeCell"));
        shiftAttribute(e, QStringLiteral("sqref"));
    }
    for (const QDomElement &e : Descendants(root, QStringLiteral("pane")))
        shiftAttribute(e, QStringLiteral("topLeftCell"));
    for (const QString &holder : {QStringLiteral("conditionalFormatting"), QStringLiteral("dataValidation")}) {
        for (const QDomElement &e : Descendants(root, holder)) {
            shiftAttribute(e, QStringLiteral("sqref"));
            for (const QString &formula : {QStringLiteral("formula"), QStringLiteral("formula1"),
                                           QStringLiteral("formula2")})
                for (const QDomElement &f : Descendants(e, formula))
                    shiftText(sheet_, f, insertion);
        }
    }
    // Defined names (the print area among them) and the other sheets name
    // this sheet's cells with its name.
    const RowInsertion qualifiedOnly{at, count, sheetName_, false};
    for (const QDomElement &name : Descendants(workbook_.documentElement(), QStringLiteral("definedName")))
        shiftText(workbook_, name, qualifiedOnly);
    for (auto &[path, doc] : others) {
        for (const QDomElement &f : Descendants(doc.documentElement(), QStringLiteral("f")))
            shiftText(doc, f, qualifiedOnly);
        changed_.insert(path, doc);
    }
    // Pictures and shapes anchored at or below the row (0-based rows there).
    for (int i = 0; i < drawings.size(); ++i) {
        QDomDocument &doc = drawingDocs[i];
        for (const QDomElement &anchor : Children(doc.documentElement(), QString())) {
            for (const QString &end : {QStringLiteral("from"), QStringLiteral("to")}) {
                QDomElement row = Child(Child(anchor, end), QStringLiteral("row"));
                if (row.isNull() || row.text().toInt() + 1 < at)
                    continue;
                const int moved = row.text().toInt() + count;
                while (row.hasChildNodes())
                    row.removeChild(row.firstChild());
                row.appendChild(doc.createTextNode(QString::number(moved)));
            }
        }
        changed_.insert(drawings[i], doc);
    }
    // Comment anchors follow their cells; a comments part that cannot be read is skipped.
    for (const QString &path : relatedParts(sheetPath_, QStringLiteral("/comments"))) {
        QDomDocument doc;
        if (!partDoc(path, &doc))
            continue;
        for (const QDomElement &comment : Descendants(doc.documentElement(), QStringLiteral("comment")))
            shiftAttribute(comment, QStringLiteral("ref"));
        changed_.insert(path, doc);
    }
    return true;
}

// Builds the package from the raw entries, overlaid by the edited parts and then by the sheet and
// the workbook, written without indentation. Names are sorted with the content types first, then
// by name.
QByteArray XlsxTemplate::finish(QString *error) const
{
    QHash<QString, QByteArray> parts = entries_;
    for (auto it = changed_.constBegin(); it != changed_.constEnd(); ++it)
        parts.insert(it.key(), it.value().toByteArray(-1));
    parts.insert(sheetPath_, sheet_.toByteArray(-1));
    parts.insert(kWorkbook, workbook_.toByteArray(-1));

    QStringList names = parts.keys();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // The content types first, as spreadsheet programs write them.
        const bool aFirst = a == kContentTypes, bFirst = b == kContentTypes;
        if (aFirst != bFirst)
            return aFirst;
        return a < b;
    });
    QList<QPair<QString, QByteArray>> ordered;
    for (const QString &name : names)
        ordered << qMakePair(name, parts.value(name));
    return WriteZipEntries(ordered, error);
}
