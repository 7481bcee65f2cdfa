#pragma once
// The payment desk: the cashier types a buyer's customer number and sees the
// buyer's name and address, whether he was invoiced for the open auction, his
// objects of the auction (only the unpaid ones while "Summera endast obetalda
// objekt" is ticked) and what he owes: the price sum, VAT, buyer's fee,
// hammer fees, droit de suite and the total. The money comes from
// BuyerTotalsAtDesk (Money.h); the window only reads the database.
//
// The frame "Kassa" holds the payment kinds and the document buttons:
// registering the payment, the list of all objects, the invoice and the
// invoices of every buyer with unpaid objects, each also as an Excel icon
// that shows the document instead of printing it, the information icons and
// the two links that start the Customer program.
//
// One desk exists at a time, beside the object list, which stays usable.
// Show() loads it when none is loaded; closing it destroys it and enables the
// object list again.

#include "klubbix/payments/PaymentRegistration.h"
#include "platform/documents/DocumentOutput.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class ClickLabel;
class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace klubbix {

class frmVisaObjekt;

class frmBetalning : public QDialog
{
    Q_OBJECT
public:
    // The loaded desk, or nullptr.
    static frmBetalning *Instance();
    // Shows the desk, loading it first when none is loaded.
    static frmBetalning *Show(QWidget *opener = nullptr);

    explicit frmBetalning(QWidget *parent = nullptr);
    ~frmBetalning() override;

    // Translates the window, sets the fee captions from the open auction and
    // lists the free payment kinds used before.
    void Form_Load();

    // Called with every object view the desk opens, so that whoever opened
    // the desk keeps its own list up to date after a save there.
    void setObjectViewWiring(std::function<void(frmVisaObjekt *)> wire);

    // The payment kind chosen: one of the five fixed kinds, or the combo's
    // text while "Annat sätt..." is chosen.
    QString PaymentKind() const;

    ClickLabel *labAktionsnrText = nullptr; // "KöpareNr", a link
    QLineEdit *tboxAktionsnr = nullptr;
    QPushButton *cmdVisaBokfördaKöp = nullptr;
    QCheckBox *checkVisaObetaldaObjekt = nullptr;
    QLineEdit *tboxFöretagsnamn = nullptr;
    QLineEdit *tboxFörnamn = nullptr;
    QLineEdit *tboxEfternamn = nullptr;
    QLineEdit *tboxAdress = nullptr;
    QLineEdit *tboxPostnr = nullptr;
    QLineEdit *tboxOrt = nullptr;
    QLabel *LabFakturadatum = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;

    QLineEdit *tboxSummaExMoms = nullptr; // Pris
    QLabel *labMoms = nullptr;
    QLineEdit *tboxMoms = nullptr;
    QLabel *labKöpareAvg = nullptr;
    QLineEdit *tboxKöpareAvg = nullptr;
    QLabel *labSlagavgift = nullptr;
    QLineEdit *tboxSlagAvgift = nullptr;
    QLabel *labDDS = nullptr;
    QLineEdit *tboxDroitDeSuit = nullptr;
    QLineEdit *tboxSummaInkMoms = nullptr; // = Summa
    QLabel *labAvrundning = nullptr;       // hidden
    QLineEdit *tboxAvrundning = nullptr;   // hidden: the total rounded to five

    QGroupBox *frameKassa = nullptr;
    QRadioButton *optKontant = nullptr;
    QRadioButton *optFaktura = nullptr;
    QRadioButton *optCheck = nullptr;
    QRadioButton *optKort = nullptr;
    QRadioButton *OptKonto = nullptr;
    QRadioButton *optOtherBet = nullptr;
    QComboBox *cboAnnatBetSätt = nullptr;

