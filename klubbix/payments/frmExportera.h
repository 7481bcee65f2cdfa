#pragma once
// The export dialog: writes every object of the open auction into a new
// workbook (the object sheet) and opens it in the desktop's spreadsheet
// program, where the user may save it. One log line per object.

#include <QDialog>
#include <QList>
#include <QPointer>

struct ObjectSheetChange;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace klubbix {

class frmExportera : public QDialog
{
    Q_OBJECT
public:
    explicit frmExportera(QWidget *parent = nullptr);

    // Exports the open auction's objects; false with the reason in *error,
    // else the shown workbook's file in *file and the texts the sheet does
    // not hold as stored in *changed (each when given).
    // The window named by titleWindow shows the next free row in its title
    // during the run and gets its title back afterwards.
    bool ExportObjectsToExcel(QString *error, QString *file = nullptr, QList<ObjectSheetChange> *changed = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QGroupBox *Frame1 = nullptr; // "Export log"
    QListWidget *List1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    // The main window (frmStart) unless a test names another.
    QPointer<QWidget> titleWindow;

public Q_SLOTS:
    // "Starta export av data".
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool running_ = false;
};

} // namespace klubbix
