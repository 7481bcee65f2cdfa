#pragma once
// The settings window: the fees and web flags of the auction open in the
// object list, the program settings of the settings record, and the names of
// the four description languages, edited together and stored together by
// "Spara/stäng". Besides the save it offers the object log's path and
// clearing, help texts, the fax service's page and the function map.
//
// The object list is disabled while the window is open and enabled again on
// every way out.

#include "shared/data/stores/AuctionStore.h"
#include "shared/data/stores/LanguageNameStore.h"
#include "shared/ui/StoredBoxes.h"

#include <vector>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class ClickLabel;
class FocusTextBox;
class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace klubbix {

// The fax service's web page, opened by the link on the tab "Fax".
inline constexpr const char *kFaxServiceUrl = "https://www.interfax.net";
// The file name "Lägg till" puts after the chosen folder.
inline constexpr const char *kLogFileName = "logfil_för_klubbix.txt";

class frmInstallningar : public QDialog
{
    Q_OBJECT
public:
    // Opens the window for the open auction: modal (the object list's menu
    // command) or beside its opener (tool bar). `opener` is disabled until
    // the window closes. The modal form returns when the window has closed;
    // the other returns the open window.
    static frmInstallningar *Open(QWidget *opener, bool modal);
    // The open window, or null.
    static frmInstallningar *Instance();

    explicit frmInstallningar(QWidget *opener = nullptr);
    ~frmInstallningar() override;

    // True while the window runs modally.
    bool isShownModally() const { return modal_; }

    // --- Tab "Div inst." -----------------------------------------------------
    FocusTextBox *tboxMoms = nullptr;
    FocusTextBox *tboxKöpareAvg = nullptr;
    FocusTextBox *tboxSlagavgift = nullptr;
    QComboBox *cboFonter = nullptr;
    QLabel *labFonttext = nullptr;
    QLabel *labFonter = nullptr;
    QCheckBox *chbFet = nullptr;
    QCheckBox *chbKursiv = nullptr;
    QLineEdit *tboxLägstaAnbudsPris = nullptr;
    QLineEdit *tboxLägstaAnbudsHöjning = nullptr;
    QLineEdit *tboxAntalKvitton = nullptr;
    QCheckBox *CheckWWW = nullptr;
    QCheckBox *CheckFinish = nullptr;
    QPlainTextEdit *tboxAnbud = nullptr;
    QLineEdit *tboxDDSProcent = nullptr;
    QLineEdit *tboxDDSKronor = nullptr;
    ClickLabel *Picture18 = nullptr; // help: fees
    ClickLabel *Picture6 = nullptr;  // help: bid-only objects
    ClickLabel *Picture7 = nullptr;  // help: receipts
    ClickLabel *Picture8 = nullptr;  // help: print style

    // --- Tab "Auktionist uppgifter" ---------------------------------------------
    QLineEdit *tboxFöretagsNamn = nullptr; // hidden
    QLineEdit *tboxHuvudansvarig = nullptr;
    QLineEdit *tboxAdress = nullptr;
    QLineEdit *tboxPostnr = nullptr;
    QLineEdit *tboxOrt = nullptr;
    QLineEdit *tboxTelefonnr = nullptr;
    QLineEdit *tboxFax = nullptr;
    QLineEdit *tboxRegnr = nullptr; // hidden

    // --- Tab "Säkerhet" ----------------------------------------------------------
    QLineEdit *tboxLogPath = nullptr;
    // The drive and folder lists of the original, as one folder tree.
    QTreeView *Dir1 = nullptr;
    QFileSystemModel *dirModel = nullptr;
    QPushButton *Command3 = nullptr; // "Sök..."
    QPushButton *Command5 = nullptr; // "Rensa log..."
    QPushButton *Command7 = nullptr; // "Lägg till"

    // --- Tab "Språkadministration" ----------------------------------------------
    QComboBox *cboChooseLang = nullptr;
    std::array<QLineEdit *, 4> tboxLANG{}; // tboxLANG_1 .. tboxLANG_4
    QPushButton *Command10 = nullptr;      // "Språklista..."

    // --- Tab "Databas" ---------------------------------------------------------------
    QCheckBox *checkKomprimering = nullptr;
    QCheckBox *checkBackup = nullptr;
    QLabel *labSökvägTillBackup = nullptr;

    // --- Tab "Kvitto-texter" -----------------------------------------------------
    QCheckBox *CheckAnvTemplateKvitto = nullptr;
    std::array<QLineEdit *, 9> tboxTextTillKöpare{}; // tboxTextTillKöpare1 .. 9

    // --- Tab "E-post" -------------------------------------------------------------
    QLineEdit *tboxEpost = nullptr;
    QLineEdit *TboxSMTPserver = nullptr;
    QPlainTextEdit *tboxMailSignatur = nullptr;

