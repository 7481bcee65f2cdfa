#pragma once
// What every benchmark program does first: an offscreen application, the
// number of runs from the command line, and a private upgraded database, on
// SQLite and on the database server, one after the other in one run, with the
// main figures of both side by side at the end.

#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramHeap.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Call before creating the QApplication.
inline void UseOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline int RunsFromArguments(int argc, char **argv, int fallback)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : fallback;
}

// The extension the data source loads: a benchmark may move the program
// folder after opening the database.
inline QString &BenchExtensionPath()
{
    static QString path;
    return path;
}

// The engine a child process of MeasureOnBothEngines measures
// (KLUBBIX_BENCH_ENGINE), or none in the process that starts them.
inline std::optional<SqlEngine> EngineOfThisProcess()
{
    const QByteArray name = qgetenv("KLUBBIX_BENCH_ENGINE");
    if (name == "server")
        return SqlEngine::Server;
    if (name == "sqlite")
        return SqlEngine::Sqlite;
    return std::nullopt;
}

// The engine the benchmark measures now: the one its parent chose for this
// process (MeasureOnBothEngines; the first-use children inherit it).
inline SqlEngine &BenchEngine()
{
    static SqlEngine engine = EngineOfThisProcess().value_or(SqlEngine::Sqlite);
    return engine;
}

// A message a window shows ends the run as failed, with the message on
// stderr: offscreen it would wait for a click that never comes. A benchmark
// that expects messages answers them with a hook of its own.
inline void EndOnAnyMessage()
{
    SetMessageHook([](const ShownMessage &m) -> QMessageBox::StandardButton {
        std::fflush(stdout);
        std::fprintf(stderr, "a message was shown: %s\n", qPrintable(m.text));
        std::exit(1);
    });
}

