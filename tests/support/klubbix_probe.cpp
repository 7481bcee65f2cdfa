// A second workstation for the tests: a process of its own that opens the
// test's data source (HOME and ODBCINI come from the test) and runs one of
// the programs' own operations, reporting on stdout line by line.
//
//   klubbix_probe backup <folder>
//       BackupDatabase into <folder>; "backup ok" or "backup failed".
//   klubbix_probe new-objects <auction> <first> <last> <go-file>
//       Prints "ready", waits until <go-file> exists, then saves the objects
//       <first> to <last> one after another through the new-object dialog,
//       each with its number typed in; one line per save: "stored <n>" or
//       "refused <n>: <messages shown>".
//   klubbix_probe office
//       A program that prints: starts its office as opening an auction
//       does, then prints one small receipt into a PDF file per line read
//       on stdin (the line is the PDF's path) through the real output;
//       answers each with "printed <conversions through the kept office>
//       <office starts> <converter starts>" or "failed: <reason>". At the
//       end of stdin it ends as the programs end. No database is opened.
//   klubbix_probe settings <record length> <field> <value> <go-file>
//       Loads the settings file beside the database with the record length
//       of the main program (24018) or Display (23916), prints "ready",
//       waits until <go-file> exists, sets the field named <field> to
//       <value> (a number or a text) and saves; "saved" or "failed: <reason>".
//   klubbix_probe settings-window <auction> <box> <text> <go-file>
//       Loads the settings file beside the database, opens the auction and
//       its settings window, prints "ready", waits until <go-file> exists,
//       types <text> into the box named <box> and presses "Spara/stäng";
//       "saved" or "refused: <messages shown>".
//   klubbix_probe log <log setting> <go-file>
//       Opens the object log for the setting <log setting> as the main
//       window does, writes "first <pid>", prints "ready <log file>", waits
//       until <go-file> exists, writes "second <pid>" and prints "written".
//   klubbix_probe hammer <auction> <number> <price>
//       Writes the hammer price of object <number> in one transaction, as
//       the object view's save does; "saved" or "failed: <reason>".
//   klubbix_probe view-save <auction> <number> <box>=<text>...
//       Another desk's object view: opens it on object <number>, types each
//       <text> into the box named <box> in the order given (a check box or
//       option button: "1" ticks it, "0" unticks it), recalculates when the
//       price was typed and presses "Spara"; "saved" or
//       "refused: <messages shown>".
//   klubbix_probe extra-text <auction> <number> <text>
//       Opens the object's extra description, types <text> in place of what
//       it shows and presses "Spara/stäng"; "saved" or
//       "refused: <messages shown>".
//   klubbix_probe import-objects <auction> <workbook>
//       Opens the auction and imports the object sheet <workbook> through
//       the import dialog; "imported: <messages shown>".
//   klubbix_probe cash-sales <auction> <first> <last> <F9|F11> <go-file>
//       A desk selling lots over the counter: for each lot <first> to
//       <last>, shows it in the object view, prints "ready <n>", waits until
//       <go-file>.<n> exists, then presses F9 (receipt printed, a scripted
//       printer dialog, a recording output) or F11 (shown); one line per
//       lot: "sold <n> <receipts delivered>" or "refused <n>: <messages shown>".
//   klubbix_probe renumber <auction> <old> <new>
//       Renumbers the object as the renumbering window does; "renumbered" or
//       "failed: <reason>".
//   klubbix_probe delete-object <auction> <number>
//       Deletes the object with its advance bids as the object list does;
//       "deleted" or "failed: <reason>".
//   klubbix_probe view-prices <auction> <first> <last> <price> <go-file>
//       Prints "ready", waits until <go-file> exists, then for each object
//       <first> to <last> (downwards when <first> is the greater) opens the
//       object view, types <price> as its hammer price and saves; one line
//       per object: "saved <n>" or "refused <n>: <messages shown>".
//   klubbix_probe new-auctions <first> <last> <go-file>
//       Prints "ready", waits until <go-file> exists, then adds the auctions
//       "Vårauktion <first>" to "Vårauktion <last>" one after another as the
//       new-auction panel does; one line per auction: "created <n>",
//       "taken <n>" or "failed <n>: <reason>".
//   klubbix_probe new-customers <first> <last> <category> <go-file>
//       The same for the customers <first> to <last>, saved as new customers
//       in the category <category> (each "%1" in it the customer's number):
//       "stored <n>", "taken <n>", "no category <n>" or "failed <n>: <reason>".
//   klubbix_probe delete-categories <first> <last> <category> <go-file>
//       The same for the categories <category> (each "%1" in it the number)
//       <first> to <last>, each deleted unless a customer has it:
//       "done <n>" or "failed <n>: <reason>".
//   klubbix_probe write-held <milliseconds> <statement>
//       Runs <statement> in a transaction that does not take the write
//       lock, prints "holding", commits after <milliseconds> and prints
//       "committed" (or "failed: <reason>").
//   klubbix_probe hold <auction> <committed> <held>
//       Saves the object <committed> through the new-object dialog, then
//       takes the write lock, writes the object <held> inside that
//       transaction and prints "holding"; then waits to be killed, the lock
//       and the write never committed. With KLUBBIX_PROBE_IDLE_IN_TRANSACTION_SECONDS
//       set, the server ends the session that long after it began to wait.
//   klubbix_probe pay <auction> <first> <last> <go-file>
//       Opens the auction and the payment desk, prints "ready", waits until
//       <go-file> exists, then for each buyer <first> to <last>: types his
//       number, shows his summary and presses "Reg.betalning/kvitto" (one
//       receipt, a scripted printer dialog, a recording output); one line
//       per buyer: "paid <n> <receipt number printed>" or
//       "refused <n>: <messages shown>".

