// Every statement the programs ran while the tests ran, read on the database
// server. Each test process, and each program a test starts, records the
// statements in the common form that ran (StatementRecord.h); ctest runs this
// test after every other test of its run (tests/CMakeLists.txt), and it hands
// each statement in the server's words to the server's PREPARE (a change of
// the schema runs in a transaction rolled back), so that a name, a function
// or a type the server lacks fails here, whichever window or program runs
// the statement. The record is emptied at the start of every ctest run that
// runs a test.

#include "platform/data/OdbcConnection.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/StatementRecord.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ServerStatements.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

QString recordFolder()
{
    return qEnvironmentVariable(kStatementRecordVariable);
}

// The entries of the record's files named by `nameFilter`, each once.
QList<QJsonObject> recorded(const QString &nameFilter = QStringLiteral("*.jsonl"))
{
    QList<QJsonObject> entries;
    QSet<QByteArray> seen;
    const QDir folder(recordFolder());
    for (const QString &name : folder.entryList({nameFilter}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty() || seen.contains(line))
                continue;
            seen.insert(line);
            entries << QJsonDocument::fromJson(line).object();
        }
    }
    return entries;
}

// The recorded statement `entry` in the server's words; empty with the
// reason in *refusal when the server's dialect does not take it.
QString serverForm(const QJsonObject &entry, QString *refusal)
{
    const SqlDialect &server = SqlDialect::Server();
    if (entry.contains(QLatin1String("sql"))) {
        const SqlDialect::Prepared prepared = server.prepare(entry.value(QLatin1String("sql")).toString());
        *refusal = prepared.refusal;
        return prepared.sql.text();
    }
    QStringList columns;
    for (const QJsonValue &column : entry.value(QLatin1String("columns")).toArray())
        columns << column.toString();
    return server.listRowsStatement(columns, entry.value(QLatin1String("from")).toString(), refusal).text();
}

