// Every statement of every store run against the upgraded schema, on the
// SQLite file and on the database server, so that a misspelt table or column
// or a statement one engine does not take fails here rather than in a window;
// and texts read as whole numbers alike on both. The driver
// checks a SELECT when it is prepared but a write only when it runs, so each
// statement runs once, its values all null (no row matches), in a
// transaction that is rolled back. A null the schema refuses (in a column
// that refuses null, or as a LIMIT) fails only once the engine knows every
// name of the statement: that counts as run.

#include "platform/data/OdbcConnection.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/stores/AllStores.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/RegistrationStore.h"
#include "shared/data/stores/CustomerRegisterReads.h"
#include "shared/data/stores/ListRows.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ServerStatements.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>

namespace {

// The codes for a value refused while the statement runs: SQLite's
// constraint (null in a NOT NULL column) and datatype mismatch (null as a
// LIMIT), the server's SQLSTATE for null in a NOT NULL column (its words are
// in the server's language).
bool refusedOnlyItsNullValues(const Statement &query)
{
    const QString code = query.lastError().nativeErrorCode();
    return code == QLatin1String("19") || code == QLatin1String("20") ||
           OdbcStatementState(query.query()) == QLatin1String("23502");
}

// Prepares `sql`, binds null to each "?" and runs it, inside a transaction
// that is rolled back; false with the reason in *error when it fails.
bool runsOnTheSchema(const QString &sql, QString *error)
{
    DbTransaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.lastError().text();
        return false;
    }
    Statement query(gblConnection());
    bool ran = query.prepare(sql);
    if (ran)
        ran = query.run(QVariantList(sql.count(u'?'))) || refusedOnlyItsNullValues(query);
    *error = query.lastError().text();
    return ran;
}

// --- Which rows a statement reads --------------------------------------------------

// The tables whose rows do not grow with the house's history: one row per
// auction, the customer categories, the dictionary and the settings row. A
// statement may read them whole.
const char *const kSmallTables[] = {Schema::kAuktion, Schema::kKategori, Schema::kSprak, Schema::kInstallningar};

bool isSmallTable(const QString &name)
{
    return std::any_of(std::begin(kSmallTables), std::end(kSmallTables), [&](const char *small) {
        return name.compare(QString::fromUtf8(small), Qt::CaseInsensitive) == 0;
    });
}

// One table read in a statement's plan: the table (on SQLite its alias, where
// the statement gives one), whether the engine seeks its rows through an
// index or reads them all (the whole table, or a whole index), and the
// index's condition as the engine shows it (empty for SQLite's seek of the
// greatest or least value).
struct TableRead {
    QString table;
    bool seek = false;
    QString condition;
};

// SQLite's plan: a line per table read, "SCAN t [USING ... INDEX i]" for
// every row, "SEARCH t USING ... (a=? AND b>?)" for a seek, but "SEARCH t"
// alone for the greatest value of a column no index orders and "USING
// AUTOMATIC ... INDEX" for an index made for the statement from every row.
QList<TableRead> sqlitePlanReads(const QStringList &details)
{
    static const QRegularExpression read(QStringLiteral("^(SCAN|SEARCH) (\\S+)(.*)$"));
    static const QRegularExpression condition(QStringLiteral("\\(([^()]*)\\)$"));
    static const QRegularExpression constantRows(QStringLiteral("^SCAN (\\d+ )?CONSTANT ROWS?$"));
    QList<TableRead> reads;
    for (const QString &detail : details) {
        const QRegularExpressionMatch m = read.match(detail);
        // The statement's own values ("VALUES (?), (?)") are no table.
        if (!m.hasMatch() || constantRows.match(detail).hasMatch())
            continue;
        const QString rest = m.captured(3);
        TableRead r;
        r.table = m.captured(2);
        r.seek = m.captured(1) == QLatin1String("SEARCH") && rest.contains(QLatin1String(" USING ")) &&
            !rest.contains(QLatin1String("AUTOMATIC"));
        r.condition = condition.match(rest).captured(1);
        reads << r;
    }
    return reads;
}

