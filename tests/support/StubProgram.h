#pragma once
// A stand-in for an outside program: a shell script that writes each argument
// it gets on a line of its own into the file named by $STUB_OUTPUT, then
// "done". The file appears whole (written aside, then renamed), so a test can
// wait for it to exist.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

inline const QByteArray kArgumentRecorderScript = "#!/bin/sh\n"
                                                  "out=\"$STUB_OUTPUT\"\n"
                                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                                                  "printf 'done\\n' >> \"$out.part\"\n"
                                                  "mv \"$out.part\" \"$out\"\n";

// Writes the script `text` to `path` with `permissions` (by default one its
// owner may run); false when it could not be written whole or given them.
inline bool WriteScript(const QString &path, const QByteArray &text,
                        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
{
    QFile stub(path);
    if (!stub.open(QIODevice::WriteOnly) || stub.write(text) != text.size())
        return false;
    stub.close();
    return stub.setPermissions(permissions);
}

// Writes the argument recorder to `path` with `permissions`; false when it
// could not be written whole or given them.
inline bool WriteArgumentRecorder(const QString &path,
                                  QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ExeOwner)
{
    return WriteScript(path, kArgumentRecorderScript, permissions);
}

// The contents of `path` once it exists; "<not started>" when it has not
// appeared within ten seconds.
inline QByteArray WaitForRecordedArguments(const QString &path)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
        QThread::msleep(20);
    }
    return "<not started>";
}
