// The object view's save: the questions and checks before it, the automatic
// buyer from the advance bids, the object-log entry and the row update in one
// transaction, the object list's row afterwards; and closing the view.

#include "klubbix/objects/frmVisaObjekt.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/BidRules.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/Money.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/modLog.h"
#include "shared/data/stores/ObjectStore.h"
#include "platform/ui/WaitCursor.h"
#include "shared/ui/SelectOnEntry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace klubbix {

namespace {

// A database failure as the save reports it: the driver's description as it
// stands (a number glued to its last word would read as part of it).
void reportDatabaseError(const QSqlError &error)
{
    MsgBox(dbErrorText(error), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
}

// A reserve or price box as a whole number: 0 when empty, a Swedish number
// rounded (halves to even); nullopt for anything else.
std::optional<qint64> wholeOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<double> value = ParseSwedishNumber(text);
    if (!value || std::fabs(*value) > 1e15)
        return std::nullopt;
    return qint64(RoundHalfEven(*value));
}

// A box that passed the digit check, as the whole number it holds; the empty
// text stays empty.
QString digitsValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("") : QString::number(trimmed.toLongLong());
}

} // namespace

void frmVisaObjekt::mnuSpara_Click() { Command1_Click(); }

bool frmVisaObjekt::Command1_Click() { return save(); }

frmVisaObjekt::ShownFields frmVisaObjekt::shownFields() const
{
    ShownFields fields;
    fields.description = tboxBeskrivning->toPlainText();
    fields.buyer = tboxAuktionsnr->text();
    fields.price = tboxPrisIKr->text();
    fields.seller = tboxSäljare->text();
    fields.estimate = tboxUtropspris->text();
    fields.reserve = tboxBevakning->text();
    fields.till = tboxKassa->text();
    fields.startPrice = TboxStartPrice->text();
    fields.condition = tboxSkick->text();
    fields.category = cboCategory->currentText();
    fields.paid = optJa->isChecked();
    fields.buyBack = checkÅterköp->isChecked();
    fields.bidOnly = CheckTyp->isChecked();
    fields.droitDeSuite = checkDDS->checkState() != Qt::Unchecked;
    return fields;
}

bool frmVisaObjekt::chainSave() { return objectGone_ || Command1_Click(); }

