#pragma once
// The object view: one object of the open auction while it is sold. The clerk
// sees and edits its hammer price, buyer, paid state and buy-back with the
// fees the buyer pays on top (VAT, buyer's fee, hammer fee, droit de suite),
// saves it, steps through the auction's objects from the keyboard, and takes
// a bidder over from the bid panel (valid advance bids, reserve, direct
// winning bid). An icon opens a layer with the object's telephone bids.
//
// One window exists at a time. The opener sets gblCurrentObjectNumber and
// calls Open(); moving to another object reloads the same window.
//
// The number of the object shown is the one the last load read
// (LoadedObjectNumber). The number box TboxObjektnr only navigates: the clerk
// may overwrite it to jump, but the save, the object-log entry, the row of
// the object list, the telephone-bid layer and the extra description and
// picture windows always work on the loaded object.
//
// The view knows nothing of the object list window. Whoever opens it wires
// two things: setListRowWriter, which rewrites the saved object's row in the
// list (RewriteObjectListRow, ObjectListGrid.h), and the signal closed(),
// after which the list is enabled again.
//
// The files: frmVisaObjekt.cpp (the window), frmVisaObjekt_load.cpp (loading
// and fees), frmVisaObjekt_save.cpp (saving, closing), frmVisaObjekt_keys.cpp
// (navigation, keyboard flow, focus, seller check), frmVisaObjekt_bids.cpp
// (bid panel, transfer, telephone-bid layer) and frmVisaObjekt_receipts.cpp
// (small and cash receipts).

#include "klubbix/objects/ObjectListGrid.h"
#include "shared/core/Money.h"

#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace klubbix {

struct CashSaleRequest;
struct BookedCashSale;

// One valid advance bid as the bid panel lists it.
struct PanelBid {
    QString customer;   // `anbud`.`kundnr` as stored
    QString amountText; // `anbud`.`pris` as stored
    bool alternative = false;
};

// The valid advance bids on the object `number` of `auction`, in the order
// they were stored: every ordinary bid, and every alternative bid unless its
// bidder has bought, in this auction, the object the bid is linked to. Bids
// count only while the object itself exists. False, with the database's
// description in *error, when a query failed.
bool ReadValidBids(const QString &auction, double number, QList<PanelBid> *bids, QString *error);

class frmVisaObjekt : public QMainWindow
{
    Q_OBJECT
public:
    // The open view, or nullptr.
    static frmVisaObjekt *Instance();
    // Shows the object gblCurrentObjectNumber: loads a new view, or moves the
    // open one there (asking "Spara ändringarna?" first when it holds unsaved
    // edits). Returns the view, or nullptr when the object could not be
    // loaded: that view closes by itself (emitting closed()) once control
    // returns to the event loop.
    static frmVisaObjekt *Open();

    ~frmVisaObjekt() override;

    // Rewrites the object list's row of a saved object, as stored; a list
    // without it gives it one. `listedAs`, when given, is the number the
    // view showed the object under before it was renumbered at another
    // workstation: its row follows it. Returns false with a description when
    // the list cannot show the object; the save then reports it (the object
    // is stored all the same).
    using ListRowWriter = std::function<bool(const ObjectRow &row, bool hasAdvanceBids,
                                             std::optional<double> listedAs, QString *error)>;
    void setListRowWriter(ListRowWriter writer);

    // The number of the object the view shows; nullopt before a load has
    // succeeded.
    std::optional<double> LoadedObjectNumber() const { return loadedNumber_; }

    // True while the view holds no unsaved edit.
    bool bSparat = false;
    // `droitdesuit` of the loaded row: the recalculation reads it, not checkDDS.
    QString DROITDESUITE;

    // --- Controls (named as the window designs them) -------------------------

    QSlider *Slider1 = nullptr;
    QLabel *Picture3 = nullptr; // previous object
    QLineEdit *TboxObjektnr = nullptr;
    QLabel *Picture1 = nullptr; // next object
    QLabel *labObjektnr = nullptr;
    QToolButton *cmdExtraText = nullptr;
    QToolButton *cmdPicture = nullptr;

