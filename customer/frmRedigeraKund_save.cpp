// Saving the customer shown: a new one is inserted, an existing one updated,
// each with his costs in the window's auction, in one transaction.

#include "customer/frmRedigeraKund.h"

#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/data/stores/RowEdit.h"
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

// An empty amount is saved as 0, the box showing it (UpdateCustomer): what a
// save writes for the boxes as they stand.
void zeroEmptyAmounts(std::initializer_list<QString *> amounts)
{
    for (QString *amount : amounts)
        if (amount->isEmpty())
            *amount = QStringLiteral("0");
}

// A field as the window labels it, translated.
QString labelOf(CustomerRecordStore::CustomerField field)
{
    using R = CustomerRecord;
    if (field == &R::attension)
        return Translate(QStringLiteral("Attn."));
    if (field == &R::foretagsnamn)
        return Translate(QStringLiteral("Företag"));
    if (field == &R::fornamn || field == &R::efternamn)
        return Translate(QStringLiteral("Namn"));
    if (field == &R::adress)
        return Translate(QStringLiteral("Adress"));
    if (field == &R::postnr)
        return Translate(QStringLiteral("Postnr"));
    if (field == &R::ort)
        return Translate(QStringLiteral("Ort"));
    if (field == &R::personnr)
        return Translate(QStringLiteral("Personnr"));
    if (field == &R::telefonnr)
        return Translate(QStringLiteral("Telefonnr"));
    if (field == &R::mobilnr)
        return Translate(QStringLiteral("Mobilnr"));
    if (field == &R::telearb)
        return Translate(QStringLiteral("Telearb"));
    if (field == &R::faxnr)
        return Translate(QStringLiteral("Faxnr"));
    if (field == &R::epost)
        return Translate(QStringLiteral("Epost"));
    if (field == &R::kundtyp)
        return Translate(QStringLiteral("Kategori"));
    if (field == &R::ovrigt)
        return Translate(QStringLiteral("Övrigt"));
    if (field == &R::provision)
        return Translate(QStringLiteral("Provision"));
    if (field == &R::slagavgift)
        return Translate(QStringLiteral("Slagavgift"));
    if (field == &R::publishOnWww)
        return Translate(QStringLiteral("Kunden skall kunna se sin personliga redovisning på Internet"));
    if (field == &R::sendEmail)
        return Translate(QStringLiteral("Skicka information via e-mail"));
    return Translate(QStringLiteral("Land"));
}

QString labelOf(CustomerRecordStore::CostField field)
{
    using C = CustomerCosts;
    if (field == &C::stadning)
        return Translate(QStringLiteral("Städning"));
    if (field == &C::forskott)
        return Translate(QStringLiteral("Förskott"));
    if (field == &C::frakt)
        return Translate(QStringLiteral("Frakt"));
    if (field == &C::payedCatalogue)
        return Translate(QStringLiteral("Betald katalog"));
    // The three own costs, each a description ("Besk") and an amount.
    const CustomerRecordStore::CostField own[3][2] = {
        {&C::kost1Text, &C::kost1}, {&C::kost2Text, &C::kost2}, {&C::kost3Text, &C::kost3}};
    for (int i = 0; i < 3; ++i) {
        if (field == own[i][0])
            return Translate(QStringLiteral("Besk")) + u' ' + QString::number(i + 1);
        if (field == own[i][1])
            return Translate(QStringLiteral("Egendefinierade kostnader")) + u' ' + QString::number(i + 1);
    }
    return {};
}

bool isFlag(CustomerRecordStore::CustomerField field)
{
    return field == &CustomerRecord::publishOnWww || field == &CustomerRecord::sendEmail;
}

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

CustomerRecord frmRedigeraKund::customerAsWritten(qint64 number) const
{
    CustomerRecord c = customerFromWindow(number);
    zeroEmptyAmounts({&c.slagavgift, &c.provision});
    return c;
}

