// A long list read as one text and handed over row by row, on the SQLite
// file and on the server: every row whole and in order, letters of several
// bytes and outside the basic plane intact where the text comes in more than
// one piece, null as the empty text; a reader that stops gets no more rows,
// and no rows is no call.

#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ListRows.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

namespace {

constexpr int kRows = 8000;

// kRows rows of a number, a text and a null: about 400 KiB as UTF-8, twice
// that as wide characters, so the text comes in several pieces. The text's
// two parts are bound.
const QString kGenerated = QStringLiteral(
    "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
    "SELECT i, ? || i || ? AS adress, NULL AS tom FROM n) AS generated")
                                 .arg(kRows);

QString expectedRow(int i)
{
    return QStringLiteral("%1|Åsa Öberg 😀, Storgatan %1, Västerås|").arg(i);
}

} // namespace

class ListRowsTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    TestEnvironment env;

    // The rows of kGenerated below `below`, read until `stopAfter` rows.
    DbResult<qint64> read(int below, int stopAfter, QStringList *rows)
    {
        return ReadListRows(gblConnection(), {"i", "adress", "tom"}, kGenerated + " WHERE i < ? ORDER BY i",
                            {QStringLiteral("Åsa Öberg 😀, Storgatan "), QStringLiteral(", Västerås"), below},
                            [&](const QList<QStringView> &texts) {
                                QStringList row;
                                for (const QStringView text : texts)
                                    row << text.toString();
                                *rows << row.join(u'|');
                                return rows->size() < stopAfter;
                            });
    }

public:
    explicit ListRowsTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init() { OPEN_UPGRADED_ON(env, engine_); }

    void rowsComeWholeAndInOrder()
    {
        QStringList rows;
        const DbResult<qint64> handed = read(kRows + 1, kRows, &rows);
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(*handed, qint64(kRows));
        QCOMPARE(rows.size(), kRows);
        for (int i = 1; i <= kRows; ++i)
            QCOMPARE(rows.at(i - 1), expectedRow(i));
    }

    void aReaderThatStopsGetsNoMore()
    {
        QStringList rows;
        const DbResult<qint64> handed = read(kRows + 1, 3, &rows);
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(*handed, qint64(3));
        QCOMPARE(rows, (QStringList{expectedRow(1), expectedRow(2), expectedRow(3)}));
    }

    void noRowsNoCall()
    {
        QStringList rows;
        const DbResult<qint64> handed = read(1, kRows, &rows);
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(*handed, qint64(0));
        QVERIFY(rows.isEmpty());
    }
};

QTEST_MAIN_ON_EACH_ENGINE(ListRowsTest)
#include "test_list_rows_pg.moc"
