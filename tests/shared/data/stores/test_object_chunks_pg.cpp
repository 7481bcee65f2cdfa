// The object list and the object search read a big auction in chunks, each
// starting after the last row of the one before (its number and its row id):
// on both engines every row comes once and in order, where equal numbers meet
// a chunk's border, also when another workstation changes every row between
// two chunks (a row keeps its row id when it is changed).

#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/OtherWorkstation.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
constexpr int kObjects = 1200;

} // namespace

class ObjectChunksTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    TestEnvironment env;
    QStringList expected_;

public:
    explicit ObjectChunksTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    // Three objects share each number, so chunk borders fall among equals.
    void initTestCase()
    {
        OPEN_UPGRADED_ON(env, engine_);
        ExecOrFail(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning) SELECT ?, i / 3, 'Vas ' || i "
                                  "FROM n")
                       .arg(kObjects),
                   {kAuction});
        Statement query(gblConnection());
        QVERIFY(query.run(QStringLiteral("SELECT beskrivning FROM objekt WHERE auktionsnamn = ? ORDER BY objektnr, rowid"),
                          {kAuction}));
        while (query.next())
            expected_ << query.value(0).toString();
        QCOMPARE(expected_.size(), kObjects);
    }

    void theListHasEveryRowOnceInOrder()
    {
        QStringList listed;
        const DbResult<qint64> handed = ObjectStore::ForEachListRow(gblConnection(), kAuction, [&](const ObjectRow &row) {
            listed << row.description;
            return true;
        });
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(listed, expected_);
    }

    void theSearchHasEveryHitOnceInOrder()
    {
        QStringList found;
        const DbResult<qint64> hits = ObjectStore::SearchDescriptions(gblConnection(), kAuction, QStringLiteral("%vas%"),
                                                                      [&](const ObjectRow &row) {
                                                                          found << row.description;
                                                                          return true;
                                                                      });
        QVERIFY2(hits.ok(), qPrintable(hits.errorText()));
        QCOMPARE(found, expected_);
    }

    // After the first chunk (the list's 500 rows, the search's 50) another
    // workstation changes every object of the auction; the rest still comes
    // once each, in order.
    void rowsChangedBetweenChunksComeOnceInOrder_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<int>("firstChunk");
        QTest::newRow("object list") << false << 500;
        QTest::newRow("object search") << true << 50;
    }
    void rowsChangedBetweenChunksComeOnceInOrder()
    {
        QFETCH(bool, search);
        QFETCH(int, firstChunk);
        OtherWorkstation other;
        QVERIFY(other.opened());
        QStringList read;
        QString changeFailed;
        const auto onRow = [&](const ObjectRow &row) {
            read << row.description;
            if (read.size() == firstChunk) {
                QSqlQuery change(other.db());
                if (!change.exec(QStringLiteral("UPDATE objekt SET pris = '%1' WHERE auktionsnamn = '%2'")
                                     .arg(QString::number(read.size()), kAuction)))
                    changeFailed = change.lastError().text();
            }
            return true;
        };
        const DbResult<qint64> handed =
            search ? ObjectStore::SearchDescriptions(gblConnection(), kAuction, QStringLiteral("%vas%"), onRow)
                   : ObjectStore::ForEachListRow(gblConnection(), kAuction, onRow);
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QVERIFY2(changeFailed.isEmpty(), qPrintable(changeFailed));
        QCOMPARE(read, expected_);
    }
};

QTEST_MAIN_ON_EACH_ENGINE(ObjectChunksTest)
#include "test_object_chunks_pg.moc"