CustomerCosts frmRedigeraKund::costsAsWritten() const
{
    CustomerCosts c = costsFromWindow();
    zeroEmptyAmounts({&c.stadning, &c.forskott, &c.frakt, &c.kost1, &c.kost2, &c.kost3});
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
        // The customer the window shows was deleted at another workstation:
        // he is not saved back to life. An empty window (a new number) saves
        // a new customer.
        if (m_shownCustomer == ParseCustomerNumber(typed)) {
            showMessage(DeletedElsewhereText(EditedRow::Customer), QMessageBox::Information);
            LoadCustomer(typed, m_auctionName);
            return;
        }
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
        showSaved(customerFromWindow(*number), *inserted == InsertOutcome::Inserted && !m_auctionName.isEmpty()
                                                   ? std::optional<CustomerCosts>(costsFromWindow())
                                                   : std::nullopt);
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
    if (!m_loaded) {
        // Called with no customer shown: he is read and shown, and the next
        // save compares with that.
        showStored(*number);
        return;
    }
    using CustomerRecordStore::SaveOutcome;
    CustomerRecordStore::CustomerEdit edit{*number,
                                          m_loaded->stored,
                                          m_loaded->shown,
                                          customerFromWindow(*number),
                                          m_loaded->storedCosts,
                                          m_loaded->shownCosts,
                                          costsFromWindow()};
    const DbResult<CustomerRecordStore::SaveResult> updated =
        CustomerRecordStore::UpdateCustomer(gblConnection(), m_auctionName, edit);
    if (!updated) {
        showMessage(updated.errorText(), QMessageBox::NoIcon);
        return;
    }
    switch (updated->outcome) {
    case SaveOutcome::Written:
    case SaveOutcome::NoSuchAuction:
        showSaved(edit.written, updated->outcome == SaveOutcome::Written && !m_auctionName.isEmpty()
                                    ? std::optional<CustomerCosts>(edit.writtenCosts)
                                    : std::nullopt);
        if (updated->outcome == SaveOutcome::NoSuchAuction)
            costsNotSaved();
        return;
    case SaveOutcome::NoSuchCategory:
        showMessage(Translate(kUnknownCategory), QMessageBox::Information);
        return;
    case SaveOutcome::Stale:
        tellStale(*updated);
        showStored(*number);
        return;
    case SaveOutcome::CustomerGone:
        showMessage(DeletedElsewhereText(EditedRow::Customer), QMessageBox::Information);
        showStored(*number);
        return;
    case SaveOutcome::CostsGone:
        showMessage(DeletedElsewhereText(EditedRow::CustomerCosts), QMessageBox::Information);
        showStored(*number);
        return;
    }
}

void frmRedigeraKund::tellStale(const CustomerRecordStore::SaveResult &result)
{
    QList<StoredField> fields;
    for (const CustomerRecordStore::StaleCustomerField &stale : result.staleCustomer)
        fields << StoredField{labelOf(stale.field), isFlag(stale.field) ? StoredFlagText(stale.stored) : stale.stored};
    for (const CustomerRecordStore::StaleCostField &stale : result.staleCosts)
        fields << StoredField{labelOf(stale.field), stale.field == &CustomerCosts::payedCatalogue
                                                        ? StoredFlagText(stale.stored)
                                                        : stale.stored};
    showMessage(ChangedElsewhereText(EditedRow::Customer, fields), QMessageBox::Information);
}

void frmRedigeraKund::showSaved(const CustomerRecord &written, const std::optional<CustomerCosts> &writtenCosts)
{
    const qint64 number = written.number;
    const DbResult<std::optional<CustomerRecord>> row = CustomerRecordStore::ReadCustomerRecord(gblConnection(), number);
    const DbResult<std::optional<CustomerCosts>> costs =
        row ? CustomerRecordStore::ReadCustomerCosts(gblConnection(), number, m_auctionName)
            : DbResult<std::optional<CustomerCosts>>(row.error());
    if (!costs || !*row) {
        // What was written is what this window knows to be stored.
        m_loaded = Shown{written, customerAsWritten(number),
                         writtenCosts ? writtenCosts : (m_loaded ? m_loaded->storedCosts : std::nullopt),
                         costsAsWritten()};
        return;
    }
    // Where the row holds what this window wrote, the boxes stay as they are
    // (one desk alone sees no change); another workstation's values are shown.
    bool asWritten = true;
    for (const CustomerRecordStore::CustomerField field : CustomerRecordStore::EditedCustomerFields())
        asWritten = asWritten && SameStoredValue((**row).*field, written.*field);
    if (writtenCosts) {
        asWritten = asWritten && costs->has_value();
        for (const CustomerRecordStore::CostField field : CustomerRecordStore::EditedCostFields())
            asWritten = asWritten && costs->has_value() && SameStoredValue((**costs).*field, (*writtenCosts).*field);
    }
    if (!asWritten) {
        fillCustomer(**row);
        fillCosts(*costs);
    }
    rememberShown(**row, *costs);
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
