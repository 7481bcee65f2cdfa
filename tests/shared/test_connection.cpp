/*
 * Smoke-tests the connection: opening the data source fails before openFreshDatabase; afterwards
 * inserts work, upper() and LIKE fold Å and å alike, and GetDatabaseFolder reports the
 * environment's folder.
 */
#include "TestEnvironment.h"
#include "modAccessHandler.h"

#include <QSqlQuery>
#include <QTest>

class ConnectionTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

private Q_SLOTS:
    void smoke()
    {
        QVERIFY(!OpenDatabaseConnection(kDataSourceName));
        QVERIFY(env.openFreshDatabase());
        QSqlQuery q(gblConnection());
        QVERIFY(q.exec("INSERT INTO kund (kundnr, förnamn) VALUES (1, 'Åke')"));
        QVERIFY(q.exec("SELECT förnamn FROM kund WHERE upper(förnamn) = upper('åKE')"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Åke"));
        QVERIFY(q.exec("SELECT count(*) FROM kund WHERE förnamn LIKE 'åk%'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(GetDatabaseFolder(), env.databaseFolder());
    }
};

QTEST_GUILESS_MAIN(ConnectionTest)
#include "test_connection.moc"
