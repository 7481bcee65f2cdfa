#pragma once
// The duplicate-customer search: for every customer, in customer-number
// order, it looks for the other customers whose first name, surname,
// telephone number, address or personal identity number contains the same
// text, for the kinds of data the user has ticked, and lists one line per
// match. The list can be printed. The window only reads the database.
//
// The customer list shows it modally (ShowModal); the main window shows it
// beside itself (ShowBeside), and it stays usable between searches.

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;

namespace klubbix {

class frmKundDubletter : public QDialog
{
    Q_OBJECT
public:
    // A fresh window shown modally over `opener`; returns when it is closed.
    static void ShowModal(QWidget *opener);
    // The window beside its opener, not modal: the open one, or a fresh one
    // when none is open. Closing it destroys it.
    static frmKundDubletter *ShowBeside(QWidget *opener = nullptr);
    // The window ShowBeside opened, while it is open.
    static frmKundDubletter *Existing();

    explicit frmKundDubletter(QWidget *parent = nullptr);
    ~frmKundDubletter() override;

    // Translates the window.
    void Form_Load();

    // Printing goes to this printer instead of the system's default printer
    // (tests print to a PDF file). Not owned; null restores the default.
    void setPrinter(QPrinter *printer) { printer_ = printer; }

    QLabel *Label11 = nullptr;
    QLabel *Label20 = nullptr;
    QCheckBox *CheckAdress = nullptr;
    QCheckBox *CheckTelefonnr = nullptr;
    QCheckBox *CheckPersonnr = nullptr;
    QCheckBox *CheckFörnamn = nullptr;
    QCheckBox *CheckEfternamn = nullptr;
    QPushButton *Command1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *cmdStäng = nullptr;

    // Lines a printed page holds: the first page one more.
    static constexpr int kLinesPerPage = 40;

public Q_SLOTS:
    // "Sök": after the warning is answered Yes, the list is filled anew.
    // A failing statement shows its description and ends the search; the
    // lines found before it stay.
    void Command1_Click();
    // "Skriv ut": the lines on the printer, 41 on the first page and 40 on
    // each further page. An empty list prints nothing; without a printer the
    // user is told so.
    void Command2_Click();

public:
    // Not slots: moc takes only plain ASCII names.
    void cmdStäng_Click();
private:
    QPrinter *printer_ = nullptr;
};

} // namespace klubbix