    // --- Tab "Fax" -----------------------------------------------------------------
    ClickLabel *Label35 = nullptr; // the fax service's address

    // --- Tab "Kostnader" --------------------------------------------------------
    QCheckBox *checkDefaultKostnadForSaljareUse = nullptr;
    QLineEdit *tboxDefaultKostnadForSaljare = nullptr;
    QLineEdit *tboxDefaultKostnadForSaljareTxt = nullptr;
    QLabel *labDefaultKostnad = nullptr;     // "exkl.moms"
    QLabel *labDefaultKostnadTxt = nullptr;  // "Beskrivning"

    // --- Tab "Office" ----------------------------------------------------------------
    std::array<QLineEdit *, 10> TboxText{}; // TboxTextA .. J
    std::array<QLineEdit *, 10> TboxPath{}; // TboxPathA .. J, read-only

    // --- Tab "Provision(minimi)" ------------------------------------------------
    QCheckBox *CheckMinimiProvisionIsActive = nullptr;
    QLineEdit *TboxMinimiProvision = nullptr;
    QLabel *labMinimiProvision = nullptr;     // "För säljar-provision som understiger"
    QLabel *labMinimiProvisionMoms = nullptr; // "exkl.moms"

    QTabWidget *SSTab1 = nullptr;
    QPushButton *Command1 = nullptr; // "Spara/stäng"
    QPushButton *Command2 = nullptr; // "Stäng"
    QAction *mnuSparaStäng = nullptr;
    QAction *mnuStäng = nullptr;
    QAction *mnuKarta = nullptr;

    // The shown Office template paths, in order A to J.
    static QString OfficeTemplatePath(int index);

public:
    // Handlers, named after their controls (plain members: moc reads only
    // ASCII names).

    // "Spara/stäng": checks everything, then stores everything and closes.
    // False when a check refused or a write failed (the window stays open).
    bool Command1_Click();
    void Command2_Click();
    void mnuSparaStäng_Click();
    void mnuStäng_Click();
    void mnuKarta_Click();

    void tboxMoms_LostFocus();
    void tboxSlagavgift_LostFocus();
    void tboxKöpareAvg_LostFocus();
    void CheckWWW_Click();
    void CheckFinish_Click();
    void checkDefaultKostnadForSaljareUse_Click();
    void CheckMinimiProvisionIsActive_Click();
    void cboFonter_Click(int index);
    void SSTab1_Click(int index);

    void Command7_Click();
    void Command3_Click();
    void Command5_Click();
    void Label35_Click();
    void Picture18_Click();
    void Picture6_Click();
    void Picture7_Click();
    void Picture8_Click();

    // The window closes by any way: the object list is enabled again.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void buildMenus();
    QWidget *buildGeneralTab();
    QWidget *buildAuctioneerTab();
    QWidget *buildSecurityTab();
    QWidget *buildLanguageTab();
    QWidget *buildDatabaseTab();
    QWidget *buildReceiptTab();
    QWidget *buildMailTab();
    QWidget *buildFaxTab();
    QWidget *buildCostTab();
    QWidget *buildOfficeTab();
    QWidget *buildCommissionTab();

    // Fills every control from its store; false (with the message shown)
    // when something could not be read, and the save is then not offered.
    bool Form_Load();
    // The checks of the save in their order; false after showing the first
    // refusal with the focus in its box.
    bool CheckEntries();
    // The boxes whose values go into text fields of the settings record.
    std::vector<StoredBox> storedBoxes() const;
    // Shows the database folder beside the backup caption.
    void ShowBackupFolder();
    void ShowFolderOf(const QString &path);
    // Whether the user changed `control` in this window: it holds another
    // value than the load showed.
    bool changedHere(const QWidget *control) const;

    // The auction row and the language names as the boxes show them, as a
    // save writes them (the fees' empty boxes as 0).
    AuctionSettingsRow auctionFromWindow() const;
    LanguageNames namesFromWindow() const;
    // Shows the auction row as stored (the fees of the open auction follow
    // it), and the names; each becomes what the next save compares with.
    void showAuction(const AuctionSettingsRow &stored);
    void showNames(const LanguageNames &stored);
    // The save of the auction row and the names; false after its message
    // when nothing could be stored.
    bool saveAuctionAndNames();

    QPointer<QWidget> opener_;
    // The open auction's row and the language names as this window loaded
    // them (the fees as the auction was opened with them) and showed them:
    // a save writes only what changed since. No auction row was loaded when
    // none is open.
    std::optional<AuctionSettingsRow> loadedAuction_;
    AuctionSettingsRow shownAuction_;
    LanguageNames loadedNames_;
    LanguageNames shownNames_;
    // What each control showed when the load ended.
    QHash<const QWidget *, QString> shownAtLoad_;
    bool modal_ = false;
    bool loaded_ = false;
};

} // namespace klubbix
