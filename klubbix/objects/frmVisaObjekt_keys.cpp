// The object view's navigation and keyboard flow: previous, next, slider and
// typed number; the Enter chain that recalculates, saves and moves on; the
// focus colours; the edits that leave the view unsaved; the seller check;
// the view's two settings check boxes.

#include "klubbix/objects/frmVisaObjekt.h"

#include "platform/ui/MessageBox.h"
#include "shared/core/BidRules.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/MoveFocus.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSqlError>

namespace klubbix {

namespace {

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

void setBackColor(QWidget *control, const QColor &color)
{
    QPalette palette = control->palette();
    if (qobject_cast<QAbstractButton *>(control)) {
        control->setAutoFillBackground(true);
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Button, color);
    } else {
        palette.setColor(QPalette::Base, color);
    }
    control->setPalette(palette);
}

} // namespace

// --- Moving to another object ----------------------------------------------------

void frmVisaObjekt::mnuNästaObjekt_Click() { moveTo(Move::Next); }
void frmVisaObjekt::mnuFöregåendeObjekt_Click() { moveTo(Move::Previous); }
void frmVisaObjekt::Picture1_Click() { mnuNästaObjekt_Click(); }
void frmVisaObjekt::Picture3_Click() { mnuFöregåendeObjekt_Click(); }
void frmVisaObjekt::Slider1_Click() { moveTo(Move::Slider); }

