// The file maintenance on a server data source: the backup at exit is an
// SQLite file of the same tables from one snapshot of the server, and the
// compaction is the server's own, only while no other program is connected.

#include "shared/core/Schema.h"
#include "shared/data/SqliteCopy.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/FileProbes.h"
#include "tests/support/OtherWorkstation.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// How often the server has vacuumed and analysed `table`, as its statistics
// say.
QString maintenanceCounts(const QString &table)
{
    QSqlQuery query(gblConnection());
    if (!query.exec("SELECT vacuum_count || '/' || analyze_count FROM pg_stat_user_tables WHERE relname = '" + table +
                    "'") ||
        !query.next())
        return "unknown";
    return query.value(0).toString();
}

// Rows whose values tell a faithful copy from a careless one.
void fillTheServer()
{
    const QString separators = QString("a") + QChar(30) + "b" + QChar(31) + "c'\"\n";
    ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, kundnr_köp, pris, auktionsnamn, BESKRIVNING_EXTRA, "
               "KASSA_TOT_SUMMA) VALUES (?, ?, ?, ?, ?, ?, ?)",
               {10.1, QString("Stol, åäö ÅÄÖ ü ß"), QString(""), QString("1 200"), QString("Vår"), separators,
                qint64(9007199254740993)});
    ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, auktionsnamn) VALUES (?, NULL, ?)", {0.1 + 0.2, "Vår"});
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (?, ?, ?)", {7, "Örjan", "Ängström"});
    ExecOrFail("INSERT INTO TELEFON_BUD (KUNDNR, OBJEKTNUMMER, NOTERING, AUKTIONSNAMN) VALUES (?, ?, ?, ?)",
               {7, 10.1, "ring", "Vår"});
    ExecOrFail("INSERT INTO INKOMSTER (KUNDNR_KÖP, TOTAL_SUMMA, DATUM, BESKRIVNING, TYP, OBJEKT_RAD) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {7, 1500, "2026-12-14", "Betalning", "K", qint64(4294967298)});
    ExecOrFail("INSERT INTO kvitto (kvittonr, auktionsnamn, txt, OBJEKT_RAD) VALUES (?, ?, ?, ?)",
               {3, "Vår", "Pris: 1 200.  Stol", qint64(4294967298)});
}

} // namespace

