// Writes the ten letter templates of the customer window's Office panel into
// the program folder: OfficeA.docx to OfficeD.docx and OfficeE.xlsx to
// OfficeJ.xlsx, each holding the address marker where the customer's address
// goes. A template that is already there is left alone: the house edits its
// own copies.

#include "platform/documents/XlsxBook.h"
#include "platform/documents/ZipEntries.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// Written as-is into each template: the first paragraph of every Word letter and cell A1 of every
// workbook.
const char kMarker[] = "DoNotRemoveThisAddresslineJustMoveIt";

// One paragraph with a single run. The text goes in unescaped, so it must already be valid XML
// character data; xml:space="preserve" keeps its leading and trailing blanks.
QByteArray Paragraph(const QByteArray &text, bool bold = false)
{
    const QByteArray properties = bold ? "<w:rPr><w:b/></w:rPr>" : "";
    return "<w:p><w:r>" + properties + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// Builds the smallest Word package that opens: the content types name word/document.xml as the
// main part, and the package relationships point the root at it.
QByteArray WordLetter(const QByteArray &title, QString *error)
{
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // The order is marker, two blank lines, bold title, blank, greeting, two blanks, closing. Page
    // size and margins are in twentieths of a point.
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + Paragraph(kMarker) + Paragraph("") + Paragraph("") + Paragraph(title, true) + Paragraph("")
        + Paragraph("Hej!") + Paragraph("") + Paragraph("") + Paragraph("Med vänliga hälsningar")
        + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
          "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1417\" w:left=\"1417\" w:header=\"708\" "
          "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    // main takes an empty result as failure and prints `error`.
    return WriteZipEntries({{QStringLiteral("[Content_Types].xml"), types},
                            {QStringLiteral("_rels/.rels"), rels},
                            {QStringLiteral("word/document.xml"), document}},
                           error);
}

// Column A is widened and row 1 made tall, so the marker wraps, top-aligned, inside a single cell.
// The bold title goes to A3 (row index 2), leaving A2 empty.
QByteArray WorkbookLetter(const QString &title, QString *error)
{
    XlsxBook book;
    lxw_format *wrap = book.newFormat();
    format_set_text_wrap(wrap);
    format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
    lxw_format *bold = book.newFormat();
    format_set_bold(bold);
    book.check(worksheet_set_column(book.sheet(), 0, 0, 45, nullptr));
    book.check(worksheet_set_row(book.sheet(), 0, 90, nullptr));
    book.text(0, 0, QString::fromLatin1(kMarker), wrap);
    book.text(2, 0, title, bold);
    return book.finish(error);
}

// QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed or short
// write never leaves a half-written template.
bool Write(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        std::fprintf(stderr, "make_office_templates: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_office_templates <program folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // 'A' to 'D' give the four .docx letters and 'E' to 'J' the six .xlsx workbooks. For example,
    // 'F' gives "<folder>/OfficeF.xlsx" titled "Brev F".
    for (char letter = 'A'; letter <= 'J'; ++letter) {
        const bool word = letter <= 'D';
        const QString path = folder + QStringLiteral("/Office") + QChar(letter)
                             + (word ? QStringLiteral(".docx") : QStringLiteral(".xlsx"));
        if (QFile::exists(path))
            continue;
        QString error;
        const QByteArray title = QByteArray("Brev ") + letter;
        // The title is plain ASCII, so reading it as Latin-1 loses nothing.
        const QByteArray data = word ? WordLetter(title, &error) : WorkbookLetter(QString::fromLatin1(title), &error);
        // The first failure ends the run with 1. Templates already written in this run stay, and a
        // later run skips them.
        if (data.isEmpty()) {
            std::fprintf(stderr, "make_office_templates: %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        if (!Write(path, data))
            return 1;
    }
    return 0;
}
