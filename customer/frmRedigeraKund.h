#pragma once
// The customer window: one customer of the register with his costs in one
// auction. It loads him, moves between customers, saves him, and offers the
// country-code list and the minimum-commission note, lists his activity and
// prints his card, label and number sheet, and sends him an e-mail or a fax
// through the outside e-mail program, with a small editor and preview of the
// message and his invoice attached, and Office letters made for him.

#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/ui/BoxFields.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QFrame;
class QTabWidget;
class QTextBrowser;
class QToolButton;
struct OutputRequest;

namespace customer {

// "Faktura <auction>.xlsx" (the first word translated), with the characters
// a file name cannot hold and leading dots replaced by "_".
QString InvoiceFileName(const QString &auction);

// One e-mail address and nothing more: one "@" with text on both sides, no
// blanks, quotes, commas, semicolons, angle brackets or control characters.
bool IsSingleMailAddress(const QString &address);
// A fax number as typed: digits, blanks and + - ( ), at least one digit.
bool IsFaxNumber(const QString &number);

// The address label's lines: attention and number, name, company, each line
// of the address, post code and town, country.
QStringList AddressLabelLines(const CustomerRecord &row);

class frmRedigeraKund : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmRedigeraKund(QWidget *parent = nullptr);
    ~frmRedigeraKund() override;

    enum class LoadResult { Show, EndProgram, NoDatabase };
    // The start-up: connection, settings, translation, the command line
    // (`arguments`: the program's arguments after its own path), the lists,
    // the customer and the auction. EndProgram when the program is to end
    // without showing the window (no argument); NoDatabase when it ends so
    // after saying why it cannot use the database.
    LoadResult Form_Load(const QStringList &arguments);

    // --- Loading -------------------------------------------------------------
    void LoadCustomer(const QString &customerNumber, const QString &auctionName);
    // Whether exactly the customer of that number exists; false, after a
    // message, for a text that is no customer number or a failing query.
    bool CustomerExists(const QString &customerNumber);
    void ClearCustomerFields();
    void LoadAuctionFees();
    void EnableOrDisableFieldInSendTab();

    // --- Navigation ----------------------------------------------------------
    // 0 after a message when the text is no customer number or the query fails.
    qint64 NextExistingCustomerNumber(const QString &customerNumber);
    qint64 PreviousExistingCustomerNumber(const QString &customerNumber);

    // --- Saving --------------------------------------------------------------
    void SaveNewCustomer();
    void UpdateCustomer();
    // Says that the costs were not saved: no auction has the window's auction name.
    void costsNotSaved();

    // --- Activity list -------------------------------------------------------
    // Empties the grid and sets its columns and header.
    void ReDimFlexGrid1();
    void AddRowToFlexGrid1(const QStringList &cells);
    void cmdShowActivity_Click();

    // --- Printing ------------------------------------------------------------
    void Command1_Click();  // customer card, printed
    void Picture4_Click();  // customer card, shown
    void Command10_Click(); // address label
    void Picture8_Click();  // customer-number sheet

    // --- Sending ---------------------------------------------------------------
    void Command3_Click(); // e-mail
    void Command2_Click(); // fax
    void AttachSelectedFile();
    // The chosen file's full path; empty when cancelled.
    QString SelectFile(const QString &defaultExt, const QString &dialogTitle);
    void Picture22_Click();
    void Picture23_Click();
    // The open-file dialog of the attachment; tests replace it.
    static std::function<QString(QWidget *parent, const QString &title)> OpenFileDialog;

    // --- Message editor ------------------------------------------------------
    void Command9_Click(); // bold
    void Command8_Click(); // italic
    void Command4_Click(); // remove the formatting tags
    void Label37_Click();  // the hyperlink dialog
    // Puts the link in place of the message's selection and selects from its
    // start as many characters as were selected, and seven more.
    void InsertHyperlink(const QString &url, const QString &text);
    // Rewrites the preview file and shows it.
    void UpdateEmailPreview();
    void Label30_Click(); // preview on or off
    void Command6_Click(); // print the preview
    static QString PreviewFilePath();

    // --- Invoice ---------------------------------------------------------------
    void Command5_Click();  // save and attach the invoice
    void Picture20_Click(); // show the invoice

