#pragma once
// Reading back what a test printed to a PDF file, with poppler's tools: the
// text of each page (pdftotext, with -layout for columns), the page count and
// size (pdfinfo), and where each word stands (pdftotext -bbox).

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace pdf {

// Output of a poppler tool run on `file`; the empty text when it fails.
inline QString Run(const QString &tool, QStringList arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A printer that writes an A4 PDF to `file`.
inline void PrintToPdf(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

inline int PageCount(const QString &file)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size of the first page in points.
inline QSizeF PageSize(const QString &file)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                                          .match(Run(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The lines of page `page` (from 1), in layout form when `layout`, without
// the line ends; empty lines kept.
inline QStringList PageLines(const QString &file, int page, bool layout = true)
{
    QStringList arguments{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
    if (layout)
        arguments << QStringLiteral("-layout");
    arguments << file << QStringLiteral("-");
    QString text = Run(QStringLiteral("pdftotext"), arguments);
    text.remove(QChar(u'\f'));
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The non-empty lines of a page, as PageLines gives them.
inline QStringList TextLines(const QString &file, int page)
{
    QStringList lines = PageLines(file, page);
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines;
}

// One word on a page, with its box in points from the page's top left.
struct Word
{
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Every word of the document with its page and box.
inline QList<Word> Words(const QString &file)
{
    QList<Word> words;
    QXmlStreamReader xml(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const auto a = xml.attributes();
            Word w;
            w.page = page;
            w.xMin = a.value(QStringLiteral("xMin")).toDouble();
            w.yMin = a.value(QStringLiteral("yMin")).toDouble();
            w.xMax = a.value(QStringLiteral("xMax")).toDouble();
            w.yMax = a.value(QStringLiteral("yMax")).toDouble();
            w.text = xml.readElementText();
            words << w;
        }
    }
    return words;
}

// The fonts the document uses (pdffonts' name column, subset prefix removed).
inline QStringList Fonts(const QString &file)
{
    QStringList names;
    const QStringList lines = Run(QStringLiteral("pdffonts"), {file}).split(u'\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(u' ', 0, 0);
        if (name.isEmpty())
            continue;
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        names << name;
    }
    return names;
}

} // namespace pdf
