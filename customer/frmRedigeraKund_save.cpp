// Saving the customer shown: a new one is inserted, an existing one updated,
// each with his costs in the window's auction, in one transaction.

#include "customer/frmRedigeraKund.h"

#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace customer {

namespace {

QString flag(const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

void zeroIfEmpty(std::initializer_list<QLineEdit *> boxes)
{
    for (QLineEdit *box : boxes)
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
}

const QString kIllegalCharacter = QStringLiteral("Olovligt tecken har används: '");
const QString kIllegalDigit = QStringLiteral("Olovligt tecken har används som 'siffra': '");
const QString kUnknownCategory = QStringLiteral("Den kategori som du angett finns inte registrerad. Du måste välja "
                                                "en kategori från listan. Sparning avbruten!");

} // namespace

bool frmRedigeraKund::hasApostrophe() const
{
    const QChar apostrophe = u'\'';
    // Two groups, each tested as one; the number box and the category are
    // not among them.
    const QStringList first{tboxAttension->text(), tboxFöretag->text(),   tboxFörnamn->text(),
                            tboxEfternamn->text(), tboxAdress->toPlainText(), tboxPostnr->text(),
                            tboxOrt->text(),       tboxpersonnr->text(),  tboxTelefonnr->text(),
                            tboxCountry->currentText(), tboxMobilnr->text()};
    const QStringList second{tboxTelearb->text(),   tboxFaxnr->text(),     tboxEpost->text(),
                             tboxOvrigt->toPlainText(), tboxSlagavgift->text(), tboxStadning->text(),
                             tboxFörskott->text(),  tboxProvision->text(), tboxFrakt->text(),
                             tboxKost1text->text(), tboxKost1->text(),     tboxKost2text->text(),
                             tboxKost2->text(),     tboxKost3text->text(), tboxKost3->text(),
                             tboxpersonnr->text()};
    return first.join(QString()).contains(apostrophe) || second.join(QString()).contains(apostrophe);
}

CustomerRecord frmRedigeraKund::customerFromWindow(qint64 number) const
{
    CustomerRecord c;
    c.number = number;
    c.attension = tboxAttension->text();
    c.foretagsnamn = tboxFöretag->text();
    c.fornamn = tboxFörnamn->text();
    c.efternamn = tboxEfternamn->text();
    c.adress = tboxAdress->toPlainText();
    c.postnr = tboxPostnr->text();
    c.ort = tboxOrt->text();
    c.personnr = tboxpersonnr->text();
    c.telefonnr = tboxTelefonnr->text();
    c.mobilnr = tboxMobilnr->text();
    c.telearb = tboxTelearb->text();
    c.faxnr = tboxFaxnr->text();
    c.epost = tboxEpost->text();
    c.kundtyp = Combo1->currentText();
    c.ovrigt = tboxOvrigt->toPlainText();
    c.provision = tboxProvision->text();
    c.slagavgift = tboxSlagavgift->text();
    c.publishOnWww = flag(CheckPublishOnWWW);
    c.sendEmail = flag(check_SEND_EMAIL);
    c.land = tboxCountry->currentText();
    return c;
}

CustomerCosts frmRedigeraKund::costsFromWindow() const
{
    CustomerCosts c;
    c.stadning = tboxStadning->text();
    c.forskott = tboxFörskott->text();
    c.frakt = tboxFrakt->text();
    c.kost1 = tboxKost1->text();
    c.kost1Text = tboxKost1text->text();
    c.kost2 = tboxKost2->text();
    c.kost2Text = tboxKost2text->text();
    c.kost3 = tboxKost3->text();
    c.kost3Text = tboxKost3text->text();
    c.payedCatalogue = flag(checkKatalog);
    return c;
}

void frmRedigeraKund::cmdSpara_Click()
{
    const QString typed = tboxSaljnr->text();
    if (!ParseCustomerNumber(typed)) {
        // The same message a load gives; nothing is saved under a text that
        // is no customer number.
        CustomerExists(typed);
        return;
    }
    if (!CustomerExists(typed)) {
        SaveNewCustomer();
        return;
    }
    // A number typed without Enter that belongs to another customer would
    // write this window over him.
    if (m_shownCustomer != ParseCustomerNumber(typed)) {
        showMessage(Translate(QStringLiteral("Kundnumret tillhör en annan kund än den som visas. Tryck Enter i "
                                             "rutan för kundnummer för att visa honom. Sparning avbruten!")),
                    QMessageBox::Information);
        return;
    }
    UpdateCustomer();
}

void frmRedigeraKund::SaveNewCustomer()
{
    if (hasApostrophe()) {
        showMessage(Translate(kIllegalCharacter), QMessageBox::Critical);
        return;
    }
    const std::initializer_list<QLineEdit *> amounts{tboxSlagavgift, tboxStadning, tboxFörskott, tboxFrakt,
                                                     tboxKost1,      tboxKost2,    tboxKost3};
    for (QLineEdit *amount : amounts) {
        if (!IsDigitsOnly(amount->text())) {
            showMessage(Translate(kIllegalDigit), QMessageBox::Critical);
            return;
        }
    }
    zeroIfEmpty({tboxProvision});
    if (!IsSwedishNumber(tboxProvision->text())) {
        showMessage(Translate(kIllegalDigit), QMessageBox::Critical);
        return;
    }
    zeroIfEmpty(amounts);
    const std::optional<qint64> number = ParseCustomerNumber(tboxSaljnr->text());
    if (!number) {
        showMessage(Translate(QStringLiteral("Felaktigt kundnr angivet!")), QMessageBox::NoIcon);
        return;
    }

    using CustomerRecordStore::InsertOutcome;
    const DbResult<InsertOutcome> inserted = CustomerRecordStore::InsertCustomer(
        gblConnection(), customerFromWindow(*number), m_auctionName, costsFromWindow());
    if (!inserted) {
        showMessage(inserted.errorText(), QMessageBox::NoIcon);
        return;
    }
    switch (*inserted) {
    case InsertOutcome::Inserted:
    case InsertOutcome::InsertedWithoutCosts:
        // The window now shows him: the next save updates him.
        m_shownCustomer = number;
        if (*inserted == InsertOutcome::InsertedWithoutCosts)
            costsNotSaved();
        return;
    case InsertOutcome::NumberTaken:
        showMessage(Translate(QStringLiteral("Det finns redan en kund med detta kundnr!")),
                    QMessageBox::Information);
        return;
    case InsertOutcome::NoSuchCategory:
        showMessage(Translate(kUnknownCategory), QMessageBox::Information, QStringLiteral("INFO"));
        return;
    }
}

void frmRedigeraKund::UpdateCustomer()
{
    WaitCursor wait;
    if (hasApostrophe()) {
        showMessage(Translate(kIllegalCharacter), QMessageBox::Critical);
        return;
    }
    zeroIfEmpty({tboxSlagavgift, tboxStadning, tboxFörskott, tboxProvision, tboxFrakt, tboxKost1, tboxKost2,
                 tboxKost3});
    // The own costs and the provision may carry decimals here; the other
    // amounts are whole kronor.
    bool valid = true;
    for (QLineEdit *box : {tboxKost3, tboxKost2, tboxKost1, tboxProvision})
        valid = valid && IsSwedishNumber(box->text());
    for (QLineEdit *box : {tboxFrakt, tboxFörskott, tboxStadning, tboxSlagavgift})
        valid = valid && IsDigitsOnly(box->text());
    if (!valid) {
        showMessage(Translate(kIllegalDigit), QMessageBox::Critical, QStringLiteral("Olovligt tecken"));
        return;
    }
    const std::optional<qint64> number = ParseCustomerNumber(tboxSaljnr->text());
    if (!number) {
        showMessage(Translate(QStringLiteral("Felaktigt kundnr angivet!")), QMessageBox::NoIcon);
        return;
    }
    const DbResult<CustomerRecordStore::CostsOutcome> updated = CustomerRecordStore::UpdateCustomer(
        gblConnection(), customerFromWindow(*number), m_auctionName, costsFromWindow());
    if (!updated)
        showMessage(updated.errorText(), QMessageBox::NoIcon);
    else if (*updated == CustomerRecordStore::CostsOutcome::NoSuchCategory)
        showMessage(Translate(kUnknownCategory), QMessageBox::Information);
    else if (*updated == CustomerRecordStore::CostsOutcome::NoSuchAuction)
        costsNotSaved();
}

void frmRedigeraKund::costsNotSaved()
{
    showMessage(Translate(QStringLiteral("Kunden är sparad, men inte hans kostnader: det finns ingen auktion med "
                                         "namnet")) +
                    QStringLiteral(" \"") + m_auctionName + QStringLiteral("\"."),
                QMessageBox::Information);
}

void frmRedigeraKund::tboxProvision_KeyUp()
{
    const QString text = tboxProvision->text();
    if (!text.contains(u'.'))
        return;
    tboxProvision->setText(QString(text).replace(u'.', u','));
    tboxProvision->setCursorPosition(tboxProvision->text().size());
}

} // namespace customer