bool frmVisaObjekt::save(const SaleBooking &bookSale)
{
    // Only the object that was loaded can be saved, and only to its own row.
    if (loadFailed_ || !loadedNumber_)
        return false;
    if (objectGone_) {
        MsgBox(DeletedElsewhereText(EditedRow::Object), QMessageBox::Critical);
        return false;
    }
    const double number = *loadedNumber_;
    // What the clerk changed in this window since the load (or the last
    // save) is checked; what he did not touch is stored as it was, whatever
    // it holds (an imported description with an apostrophe, a seller who is
    // no customer).
    const ShownFields typed = shownFields();
    auto changed = [&](QString ShownFields::*field) { return typed.*field != shown_.*field; };

    // A bid-only object takes its price from its bids.
    if (CheckTyp->isChecked()) {
        const DbResult<std::optional<ObjectRow>> stored =
            ObjectStore::ReadObjectRow(gblConnection(), loadedRow_.rowId.value_or(-1));
        if (!stored) {
            reportDatabaseError(stored.error());
            return false;
        }
        if (stored->has_value() && !(*stored)->price.isNull() && (*stored)->price != tboxPrisIKr->text()) {
            const QString question =
                Translate(QStringLiteral("Objektet är ett 'anbudsobjekt' vilket endast bör uppdateras via anbud! "
                                         "Ändrar du priset kommer kanske slupriset att misstämma.")) +
                QStringLiteral("\nVill du avbryta sparning?");
            if (MsgBox(question, QMessageBox::NoIcon, QStringLiteral("Anbudsobjekt"),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
                sendBack(tboxPrisIKr);
                return false;
            }
        }
    }

    // The reserve against the price (a stored reserve that is no number asks
    // nothing).
    const std::optional<qint64> reserve = wholeOf(tboxBevakning->text());
    const std::optional<qint64> price = wholeOf(tboxPrisIKr->text());
    // A refusal sends the clerk back to the box it refused, its whole text
    // selected: what is typed next replaces the refused text.
    if (!price || (!reserve && changed(&ShownFields::reserve))) {
        MsgBox(Translate(QStringLiteral("Fel inträffade förmodligen på grund av felaktig inmatning av siffra!")),
               QMessageBox::Critical, QStringLiteral("Info"));
        sendBack(!price ? tboxPrisIKr : tboxBevakning);
        return false;
    }
    if (reserve && *reserve > *price && !checkÅterköp->isChecked() &&
        MsgBox(Translate(QStringLiteral("Bevakningspris är större än angivet pris. Vill du avbryta?")),
               QMessageBox::Question, QString(), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        sendBack(tboxPrisIKr);
        return false;
    }

    std::optional<WaitCursor> wait;
    wait.emplace();
    auto refuse = [this, &wait](QWidget *box, const char *message) {
        wait.reset();
        MsgBox(Translate(QString::fromUtf8(message)), QMessageBox::Critical);
        sendBack(box);
        return false;
    };
    auto failed = [&wait](const QSqlError &error) {
        wait.reset();
        reportDatabaseError(error);
        return false;
    };

    const QList<std::pair<QString ShownFields::*, QWidget *>> texts = {
        {&ShownFields::description, tboxBeskrivning}, {&ShownFields::buyer, tboxAuktionsnr},
        {&ShownFields::price, tboxPrisIKr},             {&ShownFields::estimate, tboxUtropspris},
        {&ShownFields::reserve, tboxBevakning},         {&ShownFields::startPrice, TboxStartPrice},
        {&ShownFields::seller, tboxSäljare},            {&ShownFields::till, tboxKassa},
        {&ShownFields::condition, tboxSkick},           {&ShownFields::category, cboCategory}};
    for (const auto &[text, box] : texts)
        if (changed(text) && (typed.*text).contains(u'\''))
            return refuse(box, "Ett olovligt tecken har används: '");

    if (tboxPrisIKr->text().trimmed().isEmpty())
        tboxPrisIKr->setText(QStringLiteral("0"));
    const QString paid = optJa->isChecked() ? QStringLiteral("Ja") : QStringLiteral("Nej");

    if (changed(&ShownFields::buyer)) {
        if (!IsDigitsOnly(tboxAuktionsnr->text()))
            return refuse(tboxAuktionsnr, "Felaktigt tecken givet som 'Kundnr'");
        if (!tboxAuktionsnr->text().trimmed().isEmpty())
            tboxAuktionsnr->setText(NormalizedCustomerNumber(tboxAuktionsnr->text()));
    }
    if (changed(&ShownFields::price) && !IsDigitsOnly(tboxPrisIKr->text()))
        return refuse(tboxPrisIKr, "Felaktigt tecken givet som 'Pris....'");
    if (changed(&ShownFields::startPrice) && !IsDigitsOnly(TboxStartPrice->text()))
        return refuse(TboxStartPrice, "Felaktigt tecken givet som 'Pris....'");
    if (changed(&ShownFields::reserve) && !IsDigitsOnly(tboxBevakning->text()))
        return refuse(tboxBevakning, "Felaktigt tecken givet som 'Bevakningspris'");

    // The buyer typed must be a customer.
    QString buyer = tboxAuktionsnr->text().trimmed();
    if (changed(&ShownFields::buyer) && !buyer.isEmpty()) {
        bool isNumber = false;
        const qint64 customer = buyer.toLongLong(&isNumber);
        bool found = false;
        if (isNumber) {
            QString error;
            const std::optional<bool> exists = CustomerExists(customer, &error);
            if (!exists)
                return failed(QSqlError(QString(), error));
            found = *exists;
        }
        if (!found)
            return refuse(tboxAuktionsnr, "Det finns ingen kund med angivet kundnr. Sparningen avbruten!");
    }

    // The seller typed is checked as when its box is left: a save typed with
    // the cursor still in the box (Ctrl+S) must not store any text as a
    // seller.
    wait.reset();
    if (changed(&ShownFields::seller) && !sellerCheck())
        return false;

    // The fees and the total of the price as it stands, shown and stored
    // with it.
    const std::optional<ObjectFees> fees = feesOfPrice(false);
    if (!fees)
        return false;
    showFees(*fees);
    wait.emplace();
    const qint64 priceAmount = fees->price;

    // A hammer price at or below the top advance bid goes to that bidder.
    if (!tboxLägstaVinnandeBud->text().trimmed().isEmpty() && panelBidRows_ > 0) {
        const QString bidder = NormalizedCustomerNumber(MSFlexGrid1->textMatrix(1, 0));
        const std::optional<qint64> topBid = IntOfNumberText(MSFlexGrid1->textMatrix(1, 1));
        if (topBid && priceAmount <= *topBid && !bidder.isEmpty() && bidder != buyer && priceAmount != 0) {
            tboxAuktionsnr->setText(bidder);
            buyer = bidder;
        }
    }

    const QString type = CheckTyp->isChecked() ? QStringLiteral("A") : QStringLiteral("V");
    const bool buyBack = checkÅterköp->isChecked();
    // The box shows line ends as LF; stored descriptions keep CR LF.
    QString description = tboxBeskrivning->toPlainText();
    description.replace(u'\n', QStringLiteral("\r\n"));
    const QString seller = NormalizedCustomerNumber(tboxSäljare->text());
    const QString storedPrice = buyBack ? QStringLiteral("0") : QString::number(priceAmount);
    const QString reserveText = digitsValue(tboxBevakning->text());
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    const QString logEntry =
        QStringLiteral("UPPDATERING AV OBJEKT") + QStringLiteral("obnr:") + ObjectNumberText(number) +
        QStringLiteral(" Beskr:") + description + QStringLiteral(" Kundnr:") + tboxAuktionsnr->text() +
        QStringLiteral(" Pris:") + tboxPrisIKr->text() + QStringLiteral(" Bet:") + paid + QStringLiteral(" Datum:") +
        gblCurrentAuctionDate + QStringLiteral(" Plats:") + gblCurrentAuction + QStringLiteral(" Säljnr:") +
        tboxSäljare->text().trimmed() + QStringLiteral(" Utropspris:") + tboxUtropspris->text() +
        QStringLiteral(" Bevakningspris:") + tboxBevakning->text() + QStringLiteral(" Återköp: ") +
        QString::number(buyBack ? 1 : 0) + QStringLiteral(" Objekttyp: ") + QString::number(CheckTyp->isChecked() ? 1 : 0) +
        QStringLiteral(" Kassa: ") + tboxKassa->text();

    // What the clerk changed since the load, with what the save derives from
    // it: from the price the top bid and the stored price; from the buy-back
    // the stored price (the price kept as the top bid); from the paid state
    // its date; from the price as it stands the total to pay. Every other
    // column stays as stored, whatever another workstation wrote there
    // meanwhile.
    const ShownFields shownNow = shownFields();
    ObjectRow wanted = loadedRow_;
    if (shownNow.description != shown_.description)
        wanted.description = description;
    if (shownNow.buyer != shown_.buyer)
        wanted.buyer = buyer;
    if (shownNow.seller != shown_.seller)
        wanted.seller = seller;
    if (shownNow.estimate != shown_.estimate)
        wanted.estimate = tboxUtropspris->text();
    if (shownNow.reserve != shown_.reserve)
        wanted.reserve = reserveText;
    if (shownNow.till != shown_.till)
        wanted.till = tboxKassa->text();
    if (shownNow.startPrice != shown_.startPrice)
        wanted.startPrice = digitsValue(TboxStartPrice->text());
    if (shownNow.condition != shown_.condition)
        wanted.condition = tboxSkick->text();
    if (shownNow.category != shown_.category)
        wanted.category = cboCategory->currentText();
    if (shownNow.bidOnly != shown_.bidOnly)
        wanted.type = type;
    if (shownNow.droitDeSuite != shown_.droitDeSuite)
        wanted.droitDeSuite = shownNow.droitDeSuite ? QStringLiteral("Droit De Suite") : QStringLiteral("0");
    if (shownNow.price != shown_.price || shownNow.buyBack != shown_.buyBack) {
        wanted.topBid = QString::number(priceAmount);
        wanted.price = storedPrice;
    }
    if (shownNow.buyBack != shown_.buyBack)
        wanted.buyBack = buyBack ? QStringLiteral("1") : QStringLiteral("0");
    // A paid lot's total is what was paid: a save that leaves what sold it
    // (its price, buyer and buy-back) and its paid mark keeps the total as
    // booked, whatever the fees are now. A cash sale stores what it books.
    const bool paidAsBooked = loadedRow_.paid == QLatin1String("Ja") && paid == QLatin1String("Ja") && !bookSale &&
                              shownNow.price == shown_.price && shownNow.buyer == shown_.buyer &&
                              shownNow.buyBack == shown_.buyBack;
    wanted.tillTotal = paidAsBooked ? loadedRow_.tillTotal : fees->total;
    if (shownNow.paid != shown_.paid) {
        wanted.paid = paid;
        wanted.paidDate = paid == QLatin1String("Ja") ? now : QString();
    }
    wanted.date = now;
    // A cash receipt sells the object as shown: without a buyer, at the
    // price shown.
    const QList<QString ObjectRow::*> held =
        bookSale ? QList<QString ObjectRow::*>{&ObjectRow::buyer, &ObjectRow::price} : QList<QString ObjectRow::*>{};

    DbWriteTransaction transaction;
    if (!transaction.isActive())
        return failed(transaction.lastError());
    const RowEdit edit = ObjectStore::HammerEdit(loadedRow_, wanted, held);
    const DbResult<RowEditResult> written = WriteRowEdit(gblConnection(), edit);
    if (!written) {
        // Ended before the message: no lock is held while the clerk reads it.
        transaction.rollback();
        return failed(written.error());
    }
    switch (written->outcome) {
    case RowEditOutcome::Written:
        break;
    case RowEditOutcome::Gone:
        transaction.rollback();
        wait.reset();
        showDeletedElsewhere();
        return false;
    case RowEditOutcome::Several:
        transaction.rollback();
        wait.reset();
        MsgBox(SeveralRowsText(EditedRow::Object), QMessageBox::Critical);
        return false;
    case RowEditOutcome::Stale:
        transaction.rollback();
        wait.reset();
        showChangedElsewhere(written->stale);
        return false;
    }
    // The total of a save that wrote no price, where what it comes from is
    // still as the view computed it from.
    if (const std::optional<RowEdit> total = ObjectStore::DerivedTotalEdit(edit, loadedRow_, wanted)) {
        const DbResult<RowEditResult> totalWritten = WriteRowEdit(gblConnection(), *total);
        if (!totalWritten) {
            transaction.rollback();
            return failed(totalWritten.error());
        }
        if (totalWritten->outcome != RowEditOutcome::Written)
            wanted.tillTotal = loadedRow_.tillTotal;
    }
    // A cash sale is booked with the paid mark it sets, or not at all.
    if (bookSale) {
        QString reason;
        if (!bookSale(&reason)) {
            transaction.rollback();
            wait.reset();
            if (!reason.isEmpty())
                MsgBox(reason, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
            return false;
        }
    }
    if (!transaction.commit())
        return failed(transaction.lastError());
    // The money taken over the counter is in the database file itself, as a
    // payment at the desk is.
    if (bookSale)
        FoldLogWhenIdle();
    // The log records what the database holds: only a committed change.
    WriteLog(logEntry);
    bSparat = true;

    wait.reset();
    // What was written is what the next save compares with; what another
    // workstation wrote to the other fields meanwhile (or the number it gave
    // the lot) is shown once the clerk's keystroke is done (a save that
    // moves on to the next object, as the Enter chain's second does, does
    // not wait for it).
    loadedRow_ = wanted;
    shown_ = shownFields();
    rewriteListRow(wanted);
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this, wanted] {
        if (refreshPending_)
            afterBoxes([this, &wanted] { showStoredRow(wanted); });
    });
    return true;
}

void frmVisaObjekt::showDeletedElsewhere()
{
    MsgBox(DeletedElsewhereText(EditedRow::Object), QMessageBox::Critical);
    showGone(true);
    focusAsAfterLoad();
}

void frmVisaObjekt::showGone(bool gone)
{
    if (gone == objectGone_)
        return;
    objectGone_ = gone;
    // Nothing of a lot that is gone can be changed or saved: the boxes keep
    // what the clerk saw, and moving on asks nothing.
    for (QLineEdit *box : {tboxPrisIKr, tboxAuktionsnr, tboxSäljare, tboxKassa, tboxSkick, TboxStartPrice,
                           tboxUtropspris, tboxBevakning})
        box->setReadOnly(gone);
    tboxBeskrivning->setReadOnly(gone);
    for (QWidget *control : std::initializer_list<QWidget *>{cboCategory, CheckTyp, checkDDS, checkÅterköp, optJa, optNej})
        control->setEnabled(!gone);
    QString caption = numberCaption();
    if (gone) {
        caption += u' ' + Translate(QStringLiteral("(borttaget)"));
        bSparat = true;
        Command1->setEnabled(false);
    }
    labObjektnr->setText(caption);
}

void frmVisaObjekt::showChangedElsewhere(const QList<StaleColumn> &stale)
{
    auto asText = [](const QVariant &stored) { return stored.isNull() ? QString() : stored.toString(); };
    auto asFlag = [](bool set) { return StoredFlagText(set ? QStringLiteral("1") : QStringLiteral("0")); };
    // Each column as the window labels it, in the window's order, its value
    // as the window would show it; the top bid and the paid date are named by
    // the price and the paid state they come from.
    struct Field {
        QString column;
        QString label;
        std::function<QString(const QVariant &)> shown;
    };
    const QList<Field> labels = {
        {ObjectStore::ColumnName(&ObjectRow::price), Translate(QStringLiteral("Pris")), asText},
        {ObjectStore::ColumnName(&ObjectRow::topBid), Translate(QStringLiteral("Pris")), asText},
        {ObjectStore::ColumnName(&ObjectRow::buyer), Translate(QStringLiteral("KöpareNr")), asText},
        {ObjectStore::ColumnName(&ObjectRow::paid), Translate(QStringLiteral("Betalat")),
         [asFlag](const QVariant &v) { return asFlag(v.toString() == QLatin1String("Ja")); }},
        {ObjectStore::ColumnName(&ObjectRow::paidDate), Translate(QStringLiteral("Betalat")), asText},
        {ObjectStore::ColumnName(&ObjectRow::buyBack), Translate(QStringLiteral("Återköp av objekt")),
         [](const QVariant &v) { return StoredFlagText(v.toString()); }},
        {ObjectStore::ColumnName(&ObjectRow::description), Translate(QStringLiteral("Beskrivning")), asText},
        {ObjectStore::ColumnName(&ObjectRow::seller), Translate(QStringLiteral("SäljareNr")), asText},
        {ObjectStore::ColumnName(&ObjectRow::till), Translate(QStringLiteral("Kassa")), asText},
        {ObjectStore::ColumnName(&ObjectRow::condition), Translate(QStringLiteral("Skick")), asText},
        {ObjectStore::ColumnName(&ObjectRow::category), Translate(QStringLiteral("Kategori")), asText},
        {ObjectStore::ColumnName(&ObjectRow::startPrice), Translate(QStringLiteral("Startpris")), asText},
        {ObjectStore::ColumnName(&ObjectRow::estimate), Translate(QStringLiteral("Utropspris")), asText},
        {ObjectStore::ColumnName(&ObjectRow::reserve), Translate(QStringLiteral("Bevakning")), asText},
        {ObjectStore::ColumnName(&ObjectRow::type), Translate(QStringLiteral("Anbudsobjekt")),
         [asFlag](const QVariant &v) { return asFlag(v.toString() == QLatin1String("A")); }},
        {ObjectStore::ColumnName(&ObjectRow::droitDeSuite), Translate(QStringLiteral("DroitDeSuite")),
         [asFlag](const QVariant &v) { return asFlag(IsDroitDeSuiteMarked(v.toString())); }},
    };
    QList<StoredField> fields;
    QStringList named;
    for (const Field &field : labels) {
        if (named.contains(field.label))
            continue;
        for (const StaleColumn &changed : stale)
            if (changed.column == field.column) {
                fields << StoredField{field.label, field.shown(changed.stored)};
                named << field.label;
            }
    }
    MsgBox(ChangedElsewhereText(EditedRow::Object, fields), QMessageBox::Warning);
    // The stored row, and with it what the next save compares with.
    if (loadObject(loadedRow_.rowId))
        focusAsAfterLoad();
}

void frmVisaObjekt::focusAsAfterLoad()
{
    // Where a load puts the clerk: the price box, its text selected. Not
    // left where the refused command was: "Spara", disabled now, would hand
    // its focus on to "Kvitto F9", and the Space or Enter typed next would
    // start a cash sale. The box the focus leaves does not act on the lot
    // just shown (sendBack).
    sendBack(tboxPrisIKr);
}

void frmVisaObjekt::showStoredRow(const ObjectRow &expected)
{
    refreshPending_ = false;
    // Only while the view still shows what the save left: whatever the clerk
    // has typed since is his next save's, compared with what was written.
    if (!isVisible() || loadFailed_ || !loadedNumber_ || *loadedNumber_ != expected.number.value_or(0) ||
        shownFields() != shown_)
        return;
    const DbResult<std::optional<ObjectRow>> stored =
        ObjectStore::ReadObjectRow(gblConnection(), expected.rowId.value_or(-1));
    // A failed read leaves the view as saved; the next load shows the rest.
    if (!stored || !stored->has_value())
        return;
    const ObjectRow &row = **stored;
    // Renumbered at another workstation: the lot saved is shown under the
    // number it has now, and so is its row in the object list.
    if (row.number != expected.number) {
        rewriteListRow(row, expected.number);
        loadObject(row.rowId);
        return;
    }
    if (ObjectStore::HammerEdit(expected, row).edits.isEmpty())
        return;
    rewriteListRow(row);
    // Another workstation changed a field this save left alone. Unless it
    // changed what the price and fees come from, those stay as the clerk saw
    // them; else the object is loaded again.
    if (row.price != expected.price || row.topBid != expected.topBid || row.buyBack != expected.buyBack ||
        row.droitDeSuite != expected.droitDeSuite) {
        loadObject(row.rowId);
        return;
    }
    const bool saved = bSparat;
    const bool saveEnabled = Command1->isEnabled();
    showStoredFields(row);
    bSparat = saved;
    Command1->setEnabled(saveEnabled);
    loadedRow_ = row;
    shown_ = shownFields();
    // Nothing was typed since the save: the box the clerk is in, written
    // anew, stands selected as before.
    SelectOnEntry::Reenter(focusWidget());
}

void frmVisaObjekt::rewriteListRow(const ObjectRow &row, std::optional<double> listedAs)
{
    if (!listRowWriter_)
        return;
    // The list marks every object that has advance bids, valid or not.
    const DbResult<bool> hasBids = ObjectStore::HasAdvanceBids(gblConnection(), gblCurrentAuction, row.number.value_or(0));
    if (!hasBids) {
        reportDatabaseError(hasBids.error());
        return;
    }
    // A lot the list lacks (added or imported at another workstation since
    // the list was filled) gets its row there: nothing for the clerk to do,
    // so no box stands in the way of the keys he types on.
    QString error;
    if (!listRowWriter_(row, *hasBids, listedAs, &error))
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
}

// --- Closing --------------------------------------------------------------------------

void frmVisaObjekt::cmdStäng_Click() { close(); }
void frmVisaObjekt::mnuStäng_Click() { cmdStäng_Click(); }

void frmVisaObjekt::closeEvent(QCloseEvent *event)
{
    // Unsaved edits are saved or dropped as the clerk says; a save that does
    // not go through keeps the view open with them.
    if (!loadFailed_ && loadedNumber_ && !bSparat) {
        if (MsgBox(Translate(QStringLiteral("Spara ändringarna?")), QMessageBox::NoIcon, QString(),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
            !Command1_Click()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    emit closed();
}

} // namespace klubbix