    QPushButton *cmdKvitto = nullptr;  // "Reg.betalning/kvitto"
    ClickLabel *Picture10 = nullptr;   // its Excel icon
    QPushButton *Command1 = nullptr;   // "Förteckning alla objekt"
    ClickLabel *Picture4 = nullptr;
    QPushButton *Command6 = nullptr;   // "Faktura"
    ClickLabel *Picture7 = nullptr;
    QPushButton *Command9 = nullptr;   // "Faktura ALLA obetalda kunder"
    ClickLabel *Picture8 = nullptr;
    ClickLabel *Picture13 = nullptr;   // information icons
    ClickLabel *Picture9 = nullptr;
    ClickLabel *Picture11 = nullptr;
    ClickLabel *Picture12 = nullptr;
    ClickLabel *Label7 = nullptr;      // "Skicka faktura via email eller fax", a link
    QPushButton *cmdStäng = nullptr;

    QAction *mnurbk = nullptr;             // "Registrera bet. kvitto"
    QAction *mnuAllaObjekt = nullptr;      // "Förteckning alla objekt"
    QAction *mnuFaktura = nullptr;         // "Faktura"
    QAction *mnuFakturorObetalda = nullptr; // "Alla obetalda fakturor"
    QAction *mnuStäng = nullptr;
    QAction *mnuKarta = nullptr;

    // The buyer summary for the number in tboxAktionsnr.
    void cmdVisaBokfördaKöp_Click();
    // Empties the grid: the header row and one empty row stay.
    void rensa_msglexgrid();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();

    // Taking payment: registered with a new receipt number, the receipts
    // printed on the printer chosen in the dialog (cmdKvitto, mnurbk) or
    // shown (Picture10).
    void cmdKvitto_Click();
    void Picture10_Click();
    // The list of all the buyer's objects, printed (Command1) or shown (Picture4).
    void Command1_Click();
    void Picture4_Click();
    // The invoice, the copies chosen in the dialog (Command6) or shown (Picture7).
    void Command6_Click();
    void Picture7_Click();
    // Invoices for every known buyer with unpaid objects, printed or shown.
    void Command9_Click();
    void Picture8_Click();
    // Asks, then runs Command6 for every buyer with unpaid objects.
    void mnuFakturorObetalda_Click();
    // Information icons.
    void Picture13_Click();
    void Picture9_Click();
    void Picture11_Click();
    void Picture12_Click();
    // The links that start the Customer program for the buyer.
    void labAktionsnrText_Click();
    void Label7_Click();

Q_SIGNALS:
    // The desk has closed, however it was closed.
    void closed();

protected:
    void reject() override { close(); }
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus(QVBoxLayout *layout);
    QWidget *buildBuyerPart();
    QWidget *buildAmounts();
    QGroupBox *buildKassa();
    void setGridLayout();
    void clearBuyerBoxes();
    void mnuKarta_Click();
    void wireKassa();
    // The number check before a document: the buyer's whole number, or
    // nullopt after its message (an empty box; an unknown buyer, box red).
    std::optional<qint64> checkedBuyer(bool titled);
    void registerPayment(bool print);
    // One buyer document through the generated writer or the template.
    bool buyerDocument(const QString &buyer, bool allObjects, bool invoice, const OutputRequest &output,
                       int copies);
    void invoicesOfAllUnpaid(bool print);
    // The buyer number box holds a number; a message says why when it does not.
    bool linkNumberAcceptable();

    // Shows the buyer's state after a registration that wrote nothing:
    // all his objects when nothing was left to pay, the unpaid ones and
    // their new amounts when the amounts had changed.
    void showStateAfterStop(PaymentOutcome::Stop stop);

    std::function<void(frmVisaObjekt *)> wireObjectView_;

    // What the boxes show a buyer owes, set by a summary of his unpaid
    // objects and dropped by any other summary: the figures a registration
    // is checked against.
    struct DueShown
    {
        qint64 buyer = 0;
        PaymentAmounts amounts;
        qint64 objects = 0;
    };
    std::optional<DueShown> dueShown_;
    // A registration is running: the controls that start one are disabled
    // and a second press (or Ctrl+K) while its document is made is ignored.
    bool registering_ = false;
};

} // namespace klubbix
