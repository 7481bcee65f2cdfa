/*
 * Fills a letter template with a customer's address block and writes the result to a file of its
 * own. MakeOfficeLetter reads the template and picks the word processor or workbook path by
 * IsWordTemplate. The chosen Fill function replaces each occurrence of the marker, ignoring case,
 * with the text that BlockText makes from the lines, such as those of AddressBlock. The .docx path
 * rewrites word/document.xml inside the zip package and packs it again. The .xlsx path edits the
 * text cells of the first sheet through XlsxTemplate. Both fail with a reason when no marker is
 * found.
 */
#include "customer/OfficeLetter.h"

#include "platform/documents/XlsxReader.h"
#include "platform/documents/XlsxTemplate.h"
#include "platform/documents/XmlText.h"
#include "platform/documents/ZipEntries.h"
#include "shared/core/modLang.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

namespace customer {

namespace {

const QString kDocumentPart = QStringLiteral("word/document.xml");

QString Marker() { return QString::fromLatin1(kAddressMarker); }

// The block as one text with "\n" between lines, whatever breaks the
// street address brought with it.
QString BlockText(const QStringList &lines)
{
    // Lines are joined by line feeds first, then carriage returns from a multi-line street address
    // are folded. So "a\r\nb" and "a\rb" both become "a\nb", which is one paragraph break in the
    // .docx path.
    QString text = lines.join(u'\n');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QList<QDomElement> Elements(const QDomNodeList &nodes)
{
    // Copies the handles into a plain list, so the caller walks a fixed set of elements even while
    // it inserts and removes paragraphs.
    QList<QDomElement> list;
    for (int i = 0; i < nodes.size(); ++i)
        list.append(nodes.at(i).toElement());
    return list;
}

QDomElement NewParagraph(QDomDocument &doc, const QDomElement &paragraphProperties,
                         const QDomElement &runProperties, const QString &text)
{
    // Builds w:p, its pPr copy, w:r, its rPr copy, then w:t. Deep clones give each new paragraph
    // properties of its own; appending the originals would move them out of the marker's
    // paragraph.
    QDomElement paragraph = doc.createElement(QStringLiteral("w:p"));
    if (!paragraphProperties.isNull())
        paragraph.appendChild(paragraphProperties.cloneNode(true));
    QDomElement run = doc.createElement(QStringLiteral("w:r"));
    if (!runProperties.isNull())
        run.appendChild(runProperties.cloneNode(true));
    QDomElement textElement = doc.createElement(QStringLiteral("w:t"));
    // Without xml:space="preserve", a word processor drops leading and trailing blanks of the
    // text, such as a line that is only a blank.
    textElement.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    textElement.appendChild(doc.createTextNode(XmlAllowedText(text)));
    run.appendChild(textElement);
    paragraph.appendChild(run);
    return paragraph;
}

} // namespace

bool IsWordTemplate(const QString &templatePath)
{
    // The match is case-sensitive, so "Brev.DOCX" goes down the workbook path. ".doc" anywhere in
    // the path counts, in a folder name too.
    return templatePath.contains(QStringLiteral(".doc"), Qt::CaseSensitive);
}

QStringList AddressBlock(const QString &attention, const QString &company, const QString &firstName,
                         const QString &surname, const QString &address, const QString &postalCode,
                         const QString &town, const QString &country)
{
    // Joins with one blank even when a part is empty, so an empty first name gives a line starting
    // with a blank. Lines are never dropped: the block always has six lines.
    return {attention, company, firstName + u' ' + surname, address, postalCode + u' ' + town, country};
}

std::optional<QByteArray> FillWordLetter(const QByteArray &docx, const QStringList &lines, QString *error)
{
    QHash<QString, QByteArray> entries;
    if (!ReadZipEntries(docx, &entries, error))
        return std::nullopt;
    if (!entries.contains(kDocumentPart)) {
        *error = Translate(QStringLiteral("Mallen är inget Word-dokument."));
        return std::nullopt;
    }
    QDomDocument doc;
    // A parse failure leaves its message in `error` through setContent's error argument.
    if (!doc.setContent(entries.value(kDocumentPart), error))
        return std::nullopt;
    // The word processor may split the marker over several runs (a spelling
    // mark, an edit): a paragraph is searched as the text of all its runs.
    const QString block = BlockText(lines);
    int found = 0;
    for (QDomElement &paragraph : Elements(doc.elementsByTagName(QStringLiteral("w:p")))) {
        const QList<QDomElement> texts = Elements(paragraph.elementsByTagName(QStringLiteral("w:t")));
        QString text;
        for (const QDomElement &t : texts)
            text += t.text();
        // The texts of all runs are joined, so a marker split across two w:t elements still
        // matches.
        if (!text.contains(Marker(), Qt::CaseInsensitive))
            continue;
        ++found;
        // The whole paragraph is rebuilt from the joined text. Text before and after the marker
        // stays but takes the first run's look, and each "\n" of the block starts a new paragraph.
        text.replace(Marker(), block, Qt::CaseInsensitive);
        const QDomElement paragraphProperties = paragraph.firstChildElement(QStringLiteral("w:pPr"));
        const QDomElement firstRun = paragraph.firstChildElement(QStringLiteral("w:r"));
        const QDomElement runProperties =
            firstRun.isNull() ? QDomElement() : firstRun.firstChildElement(QStringLiteral("w:rPr"));
        QDomNode parent = paragraph.parentNode();
        // The new paragraphs go in, in order, before the old one, which is then removed. A
        // paragraph holding only the marker, with a one-line street address, becomes six
        // paragraphs.
        for (const QString &line : text.split(u'\n'))
            parent.insertBefore(NewParagraph(doc, paragraphProperties, runProperties, line), paragraph);
        parent.removeChild(paragraph);
    }
    if (found == 0) {
        *error = Translate(QStringLiteral("Mallen saknar adressraden")) + u' ' + Marker();
        return std::nullopt;
    }
    // Indent -1 writes no added newlines or indentation, so no whitespace text nodes appear
    // between the elements.
    entries.insert(kDocumentPart, doc.toByteArray(-1));
    // The package's own order: the content types first, as readers expect.
    QList<QPair<QString, QByteArray>> ordered;
    const QString types = QStringLiteral("[Content_Types].xml");
    if (entries.contains(types))
        ordered.append({types, entries.take(types)});
    // The other entries follow in name order, so the package's order does not depend on the hash's
    // order.
    QStringList names = entries.keys();
    names.sort();
    for (const QString &name : names)
        ordered.append({name, entries.value(name)});
    const QByteArray zip = WriteZipEntries(ordered, error);
    // An empty result from WriteZipEntries is taken as failure.
    if (zip.isEmpty())
        return std::nullopt;
    return zip;
}

std::optional<QByteArray> FillWorkbookLetter(const QByteArray &xlsx, const QStringList &lines, QString *error)
{
    // Sheet 0 is read only to find the cells holding the marker; the changes go through the
    // XlsxTemplate read from the same bytes.
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(xlsx, 0, error);
    if (!sheet)
        return std::nullopt;
    std::optional<XlsxTemplate> book = XlsxTemplate::Read(xlsx, error);
    if (!book)
        return std::nullopt;
    const QString block = BlockText(lines);
    int found = 0;
    for (const QString &address : sheet->addresses()) {
        const XlsxCell cell = sheet->cell(address);
        // Only plain text cells count. A formula whose shown text holds the marker is left alone,
        // so no formula is turned into text.
        if (cell.type != XlsxCell::Type::Text || !cell.formula.isEmpty()
            || !cell.text.contains(Marker(), Qt::CaseInsensitive))
            continue;
        ++found;
        QString text = cell.text;
        // QString::replace works in place and returns the string, so setText receives the replaced
        // text.
        book->setText(address, text.replace(Marker(), block, Qt::CaseInsensitive));
    }
    if (found == 0) {
        *error = Translate(QStringLiteral("Mallen saknar adressraden")) + u' ' + Marker();
        return std::nullopt;
    }
    const QByteArray filled = book->finish(error);
    if (filled.isEmpty())
        return std::nullopt;
    return filled;
}

std::optional<QString> MakeOfficeLetter(const QString &templatePath, const QStringList &lines,
                                        const QString &folder, QString *error)
{
    const bool word = IsWordTemplate(templatePath);
    QFile source(templatePath);
    // Checked before the open so that an empty path, a missing file or a folder gets the "does not
    // exist" message.
    if (templatePath.isEmpty() || !QFileInfo(templatePath).isFile()) {
        *error = Translate(QStringLiteral("Mallen finns inte:")) + u' ' + templatePath;
        return std::nullopt;
    }
    if (!source.open(QIODevice::ReadOnly)) {
        *error = Translate(QStringLiteral("Mallen kan inte läsas:")) + u' ' + templatePath + u' ' + source.errorString();
        return std::nullopt;
    }
    QString reason;
    const std::optional<QByteArray> filled =
        word ? FillWordLetter(source.readAll(), lines, &reason) : FillWorkbookLetter(source.readAll(), lines, &reason);
    if (!filled) {
        *error = Translate(QStringLiteral("Mallen kan inte användas:")) + u' ' + templatePath + u'\n' + reason;
        return std::nullopt;
    }
    // A new name for every letter: the one before may still be open.
    const QString suffix = word ? QStringLiteral(".docx") : QStringLiteral(".xlsx");
    // Tries TempOffice-1, -2 and so on in `folder`, and the first free name wins. With 1 and 2
    // present, the letter becomes TempOffice-3.
    for (int n = 1; n < 100000; ++n) {
        QFile copy(folder + QStringLiteral("/TempOffice-") + QString::number(n) + suffix);
        if (copy.exists())
            continue;
        // A letter with the customer's address: readable by the user alone.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (copy.exists())
                continue;
            *error = copy.errorString() + QStringLiteral(". Path= ") + copy.fileName();
            return std::nullopt;
        }
        // On a short write or a failed flush the file is closed and then removed, so no
        // half-written letter is left behind.
        if (copy.write(*filled) != filled->size() || !copy.flush()) {
            *error = copy.errorString() + QStringLiteral(". Path= ") + copy.fileName();
            copy.close();
            copy.remove();
            return std::nullopt;
        }
        // The QFile closes when it leaves scope on this return, before the caller can use the
        // path.
        return copy.fileName();
    }
    *error = Translate(QStringLiteral("Ingen ledig fil för brevet i")) + u' ' + folder;
    return std::nullopt;
}

} // namespace customer