    QPlainTextEdit *tboxBeskrivning = nullptr;
    QLabel *Label7 = nullptr; // "SäljareNr"
    QLineEdit *tboxSäljare = nullptr;
    QLineEdit *tboxKassa = nullptr;
    QLineEdit *tboxSkick = nullptr;
    QComboBox *cboCategory = nullptr;
    QLineEdit *TboxStartPrice = nullptr;
    QLineEdit *tboxUtropspris = nullptr;
    QLineEdit *tboxBevakning = nullptr;
    QCheckBox *CheckTyp = nullptr;
    QFrame *picobjektTyp = nullptr;
    QLabel *labobjektTyp = nullptr;
    QCheckBox *checkDDS = nullptr;
    QCheckBox *checkÅterköp = nullptr;
    QLabel *Picture8 = nullptr;

    QLineEdit *tboxPrisIKr = nullptr;
    QLabel *labMoms = nullptr;
    QLineEdit *tboxMoms = nullptr;
    QLabel *labKöpareAvg = nullptr;
    QLineEdit *tboxKöpareAvg = nullptr;
    QLabel *labSlagavgift = nullptr;
    QLineEdit *tboxSlagAvgift = nullptr;
    QLabel *labDDS = nullptr;
    QLineEdit *tboxDroitDeSuit = nullptr;
    QLabel *labPrisInkmoms = nullptr;
    QLineEdit *tboxPrisInkMoms = nullptr;
    QLineEdit *tboxAuktionsnr = nullptr;
    QRadioButton *optJa = nullptr;
    QRadioButton *optNej = nullptr;
    QPushButton *cmdRäknaOm = nullptr; // hidden

    // Bid panel ("Notarieruta").
    QLabel *Picture2 = nullptr; // bid icon
    QLabel *labAnbud = nullptr;
    QPushButton *cmdAnbud = nullptr; // hidden
    FlexGrid *MSFlexGrid1 = nullptr;
    QLabel *Label11 = nullptr;
    QLineEdit *tboxLägstaVinnandeBud = nullptr;
    QLabel *Picture6 = nullptr;
    QPushButton *Command3 = nullptr; // "<<  Överför data"
    QLabel *FlexGridUserImg = nullptr;
    QLabel *FlexGridUserImgAlternativbud = nullptr;
    QLabel *imgBidLow = nullptr;
    QLabel *imgBidHeigh = nullptr;
    QLabel *PicTelefonbud = nullptr;
    QFrame *LayerTelefonbud = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr; // "Stäng" on the layer
    QLabel *LabTelefonbud = nullptr;

    QCheckBox *CheckTabStandard = nullptr;
    QCheckBox *CheckPrintKvittoSmall = nullptr;
    QPushButton *Command1 = nullptr; // "Spara"
    QPushButton *Command2 = nullptr; // "Kvitto F9"
    QPushButton *cmdStäng = nullptr;
    QLabel *Picture7 = nullptr;
    QPushButton *CmdPrintKvittoSmallStandardPrinter = nullptr;
    QPushButton *Command10 = nullptr;

    QAction *mnuSpara = nullptr;
    QAction *mnuStäng = nullptr;
    QAction *mnuNästaObjekt = nullptr;
    QAction *mnuFöregåendeObjekt = nullptr;
    QAction *mnuKvittoTillSkrivare = nullptr;
    QAction *mnuKvittoTillExcel = nullptr;
    QAction *mnuKarta = nullptr;

    // --- Handlers (plain members: moc does not take the window's Swedish
    // names; connections use member-function pointers) ------------------------

    // Loads the object gblCurrentObjectNumber of gblCurrentAuction and ends
    // clean (bSparat true, "Spara" disabled). On a failure it shows why and
    // closes the view (without the save question); false then.
    bool Form_Load();
    // Recomputes the fee boxes and the total from the price box; false when
    // the price is no number or the fees cannot be computed (reported).
    bool cmdRäknaOm_Click();

