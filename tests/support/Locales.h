#pragma once
// The locales a program may be started under: on a workstation that sets none
// or one that is not installed, and on a Swedish one.

#include <QByteArray>
#include <QTest>

#include <clocale>
#include <langinfo.h>
#include <locale.h>

// Rows of a test's data table with the columns "variable" (the environment
// variable set, none for the first row) and "value": no locale, or one that
// is not installed.
inline void AddLocaleRows()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("no locale at all") << QByteArray() << QByteArray();
    QTest::newRow("POSIX") << QByteArray("LANG") << QByteArray("POSIX");
    QTest::newRow("Swedish, not installed") << QByteArray("LANG") << QByteArray("sv_SE.UTF-8");
    QTest::newRow("LC_ALL, not installed") << QByteArray("LC_ALL") << QByteArray("sv_FI.ISO-8859-1");
}

// Makes this test process start as on a Swedish workstation: LANG
// sv_SE.UTF-8 and no other locale variable, for the application object (which
// sets the C library's locale from the environment) and for every program the
// test starts. Called by a namespace-scope initializer, before main() makes
// the application object: `const bool swedish = StartAsSwedishWorkstation();`.
inline bool StartAsSwedishWorkstation()
{
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                             "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    qputenv("LANG", "sv_SE.UTF-8");
    return true;
}

// Whether the sv_SE.UTF-8 locale is installed and writes numbers with a
// decimal comma, as a Swedish workstation's C library does: without it a test
// of the Swedish workstation shows nothing.
inline bool SwedishNumbersInstalled()
{
    const locale_t swedish = ::newlocale(LC_NUMERIC_MASK, "sv_SE.UTF-8", locale_t(nullptr));
    if (!swedish)
        return false;
    const bool comma = QByteArray(::nl_langinfo_l(RADIXCHAR, swedish)) == ",";
    ::freelocale(swedish);
    return comma;
}
