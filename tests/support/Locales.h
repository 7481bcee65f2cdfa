#pragma once
// The locales a program may be started under on a workstation that sets none
// or one that is not installed: rows of a test's data table with the columns
// "variable" (the environment variable set, none for the first row) and
// "value".

#include <QByteArray>
#include <QTest>

inline void AddLocaleRows()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("no locale at all") << QByteArray() << QByteArray();
    QTest::newRow("POSIX") << QByteArray("LANG") << QByteArray("POSIX");
    QTest::newRow("Swedish, not installed") << QByteArray("LANG") << QByteArray("sv_SE.UTF-8");
    QTest::newRow("LC_ALL, not installed") << QByteArray("LC_ALL") << QByteArray("sv_FI.ISO-8859-1");
}
