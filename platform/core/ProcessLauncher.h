#pragma once
// The one way the programs start other programs: by name from the program
// folder, with every argument its own list element, never through a shell, and
// without waiting for the program started.

#include <QString>
#include <QStringList>

// Full path of a program of the program folder: the folder, "/" and the name
// without a trailing ".exe" (the names the programs were given on Windows).
QString ProgramPath(const QString &name);

// Starts the program `name` of the program folder with `arguments` and returns
// at once. False when the name is empty or leaves the program folder, or when
// the program cannot be started (missing, not executable). `pid` receives the
// started process's id when given.
bool StartProgram(const QString &name, const QStringList &arguments = {}, qint64 *pid = nullptr);