class ServerCopiesTest : public QObject
{
    Q_OBJECT

private slots:
    void backupIsAnSqliteFileOfTheSameRows()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        fillTheServer();
        // The newest lot deleted: its key is not handed out again in the copy.
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, ?)", {11, "Vår"});
        ExecOrFail("DELETE FROM objekt WHERE objektnr = ?", {11});
        const QString backups = env.root() + "/backups";
        QVERIFY(QDir().mkpath(backups));

        QVERIFY(BackupDatabase(backups, 20));
        QVERIFY(IsDatabaseOpen());
        const QStringList made = QDir(backups).entryList(QDir::Files);
        QCOMPARE(made.size(), 1);
        QVERIFY2(QRegularExpression("^KlubbaV2#\\d{4}-\\d\\d-\\d\\d#\\d\\d\\.\\d\\d\\.\\d\\d#\\.mdb$")
                     .match(made[0])
                     .hasMatch(),
                 qPrintable(made[0]));
        const QString copy = backups + '/' + made[0];
        // A copy of the customer register is no more readable than need be.
        QCOMPARE(FileMode(copy), 0600u);

        // Opened with sqlite3, as any backup: whole, every table of the
        // schema with the schema's columns, and the very values.
        QCOMPARE(SqliteProgram(copy, "PRAGMA integrity_check"), "ok");
        for (const Schema::Table &table : Schema::Tables()) {
            QStringList columns;
            for (const Schema::Column &column : table.columns)
                columns << QString::fromUtf8(column.name);
            if (table.lastingRowKey)
                columns << QString::fromUtf8(Schema::kRowKey);
            QCOMPARE(SqliteProgram(copy, QString("SELECT group_concat(name, ',') FROM pragma_table_info('%1')")
                                             .arg(QString::fromUtf8(table.name))),
                     columns.join(','));
        }
        const QList<QPair<QString, QString>> checks = {
            {"SELECT count(*) FROM objekt", "2"},
            {"SELECT objektnr = 10.1, beskrivning, kundnr_köp = '', pris, typeof(pris), auktionsnamn, "
             "BESKRIVNING_EXTRA = 'a' || char(30) || 'b' || char(31) || 'c''\"' || char(10), KASSA_TOT_SUMMA, "
             "typeof(KASSA_TOT_SUMMA), SKICK IS NULL FROM objekt WHERE objektnr > 1",
             "1|Stol, åäö ÅÄÖ ü ß|1|1 200|text|Vår|1|9007199254740993|integer|1"},
            {"SELECT objektnr = 0.1 + 0.2, beskrivning IS NULL FROM objekt WHERE objektnr < 1", "1|1"},
            {"SELECT kundnr, typeof(kundnr), förnamn, efternamn FROM kund", "7|integer|Örjan|Ängström"},
            {"SELECT KUNDNR, OBJEKTNUMMER, NOTERING FROM TELEFON_BUD", "7|10.1|ring"},
            {"SELECT KUNDNR_KÖP, TOTAL_SUMMA, DATUM, TYP, OBJEKT_RAD FROM INKOMSTER", "7|1500|2026-12-14|K|4294967298"},
            {"SELECT kvittonr, OBJEKT_RAD, typeof(OBJEKT_RAD) FROM kvitto", "3|4294967298|integer"},
            {"SELECT LANG_2_DEF, LANG_3_DEF = 'Språk2 ' FROM inställningar", "Språk 1|1"},
            // The delivered indexes too.
            {"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'objekt_auktion'", "1"},
        };
        for (const auto &[sql, expected] : checks)
            QCOMPARE(SqliteProgram(copy, sql), expected);
        // The limits of the upgrade's columns hold in the copy as in the file.
        QVERIFY(SqliteProgram(copy, "INSERT INTO objekt (REDOVISAD) VALUES ('sexsex')").startsWith("failed"));
        // Each lot with its key, and the next above every key handed out.
        QCOMPARE(SqliteProgram(copy, "SELECT group_concat(rowid, ',') FROM objekt"), "1,2");
        QCOMPARE(SqliteProgram(copy, "INSERT INTO objekt (objektnr) VALUES (12); SELECT max(rowid) FROM objekt"), "4");
    }

    // The copy is as of one moment: a write committed by another workstation
    // while the copy is read is in no table of it.
    void copyReadsOneSnapshot()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        fillTheServer();
        OtherWorkstation other;
        QVERIFY(other.opened());
        {
            DbSnapshotTransaction snapshot;
            QVERIFY(snapshot.isActive());
            QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), 2);
            QSqlQuery write(other.db());
            QVERIFY(write.exec("INSERT INTO kund (kundnr) VALUES (8)"));
            QCOMPARE(QueryCount("SELECT count(*) FROM kund"), 1);
        }
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), 2);
    }

    void failedBackupLeavesNothing()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        // A table the copy needs is gone: no copy, no half-written file.
        ExecOrFail("DROP TABLE TELEFON_BUD");
        const QString backups = env.root() + "/backups";
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(!BackupDatabase(backups, 20));
        QCOMPARE(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(IsDatabaseOpen());
    }

    void compactionOnlyWhenAlone()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        fillTheServer();
        const QString before = maintenanceCounts("objekt");
        {
            OtherWorkstation other;
            QVERIFY(other.opened());
            // Another workstation is connected: nothing is done, which is no
            // failure, and the connection is there for the backup that follows.
            QVERIFY(CompactDatabase());
            QVERIFY(IsDatabaseOpen());
            QCOMPARE(maintenanceCounts("objekt"), before);
        }
        QCOMPARE(before, "0/0");
        // The server ends the other session shortly after it was closed.
        // In the server's own words.
        const auto otherSessions = [] {
            QSqlQuery query(gblConnection());
            return query.exec("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                              "pid <> pg_backend_pid() AND backend_type = 'client backend'") &&
                           query.next()
                       ? query.value(0).toInt()
                       : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(otherSessions(), 0, 30000);
        QVERIFY(CompactDatabase());
        QVERIFY(IsDatabaseOpen());
        QCOMPARE(maintenanceCounts("objekt"), "1/1");
        QCOMPARE(maintenanceCounts("språk"), "1/1");
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), 2);
        QCOMPARE(QDir(env.databaseFolder()).entryList({"Compact*"}, QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(ServerCopiesTest)
#include "test_server_copies_pg.moc"
