#pragma once
// The telephone-bid window: which customers are to be phoned during the sale
// to bid on an object of the open auction. The clerk picks a customer (from
// the tree of customers that already have telephone bids, or by number),
// types an object number and a note and saves; the customer's telephone bids
// are listed below, one can be picked from a list and removed, and the
// customer can be opened in the Customer program.
//
// The object list window shows it modally (exec) for gblCurrentObjectNumber;
// it hands nothing back.

#include <QDialog>
#include <QString>

class ClickLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace klubbix {

class frmTelefonbud : public QDialog
{
    Q_OBJECT
public:
    explicit frmTelefonbud(QWidget *parent = nullptr);

    // The description of that object of the open auction; "..." when the
    // auction has no such object (or the text names no number).
    QString GetObjectDescription(const QString &objectNumber);
    // Rebuilds the tree: the root "Kunder med telefonbud" and one node per
    // customer with telephone bids in the open auction, by number.
    void PopulateTree(QTreeWidget *tree);
    // "kundnr förnamn efternamn"; "..." when no customer has the number.
    QString GetCustomerName(const QString &customerNumber);

    QTreeWidget *TreeView1 = nullptr;
    ClickLabel *Label1 = nullptr; // "Kundnr"
    QLineEdit *TboxKundnr = nullptr;
    ClickLabel *labNamn = nullptr;
    QLineEdit *TboxObjektnr = nullptr;
    QLabel *LabObjektbeskrivning = nullptr;
    QPlainTextEdit *TboxNote = nullptr;
    QPushButton *ButtSave = nullptr;
    QListWidget *List1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *ButtRemove = nullptr;
    QPushButton *Command1 = nullptr; // "Stäng"

    // The longest note the box takes.
    static constexpr int kNoteMaxLength = 250;

public Q_SLOTS:
    void ButtSave_Click();
    void ButtRemove_Click();
    void Combo1_Click();
    void Command1_Click();
    void Label1_Click();
    void labNamn_Click();
    void TreeView1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    // The save of ButtSave_Click; false when it was refused or failed.
    bool save();
    void ListCustomerPhoneBids(const QString &customerNumber);
    void TboxKundnr_KeyUp();
    void TboxObjektnr_KeyUp();
    void showCustomerName(const QString &customerNumber, bool underline);
    void startCustomerEditor();
};

} // namespace klubbix