// Runs `sql` with `values` bound on the program's connection; false (with the
// statement and the error on stderr) when it fails.
inline bool BenchExec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(gblConnection());
    if (query.prepare(sql)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

// The name of the server database the benchmark measures, for the raw peer's
// own connection to it (empty on SQLite).
inline QString &BenchServerDatabase()
{
    static QString name;
    return name;
}

// Notes the open connection's server database (see BenchServerDatabase).
inline void NoteServerDatabase()
{
    if (BenchEngine() != SqlEngine::Server)
        return;
    QSqlQuery query(gblConnection());
    if (query.exec(QStringLiteral("SELECT current_database()")) && query.next())
        BenchServerDatabase() = query.value(0).toString();
}

// Opens the environment's upgraded database on the engine measured now;
// false (with a line on stderr) when it cannot.
inline bool OpenBenchDatabase(TestEnvironment &env)
{
    BenchExtensionPath() = UnicodeExtensionPath();
    QString why;
    if (OpenUpgradedOn(env, BenchEngine(), &why)) {
        NoteServerDatabase();
        EndOnAnyMessage();
        return true;
    }
    std::fprintf(stderr, "could not open the database: %s\n", qPrintable(why));
    return false;
}

// What a house's database has after its tables filled: the server's figures
// about them refreshed (its own vacuum does that after large writes), so
// that a benchmark measures the plans a house gets. SQLite keeps none
// unless asked, and the programs never ask.
inline bool RefreshServerStatistics()
{
    return BenchEngine() != SqlEngine::Server || BenchExec(QStringLiteral("ANALYZE"));
}

// A piece of SQL the fills need that the engines spell differently: the
// date `days` (an SQL expression) days after `base` as 'yyyy-mm-dd' text.
inline QString BenchDayAfter(const char *base, const QString &days)
{
    if (BenchEngine() == SqlEngine::Server)
        return QStringLiteral("to_char(date '%1' + (%2), 'YYYY-MM-DD')").arg(QLatin1String(base), days);
    return QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(QLatin1String(base), days);
}

// `number` (an SQL expression) as text of four digits with leading zeros.
inline QString BenchFourDigits(const QString &number)
{
    if (BenchEngine() == SqlEngine::Server)
        return QStringLiteral("lpad(CAST(%1 AS TEXT), 4, '0')").arg(number);
    return QStringLiteral("substr('0000' || (%1), -4)").arg(number);
}

// The figures both engines are compared on: name -> [SQLite, server] in ms.
inline std::vector<std::pair<std::string, std::array<double, 2>>> &BenchFigures()
{
    static std::vector<std::pair<std::string, std::array<double, 2>>> figures;
    return figures;
}

// The schema upgrade as the main program runs it at its start, timed from
// the call until it is committed, in ms; -1 when it failed, was not needed
// (it shows one message when it ran) or `done` says it left its work undone.
inline double TimedUpgradeMs(const std::function<bool()> &done)
{
    int shown = 0;
    SetMessageHook([&shown](const ShownMessage &message) {
        if (message.icon != QMessageBox::Information)
            std::fprintf(stderr, "the upgrade said: %s\n", qPrintable(message.text));
        ++shown;
        return QMessageBox::Ok;
    });
    QElapsedTimer clock;
    clock.start();
    const bool upgraded = UpgradeDatabaseSchema();
    const double ms = clock.nsecsElapsed() / 1e6;
    SetMessageHook({});
    if (!upgraded || shown != 1 || !done())
        return -1;
    return ms;
}

// Notes one of the main figures for the table at the end.
inline void RecordFigure(const QString &name, double ms)
{
    const std::string key = name.toStdString();
    auto &figures = BenchFigures();
    auto it = std::find_if(figures.begin(), figures.end(), [&](const auto &f) { return f.first == key; });
    if (it == figures.end()) {
        figures.emplace_back();
        it = figures.end() - 1;
        it->first = key;
        it->second[0] = it->second[1] = NAN;
    }
    it->second[BenchEngine() == SqlEngine::Server ? 1 : 0] = ms;
}

// The test server the server's runs use: the one at KLUBBIX_PG_SOCKET, or a
// private cluster started here (scripts/pg-test-cluster) and stopped again
// when the benchmark ends.
class BenchServer
{
public:
    BenchServer()
    {
        if (!TestEnvironment::testServerSocket().isEmpty())
            return;
        folder_ = QStringLiteral("/tmp/klubbix-bench-pg-%1").arg(::getpid());
        if (QProcess::execute(QStringLiteral(KLUBBIX_SOURCE_DIR "/scripts/pg-test-cluster"),
                              {QStringLiteral("start"), folder_}) != 0) {
            std::fprintf(stderr, "could not start the test server\n");
            folder_.clear();
            return;
        }
        qputenv("KLUBBIX_PG_SOCKET", QFile::encodeName(folder_));
    }
    ~BenchServer()
    {
        if (folder_.isEmpty())
            return;
        QProcess::execute(QStringLiteral(KLUBBIX_SOURCE_DIR "/scripts/pg-test-cluster"), {QStringLiteral("stop"), folder_});
    }
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;

private:
    QString folder_;
};

// Runs `measure` on SQLite, then on the database server, each in a process
// of its own (the driver manager keeps the first driver a process loads for
// the data source), each with a heading, then prints the recorded figures of
// both side by side with the server's as a multiple of SQLite's. The first
// failure's exit code, else 0.
inline int MeasureOnBothEngines(const std::function<int()> &measure)
{
    if (const std::optional<SqlEngine> engine = EngineOfThisProcess()) {
        BenchEngine() = *engine;
        const int code = measure();
        CloseDatabaseConnection();
        for (const auto &[name, ms] : BenchFigures())
            std::printf("@figure %f %s\n", ms[BenchEngine() == SqlEngine::Server ? 1 : 0], name.c_str());
        return code;
    }
    BenchServer server;
    int failed = 0;
    for (SqlEngine engine : kTestEngines) {
        BenchEngine() = engine;
        std::printf("== %s ==\n", EngineName(engine));
        std::fflush(stdout);
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KLUBBIX_BENCH_ENGINE"),
                           engine == SqlEngine::Server ? QStringLiteral("server") : QStringLiteral("sqlite"));
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        run.waitForStarted();
        QByteArray pending;
        auto forward = [&](bool all) {
            pending += run.readAllStandardOutput();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
                const QByteArray line = end >= 0 ? pending.left(end) : pending;
                pending = end >= 0 ? pending.mid(end + 1) : QByteArray();
                if (line.startsWith("@figure ")) {
                    const QList<QByteArray> parts = line.mid(8).split(' ');
                    RecordFigure(QString::fromUtf8(line.mid(8 + parts[0].size() + 1)), parts[0].toDouble());
                } else {
                    std::printf("%s\n", line.constData());
                    std::fflush(stdout);
                }
            }
        };
        while (!run.waitForFinished(200))
            forward(false);
        forward(true);
        const int code = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : 1;
        if (code != 0 && failed == 0)
            failed = code;
    }
    BenchEngine() = SqlEngine::Sqlite;
    std::printf("\n%-50s %12s %12s %8s\n", "figure (median)", "SQLite", "server", "server/");
    for (const auto &[name, ms] : BenchFigures())
        std::printf("%-50s %9.1f ms %9.1f ms %7.1fx\n", name.c_str(), ms[0], ms[1], ms[1] / ms[0]);
    return failed;
}

