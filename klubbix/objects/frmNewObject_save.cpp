// The new-object dialog's save: the checks in their order, the object-log
// entry, the row inserted into `objekt`, the row handed to the object list,
// and the boxes prepared for the next object.

#include "klubbix/objects/frmNewObject.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/modLog.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/MoveFocus.h"
#include "shared/data/stores/ObjectStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QRadioButton>

#include <utility>

namespace klubbix {

namespace {

// An empty box is stored as the empty text, never as NULL.

// Restores a flag on every way out of a scope.
class FlagScope
{
public:
    explicit FlagScope(bool &flag) : flag_(flag), before_(std::exchange(flag, true)) {}
    ~FlagScope() { flag_ = before_; }

private:
    bool &flag_;
    bool before_;
};

} // namespace

void AddSavedObjectRow(FlexGrid &grid, const SavedObjectRow &row, const std::function<void()> &formResize)
{
    grid.setFormatString(Translate(QStringLiteral("Objektnr")) + QStringLiteral(" | ")
                         + Translate(QStringLiteral("Säljare")) + QStringLiteral(" |")
                         + Translate(QStringLiteral("Beskrivning")) + QStringLiteral(" | ")
                         + Translate(QStringLiteral("Kundnr")) + QStringLiteral(" | ")
                         + Translate(QStringLiteral("Pris")) + QStringLiteral(" | ")
                         + Translate(QStringLiteral("Betalt")));
    grid.setColWidthTwips(0, 700);
    grid.setColWidthTwips(1, 800);
    grid.setColWidthTwips(2, 4000);
    if (formResize)
        formResize();
    grid.setColWidthTwips(3, 900);
    grid.setColWidthTwips(4, 900);
    grid.setColWidthTwips(5, 800);
    grid.setColAlignment(2, FlexGrid::flexAlignLeftCenter);

    // Cell by cell: a tab typed in a description must not split the row.
    grid.addItem(QStringList{row.number, row.seller, row.description, row.buyer, row.price,
                             Translate(row.paid ? QStringLiteral("Ja") : QStringLiteral("Nej"))});
    if (row.bidOnly) {
        grid.setRow(grid.rows() - 1);
        for (int col = 0; col < 6; ++col) {
            grid.setCol(col);
            grid.setCellForeColor(frmNewObject::kNameBlue);
        }
    }
    grid.setCol(0);
    grid.sort(FlexGrid::flexSortGenericDescending);
}

bool frmNewObject::Command2_Click() { return Save(); }

void frmNewObject::Command1_Click()
{
    const bool stored = Save();
    QCoreApplication::processEvents();
    // The label of the number just stored, not of the one now proposed.
    if (stored && LabelPrinter)
        LabelPrinter(lastStoredNumber_);
}

bool frmNewObject::CheckCustomerFields()
{
    // The clerk may reach the save without leaving a customer box (Enter in
    // the price box, a click that the box's own check could not stop): an
    // object is never stored with a customer number that names nobody.
    QString error;
    const QString seller = TrimBlanks(tboxSäljare->text());
    if (!seller.isEmpty()) {
        if (!IsDigitsOnly(seller)) {
            MsgBox(Translate(QStringLiteral("Ett olovligt tecken har används: '")), QMessageBox::Information,
                   QString(), QMessageBox::Ok, this);
            SendFocusBack(tboxSäljare);
            return false;
        }
        const std::optional<bool> exists = CustomerExists(seller, &error);
        if (!exists) {
            MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            return false;
        }
        if (!*exists) {
            Refuse(tboxSäljare, Translate(QStringLiteral("Det finns ingen kund med detta 'KundNr'")),
                   QStringLiteral("Info"), QMessageBox::Critical);
            return false;
        }
    }
    const QString buyer = TrimBlanks(tboxAuktionsnr->text());
    if (!buyer.isEmpty()) {
        const std::optional<bool> exists = CustomerExists(buyer, &error);
        if (!exists) {
            MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            return false;
        }
        if (!*exists) {
            Refuse(tboxAuktionsnr, Translate(QStringLiteral("Det finns ingen kund med detta 'Kundnr'")),
                   QStringLiteral("Info"), QMessageBox::Critical);
            return false;
        }
    }
    return true;
}

void frmNewObject::RefuseTakenNumber()
{
    SetBackColor(TboxObjektnr, kRefused);
    MsgBox(Translate(QStringLiteral("Det finns redan ett objekt med detta 'Objektnummer'")), QMessageBox::Critical,
           QStringLiteral("Info"), QMessageBox::Ok, this);
    TboxObjektnr->clear();
    SetBackColor(TboxObjektnr, kNumberGreen);
    // The next free number in its place, selected: the number the clerk
    // types instead replaces it.
    Command17_Click();
    SendFocusBack(TboxObjektnr);
}

ObjectRow frmNewObject::NewObjectRow(double number, const QString &paid, const QString &droit,
                                     const QString &type) const
{
    ObjectRow row;
    const QString price = BoundText(tboxPrisIKr->text());
    row.number = number;
    row.description = BoundText(tboxBeskrivning->text());
    // A buyer box of blanks holds no buyer: no buyer is the empty text.
    row.buyer = TrimBlanks(tboxAuktionsnr->text()).isEmpty() ? QStringLiteral("") : BoundText(tboxAuktionsnr->text());
    row.price = price;
    row.paid = paid;
    row.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    row.auction = BoundText(gblCurrentAuction);
    row.seller = TrimBlanks(BoundText(tboxSäljare->text()));
    row.estimate = BoundText(tboxUtropspris->text());
    row.reserve = BoundText(tboxBevakninspris->text());
    row.droitDeSuite = droit;
    row.buyBack = QStringLiteral("0");
    row.type = type;
    row.topBid = price;
    row.startPrice = BoundText(TboxStartPrice->text());
    row.category = BoundText(cboCategory->currentText());
    row.condition = BoundText(tboxSkick->text());
    return row;
}

bool frmNewObject::Save()
{
    // The boxes the save moves the focus to keep it: their own leaving rules
    // (the price box's jump to the buyer, the checks) wait until it is done.
    FlagScope saving(checking_);

    if (tboxPrisIKr->text().isEmpty()) {
        MsgBox(Translate(QStringLiteral("Pris saknas...!")), QMessageBox::Critical, QStringLiteral("Fält ej ifyllda"),
               QMessageBox::Ok, this);
        return false;
    }
    if (tboxBeskrivning->text().isEmpty()) {
        MsgBox(Translate(QStringLiteral("Beskrivning saknas...!")), QMessageBox::Critical,
               QStringLiteral("Fält ej ifyllda"), QMessageBox::Ok, this);
        return false;
    }
    if (checkSäljareSaknas->isChecked() && TrimBlanks(tboxSäljare->text()).isEmpty()) {
        MsgBox(Translate(QStringLiteral("Säljnr saknas!")), QMessageBox::Information, QString(), QMessageBox::Ok,
               this);
        SendFocusBack(tboxSäljare);
        SetBackColor(tboxSäljare, kWhite);
        return false;
    }
    if (!IsDigitsOnly(TrimBlanks(tboxAuktionsnr->text()))) {
        Refuse(tboxAuktionsnr, Translate(QStringLiteral("Ett felaktigt värde har angetts som 'Kundnr'")), QString(),
               QMessageBox::Critical);
        return false;
    }
    if (!IsDigitsOnly(TrimBlanks(tboxBevakninspris->text()))) {
        Refuse(tboxBevakninspris, Translate(QStringLiteral("Ett felaktigt värde har angetts som 'Bevakninspris'")),
               QString(), QMessageBox::Critical);
        return false;
    }
    if (const QString price = TrimBlanks(tboxPrisIKr->text()); !price.isEmpty() && !IsDigitsOnly(price)) {
        Refuse(tboxPrisIKr, Translate(QStringLiteral("Ett felaktigt värde har angetts som 'Pris'")), QString(),
               QMessageBox::Critical);
        return false;
    }
    const QString texts[] = {tboxSäljare->text(),       tboxBeskrivning->text(), tboxAuktionsnr->text(),
                             tboxBevakninspris->text(), tboxUtropspris->text(),  tboxPrisIKr->text(),
                             cboCategory->currentText(), tboxSkick->text(),      TboxStartPrice->text()};
    for (const QString &text : texts) {
        if (text.contains(u'\'')) {
            MsgBox(Translate(QStringLiteral("Du försöker spara undan ett textfält med ett olovligt tecken: (')")),
                   QMessageBox::Critical, QStringLiteral("Olovligt tecken"), QMessageBox::Ok, this);
            return false;
        }
    }
    if (!CheckCustomerFields())
        return false;

    // The number: one the dialog could not propose yet is proposed now, as
    // it would have been had the database answered; refused before anything
    // is logged when it is no number.
    if (!ProposeMissingNumber(true))
        return false;
    const std::optional<double> number = TypedObjectNumber();
    if (!number)
        return false;

    const QString paid = optNej->isChecked() ? QStringLiteral("Nej") : QStringLiteral("Ja");
    const QString droit = Check1->isChecked() ? QStringLiteral("Droit De Suite") : QStringLiteral("0");
    const QString type = CheckTyp->isChecked() ? QStringLiteral("A") : QStringLiteral("V");

    // The test for a taken number and the insert run under the write lock:
    // another workstation cannot store the same number in between. Nothing
    // is shown while the lock is held; the messages come once it is gone.
    const DbResult<ObjectStore::NewObjectOutcome> inserted =
        ObjectStore::AddNewObject(gblConnection(), NewObjectRow(*number, paid, droit, type));
    if (!inserted) {
        MsgBox(inserted.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return false;
    }
    switch (*inserted) {
    case ObjectStore::NewObjectOutcome::NumberTaken:
        RefuseTakenNumber();
        return false;
    case ObjectStore::NewObjectOutcome::NotStored:
        MsgBox(Translate(QStringLiteral("Fel har inträffat. Objektet har inte sparats i databasen. Orsaken beror "
                                        "förmodligen på överbelastat nätver i kombination av för stor databasfil. ")),
               QMessageBox::Critical, QString(), QMessageBox::Ok, this);
        return false;
    case ObjectStore::NewObjectOutcome::Stored:
        break;
    }

    // The log records what the database holds: only a committed object.
    WriteLog(QStringLiteral("NYTT OBJEKT") + QStringLiteral("obnr:") + TboxObjektnr->text()
             + QStringLiteral(" Beskr:") + tboxBeskrivning->text() + QStringLiteral(" Kundnr:")
             + tboxAuktionsnr->text() + QStringLiteral(" Pris:") + tboxPrisIKr->text() + QStringLiteral(" Bet:")
             + paid + QStringLiteral(" Datum:") + gblCurrentAuctionDate + QStringLiteral(" Plats:")
             + gblCurrentAuction + QStringLiteral(" Säljnr:") + TrimBlanks(tboxSäljare->text())
             + QStringLiteral(" Utropspris:") + tboxUtropspris->text() + QStringLiteral(" Bevakningspris:")
             + tboxBevakninspris->text() + QStringLiteral(" Droit De Suit:")
             + (Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" Återköp: Nej")
             + QStringLiteral(" Objekttyp: ") + type);

    SavedObjectRow row;
    row.number = TboxObjektnr->text();
    row.value = *number;
    row.seller = tboxSäljare->text();
    row.description = tboxBeskrivning->text();
    row.buyer = tboxAuktionsnr->text();
    row.price = tboxPrisIKr->text();
    row.paid = optJa->isChecked();
    row.bidOnly = CheckTyp->isChecked();
    lastStoredNumber_ = row.number;
    emit objectSaved(row);

    PrepareForNextObject(*number);
    return true;
}

void frmNewObject::PrepareForNextObject(double stored)
{
    TboxObjektnr->setText(ObjectNumberText(NextNumberAfterStored(stored)));

    // The seller, the bid-only flag, the start price and the category stay
    // for the seller's next object.
    tboxBeskrivning->clear();
    tboxAuktionsnr->clear();
    tboxBevakninspris->clear();
    tboxUtropspris->clear();
    tboxSkick->clear();
    tboxPrisIKr->setText(QStringLiteral("0"));
    optNej->setChecked(true);
    Check1->setChecked(false);

    for (QLabel *label : {labLANG_2, labLANG_3, labLANG_4, labLANG_5})
        label->setText(QStringLiteral("..."));
    QCoreApplication::processEvents();
    MoveFocus(tboxSäljare);
}

} // namespace klubbix
