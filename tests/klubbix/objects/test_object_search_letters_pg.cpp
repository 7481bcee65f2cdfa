// The object search's letter-by-letter case matching on a database server,
// with the same table of cases as on the SQLite file.

#include "klubbix/objects/ObjectSearch.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/Rows.h"
#include "tests/support/SearchLetterCases.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

using namespace klubbix;

class ServerSearchLettersTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    const QString auction = QStringLiteral("Tysk auktion");

private slots:
    void initTestCase()
    {
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        ExecOrFail("INSERT INTO auktion (datum, namn, momsPåAv, kopareavgift, moms, slagavgift) "
                   "VALUES ('2024-05-01', ?, '0', '20', '25', '10')",
                   {auction});
        // Objects are numbered 1, 2, 3 and so on in the order the shared table lists its
        // descriptions, and each holds one description, so hits can be told apart by description
        // alone.
        int number = 0;
        for (const QString &description : SearchLetterDescriptions()) {
            ObjectRow row = PlainObject(++number, auction);
            row.description = description;
            InsertObject(row);
        }
    }

    void lettersMatchOneByOne_data() { AddSearchLetterRows(); }
    void lettersMatchOneByOne()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QStringList seen;
        // The hit callback appends each description in the order the search reports it, and
        // QCOMPARE compares QStringLists in order, so the hits must come in the order of the row's
        // found list.
        const ObjectSearchOutcome outcome = ListObjectSearch(
            text, auction, [&seen](const ObjectSearchHit &hit) { seen << hit.description(); }, [] { return false; });
        // ok is checked first, so a failed search is reported as a failure rather than as an empty
        // list.
        QVERIFY(outcome.ok);
        QCOMPARE(seen, found);
    }
};

QTEST_MAIN(ServerSearchLettersTest)
#include "test_object_search_letters_pg.moc"