#include "shared/core/CurrentAuction.h"
#include "shared/ui/FocusTextBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "klubbix/objects/frmExtraText.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "klubbix/payments/frmBetalning.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "klubbix/settings/frmInstallningar.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/KeptOffice.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/XlsxReader.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modLog.h"
#include "shared/data/stores/AuctionReads.h"
#include "shared/data/stores/AuctionStore.h"
#include "shared/data/stores/CustomerCategoryStore.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/RecordedPrints.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <functional>

#include <unistd.h>

using namespace klubbix;

namespace {

// Makes `name` the open auction with its terms, as the main window's opening
// does; false when it cannot be read.
bool openAuction(const QString &name)
{
    const DbResult<std::optional<AuctionRow>> auction = AuctionReads::ReadAuction(gblConnection(), name);
    if (!auction || !*auction)
        return false;
    gblCurrentAuction = (*auction)->name;
    gblCurrentAuctionDate = (*auction)->date;
    gblVatFree = qint16((*auction)->vatFree.toInt());
    gblVatPercent = (*auction)->vatPercent;
    gblBuyerFeePercent = (*auction)->buyerFeePercent;
    gblHammerFee = (*auction)->hammerFee;
    return true;
}

// Opens `name` as a clerk's desk of the tests has it: royalty 5 % above
// 2 000, as a house sets it, so that no royalty notice comes up.
bool openDesk(const QString &name)
{
    if (!openAuction(name))
        return false;
    gblSettings.DdsPercent = 5;
    gblSettings.DdsThreshold = 2000;
    return true;
}

// One line, whatever line ends a message holds.
void say(const QString &line)
{
    std::fputs(QString(line).replace(u'\n', u' ').toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Every message shown is answered OK and its text kept in `shown`.
void recordMessages(QStringList &shown)
{
    SetMessageHook([&shown](const ShownMessage &message) {
        shown << message.text;
        return QMessageBox::Ok;
    });
}

// Says `ready`, then waits until the test creates `goFile`, so that both
// workstations start at the same moment.
void readyThenWaitFor(const QString &goFile, const QString &ready = QStringLiteral("ready"))
{
    say(ready);
    while (!QFile::exists(goFile))
        QThread::msleep(1);
}

int newObjects(const QStringList &args)
{
    if (args.size() != 4)
        return 2;
    gblCurrentAuction = args[0];
    gblCurrentAuctionDate = QStringLiteral("2024-05-01");
    const int first = args[1].toInt();
    const int last = args[2].toInt();
    QStringList shown;
    recordMessages(shown);
    frmNewObject *dialog = frmNewObject::Open(nullptr);
    readyThenWaitFor(args[3]);
    for (int number = first; number <= last; ++number) {
        shown.clear();
        dialog->TboxObjektnr->setText(QString::number(number));
        dialog->tboxBeskrivning->setText(QStringLiteral("Sak %1").arg(number));
        dialog->tboxPrisIKr->setText(QStringLiteral("0"));
        if (dialog->Command2_Click())
            say(QStringLiteral("stored %1").arg(number));
        else
            say(QStringLiteral("refused %1: %2").arg(number).arg(shown.join(QStringLiteral(" | "))));
    }
    return 0;
}

int pay(const QStringList &args)
{
    if (args.size() != 4)
        return 2;
    if (!openDesk(args[0]))
        return 1;
    gblSettings.ReceiptCopies = QStringLiteral("1");
    gblSettings.UseReceiptTemplate = 0;
    const int first = args[1].toInt();
    const int last = args[2].toInt();
    QStringList shown;
    recordMessages(shown);
    RecordingOutput output;
    RecordPrintsTo(output, QStringLiteral("Kassan"));
    frmBetalning *desk = frmBetalning::Show();
    readyThenWaitFor(args[3]);
    for (int buyer = first; buyer <= last; ++buyer) {
        shown.clear();
        const qsizetype before = output.delivered().size();
        desk->tboxAktionsnr->setText(QString::number(buyer));
        desk->cmdVisaBokfördaKöp_Click();
        desk->cmdKvitto_Click();
        const QList<QByteArray> delivered = output.delivered();
        if (delivered.size() > before) {
            const std::optional<XlsxSheet> receipt = ReadXlsxSheet(delivered.last());
            const QString number = receipt ? receipt->cell(QStringLiteral("H9")).text : QString();
            say(QStringLiteral("paid %1 %2").arg(buyer).arg(number.section(u' ', -1)));
        } else {
            say(QStringLiteral("refused %1: %2").arg(buyer).arg(shown.join(QStringLiteral(" | "))));
        }
    }
    return 0;
}

// Runs `one` for each number <first> to <last> of `args` (after `skipped`
// other arguments; downwards when <first> is the greater) once the go-file,
// the last argument, exists; each gives its line.
int forEachNumber(const QStringList &args, qsizetype skipped, const std::function<QString(int)> &one)
{
    const int first = args[skipped].toInt();
    const int last = args[skipped + 1].toInt();
    const int step = first <= last ? 1 : -1;
    readyThenWaitFor(args.last());
    for (int number = first; number != last + step; number += step)
        say(one(number));
    return 0;
}

int newAuctions(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    return forEachNumber(args, 0, [](int number) {
        const DbResult<bool> created = AuctionStore::InsertAuction(
            gblConnection(), NewAuctionRow{QStringLiteral("Vårauktion %1").arg(number), QStringLiteral("2024-05-01"),
                                           QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("25"),
                                           QStringLiteral("0"), QStringLiteral("1")});
        if (!created)
            return QStringLiteral("failed %1: %2").arg(number).arg(created.errorText());
        return QStringLiteral("%1 %2").arg(*created ? QStringLiteral("created") : QStringLiteral("taken")).arg(number);
    });
}

int newCustomers(const QStringList &args)
{
    if (args.size() != 4)
        return 2;
    const QString category = args[2];
    return forEachNumber(args, 0, [&category](int number) {
        CustomerRecord customer;
        customer.number = number;
        customer.fornamn = QStringLiteral("Kund %1").arg(number);
        customer.kundtyp = QString(category).replace(QLatin1String("%1"), QString::number(number));
        const DbResult<CustomerRecordStore::InsertOutcome> stored =
            CustomerRecordStore::InsertCustomer(gblConnection(), customer, QString(), {});
        if (!stored)
            return QStringLiteral("failed %1: %2").arg(number).arg(stored.errorText());
        switch (*stored) {
        case CustomerRecordStore::InsertOutcome::Inserted:
        case CustomerRecordStore::InsertOutcome::InsertedWithoutCosts:
            return QStringLiteral("stored %1").arg(number);
        case CustomerRecordStore::InsertOutcome::NumberTaken:
            return QStringLiteral("taken %1").arg(number);
        case CustomerRecordStore::InsertOutcome::NoSuchCategory:
            break;
        }
        return QStringLiteral("no category %1").arg(number);
    });
}

int deleteCategories(const QStringList &args)
{
    if (args.size() != 4)
        return 2;
    const QString category = args[2];
    return forEachNumber(args, 0, [&category](int number) {
        const DbResult<void> deleted = CustomerCategoryStore::DeleteUnusedCategory(
            gblConnection(), QString(category).replace(QLatin1String("%1"), QString::number(number)));
        return deleted ? QStringLiteral("done %1").arg(number)
                       : QStringLiteral("failed %1: %2").arg(number).arg(deleted.errorText());
    });
}

int viewPrices(const QStringList &args)
{
    if (args.size() != 5)
        return 2;
    if (!openDesk(args[0]))
        return 1;
    const QString price = args[3];
    QStringList shown;
    recordMessages(shown);
    return forEachNumber(args, 1, [&](int number) {
        shown.clear();
        gblCurrentObjectNumber = number;
        frmVisaObjekt *view = frmVisaObjekt::Open();
        view->tboxPrisIKr->setText(price);
        const bool saved = view->Command1_Click();
        view->bSparat = true;
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return saved ? QStringLiteral("saved %1").arg(number)
                     : QStringLiteral("refused %1: %2").arg(number).arg(shown.join(QStringLiteral(" | ")));
    });
}

int viewSave(const QStringList &args)
{
    if (args.size() < 3)
        return 2;
    if (!openDesk(args[0]))
        return 1;
    QStringList shown;
    recordMessages(shown);
    gblCurrentObjectNumber = args[1].toDouble();
    frmVisaObjekt *view = frmVisaObjekt::Open();
    if (!view) {
        say(QStringLiteral("refused: ") + shown.join(QStringLiteral(" | ")));
        return 1;
    }
    bool priceTyped = false;
    for (const QString &typing : args.mid(2)) {
        const QString name = typing.section(u'=', 0, 0);
        const QString text = typing.section(u'=', 1);
        QWidget *box = view->findChild<QWidget *>(name);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setText(text);
        else if (auto *lines = qobject_cast<QPlainTextEdit *>(box))
            lines->setPlainText(text);
        else if (auto *combo = qobject_cast<QComboBox *>(box))
            combo->setEditText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(box))
            button->setChecked(text == QLatin1String("1"));
        else
            return 2;
        priceTyped = priceTyped || box == view->tboxPrisIKr;
    }
    if (priceTyped)
        view->cmdRäknaOm_Click();
    const bool saved = view->Command1_Click();
    say(saved ? QStringLiteral("saved") : QStringLiteral("refused: ") + shown.join(QStringLiteral(" | ")));
    view->bSparat = true;
    view->close();
    return 0;
}

int extraText(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    if (!openAuction(args[0]))
        return 1;
    QStringList shown;
    recordMessages(shown);
    frmExtraText window;
    window.CurrentObno = args[1];
    window.Form_Load();
    window.tboxExtratext->setPlainText(args[2]);
    window.Command1_Click();
    say(window.result() == QDialog::Accepted ? QStringLiteral("saved")
                                             : QStringLiteral("refused: ") + shown.join(QStringLiteral(" | ")));
    return 0;
}

int deleteObject(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const DbResult<ObjectStore::DeleteOutcome> deleted =
        ObjectStore::DeleteObjectWithBids(gblConnection(), args[0], args[1].toDouble());
    say(!deleted ? QStringLiteral("failed: ") + deleted.errorText()
        : *deleted == ObjectStore::DeleteOutcome::Deleted ? QStringLiteral("deleted")
                                                           : QStringLiteral("failed: several objects"));
    return 0;
}

int importObjects(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    if (!openAuction(args[0]))
        return 1;
    QStringList shown;
    recordMessages(shown);
    frmImporteraExcel dialog;
    dialog.ImportObjectsFromExcel(args[1]);
    say(QStringLiteral("imported: ") + shown.join(QStringLiteral(" | ")));
    return 0;
}

int cashSales(const QStringList &args)
{
    if (args.size() != 5)
        return 2;
    if (!openDesk(args[0]))
        return 1;
    gblSettings.ReceiptCopies = QStringLiteral("1");
    const bool printed = args[3] == QLatin1String("F9");
    QStringList shown;
    recordMessages(shown);
    RecordingOutput output;
    RecordPrintsTo(output, QStringLiteral("Disken"));
    for (int number = args[1].toInt(); number <= args[2].toInt(); ++number) {
        shown.clear();
        gblCurrentObjectNumber = number;
        frmVisaObjekt *view = frmVisaObjekt::Open();
        if (!view) {
            say(QStringLiteral("refused %1: %2").arg(number).arg(shown.join(QStringLiteral(" | "))));
            continue;
        }
        QCoreApplication::processEvents();
        readyThenWaitFor(args[4] + u'.' + QString::number(number), QStringLiteral("ready %1").arg(number));
        const qsizetype before = output.delivered().size();
        (printed ? view->mnuKvittoTillSkrivare : view->mnuKvittoTillExcel)->trigger();
        const qsizetype delivered = output.delivered().size() - before;
        say(delivered > 0 ? QStringLiteral("sold %1 %2").arg(number).arg(delivered)
                          : QStringLiteral("refused %1: %2").arg(number).arg(shown.join(QStringLiteral(" | "))));
        QCoreApplication::processEvents();
    }
    return 0;
}

int renumber(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    const DbResult<ObjectStore::RenumberOutcome> moved =
        ObjectStore::RenumberObject(gblConnection(), args[0], args[1].toDouble(), args[2].toDouble());
    say(!moved ? QStringLiteral("failed: ") + moved.errorText()
        : *moved == ObjectStore::RenumberOutcome::Done ? QStringLiteral("renumbered")
                                                        : QStringLiteral("failed: %1").arg(int(*moved)));
    return 0;
}

int writeHeld(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    QSqlQuery query(gblConnection());
    if (!query.exec(QStringLiteral("BEGIN")) || !query.exec(args[1])) {
        say(QStringLiteral("failed: ") + query.lastError().text());
        return 1;
    }
    say(QStringLiteral("holding"));
    QThread::msleep(args[0].toULong());
    say(query.exec(QStringLiteral("COMMIT")) ? QStringLiteral("committed")
                                              : QStringLiteral("failed: ") + query.lastError().text());
    return 0;
}

int hammer(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), args[0], args[1].toDouble());
    if (!read || !*read) {
        say(QStringLiteral("failed: ") + (read ? QStringLiteral("no such object") : read.errorText()));
        return 1;
    }
    ObjectRow row = **read;
    row.price = args[2];
    DbTransaction transaction;
    const DbResult<RowEditResult> written = WriteRowEdit(gblConnection(), ObjectStore::HammerEdit(**read, row));
    if (!written || written->outcome != RowEditOutcome::Written || !transaction.commit()) {
        say(QStringLiteral("failed: ") + (written ? transaction.lastError().text() : written.errorText()));
        return 1;
    }
    say(QStringLiteral("saved"));
    return 0;
}

