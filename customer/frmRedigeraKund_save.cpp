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
#include "shared/ui/BoxFields.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace customer {

namespace {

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

// What an update leaves stored where no other workstation writes: `loaded`
// with the fields its user changed (those where `written` differs from
// `shown`), as the store decides which to write (RowFields.h).
template <class Row>
Row afterEdit(Row loaded, const Row &shown, const Row &written, const QList<QString Row::*> &fields)
{
    for (QString Row::*field : fields)
        if (!SameStoredValue(shown.*field, written.*field))
            loaded.*field = written.*field;
    return loaded;
}

template <class Row> bool sameFields(const Row &a, const Row &b, const QList<QString Row::*> &fields)
{
    return std::ranges::all_of(fields, [&](QString Row::*field) { return SameStoredValue(a.*field, b.*field); });
}

} // namespace

std::vector<BoxField<CustomerRecord>> frmRedigeraKund::customerBoxes() const
{
    using R = CustomerRecord;
    const auto t = [](const char *text) { return Translate(QString::fromUtf8(text)); };
    return {
        {&R::attension, tboxAttension, t("Attn.")},
        {&R::foretagsnamn, tboxFöretag, t("Företag")},
        {&R::fornamn, tboxFörnamn, t("Namn")},
        {&R::efternamn, tboxEfternamn, t("Namn")},
        {&R::adress, tboxAdress, t("Adress")},
        {&R::postnr, tboxPostnr, t("Postnr")},
        {&R::ort, tboxOrt, t("Ort")},
        {&R::personnr, tboxpersonnr, t("Personnr")},
        {&R::telefonnr, tboxTelefonnr, t("Telefonnr")},
        {&R::mobilnr, tboxMobilnr, t("Mobilnr")},
        {&R::telearb, tboxTelearb, t("Telearb")},
        {&R::faxnr, tboxFaxnr, t("Faxnr")},
        {&R::epost, tboxEpost, t("Epost")},
        {&R::sendEmail, check_SEND_EMAIL, t("Skicka information via e-mail")},
        {&R::kundtyp, Combo1, t("Kategori")},
        {&R::ovrigt, tboxOvrigt, t("Övrigt")},
        {&R::publishOnWww, CheckPublishOnWWW, t("Kunden skall kunna se sin personliga redovisning på Internet")},
        {&R::slagavgift, tboxSlagavgift, t("Slagavgift")},
        {&R::provision, tboxProvision, t("Provision")},
        {&R::land, tboxCountry, t("Land")},
    };
}

std::vector<BoxField<CustomerCosts>> frmRedigeraKund::costBoxes() const
{
    using C = CustomerCosts;
    const auto t = [](const char *text) { return Translate(QString::fromUtf8(text)); };
    // The three own costs, each a description ("Besk") and an amount.
    const auto own = [&t](const char *text, int i) { return t(text) + u' ' + QString::number(i); };
    return {
        {&C::stadning, tboxStadning, t("Städning")},
        {&C::forskott, tboxFörskott, t("Förskott")},
        {&C::frakt, tboxFrakt, t("Frakt")},
        {&C::kost1, tboxKost1, own("Egendefinierade kostnader", 1)},
        {&C::kost1Text, tboxKost1text, own("Besk", 1)},
        {&C::kost2, tboxKost2, own("Egendefinierade kostnader", 2)},
        {&C::kost2Text, tboxKost2text, own("Besk", 2)},
        {&C::kost3, tboxKost3, own("Egendefinierade kostnader", 3)},
        {&C::kost3Text, tboxKost3text, own("Besk", 3)},
        {&C::payedCatalogue, checkKatalog, t("Betald katalog")},
    };
}

QList<QWidget *> frmRedigeraKund::typedBoxes(bool all) const
{
    const std::vector<BoxField<CustomerRecord>> customer = customerBoxes();
    const std::vector<BoxField<CustomerCosts>> costs = costBoxes();
    if (all || !m_loaded) {
        QList<QWidget *> boxes;
        for (const auto &field : customer)
            boxes << field.box;
        for (const auto &field : costs)
            boxes << field.box;
        return boxes;
    }
    // Compared as a save writes them: an empty amount left empty is no change.
    return ChangedBoxes<CustomerRecord>(customer, m_loaded->shown, customerAsWritten(m_loaded->stored.number)) +
        ChangedBoxes<CustomerCosts>(costs, m_loaded->shownCosts, costsAsWritten());
}

