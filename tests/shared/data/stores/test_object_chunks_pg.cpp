// The object list and the object search read a big auction in chunks, each
// starting after the last row of the one before (its number and its row id):
// on both engines every row comes once and in order, where equal numbers meet
// a chunk's border. The server's row id is a place, not a number.

#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
constexpr int kObjects = 1200;

} // namespace

class ObjectChunksTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    QStringList expected_;

private Q_SLOTS:
    void initTestCase_data() { AddEngineRows(); }

    // Three objects share each number, so chunk borders fall among equals.
    void initTestCase()
    {
        OPEN_UPGRADED_ON(env, DefaultEngine());
        ExecOrFail(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning) SELECT ?, i / 3, 'Vas ' || i "
                                  "FROM n")
                       .arg(kObjects),
                   {kAuction});
        QSqlQuery query(gblConnection());
        QVERIFY(query.exec(EngineStatement(
            QStringLiteral("SELECT beskrivning FROM objekt WHERE auktionsnamn = '%1' ORDER BY objektnr, rowid")
                .arg(kAuction))));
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
};

QTEST_MAIN_EACH_ENGINE(ObjectChunksTest)
#include "test_object_chunks_pg.moc"
