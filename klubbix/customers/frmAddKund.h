#pragma once
// The customer list: every customer of the register in customer-number order
// with their count, sortable by any column. From here the clerk opens a
// customer (or a new one) in the Customer program, opens a customer by typing
// the number, and reaches the quick search, the duplicate search and the
// function map. The window never writes to the database: customers are
// edited only in the Customer program, and a customer number is never
// deleted.
//
// One window exists at a time. Show() loads it when none is loaded and shows
// it beside its opener, which stays usable; showing it while it is loaded
// leaves it as it is. Closing it destroys it, and the next Show() loads it
// afresh. The list is read again only by "Ladda om kunddata" (F5).

#include <QWidget>
#include <QPixmap>

class FlexGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QWidget;

namespace klubbix {

class frmAddKund : public QWidget
{
    Q_OBJECT
public:
    // The grid's columns, in order.
    enum Column {
        kColKundnr = 0,
        kColForetag,
        kColFornamn,
        kColEfternamn,
        kColAdress,
        kColPostnr,
        kColOrt,
        kColTelefonnr,
        kColMobilnr,
        kColFax,
        kColOvrigt,
        kColKategori,
        kColEpost,
        kColLand,
        kColumnCount
    };

    // The loaded window, or nullptr.
    static frmAddKund *Instance();
    // Shows the window, loading it first when none is loaded.
    static frmAddKund *Show();

    ~frmAddKund() override;

    // Loads (and reloads) the list; shows the window first so that it is
    // visible while the list fills. A failure shows its description and
    // leaves the rows read so far.
    void Form_Load();
    // Places the bottom bar and fits the grid to the window.
    void Form_Resize();
    // The window's inner area, below the menu bar.
    QWidget *Inner() const { return inner_; }

    QLabel *Label28 = nullptr;
    QLineEdit *tboxKundNrDirekt = nullptr;
    QPushButton *Command8 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label14 = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    // Never shown: its picture is the person icon of column 0.
    QLabel *FlexGridUserImg = nullptr;
    QWidget *PicBottonButtons = nullptr;
    QLabel *Label10 = nullptr;
    QComboBox *Combo2 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command6 = nullptr;
    // The Excel import and the picture that explains its rules.
    QPushButton *Command7 = nullptr;
    QLabel *Picture18 = nullptr;
    QPushButton *cmdStäng = nullptr;
    QAction *mnuReloadCustomer = nullptr;
    QAction *mnuImporteraKundregister = nullptr;
    QAction *mnuStäng = nullptr;
    QAction *mnuKarta = nullptr;

public Q_SLOTS:
    // A sort key chosen: the rows sorted ascending on its column.
    void Combo2_Click(int index);
    // "Ändra kundinformation..." (and a double click): the current row's
    // customer in the Customer program.
    void Command1_Click();
    // "Ny kund": the next free customer number in the Customer program.
    void Command3_Click();
    // "Ladda om kunddata".
    void Command4_Click();
    // "Sök redundant kunddata": the duplicate search, modal.
    void Command6_Click();
    // "Ok" (and Enter in "Kundnr direkt:"): the typed number in the Customer
    // program, exactly as typed.
    void Command8_Click();
    // "Sök...": the quick search, modal.
    void Label1_Click();
    void mnuReloadCustomer_Click();
    void mnuKarta_Click();
    // A click on a title sorts ascending on that column; a click on a
    // customer row only selects it.
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyDown(int key);
    // "Importera kundregister..." (button and menu): a workbook chosen and
    // imported; the outcome in a message.
    void Command7_Click();
    // The rules of the Excel import, in one message.
    void Picture18_Click();

public:
    // Not slots: moc takes only plain ASCII names.
    void cmdStäng_Click();
    void mnuStäng_Click();
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAddKund();
    void buildMenus();
    void layoutGrid();

    QMenuBar *menuBar_ = nullptr;
    QWidget *inner_ = nullptr;
    QWidget *top_ = nullptr;
    QPixmap personIcon_;
};

} // namespace klubbix