bool frmRedigeraKund::hasApostrophe(const QList<QWidget *> &typed) const
{
    // Neither the number box nor the category is tested.
    for (const QWidget *box : typed)
        if (box != Combo1 && BoxValue(box).contains(u'\''))
            return true;
    return false;
}

CustomerRecord frmRedigeraKund::customerFromWindow(qint64 number) const
{
    CustomerRecord c;
    c.number = number;
    ReadBoxes<CustomerRecord>(customerBoxes(), &c);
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
    ReadBoxes<CustomerCosts>(costBoxes(), &c);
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
    if (hasApostrophe(typedBoxes(true))) {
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
    // What the clerk typed is checked; what he left as stored (an imported
    // name with an apostrophe, say) is not, for it is not written.
    const QList<QWidget *> typed = typedBoxes(false);
    if (hasApostrophe(typed)) {
        showMessage(Translate(kIllegalCharacter), QMessageBox::Critical);
        return;
    }
    zeroIfEmpty({tboxSlagavgift, tboxStadning, tboxFörskott, tboxProvision, tboxFrakt, tboxKost1, tboxKost2,
                 tboxKost3});
    // The own costs and the provision may carry decimals here; the other
    // amounts are whole kronor.
    bool valid = true;
    for (QLineEdit *box : {tboxKost3, tboxKost2, tboxKost1, tboxProvision})
        valid = valid && (!typed.contains(box) || IsSwedishNumber(box->text()));
    for (QLineEdit *box : {tboxFrakt, tboxFörskott, tboxStadning, tboxSlagavgift})
        valid = valid && (!typed.contains(box) || IsDigitsOnly(box->text()));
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
        // A cost row made by this save holds what the window wrote.
        showSaved(afterEdit(edit.loaded, edit.shown, edit.written, CustomerRecordStore::EditedCustomerFields()),
                  updated->outcome == SaveOutcome::Written && !m_auctionName.isEmpty()
                      ? std::optional<CustomerCosts>(afterEdit(edit.loadedCosts.value_or(edit.writtenCosts),
                                                               edit.shownCosts, edit.writtenCosts,
                                                               CustomerRecordStore::EditedCostFields()))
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
    case SaveOutcome::SeveralCustomers:
        // Nothing is stored; the window keeps what was typed.
        showMessage(SeveralRowsText(EditedRow::Customer), QMessageBox::Information);
        return;
    case SaveOutcome::SeveralCosts:
        showMessage(SeveralRowsText(EditedRow::CustomerCosts), QMessageBox::Information);
        return;
    }
}

void frmRedigeraKund::tellStale(const CustomerRecordStore::SaveResult &result)
{
    showMessage(ChangedElsewhereText(EditedRow::Customer,
                                     StaleBoxFields<CustomerRecord>(customerBoxes(), result.staleCustomer) +
                                         StaleBoxFields<CustomerCosts>(costBoxes(), result.staleCosts)),
                QMessageBox::Information);
}

void frmRedigeraKund::showSaved(const CustomerRecord &expected, const std::optional<CustomerCosts> &expectedCosts)
{
    // A category renamed at another workstation is offered by its new name.
    readCategoryList();
    const qint64 number = expected.number;
    const DbResult<std::optional<CustomerRecord>> row = CustomerRecordStore::ReadCustomerRecord(gblConnection(), number);
    const DbResult<std::optional<CustomerCosts>> costs =
        row ? CustomerRecordStore::ReadCustomerCosts(gblConnection(), number, m_auctionName)
            : DbResult<std::optional<CustomerCosts>>(row.error());
    if (!costs || !*row) {
        // What the save left is what this window knows to be stored.
        m_loaded = Shown{expected, customerAsWritten(number),
                         expectedCosts ? expectedCosts : (m_loaded ? m_loaded->storedCosts : std::nullopt),
                         costsAsWritten()};
        return;
    }
    // Where the row holds what this save left, the boxes stay as they are
    // (one desk alone sees no change); where another workstation wrote, the
    // window shows him as stored.
    const bool asExpected = sameFields(**row, expected, CustomerRecordStore::EditedCustomerFields()) &&
        (!expectedCosts ||
         (costs->has_value() && sameFields(**costs, *expectedCosts, CustomerRecordStore::EditedCostFields())));
    if (!asExpected) {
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
