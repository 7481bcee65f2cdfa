#pragma once
#include <QString>

// The folder the programs run from: executables, the SQLite extension,
// lang.sav, pictures and the delivered database live here. Tests point it at
// a folder of their own.
QString ProgramFolder();
void SetProgramFolder(const QString &folder);

// Full path of our SQLite extension (Unicode upper/lower/LIKE), which the
// data source loads on every connection.
QString UnicodeExtensionPath();
