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
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/BothEngines.h"
#include "tests/support/HangRescue.h"
#include "tests/support/ServerCut.h"
#include "tests/support/ServerRelay.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/Workbooks.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace klubbix;

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
// A statement's deadline of 3 s, and a grace of 3 s for its cancel; long
// work keeps its hour.
constexpr ServerWaits kWaits{2, 3, 2000, 20, 1000};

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
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<ServerRelay> relay_;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_SERVER(SqlEngine::Server);
        relay_ = std::make_unique<ServerRelay>(TestEnvironment::testServerSocket());
        QVERIFY(relay_->port() > 0);
        env_ = std::make_unique<TestEnvironment>();
        QString why;
        QVERIFY2(env_->UseServerDataSource(&why), qPrintable(why));
        // Across the network, as a workstation reaches the server.
        QVERIFY2(relay_->routeDataSource(env_->dataSourceName(), &why), qPrintable(why));
        SetServerWaits(kWaits);
        QVERIFY(env_->openUpgradedDatabase());
        QVERIFY(DialectOf(gblConnection()).engine() == SqlEngine::Server);
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {kAuction});
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (9000, ?, 'Vas', 'V')",
                   {kAuction});
        gblCurrentAuction = kAuction;
    }

    void cleanupTestCase()
    {
        relay_->resume();
        CloseDatabaseConnection();
        relay_.reset();
        env_.reset();
    }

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
                relay_->stall();
                stalled = true;
            }
        });
        stall.start(1);
        {
            HangRescue rescue([this] { relay_->resume(); });
            importer.ImportObjectsFromExcel(objects);
            QVERIFY2(!rescue.dismiss(), "the import waited on");
        }
        stall.stop();
        QVERIFY(stalled);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        VerifyCutMessage(importer.List1->item(importer.List1->count() - 1)->text());

        relay_->resume();
        QTRY_COMPARE(ReadObjectFailure(kAuction, 9000), QString());
        relay_->stall();
        QString error;
        {
            HangRescue rescue([this] { relay_->resume(); });
            QVERIFY(!ImportCustomersFromExcel(customers, &error));
            QVERIFY2(!rescue.dismiss(), "the import waited on");
        }
        VerifyCutMessage(error);

        relay_->resume();
        QTRY_COMPARE(ReadObjectFailure(kAuction, 9000), QString());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(1));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), qint64(0));
    }
};

QTEST_MAIN(ImportDeadlineTest)
#include "test_import_deadline_pg.moc"