    // --- Office letters --------------------------------------------------------
    void Label38_Click();                 // the Office panel on or off
    void LabCloseOffice_Click();          // hide the panel
    void LabStartaOfficeFunction_Click(); // make the chosen letter
    // The address block of the letters, from the boxes as they stand.
    QStringList OfficeAddressBlock() const;
    // The auction whose costs the window shows and saves; empty = none.
    QString auctionName() const { return m_auctionName; }

    // Handlers, named after their control and event.
    void cboAuktion_Click();
    void cmdRensa_Click();
    void Command13_Click();
    void cmdSpara_Click();
    void cmdStäng_Click();
    void Picture12_Click();
    void Picture13_Click();
    void Picture15_Click();
    void Picture16_Click();
    void tboxSaljnr_Enter();
    void CountryCodeLabel_Click();
    void Label5_Click();
    void SSTab1_Click();
    void tboxProvision_KeyUp();

    // Controls, named as the window names them.
    QLabel *labAktionsnrText = nullptr;
    QToolButton *Picture15 = nullptr;
    QToolButton *Picture12 = nullptr;
    QLineEdit *tboxSaljnr = nullptr;
    QToolButton *Picture13 = nullptr;
    QToolButton *Picture16 = nullptr;
    QToolButton *Picture8 = nullptr;
    QComboBox *cboAuktion = nullptr;
    QLabel *Label38 = nullptr;
    QFrame *PicOfficeFunctions = nullptr;
    QRadioButton *Option[10] = {};
    QLabel *LabStartaOfficeFunction = nullptr;
    QLabel *LabCloseOffice = nullptr;

    QLineEdit *tboxAttension = nullptr;
    QLineEdit *tboxFöretag = nullptr;
    QLineEdit *tboxFörnamn = nullptr;
    QLineEdit *tboxEfternamn = nullptr;

    QTabWidget *SSTab1 = nullptr;
    QPlainTextEdit *tboxAdress = nullptr;
    QLineEdit *tboxPostnr = nullptr;
    QLineEdit *tboxOrt = nullptr;
    QComboBox *tboxCountry = nullptr;
    QLabel *Label14 = nullptr;
    QLineEdit *tboxTelefonnr = nullptr;
    QLabel *labFax = nullptr;
    QLineEdit *tboxMobilnr = nullptr;
    QLabel *Label24 = nullptr;
    QLineEdit *tboxTelearb = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *tboxFaxnr = nullptr;
    QToolButton *Picture23 = nullptr;
    QLineEdit *tboxEpost = nullptr;
    QCheckBox *check_SEND_EMAIL = nullptr;
    QComboBox *Combo1 = nullptr;
    QPlainTextEdit *tboxOvrigt = nullptr;
    QLineEdit *tboxpersonnr = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *tboxProvision = nullptr;
    QLineEdit *tboxSlagavgift = nullptr;
    QCheckBox *CheckPublishOnWWW = nullptr;

    QGroupBox *Frame2 = nullptr;
    QLabel *LabFakturerad = nullptr;
    QLineEdit *tboxStadning = nullptr;
    QLineEdit *tboxFörskott = nullptr;
    QLineEdit *tboxFrakt = nullptr;
    QLabel *Label17 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *tboxKost1text = nullptr;
    QLineEdit *tboxKost1 = nullptr;
    QLineEdit *tboxKost2text = nullptr;
    QLineEdit *tboxKost2 = nullptr;
    QLineEdit *tboxKost3text = nullptr;
    QLineEdit *tboxKost3 = nullptr;
    QCheckBox *checkKatalog = nullptr;

    QPushButton *cmdRensa = nullptr;
    QPushButton *cmdEtikett = nullptr;
    QPushButton *cmdSkrivUt = nullptr;
    QToolButton *Picture4 = nullptr;

    QCheckBox *CheckBuyObject = nullptr;
    QCheckBox *CheckSoldObject = nullptr;
    QCheckBox *CheckBid = nullptr;
    QPushButton *cmdShowActivity = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;

