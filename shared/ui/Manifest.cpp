#include "shared/ui/Manifest.h"

#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Line for line as the programs have always written it; the key token is the
// published one of the common-controls assembly 6.0.0.0.
constexpr const char *kManifestLines[] = {
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
    R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)",
    R"(<assemblyIdentity)",
    R"(version="1.0.0.0")",
    R"(processorArchitecture="X86")",
    R"(name="Company Name.Application Name.Application Title")",
    R"(type="win32")",
    R"(/>)",
    R"(<description>You Application Name Here</description>)",
    R"(<dependency>)",
    R"(<dependentAssembly>)",
    R"(<assemblyIdentity)",
    R"(type="win32")",
    R"(name="Microsoft.Windows.Common-Controls")",
    R"(version="6.0.0.0")",
    R"(processorArchitecture="X86")",
    R"(publicKeyToken="6595b64144ccf1df")",
    R"(language="*")",
    R"(/>)",
    R"(</dependentAssembly>)",
    R"(</dependency>)",
    R"(</assembly>)",
};

} // namespace

QString ProgramFileName()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString ManifestPath(const QString &programFolder, const QString &programFileName)
{
    QString folder = programFolder;
    // A folder given with its separator (the root) gets no second one.
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + programFileName + QStringLiteral(".exe.Manifest");
}

bool WriteManifestFile(const QString &path)
{
    QByteArray content;
    for (const char *line : kManifestLines) {
        content += line;
        content += "\r\n";
    }
    // Written whole or not at all: a half-written file would count as present
    // at every later start and never be completed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void EnsureManifestFile()
{
    const QString path = ManifestPath(ProgramFolder(), ProgramFileName());
    if (QFileInfo::exists(path))
        return;
    // Nothing of the program's work depends on the file: a read-only program
    // folder only means that no manifest is written.
    WriteManifestFile(path);
}