// What the main of a benchmark does: the heap set as every program sets it
// first, offscreen unless a platform is set, `fallbackRuns` runs unless the
// command line names another number, and `measure` of that many runs on both
// engines (MeasureOnBothEngines).
inline int BenchMain(int argc, char **argv, int fallbackRuns, const std::function<int(int runs)> &measure)
{
    ConfigureProgramHeap();
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, fallbackRuns);
    return MeasureOnBothEngines([runs, &measure] { return measure(runs); });
}

// The main of a benchmark whose `static int measure(int runs)` runs on both
// engines (BenchMain).
#define BENCH_MAIN_ON_BOTH_ENGINES(fallbackRuns)                                                              \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return BenchMain(argc, argv, (fallbackRuns), [](int runs) { return measure(runs); });                \
    }

// The sizes named after the runs on the command line, else `fallback`.
inline std::vector<int> SizesFromArguments(int argc, char **argv, const std::vector<int> &fallback)
{
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    return sizes.empty() ? fallback : sizes;
}

// BENCH_MAIN_ON_BOTH_ENGINES for a `static int measure(int runs, const
// std::vector<int> &sizes)`: the sizes after the runs, else those listed.
#define BENCH_MAIN_ON_BOTH_ENGINES_WITH_SIZES(fallbackRuns, ...)                                             \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return BenchMain(argc, argv, (fallbackRuns), [argc, argv](int runs) {                                \
            return measure(runs, SizesFromArguments(argc, argv, {__VA_ARGS__}));                             \
        });                                                                                                  \
    }

// Objects 1 to `objects` of `auction`, every column the object sheet has
// filled (a description of some thirty letters, unsold), in one transaction.
inline bool AddBenchObjects(const QString &auction, int objects)
{
    DbTransaction transaction;
    return BenchExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, kundnr_sälj, "
                                    "kundnr_köp, betald, återköp, typ, droitdesuit, utropspris, bevakningspris, "
                                    "SKICK, START_PRICE, CATEGORY, datum) SELECT ?, i, 'Objekt nummer ' || i || ' "
                                    "med en beskrivning', '0', CAST(1 + i % 700 AS TEXT), '', 'Nej', '0', 'V', '0', "
                                    "'500', '400', 'Fin', '100', 'Konst', '2024-04-01 10:00:00' FROM n")
                         .arg(objects),
                     {auction}) &&
        transaction.commit();
}

// First use in a new process: the benchmark starts itself again `children`
// times with `arguments`; each child inherits the private HOME and data
// source, opens the database itself (OpenInheritedDatabase) and prints its
// figures with PrintChildFigures. Gives the median of each figure, or an
// empty list (with a line on stderr) when a child failed.
inline std::vector<double> MedianOfChildren(int children, const QStringList &arguments)
{
    std::vector<std::vector<double>> figures;
    for (int child = 0; child < children; ++child) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "a child run failed\n");
            return {};
        }
        QStringList numbers;
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QLatin1String("FIGURES ")))
                numbers = line.mid(8).split(u' ', Qt::SkipEmptyParts);
        figures.resize(std::max(figures.size(), size_t(numbers.size())));
        for (qsizetype i = 0; i < numbers.size(); ++i)
            figures[size_t(i)].push_back(numbers[i].toDouble());
    }
    std::vector<double> medians;
    for (const std::vector<double> &column : figures)
        medians.push_back(Median(column));
    return medians;
}

// Processor time this thread has run so far, in ms: what a piece of work cost
// it, whatever else the machine ran meanwhile.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
// The server's process serving this program's connection; 0 on SQLite.
inline qint64 ServerProcessId()
{
    if (BenchEngine() != SqlEngine::Server)
        return 0;
    QSqlQuery q(gblConnection());
    if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}
// Processor time the server's process `pid` (ServerProcessId) has run so
// far, in ms (read from /proc: a local server); 0 without one.
inline double ServerProcessCpuMs(qint64 pid)
{
    if (pid <= 0)
        return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns / 1e6;
}

