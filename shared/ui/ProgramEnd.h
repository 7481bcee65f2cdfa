#pragma once
// Ending the program from a window: "Avsluta", a refused second copy, the
// language chooser closed without a choice. main() installs the way out
// (leaving the event loop); windows driven by tests install their own, so
// that a test can see that the program would end.

#include <functional>

using ProgramEndHandler = std::function<void(int exitCode)>;

void SetProgramEndHandler(ProgramEndHandler handler);
// Ends the program with `exitCode` through the installed handler; nothing
// happens when none is installed.
void EndProgram(int exitCode);
