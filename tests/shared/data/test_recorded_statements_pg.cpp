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
#include <QTemporaryDir>
#include <QTest>

namespace {

QString recordFolder()
{
    return qEnvironmentVariable(kStatementRecordVariable);
}

// The program that wrote a record file ("statements-<program>-<pid>.jsonl").
QString programOf(const QString &file)
{
    return file.section(u'-', 1, -2);
}

// The record as the check reads it: each entry once, and the files of the
// other programs (the other tests and the programs they started) that hold
// one. The files of this test, written by its checks in this run or an
// earlier one, prove nothing about theirs.
struct Record {
    QList<QJsonObject> entries;
    QStringList othersFiles;
};

Record readRecord(const QString &folderPath)
{
    Record record;
    QSet<QByteArray> seen;
    const QDir folder(folderPath);
    for (const QString &name : folder.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool holdsOne = false;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty())
                continue;
            holdsOne = true;
            if (seen.contains(line))
                continue;
            seen.insert(line);
            record.entries << QJsonDocument::fromJson(line).object();
        }
        if (holdsOne && programOf(name) != programOf(RecordFileOfThisProcess()))
            record.othersFiles << name;
    }
    return record;
}

// The programs that wrote `files`, each once.
QStringList programsOf(const QStringList &files)
{
    QStringList programs;
    for (const QString &file : files) {
        const QString program = programOf(file);
        if (!programs.contains(program))
            programs << program;
    }
    return programs;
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

// The name a failure over a missing table, column or object names, as the
// server wrote it (folded); empty for any other failure. The server names
// the column's table where the statement does ("column "x" of relation "t"
// does not exist", in the server's language: the two quoted names, whatever
// the words between them): then "t.x".
QString missingName(const QSqlQuery &failed)
{
    // Undefined table, column, object.
    static const QStringList missing{QStringLiteral("42P01"), QStringLiteral("42703"), QStringLiteral("42704")};
    static const QRegularExpression named(QStringLiteral("\"([^\"]+)\"(?:[^\"\\n;]{1,24}\"([^\"]+)\")?"));
    const QRegularExpressionMatch name = named.match(failed.lastError().databaseText());
    if (!missing.contains(OdbcStatementState(failed)) || !name.hasMatch())
        return {};
    const QString table = name.captured(2).toLower();
    return table.isEmpty() ? name.captured(1).toLower() : table + u'.' + name.captured(1).toLower();
}

// A failure over a table, column or index that the schema does not have:
// one a test made on SQLite for itself (an older database's column, a table
// renamed away), which no program statement can name, since SQLite ran it.
bool namesWhatOnlyATestMade(const QString &missing)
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
    return !missing.isEmpty() && !schemaNames.contains(missing);
}

// The words of `common` written in double quotes, outside texts ('…') and
// names in brackets, lower-cased as the server folds them.
QSet<QString> doubleQuotedWords(const QString &common)
{
    QSet<QString> words;
    for (qsizetype i = 0; i < common.size(); ++i) {
        const QChar c = common[i];
        const QChar close = c == u'\'' ? u'\'' : c == u'[' ? u']' : c == u'"' ? u'"' : QChar();
        if (close.isNull())
            continue;
        QString word;
        qsizetype j = i + 1;
        for (; j < common.size(); ++j) {
            if (common[j] == close) {
                // A doubled quote stands for itself.
                if (close != u']' && j + 1 < common.size() && common[j + 1] == close) {
                    word += close;
                    ++j;
                    continue;
                }
                break;
            }
            word += common[j];
        }
        if (c == u'"')
            words << word.toLower();
        i = j;
    }
    return words;
}

