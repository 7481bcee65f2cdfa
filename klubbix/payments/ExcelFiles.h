#pragma once
// The open-file dialog of the Excel imports, and the run of events during a
// long export or import.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace klubbix {

// Asks for a workbook to import; nullopt when the user cancels. Tests
// replace the dialog with SetExcelFileChooser.
std::optional<QString> ChooseExcelFile(QWidget *parent);
// Installs a scripted dialog; an empty function restores the real one.
void SetExcelFileChooser(std::function<std::optional<QString>()> chooser);

// Lets the window paint and answer at most every 20 ms of a long run.
class EventPacer
{
public:
    void maybeProcess();

private:
    qint64 last_ = 0;
};

} // namespace klubbix
