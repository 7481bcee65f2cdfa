#pragma once
// The side-by-side manifest every program of the system keeps beside its
// program file. On Windows it asked for the version-6 common controls; the
// programs still write it so that the program folder holds what other tools
// and installers of the system expect. Qt needs no initialisation call, so a
// manifest that is already there is simply left alone.

#include <QString>

// The program's file name as the manifest names it: the executable's own file
// name without a trailing ".exe".
QString ProgramFileName();

// "<program folder>/<program file name>.exe.Manifest".
QString ManifestPath(const QString &programFolder, const QString &programFileName);

// Writes the 22 manifest lines (CR LF after each) to `path`, replacing the
// file only when the whole content was written. False on any failure.
bool WriteManifestFile(const QString &path);

// The start step of a program's first window: writes the manifest of the
// running program when none is there; an existing file, whatever it holds, is
// not touched. A failure to write never stops the start.
void EnsureManifestFile();