    // The save. It computes the fees and the total from the price as it
    // stands, and checks what the clerk changed in this window (a value he
    // did not touch is stored as it was, whatever it holds). True when the
    // object's row was written; false when a check refused it, the clerk
    // cancelled it or the update failed, and the view then stays unsaved.
    bool Command1_Click();
    void mnuSpara_Click();
    void cmdStäng_Click();
    void mnuStäng_Click();

    void mnuNästaObjekt_Click();
    void mnuFöregåendeObjekt_Click();
    void Picture1_Click();
    void Picture3_Click();
    void Slider1_Click();

    void cmdAnbud_Click();
    void visaBevakning();
    void MSFlexGrid1_DblClick();
    void Command3_Click();
    void PicTelefonbud_Click();
    void Label9_Click();

    void Picture6_Click();
    void Picture7_Click();
    void Picture8_Click();
    void cmdExtraText_Click();
    void cmdPicture_Click();
    // "SäljareNr": the seller picker, which writes into tboxSäljare.
    void Label7_Click();
    void mnuKarta_Click();

Q_SIGNALS:
    // The view has closed (whatever closed it): the object list is to be
    // enabled again.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cashReceipt(bool print);
    // A cash receipt on a lot whose sale was booked before (`booked`, as
    // ReadBookedCashSale read it): says so, with its receipt number, and
    // delivers that receipt again when the clerk wants, on the printer he
    // then chooses unless `printerChosen`.
    // Reads whether the lot's sale is booked already and, when it is (or the
    // read failed), tells the clerk so (bookedBefore): true when told.
    bool tellIfBookedBefore(const CashSaleRequest &request, bool print, bool printerChosen);
    void bookedBefore(CashSaleRequest request, BookedCashSale &booked, bool print, bool printerChosen);
    // A booked sale's receipts delivered; the next object once the printer
    // had them.
    void deliverCashReceipts(const CashSaleRequest &request, BookedCashSale &booked, bool print);
    void smallReceipt(const QString &printer, const QString &pdfFile);
    enum class Move { Previous, Next, Slider, Typed };

    frmVisaObjekt();
    void buildWindow();
    void buildMenus();
    void connectHandlers();
    void centreOnScreen();
    void forgetInstance();

    // Loading (frmVisaObjekt_load.cpp).
    // Form_Load, of the object whose row is `rowId` when given (whatever its
    // number has become) instead of gblCurrentObjectNumber.
    bool loadObject(std::optional<qint64> rowId);
    bool failLoad(const QString &message);
    // The fees and the total of the price box as the recalculation computes
    // them, with its messages and, with `askRoyalty`, the royalty settings'
    // notices; nullopt when they cannot be computed (said).
    std::optional<ObjectFees> feesOfPrice(bool askRoyalty);
    void showFees(const ObjectFees &fees);
    // The fields of `row` the clerk can change, in their boxes (the price
    // and the fees apart).
    void showStoredFields(const ObjectRow &row);
    void applyTabOrder(bool standard);
    void showBidOnlyWarning(bool shown);

