#pragma once
// Converts a file with LibreOffice headless in a private profile of the
// test's own, for tests that need a file the programs do not write (an .xls).

#include "platform/core/ProcessGroup.h"
#include "tests/support/HangLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

// LibreOffice's start on a profile of its own, one conversion and its end:
// 4 to 5 s on a quiet machine, many times that on a loaded one (every test
// converting at once starts an office of its own). Only a hang lasts this
// long.
inline constexpr int kOfficeHangLimitMs = 10 * 60 * 1000;
// A test function converts at most twice: both conversions, each up to its
// limit, end before the function's own limit does.
static_assert(2 * kOfficeHangLimitMs < kTestFunctionLimitMs, "two conversions outlast a test function");

// `file` converted into `format` ("xls", or with the office's filter,
// "xlsx:Calc MS Excel 2007 XML") in `outDir`; the new file's path, or
// an empty text when soffice made none (why, in the test's output). The
// office reads a CSV by its locale's decimal sign and character set, so it
// runs in C.UTF-8: the same fixture whatever locale the test runs in. Its
// start on a new profile takes seconds on a quiet machine and minutes on a
// loaded one: the wait ends when soffice does, and only a hang reaches its
// limit (`hangLimitMs`). A hung office is ended whole: soffice is a start
// script, and the office it started would hold its profile and keep running.
inline QString ConvertWithOffice(const QString &file, const QString &format, const QString &outDir,
                                 int hangLimitMs = kOfficeHangLimitMs)
{
    QProcess soffice;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    soffice.setProcessEnvironment(environment);
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    LeadOwnProcessGroup(soffice);
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                   QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(outDir + QStringLiteral("/office-profile")).toString(QUrl::FullyEncoded),
                   QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, file});
    if (!soffice.waitForFinished(hangLimitMs)) {
        qWarning("soffice did not convert %s to %s within %d s (%s)", qPrintable(file), qPrintable(format),
                 hangLimitMs / 1000, qPrintable(soffice.errorString()));
        EndProcessGroup(soffice);
        return {};
    }
    const QString made =
        QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.' + format.section(u':', 0, 0));
    if (QFileInfo(made).size() > 0)
        return made;
    qWarning("soffice made no %s of %s: %s", qPrintable(format), qPrintable(file),
             soffice.readAll().trimmed().constData());
    return {};
}