void frmVisaObjekt::moveTo(Move move)
{
    // Previous, next and a typed number start from the number in the box,
    // which the clerk may have overwritten; a text that is no number goes
    // nowhere.
    double from = Slider1->value();
    if (move != Move::Slider) {
        const std::optional<double> typed = ParseObjectNumber(TboxObjektnr->text());
        if (!typed)
            return;
        from = *typed;
    }

    // The question comes before the search. A save that does not go through
    // keeps the view on its object with the edits.
    if (!bSparat && !loadFailed_) {
        if (MsgBox(Translate(QStringLiteral("Spara ändringarna?")), QMessageBox::NoIcon, QString(),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
            !Command1_Click())
            return;
    }

    if (move == Move::Previous)
        showBidOnlyWarning(false);

    ObjectStore::Neighbour which = ObjectStore::Neighbour::Exact;
    QString noRow;
    switch (move) {
    case Move::Previous:
        which = ObjectStore::Neighbour::Previous;
        noRow = QStringLiteral("Det finns inte något 'föregående objekt'");
        break;
    case Move::Next:
        which = ObjectStore::Neighbour::Next;
        noRow = QStringLiteral("Det finns inte något 'nästa objekt'");
        break;
    case Move::Slider:
        noRow = QStringLiteral("Det finns inte något 'nästa objekt'");
        break;
    case Move::Typed:
        noRow = QStringLiteral("Objektnummer saknas!");
        break;
    }
    const DbResult<std::optional<ObjectRow>> next =
        ObjectStore::FindObject(gblConnection(), gblCurrentAuction, from, which);
    if (!next) {
        MsgBox(next.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    if (!next->has_value()) {
        MsgBox(Translate(noRow), QMessageBox::Information);
        return;
    }
    const double found = (*next)->number.value_or(0);

    // The direct winning bid belongs to the object left behind.
    tboxLägstaVinnandeBud->clear();
    gblCurrentObjectNumber = found;
    bSparat = false;
    if (!Form_Load())
        return;

    QWidget *focus = tboxPrisIKr;
    if ((move == Move::Next || move == Move::Typed) && !CheckTabStandard->isChecked())
        focus = tboxKassa;
    // The box that loses the focus now belongs to the object just loaded: it
    // must not act on it as if the clerk had left it.
    movingFocus_ = true;
    MoveFocus(focus);
    movingFocus_ = false;
}

// --- Keyboard flow -----------------------------------------------------------------

bool frmVisaObjekt::enterPressed(QWidget *control)
{
    if (control == TboxObjektnr) {
        moveTo(Move::Typed);
        return true;
    }
    if (control == tboxPrisIKr) {
        cmdRäknaOm_Click();
        if (!chainSave())
            return true;
        MoveFocus(tboxAuktionsnr);
        // Moving away from the buyer box by anything but its Enter asks
        // again, so that the buyer typed next is not lost.
        if (!objectGone_)
            bSparat = false;
        return true;
    }
    if (control == tboxAuktionsnr || control == optJa || control == optNej) {
        cmdRäknaOm_Click();
        if (!chainSave())
            return true;
        // The small receipt prints only through its button's own handler,
        // which decides itself whether this object gets one.
        if (CheckPrintKvittoSmall->isChecked())
            CmdPrintKvittoSmallStandardPrinter->click();
        mnuNästaObjekt_Click();
        return true;
    }
    if (control == checkÅterköp) {
        cmdRäknaOm_Click();
        chainSave();
        return true;
    }
    if (control == tboxKassa) {
        MoveFocus(tboxBeskrivning);
        if (gblVatFree != 0) {
            tboxBeskrivning->selectAll();
            bSparat = false;
        }
        return true;
    }
    if (control == tboxSäljare) {
        MoveFocus(tboxKassa);
        if (gblVatFree != 0) {
            tboxKassa->selectAll();
            bSparat = false;
        }
        return true;
    }
    // Enter in the description starts a new line; elsewhere it does nothing.
    return false;
}

// --- Focus ---------------------------------------------------------------------------

void frmVisaObjekt::gotFocus(QWidget *control)
{
    // The short boxes select their text as the clerk comes in
    // (SelectOnEntry, given them with the window).
    if (control == tboxPrisIKr || control == tboxAuktionsnr || control == tboxBevakning ||
        control == tboxUtropspris) {
        setBackColor(control, kYellow);
    } else if (control == tboxBeskrivning) {
        setBackColor(control, kYellow);
        tboxBeskrivning->selectAll();
    } else if (control == tboxKassa || control == tboxSäljare || control == optJa || control == optNej) {
        setBackColor(control, kYellow);
    }
}

void frmVisaObjekt::lostFocus(QWidget *control, bool leftByClerk)
{
    if (control == tboxPrisIKr || control == tboxAuktionsnr || control == tboxBevakning || control == tboxUtropspris ||
        control == tboxBeskrivning || control == tboxKassa)
        setBackColor(control, kWhite);
    else if (control == optJa || control == optNej)
        setBackColor(control, palette().color(QPalette::Window));
    if (!leftByClerk)
        return;
    if (control == tboxPrisIKr) {
        cmdRäknaOm_Click();
    } else if (control == tboxAuktionsnr) {
        // Cash-desk order: an object sold without a buyer number is a cash
        // sale, paid at once.
        if (gblSettings.StandardTabOrder == 0 && tboxAuktionsnr->text().isEmpty())
            optJa->setChecked(true);
    } else if (control == tboxSäljare) {
        sellerCheck();
    }
}

// --- Unsaved edits ---------------------------------------------------------------------

void frmVisaObjekt::markUnsaved()
{
    // A lot that is gone has nothing to save (showGone).
    if (objectGone_)
        return;
    bSparat = false;
    Command1->setEnabled(true);
}

void frmVisaObjekt::CheckTyp_Click()
{
    Command1->setEnabled(true);
    showBidOnlyWarning(CheckTyp->isChecked());
}

// --- Seller check -------------------------------------------------------------------------

bool frmVisaObjekt::sellerCheck()
{
    const QString typed = tboxSäljare->text().trimmed();
    // Only a seller the clerk typed: the one stored stays as it is, a
    // customer or not.
    if (typed.isEmpty() || tboxSäljare->text() == shown_.seller)
        return true;
    auto refuse = [this](const QString &message, bool emptyBox) {
        setBackColor(tboxSäljare, kRed);
        MsgBox(message, QMessageBox::Critical);
        if (emptyBox)
            tboxSäljare->clear();
        sendBack(tboxSäljare);
        setBackColor(tboxSäljare, kWhite);
    };
    if (typed.contains(u'\'')) {
        refuse(Translate(QStringLiteral("Ett olovligt tecken har används: '")), false);
        return false;
    }
    // Only a customer number goes into the statement.
    bool isNumber = false;
    const qint64 customer = IsDigitsOnly(typed) ? typed.toLongLong(&isNumber) : 0;
    if (!isNumber) {
        refuse(Translate(QStringLiteral("Felaktigt tecken givet som 'Kundnr'")), true);
        return false;
    }
    QString error;
    const std::optional<bool> exists = CustomerExists(customer, &error);
    if (!exists) {
        // The look-up failed (the server cut, the file locked): the customer
        // may well exist, so the number typed stays for the next try.
        refuse(error.trimmed(), false);
        return false;
    }
    if (!*exists) {
        refuse(Translate(QStringLiteral("Det finns ingen kund med detta 'KundNr'")), true);
        return false;
    }
    setBackColor(tboxSäljare, kWhite);
    const QString normalized = NormalizedCustomerNumber(typed);
    if (tboxSäljare->text() != normalized)
        tboxSäljare->setText(normalized);
    return true;
}

// --- Settings of the view ----------------------------------------------------------------------

// Both change the settings record in memory only; it reaches auktion.sav
// with the program's next save of its settings.
void frmVisaObjekt::CheckTabStandard_Click()
{
    gblSettings.StandardTabOrder = CheckTabStandard->isChecked() ? -1 : 0;
}

void frmVisaObjekt::CheckPrintKvittoSmall_Click()
{
    gblSettings.AutoPrintSmallReceipt = CheckPrintKvittoSmall->isChecked() ? -1 : 0;
}

} // namespace klubbix
