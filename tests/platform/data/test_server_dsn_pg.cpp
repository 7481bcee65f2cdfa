// The database server is reached through an ordinary data source with the
// PostgreSQL driver, on the test cluster's socket, and speaks UTF-8 both
// ways: what the programs send and read back keeps å, ä and ö, and the
// server's own upper() knows them.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class ServerDataSourceTest : public QObject
{
    Q_OBJECT
    QTemporaryDir home_;

private Q_SLOTS:
    // Needs KLUBBIX_PG_SOCKET. When KLUBBIX_PG_OPTIONAL is 1, a missing socket skips the tests
    // instead of failing them. A private .odbc.ini defines the data source KlubbaV2 with the
    // socket as Servername, and ODBCINI points the ODBC driver manager at that file.
    void initTestCase()
    {
        const QByteArray socket = qgetenv("KLUBBIX_PG_SOCKET");
        if (socket.isEmpty()) {
            if (qgetenv("KLUBBIX_PG_OPTIONAL") == "1")
                QSKIP("no test server");
            QFAIL("no test server");
        }
        QVERIFY(home_.isValid());
        const QString ini = home_.filePath(QStringLiteral(".odbc.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[KlubbaV2]\nDriver=PostgreSQL Unicode\nServername=" + socket +
                   "\nDatabase=postgres\nUserName=klubbix\n");
        file.close();
        qputenv("ODBCINI", QFile::encodeName(ini));

        // This is the default connection, which later slots reach through
        // QSqlDatabase::database().
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"));
        db.setDatabaseName(QStringLiteral("KlubbaV2"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }

    void upperKnowsSwedishLetters()
    {
        QSqlQuery query(QSqlDatabase::database());
        // This query checks letters handled wholly on the server, from a literal, along with the
        // server's encoding.
        QVERIFY2(query.exec(QStringLiteral("SELECT upper('åäö'), current_setting('server_encoding')")),
                 qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ÅÄÖ"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("UTF8"));

        // Bound parameters test the round trip both ways: UTF-8 sent to the server and read back.
        QVERIFY(query.prepare(QStringLiteral("SELECT upper(?), lower(?)")));
        query.addBindValue(QStringLiteral("Åke Öberg, Väster"));
        query.addBindValue(QStringLiteral("ÅKE ÖBERG, VÄSTER"));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ÅKE ÖBERG, VÄSTER"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("åke öberg, väster"));
    }

    void cleanupTestCase()
    {
        // The name is saved first, because removeDatabase needs it once the connection is closed.
        const QString name = QSqlDatabase::database().connectionName();
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(name);
    }
};

QTEST_MAIN(ServerDataSourceTest)
#include "test_server_dsn_pg.moc"
