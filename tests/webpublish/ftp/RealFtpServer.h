#pragma once
// A real FTP server for the tests: pyftpdlib (Debian's python3-pyftpdlib) on
// 127.0.0.1 at a free port, with its own root folder and one user. Stopped
// when the object goes.

#include "tests/support/HangLimits.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

inline const QString kUser = "klubb";
inline const QString kPassword = QString::fromUtf8("rätt lösen 42");

class RealFtpServer
{
public:
    QTemporaryDir root;
    QProcess process;
    quint16 port = 0;

    bool start()
    {
        process.setProgram("/usr/bin/python3");
        process.setArguments({QStringLiteral(KLUBBIX_SOURCE_DIR "/tests/webpublish/ftp/ftpserver.py"), root.path(),
                              kUser, kPassword});
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(kHangLimitMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!process.canReadLine() && clock.elapsed() < 20000)
            process.waitForReadyRead(500);
        port = process.readLine().trimmed().toUShort();
        return port != 0;
    }
    void kill()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kHangLimitMs);
        }
    }
    ~RealFtpServer() { kill(); }
};
