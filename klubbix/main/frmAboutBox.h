#pragma once
// The about box ("Om Klubbix"): the program's version and the maker's web
// address on the program's picture. The main window opens it without blocking
// (one box at a time); the object list window shows it modally. Not
// translated.

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace klubbix {

class frmAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmAboutBox(QWidget *parent = nullptr);
    ~frmAboutBox() override;

    // Makes the one box of the program visible without blocking, creating it
    // when there is none, and brings it to the front.
    static frmAboutBox *Open();
    // The box opened by Open() while it is open; null otherwise.
    static frmAboutBox *Existing();

    // Sets the version text.
    void Form_Load();
    // "Ok" (also Enter and Esc): closes the box.
    void cmdOK_Click();

    QLabel *lblVersion = nullptr;
    QLabel *Label3 = nullptr; // the maker's web address
    QPushButton *cmdOK = nullptr;

private:
    static QPointer<frmAboutBox> instance_;
};

} // namespace klubbix