// Pages this process has faulted in so far (minor faults: memory taken
// fresh from the system, or a file page already cached). The difference
// around a piece of work says how much fresh memory it touched, which is
// most of what a first use in a new process costs beyond a later one.
inline double PagesFaultedIn()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

inline void PrintChildFigures(const std::vector<double> &figures)
{
    std::printf("FIGURES");
    for (double figure : figures)
        std::printf(" %.3f", figure);
    std::printf("\n");
}

// A child's connection to the data source its parent registered.
inline bool OpenInheritedDatabase()
{
    BenchExtensionPath() = UnicodeExtensionPath();
    if (OpenDatabaseConnection(QString::fromLatin1(kDataSourceName))) {
        NoteServerDatabase();
        EndOnAnyMessage();
        return true;
    }
    std::fprintf(stderr, "could not open the database\n");
    return false;
}

// Customers 1 to `count` (Anna Berg each), the buyers the benchmarks sell to.
inline bool AddBenchCustomers(int count)
{
    for (int customer = 1; customer <= count; ++customer)
        if (!BenchExec(QStringLiteral("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (?, 'Anna', 'Berg')"),
                       {customer}))
            return false;
    return true;
}

// Whether each of the `runs` lots of the open auction from number `first` on
// meets `condition` (an SQL condition on `objekt`); says which check failed.
inline bool EveryLotFrom(int first, int runs, const QString &condition, const char *failure)
{
    QSqlQuery lots(gblConnection());
    lots.prepare(QStringLiteral("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr >= ? AND "
                                "objektnr < ? AND ") +
                 condition);
    lots.addBindValue(gblCurrentAuction);
    lots.addBindValue(first);
    lots.addBindValue(first + runs);
    if (!lots.exec() || !lots.next() || lots.value(0).toInt() != runs) {
        std::fprintf(stderr, "%s\n", failure);
        return false;
    }
    return true;
}

// The open auction the payment and document benchmarks sell in: VAT 25 %,
// buyer's fee 18 %, hammer fee 20, royalty 5 % from 2 000.
inline void OpenBenchAuction()
{
    gblCurrentAuction = QStringLiteral("Vårauktion");
    gblVatPercent = QStringLiteral("25");
    gblBuyerFeePercent = QStringLiteral("18");
    gblHammerFee = QStringLiteral("20");
    gblSettings.DdsPercent = 5;
    gblSettings.DdsThreshold = 2000;
}

// The raw peer on the server: the benchmark's own connection through
// PostgreSQL's client library to the database the data source reaches, as
// the programs' connections set up (see RawServerConnection).
class RawServer
{
public:
    RawServer() = default;
    ~RawServer() { PQfinish(connection_); }
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;

