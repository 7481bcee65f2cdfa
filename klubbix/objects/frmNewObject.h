#pragma once
// The new-object dialog: registers the objects of the open auction one after
// another with all their fields. It runs beside the object list window (not
// modal). A save checks the fields, writes one object-log entry, inserts one
// row into `objekt` in a transaction, hands the stored object to the object
// list (objectSaved) and prepares the boxes for the next object: the seller,
// the bid-only flag, the start price and the category stay, the number box
// proposes the next number.
//
// While the clerk types, the buyer and seller boxes show the customer's name,
// leaving them refuses numbers of no registered customer, the description
// box proposes earlier descriptions of the auction, leaving it checks its
// words against the description dictionary and previews it in the four
// dictionary languages, and leaving the number box refuses a number that is
// no number or is taken.

#include <QColor>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FlexGrid;
struct ObjectRow;
class FocusTextBox;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace klubbix {

// The object a save has stored, in the form the object list's new row shows.
struct SavedObjectRow {
    QString number;      // the number box's text with "." read as "," ("10,1")
    double value = 0;    // the stored objektnr
    QString seller;      // the seller box's text, untrimmed
    QString description;
    QString buyer;       // the buyer box's text
    QString price;       // the price box's text
    bool paid = false;   // "Ja" chosen
    bool bidOnly = false;
};

// Appends the stored object to the object list's grid as the dialog's own
// simple row (no category, number format, paid colour or bid mark; the
// list's reload draws those): the header captions and column widths are set
// anew, `formResize` (the list window's Form_Resize) runs between the
// widths, the row is added with blue text when the object is bid-only, and
// the grid is sorted on the number column, highest first.
void AddSavedObjectRow(FlexGrid &grid, const SavedObjectRow &row, const std::function<void()> &formResize);

class frmNewObject : public QWidget
{
    Q_OBJECT
public:
    // Shows the dialog beside `objectList`, loading it when it is not open;
    // an open dialog is brought to the front. Closing the dialog enables
    // `objectList` again.
    static frmNewObject *Open(QWidget *objectList = nullptr);
    // The open dialog, or null.
    static frmNewObject *Instance();

    // Windows of other rooms that the dialog opens. Tests replace them.
    // The add-word window for a word missing from the dictionary, modal; the
    // dictionary check goes on with its next word when it returns.
    static std::function<void(const QString &word)> AddWordOpener;
    // The dictionary editor, modal ("Språklista..."); nothing while unset.
    // Opens the real editor unless a test replaced it.
    static std::function<void()> DictionaryEditorOpener;
    // Prints the label of a stored object (its number as shown, "10,1"):
    // the label window beside this dialog prints it. "Spara/skriv ut
    // etikett..." only saves while unset.
    static std::function<void(const QString &number)> LabelPrinter;

    ~frmNewObject() override;

    // --- Colours of the boxes ---------------------------------------------------
    static inline const QColor kRefused{255, 0, 0};
    static inline const QColor kWhite{255, 255, 255};
    static inline const QColor kNumberGreen{192, 255, 192};
    static inline const QColor kNameBlue{0, 0, 255};

    // The lengths of the reserve and start-price boxes; the object import
    // holds its sheet's columns to them too.
    static constexpr int kReserveLength = 8;
    static constexpr int kStartPriceLength = 30;

    // --- Controls ---------------------------------------------------------------
    QLabel *Label12 = nullptr;
    QLabel *Label11 = nullptr;
    QCheckBox *CheckBeskrivning = nullptr;
    QCheckBox *checkTABOrdning = nullptr;
    QCheckBox *checkOrdlista = nullptr;
    QCheckBox *checkSäljareSaknas = nullptr;

    QLabel *Label1 = nullptr;
    FocusTextBox *TboxObjektnr = nullptr;
    QToolButton *Command17 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *labSäljare = nullptr;
    FocusTextBox *tboxSäljare = nullptr;
    QToolButton *Command15 = nullptr;
    QLabel *Label2 = nullptr;
    FocusTextBox *tboxBeskrivning = nullptr;
    QLabel *Label4 = nullptr;
    FocusTextBox *tboxPrisIKr = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *labKöpare = nullptr;
    FocusTextBox *tboxAuktionsnr = nullptr;
    QLabel *Label5 = nullptr;
    QRadioButton *optNej = nullptr;
    QRadioButton *optJa = nullptr;

    FocusTextBox *tboxBevakninspris = nullptr;
    FocusTextBox *tboxUtropspris = nullptr;
    FocusTextBox *TboxStartPrice = nullptr;
    FocusTextBox *tboxSkick = nullptr;
    QComboBox *cboCategory = nullptr;
    QCheckBox *CheckTyp = nullptr;
    QCheckBox *Check1 = nullptr;

    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Picture9 = nullptr;

