// The bulk imports from Excel on a database server: the server gets its
// figures for the table each one filled, so that the next searches are not
// planned for an empty table (a full scan per chunk of the object search on
// a big auction, until the server's own maintenance comes by), but only when
// the import is a sizeable share of the table: refreshing the figures of a
// big table costs about as much as a whole small import. On both engines: a
// small workbook that expands to more text than a sheet holds is refused
// before anything is stored.

#include "documents/ObjectSheet.h"
#include "klubbix/payments/CustomerImport.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "platform/documents/XlsxBook.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/Workbooks.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace klubbix;

namespace {

const QString kAuction = QStringLiteral("Vårauktion");

// A workbook whose first sheet holds `rows` from its row `first` (1-based),
// every value a text.
QString writeSheet(const QString &path, int first, const QList<QStringList> &rows)
{
    SheetCells cells;
    for (const QStringList &row : rows) {
        QVariantList values;
        for (const QString &text : row)
            values << text;
        cells << values;
    }
    return WriteSheet(path, cells, first);
}

// Whether the server analysed `table` on a program's request.
bool analysed(const char *table)
{
    return QueryCount("SELECT count(*) FROM pg_stat_user_tables WHERE relname = ? AND last_analyze IS NOT NULL",
                      {QString::fromUtf8(table)}) == 1;
}

// How many times the server analysed `table` on a program's request.
qint64 analyses(const char *table)
{
    return QueryCount("SELECT analyze_count FROM pg_stat_user_tables WHERE relname = ?", {QString::fromUtf8(table)});
}

// `count` object rows numbered from 1 for the object sheet.
QList<QStringList> objectRows(int count)
{
    QList<QStringList> objects;
    for (int number = 1; number <= count; ++number)
        objects << QStringList{QString::number(number), QStringLiteral("Vas"), QStringLiteral("100"),
                               QStringLiteral("7"),     QStringLiteral("50"),  QStringLiteral("80"),
                               QStringLiteral("0"),     QStringLiteral("V")};
    return objects;
}

} // namespace

class ExcelImportServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One function runs on both engines, so the server's data source has a
    // name of its own in this process from the start.
    void initTestCase() { TestEnvironment::RunBothEnginesInThisProcess(); }

    void importsLeaveTheServerItsFigures()
    {
        TestEnvironment env;
        OPEN_UPGRADED_ON(env, SqlEngine::Server);
        QList<ShownMessage> shown;
        RecordMessages(shown);
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2026-12-14')", {kAuction});
        gblCurrentAuction = kAuction;
        QTemporaryDir dir;
        QVERIFY(!analysed("objekt") && !analysed("kund"));

        const QString objectBook =
            writeSheet(dir.filePath(QStringLiteral("objekt.xlsx")), kObjectSheetFirstRow, objectRows(3));
        QVERIFY(!objectBook.isEmpty());
        frmImporteraExcel importer;
        importer.ImportObjectsFromExcel(objectBook);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Import av data är klar. Auktionen måste nu startas om!\n\nInlästa objekt: 3."));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(3));
        QTRY_VERIFY(analysed("objekt"));

        const QString customerBook = writeSheet(dir.filePath(QStringLiteral("kunder.xlsx")), 1,
                                                {{QStringLiteral("5"), QString(), QString(), QStringLiteral("Åke")},
                                                 {QStringLiteral("6"), QString(), QString(), QStringLiteral("Örjan")}});
        QString error;
        QVERIFY2(ImportCustomersFromExcel(customerBook, &error), qPrintable(error));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), qint64(2));
        QTRY_VERIFY(analysed("kund"));
        SetMessageHook({});
    }

    // A workbook of a few kilobytes whose one shared string stands in many
    // cells: longer than a cell holds, or as long as one holds but past the
    // sheet's total together. Both imports refuse it whole with the limit
    // named, and store nothing.
    void expandingTextImportsNothing_data() { AddEngineRows(); }
    void expandingTextImportsNothing()
    {
        QFETCH(SqlEngine, engine);
        TestEnvironment env;
        OPEN_UPGRADED_ON(env, engine);
        QList<ShownMessage> shown;
        RecordMessages(shown);
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2026-12-14')", {kAuction});
        gblCurrentAuction = kAuction;
        QTemporaryDir dir;
        const QString unreadable = QStringLiteral("Filen kan inte läsas som Excel-arbetsbok. ");
        const QList<std::tuple<int, int, QString>> books{
            {1 << 20, 1000, QStringLiteral("Cellen B%1 har mer än 32 767 tecken.")},
            {32767, 1100, QStringLiteral("Kalkylbladets celler har tillsammans mer än 33 554 432 tecken.")}};
        for (const auto &[length, rows, limit] : books) {
            const QString text(length, u'x');
            for (const int first : {kObjectSheetFirstRow, 1}) {
                const QByteArray bytes = SharedTextWorkbook(text, rows, first);
                QVERIFY(!bytes.isEmpty() && bytes.size() < 64 << 10);
                const QString path = dir.filePath(QStringLiteral("%1-%2.xlsx").arg(length).arg(first));
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
                file.close();
                const QString reason =
                    unreadable + QString(limit).replace(QStringLiteral("%1"), QString::number(first));
                shown.clear();
                if (first == 1) {
                    QString error;
                    QVERIFY(!ImportCustomersFromExcel(path, &error));
                    QCOMPARE(error, reason);
                } else {
                    frmImporteraExcel importer;
                    importer.ImportObjectsFromExcel(path);
                    QCOMPARE(shown.size(), 1);
                    QCOMPARE(shown[0].icon, QMessageBox::Critical);
                    QCOMPARE(importer.List1->item(importer.List1->count() - 1)->text(), reason);
                }
            }
        }
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(0));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), qint64(0));
        SetMessageHook({});
    }

    // A table of 1,000 objects by the server's figures: an import of fewer
    // than a tenth of them leaves the figures to the server's own upkeep; a
    // tenth or more has them refreshed at once.
    void onlyAnImportThatMattersRefreshesTheFigures()
    {
        TestEnvironment env;
        OPEN_UPGRADED_ON(env, SqlEngine::Server);
        QList<ShownMessage> shown;
        RecordMessages(shown);
        ExecOrFail("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                   "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning) SELECT 'Arkiv', i, 'Stol' FROM n");
        QVERIFY(AnalyzeTables({QStringLiteral("objekt")}));
        QTRY_COMPARE(analyses("objekt"), qint64(1));
        QTemporaryDir dir;
        const QString small =
            writeSheet(dir.filePath(QStringLiteral("liten.xlsx")), kObjectSheetFirstRow, objectRows(99));
        const QString tenth =
            writeSheet(dir.filePath(QStringLiteral("tiondel.xlsx")), kObjectSheetFirstRow, objectRows(100));
        QVERIFY(!small.isEmpty() && !tenth.isEmpty());
        frmImporteraExcel importer;
        for (const auto &[auction, book] : {std::pair{"Vår", small}, std::pair{"Höst", tenth}}) {
            ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2026-12-14')", {QString::fromUtf8(auction)});
            gblCurrentAuction = QString::fromUtf8(auction);
            importer.ImportObjectsFromExcel(book);
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(1199));
        // Exactly one more: the small import asked for none.
        QTRY_COMPARE(analyses("objekt"), qint64(2));
        SetMessageHook({});
    }

    void theRuleWeighsTheImportAgainstTheTable_data()
    {
        QTest::addColumn<qint64>("added");
        QTest::addColumn<qint64>("planned");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("no figures yet") << qint64(1) << qint64(-1) << true;
        QTest::newRow("an empty table") << qint64(1) << qint64(0) << true;
        QTest::newRow("a small table") << qint64(3) << qint64(20) << true;
        QTest::newRow("just below a tenth") << qint64(9999) << qint64(100000) << false;
        QTest::newRow("a tenth") << qint64(10000) << qint64(100000) << true;
        QTest::newRow("10,000 into 1,000,000") << qint64(10000) << qint64(1000000) << false;
        QTest::newRow("nothing imported") << qint64(0) << qint64(-1) << false;
    }

    void theRuleWeighsTheImportAgainstTheTable()
    {
        QFETCH(qint64, added);
        QFETCH(qint64, planned);
        QFETCH(bool, refresh);
        QCOMPARE(FiguresWorthRefreshing(added, planned), refresh);
    }
};

QTEST_MAIN(ExcelImportServerTest)
#include "test_excel_import_pg.moc"