    // The connection, opened at the first call; null (with a line on
    // stderr) when it cannot be.
    PGconn *connection()
    {
        if (connection_)
            return connection_;
        const QByteArray info = QStringLiteral("host=%1 dbname=%2 user=klubbix")
                                    .arg(TestEnvironment::testServerSocket(), BenchServerDatabase())
                                    .toUtf8();
        connection_ = PQconnectdb(info.constData());
        bool ok = PQstatus(connection_) == CONNECTION_OK;
        // The session as the programs begin theirs (the server functions
        // their statements call on the path).
        for (const EngineSql &statement : SqlDialect::Server().sessionStartStatements()) {
            if (!ok)
                break;
            PGresult *result = PQexec(connection_, statement.text().toUtf8().constData());
            ok = PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        if (!ok) {
            std::fprintf(stderr, "raw server connection failed: %s\n", PQerrorMessage(connection_));
            PQfinish(connection_);
            connection_ = nullptr;
        }
        return connection_;
    }

private:
    PGconn *connection_ = nullptr;
};

inline PGconn *RawServerConnection()
{
    static RawServer server;
    return server.connection();
}

// `script`, statements separated by semicolons, run raw on the open SQLite
// file `db`, timed in ms; -1 on a failure, with `what` and the reason on
// stderr.
inline double TimedRawSqliteScriptMs(sqlite3 *db, const QByteArray &script, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    char *error = nullptr;
    const bool ok = sqlite3_exec(db, script.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", what, error ? error : "");
    sqlite3_free(error);
    return ok ? ms : -1;
}

// The same on the server, on a raw connection of its own (a benchmark whose
// every run makes a new database needs a new one each time).
inline double TimedRawServerScriptMs(const QByteArray &script, const char *what)
{
    RawServer server;
    if (!server.connection())
        return -1;
    QElapsedTimer clock;
    clock.start();
    PGresult *result = PQexec(server.connection(), script.constData());
    const double ms = clock.nsecsElapsed() / 1e6;
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", what, PQerrorMessage(server.connection()));
    PQclear(result);
    return ok ? ms : -1;
}

// `sql`, in the common form the stores write theirs in, in the server's form
// the programs send (the server dialect's), its "?" numbered as libpq takes
// them.
inline QByteArray RawServerStatement(const QString &sql)
{
    const QString server = SqlDialect::Server().prepare(sql).sql.text();
    QString out;
    int number = 0;
    QChar quote;
    for (const QChar c : server) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++number);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// Runs `sql` (SQLite's form, see RawServerStatement) with `values` bound as
// texts, as the programs' driver sends them (SqlDialect::value), on the raw
// connection; every column of every row read as text. Null with a line on
// stderr when it fails; the caller clears the result.
inline PGresult *RawServerExec(const QString &sql, const QVariantList &values)
{
    PGconn *connection = RawServerConnection();
    if (!connection)
        return nullptr;
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    texts.reserve(size_t(values.size()));
    for (const QVariant &value : values) {
        const QVariant sent = SqlDialect::Server().value(value);
        texts.push_back(sent.isNull() ? QByteArray() : sent.toString().toUtf8());
        pointers.push_back(sent.isNull() ? nullptr : texts.back().constData());
    }
    PGresult *result = PQexecParams(connection, RawServerStatement(sql).constData(), int(pointers.size()), nullptr,
                                    pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "raw server statement failed: %s\n%s\n", qPrintable(sql), PQerrorMessage(connection));
        PQclear(result);
        return nullptr;
    }
    return result;
}

// The raw figure beside ours: the same statement run straight on the
// database, nothing drawn. On SQLite with its C interface on the file (our
// extension loaded, as the data source loads it), on the server through
// libpq (RawServerExec); every column of every row read as text. Milliseconds
// from sending (SQLite: prepare) to the last row; -1 (and a line on stderr)
// on a failure. `*rows` gets the number of rows.
inline double RawSqliteMs(const QString &databaseFile, const QString &sql, const QVariantList &values,
                          int *rows = nullptr);

inline double RawPeerMs(const QString &databaseFile, const QString &sql, const QVariantList &values,
                        int *rows = nullptr)
{
    if (BenchEngine() != SqlEngine::Server)
        return RawSqliteMs(databaseFile, sql, values, rows);
    if (!RawServerConnection())
        return -1;
    QElapsedTimer clock;
    clock.start();
    PGresult *result = RawServerExec(sql, values);
    if (!result)
        return -1;
    qint64 length = 0;
    const int n = PQntuples(result);
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < PQnfields(result); ++c)
            length += PQgetlength(result, row, c);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    PQclear(result);
    [[maybe_unused]] static volatile qint64 sink;
    sink = length;
    if (rows)
        *rows = n;
    return ms;
}

inline double RawSqliteMs(const QString &databaseFile, const QString &sql, const QVariantList &values, int *rows)
{
    sqlite3 *db = nullptr;
    auto failed = [&](const char *what) {
        std::fprintf(stderr, "raw %s failed: %s\n", what, db ? sqlite3_errmsg(db) : "no connection");
        sqlite3_close(db);
        return -1.0;
    };
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return failed("open");
    sqlite3_enable_load_extension(db, 1);
    char *message = nullptr;
    if (sqlite3_load_extension(db, BenchExtensionPath().toUtf8().constData(), nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "raw extension %s failed: %s\n", qPrintable(BenchExtensionPath()),
                     message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return -1.0;
    }
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        return failed("prepare");
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        if (value.typeId() == QMetaType::Double)
            sqlite3_bind_double(statement, i + 1, value.toDouble());
        else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        else
            sqlite3_bind_text(statement, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    int n = 0;
    qint64 length = 0;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            sqlite3_column_text(statement, c);
            length += sqlite3_column_bytes(statement, c);
        }
        ++n;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE)
        return failed("step");
    sqlite3_close(db);
    // Keeps the reads from being optimised away.
    [[maybe_unused]] static volatile qint64 sink;
    sink = length;
    if (rows)
        *rows = n;
    return ms;
}
