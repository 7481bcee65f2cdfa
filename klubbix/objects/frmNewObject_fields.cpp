// The new-object dialog's entry fields: customer names while typing, the
// checks when the buyer, seller and number boxes are left, the seller picker,
// the description proposal, the dictionary check with its translation
// preview, the price box's focus rules, help and the dictionary link.

#include "klubbix/objects/frmNewObject.h"

#include "klubbix/customers/frmSaljare.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/modLanguage.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/MoveFocus.h"
#include "shared/data/stores/CustomerNameReads.h"
#include "shared/data/stores/ObjectStore.h"

#include <QCheckBox>
#include <QLabel>

#include <utility>

namespace klubbix {

namespace {

// The customer number a box's text names; nullopt for anything but digits
// or a number too large to be one.
std::optional<qint64> customerNumber(const QString &text)
{
    const QString trimmed = frmNewObject::TrimBlanks(text);
    if (trimmed.isEmpty() || !IsDigitsOnly(trimmed))
        return std::nullopt;
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Runs a leaving check unless one is running already: the focus that a check
// gives back to its box leaves another box, whose check must wait for the
// clerk.
class CheckGuard
{
public:
    explicit CheckGuard(bool &flag) : flag_(flag), owner_(!flag) { flag_ = true; }
    ~CheckGuard()
    {
        if (owner_)
            flag_ = false;
    }
    bool owner() const { return owner_; }

private:
    bool &flag_;
    bool owner_;
};

// "%" and "_" typed in a description are letters, not patterns.
QString likePrefix(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return escaped + u'%';
}

} // namespace

// --- Customer numbers -------------------------------------------------------------

std::optional<bool> frmNewObject::CustomerExists(const QString &number, QString *error)
{
    const std::optional<qint64> customer = customerNumber(number);
    if (!customer)
        return false;
    return ::CustomerExists(*customer, error);
}

bool frmNewObject::ShowCustomerName(const QString &number, QLabel *label, QString *error)
{
    const std::optional<qint64> customer = customerNumber(number);
    if (!customer)
        return true;
    const DbResult<std::optional<CustomerName>> found = CustomerNameReads::Read(gblConnection(), *customer);
    if (!found) {
        *error = found.errorText();
        return false;
    }
    if (found->has_value()) {
        label->setText((*found)->firstName + u' ' + (*found)->surname);
        setTextColor(label, kNameBlue);
    }
    return true;
}

void frmNewObject::CustomerNameWhileTyping(FocusTextBox *box, QLabel *label, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    label->setText(Translate(QStringLiteral("Kund saknas...")));
    setTextColor(label, Qt::black);
    const QString text = box->text();
    if (text.isEmpty() || !IsDigitsOnly(text))
        return;
    QString error;
    if (!ShowCustomerName(text, label, &error)) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // The database answers again: a number it could not give yet comes now.
    ProposeMissingNumber(false);
}

void frmNewObject::tboxAuktionsnr_KeyUp(int key) { CustomerNameWhileTyping(tboxAuktionsnr, labKöpare, key); }

void frmNewObject::tboxSäljare_KeyUp(int key) { CustomerNameWhileTyping(tboxSäljare, labSäljare, key); }

void frmNewObject::tboxAuktionsnr_KeyPress(int character)
{
    if (character != FocusTextBox::kEnter)
        return;
    const QString trimmed = TrimBlanks(tboxAuktionsnr->text());
    if (trimmed.isEmpty()) {
        Command2_Click();
        return;
    }
    // Letters never name a customer; nothing is saved.
    if (!IsDigitsOnly(trimmed)) {
        MsgBox(Translate(QStringLiteral("Ett felaktigt värde har angetts som 'Kundnr'")), QMessageBox::NoIcon,
               QString(), QMessageBox::Ok, this);
        return;
    }
    QString error;
    const std::optional<bool> exists = CustomerExists(trimmed, &error);
    if (!exists) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    if (!*exists) {
        RefuseUnknownCustomer(tboxAuktionsnr, Translate(QStringLiteral("Det finns ingen kund med detta 'Kundnr'")));
        return;
    }
    SetBackColor(tboxAuktionsnr, kWhite);
    Command2_Click();
}

void frmNewObject::tboxAuktionsnr_LostFocus()
{
    CheckGuard guard(checking_);
    if (!guard.owner() || closing_)
        return;
    const QString trimmed = TrimBlanks(tboxAuktionsnr->text());
    if (trimmed.isEmpty())
        return;
    if (trimmed.contains(u'\'')) {
        Refuse(tboxAuktionsnr, Translate(QStringLiteral("Ett olovligt tecken har används: '")),
               QStringLiteral("Olovligt tecken"), QMessageBox::Critical);
        return;
    }
    // Letters never name a customer: refused as a wrong customer number,
    // emptied, as the lookup of such a text fails.
    if (!IsDigitsOnly(trimmed)) {
        EmptyAndRefuse(tboxAuktionsnr, Translate(QStringLiteral("Ett felaktigt värde har angetts som 'Kundnr'")));
        return;
    }
    QString error;
    const std::optional<bool> exists = CustomerExists(trimmed, &error);
    if (!exists) {
        // The look-up failed (the server cut, the file locked): whether the
        // customer exists is not known, so the number typed stays for the
        // clerk's next try.
        Refuse(tboxAuktionsnr, error, QString(), QMessageBox::NoIcon);
        return;
    }
    if (!*exists)
        RefuseUnknownCustomer(tboxAuktionsnr, Translate(QStringLiteral("Det finns ingen kund med detta 'Kundnr'")));
    SetBackColor(tboxAuktionsnr, kWhite);
}

void frmNewObject::tboxSäljare_LostFocus()
{
    CheckGuard guard(checking_);
    if (!guard.owner() || closing_)
        return;
    const QString trimmed = TrimBlanks(tboxSäljare->text());
    if (trimmed.isEmpty())
        return;
    if (trimmed.contains(u'\'')) {
        Refuse(tboxSäljare, Translate(QStringLiteral("Ett olovligt tecken har används: '")), QString(),
               QMessageBox::Critical);
        return;
    }
    if (!IsDigitsOnly(trimmed)) {
        MsgBox(Translate(QStringLiteral("Ett olovligt tecken har används: '")), QMessageBox::Information, QString(),
               QMessageBox::Ok, this);
        SendFocusBack(tboxSäljare);
        return;
    }
    QString error;
    const std::optional<bool> exists = CustomerExists(trimmed, &error);
    if (!exists) {
        // The look-up failed (the server cut, the file locked): whether the
        // customer exists is not known, so the number typed stays for the
        // clerk's next try.
        Refuse(tboxSäljare, error, QString(), QMessageBox::NoIcon);
        return;
    }
    if (!*exists)
        RefuseUnknownCustomer(tboxSäljare, Translate(QStringLiteral("Det finns ingen kund med detta 'KundNr'")));
    SetBackColor(tboxSäljare, kWhite);
}

void frmNewObject::tboxSäljare_GotFocus()
{
    // Errors here are of no interest to the clerk: the name simply stays.
    if (!tboxSäljare->text().isEmpty()) {
        QString ignored;
        ShowCustomerName(tboxSäljare->text(), labSäljare, &ignored);
    }
    // The box's whole text is selected as the clerk comes in, by
    // SelectOnEntry (given it with the window).
}

void frmNewObject::Command15_Click() { frmSaljare::OpenFrom(this); }

// --- Description ------------------------------------------------------------------

void frmNewObject::tboxBeskrivning_KeyPress(int character) { lastDescriptionKey_ = character; }

void frmNewObject::tboxBeskrivning_Change()
{
    const QString text = tboxBeskrivning->text();
    if (!CheckBeskrivning->isChecked() || lastDescriptionKey_ == FocusTextBox::kBackspace || text.contains(u'\'')
        || text.isEmpty())
        return;
    const int caret = tboxBeskrivning->cursorPosition();
    const DbResult<std::optional<QString>> found =
        ObjectStore::ProposeDescription(gblConnection(), gblCurrentAuction, likePrefix(text));
    if (!found) {
        MsgBox(found.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    if (found->has_value()) {
        const QString proposal = **found;
        tboxBeskrivning->setText(proposal);
        // The proposed rest is selected, so that typing on replaces it.
        const int end = int(tboxBeskrivning->text().size());
        const int from = qMin(caret, end);
        tboxBeskrivning->setSelection(from, qMin(100, end - from));
    }
}

void frmNewObject::tboxBeskrivning_LostFocus()
{
    CheckGuard guard(checking_);
    if (!guard.owner() || closing_)
        return;
    QString text = tboxBeskrivning->text();
    text.remove(u'\'');
    text = TrimBlanks(text);
    if (text != tboxBeskrivning->text())
        tboxBeskrivning->setText(text);

    if (checkOrdlista->isChecked()) {
        const QStringList words = text.split(u' ');
        for (const QString &piece : words) {
            const QString word = TrimBlanks(piece);
            // Two blanks in a row leave an empty piece, which is no word.
            if (word.isEmpty() || IsSwedishNumber(word))
                continue;
            QString error;
            const bool known = WordInDictionary(word, &error);
            if (!error.isEmpty()) {
                MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
                return;
            }
            if (known)
                continue;
            const QString question = Translate(QStringLiteral("Ordet")) + QStringLiteral(" \"") + word
                + QStringLiteral("\" ") + Translate(QStringLiteral("saknas i ordlistan. Vill du lägga till ordet?"));
            if (MsgBox(question, QMessageBox::NoIcon, QString(), QMessageBox::Yes | QMessageBox::No, this)
                    == QMessageBox::Yes
                && AddWordOpener)
                AddWordOpener(word);
        }
    }
    FillTranslationPreview();
}

void frmNewObject::FillTranslationPreview()
{
    const std::pair<QLabel *, const char *> previews[] = {
        {labLANG_2, "LANG_2"}, {labLANG_3, "LANG_3"}, {labLANG_4, "LANG_4"}, {labLANG_5, "LANG_5"}};
    const QString description = tboxBeskrivning->text();
    for (const auto &[label, column] : previews) {
        QString error;
        QString translated = TranslateDescription(description, QString::fromLatin1(column), &error);
        if (!error.isEmpty()) {
            MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            return;
        }
        if (!translated.isEmpty())
            translated[0] = translated[0].toUpper();
        label->setText(translated);
    }
}

// --- Object number ------------------------------------------------------------------

void frmNewObject::TboxObjektnr_LostFocus()
{
    CheckGuard guard(checking_);
    if (!guard.owner() || closing_)
        return;
    const QString trimmed = TrimBlanks(TboxObjektnr->text());
    if (trimmed.isEmpty())
        return;
    const std::optional<double> number = TypedObjectNumber();
    if (!number) {
        SetBackColor(TboxObjektnr, kWhite);
        return;
    }
    const DbResult<qint64> taken = ObjectStore::CountObjectsWithNumber(gblConnection(), gblCurrentAuction, *number);
    if (!taken) {
        // The database did not answer (the server cut, the disk full):
        // whether the number is free is not known, so the number typed stays
        // for the clerk's next try, and the save checks it again.
        Refuse(TboxObjektnr, taken.errorText(), QString(), QMessageBox::NoIcon);
        return;
    }
    if (*taken == 0) {
        SetBackColor(TboxObjektnr, kNumberGreen);
        return;
    }
    RefuseTakenNumber();
}

void frmNewObject::TboxObjektnr_GotFocus()
{
    // The proposal comes selected, so that a number typed replaces it.
    if (TboxObjektnr->text().isEmpty() && ProposeMissingNumber(false))
        TboxObjektnr->selectAll();
}

// The number in the object box; a point typed as the decimal sign is read as
// the comma ("10.1" is 10,1) and the box then shows the comma. No number, or
// one that cannot name an object ("-5", "1e308"): the message shows, the box
// takes the focus and nullopt comes back.
std::optional<double> frmNewObject::TypedObjectNumber()
{
    QString shown = TboxObjektnr->text();
    shown.replace(u'.', u',');
    const std::optional<double> number = ParseObjectNumber(shown);
    // Only numbers every form of an object number can write: no sign, no
    // exponent, no digits beyond what the shown form keeps.
    if (!number || !IsShowableObjectNumber(*number)) {
        MsgBox(Translate(QStringLiteral("Objektnummer måste vara numeriskt. Använd decimaltal för A,B,C-nummer. "
                                        "Ex. 10,1")),
               QMessageBox::Information, QString(), QMessageBox::Ok, this);
        SendFocusBack(TboxObjektnr);
        return std::nullopt;
    }
    if (shown != TboxObjektnr->text())
        TboxObjektnr->setText(shown);
    return number;
}

// --- Price -----------------------------------------------------------------------

void frmNewObject::tboxPrisIKr_GotFocus() { tboxPrisIKr->setSelection(0, qMin(7, int(tboxPrisIKr->text().size()))); }

void frmNewObject::tboxPrisIKr_LostFocus()
{
    if (closing_ || checking_)
        return;
    if (!checkTABOrdning->isChecked())
        MoveFocus(tboxAuktionsnr);
}

// --- Help and links ----------------------------------------------------------------

void frmNewObject::Picture9_Click()
{
    MsgBox(Translate(QStringLiteral("För att kunna spara ett objekt måste det finnas någon sorts 'beskrivning' och "
                                    "ett 'pris'. Det går inte att spara undan ett objekt med ett 'Kundnr' som inte "
                                    "tidigare registrerats.")),
           QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

void frmNewObject::Label13_Click()
{
    if (DictionaryEditorOpener)
        DictionaryEditorOpener();
}

} // namespace klubbix
