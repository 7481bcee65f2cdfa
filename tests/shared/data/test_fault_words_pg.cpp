// A statement that meets a fault of the database itself, while a program
// runs, is told in the programs' words, with the engine's own after them for
// whoever looks after the computer: a table the programs need that is not
// there (on the server too, whose words are Swedish on a Swedish machine),
// and an SQLite file damaged under the program.

#include "shared/data/DbResult.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "tests/support/BothEngines.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kMissingText = QStringLiteral("Databasen saknar en tabell eller kolumn som programmen behöver.");
const QString kDamagedText = QStringLiteral("Databasen kunde inte läsas eller skrivas: filen eller disken där den "
                                            "ligger är skadad.");

// The message starts with the programs' own sentence and ends with the
// engine's words in brackets.
void verifyOwnWordsFirst(const QString &shown, const QString &own, const QSqlError &error)
{
    QVERIFY2(shown.startsWith(own), qPrintable(shown));
    QVERIFY2(shown.endsWith(u'(' + error.databaseText().trimmed() + u')'), qPrintable(shown));
}

} // namespace

class FaultWordsTest : public QObject
{
    Q_OBJECT
    SqlEngine engine_;
    TestEnvironment env_;

public:
    explicit FaultWordsTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init() { OPEN_UPGRADED_ON(env_, engine_); }
    void cleanup() { CloseDatabaseConnection(); }

    void aMissingTableOrColumnIsToldInTheProgramsWords()
    {
        for (const char *statement : {"SELECT 1 FROM objekt_som_saknas", "SELECT kolumn_som_saknas FROM objekt"}) {
            Statement query(gblConnection());
            QVERIFY(!query.run(QString::fromLatin1(statement)));
            QVERIFY2(IsSchemaMissing(query.lastError()), qPrintable(query.lastError().text()));
            verifyOwnWordsFirst(dbErrorText(query.lastError()), kMissingText, query.lastError());
        }
        // Any other refusal keeps the engine's words alone.
        Statement query(gblConnection());
        QVERIFY(!query.run(QStringLiteral("SELECT 1 FROM objekt WHERE")));
        QVERIFY(!IsSchemaMissing(query.lastError()) && !IsDamaged(query.lastError()));
        QVERIFY2(!dbErrorText(query.lastError()).startsWith(QStringLiteral("Databasen")),
                 qPrintable(dbErrorText(query.lastError())));
    }

    void aDamagedFileIsToldInTheProgramsWords()
    {
        if (engine_ != SqlEngine::Sqlite)
            QSKIP("only a database that is a file");
        const QString file = env_.databaseFolder() + QStringLiteral("/skadad.db");
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {file,
                      QStringLiteral("PRAGMA page_size = 4096; CREATE TABLE t (x); WITH RECURSIVE n(i) AS "
                                     "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO t "
                                     "SELECT randomblob(100) FROM n;")});
        QVERIFY(sqlite.waitForFinished(30000) && sqlite.exitCode() == 0);
        {
            // The table's root page, the second, overwritten: its page type
            // is no longer one SQLite knows.
            QFile bytes(file);
            QVERIFY(bytes.open(QIODevice::ReadWrite));
            QVERIFY(bytes.seek(4096));
            QCOMPARE(bytes.write(QByteArray(4096, char(0xff))), qint64(4096));
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("damaged"));
            db.setDatabaseName(QStringLiteral("DRIVER=SQLite3;Database=") + file);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery query(db);
            QVERIFY(!query.exec(QStringLiteral("SELECT count(*), sum(length(x)) FROM t")) || !query.next());
            QVERIFY2(IsDamaged(query.lastError()), qPrintable(query.lastError().text()));
            verifyOwnWordsFirst(dbErrorText(query.lastError()), kDamagedText, query.lastError());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damaged"));
    }
};

QTEST_MAIN_ON_EACH_ENGINE(FaultWordsTest)
#include "test_fault_words_pg.moc"
