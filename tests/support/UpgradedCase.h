#pragma once

// A case's own database, upgraded on one engine, with the message boxes the
// case shows recorded and the program's state reset on both sides of it:
//
//   UpgradedCase case_;
//   void init() { OPEN_UPGRADED_CASE(case_, engine_); }
//   void cleanup() { case_.close(); }

#include "shared/data/modAccessHandler.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Messages.h"
#include "tests/support/ProgramState.h"
#include "tests/support/TestEnvironment.h"

#include <memory>

struct UpgradedCase
{
    std::unique_ptr<TestEnvironment> env;
    MessageFixture messages;

    void close()
    {
        SetMessageHook({});
        CloseDatabaseConnection();
        ResetProgramState();
        env.reset();
    }
};

// In init(): opens `c`'s database on `engine` (OPEN_UPGRADED_ON) and records
// its messages from then on.
#define OPEN_UPGRADED_CASE(c, engine)                                                                        \
    do {                                                                                                     \
        ResetProgramState();                                                                                 \
        (c).env = std::make_unique<TestEnvironment>();                                                       \
        OPEN_UPGRADED_ON(*(c).env, (engine));                                                                \
        (c).messages.install();                                                                              \
        (c).messages.clear();                                                                                \
    } while (false)