int hold(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    gblCurrentAuction = args[0];
    gblCurrentAuctionDate = QStringLiteral("2024-05-01");
    QStringList shown;
    recordMessages(shown);
    frmNewObject *dialog = frmNewObject::Open(nullptr);
    dialog->TboxObjektnr->setText(args[1]);
    dialog->tboxBeskrivning->setText(QStringLiteral("Sparad"));
    dialog->tboxPrisIKr->setText(QStringLiteral("0"));
    if (!dialog->Command2_Click()) {
        say(QStringLiteral("refused ") + args[1] + QStringLiteral(": ") + shown.join(QStringLiteral(" | ")));
        return 1;
    }
    DbWriteTransaction transaction;
    QSqlQuery insert(gblConnection());
    insert.prepare(QStringLiteral("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (?, ?, 'Osparad')"));
    insert.addBindValue(args[2].toInt());
    insert.addBindValue(args[0]);
    if (!transaction.isActive() || !insert.exec()) {
        say(QStringLiteral("cannot write: ") + insert.lastError().text() + transaction.lastError().text());
        return 1;
    }
    say(QStringLiteral("holding"));
    for (;;)
        QThread::sleep(1);
}

int office(QApplication &app)
{
    AllowEarlyOfficeStart();
    StartOfficeEarly();
    XlsxBook book;
    book.text(0, 0, QStringLiteral("KVITTO"));
    book.number(1, 0, 1234);
    QString error;
    const QByteArray receipt = book.finish(&error);
    if (receipt.isEmpty()) {
        say(QStringLiteral("failed: ") + error);
        return 1;
    }
    // Lines are read as they come, the event loop running in between (the
    // office's restart on a new profile is handled there).
    QSocketNotifier input(0, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, got);
        // The end of stdin waits until the receipts read are printed.
        input.setEnabled(false);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString pdf = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            OfficeOutput output;
            OutputRequest request;
            request.mode = OutputMode::Print;
            request.printer.pdfFile = pdf;
            QString reason;
            const auto prepared = output.prepare({receipt, QStringLiteral("KVITTO")}, request, &reason);
            if (!prepared || !output.deliver(*prepared, &reason)) {
                say(QStringLiteral("failed: ") + reason);
                continue;
            }
            const KeptOfficeCounts counts = KeptOfficeStatistics();
            say(QStringLiteral("printed %1 %2 %3")
                    .arg(counts.conversions)
                    .arg(counts.officeStarts)
                    .arg(counts.converterStarts));
        }
        input.setEnabled(true);
    });
    return QApplication::exec();
}