// The recorded statement as its program wrote it, for the look at its words.
QString commonText(const QJsonObject &entry)
{
    if (entry.contains(QLatin1String("sql")))
        return entry.value(QLatin1String("sql")).toString();
    QStringList columns;
    for (const QJsonValue &column : entry.value(QLatin1String("columns")).toArray())
        columns << column.toString();
    return columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + entry.value(QLatin1String("from")).toString();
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
    const QString missing = missingName(query);
    // SQLite reads a word in double quotes that names no column as a text
    // ("Nej"), the server always as a name: a program's statement that
    // compares with "Nej" finds nothing on the server, whoever made the table.
    if (!missing.isEmpty() && doubleQuotedWords(commonText(entry)).contains(missing.section(u'.', -1))) {
        *failure = QStringLiteral("a text in double quotes, a name on the server (write it in single quotes): ") +
                   query.lastError().databaseText().trimmed() + QStringLiteral(" in ") + shown(entry);
        return ServerReading::Failed;
    }
    if (namesWhatOnlyATestMade(missing))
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
        QList<QJsonObject> own;
        {
            QFile file(QDir(recordFolder()).filePath(RecordFileOfThisProcess()));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            while (!file.atEnd())
                own << QJsonDocument::fromJson(file.readLine()).object();
        }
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
        QTest::newRow("a name of the schema in double quotes")
            << sql("SELECT \"Efternamn\" FROM kund WHERE [kundnr] = ?") << read;
        QTest::newRow("SQLite's text in double quotes")
            << sql("SELECT kundnr FROM kund WHERE efternamn = \"Nej\"") << failed;
        QTest::newRow("SQLite's text in double quotes, stored")
            << sql("UPDATE kund SET efternamn = \"Nej\" WHERE kundnr = ?") << failed;
        QTest::newRow("SQLite's text in double quotes in a list's rows")
            << QJsonObject{{"columns", QJsonArray{"kundnr"}}, {"from", "kund WHERE efternamn <> \"Nej\""}} << failed;
        QTest::newRow("double quotes inside a text") << sql("SELECT kundnr FROM kund WHERE efternamn = '\"Nej\"'")
                                                      << read;
        QTest::newRow("a test's own column") << sql("INSERT INTO kund (kundnr, frakt) VALUES (?, ?)") << testsOwn;
        QTest::newRow("a test's own column in brackets")
            << sql("SELECT [gammal_kolumn] FROM kund WHERE efternamn = 'Nej'") << testsOwn;
        QTest::newRow("a test's own table") << sql("ALTER TABLE kund_borta RENAME TO kund") << testsOwn;
    }
    void theCheckFailsWhatTheServerDoesNotRead()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(int, reading);
        if (!IsOpenOn(SqlEngine::Server))
            OPEN_UPGRADED_ON(env, SqlEngine::Server);
        QString failure;
        QVERIFY2(int(readOnTheServer(entry, &failure)) == reading, qPrintable(failure));
        QCOMPARE(failure.isEmpty(), reading != int(ServerReading::Failed));
    }

    // The record proves only what other programs wrote: this test's own
    // files, written by the checks above in this run or an earlier one, are
    // no sign that the other tests or the programs they started recorded
    // anything.
    void theRecordCountsOnlyOtherProcesses()
    {
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto write = [&folder](const QString &name, const QByteArray &text) {
            QFile file(folder.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        const QByteArray line = R"({"sql":"SELECT kundnr FROM kund"})" "\n";
        QVERIFY(write(RecordFileOfThisProcess(), line));
        // An earlier run of this test, and a program that recorded nothing.
        const QString ownProgram = programOf(RecordFileOfThisProcess());
        QVERIFY(!ownProgram.isEmpty());
        QVERIFY(write(QStringLiteral("statements-%1-1.jsonl").arg(ownProgram), R"({"sql":"SELECT 1"})" "\n"));
        QVERIFY(write(QStringLiteral("statements-Klubbix-1.jsonl"), QByteArray()));
        Record record = readRecord(folder.path());
        QCOMPARE(record.entries.size(), 2);
        QCOMPARE(record.othersFiles, QStringList());
        // The same statement from another process: one entry, and proof.
        QVERIFY(write(QStringLiteral("statements-display-2.jsonl"), line));
        QVERIFY(write(QStringLiteral("statements-shared_data_test_settings-3.jsonl"),
                      R"({"sql":"SELECT typ FROM kategori"})" "\n"));
        record = readRecord(folder.path());
        QCOMPARE(record.entries.size(), 3);
        QCOMPARE(programsOf(record.othersFiles), (QStringList{"display", "shared_data_test_settings"}));
    }

    void everyRecordedStatementIsPreparedOnTheServer()
    {
        if (!IsOpenOn(SqlEngine::Server))
            OPEN_UPGRADED_ON(env, SqlEngine::Server);
        const Record record = readRecord(recordFolder());
        QVERIFY2(!record.othersFiles.isEmpty(),
                 "The record holds no statement of another program: no test and no program a test started "
                 "recorded one (ctest runs this test after those that record, in the same run)");
        const QList<QJsonObject> &entries = record.entries;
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
        qInfo("%d recorded statements, %d of them on what a test made for itself; %d files of other processes, of %s",
              int(entries.size()), testsOwn, int(record.othersFiles.size()),
              qPrintable(programsOf(record.othersFiles).join(QStringLiteral(", "))));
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
