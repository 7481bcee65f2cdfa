/*
 * Builds an auction's HTML result page and saves it. WriteHtmlPage reads the auction's objects and
 * translates each description through a dictionary that is read when first needed. MakePageRow
 * turns each object into a PageRow, and PageText assembles the whole page from the rows.
 * SaveTextFile then writes it through ToCp1252, followed by a closing CRLF. The escaping is split:
 * HtmlEntity and HtmlEscape replace the six Swedish letters with named entities, EscapeHtmlText
 * handles &, < and >, and EscapeHtmlAttribute adds the quote characters on top of that.
 */
#include "webpublish/pageron/HtmlPage.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/WebSite.h"
#include "shared/core/modLang.h"
#include "shared/data/modLanguage.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ResultPageReads.h"

#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace pageron {

namespace {

// A function-local static, so the clock exists at first use whatever the order of static
// initialization; it starts empty.
std::function<QDateTime()> &pageClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime now()
{
    // An empty clock means the current time; a clock set through SetPageClock replaces it.
    return pageClock() ? pageClock()() : QDateTime::currentDateTime();
}

const QString kFont = QStringLiteral("Verdana, Arial, Helvetica, sans-serif");

// Returns the tail of a header cell. The caller's prefix ends in `<font color="`, so color closes
// that attribute. Example: headerCell("#FFF", "Pris") gives `#FFF" >`, then Translate("Pris"),
// then `</font></b></td>`.
QString headerCell(const QString &color, const char *word)
{
    return color + QStringLiteral("\" >") + Translate(QString::fromUtf8(word)) + QStringLiteral("</font></b></td>");
}

bool isDescriptionLanguage(const QString &column)
{
    // Only these five column names are accepted. Any other value, empty included, makes
    // WriteHtmlPage fall back to LANG_1.
    static const QStringList columns{"LANG_1", "LANG_2", "LANG_3", "LANG_4", "LANG_5"};
    return columns.contains(column);
}

} // namespace

QString HtmlEntity(QChar letter)
{
    // Only å, ä, ö, Å, Ä and Ö are mapped; every other character passes unchanged, & < > included,
    // which EscapeHtmlText handles instead.
    switch (letter.unicode()) {
    case u'å': return QStringLiteral("&aring;");
    case u'ä': return QStringLiteral("&auml;");
    case u'ö': return QStringLiteral("&ouml;");
    case u'Å': return QStringLiteral("&Aring;");
    case u'Ä': return QStringLiteral("&Auml;");
    case u'Ö': return QStringLiteral("&Ouml;");
    default: return QString(letter);
    }
}

QString HtmlEscape(const QString &text)
{
    QString escaped;
    // The input size is only a lower bound, since each entity is longer than its letter.
    escaped.reserve(text.size());
    for (const QChar c : text)
        escaped += HtmlEntity(c);
    return escaped;
}