int settings(const QStringList &args)
{
    if (args.size() != 4)
        return 2;
    if (!LoadSettings(args[0].toInt())) {
        say(QStringLiteral("failed: ") + SettingsErrorString());
        return 1;
    }
    readyThenWaitFor(args[3]);
    for (const SettingsField &field : SettingsLayout()) {
        if (args[1] != QLatin1String(field.name))
            continue;
        switch (field.kind) {
        case SettingsFieldKind::Int16: gblSettings.*field.int16 = qint16(args[2].toInt()); break;
        case SettingsFieldKind::Int32: gblSettings.*field.int32 = args[2].toInt(); break;
        case SettingsFieldKind::Real: gblSettings.*field.real = args[2].toDouble(); break;
        case SettingsFieldKind::Text: gblSettings.*field.text = args[2]; break;
        case SettingsFieldKind::Reserved: return 2;
        }
        say(SaveSettings() ? QStringLiteral("saved") : QStringLiteral("failed: ") + SettingsErrorString());
        return 0;
    }
    return 2;
}

int settingsWindow(const QStringList &args)
{
    if (args.size() != 4)
        return 2;
    if (!LoadSettings()) {
        say(QStringLiteral("failed: ") + SettingsErrorString());
        return 1;
    }
    if (!openAuction(args[0]))
        return 1;
    QStringList shown;
    recordMessages(shown);
    frmInstallningar *window = frmInstallningar::Open(nullptr, false);
    readyThenWaitFor(args[3]);
    auto *box = window->findChild<QLineEdit *>(args[1]);
    if (!box)
        return 2;
    box->setText(args[2]);
    say(window->Command1_Click() ? QStringLiteral("saved")
                                 : QStringLiteral("refused: ") + shown.join(QStringLiteral(" | ")));
    return 0;
}