    // Saving (frmVisaObjekt_save.cpp).
    // What the clerk can change, as the boxes show it: the save writes the
    // fields that differ from what they showed after the load (or the last
    // save), so that what another workstation changed in the others stays.
    struct ShownFields {
        QString description, buyer, price, seller, estimate, reserve, till, startPrice, condition, category;
        bool paid = false, buyBack = false, bidOnly = false, droitDeSuite = false;
        bool operator==(const ShownFields &) const = default;
    };
    ShownFields shownFields() const;
    // The save. With `bookSale` it is a cash sale: the buyer and the price
    // are held as loaded (the object is sold as the view shows it), and
    // `bookSale` runs in the save's transaction once the object is written,
    // before the commit; false there (the reason in *error, said unless it
    // is empty) undoes the save.
    using SaleBooking = std::function<bool(QString *error)>;
    bool save(const SaleBooking &bookSale = {});
    // A lot deleted at another workstation since it was shown: said, and
    // the view keeps showing it marked gone, with nothing left to save.
    void showDeletedElsewhere();
    // The Enter chain's save: a lot deleted elsewhere has nothing left to
    // save, and the chain goes on past it.
    bool chainSave();
    // Marks the view as showing a lot that is gone (its boxes read-only,
    // "Spara" disabled), or as showing a stored one.
    void showGone(bool gone);
    // "#Nr 12": the caption of the number shown (gblCurrentObjectNumber).
    static QString numberCaption();
    // After a save refused because another workstation changed what it
    // wrote: says what is stored now, and shows it.
    void showChangedElsewhere(const QList<StaleColumn> &stale);
    // After a refusal that showed the stored lot: the focus in the price
    // box, selected, as after a load.
    void focusAsAfterLoad();
    // After a save that wrote `expected`: a change another workstation made
    // to another field is shown, and becomes what the next save compares
    // with (the object loaded again where it changes the price or fees, or
    // its number).
    void showStoredRow(const ObjectRow &expected);
    // The object list's row of the lot stored as `row` (listRowWriter_);
    // `listedAs` as ListRowWriter has it.
    void rewriteListRow(const ObjectRow &row, std::optional<double> listedAs = std::nullopt);

    // Runs a handler of the clerk's key or click. When it showed a message
    // box, the view is the clerk's again afterwards (without a window manager
    // nobody gives it the activation back), and the box the focus is in
    // stands with its whole text selected: what the clerk types next
    // replaces the text a box was about (a refused buyer, a number with no
    // object) instead of being added to it.
    void afterBoxes(const std::function<void()> &handler);
    // The focus back into `box`, its whole text selected; the control the
    // focus leaves on the way does not act on it (it was not the clerk who
    // left it). After a refusal, and after any box (afterBoxes).
    void sendBack(QWidget *box);

    // Navigation and keys (frmVisaObjekt_keys.cpp).
    void moveTo(Move move);
    bool enterPressed(QWidget *control);
    void gotFocus(QWidget *control);
    // The box's focus colour goes in every case; what the box does when the
    // clerk leaves it (recalculate, cash sale, seller check) only when
    // `leftByClerk`.
    void lostFocus(QWidget *control, bool leftByClerk);
    void markUnsaved();
    // The seller box's check: an empty box or an existing customer passes
    // (the number rewritten without leading zeros); anything else is refused
    // with its message, the box emptied where the check says so. True when
    // it passed.
    bool sellerCheck();
    void CheckTabStandard_Click();
    void CheckPrintKvittoSmall_Click();

    // Receipts of an object sold without a buyer number
    // (frmVisaObjekt_receipts.cpp): the small receipt on the default printer
    // or after the printer dialog; the cash receipt printed (F9: the object
    // saved as paid, a receipt number, the income booked, the next object) or
    // shown (F11: no income, the view stays).
    void CmdPrintKvittoSmallStandardPrinter_Click();
    void Command10_Click();
    void Command2_Click();
    void mnuKvittoTillSkrivare_Click();
    void mnuKvittoTillExcel_Click();
    void CheckTyp_Click();

    // Bid panel (frmVisaObjekt_bids.cpp).
    void layOutBidGrid();
    void fillTelephoneLayer();

    std::optional<double> loadedNumber_;
    // The object's row as the last load (or save) found it stored, and what
    // the boxes showed then: a save writes what changed since.
    ObjectRow loadedRow_;
    ShownFields shown_;
    // Set by a save until the stored row has been shown (or a load came).
    bool refreshPending_ = false;
    bool loadFailed_ = false;
    // The lot shown was deleted at another workstation (showDeletedElsewhere).
    bool objectGone_ = false;
    bool translated_ = false;
    // Set while the view puts the focus somewhere after a reload, so that the
    // box losing it does not act on the object just loaded (it still gives
    // up its focus colour).
    bool movingFocus_ = false;
    bool settingSlider_ = false;
    // Bid rows of the panel (0 for the reserve-only panel).
    int panelBidRows_ = 0;
    // The focusable controls in the window's designed order.
    QList<QWidget *> designOrder_;
    ListRowWriter listRowWriter_;
};

} // namespace klubbix
