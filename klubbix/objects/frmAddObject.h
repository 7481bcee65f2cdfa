#pragma once
// The object list window of the open auction: the grid of its objects, the
// tool bar and menus from which the clerk reaches everything that concerns
// the auction's objects and their sale, deletion of an object, reloading (by
// hand and every 36 seconds when switched on), the display language of the
// descriptions, opening an object by its number, and the status bar.
//
// One window exists at a time: the opening or creation of an auction loads it
// (Load), fills it and shows it while the main window hides. Closing it in any
// way hands control back to the main window (the signals below), empties
// gblCurrentAuction, stores the window's place in the settings and destroys
// the window; the next auction loads a new one.

#include <QKeySequence>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <functional>

class FlexGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QWidget;

namespace klubbix {

class frmVisaObjekt;

struct SavedObjectRow;

class frmAddObject : public QMainWindow
{
    Q_OBJECT
public:
    // The loaded window, or nullptr.
    static frmAddObject *Instance();
    // The loaded window; loads it (Form_Load) when none is.
    static frmAddObject *Load();

    ~frmAddObject() override;

    // --- What other windows use ---------------------------------------------

    // The next object number the window proposes; 1 when it loads.
    double objektnummer = 1;
    // Sort code the next click on each sortable column applies (FlexGrid's
    // codes: 1/2 generic, 3/4 numeric ascending/descending).
    int msGridSorteringObjekt = 4;
    int msGridSorteringSäljare = 1;
    int msGridSorteringAuktionsnr = 1;
    int msGridSorteringPris = 1;
    int msGridSorteringBetald = 1;

    FlexGrid *MSFlexGrid1 = nullptr;
    // Never shown: the proposed next number as text.
    QLineEdit *TboxObjektnr = nullptr;
    // The "Obnr:" box.
    QLineEdit *tboxTempObjektNr = nullptr;
    // Never shown: its picture is the bid icon of the grid.
    QLabel *PicBud = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QTimer *TimerReload = nullptr;

    // The bid icon (the picture of PicBud).
    QPixmap BidIcon() const;
    // Status bar panel 1 to 6 (2: auction date, 3: auction name, 4: hints,
    // 5 and 6: icons, 6 shown while a reload runs).
    QLabel *StatusPanel(int panel) const;
    void SetStatusPanelText(int panel, const QString &text);
    // The tool bar's action at a button index (1..14; separators at 6, 9, 12
    // give nullptr).
    QAction *Toolbar1Button(int index) const;
    // A menu entry by its control name ("mSpara", "mnuReloadTimer" ...).
    QAction *MenuItem(const QString &name) const;

    // Fills the grid for an auction being opened: lays out the columns, lists
    // its objects (stored descriptions, "Ja"/"Nej" in "Betalt", bid icons) and
    // proposes the whole part of the largest number plus 1 in objektnummer and
    // TboxObjektnr. `auction` need not be current yet. `progress` gets
    // "number \"description\"" now and then, for the opener's status bar.
    // False, with the failure's description in *error, when the listing
    // failed; objektnummer is then unchanged.
    bool FillForOpening(const QString &auction, const std::function<void(const QString &)> &progress,
                        QString *error);

    // Refits the grid to the window.
    void Form_Resize();
    // After a save rewrote data row `row`: widens the columns its cells
    // need more room in, never narrowing one, whatever the window's size; in
    // a window wide enough for the layout the description gives the room up.
    void FitColumnsToRow(int row);
    // Clears and reloads the whole grid for gblCurrentAuction with the
    // descriptions in `inLang` ("LANG_1" as stored, "LANG_2".."LANG_5" through
    // the dictionary), and proposes the largest number rounded (halves to
    // even) plus 1.
    void laddaOmMsflexgrid(const QString &inLang);

public Q_SLOTS:
    // Reload in Swedish with the busy panel.
    void mnuReload_Click();
    // Delete the selected object after a question.
    void Command5_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();
    // "Visa objekt" and Enter in the "Obnr:" box.
    void Command18_Click();
    void TimerReload_Timer();
    void Toolbar1_ButtonClick(int index);
    void mSpara_Click();

public:
    // Menu "Stäng": close the window.
    void mStäng_Click();

Q_SIGNALS:
    // The object gblCurrentObjectNumber is to be shown in the object view
    // (double click, Enter in the grid, "Obnr:", "Visa Objekt"). The window
    // answers it itself: it opens the view and stays disabled until the view
    // closes.
    void objectViewRequested();
    // Handing control back to the main window. Close step 1: the main window
    // refills its auction list (hiding its grid meanwhile).
    void auctionListRefreshRequested();
    // Close step 2: the main window shows its auction-list panel and itself.
    void auctionListPanelRequested();
    // "Avsluta" and "Ny Auktion...": show the main window.
    void mainWindowRequested();
    // "Ny Auktion...": the focus into the main window's new-auction name box.
    void newAuctionNameFocusRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void giveDescriptionTheRest(int W);
    frmAddObject();
    void Form_Load();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                         const QKeySequence &shortcut = {}, bool enabled = true);

