#pragma once
// Looks at database files from outside the programs: through the sqlite3
// program, as another program on the same file would, and at the file's
// permission bits.

#include "tests/support/HangLimits.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <sys/stat.h>

// Another program holding the write lock on a database file for a while, as a
// workstation in the middle of its save does: it runs `sql` in a write
// transaction, holds the lock for `seconds` and then ends the transaction with
// `end` (COMMIT or ROLLBACK).
class OtherProgramWriting
{
public:
    OtherProgramWriting(const QString &database, const QString &sql, const QString &seconds = QStringLiteral("1"),
                        const QString &end = QStringLiteral("COMMIT"))
    {
        process_.start(QStringLiteral("sqlite3"), {database});
        if (!process_.waitForStarted())
            return;
        process_.write(".timeout 30000\nBEGIN IMMEDIATE;\n" + sql.toUtf8() + "\n.print locked\n.shell sleep " +
                       seconds.toUtf8() + '\n' + end.toUtf8() + ";\n");
        process_.closeWriteChannel();
        locked_ = process_.waitForReadyRead(kHangLimitMs) && process_.readLine().trimmed() == "locked";
    }
    ~OtherProgramWriting() { process_.waitForFinished(20000); }
    OtherProgramWriting(const OtherProgramWriting &) = delete;
    OtherProgramWriting &operator=(const OtherProgramWriting &) = delete;

    // True once the other program holds the lock (false also when the sqlite3
    // program is missing).
    bool locked() const { return locked_; }
    // Waits for the other program to let go; true when it ended without error.
    bool finishedCleanly()
    {
        return process_.waitForFinished(20000) && process_.exitCode() == 0 && process_.readAllStandardError().isEmpty();
    }

private:
    QProcess process_;
    bool locked_ = false;
};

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