QString shown(const QJsonObject &entry)
{
    return QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

// Whether the server's PREPARE takes `sql` (a statement that reads or
// writes rows); the others (the upgrade's and the tests' own changes of the
// schema) run in a transaction that is rolled back.
bool preparable(const QString &sql)
{
    static const QRegularExpression rows(QStringLiteral("^\\s*(select|insert|update|delete|with)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rows.match(sql).hasMatch();
}

// A failure over a table, column or index that the schema does not have:
// one a test made on SQLite for itself (an older database's column, a table
// renamed away), which no program statement can name, since SQLite ran it.
bool namesWhatOnlyATestMade(const QSqlQuery &failed)
{
    // Each table, each column, and each column as "table.column".
    static const QSet<QString> schemaNames = [] {
        QSet<QString> names;
        for (const Schema::Table &table : Schema::Tables()) {
            const QString name = QString::fromUtf8(table.name).toLower();
            names << name;
            for (const Schema::Column &column : table.columns) {
                names << QString::fromUtf8(column.name).toLower();
                names << name + u'.' + QString::fromUtf8(column.name).toLower();
            }
        }
        return names;
    }();
    // Undefined table, column, object; the server names the column's table
    // where the statement does ("column "x" of relation "t" does not exist",
    // in the server's language: the two quoted names, whatever the words
    // between them).
    static const QStringList missing{QStringLiteral("42P01"), QStringLiteral("42703"), QStringLiteral("42704")};
    static const QRegularExpression named(QStringLiteral("\"([^\"]+)\"(?:[^\"\\n;]{1,24}\"([^\"]+)\")?"));
    const QRegularExpressionMatch name = named.match(failed.lastError().databaseText());
    if (!missing.contains(OdbcStatementState(failed)) || !name.hasMatch())
        return false;
    const QString table = name.captured(2).toLower();
    return !schemaNames.contains(table.isEmpty() ? name.captured(1).toLower()
                                                 : table + u'.' + name.captured(1).toLower());
}

// How the server takes one recorded statement.
enum class ServerReading { Read, TestsOwn, Failed };

// Hands `entry` to the server: a statement that reads or writes rows to its
// PREPARE (released again), any other in a transaction rolled back. What
// failed, in *failure.
ServerReading readOnTheServer(const QJsonObject &entry, QString *failure)
{
    static int number = 0;
    QString refusal;
    const QString sql = serverForm(entry, &refusal);
    if (sql.isEmpty()) {
        *failure = QStringLiteral("refused (%1): %2").arg(refusal, shown(entry));
        return ServerReading::Failed;
    }
    QSqlQuery query(gblConnection());
    bool read = false;
    if (preparable(sql)) {
        const QString name = QStringLiteral("recorded_%1").arg(++number);
        read = query.exec(QStringLiteral("PREPARE ") + name + QStringLiteral(" AS ") + NumberedParameters(sql));
        if (read)
            QSqlQuery(gblConnection()).exec(QStringLiteral("DEALLOCATE ") + name);
    } else {
        QSqlQuery(gblConnection()).exec(QStringLiteral("BEGIN"));
        read = query.exec(sql);
        QSqlQuery(gblConnection()).exec(QStringLiteral("ROLLBACK"));
    }
    if (read)
        return ServerReading::Read;
    if (namesWhatOnlyATestMade(query))
        return ServerReading::TestsOwn;
    *failure = query.lastError().databaseText().trimmed() + QStringLiteral(" in ") + shown(entry);
    return ServerReading::Failed;
}

} // namespace

class RecordedStatementsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

private slots:
    void initTestCase()
    {
        QVERIFY2(!recordFolder().isEmpty(),
                 "KLUBBIX_STATEMENT_RECORD names no folder: this test runs through ctest, after those that record");
        TestEnvironment::RunBothEnginesInThisProcess();
    }

    // The record is written: a statement run here on SQLite is in this
    // process's file (not one run as a test's own), so that a record without the other tests' statements
    // means none of them ran, never that none was written.
    void whatRunsIsRecorded()
    {
        OPEN_UPGRADED_ON(env, SqlEngine::Sqlite);
        const QString probe = QStringLiteral("SELECT count(*) FROM kund WHERE efternamn = ? AND kundnr > ?");
        Statement query(gblConnection());
        QVERIFY2(query.run(probe, {QStringLiteral("Prov"), 7}), qPrintable(query.lastError().text()));
        QVERIFY(!query.run(QStringLiteral("SELECT okänd FROM kund")));
        const QString testsOwn = QStringLiteral("SELECT count(*) FROM kund WHERE förnamn = ?");
        {
            const UnrecordedStatements unrecorded;
            QVERIFY2(query.run(testsOwn, {QStringLiteral("Prov")}), qPrintable(query.lastError().text()));
        }
        query.finish();
        CloseDatabaseConnection();
        const QList<QJsonObject> own =
            recorded(QStringLiteral("statements-%1.jsonl").arg(QCoreApplication::applicationPid()));
        const auto holds = [&own](const QString &sql) {
            return std::any_of(own.begin(), own.end(),
                               [&sql](const QJsonObject &entry) { return entry.value(QLatin1String("sql")) == sql; });
        };
        QVERIFY2(holds(probe), qPrintable(QStringLiteral("%1 entries, not the probe").arg(own.size())));
        // What failed is not recorded (it never ran), nor a test's own.
        QVERIFY(!holds(QStringLiteral("SELECT okänd FROM kund")));
        QVERIFY(!holds(testsOwn));
    }

    // The check itself: it takes what the server reads, fails what it does
    // not (a function only SQLite has, a column of the schema misspelt for
    // the server alone, the schema's change of a table that is not there) and
    // lets pass what only a test's own table or column lacks.
    void theCheckFailsWhatTheServerDoesNotRead_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<int>("reading");
        const auto sql = [](const char *text) { return QJsonObject{{"sql", QString::fromUtf8(text)}}; };
        const int read = int(ServerReading::Read), testsOwn = int(ServerReading::TestsOwn),
                  failed = int(ServerReading::Failed);
        QTest::newRow("read") << sql("SELECT efternamn FROM kund WHERE kundnr = ?") << read;
        QTest::newRow("a list's rows") << QJsonObject{{"columns", QJsonArray{"kundnr", "efternamn"}},
                                                      {"from", "kund WHERE kundnr > ?"}}
                                       << read;
        QTest::newRow("SQLite's max of two") << sql("SELECT max(kundnr, ?) FROM kund") << failed;
        QTest::newRow("a schema column on another table")
            << sql("SELECT objektnr FROM kund WHERE kundnr = ?") << failed;
        QTest::newRow("a list's rows of an unknown column")
            << QJsonObject{{"columns", QJsonArray{"objektnr"}}, {"from", "kund"}} << failed;
        QTest::newRow("an index of a column not there") << sql("CREATE INDEX x_y ON kund (objektnr)") << failed;
        QTest::newRow("a test's own column") << sql("INSERT INTO kund (kundnr, frakt) VALUES (?, ?)") << testsOwn;
        QTest::newRow("a test's own table") << sql("ALTER TABLE kund_borta RENAME TO kund") << testsOwn;
    }
    void theCheckFailsWhatTheServerDoesNotRead()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(int, reading);
        if (!IsOpenOn(SqlEngine::Server))
            OPEN_UPGRADED_ON(env, SqlEngine::Server);
        QString failure;
        QCOMPARE(int(readOnTheServer(entry, &failure)), reading);
        QCOMPARE(failure.isEmpty(), reading != int(ServerReading::Failed));
    }

    void everyRecordedStatementIsPreparedOnTheServer()
    {
        const QList<QJsonObject> entries = recorded();
        QVERIFY(!entries.isEmpty());
        QStringList failures;
        int testsOwn = 0;
        for (const QJsonObject &entry : entries) {
            QString failure;
            switch (readOnTheServer(entry, &failure)) {
            case ServerReading::Read: break;
            case ServerReading::TestsOwn: ++testsOwn; break;
            case ServerReading::Failed: failures << failure; break;
            }
        }
        qInfo("%d recorded statements, %d of them on what a test made for itself", int(entries.size()), testsOwn);
        for (const QString &failure : std::as_const(failures))
            qWarning().noquote() << failure;
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2 recorded statements are not read by the server "
                                           "(above)")
                                .arg(failures.size())
                                .arg(entries.size())));
    }
};

QTEST_GUILESS_MAIN(RecordedStatementsTest)
#include "test_recorded_statements_pg.moc"
