#pragma once
// The seller picker: lists every registered customer by number and name and
// writes the chosen customer's number into the seller box of the window that
// opened it. Any window with a text box named "tboxSäljare" can open it:
// the opener shows the picker, disables itself and records itself in
// gblCallingForm (OpenFrom does the three steps); the picker enables the
// opener again however it is closed. It writes nothing to the database.

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QGroupBox;

namespace klubbix {

// The window that opened the seller picker; null when none did (or it is
// gone). Read by the picker when it writes the number and when it closes.
extern QPointer<QWidget> gblCallingForm;

// Object name of the opener's text box that receives the customer number.
inline constexpr const char *kSellerBoxName = "tboxSäljare";

class frmSaljare : public QWidget
{
    Q_OBJECT
public:
    // Shows a new picker beside `opener` (not modal), then disables the
    // opener and records it in gblCallingForm.
    static frmSaljare *OpenFrom(QWidget *opener);

    frmSaljare();

    // Lists the customers (loaded anew at every opening); the first is
    // selected. A database failure is shown and the lines listed so far stay.
    void Form_Load();

    QGroupBox *Frame2 = nullptr;
    QListWidget *List1 = nullptr;
    QLabel *Label27 = nullptr;
    QLabel *Label26 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *cmdStäng = nullptr;

public Q_SLOTS:
    // "Spara/stäng" and a double click in the list: the selected customer's
    // number into the opener's seller box, the opener enabled, the picker
    // closed. Each step is tried even when the one before it could not be
    // done (no line selected, no opener).
    void Command2_Click();
    void List1_DblClick();

public:
    // "Stäng": closes without writing.
    void cmdStäng_Click();

protected:
    // Every way of closing enables the opener again.
    void closeEvent(QCloseEvent *event) override;
};

} // namespace klubbix
