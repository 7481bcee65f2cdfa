#pragma once
// The web result page: one static HTML page listing the objects of one
// auction, written as one line in Windows-1252 with CR LF at its end.

#include <QDateTime>
#include <QString>

#include <functional>

struct ResultPageObject;

namespace pageron {

// The inputs of the page writer, set by the wizard's steps 2 and 3.
struct PageOptions
{
    QString OutputPath;               // the file written
    QString ColumnColor;              // "#RRGGBB" as typed (not checked)
    QString HeaderTextColor;          // likewise
    QString PageLocation;             // "Plats"
    QString PageDate;                 // "Datum", written as typed
    QString PageMessage;              // "Meddelande"; markup in it stays markup
    QString ColumnWidthPercent = QStringLiteral("100");
    bool ShowPrices = false;
    bool ShowEstimates = false;
    bool FinalResultList = false;
    QString DescriptionLanguage = QStringLiteral("LANG_1"); // "LANG_1" .. "LANG_5"
    QString PageText;                 // the whole page, set by the writer
};

// The six Swedish letters written as HTML entities; every other character,
// markup included, unchanged.
QString HtmlEntity(QChar letter);
QString HtmlEscape(const QString &text);
// A text from the database made safe to stand in the page: "&", "<" and ">"
// become entities.
QString EscapeHtmlText(const QString &text);
// The same, quotes included, for a value inside an attribute in double quotes.
QString EscapeHtmlAttribute(const QString &text);

// The file name typed in step 2 with ".html" added unless it already ends so
// (letter case ignored).
QString HtmlFileName(const QString &typed);

// The cells of one object row, ready to stand in the page.
struct PageRow
{
    QString objectNumber;
    QString buyer;
    QString price;
    QString estimate;
    QString description;
};
// `description` is the stored description already translated word by word.
PageRow MakePageRow(const ResultPageObject &object, const QString &description, const PageOptions &options);

// The page text from its parts; `now` dates the final-result heading.
QString PageText(const PageOptions &options, const QList<PageRow> &rows, const QDateTime &now);

// The clock of the final-result heading; tests set a fixed one. An empty
// function restores the system clock.
void SetPageClock(std::function<QDateTime()> clock);

enum class PageResult {
    Written,     // the file holds the page
    PageFailed,  // the objects could not be read: no page text, no file
    FileFailed,  // the page text is there, the file could not be written
};

// Reads the objects of `auction`, builds the page into options.PageText and
// writes it to options.OutputPath. A failure shows its message box.
PageResult WriteHtmlPage(PageOptions &options, const QString &auction);

// Writes `text` and CR LF to `path` in Windows-1252, whole or not at all;
// shows "Fel vid generering av ny fil!" and gives false on a failure.
bool SaveTextFile(const QString &path, const QString &text);

} // namespace pageron
