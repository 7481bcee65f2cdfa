#pragma once
// The settings file `auktion.sav` of a folder, written with chosen fields and
// read back as a test sees it.

#include "shared/data/modFilSparning.h"

#include <QFile>
#include <QTest>

// A settings file `auktion.sav` in `folder` holding `record`.
inline void WriteSettingsFile(const QString &folder, const SettingsRecord &record)
{
    QFile file(folder + QStringLiteral("/auktion.sav"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(EncodeSettingsRecord(record)) == kSettingsRecordLength);
}

// The settings record as the file in `folder` holds it now.
inline SettingsRecord ReadSettingsFile(const QString &folder)
{
    QFile file(folder + QStringLiteral("/auktion.sav"));
    if (!file.open(QIODevice::ReadOnly))
        return SettingsRecord();
    return DecodeSettingsRecord(file.readAll());
}
