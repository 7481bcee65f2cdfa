#pragma once
// The rename dialog of the main window: a new name for the auction selected
// in the main window's auction list. It keeps no state of its own: the old
// name is read from the list when it is needed. While it is open the main
// window is disabled; however the dialog is closed, the main window is
// enabled again.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmChangeAuctionName : public QDialog
{
    Q_OBJECT
public:
    // Creates, loads and shows the dialog (not modal); it deletes itself when
    // closed.
    static frmChangeAuctionName *Open();

    // "Spara/stäng": checks the new name and renames the auction.
    void cmdSpara_Click();
    // "Stäng".
    void Command1_Click();

    QLabel *Label1 = nullptr;
    QLineEdit *tboxNewName = nullptr;
    QPushButton *cmdSpara = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmChangeAuctionName();
    void Form_Load();
    void enableMainWindow();
};

} // namespace klubbix
