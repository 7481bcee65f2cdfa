#pragma once
// Looks at database files from outside the programs: through the sqlite3
// program, as another program on the same file would, and at the file's
// permission bits.

#include <QFile>
#include <QProcess>
#include <QString>

#include <sys/stat.h>

// Runs one statement on a database file with the sqlite3 program; its output,
// trimmed, or "failed: " and the program's complaint.
inline QString SqliteProgram(const QString &file, const QString &sql)
{
    QProcess p;
    p.start("sqlite3", {file, sql});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "failed: " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The permission bits of a file; 0 when it is not there.
inline unsigned FileMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