    // The send tab.
    QLineEdit *TboxFrom = nullptr;
    QLineEdit *TboxSMTPserver = nullptr;
    QLabel *Label29 = nullptr;
    QLineEdit *TboxTo = nullptr;
    QLabel *Label36 = nullptr;
    QLineEdit *TboxSubject = nullptr;
    QLineEdit *TboxAttach = nullptr;
    QLabel *Label33 = nullptr;
    QToolButton *Picture5 = nullptr;
    QToolButton *Picture22 = nullptr;
    QPlainTextEdit *txtMessage = nullptr;
    QPushButton *Command5 = nullptr;
    QToolButton *Picture20 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command4 = nullptr;
    QLabel *Label37 = nullptr;
    QLabel *Label30 = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;
    QPushButton *Command6 = nullptr;
    QAction *mnuBold = nullptr;
    QAction *mnuItalic = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;

    QPushButton *Command13 = nullptr;
    QPushButton *cmdSpara = nullptr;
    QPushButton *cmdStäng = nullptr;

    QAction *prevCust = nullptr;
    QAction *nextCust = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildNumberRow();
    QWidget *buildNameBlock();
    QWidget *buildInfoTab();
    QGroupBox *buildCostFrame();
    QWidget *buildSendTab();
    QWidget *buildActivityTab();
    void markLastActivityRow(bool unpaid);
    void send(bool fax);
    void fillSendTab();
    void fillMessage();
    void wrapSelection(const QString &open, const QString &close);
    void txtMessage_Changed();
    QString invoicePath() const;
    bool writeInvoice(const OutputRequest &request);
    void buildMenu();
    void buildOfficePanel();
    void fillOfficePanel();

    void fillCustomer(const CustomerRecord &row);
    // Empties the cost boxes and shows `costs` there over the proposed own
    // cost, as a load does.
    void fillCosts(const std::optional<CustomerCosts> &costs);
    // Remembers him as stored and as the boxes show him now, for the next
    // save to write only what changes from here.
    void rememberShown(const CustomerRecord &stored, const std::optional<CustomerCosts> &storedCosts);
    // After a save that was written: reads him back and, where the row
    // differs from what the save left (`expected`: what was stored with what
    // the save wrote), shows him as stored. `expectedCosts` is nullopt when
    // no costs were written.
    void showSaved(const CustomerRecord &expected, const std::optional<CustomerCosts> &expectedCosts);
    // Reads him and his costs as stored and shows them; false after a
    // message when they cannot be read or he is gone.
    bool showStored(qint64 number);
    // The boxes as a save would write them (empty amounts as 0).
    CustomerRecord customerAsWritten(qint64 number) const;
    CustomerCosts costsAsWritten() const;
    // Says which fields another workstation changed, with the values stored.
    void tellStale(const CustomerRecordStore::SaveResult &result);
    void setCostControlsEnabled(bool enabled);
    void fillStartLists();
    // The category list as the database holds it now.
    void readCategoryList();
    void fillAuctionCombo();
    void moveTo(qint64 number);
    std::optional<qint64> neighbour(const QString &customerNumber, bool above);
    // The customer's boxes and his cost boxes with their fields and labels.
    std::vector<BoxField<CustomerRecord>> customerBoxes() const;
    std::vector<BoxField<CustomerCosts>> costBoxes() const;
    // The boxes a save checks: every one (`all`, a new customer), or those
    // whose fields the clerk changed since the window showed him.
    QList<QWidget *> typedBoxes(bool all) const;
    bool hasApostrophe(const QList<QWidget *> &typed) const;
    CustomerRecord customerFromWindow(qint64 number) const;
    CustomerCosts costsFromWindow() const;
    void showMessage(const QString &text, int icon, const QString &title = QString());

    QString m_auctionName;
    // The customer the fields show: set by a load that found him and by a
    // save; empty while the window shows nobody.
    std::optional<qint64> m_shownCustomer;
    // What a save compares with: him and his costs as stored when the window
    // showed him, and the boxes as a save would have written them then.
    struct Shown {
        CustomerRecord stored;
        CustomerRecord shown;
        std::optional<CustomerCosts> storedCosts;
        CustomerCosts shownCosts;
    };
    std::optional<Shown> m_loaded;
    QList<QLabel *> m_costLabels;
    QList<QLabel *> m_countryCodeLabels;
};

} // namespace customer
