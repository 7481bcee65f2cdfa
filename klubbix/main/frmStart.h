#pragma once
// The main window: the window the staff work from whenever no auction is
// open. It shows one panel at a time in its work area (auction list, new
// auction, object search, system information, news), has a menu panel on the
// left, a tool bar with the program launcher and a status bar, watches the
// internet connection and runs the shut-down sequence when it is closed.
//
// The window's parts live in several files: life cycle, layout, timer and
// shut-down here; panels, left menu and menu bar in frmStart_panels.cpp; tool
// bar and launcher in frmStart_toolbar.cpp; connection state and news in
// frmStart_internet.cpp; the auction list in frmStart_auctions.cpp.
//
// Controls keep their design names and are reachable from the other windows
// of the program, as the windows were designed.

#include <QWidget>
#include <QPointer>

#include <memory>

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QVBoxLayout;

namespace klubbix {

class InternetState;
class NewsBrowser;

class frmStart : public QWidget
{
    Q_OBJECT
public:
    explicit frmStart(QWidget *parent = nullptr);
    ~frmStart() override;

    // The main window while it exists; null before it is created and after
    // it is gone.
    static frmStart *instance();

    // --- Life cycle (frmStart.cpp) -------------------------------------------
    // False when the program ends instead (the upgrade failed on a database
    // the programs cannot work on): the window is not to be shown.
    bool Form_Load();
    // Fits the window's parts to its inner size.
    void Form_Resize();
    // The web-check timer: starts Sidvakt again on every 61st tick.
    void Timer2_Timer();
    qint16 webCheckTicks() const { return webCheckTicks_; }
    // The shut-down sequence: geometry into the settings, compaction and
    // backup as the settings ask, connection closed, settings written. Runs
    // once; later calls do nothing.
    void Form_Unload();
    // "Avsluta": the shut-down sequence, then the program ends.
    void mnuStäng_Click();

    // --- Panels, left menu and menu bar (frmStart_panels.cpp) ----------------
    // Switches to the panel "Search", "TidigareAuktioner", "NyAuktion",
    // "SystemInfo" or "WebInfo" (exact text); any other text changes nothing.
    void showFunction(const QString &inFunction);
    void HighlightMenuLabel(QLabel *label);
    void ResetMenuLabels();
    void mnuNyAuktion_Click();
    void mnuTidigareAuktioner_Click();
    void mnuUppdateraAuktionslista_Click();
    void mnuUpdates_Click();
    void mnuKarta_Click();

    // --- Tool bar and launcher (frmStart_toolbar.cpp) ------------------------
    // A click on the tool bar button at `index` (1 to 10; separators between).
    void Toolbar1_ButtonClick(int index);
    // A choice in a button's drop-down menu, by the item's (translated) text.
    void Toolbar1_ButtonMenuClick(const QString &text);
    // The button at `index`, or null for a separator or an index outside 1..10.
    QAction *ToolbarButton(int index) const;
    // The drop-down menu item whose text is `text`; null when there is none.
    QAction *ToolbarMenuItem(const QString &text) const;

    // --- Internet connection and news (frmStart_internet.cpp) ----------------
    // Replaces where the connection state comes from (tests).
    void setInternetState(std::unique_ptr<InternetState> state);
    void TimerInternetConnection_Timer();
    void TimerBrowser_Timer();
    void WebBrowser_DownloadComplete();
    void WebBrowser_NavigateError(qint64 statusCode);

    // --- Auction list (frmStart_auctions.cpp) --------------------------------
    // Rebuilds the auction list and the search panel's auction choice.
    void LaddaGamlaAuktioner();

    // --- Creating, opening, deleting and renaming auctions ---------------------
    // Creating: frmStart_newauction.cpp; opening and the hand-over to and from
    // the object list window: frmStart_open.cpp; deleting and renaming:
    // frmStart_delete.cpp (the rename dialog is frmChangeAuctionName).

