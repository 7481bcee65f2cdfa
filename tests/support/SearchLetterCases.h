#pragma once
// The object search's letter-by-letter case matching, as a table that the
// search tests run on each engine: Swedish and German letters find their
// capitals and small letters, but "ß" and "ss" are different letters.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

struct SearchLetterCase {
    const char *name;
    QString text;
    QStringList found;
};

// The descriptions of the objects searched, numbered 1, 2, … in this order.
inline QStringList SearchLetterDescriptions()
{
    return {QStringLiteral("Åsa-kruka"),    QStringLiteral("ÅSAS VAS"),      QStringLiteral("Äppleöl"),
            QStringLiteral("MÜLLER-STUHL"), QStringLiteral("Straßenlampe"), QStringLiteral("STRAẞENSCHILD"),
            QStringLiteral("Strassenbahn")};
}

inline QList<SearchLetterCase> SearchLetterCases()
{
    return {
        {"å finds Å", QStringLiteral("*ÅSA*"), {QStringLiteral("Åsa-kruka"), QStringLiteral("ÅSAS VAS")}},
        {"ä and ö", QStringLiteral("*äPPLEÖL*"), {QStringLiteral("Äppleöl")}},
        {"ü finds Ü", QStringLiteral("*müller*"), {QStringLiteral("MÜLLER-STUHL")}},
        {"ß finds ß and its capital", QStringLiteral("*straße*"),
         {QStringLiteral("Straßenlampe"), QStringLiteral("STRAẞENSCHILD")}},
        {"ss does not find ß", QStringLiteral("*strasse*"), {QStringLiteral("Strassenbahn")}},
        {"SS does not find ß", QStringLiteral("*STRASSE*"), {QStringLiteral("Strassenbahn")}},
    };
}

// The table as a data function's rows: columns "text" and "found".
inline void AddSearchLetterRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    for (const SearchLetterCase &each : SearchLetterCases())
        QTest::newRow(each.name) << each.text << each.found;
}
