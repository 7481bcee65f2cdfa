/*
 * Keeps the one end handler in a static made on first use; a new install replaces it.
 */
#include "shared/ui/ProgramEnd.h"

namespace {
ProgramEndHandler &handler()
{
    static ProgramEndHandler h;
    return h;
}
} // namespace

void SetProgramEndHandler(ProgramEndHandler h)
{
    handler() = std::move(h);
}

void EndProgram(int exitCode)
{
    if (handler())
        handler()(exitCode);
}
