#pragma once
// The open-file dialog of the Excel imports, the run of events during a
// long export or import, and what an import says when it is done.

#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QListWidget;
class QWidget;
class XlsxSheet;

namespace klubbix {

// Asks for a workbook to import; nullopt when the user cancels. Tests
// replace the dialog with SetExcelFileChooser.
std::optional<QString> ChooseExcelFile(QWidget *parent);
// Installs a scripted dialog; an empty function restores the real one.
void SetExcelFileChooser(std::function<std::optional<QString>()> chooser);

// Lets the window paint and answer at most every 20 ms of a long run. The
// 20 ms are counted from the end of the last pass: a pass that takes longer
// (a big log laid out again) still leaves the run its time between passes.
class EventPacer
{
public:
    // When a pass is due: `beforePass` (what the window shows at the pace,
    // such as a count in a title), then the pass. True when it ran.
    bool maybeProcess(const std::function<void()> &beforePass = {});

private:
    QElapsedTimer sincePass_;
};

// The log list of the Excel dialogs (object name "List1"): every line one
// line high, so that a log of 50,000 lines is not measured line by line on
// each paint.
QListWidget *NewExcelLogList(QWidget *parent);

// How an import that reads a sheet down to its first row whose column A is
// empty ended: the rows it stored, that row, and the first row from there
// down that still holds data (in the columns the import reads), which the
// import did not read.
struct SheetImportEnd {
    qint64 stored = 0;
    int emptyRow = 0;
    std::optional<int> unreadRow;
};
// The end of an import of `sheet` that stopped at `emptyRow` after storing
// `stored` rows; it reads the columns 1 to `lastColumn`.
SheetImportEnd EndOfSheetImport(const XlsxSheet &sheet, int emptyRow, int lastColumn, qint64 stored);
// The message an import that ended so shows: `done` (its own words), the
// count of rows stored in `countText` ("%1" for the number), and, where rows
// with data were left below the empty row, that they were not read, naming
// the first. The icon: information, or a warning where rows were left.
QString ImportDoneText(const QString &done, const QString &countText, const SheetImportEnd &end);
QMessageBox::Icon ImportDoneIcon(const SheetImportEnd &end);

} // namespace klubbix
