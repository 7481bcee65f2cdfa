#pragma once
// The object import dialog: adds every row of an object sheet (row 3 down to
// the first empty A) to the open auction, all rows in one transaction, so
// that a run stores every row or none. Each row's values are checked and
// bound; the log shows each row before it is stored, and the reason of a
// failure as its last line.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace klubbix {

class frmImporteraExcel : public QDialog
{
    Q_OBJECT
public:
    explicit frmImporteraExcel(QWidget *parent = nullptr);

    // Imports the workbook at `path` and tells the outcome in a message.
    void ImportObjectsFromExcel(const QString &path);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label5 = nullptr; // the chosen file
    QPushButton *Command2 = nullptr;
    QLabel *Label4 = nullptr; // progress
    QListWidget *List1 = nullptr;
    QPushButton *Command4 = nullptr;

public Q_SLOTS:
    // "Sök fil att imporera från...".
    void Command1_Click();
    // "Starta import av data...".
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString path_;
    bool running_ = false;
};

} // namespace klubbix
