#pragma once
// The version window ("Window version") of the system-information panel: the
// operating system's name, version, build and service pack, and what the
// Windows family tests of the program say of this computer. Shown modally;
// laid out and filled each time it is shown. Not translated.

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmWindowVersion : public QDialog
{
    Q_OBJECT
public:
    explicit frmWindowVersion(QWidget *parent = nullptr);
    ~frmWindowVersion() override;

    // Shows a new window modally and returns when it is closed.
    static void ShowModal(QWidget *parent = nullptr);

    // Centres the window, lays out the thirteen rows and fills them.
    void Form_Load();
    // Fills the thirteen values from the running system.
    void Command1_Click();

    QList<QLabel *> Label1;    // captions, elements 0 to 12
    QList<QLineEdit *> Text1;  // values, read only, elements 0 to 12
    QPushButton *Command1 = nullptr; // "GetVersionEx", never shown

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool loaded_ = false;
};

} // namespace klubbix
