#pragma once
// Converts a file with LibreOffice headless in a private profile of the
// test's own, for tests that need a file the programs do not write (an .xls).

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

// `file` converted into `format` ("xls") in `outDir`; the new file's path, or
// an empty text when soffice made none. The office reads a CSV by its
// locale's decimal sign and character set, so it runs in C.UTF-8: the same
// fixture whatever locale the test runs in.
inline QString ConvertWithOffice(const QString &file, const QString &format, const QString &outDir)
{
    QProcess soffice;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    soffice.setProcessEnvironment(environment);
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                   QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(outDir + QStringLiteral("/office-profile")).toString(QUrl::FullyEncoded),
                   QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, file});
    if (!soffice.waitForFinished(120000))
        return {};
    const QString made = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.' + format);
    return QFileInfo(made).size() > 0 ? made : QString();
}
