#pragma once
// The open-file dialog of the Excel imports, and the run of events during a
// long export or import.

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>

class QListWidget;
class QWidget;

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

} // namespace klubbix