QString EscapeHtmlText(const QString &text)
{
    // Most texts have nothing to escape: they are kept as they are.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'&' || c == u'<' || c == u'>'; }))
        return text;
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        case u'>': escaped += QStringLiteral("&gt;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString EscapeHtmlAttribute(const QString &text)
{
    // Works on EscapeHtmlText's output, so & is already &amp; before the quote entities are added,
    // and their own & is not escaped again. Example: a"b&c becomes a&quot;b&amp;c.
    QString escaped;
    for (const QChar c : EscapeHtmlText(text)) {
        if (c == u'"')
            escaped += QStringLiteral("&quot;");
        else if (c == u'\'')
            escaped += QStringLiteral("&#39;");
        else
            escaped += c;
    }
    return escaped;
}

QString HtmlFileName(const QString &typed)
{
    // The test ignores case: "Lista.HTML" is kept as it is, "lista" becomes "lista.html", and
    // "lista.htm" becomes "lista.htm.html".
    if (typed.toUpper().endsWith(QLatin1String(".HTML")))
        return typed;
    return typed + QStringLiteral(".html");
}

PageRow MakePageRow(const ResultPageObject &object, const QString &description, const PageOptions &options)
{
    PageRow row;
    row.objectNumber = object.objektnr.isEmpty() ? QString() : ObjectNumberText(object.objektnr.toDouble());

    const QString &buyer = object.kundnrKop;
    row.buyer = buyer.isEmpty() ? QStringLiteral("-") : EscapeHtmlText(buyer);

    // A price that is no number (empty included) counts as unsold.
    const QString &price = object.pris;
    const std::optional<double> priceValue = ParseSwedishNumber(price);
    // "-" is shown when prices are hidden, when the price does not parse, or when it is zero.
    // Otherwise the price text is shown as typed, escaped but not reformatted.
    row.price = !options.ShowPrices || !priceValue || *priceValue == 0 ? QStringLiteral("-") : EscapeHtmlText(price);

    const QString &estimate = object.utropspris;
    // Unlike the price, the estimate is only checked for being empty, not for being a number.
    row.estimate = !options.ShowEstimates || estimate.isEmpty() ? QStringLiteral("-") : EscapeHtmlText(estimate);

    QString shown = description;
    if (!shown.isEmpty())
        shown = shown.left(1).toUpper() + shown.mid(1);
    row.description = EscapeHtmlText(shown);
    return row;
}

QString PageText(const PageOptions &options, const QList<PageRow> &rows, const QDateTime &moment)
{
    // Typed (or read from webcheck.ini) and written inside attributes: a
    // quote in them must not end the attribute.
    const QString columnColor = EscapeHtmlAttribute(options.ColumnColor);
    const QString textColor = EscapeHtmlAttribute(options.HeaderTextColor);

    QString page;
    page += QStringLiteral("<html><head><title>");
    page += HtmlEscape(QString()); // the page title: no step sets one
    page += QStringLiteral("</title>");
    page += QStringLiteral("<style type=\"text/css\"><!--tr {  font-family: ") + kFont +
            QStringLiteral("; font-size: 9px}--></style>");
    page += QStringLiteral("</head><body bgcolor=\"#FFFFFF\">");
    if (options.FinalResultList) {
        // The heading of a final result list is dated with moment, in the form yyyy-MM-dd
        // HH:mm:ss.
        page += QStringLiteral("<p align=\"left\"><font size=\"2\" face=\"") + kFont +
                QStringLiteral("\"><b>Slutresultatlista<br></b>Uppdaterad ") +
                moment.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + moment.toString(QStringLiteral("HH:mm:ss")) +
                QStringLiteral("</b></font></p>");
    }

    page += QStringLiteral("<center><table BORDER=0 CELLSPACING=1 CELLPADDING=0 COLS=2 WIDTH=\"100%\" ><tr BGCOLOR=\"");
    page += columnColor;
    page += QStringLiteral("\"><td WIDTH=\"57\"><b><font color=\"");
    page += textColor;
    page += QStringLiteral("\" size=\"2\" face=\"") + kFont +
            QStringLiteral("\">Plats</font></b></td><td><b><font color=\"");
    page += textColor;
    page += QStringLiteral("\" size=\"2\" face=\"") + kFont + QStringLiteral("\">");
    page += HtmlEscape(options.PageLocation);
    page += QStringLiteral("</font></b></td></tr><tr bgcolor=\"#F5F5F5\"><td>");
    page += QStringLiteral("<b><font color=\"#000000\" size=\"2\" face=\"") + kFont +
            QStringLiteral("\">Datum</font></b></td><td><b><font  color=\"#000000\" size=\"2\" face=\"") + kFont +
            QStringLiteral("\">");
    page += options.PageDate;
    page += QStringLiteral("</font></b></td></tr></table></center>");

    page += QStringLiteral("<p><font color=\"#000000\" size=\"2\" face=\"") + kFont + QStringLiteral("\">");
    page += HtmlEscape(options.PageMessage);
    page += QStringLiteral("</font><br>&nbsp;<center><table BORDER=0 CELLSPACING=1 CELLPADDING=0 COLS=2 WIDTH=\" ");
    page += HtmlEscape(EscapeHtmlAttribute(options.ColumnWidthPercent));
    page += QStringLiteral("%\" ><tr ALIGN=LEFT BGCOLOR=\"");
    page += columnColor;
    page += QStringLiteral("\">");
    page += QStringLiteral("<td WIDTH=\"57\"><b><font color=\"") + headerCell(textColor, "Objektnr");
    page += QStringLiteral("<td width=\"57\"><b><font color=\"") + headerCell(textColor, "KundNr");
    page += QStringLiteral("<td width=\"57\"><b><font color=\"") + headerCell(textColor, "Pris");
    page += QStringLiteral("<td width=\"57\"><b><font color=\"") + headerCell(textColor, "Utropspris");
    page += QStringLiteral("<td><b><font color=\"") + headerCell(textColor, "Beskrivning") + QStringLiteral("</tr>");

    // A page of 10,000 objects holds millions of characters: room for the
    // rows at once, and each piece appended where it stands.
    static constexpr QLatin1StringView kRowStart("<tr bgcolor=\"#F5F5F5\"><td width=\"57\">");
    static constexpr QLatin1StringView kNextCell("</td><td width=\"57\">");
    static constexpr QLatin1StringView kLastCell("</td><td>");
    static constexpr QLatin1StringView kRowEnd("</td></tr>");
    // Each row adds its fixed tags (one start, three inner cell breaks, one last cell and one end)
    // plus its five field lengths. The 256 extra characters leave room for the footer.
    qsizetype rowsSize = 0;
    for (const PageRow &row : rows)
        rowsSize += kRowStart.size() + 3 * kNextCell.size() + kLastCell.size() + kRowEnd.size() +
                    row.objectNumber.size() + row.buyer.size() + row.price.size() + row.estimate.size() +
                    row.description.size();
    page.reserve(page.size() + rowsSize + 256);
    for (const PageRow &row : rows) {
        // The cell order matches the header: Objektnr, KundNr, Pris, Utropspris, Beskrivning.
        page.append(kRowStart).append(row.objectNumber);
        page.append(kNextCell).append(row.buyer);
        page.append(kNextCell).append(row.price);
        page.append(kNextCell).append(row.estimate);
        page.append(kLastCell).append(row.description).append(kRowEnd);
    }

    page += QStringLiteral("</table><table><tr><td></center><center><p><a href=\"");
    page += QString::fromLatin1(kKlubbixWebSite);
    page += QStringLiteral("\">Automatiskt skapad av Klubbix</a></center></tr></table></body></html>");
    return page;
}

void SetPageClock(std::function<QDateTime()> clock)
{
    // Passing an empty function brings back the current time.
    pageClock() = std::move(clock);
}

PageResult WriteHtmlPage(PageOptions &options, const QString &auction)
{
    // Clears PageText so that the caller finds no page after a failure, shows the error, and
    // reports PageFailed.
    const auto pageFailed = [&options](const QString &description) {
        options.PageText.clear();
        MsgBox(description + QStringLiteral(" Fel inträffade vid skapande av HTML-sida.") + description,
               QMessageBox::Critical, QStringLiteral("Fel"));
        return PageResult::PageFailed;
    };

    // The time is taken before the objects are read, so the page is dated at the start of the run.
    const QDateTime moment = now();
    const DbResult<QList<ResultPageObject>> objects = ResultPageReads::ReadResultPageObjects(gblConnection(), auction);
    if (!objects)
        return pageFailed(objects.errorText());

    const QString language =
        isDescriptionLanguage(options.DescriptionLanguage) ? options.DescriptionLanguage : QStringLiteral("LANG_1");
    // The dictionary is read once, when the first description needs it.
    std::optional<DescriptionDictionary> dictionary;
    QList<PageRow> rows;
    rows.reserve(objects->size());
    for (const ResultPageObject &object : *objects) {
        // The dictionary is built only at the first object with a description, so an auction
        // without descriptions never reads it. A dictionary error stops the whole page, and
        // nothing is saved.
        if (!dictionary && !object.beskrivning.isEmpty()) {
            QString error;
            dictionary.emplace(language, NullTranslation::KeepWord, &error);
            if (!error.isEmpty())
                return pageFailed(error);
        }
        const QString description = dictionary ? dictionary->translateDescription(object.beskrivning) : QString();
        rows.append(MakePageRow(object, description, options));
    }

    // PageText is kept in options even when saving fails; the caller tells the two cases apart by
    // FileFailed versus PageFailed.
    options.PageText = PageText(options, rows, moment);
    return SaveTextFile(options.OutputPath, options.PageText) ? PageResult::Written : PageResult::FileFailed;
}

bool SaveTextFile(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // step leaves any existing page as it was.
    QSaveFile file(path);
    const QByteArray bytes = ToCp1252(text);
    // The checks short-circuit: an empty path fails before any open, and every write must report
    // its full length. Any failure shows one message and returns false.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        file.write("\r\n", 2) != 2 || !file.commit()) {
        MsgBox(QStringLiteral("Fel vid generering av ny fil!"), QMessageBox::Critical, QStringLiteral("Fel"));
        return false;
    }
    return true;
}

} // namespace pageron