int objectLog(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    OpenLog(args[0]);
    WriteLog(QStringLiteral("first ") + pid);
    say(QStringLiteral("ready ") + OpenLogPath());
    while (!QFile::exists(args[1]))
        QThread::msleep(5);
    WriteLog(QStringLiteral("second ") + pid);
    say(QStringLiteral("written"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString command = args.takeFirst();
    SetProgramFolder(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR));
    if (command == QLatin1String("office"))
        return office(app);
    // A test may shorten how long the server lets this workstation's
    // session sit idle inside a transaction.
    if (const int idle = qEnvironmentVariableIntValue("KLUBBIX_PROBE_IDLE_IN_TRANSACTION_SECONDS"); idle > 0) {
        ServerWaits waits;
        waits.idleInTransactionSeconds = idle;
        SetServerWaits(waits);
    }
    if (!OpenDatabaseConnection(kDataSourceName)) {
        say(QStringLiteral("cannot open the database"));
        return 1;
    }
    if (command == QLatin1String("backup") && args.size() == 1) {
        say(BackupDatabase(args[0], 20) ? QStringLiteral("backup ok") : QStringLiteral("backup failed"));
        return 0;
    }
    if (command == QLatin1String("new-objects"))
        return newObjects(args);
    if (command == QLatin1String("pay"))
        return pay(args);
    if (command == QLatin1String("hammer"))
        return hammer(args);
    if (command == QLatin1String("hold"))
        return hold(args);
    if (command == QLatin1String("view-save"))
        return viewSave(args);
    if (command == QLatin1String("extra-text"))
        return extraText(args);
    if (command == QLatin1String("delete-object"))
        return deleteObject(args);
    if (command == QLatin1String("import-objects"))
        return importObjects(args);
    if (command == QLatin1String("cash-sales"))
        return cashSales(args);
    if (command == QLatin1String("renumber"))
        return renumber(args);
    if (command == QLatin1String("view-prices"))
        return viewPrices(args);
    if (command == QLatin1String("new-auctions"))
        return newAuctions(args);
    if (command == QLatin1String("new-customers"))
        return newCustomers(args);
    if (command == QLatin1String("delete-categories"))
        return deleteCategories(args);
    if (command == QLatin1String("write-held"))
        return writeHeld(args);
    if (command == QLatin1String("settings"))
        return settings(args);
    if (command == QLatin1String("settings-window"))
        return settingsWindow(args);
    if (command == QLatin1String("log"))
        return objectLog(args);
    return 2;
}
