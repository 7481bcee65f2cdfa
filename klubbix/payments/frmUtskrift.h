#pragma once
// The auction-list dialog: prints plain paper lists of the objects of the
// open auction on the default printer, with no printer dialog: the complete
// list, or the list of one seller's objects. "Inkludera objektnummer..."
// chooses the layout with or without the number column and is kept in the
// settings. The pages are laid out by AuctionListLayout.h.
//
// A print that goes through closes the dialog. A failure (no printer, a
// query that fails, a printer that fails) prints nothing, says why and
// leaves the dialog open. However the dialog closes, the check box reaches
// the settings and the object list is asked to enable itself again.

#include <QDialog>
#include <QString>

#include <optional>

class ClickLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;

namespace klubbix {

class frmUtskrift : public QDialog
{
    Q_OBJECT
public:
    explicit frmUtskrift(QWidget *parent = nullptr);
    ~frmUtskrift() override;

    // The dialog that is open, or nullptr.
    static frmUtskrift *Existing();

    // Printing goes to this printer instead of the system's default printer
    // (tests print to a PDF file). Not owned; null restores the default.
    void setPrinter(QPrinter *printer) { printer_ = printer; }

    QLabel *Label11 = nullptr;
    QLabel *Label20 = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *Command1 = nullptr;
    ClickLabel *Picture9 = nullptr;
    ClickLabel *Picture2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QComboBox *cboSäljare = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;
    ClickLabel *Picture4 = nullptr;
    QPushButton *Command5 = nullptr;

    // Translation, and the check box from the settings.
    void Form_Load();

public Q_SLOTS:
    // "Skriv ut komplett auktionslista".
    void Command1_Click();
    // "Ladda": the customers, by number, into the seller list.
    void Command3_Click();
    // "Skriv ut": the chosen seller's objects.
    void Command2_Click();
    // "Stäng".
    void Command5_Click();
    void Picture2_Click();
    void Picture4_Click();
    void Picture9_Click();

Q_SIGNALS:
    // After a print and whenever the dialog closes: the object list, which
    // the tool bar's opener disabled, is to be enabled again.
    void objectListEnableRequested();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Prints the list of the auction, or of one seller's objects; true when it
    // reached the printer.
    bool PrintList(const std::optional<QString> &seller);
    // The seller number the combo box names; nullopt when none is chosen.
    std::optional<QString> ChosenSeller() const;
    // Keeps the check box in the settings (Form_Unload and after a print).
    void StoreCheckBox();

    QPrinter *printer_ = nullptr;
    bool unloaded_ = false;
};

} // namespace klubbix