    // "Starta auktionen" (and Enter in the name box): checks the new-auction
    // panel, stores the auction, makes it the open auction and shows its
    // object list window while this window hides.
    void Command1_Click();
    // "+": the date picker's date appended to the name, after two blanks.
    void Command2_Click();
    // Opens the auction of the list's current row (double click, Enter in the
    // list, "&Öppna auktion", tool bar "Öppna"): loads it into the current-
    // auction state, fills the object list window and hides this window.
    // Nothing happens when no auction row is current.
    void MSFlexGrid1_DblClick();
    // Deletes the auction of the list's current row with everything that
    // belongs to it, after a question, in one transaction.
    void DeleteAuction();
    // Shows the rename dialog for the auction of the list's current row and
    // disables this window until the dialog closes.
    void mnuChangeAuctionName_Click();
    // The name in column 1 of the list's current row, as shown (column 1 is
    // made current); the empty text when no auction row is current.
    QString SelectedAuctionName();

    // What the object list window asks of this window when it hands control
    // back (connected once per object list window).
    void ObjectList_RefreshAuctionList();
    void ObjectList_ShowAuctionListPanel();
    void ObjectList_ShowMainWindow();
    void ObjectList_FocusNewAuctionName();

private:
    // Connects the new-auction panel, the list's events and the auction
    // commands of the menu bar (called once, by the constructor).
    void connectAuctionCommands();
    void MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint &globalPos);
    // Lets the object list window hand control back to this window.
    void connectObjectList(class frmAddObject *window);

public:
    // --- End of creating, opening, deleting and renaming auctions -------------

    // ==== Object search and system information ===============================
    // (frmStart_search.cpp, frmStart_sysinfo.cpp)
    // Object search panel: "Sök nu", Enter in the search box (13), "Stoppa
    // sökning", the wildcard option, a double click on a hit, the help icon.
    void cmdSearch_Click();
    void tboxSearch_KeyPress(int keyAscii);
    void cmdAvbryt_Click();
    void checkWildcard_Click();
    void MSFlexGrid3_DblClick();
    void Picture16_Click();
    // True while a search is listing its hits.
    bool isSearchListing() const { return searchListing_; }
    // System-information panel: fills it; the links; the about box from the
    // new-auction panel's text and the menus.
    void LoadSystemInfo();
    void Label13_Click();
    void Label20_Click();
    void Label25_Click();
    void Label30_Click();
    void Label32_Click();
    void Label36_Click();
    void Label9_Click();
    void mnuOm_Click();

private:
    void connectSearchPanel();
    void connectSystemInfoPanel();
    QWidget *searchRow_ = nullptr; // the search box, auction choice and buttons
    bool searchStop_ = false;
    bool searchListing_ = false;
    bool closeAfterSearch_ = false;

public:
    // ==== End of object search and system information ========================

    // --- Controls --------------------------------------------------------------
    // The work area between the tool bar and the status bar, where the
    // menu panel, the header and the panels lie.
    QWidget *WorkArea() const { return canvas_; }

    // Menu bar, tool bar and status bar.
    QMenuBar *MenuBar = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    NewsBrowser *WebBrowser1 = nullptr; // news banner in the tool bar

    // Left menu panel.
    QFrame *MSFieldNew = nullptr;
    QLabel *LabInternetConn = nullptr;
    QLabel *lblItem1 = nullptr, *lblItem2 = nullptr, *lblItem3 = nullptr, *lblItem4 = nullptr,
           *lblItem5 = nullptr;
    QLabel *Picture4 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr, *Picture5 = nullptr,
           *Picture10 = nullptr;

    // Header.
    QFrame *Shape1 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *PictureLogga = nullptr, *Picture1 = nullptr, *Picture6 = nullptr, *picSearch = nullptr,
           *picWeb = nullptr;

    // Auction list panel.
    FlexGrid *MSFlexGrid1 = nullptr;

