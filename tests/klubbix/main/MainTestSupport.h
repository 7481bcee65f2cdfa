#pragma once
// Helpers of the main program's tests: the program folder of the test's own
// and a settings file written with chosen fields (tests/support).

#include "shared/data/modFilSparning.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace klubbix;
