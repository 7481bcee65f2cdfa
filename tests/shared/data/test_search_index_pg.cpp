// The object search's index on a server: the upgrade makes the trigram
// extension out of the tables' schema and the index that answers a LIKE with
// a wildcard in front; a role that may not make the extension upgrades all
// the same, without the index, which comes once the extension is there.

#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

// The first value of `sql`, as text; the error when it fails.
QString value(const QString &sql)
{
    QSqlQuery query(gblConnection());
    if (!query.exec(sql))
        return query.lastError().text();
    return query.next() ? query.value(0).toString() : QString();
}

// The schema the trigram extension is in; empty when it is not made.
QString extensionSchema()
{
    return value("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace "
                 "WHERE e.extname = 'pg_trgm'");
}

// Every line of the server's plan for `sql`.
QString planOf(const QString &sql)
{
    QSqlQuery query(gblConnection());
    if (!query.exec("EXPLAIN " + sql))
        return query.lastError().text();
    QStringList lines;
    while (query.next())
        lines << query.value(0).toString();
    return lines.join(u'\n');
}

bool hasSearchIndex()
{
    return value("SELECT count(*) FROM pg_indexes WHERE indexname = 'objekt_beskrivning_trigram'") == "1";
}

// Runs a statement of the server's own words on the connection.
void serverExec(const QString &sql)
{
    QSqlQuery query(gblConnection());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + " in " + sql));
}

void runSearchIndexStatements()
{
    Statement query(gblConnection());
    QVERIFY2(query.runEach(query.dialect().searchIndexStatements()), qPrintable(query.lastError().text()));
}

} // namespace

class SearchIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void theUpgradeMakesTheIndexTheSearchUses()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        QCOMPARE(extensionSchema(), QStringLiteral("klubbix_support"));
        QVERIFY(hasSearchIndex());
        ExecOrFail("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning) SELECT 'Vår', i, "
                   "CASE WHEN i % 100 = 7 THEN 'Kristallvas nr ' || i ELSE 'Tavla nr ' || i END FROM n");
        QVERIFY(value("ANALYZE objekt").isEmpty());
        // The search's condition as the server gets it, a wildcard in front,
        // can be answered from the index (on a table this small a scan
        // would do as well, so it is ruled out).
        serverExec("SET enable_seqscan = off");
        const QString plan =
            planOf(DialectOf(gblConnection())
                       .prepare("SELECT objektnr FROM objekt WHERE beskrivning LIKE '%KRISTALLVAS%'")
                       .sql.text());
        QVERIFY2(plan.contains("objekt_beskrivning_trigram"), qPrintable(plan));
    }

    void aRoleThatMayNotMakeTheExtensionUpgradesWithoutTheIndex()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        serverExec("DROP EXTENSION pg_trgm CASCADE");
        QVERIFY(!hasSearchIndex());
        // A role that may neither create in the database nor own the table.
        const QString role = "klubbix_plain_" + QUuid::createUuid().toString(QUuid::Id128);
        serverExec("CREATE ROLE " + role);
        serverExec("SET ROLE " + role);
        runSearchIndexStatements();
        serverExec("RESET ROLE");
        QCOMPARE(extensionSchema(), QString());
        QVERIFY(!hasSearchIndex());
        // Once the extension is there (an administrator made it, wherever),
        // the next upgrade makes the index.
        serverExec("CREATE EXTENSION pg_trgm SCHEMA public");
        runSearchIndexStatements();
        QVERIFY(hasSearchIndex());
        serverExec("DROP ROLE " + role);
    }
};

QTEST_MAIN(SearchIndexTest)
#include "test_search_index_pg.moc"
