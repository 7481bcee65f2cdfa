#pragma once
// Looks at database files from outside the programs: through the sqlite3
// program, as another program on the same file would, and at the file's
// permission bits.

#include "tests/support/HangLimits.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>

#include <sys/stat.h>

// Another program holding the write lock on a database file, as a
// workstation in the middle of its save does: it runs `sql` in a write
// transaction, holds the lock and then ends the transaction with `end`
// (COMMIT or ROLLBACK): after `seconds`, or, with UntilReleased, only when
// release() is called (or the object ends), so that a check that something
// does not wait for the lock holds on a slow machine too.
class OtherProgramWriting
{
public:
    struct UntilReleased {};

    OtherProgramWriting(const QString &database, const QString &sql, const QString &seconds = QStringLiteral("1"),
                        const QString &end = QStringLiteral("COMMIT"))
    {
        start(database, sql, ".shell sleep " + seconds.toUtf8() + '\n' + end.toUtf8() + ";\n");
    }
    OtherProgramWriting(const QString &database, const QString &sql, UntilReleased, const QString &end)
        : end_(end.toUtf8())
    {
        start(database, sql, {});
    }
    ~OtherProgramWriting()
    {
        release();
        process_.waitForFinished(20000);
    }
    OtherProgramWriting(const OtherProgramWriting &) = delete;
    OtherProgramWriting &operator=(const OtherProgramWriting &) = delete;

    // True once the other program holds the lock (false also when the sqlite3
    // program is missing).
    bool locked() const { return locked_; }
    // True while it still holds the lock it was given to hold until release().
    bool holding() const { return !end_.isEmpty() && process_.state() == QProcess::Running; }
    // Lets the other program end its transaction (with UntilReleased).
    void release()
    {
        if (end_.isEmpty() || process_.state() != QProcess::Running)
            return;
        process_.write(end_ + ";\n");
        process_.closeWriteChannel();
        end_.clear();
    }
    // Waits for the other program to let go; true when it ended without error.
    bool finishedCleanly()
    {
        release();
        return process_.waitForFinished(20000) && process_.exitCode() == 0 && process_.readAllStandardError().isEmpty();
    }

private:
    void start(const QString &database, const QString &sql, const QByteArray &then)
    {
        process_.start(QStringLiteral("sqlite3"), {database});
        if (!process_.waitForStarted())
            return;
        process_.write(".timeout 30000\nBEGIN IMMEDIATE;\n" + sql.toUtf8() + "\n.print locked\n" + then);
        if (!then.isEmpty())
            process_.closeWriteChannel();
        locked_ = process_.waitForReadyRead(kHangLimitMs) && process_.readLine().trimmed() == "locked";
    }

    QProcess process_;
    QByteArray end_;
    bool locked_ = false;
};

// Runs `program` with `arguments` and waits for it: true when it ended by
// itself with 0; its output and complaints, trimmed, in *output.
inline bool RunCommand(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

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

// A file's SHA-256 as hex; empty when it cannot be read.
inline QByteArray Checksum(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

// Every file in `folder`, hidden ones too, with its checksum: a program that
// must leave the folder alone leaves this as it was.
inline QMap<QString, QByteArray> FolderState(const QString &folder)
{
    QMap<QString, QByteArray> state;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        state[name] = Checksum(folder + u'/' + name);
    return state;
}
