#pragma once
// The advance-bid window: the clerk registers the bids that customers leave
// before the sale. It lists every customer to pick the bidder from, shows the
// current object (gblCurrentObjectNumber) with its reserve, starting price,
// description, highest bid and bids, the chosen customer's bids, and steps
// from object to object. Saving checks the bid (and its alternative bid),
// stores it and lets a bid-only object take its buyer and price from its
// bids; removing bids happens in frmTaBortAnbud, opened from here.
//
// One window exists at a time. The object list window opens it without
// waiting for it and disables itself; this window asks for the list to be
// enabled again after every stored bid and when it closes, and asks for the
// row of every object whose bids changed to be rewritten (the signals below).

#include "shared/data/stores/BidStore.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <optional>

class ClickLabel;
class FlexGrid;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace klubbix {

class frmTaBortAnbud;

class frmAnbud : public QMainWindow
{
    Q_OBJECT
public:
    // The loaded window, or nullptr.
    static frmAnbud *Instance();
    // The loaded window; loads it (Form_Load) when none is. *created tells
    // whether it was loaded now, so that an opener connects its signals once.
    static frmAnbud *Load(bool *created = nullptr);
    ~frmAnbud() override;

    // --- Public methods ------------------------------------------------------

    // Loads reserve, starting price, description and highest bid of
    // gblCurrentObjectNumber into the object panel (and empties the amount).
    void lägg_in_anbud_bevakning_utropspris();
    // Fills `list` with the bids on the object (number as typed or shown),
    // highest first; an empty or non-numeric number gives an empty list.
    void listaAllaAnbud(QListWidget *list, const QString &objectNumber);
    // Fills `list` with every bid of the customer in the open auction.
    void ListaAllaAnbudTillhörandeKund(QListWidget *list, const QString &customer);

    // --- Controls ------------------------------------------------------------

    FlexGrid *MSFlexGrid1 = nullptr;     // all customers
    QLabel *FlexGridUserImg = nullptr;   // hidden: the customer grid's picture
    ClickLabel *labAktionsnrText = nullptr; // "KundNr"
    QLineEdit *tboxKöpareNr = nullptr;
    ClickLabel *labNamn = nullptr;
    ClickLabel *Picture18 = nullptr;     // help on customers
    QLineEdit *TboxObjektnr = nullptr;
    QLineEdit *tboxPris = nullptr;
    QCheckBox *CheckAlternativbud = nullptr;
    QLabel *Label14 = nullptr;           // "Skapa alternativ bud"
    ClickLabel *Picture10 = nullptr;     // help on alternative bids
    QLabel *Label13 = nullptr;           // "Objekt nummer"
    QLineEdit *tboxObjektnrAlternativ = nullptr;
    QLabel *Label7 = nullptr;            // "Anbud i kr "
    QLineEdit *tboxPrisAlternativ = nullptr;
    QPushButton *Command1 = nullptr;     // "Spara"
    QLabel *labObjektnr = nullptr;
    ClickLabel *Picture4 = nullptr;      // previous object
    ClickLabel *Picture5 = nullptr;      // next object
    QLineEdit *tboxHögstaAnbud = nullptr;
    QLineEdit *tboxBevakningspris = nullptr;
    QLineEdit *tboxUtropspris = nullptr;
    QPlainTextEdit *labObjektBesk = nullptr;
    QListWidget *lstAnbud = nullptr;
    QPushButton *Command3 = nullptr;     // "Ta bort anbud F8..."
    QListWidget *ListAnbudKund = nullptr;
    QPushButton *Command2 = nullptr;     // "Stäng"

    // A menu entry by its control name ("mnuSpara", "mnuTabort" ...).
    QAction *MenuItem(const QString &name) const;
    // The bid-removal window while it is loaded, or nullptr.
    frmTaBortAnbud *RemovalWindow() const;

public Q_SLOTS:
    // "Spara" (also Ctrl+S and Enter in the customer, object and amount boxes).
    void Command1_Click();
    void CheckAlternativbud_Click();
    // "Stäng" (also Ctrl+Q): close the window.
    void Command2_Click();
    // "Ta bort anbud F8...": the removal window, modal, for the object typed.
    void Command3_Click();
    // "Ta bort..." (F8): the removal window beside this one.
    void mnuTabort_Click();
    void mnuKarta_Click();
    void MSFlexGrid1_Click();
    void labAktionsnrText_Click();
    void labNamn_Click();
    // Previous object (also F4 and Shift+Left in the object box).
    void Picture4_Click();
    // Next object (also F5 and Shift+Right in the object box).
    void Picture5_Click();
    void Picture10_Click();
    void Picture18_Click();

Q_SIGNALS:
    // The bids of the object changed (and, for a bid-only object, its buyer
    // and price): its row in the object list is to be rewritten.
    void objectListRowChanged(double objectNumber);
    // The object list window is to be enabled again: after every stored bid,
    // and when this window closes.
    void objectListEnableRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAnbud();
    void buildWindow();
    void buildMenus();
    void Form_Load();
    void fillCustomerGrid();
    // The object panel for gblCurrentObjectNumber: true when the auction has
    // the object, false when not, nullopt after a failure (already shown).
    std::optional<bool> loadObjectPanel();
    void emptyObjectBoxes();
    // The highest bid on the object as the "Högsta anbud" box shows it ("0"
    // when none); nullopt after a failure, whose description is in *error.
    std::optional<QString> highestBidText(double object, QString *error);
    void showObject(double number);
    void stepObject(bool next);
    void tboxKöpareNr_KeyUp();
    void TboxObjektnr_KeyUp();
    void setAlternativeEnabled(bool enabled);
    // The checks of one bid, in their order, each refusal with its message;
    // writes nothing. `pending` is a bid checked before it in the same save
    // (the first bid of an alternative), counted as if it were stored.
    std::optional<NewBid> checkBid(const QString &customer, const QString &objectNumber, const QString &amount,
                                   std::optional<double> linkedObject, const NewBid *pending);
    void afterBidsStored(const QList<NewBid> &bids);
    void afterBidsRemoved(double objectNumber);
    frmTaBortAnbud *removalWindow();
    void startCustomerEditor();

    QPointer<frmTaBortAnbud> removal_;
};

} // namespace klubbix
