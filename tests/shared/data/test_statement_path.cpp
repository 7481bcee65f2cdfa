// The data layer's one statement path, as the sources show it: nothing
// outside the Statement type makes a query of its own or runs SQL beside it
// (the driver layer in platform/data reads the statement it is handed, and
// the file side of the copies and checks opens the file through SQLite
// itself, not through the data source), and nothing outside the dialects asks
// which engine runs. Each rule is first tried on a small made-up tree, so
// that a rule that could never fail is caught too.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kRooms{"platform", "shared", "documents", "klubbix", "customer", "display", "webpublish", "dbmove"};

struct Rule {
    QRegularExpression pattern;
    QStringList allowed; // files (relative to the root) where the pattern belongs
};

// The one type through which every statement is prepared, bound and run.
const QStringList kStatementType{"shared/data/Statement.h", "shared/data/Statement.cpp"};

// A query of its own: a QSqlQuery made (named, temporary or braced), or a
// result taken straight from a driver.
const Rule kOwnQuery{
    QRegularExpression(QStringLiteral(R"re(\bQSqlQuery\s+\w+\s*[;({]|\bQSqlQuery\s*[({]|createResult\s*\()re")),
    kStatementType};

// SQL run on a file through SQLite itself.
const Rule kSqliteItself{QRegularExpression(QStringLiteral(R"re(\bsqlite3_(prepare\w*|exec)\s*\()re")),
                         {"shared/data/SqliteFile.cpp", "shared/data/SqliteCopy.cpp"}};

// A question about which engine runs.
const Rule kEngineTest{QRegularExpression(QStringLiteral(R"re(\bSqlEngine::|\.engine\s*\(\s*\))re")),
                       {"shared/data/SqlDialect.h", "shared/data/SqlDialect.cpp", "shared/data/SqliteDialect.cpp",
                        "shared/data/ServerDialect.cpp"}};

// The source without its line comments, which may name what the code must not do.
QString WithoutComments(const QString &text)
{
    static const QRegularExpression comment(QStringLiteral(R"re(//[^\n]*)re"));
    return QString(text).remove(comment);
}

// "file:line" of every match of `rule` below the rooms of `root`, outside the
// files it allows and outside the driver layer.
QStringList Breaches(const QString &root, const Rule &rule)
{
    QStringList found;
    for (const QString &room : kRooms) {
        QDirIterator it(root + u'/' + room, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            if (rule.allowed.contains(relative) || relative.startsWith(QLatin1String("platform/data/")) ||
                relative.startsWith(QLatin1String("platform/sqlite_unicode/")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = WithoutComments(QString::fromUtf8(file.readAll())).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (rule.pattern.match(lines[i]).hasMatch())
                    found << relative + u':' + QString::number(i + 1);
        }
    }
    return found;
}

void Write(const QString &root, const QString &relative, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(root + u'/' + relative).absolutePath());
    QFile file(root + u'/' + relative);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class StatementPathTest : public QObject
{
    Q_OBJECT

private slots:
    void theRulesFindWhatTheyForbid_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QByteArray>("breach");
        QTest::addColumn<QByteArray>("clean");
        QTest::newRow("a query of its own")
            << "query" << QByteArray("void f(const QSqlDatabase &db) { QSqlQuery query(db); }\n")
            << QByteArray("QString f(const QSqlQuery &q) { return q.value(0).toString(); } // not QSqlQuery q(db);\n");
        QTest::newRow("a temporary query") << "query" << QByteArray("bool f() { return QSqlQuery(db).exec(sql); }\n")
                                           << QByteArray("void f(Statement &s);\n");
        QTest::newRow("a driver's own result") << "query" << QByteArray("auto r = db.driver()->createResult();\n")
                                               << QByteArray("int createResults = 0;\n");
        QTest::newRow("SQL through SQLite itself")
            << "sqlite" << QByteArray("sqlite3_exec(db, \"DELETE FROM objekt\", nullptr, nullptr, nullptr);\n")
            << QByteArray("sqlite3_close(db);\n");
        QTest::newRow("an engine test") << "engine"
                                        << QByteArray("if (DialectOf(db).engine() == SqlEngine::Server)\n    x();\n")
                                        << QByteArray("if (!DialectOf(db).databaseIsAFile())\n    x();\n");
    }
    void theRulesFindWhatTheyForbid()
    {
        QFETCH(QString, rule);
        QFETCH(QByteArray, breach);
        QFETCH(QByteArray, clean);
        const Rule &checked = rule == u"query" ? kOwnQuery : rule == u"sqlite" ? kSqliteItself : kEngineTest;
        QTemporaryDir root;
        Write(root.path(), "shared/data/stores/Clean.cpp", clean);
        Write(root.path(), "klubbix/main/Breach.cpp", "// first line\n" + breach);
        // Where the rule allows it, and in the driver layer, it is no breach.
        Write(root.path(), checked.allowed.first(), breach);
        Write(root.path(), "platform/data/Driver.cpp", breach);
        QCOMPARE(Breaches(root.path(), checked), QStringList{"klubbix/main/Breach.cpp:2"});
    }

    void everyStatementGoesThroughTheStatementType()
    {
        const QStringList found = Breaches(QStringLiteral(KLUBBIX_SOURCE_DIR), kOwnQuery);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void onlyTheFileSideOfTheCopiesRunsSqlThroughSqliteItself()
    {
        const QStringList found = Breaches(QStringLiteral(KLUBBIX_SOURCE_DIR), kSqliteItself);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void onlyTheDialectsKnowWhichEngineRuns()
    {
        const QStringList found = Breaches(QStringLiteral(KLUBBIX_SOURCE_DIR), kEngineTest);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(StatementPathTest)
#include "test_statement_path.moc"
