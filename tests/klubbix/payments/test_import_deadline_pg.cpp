// The imports from Excel on a database server that stops answering while
// they write (a relay between that stops forwarding, its kernel still
// acknowledging): each statement of an import is a batch of rows and has
// the deadline of any other write, so that the import ends within seconds
// with the cut connection's message and nothing of it kept, instead of the
// window staying frozen for the hour a single long statement gets. A wait
// that would hang is ended by the test at a limit only a hang reaches, so
// that it fails instead of hanging.

#include "documents/ObjectSheet.h"
#include "klubbix/payments/CustomerImport.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "platform/data/OdbcDsn.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/HangRescue.h"
#include "tests/support/RelayedServer.h"
#include "tests/support/ServerCut.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/Workbooks.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace klubbix;

namespace {

// The object sheet of `count` objects numbered from 1.
QString writeObjectSheet(const QString &path, int count)
{
    SheetCells rows;
    for (int number = 1; number <= count; ++number)
        rows << QVariantList{QString::number(number), QStringLiteral("Vas"), QStringLiteral("100"),
                             QStringLiteral("7"), QStringLiteral("50"), QStringLiteral("80"),
                             QStringLiteral("0"), QStringLiteral("V")};
    return WriteSheet(path, rows, kObjectSheetFirstRow);
}

} // namespace

class ImportDeadlineTest : public QObject
{
    Q_OBJECT
    RelayedServer server_;

private Q_SLOTS:
    void initTestCase()
    {
        OPEN_RELAYED_SERVER(server_, RelayedServer::Messages::AsTheCluster);
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (9000, ?, 'Vas', 'V')",
                   {kRelayedAuction});
        gblCurrentAuction = kRelayedAuction;
    }

    void cleanupTestCase() { server_.close(); }

    // The object import through its window, the server silent once a batch
    // of rows was written, and the customer import, silent from its start.
    void anImportOnAServerThatStopsAnsweringEnds()
    {
        QList<ShownMessage> shown;
        RecordMessages(shown);
        const auto noHook = qScopeGuard([] { SetMessageHook({}); });
        QTemporaryDir dir;
        const QString objects = writeObjectSheet(dir.filePath(QStringLiteral("objekt.xlsx")), 5000);
        const QString customers = WriteSheet(dir.filePath(QStringLiteral("kunder.xlsx")),
                                             {{QStringLiteral("5"), QString(), QString(), QStringLiteral("Åke")}});
        QVERIFY(!objects.isEmpty() && !customers.isEmpty());

        frmImporteraExcel importer;
        // While the window shows its log between batches.
        bool stalled = false;
        QTimer stall;
        connect(&stall, &QTimer::timeout, this, [&] {
            if (!stalled && importer.List1->count() > 1000) {
                server_.relay().stall();
                stalled = true;
            }
        });
        stall.start(1);
        {
            HangRescue rescue([this] { server_.relay().resume(); });
            importer.ImportObjectsFromExcel(objects);
            QVERIFY2(!rescue.dismiss(), "the import waited on");
        }
        stall.stop();
        QVERIFY(stalled);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        VerifyCutMessage(importer.List1->item(importer.List1->count() - 1)->text());

        server_.relay().resume();
        QTRY_COMPARE(ReadObjectFailure(kRelayedAuction, 9000), QString());
        server_.relay().stall();
        QString error;
        {
            HangRescue rescue([this] { server_.relay().resume(); });
            QVERIFY(!ImportCustomersFromExcel(customers, &error));
            QVERIFY2(!rescue.dismiss(), "the import waited on");
        }
        VerifyCutMessage(error);

        server_.relay().resume();
        QTRY_COMPARE(ReadObjectFailure(kRelayedAuction, 9000), QString());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(1));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), qint64(0));
    }
};

QTEST_MAIN(ImportDeadlineTest)
#include "test_import_deadline_pg.moc"