// The server's plan (EXPLAIN's JSON form): every scan node of a table, with
// the index conditions of the node and of the bitmap index scans under it.
void serverPlanReads(const QJsonObject &node, QList<TableRead> *reads)
{
    const QString type = node.value(QLatin1String("Node Type")).toString();
    const QJsonArray children = node.value(QLatin1String("Plans")).toArray();
    if (node.contains(QLatin1String("Relation Name")) && type.endsWith(QLatin1String("Scan"))) {
        TableRead r;
        r.table = node.value(QLatin1String("Relation Name")).toString();
        QStringList conditions{node.value(QLatin1String("Index Cond")).toString()};
        for (const QJsonValue &child : children)
            conditions << child.toObject().value(QLatin1String("Index Cond")).toString();
        conditions.removeAll(QString());
        r.condition = conditions.join(QLatin1String(" AND "));
        // An index read with no condition is every row in the index's order.
        r.seek = type != QLatin1String("Seq Scan") && !r.condition.isEmpty();
        *reads << r;
    }
    for (const QJsonValue &child : children)
        serverPlanReads(child.toObject(), reads);
}

// The table reads of the plan the engine makes for `sql`, whatever values it
// is run with; false with the reason in *error when there is no plan. On the
// server the plan is the generic one, made before any value is known, and
// with reading a table from end to end made the engine's last resort: an
// empty test table would otherwise be read whole whatever indexes it has.
bool planReads(const QString &sql, QList<TableRead> *reads, QString *error)
{
    DbTransaction transaction; // rolled back, with the settings it changes
    QSqlQuery query(gblConnection());
    auto failed = [&] {
        *error = query.lastError().text();
        return false;
    };
    if (DialectOf(gblConnection()).engine() == SqlEngine::Sqlite) {
        if (!query.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            return failed();
        for (qsizetype i = 0; i < sql.count(u'?'); ++i)
            query.addBindValue(QVariant());
        if (!query.exec())
            return failed();
        QStringList details;
        while (query.next())
            details << query.value(3).toString();
        *reads = sqlitePlanReads(details);
        return true;
    }
    QStringList nulls;
    for (qsizetype i = 0; i < sql.count(u'?'); ++i)
        nulls << QStringLiteral("NULL");
    // A prepared statement outlives the transaction: each gets a name of its own.
    static int prepared = 0;
    const QString name = QStringLiteral("plan_check_%1").arg(++prepared);
    const QString execute = nulls.isEmpty() ? QString() : u'(' + nulls.join(QLatin1String(", ")) + u')';
    for (const QString &statement :
         {QStringLiteral("SET LOCAL enable_seqscan = off"),
          QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan"),
          QStringLiteral("PREPARE %1 AS ").arg(name) + NumberedParameters(DialectOf(gblConnection()).prepare(sql).sql.text())})
        if (!query.exec(statement))
            return failed();
    if (!query.exec(QStringLiteral("EXPLAIN (FORMAT JSON) EXECUTE ") + name + execute) || !query.next())
        return failed();
    const QString plan = query.value(0).toString();
    query.exec(QStringLiteral("DEALLOCATE ") + name);
    const QJsonArray plans = QJsonDocument::fromJson(plan.toUtf8()).array();
    if (plans.isEmpty()) {
        *error = QStringLiteral("no plan in: ") + plan;
        return false;
    }
    reads->clear();
    serverPlanReads(plans.first().toObject().value(QLatin1String("Plan")).toObject(), reads);
    return true;
}

// Whether `condition` (an index condition as a plan shows it) narrows the
// rows by more than the auction: it names another column of the schema.
bool narrowsPastTheAuction(const QString &condition)
{
    static const QSet<QString> columns = [] {
        QSet<QString> names{QStringLiteral("rowid")};
        for (const Schema::Table &table : Schema::Tables())
            for (const Schema::Column &column : table.columns)
                names << QString::fromUtf8(column.name).toLower();
        names.remove(QStringLiteral("auktionsnamn"));
        return names;
    }();
    static const QRegularExpression word(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = word.globalMatch(condition); it.hasNext();)
        if (columns.contains(it.next().captured().toLower()))
            return true;
    return false;
}

// Empty when every read of a table that grows with the house's history in
// the plan of `sql` seeks its rows through an index by more than the
// auction's name (a whole auction is up to a million objects, and every
// receipt line of the auction); otherwise what is read whole.
QString rowsReadWhole(const QString &sql)
{
    QList<TableRead> reads;
    QString error;
    if (!planReads(sql, &reads, &error))
        return QStringLiteral("no plan: ") + error;
    QStringList whole;
    for (const TableRead &read : std::as_const(reads)) {
        if (isSmallTable(read.table))
            continue;
        if (!read.seek)
            whole << read.table + QStringLiteral(" read whole");
        else if (!read.condition.isEmpty() && !narrowsPastTheAuction(read.condition))
            whole << read.table + QStringLiteral(" read for the whole auction (") + read.condition + u')';
    }
    return whole.join(QLatin1String("; "));
}

// How much of the objects the engine reads to run `sql` (which binds no
// value): on SQLite the steps of its machine for the statement (several for
// each entry an index or the table gives), on the server the rows its scans
// of the objects give, each time they run. -1 when it cannot be told.
qint64 objectReadWork(const TestEnvironment &env, const QString &sql)
{
    if (DialectOf(gblConnection()).engine() == SqlEngine::Sqlite) {
        sqlite3 *db = nullptr;
        qint64 steps = -1;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(env.databaseFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            }
            if (step == SQLITE_DONE)
                steps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
        }
        if (steps < 0)
            qWarning() << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return steps;
    }
    QSqlQuery query(gblConnection());
    if (!query.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + DialectOf(gblConnection()).prepare(sql).sql.text()) ||
        !query.next()) {
        qWarning() << query.lastError().text();
        return -1;
    }
    qint64 rows = 0;
    const std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        if (node.value(QLatin1String("Relation Name")).toString() == QLatin1String("objekt"))
            rows += qint64(node.value(QLatin1String("Actual Rows")).toDouble() *
                           node.value(QLatin1String("Actual Loops")).toDouble());
        for (const QJsonValue &child : node.value(QLatin1String("Plans")).toArray())
            walk(child.toObject());
    };
    const QJsonArray plans = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array();
    if (plans.isEmpty())
        return -1;
    walk(plans.first().toObject().value(QLatin1String("Plan")).toObject());
    return rows;
}

} // namespace

class StoreStatementsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    const SqlEngine engine_;
    // The customers the quick search cases share are in the database.
    bool customersStored_ = false;

public:
    explicit StoreStatementsTest(SqlEngine engine) : engine_(engine) {}

private slots:
    // On the server the upgrade starts from an empty database: it makes the
    // delivered tables too.
    void initTestCase()
    {
        OPEN_UPGRADED_ON(env, engine_);
    }

    // The check itself: it refuses what the schema does not have, reads and
    // writes alike, and takes what it has.
    void misspeltNamesFail_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("runs");
        QTest::newRow("known") << "SELECT objektnr FROM objekt WHERE auktionsnamn = ?" << true;
        QTest::newRow("upgrade column") << "SELECT KASSA_TOT_SUMMA FROM objekt WHERE auktionsnamn = ?" << true;
        QTest::newRow("misspelt column") << "SELECT objektnummer FROM objekt WHERE auktionsnamn = ?" << false;
        // SQLite folds only ASCII letters of a name; on the server the
        // connection folds every name, so the case of ö does not matter there.
        QTest::newRow("case of ö") << "SELECT kundnr_KÖP FROM objekt" << (engine_ == SqlEngine::Server);
        QTest::newRow("misspelt table") << "SELECT objektnr FROM objekten" << false;
        QTest::newRow("update") << "UPDATE objekt SET pris = ? WHERE objektnr = ?" << true;
        QTest::newRow("misspelt in update") << "UPDATE objekt SET prisen = ? WHERE objektnr = ?" << false;
        QTest::newRow("misspelt in where") << "DELETE FROM objekt WHERE objektnummer = ?" << false;
        QTest::newRow("null into a required column") << "INSERT INTO telefon_bud (KUNDNR) VALUES (?)" << true;
        QTest::newRow("misspelt in insert") << "INSERT INTO telefon_bud (KUNDNUMMER) VALUES (?)" << false;
        QTest::newRow("null limit") << "SELECT objektnr FROM objekt WHERE auktionsnamn = ? LIMIT ?" << true;
        QTest::newRow("misspelt with a null limit") << "SELECT objektnummer FROM objekt LIMIT ?" << false;
    }
    void misspeltNamesFail()
    {
        QFETCH(QString, sql);
        QFETCH(bool, runs);
        QString error;
        QCOMPARE(runsOnTheSchema(sql, &error), runs);
    }

    // What only one engine would read right is refused on both, before the
    // engine sees it: an apostrophe in a comment would leave the rest of the
    // statement in the wrong form on the server. Nothing of it runs, and a
    // list's parts are refused alike.
    void outsideTheCommonFormNothingRuns()
    {
        ExecOrFail("INSERT INTO kund (kundnr, efternamn) VALUES (9001, 'Kvar')");
        Statement statement(gblConnection());
        QVERIFY(!statement.run("DELETE FROM kund WHERE kundnr = 9001 -- the buyer's row"));
        QVERIFY2(statement.lastError().text().contains("comment"), qPrintable(statement.lastError().text()));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund WHERE kundnr = 9001"), 1);
        const DbResult<qint64> listed =
            ReadListRows(gblConnection(), {"efternamn", "kundnr::text"}, "kund WHERE kundnr = 9001", {},
                         [](const QList<QStringView> &) { return true; });
        QVERIFY(!listed);
        QCOMPARE(listed.error().type(), QSqlError::StatementError);
        ExecOrFail("DELETE FROM kund WHERE kundnr = 9001");
    }

    // The quick search's condition finds the same customers on each engine:
    // letter case ignored for å ä ö and every sign that folds as they do, a
    // number's beginning, the two wildcards, and a backslash as a plain
    // character (the server's LIKE would take it as an escape).
    void quickSearchFindsAlike_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("number by its leading digits") << "kundnr" << "1" << QStringList{"1", "10", "100"};
        QTest::newRow("number, two digits") << "kundnr" << "10" << QStringList{"10", "100"};
        QTest::newRow("letters in a number") << "kundnr" << "x" << QStringList{};
        QTest::newRow("å finds Å and å") << "förnamn" << "å" << QStringList{"1", "2"};
        QTest::newRow("a is not å") << "förnamn" << "a" << QStringList{"10"};
        QTest::newRow("Ö finds ö") << "efternamn" << "Ö" << QStringList{"1"};
        QTest::newRow("every sign that folds as å") << "företagsnamn" << "å" << QStringList{"1", "31"};
        QTest::newRow("_ is one character") << "efternamn" << "H_lm" << QStringList{"3", "21"};
        QTest::newRow("% is any run") << "adress" << "%gatan" << QStringList{"1", "2"};
        QTest::newRow("backslash is a character") << "företagsnamn" << "a\\b" << QStringList{"10"};
        QTest::newRow("backslash before a wildcard") << "företagsnamn" << "\\%" << QStringList{"100"};
    }
    void quickSearchFindsAlike()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, numbers);
        const bool stored = customersStored_ || [] {
            const QList<QVariantList> customers = {
                {1, "Åke", "Öberg", "Åkes Bygg AB", "Storgatan 1"},
                {2, "åsa", "Andersson", {}, "Lillgatan 2"},
                {10, "Anders", "andersson", "A\\B Bygg", {}},
                {100, "Per", "O'Brien", "\\-rabatt AB", {}},
                {21, "Nils", "Holm_en", {}, {}},
                {3, "Ärla", "Holmen", {}, {}},
                {31, {}, {}, QString::fromUtf8("\u212Bngström AB"), {}},
            };
            Statement insert(gblConnection());
            if (!insert.prepare(QStringLiteral("INSERT INTO kund (kundnr, förnamn, efternamn, företagsnamn, adress) "
                                               "VALUES (?, ?, ?, ?, ?)")))
                return false;
            for (const QVariantList &customer : customers)
                if (!insert.run(customer))
                    return false;
            return true;
        }();
        QVERIFY(stored);
        customersStored_ = true;
        const CustomerRegisterReads::CustomerCondition condition =
            CustomerRegisterReads::BeginsWithCondition(column, typed);
        QStringList found;
        const DbResult<qint64> read =
            ReadListRows(gblConnection(), {"kundnr"}, "kund WHERE " + condition.sql + " ORDER BY kundnr",
                         condition.values, [&found](const QList<QStringView> &texts) {
                             found << texts.first().toString();
                             return true;
                         });
        QVERIFY2(read.ok(), qPrintable(read.errorText()));
        QCOMPARE(found, numbers);
    }

    // A text cast to a whole number reads as SQLite reads it, on the server
    // too: the blanks in front, a sign and the digits that follow; no digit
    // gives 0, beyond 64 bits the nearest end. Checked against SQLite's own
    // CAST, whatever the text (a statement on the server would fail).
    void textsReadAsWholeNumbersAlike_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("number");
        const qint64 largest = std::numeric_limits<qint64>::max();
        const qint64 smallest = std::numeric_limits<qint64>::min();
        const QList<std::pair<QString, qint64>> cases{
            {"", 0},          {"12a", 12},       {"1 000", 1},     {"500,5", 500},   {"12.9", 12},
            {"-12.9", -12},   {" 12", 12},       {" -7 ", -7},     {"+7", 7},        {"-0012", -12},
            {"\t\n\v\f\r3", 3}, {"- 5", 0},       {"0x1F", 0},      {"1e5", 1},       {"abc", 0},
            {QString::fromUtf8("\u00a04"), 0}, {QString::fromUtf8("１２"), 0},
            {"000000000000000000000000123", 123},
            {"9223372036854775807", largest},   {"9223372036854775808", largest},
            {"99999999999999999999", largest},  {"-9223372036854775808", smallest},
            {"-99999999999999999999", smallest}};
        for (const auto &[text, number] : cases) {
            QString shown;
            for (const QChar c : text)
                shown += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0')) : QString(c);
            QTest::addRow("'%s'", qPrintable(shown)) << QVariant(text) << QVariant(number);
        }
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << QVariant();
    }
    void textsReadAsWholeNumbersAlike()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, number);
        Statement query(gblConnection());
        QVERIFY2(query.run("SELECT CAST(? AS INTEGER)", {text}) && query.next(),
                 qPrintable(query.lastError().text()));
        QCOMPARE(query.value(0).isNull(), number.isNull());
        if (!number.isNull())
            QCOMPARE(query.value(0).toLongLong(), number.toLongLong());
    }

    // A LIKE whose pattern is made of values finds on each engine what
    // SQLite finds: the pattern's wildcards as wildcards, a backslash in it
    // as a plain character (the server's would escape the next one).
    void likePatternsOfValuesFindAlike_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a bound beginning and a wildcard")
            << "efternamn LIKE ? || '%'" << QVariantList{"abc"} << QStringList{"abc", "abcx", "abc%"};
        QTest::newRow("a function's value")
            << "efternamn LIKE lower(?)" << QVariantList{"ABC_"} << QStringList{"abcx", "abc%"};
        QTest::newRow("a text with a backslash") << "efternamn LIKE 'a\\_%'" << QVariantList{} << QStringList{"a\\bc"};
        QTest::newRow("a bound wildcard, an escape named")
            << "efternamn LIKE ? || '!%' ESCAPE '!'" << QVariantList{"%"} << QStringList{"%", "abc%"};
    }
    void likePatternsOfValuesFindAlike()
    {
        QFETCH(QString, condition);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, found);
        DbTransaction transaction; // rolled back
        int number = 9100;
        for (const char *name : {"abc", "abcx", "%", "abc%", "a\\bc"})
            ExecOrFail("INSERT INTO kund (kundnr, efternamn) VALUES (?, ?)", {++number, QString::fromUtf8(name)});
        Statement query(gblConnection());
        QVERIFY2(
            query.run("SELECT efternamn FROM kund WHERE kundnr > 9100 AND " + condition + " ORDER BY kundnr", values),
            qPrintable(query.lastError().text()));
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        QCOMPARE(names, found);
    }

    // Casts to numbers give what SQLite gives on the server too, whatever the
    // column's type: a real's whole part, beyond 64 bits the nearest end; a
    // text read as far as it is a number; a whole number and the server's
    // sum of whole numbers as they are.
    void castsToNumbersAlike_data()
    {
        QTest::addColumn<double>("real");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("realAsInteger");
        QTest::addColumn<double>("textAsReal");
        const qint64 largest = std::numeric_limits<qint64>::max();
        const qint64 smallest = std::numeric_limits<qint64>::min();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("12.7, '12a'") << 12.7 << "12a" << qint64(12) << 12.0;
        QTest::newRow("-12.7, ' -1.5e3x'") << -12.7 << " -1.5e3x" << qint64(-12) << -1500.0;
        QTest::newRow("0.5, ''") << 0.5 << "" << qint64(0) << 0.0;
        QTest::newRow("-0.5, '00012.50'") << -0.5 << "00012.50" << qint64(0) << 12.5;
        QTest::newRow("1e20, '.5'") << 1e20 << ".5" << largest << 0.5;
        QTest::newRow("-1e20, '1e999'") << -1e20 << "1e999" << smallest << infinity;
        QTest::newRow("9.3e18, 'e5'") << 9.3e18 << "e5" << largest << 0.0;
        QTest::newRow("-9e18, '1,5'") << -9e18 << "1,5" << qint64(-9000000000000000000) << 1.0;
        QTest::newRow("2.5, '-1e-999'") << 2.5 << "-1e-999" << qint64(2) << 0.0;
    }
    void castsToNumbersAlike()
    {
        QFETCH(double, real);
        QFETCH(QString, text);
        QFETCH(qint64, realAsInteger);
        QFETCH(double, textAsReal);
        DbTransaction transaction; // rolled back
        const qint64 whole = 4000000000;
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (?, 'Gjutna', ?)", {real, text});
        ExecOrFail("INSERT INTO kund (kundnr) VALUES (?)", {whole});
        Statement query(gblConnection());
        QVERIFY2(query.run("SELECT CAST(objektnr AS INTEGER), CAST(beskrivning AS REAL), CAST(objektnr AS REAL), "
                           "(SELECT CAST(kundnr AS REAL) FROM kund WHERE kundnr = ?), "
                           "(SELECT CAST(sum(kundnr) AS INTEGER) FROM kund WHERE kundnr = ?) "
                           "FROM objekt WHERE auktionsnamn = 'Gjutna'",
                           {whole, whole}) &&
                     query.next(),
                 qPrintable(query.lastError().text()));
        QCOMPARE(query.value(0).toLongLong(), realAsInteger);
        QCOMPARE(query.value(1).toDouble(), textAsReal);
        QCOMPARE(query.value(2).toDouble(), real);
        QCOMPARE(query.value(3).toDouble(), double(whole));
        QCOMPARE(query.value(4).toLongLong(), whole);
    }

    // The stores that rank or join by a text read as a whole number give the
    // same rows on each engine, whatever the texts hold: advance bids by
    // their amount, the unpaid buyers of an auction.
    void storesReadNumberTextsAlike()
    {
        const QString auction = "Vårauktion";
        for (const char *amount : {"", "12a", "1 000", "500,5", "600"})
            ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('7', 1, ?, ?)",
                       {QString::fromUtf8(amount), auction});
        const DbResult<QList<StoredBid>> bids = BidStore::BidsOnObject(gblConnection(), auction, 1);
        QVERIFY2(bids.ok(), qPrintable(bids.errorText()));
        QStringList amounts;
        for (const StoredBid &bid : *bids)
            amounts << bid.amount;
        QCOMPARE(amounts, (QStringList{"600", "500,5", "12a", "1 000", ""}));

        int number = 0;
        for (const char *buyer : {"12a", "7", "500,5", "1 000", ""})
            ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, kundnr_köp, betald) VALUES (?, ?, ?, 'Nej')",
                       {++number, auction, QString::fromUtf8(buyer)});
        // The known buyers: 12 and 7 alone.
        ExecOrFail("DELETE FROM kund");
        ExecOrFail("INSERT INTO kund (kundnr) VALUES (12), (7)");
        const DbResult<QStringList> all = RegistrationStore::ReadUnpaidBuyers(gblConnection(), auction, false);
        QVERIFY2(all.ok(), qPrintable(all.errorText()));
        QCOMPARE(*all, (QStringList{"1", "7", "12", "500"}));
        const DbResult<QStringList> known = RegistrationStore::ReadUnpaidBuyers(gblConnection(), auction, true);
        QVERIFY2(known.ok(), qPrintable(known.errorText()));
        QCOMPARE(*known, (QStringList{"7", "12a"}));
    }

    // The categories of all auctions are the list SELECT DISTINCT gives, in
    // its order, whatever the texts hold (case, blanks, digits, å ä ö, the
    // empty text; null left out), and cost what the distinct values cost:
    // 2,000 objects more in three of them leave the work far below a read of
    // every object.
    void categoriesOfAllAuctions()
    {
        int number = 100;
        for (const QVariant &category :
             {QVariant("Möbler"), QVariant("möbler"), QVariant("Glas"), QVariant("Glas "), QVariant(" Glas"),
              QVariant(""), QVariant(), QVariant("10"), QVariant("9"), QVariant("Å"), QVariant("ä"), QVariant("Z"),
              QVariant("Ö"), QVariant("Glas"), QVariant("Möbler")})
            ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, category) VALUES (?, ?, ?)",
                       {++number, number % 2 ? "Vår" : "Höst", category});
        constexpr int kMore = 2000;
        ExecOrFail(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO objekt (objektnr, auktionsnamn, category) SELECT 1000 + i, 'Vår', "
                                  "CASE WHEN i < 700 THEN 'Glas' WHEN i < 1400 THEN '10' ELSE 'Möbler' END FROM n")
                       .arg(kMore));
        QStringList distinct;
        {
            Statement query(gblConnection());
            QVERIFY(query.run(QStringLiteral(
                "SELECT DISTINCT category FROM objekt WHERE category IS NOT NULL ORDER BY category")));
            while (query.next())
                distinct << query.value(0).toString();
        }
        QCOMPARE(distinct.size(), 12);
        const DbResult<QStringList> categories = ObjectStore::ReadCategories(gblConnection());
        QVERIFY2(categories.ok(), qPrintable(categories.errorText()));
        QCOMPARE(*categories, distinct);

        // The store's one statement of categories, which binds no value.
        QStringList statements;
        for (const QString &sql : ObjectStore::Statements())
            if (sql.contains(QLatin1String("category")) && !sql.contains(u'?'))
                statements << sql;
        QCOMPARE(statements.size(), 1);
        const qint64 work = objectReadWork(env, statements.first());
        QVERIFY2(work >= 0 && work < kMore, qPrintable(QString::number(work)));
        ExecOrFail("DELETE FROM objekt WHERE objektnr > 100");
    }

    // The plan check itself: it finds a table read whole, a whole auction
    // read, a greatest value no index gives and a read inside a subquery,
    // and lets pass a seek by auction and number and a small table read
    // whole.
    void planCheckFindsWholeReads_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("seeks");
        QTest::newRow("object by number")
            << "SELECT beskrivning FROM objekt WHERE auktionsnamn = ? AND objektnr = ?" << true;
        QTest::newRow("small table") << "SELECT namn FROM auktion WHERE moms = ?" << true;
        QTest::newRow("rows of its own") << "INSERT INTO kvitto (kvittonr, txt) VALUES (?, ?), (?, ?)" << true;
        QTest::newRow("no index") << "SELECT txt FROM kvitto WHERE txt = ?" << false;
        QTest::newRow("auction alone") << "SELECT objektnr FROM objekt WHERE auktionsnamn = ? AND beskrivning = ?"
                                       << false;
        QTest::newRow("auction in order")
            << "SELECT objektnr FROM objekt WHERE auktionsnamn = ? ORDER BY objektnr" << false;
        QTest::newRow("greatest with no index") << "SELECT max(txt) FROM kvitto" << false;
        QTest::newRow("in a subquery")
            << "INSERT INTO kvitto (kvittonr) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM kvitto WHERE txt = ?)" << false;
    }
    void planCheckFindsWholeReads()
    {
        QFETCH(QString, sql);
        QFETCH(bool, seeks);
        const QString whole = rowsReadWhole(sql);
        QVERIFY2(whole.isEmpty() == seeks, qPrintable(whole));
    }

    // Every statement run inside the write lock finds its rows through an
    // index, on both engines: while it runs, every other workstation waits.
    void writeLockStatementsSeek()
    {
        const QList<StoreStatements> stores = AllWriteLockStatements();
        QVERIFY(!stores.isEmpty());
        QHash<QString, QStringList> run; // every store's statements, which everyStatementRuns runs
        for (const StoreStatements &store : AllStoreStatements())
            run.insert(store.store, store.statements);
        int failures = 0;
        for (const StoreStatements &store : stores) {
            QVERIFY2(!store.statements.isEmpty(), qPrintable(store.store));
            for (const QString &sql : store.statements)
                QVERIFY2(run.value(store.store).contains(sql), qPrintable(store.store + ": not run: " + sql));
            for (const QString &sql : store.statements) {
                if (const QString whole = rowsReadWhole(sql); !whole.isEmpty()) {
                    qWarning().noquote() << store.store + QStringLiteral(": ") + whole + QStringLiteral(" in ") + sql;
                    ++failures;
                }
            }
        }
        QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 statements read rows whole (above)").arg(failures)));
    }

    void everyStatementRuns()
    {
        const QList<StoreStatements> stores = AllStoreStatements();
        QVERIFY(!stores.isEmpty());
        for (const StoreStatements &store : stores) {
            QVERIFY2(!store.statements.isEmpty(), qPrintable(store.store));
            QCOMPARE(QSet<QString>(store.statements.begin(), store.statements.end()).size(),
                     store.statements.size());
            for (const QString &sql : store.statements) {
                QString error;
                QVERIFY2(runsOnTheSchema(sql, &error), qPrintable(store.store + ": " + error + " in " + sql));
            }
        }
    }
};

QTEST_MAIN_ON_EACH_ENGINE(StoreStatementsTest)

#include "test_store_statements_pg.moc"