    void MSFlexGrid1_KeyDown(int key);
    void MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint &globalPos);
    void MSFlexGrid1_MouseMove();
    void Form_MouseMove();
    void tbTaBort_Click();
    void DeleteSelectedObject(const std::function<bool(const QString &number)> &confirm);
    // Tool bar "Ny Kund": Customer for the next free customer number.
    void StartCustomerForNewCustomer();

    // --- Windows of other areas, opened from here -------------------------------
    // "Nytt Objekt": the new-object dialog beside this window.
    void OpenNewObject();
    // The new-object dialog stored an object: its row joins the list.
    void NewObjectSaved(const SavedObjectRow &row);
    // objectViewRequested: the object view for gblCurrentObjectNumber; this
    // window is disabled until the view closes.
    void OpenObjectView();
    // After a save in `view`, the saved object's row here is rewritten.
    void KeepRowUpToDate(frmVisaObjekt *view);
    // "Betalning" and "Betalning av objekt...": the payment desk beside this
    // window, which stays usable.
    void OpenPaymentDesk();
    // "Kassa rapport...": the cash-desk report beside this window.
    void OpenCashReport();
    // "Anbud" and "Förhandsbud...": the advance-bid window beside this one,
    // which is disabled until that window asks for it again.
    void OpenAdvanceBids();
    // The advance-bid window changed the bids of an object: its row.
    void AdvanceBidsChanged(double objectNumber);
    // "Telefonbud...": the telephone-bid window, modal.
    void OpenTelephoneBids();
    // "Visa Kunder", "Registrerade kunder..." and "Ny kund...": the customer
    // list beside this window.
    void OpenCustomerList();
    // "Sök objekt..." and "Sök...": the object search beside this window.
    void OpenObjectSearch();
    // "Utskrift auktionslistor..." (modal) and the tool bar's "Skriv ut"
    // (beside this window, which stays disabled until the dialog closes).
    void OpenAuctionLists(bool modal);
    // "Utskrift etiketter...": the label window, modal.
    void OpenLabels();
    // "Om Klubbix...": the about box, modal.
    void mOm_Click();
    // A window that disabled this one has closed (or asks for it).
    void EnableAgain();
    // Windows that work on the open auction close with it, before the
    // auction is forgotten.
    void CloseAuctionWindows();
    void ShowDescriptionsIn(const QString &inLang);
    void mnuReloadTimer_Click(bool checked);
    void mNyAktion_Click();
    // Menu "Ändra objektnummer": the renumbering dialog for
    // gblCurrentObjectNumber, modal; it reloads the list after a change.
    void cmdAndraObjektnummer_Click();
    // Menu "Inställningar...": the settings window, modal.
    void mInställningar_Click();
    // Menu "Karta...": the function map, modal, with this window's place green.
    void mnuKarta_Click();
    void tbAvsluta_Click();
    void StoreGeometry();
    void RunCloseSteps();
    bool hasObjectRows() const;
    void setObjectNumber(double number);

    QWidget *Picture1 = nullptr;
    QLabel *labHeading = nullptr;
    QLabel *labObnr = nullptr;
    QPushButton *Command18 = nullptr;
    QPushButton *Command19 = nullptr;
    QMenu *mnuRedigera = nullptr;
    QLabel *panels_[6] = {};
    QAction *toolbarButtons_[15] = {};
    bool closeStepsDone_ = false;
    bool reloading_ = false;
};

} // namespace klubbix