    QLabel *labLANG_1_txt = nullptr;
    QLabel *labLANG_2_txt = nullptr;
    QLabel *labLANG_3_txt = nullptr;
    QLabel *labLANG_4_txt = nullptr;
    QLabel *labLANG_2 = nullptr;
    QLabel *labLANG_3 = nullptr;
    QLabel *labLANG_4 = nullptr;
    QLabel *labLANG_5 = nullptr;
    QLabel *Label13 = nullptr;
    QPushButton *Command3 = nullptr;

    // The background colour of a box (for the checks' red and white).
    static QColor BackColor(const QWidget *box);
    static void SetBackColor(QWidget *box, const QColor &color);
    // The text without blanks at either end (line breaks and tabs are part of
    // what was typed and stay).
    static QString TrimBlanks(const QString &text);

public Q_SLOTS:
    // --- Saving -------------------------------------------------------------------
    // "Spara/nästa objekt...", and Enter in the flags, the reserve, the price
    // and the estimate: the save. True when the object was stored.
    bool Command2_Click();
    // "Spara/skriv ut etikett...": the save, then the label of the stored
    // number; nothing is printed when the save refused or failed.
    void Command1_Click();
    // "Nästa lediga objektnummer...": the auction's highest number plus 1
    // (decimals carried), "1" for an auction without objects.
    void Command17_Click();
    // "Stäng".
    void Command3_Click();

    // --- Entry fields -------------------------------------------------------------
    void tboxAuktionsnr_KeyUp(int key);
    void tboxAuktionsnr_KeyPress(int character);
    void tboxAuktionsnr_LostFocus();
    // The seller picker, beside this window, which is disabled meanwhile.
    void Command15_Click();
    void tboxBeskrivning_KeyPress(int character);
    void tboxBeskrivning_Change();
    void tboxBeskrivning_LostFocus();
    void TboxObjektnr_LostFocus();
    void TboxObjektnr_GotFocus();
    void tboxPrisIKr_GotFocus();
    void tboxPrisIKr_LostFocus();
    void Label13_Click();
    void Picture9_Click();

public:
    // (Not slots: the meta-object compiler reads only ASCII names.)
    void tboxSäljare_KeyUp(int key);
    void tboxSäljare_LostFocus();
    void tboxSäljare_GotFocus();

Q_SIGNALS:
    // An object was stored: the object list adds its row (AddSavedObjectRow).
    void objectSaved(const SavedObjectRow &row);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmNewObject();
    void buildWindow();
    void Form_Load();

    // The save's checks and its writing, without the label print.
    bool Save();
    bool CheckCustomerFields();
    // The object the boxes describe, as the store adds it.
    ObjectRow NewObjectRow(double number, const QString &paid, const QString &droit, const QString &type) const;
    // The taken number's refusal: the message, then the next free number.
    void RefuseTakenNumber();
    // Puts the next free number into the number box; false when the database
    // did not answer (the reason shown when `sayFailure`), the box then left
    // as it was.
    bool ProposeNextFreeNumber(bool sayFailure);
    // An empty number box that the dialog could not fill (opened, or a taken
    // number refused, while the database did not answer) gets the next free
    // number once the database answers: at the save, when the clerk enters
    // the box, and with the first customer name the database gives. True
    // when the box needs none or got it.
    bool ProposeMissingNumber(bool sayFailure);
    void PrepareForNextObject(double stored);

    // Paints `box` red, shows the message, sends the focus back to `box` (its
    // text selected) and paints it `after`.
    void Refuse(QLineEdit *box, const QString &message, const QString &title, QMessageBox::Icon icon,
                const QColor &after = kWhite);
    // A customer-number box whose text can name no customer: red, emptied and
    // focused before the message (no icon, no title), white again after it.
    void EmptyAndRefuse(QLineEdit *box, const QString &message);
    // A customer-number box naming no customer: red while the message (critical,
    // "Info") shows, then emptied, focused and white again.
    void RefuseUnknownCustomer(QLineEdit *box, const QString &message);
    // The customer's "förnamn efternamn" in `label` in blue when `number`
    // names one; the label stays as it is otherwise. False on a failure,
    // with its description in *error.
    bool ShowCustomerName(const QString &number, QLabel *label, QString *error);
    void CustomerNameWhileTyping(FocusTextBox *box, QLabel *label, int key);
    // Whether the customer `number` (digits) is registered; nullopt on a
    // failure, with its description in *error.
    std::optional<bool> CustomerExists(const QString &number, QString *error);
    std::optional<double> TypedObjectNumber();
    void FillTranslationPreview();
    void FillCategories();

    QPointer<QWidget> objectList_;
    // Character code of the last key typed in the description box.
    int lastDescriptionKey_ = 0;
    // A leaving check is running: the focus it moves back must not start the
    // check of the box it leaves.
    bool checking_ = false;
    bool closing_ = false;
    // The last proposal of the next free number failed.
    bool proposalMissing_ = false;
    // The number of the object the last save stored, as shown.
    QString lastStoredNumber_;

    static QPointer<frmNewObject> instance_;
};

} // namespace klubbix
