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
//   klubbix_probe settings <record length> <field> <value> <go-file>
//       Loads the settings file beside the database with the record length
//       of the main program (24018) or Display (23916), prints "ready",
//       waits until <go-file> exists, sets the field named <field> to
//       <value> (a number or a text) and saves; "saved" or "failed: <reason>".
//   klubbix_probe log <log setting> <go-file>
//       Opens the object log for the setting <log setting> as the main
//       window does, writes "first <pid>", prints "ready <log file>", waits
//       until <go-file> exists, writes "second <pid>" and prints "written".
//   klubbix_probe hammer <auction> <number> <price>
//       Writes the hammer price of object <number> in one transaction, as
//       the object view's save does; "saved" or "failed: <reason>".
//   klubbix_probe hold <auction> <committed> <held>
//       Saves the object <committed> through the new-object dialog, then
//       takes the write lock, writes the object <held> inside that
//       transaction and prints "holding"; then waits to be killed, the lock
//       and the write never committed.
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
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/payments/frmBetalning.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modLog.h"
#include "shared/data/stores/AuctionReads.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/modAccessHandler.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <cstdio>

using namespace klubbix;

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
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

// Says "ready", then waits until the test creates `goFile`, so that both
// workstations start at the same moment.
void readyThenWaitFor(const QString &goFile)
{
    say(QStringLiteral("ready"));
    while (!QFile::exists(goFile))
        QThread::msleep(5);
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
    const DbResult<std::optional<AuctionRow>> auction = AuctionReads::ReadAuction(gblConnection(), args[0]);
    if (!auction || !*auction)
        return 1;
    gblCurrentAuction = (*auction)->name;
    gblCurrentAuctionDate = (*auction)->date;
    gblVatFree = qint16((*auction)->vatFree.toInt());
    gblVatPercent = (*auction)->vatPercent;
    gblBuyerFeePercent = (*auction)->buyerFeePercent;
    gblHammerFee = (*auction)->hammerFee;
    gblSettings.ReceiptCopies = QStringLiteral("1");
    // Royalty settings as a house has them, so the summary shows no notice.
    gblSettings.DdsPercent = 5;
    gblSettings.DdsThreshold = 2000;
    gblSettings.UseReceiptTemplate = 0;
    const int first = args[1].toInt();
    const int last = args[2].toInt();
    QStringList shown;
    recordMessages(shown);
    RecordingOutput output;
    SetDocumentOutput(&output);
    SetPrinterChooser([] {
        PrinterChoice choice;
        choice.printer = QStringLiteral("Kassan");
        return choice;
    });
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
    DbWriteTransaction transaction;
    const DbResult<qint64> written = ObjectStore::UpdateHammerPrice(gblConnection(), row);
    if (!written || *written != 1 || !transaction.commit()) {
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
    if (command == QLatin1String("settings"))
        return settings(args);
    if (command == QLatin1String("log"))
        return objectLog(args);
    return 2;
}
