#pragma once
// What every benchmark program does first: an offscreen application, the
// number of runs from the command line, and a private upgraded database.

#include "platform/core/ProgramFolder.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Opens the environment's upgraded database; false (with a line on stderr)
// when it cannot.
inline bool OpenBenchDatabase(TestEnvironment &env)
{
    BenchExtensionPath() = UnicodeExtensionPath();
    if (env.openUpgradedDatabase())
        return true;
    std::fprintf(stderr, "could not open the database\n");
    return false;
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
    if (OpenDatabaseConnection(QString::fromLatin1(kDataSourceName)))
        return true;
    std::fprintf(stderr, "could not open the database\n");
    return false;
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

// The raw figure beside ours: the same statement run straight on the
// database file with SQLite's C interface (our extension loaded, as the data
// source loads it), every column of every row read as text, nothing drawn.
// Milliseconds from prepare to the last row; -1 (and a line on stderr) on a
// failure. `*rows` gets the number of rows.
inline double RawSqliteMs(const QString &databaseFile, const QString &sql, const QVariantList &values,
                          int *rows = nullptr)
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