    // Object search panel.
    QFrame *frameSearch = nullptr;
    QLabel *Label7 = nullptr, *Label8 = nullptr, *Label27 = nullptr;
    QLineEdit *tboxSearch = nullptr;
    QComboBox *cboSearch = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdAvbryt = nullptr;
    QLabel *Picture16 = nullptr;
    QCheckBox *checkWildcard = nullptr;
    FlexGrid *MSFlexGrid3 = nullptr;

    // New-auction panel.
    QFrame *FrameNyAuktion = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *tboxNamn = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLineEdit *tboxKöpareAvgift = nullptr;
    QLineEdit *tboxMoms = nullptr;
    QLineEdit *tboxSlagavgift = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QPushButton *Command1 = nullptr;

    // System-information panel.
    QFrame *FrameSysinfo = nullptr;
    QLabel *Label12 = nullptr, *Label11 = nullptr;
    QLabel *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr,
           *Label18 = nullptr, *Label19 = nullptr, *Label34 = nullptr, *Label35 = nullptr;
    QLabel *Label22 = nullptr, *Label20 = nullptr, *Label23 = nullptr, *Label21 = nullptr,
           *Label37 = nullptr, *Label38 = nullptr, *Label24 = nullptr, *Label25 = nullptr,
           *Label13 = nullptr, *Label26 = nullptr, *LabMAC = nullptr, *Label36 = nullptr,
           *Label31 = nullptr, *Label30 = nullptr, *Label32 = nullptr;
    QLabel *LabInternetConn2 = nullptr;

    // News panel.
    QFrame *FrameBrowser = nullptr;
    NewsBrowser *WebBrowser = nullptr;
    QLabel *LabelErrConnectToWeb = nullptr;

    // Timers.
    QTimer *Timer2 = nullptr;
    QTimer *TimerInternetConnection = nullptr;
    QTimer *TimerBrowser = nullptr;

    // Menu bar.
    QAction *mnuSpråk = nullptr;
    QAction *mnuStäng = nullptr;
    QAction *mnuÖppnaAuktion = nullptr;
    QAction *mnuNyAuktion = nullptr;
    QAction *mnuTidigareAuktioner = nullptr;
    QAction *mnuTaBortAuktion = nullptr;
    QAction *mnuChangeAuctionName = nullptr;
    QAction *mnuUppdateraAuktionslista = nullptr;
    QAction *mnuUpdates = nullptr;
    QAction *mnuKarta = nullptr;
    QAction *mnuOm = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the window, part by part.
    void buildLeftMenu();
    void buildHeader();
    void buildMenuBar();
    void buildPanels();
    void buildSearchPanel();
    void buildNewAuctionPanel();
    void buildSystemInfoPanel();
    void buildNewsPanel();
    void buildToolbar();
    void buildAuctionList();
    void buildInternet();
    // Widen the auction list's and the search result's columns to their
    // contents where the window has room (the fill and every resize call
    // them).
    void fitAuctionColumns();
    void fitSearchColumns();
    // The status text of the auction list: how many auctions it shows, in
    // the chosen language's singular or plural.
    void showAuctionCount();

    // The left menu's panel name of a label or icon; empty for other widgets.
    QString menuFunctionOf(const QObject *widget) const;
    // Places a child of the work area at a design position in twips, the
    // top measured from the window's inner top edge.
    void placeTwips(QWidget *widget, int leftTwips, int topTwips) const;
    void placeStatusPanels();
    void restoreGeometryFromSettings();
    void storeGeometryInSettings();
    void startCustomerProgram();
    void mailOut();

    QWidget *canvas_ = nullptr;
    QAction *toolbarButtons_[11] = {};
    QAction *bannerAction_ = nullptr;
    std::unique_ptr<InternetState> internetState_;
    qint16 webCheckTicks_ = 0;
    bool shutDownDone_ = false;
    bool shownOnce_ = false;
    // The auction list is the panel shown, so that its refill updates the
    // status text too.
    bool auctionListShown_ = false;

    static QPointer<frmStart> instance_;
};

} // namespace klubbix
