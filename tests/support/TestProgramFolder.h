#pragma once
// A program folder of a test's own: the build's SQLite extension and the
// chosen executables linked in, the delivered database, lang.sav, our
// catalogue of Qt's own texts and the workbook templates copied, and stub
// programs that record how they were started.

#include "platform/core/Cp1252.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

inline QString BuildProgramFolder()
{
    return QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR);
}

class TestProgramFolder
{
public:
    // Creates `root`/prog with the extension and the `programs` linked from
    // the build; `withDatabase` copies the delivered database into it.
    explicit TestProgramFolder(const QString &root, bool withDatabase = true,
                               const QStringList &programs = {QStringLiteral("Klubbix")})
        : path_(root + QStringLiteral("/prog"))
    {
        QDir().mkpath(path_);
        QFile::link(BuildProgramFolder() + QStringLiteral("/libklubbixunicode.so"),
                    path_ + QStringLiteral("/libklubbixunicode.so"));
        for (const QString &program : programs)
            QFile::link(BuildProgramFolder() + u'/' + program, path_ + u'/' + program);
        QFile::copy(BuildProgramFolder() + QStringLiteral("/lang.sav"), path_ + QStringLiteral("/lang.sav"));
        QFile::copy(BuildProgramFolder() + QStringLiteral("/klubbix_qt_sv.qm"),
                    path_ + QStringLiteral("/klubbix_qt_sv.qm"));
        // The delivered workbook templates, as the house's own copies.
        for (const QString &name : QDir(BuildProgramFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files)) {
            QFile::copy(BuildProgramFolder() + u'/' + name, file(name));
            QFile(file(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        if (withDatabase) {
            QFile::copy(QStringLiteral(KLUBBIX_DELIVERED_DATABASE), database());
            QFile(database()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    QString path() const { return path_; }
    QString file(const QString &name) const { return path_ + u'/' + name; }
    QString database() const { return file(QStringLiteral("KlubbaV2.mdb")); }

    // Makes this folder the program folder of the test process.
    void use() const { SetProgramFolder(path_); }

    // A program that writes its arguments, one a line, to `record` and ends.
    void writeStub(const QString &name, const QString &record) const
    {
        QFile stub(file(name));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write(QStringLiteral("#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '%1'\n")
                       .arg(record)
                       .toUtf8());
        stub.close();
        stub.setPermissions(stub.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // Replaces lang.sav with `lines` (Windows-1252 text, CR LF after each).
    void writeLanguageFile(const QStringList &lines) const;

private:
    QString path_;
};

inline void TestProgramFolder::writeLanguageFile(const QStringList &lines) const
{
    QFile lang(file(QStringLiteral("lang.sav")));
    QVERIFY(lang.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &line : lines)
        lang.write(ToCp1252(line) + "\r\n");
}
