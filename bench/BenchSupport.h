#pragma once
// What every benchmark program does first: an offscreen application, the
// number of runs from the command line, and a private upgraded database.

#include "shared/core/CurrentAuction.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>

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

// Opens the environment's upgraded database; false (with a line on stderr)
// when it cannot.
inline bool OpenBenchDatabase(TestEnvironment &env)
{
    if (env.openUpgradedDatabase())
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
