#pragma once
// What the object view's tests share beyond tests/support: an open auction
// with its fees, the object log, and opening and closing the view.

#include "klubbix/objects/frmVisaObjekt.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modLog.h"
#include "tests/support/Messages.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/RecordedPrints.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <initializer_list>
#include <memory>

using namespace klubbix;

namespace ov {

inline const QString kAuction = QStringLiteral("Vårauktion");
inline const QString kOther = QStringLiteral("Höstauktion");

// Rows of the open auction (or of `auction`), plain but for `columns`.
inline void insertObject(double number, const QVariantMap &columns = {}, const QString &auction = kAuction)
{
    InsertObject(number, columns, auction);
}
inline void insertCustomer(qint64 number) { InsertCustomer(number); }
inline void insertBid(const QString &customer, double number, const QString &amount,
                      const QVariant &linkedObject = kNullNumber, const QString &auction = kAuction)
{
    InsertBid(customer, number, amount, auction, linkedObject);
}
inline void insertPhoneBid(qint64 customer, double number, const QString &note, const QString &auction = kAuction)
{
    InsertPhoneBid(customer, number, note, auction);
}
inline QVariantMap objectRow(double number, const QString &auction = kAuction) { return ObjectColumns(number, auction); }

// The open auction: VAT 25 %, buyer's fee 12,5 %, hammer fee 20, royalty
// 5 % above 1000; standard tab order.
inline void openAuction()
{
    ResetProgramState();
    gblCurrentAuction = kAuction;
    gblCurrentAuctionDate = QStringLiteral("2024-05-01");
    gblVatFree = 0;
    gblVatPercent = QStringLiteral("25");
    gblBuyerFeePercent = QStringLiteral("12,5");
    gblHammerFee = QStringLiteral("20");
    gblSettings.DdsPercent = 5;
    gblSettings.DdsThreshold = 1000;
    gblSettings.StandardTabOrder = -1;
    gblSettings.AutoPrintSmallReceipt = 0;
}

inline void emptyTables() { EmptyAuctionTables(); }

using Messages = MessageFixture;

// The object log of the test (the setting; the file is this workstation's),
// read back.
inline QString logPath(const TestEnvironment &env) { return env.root() + "/objektlogg.txt"; }
inline QString readLog(const TestEnvironment &env)
{
    QFile file(WorkstationLogPath(logPath(env)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return FromCp1252(file.readAll());
}
// Empties the log: a fresh file for the next test.
inline void restartLog(const TestEnvironment &env) { OpenLog(logPath(env)); }

// Opens the view on `number`; fails the test when it does not open.
inline frmVisaObjekt *openView(double number)
{
    gblCurrentObjectNumber = number;
    frmVisaObjekt *view = frmVisaObjekt::Open();
    return view;
}

// Closes an open view without questions and lets it be deleted.
inline void closeView()
{
    if (frmVisaObjekt *view = frmVisaObjekt::Instance()) {
        view->bSparat = true;
        view->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The clerk's desk for the tests where another desk works the same lots:
// the object view and its cash receipts on the database the test opened
// (`env`), in a program folder of its own, with the auction stored and open
// at the fees given, customers `customers`, every message answered as the
// test says and receipts printed to `output` on the printer "Disken".
struct ReceiptDesk {
    std::unique_ptr<TestProgramFolder> folder;
    MessageFixture messages;
    RecordingOutput output;

    void start(const TestEnvironment &env, const QString &buyerFeePercent, const QString &hammerFee,
               std::initializer_list<qint64> customers)
    {
        folder = std::make_unique<TestProgramFolder>(env.root(), false, QStringList());
        folder->use();
        ExecOrFail("INSERT INTO auktion (namn, datum, moms, kopareavgift, slagavgift) "
                   "VALUES (?, '2024-05-01', '25', ?, ?)",
                   {kAuction, buyerFeePercent, hammerFee});
        openAuction();
        gblBuyerFeePercent = buyerFeePercent;
        gblHammerFee = hammerFee;
        gblSettings.ReceiptCopies = QStringLiteral("1");
        messages.install();
        messages.clear();
        for (qint64 customer : customers)
            InsertCustomer(customer);
        RecordPrintsTo(output, QStringLiteral("Disken"));
    }

    // Closes the view, the desk's hooks, the database connection and the
    // program folder; the test fails where a message came that it did not
    // answer.
    void finish()
    {
        closeView();
        SetPrinterChooser({});
        SetDocumentOutput(nullptr);
        SetMessageHook({});
        CloseDatabaseConnection();
        folder.reset();
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
    }
};

} // namespace ov
