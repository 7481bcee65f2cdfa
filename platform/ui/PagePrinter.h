#pragma once
// The printer as the windows use it: they feed it lines of text, each in the
// font set before it, and page breaks; it lays the lines out one below the
// other from the top left of the printable area and paints them on a QPrinter.
//
// Nothing reaches the printer while the lines are fed: the whole document is
// painted at once by print(), so a window that meets a failure half way
// (a query that breaks off) simply drops the PagePrinter and nothing is
// printed. A line wider than the page is drawn in a smaller size so that
// every character stays on the paper; a line below the bottom of the page
// starts a new page by itself.

#include <QList>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The printer dialog of a window that paints its own pages: sets up
// `printer` (the printer or a PDF file, the copies) and answers whether to
// print (false: cancelled). Tests replace the dialog with SetPrinterDialog.
bool ShowPrinterDialog(QPrinter &printer, QWidget *parent = nullptr);
// Installs a scripted dialog; an empty function restores the real one.
void SetPrinterDialog(std::function<bool(QPrinter &printer, QWidget *parent)> dialog);

class PagePrinter
{
public:
    // The font the printer uses until a window names another: "Courier New"
    // (Liberation Mono stands in for it), 10 points.
    static inline const QString kDefaultFamily = QStringLiteral("Courier New");
    static constexpr qreal kDefaultPointSize = 10;

    struct Font
    {
        QString family = kDefaultFamily; // a font that is not installed is substituted by fontconfig
        qreal pointSize = kDefaultPointSize;
        bool bold = false;
        bool italic = false;
    };

    enum class Result {
        Printed,    // every page reached the printer
        NotStarted, // the printer could not be opened; nothing was printed
        Failed,     // the printer failed on the way; the job was aborted
    };

    // The font of the lines fed from now on.
    void setFont(const Font &font) { font_ = font; }
    const Font &font() const { return font_; }

    // One line in the current font (the empty text gives an empty line).
    void printLine(const QString &text = QString());
    // The following lines begin a new page.
    void newPage();

    // True while nothing has been fed (no line and no page break).
    bool isEmpty() const;
    int pageCount() const { return int(pages_.size()); }

    // Paints every page on `printer` as one document.
    Result print(QPrinter &printer) const;

private:
    struct Line
    {
        Font font;
        QString text;
    };
    QList<QList<Line>> pages_{QList<Line>()};
    Font font_;
};
