// What the paper says against what the desk booked, on a real database: for
// each case the list, the invoice and the receipt of the payment, read back
// with the .xlsx reader, total exactly what the desk window shows and the
// payment row stores, and every amount column of their object rows adds up
// to its total in whole kronor, however the fractions of the objects' fees
// fall; the house's template sums the desk's prices; a cash receipt's row is
// the desk's figures for its object and the amounts its sale booked; and one
// receipt through real LibreOffice, whose rows add up to what it asks.

#include "tests/klubbix/payments/PaymentTestSupport.h"

#include "documents/BuyerDocument.h"
#include "documents/TemplateDocuments.h"
#include "klubbix/payments/PaymentRegistration.h"
#include "klubbix/payments/frmBetalning.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/TestProgramFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using klubbix::frmBetalning;
using namespace pay;

namespace {

// Whole kronor in the order of a payment row: price, hammer fees, buyer's
// fee, VAT, royalty, total.
using Amounts = QList<qint64>;

XlsxSheet sheetOf(const QByteArray &bytes)
{
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(bytes);
    if (!sheet)
        qFatal("unreadable workbook");
    return *sheet;
}

OutputRequest print()
{
    OutputRequest r;
    r.mode = OutputMode::Print;
    r.printer.printer = QStringLiteral("Kassan");
    return r;
}

// The totals row of a buyer document of `objects` objects, in the order of
// a payment row; in the VAT's place its "Varav moms". Empty when the total
// has no result.
Amounts documentTotals(const QByteArray &xlsx, int objects)
{
    const XlsxSheet s = sheetOf(xlsx);
    const int row = 15 + objects;
    auto at = [&](char column) { return qint64(s.cell(QStringLiteral("%1%2").arg(column).arg(row)).number); };
    if (!s.cell(QStringLiteral("H%1").arg(row)).hasCachedValue)
        return {};
    return {at('C'), at('F'), at('E'), at('G'), at('D'), at('H')};
}

// The object rows' amount columns of a buyer document of `objects`
// objects, each summed, in the order of documentTotals. Empty when a cell
// holds anything but whole kronor.
Amounts columnSums(const QByteArray &xlsx, int objects)
{
    const XlsxSheet s = sheetOf(xlsx);
    Amounts sums(6, 0);
    const char columns[] = {'C', 'F', 'E', 'G', 'D', 'H'};
    for (int row = 12; row < 12 + objects; ++row) {
        for (int i = 0; i < 6; ++i) {
            const double value = s.cell(QStringLiteral("%1%2").arg(columns[i]).arg(row)).number;
            if (value != std::floor(value))
                return {};
            sums[i] += qint64(value);
        }
    }
    return sums;
}

Amounts storedPayment()
{
    QSqlQuery q(gblConnection());
    q.exec("SELECT summa_pris, summa_slag, summa_avgift, summa_moms, summa_dds, total_summa FROM inkomster");
    Amounts values;
    if (q.next())
        for (int i = 0; i < 6; ++i)
            values << q.value(i).toLongLong();
    return values;
}

} // namespace

class PaperTotalsTest : public QObject
{
    Q_OBJECT

    TestEnvironment *env = nullptr;
    TestProgramFolder *folder = nullptr;
    QList<ShownMessage> shown;
    RecordingOutput output;
    PrinterChoice choice;

    Amounts deskAmounts(frmBetalning *desk) const
    {
        Amounts values;
        for (QLineEdit *box : {desk->tboxSummaExMoms, desk->tboxSlagAvgift, desk->tboxKöpareAvg, desk->tboxMoms,
                               desk->tboxDroitDeSuit, desk->tboxSummaInkMoms})
            values << QString(box->text()).remove(u' ').toLongLong();
        return values;
    }

private Q_SLOTS:
    void init()
    {
        env = new TestEnvironment;
        QVERIFY(env->openUpgradedDatabase());
        folder = new TestProgramFolder(env->root(), false, {});
        shown.clear();
        SetMessageHook([this](const ShownMessage &m) {
            shown << m;
            return QMessageBox::Ok;
        });
        output = RecordingOutput();
        SetDocumentOutput(&output);
        choice = PrinterChoice();
        choice.printer = "Kassan";
        SetPrinterChooser([this] { return choice; });
        gblSettings.ReceiptCopies = "1";
        gblSettings.UseReceiptTemplate = 0;
        insertCustomer(7);
    }
    void cleanup()
    {
        if (frmBetalning *open = frmBetalning::Instance())
            delete open;
        SetPrinterChooser({});
        SetDocumentOutput(nullptr);
        SetMessageHook({});
        CloseDatabaseConnection();
        delete folder;
        delete env;
    }

    // Prices marked "*" carry the royalty (5 % above 2 000).
    void everyDocumentStatesTheBookedAmounts_data()
    {
        QTest::addColumn<qint16>("vatFree");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("hammer");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<Amounts>("expected");
        QTest::addColumn<qint64>("vatShown");
        // The objects' VAT 650 + 900 + 237,5 + 75 used to print 1 863 and 10 843.
        QTest::newRow("four objects, VAT 1 862") << qint16(0) << "20" << "10" << QStringList{"2600", "3600", "950", "300"}
                                                 << Amounts{7450, 40, 1490, 1862, 0, 10842} << qint64(1862);
        // No half anywhere: 1 002 + 180,36 + 20 + 250,5 used to print 1 453.
        QTest::newRow("1 002, fee 18 %") << qint16(0) << "18" << "20" << QStringList{"1002"}
                                         << Amounts{1002, 20, 180, 250, 0, 1452} << qint64(250);
        QTest::newRow("a half in the fee") << qint16(0) << "12,5" << "0" << QStringList{"100"}
                                           << Amounts{100, 0, 12, 25, 0, 137} << qint64(25);
        QTest::newRow("a half in the VAT") << qint16(0) << "10" << "0" << QStringList{"1250"}
                                           << Amounts{1250, 0, 125, 312, 0, 1687} << qint64(312);
        QTest::newRow("a half in the royalty") << qint16(0) << "20" << "0" << QStringList{"2010*"}
                                               << Amounts{2010, 0, 402, 502, 100, 3014} << qint64(502);
        // The fee 17,5 + 125 is 142 at the desk; the VAT inside 142 + 40.
        QTest::newRow("VAT-free") << qint16(1) << "12,5" << "20" << QStringList{"140", "1000"}
                                  << Amounts{1140, 40, 142, 0, 0, 1322} << qint64(36);
        // 1001, 1114, ... 4278, every third with the royalty: fees 9 898,125,
        // VAT 19 796,25 and royalty 1 141,35, with remainders on most rows.
        QStringList thirty;
        for (int i = 0; i < 30; ++i)
            thirty << QString::number(1001 + 113 * i) + (i % 3 == 2 ? "*" : "");
        QTest::newRow("thirty objects") << qint16(0) << "12,5"
                                        << "20" << thirty << Amounts{79185, 600, 9898, 19796, 1141, 110620}
                                        << qint64(19796);
    }
    void everyDocumentStatesTheBookedAmounts()
    {
        QFETCH(qint16, vatFree);
        QFETCH(QString, fee);
        QFETCH(QString, hammer);
        QFETCH(QStringList, prices);
        QFETCH(Amounts, expected);
        QFETCH(qint64, vatShown);
        openAuction("25", fee, hammer, vatFree);
        setDds(5, 2000);
        for (int i = 0; i < prices.size(); ++i) {
            QString price = prices[i];
            const bool dds = price.endsWith(u'*');
            price.remove(u'*');
            insertObject(i + 1, "7", price, {{"droitdesuit", dds ? kDds : "0"}});
            // The same object sold over the counter, for the cash receipt.
            insertObject(101 + i, "", price, {{"droitdesuit", dds ? kDds : "0"}});
        }
        const int k = int(prices.size());
        Amounts onPaper = expected;
        onPaper[3] = vatShown;

        // The list and the invoice before the payment.
        QVERIFY(WriteBuyerDocument("7", "", 0, true, false, print()));
        QVERIFY(WriteBuyerDocument("7", "", 0, true, true, print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(documentTotals(output.delivered().value(i), k), onPaper);
            QCOMPARE(columnSums(output.delivered().value(i), k), onPaper);
        }

        // The house's template: the prices it sums are the desk's.
        QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 0, true, false, folder->path(), print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        const XlsxSheet filled = sheetOf(output.delivered().last());
        qint64 priceSum = 0;
        for (int row = 13; row < 13 + k; ++row)
            priceSum += qint64(filled.cell(QStringLiteral("F%1").arg(row)).number);
        QCOMPARE(priceSum, expected[0]);
        const int moved = std::max(0, k - 13);
        QCOMPARE(filled.cell(QStringLiteral("F%1").arg(28 + moved)).formula,
                 QStringLiteral("SUM(F13:F%1)").arg(27 + moved));

        // The desk shows the figures, the payment stores them, the receipt says them.
        frmBetalning *desk = frmBetalning::Show();
        desk->tboxAktionsnr->setText("7");
        QTest::keyClick(desk->tboxAktionsnr, Qt::Key_Return);
        QCOMPARE(deskAmounts(desk), expected);
        desk->cmdKvitto->click();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(storedPayment(), expected);
        QCOMPARE(documentTotals(output.delivered().last(), k), onPaper);
        QCOMPARE(columnSums(output.delivered().last(), k), onPaper);

        // A cash receipt of one object: its row is the desk's figures for
        // the object, and its total the amount booked by the sale.
        if (k != 1)
            return;
        const QString cashTemplate = folder->file(kCashReceiptTemplate);
        QVERIFY(WriteCashReceipt(cashTemplate, "101", 9, print()));
        XlsxSheet cash = sheetOf(output.delivered().last());
        auto row = [&](const XlsxSheet &s) {
            return Amounts{qint64(s.cell("C14").number), qint64(s.cell("F14").number),
                           qint64(s.cell("E14").number), qint64(s.cell("G14").number),
                           qint64(s.cell("D14").number), qint64(s.cell("H14").number)};
        };
        QCOMPARE(row(cash), onPaper);
        ExecOrFail("DELETE FROM inkomster");
        klubbix::CashSaleRequest sale;
        sale.templateFolder = folder->path();
        sale.output = print();
        const QStringList boxes = {QString::number(expected[0]), QString::number(expected[1]),
                                   QString::number(expected[2]), QString::number(expected[3]),
                                   QString::number(expected[4]), QString::number(expected[5])};
        sale.price = boxes[0];
        sale.hammerFee = boxes[1];
        sale.buyerFee = boxes[2];
        sale.vat = boxes[3];
        sale.royalty = boxes[4];
        sale.total = boxes[5];
        sale.objectRow = ObjectStore::ReadObject(gblConnection(), gblCurrentAuction, 101)->value().rowId.value_or(-1);
        klubbix::BookedCashSale booked;
        {
            DbWriteTransaction transaction;
            QString error;
            QVERIFY2(klubbix::BookCashSale(sale, &booked, &error), qPrintable(error));
            QVERIFY(transaction.commit());
        }
        const klubbix::PaymentOutcome outcome = klubbix::DeliverCashSale(sale, booked);
        QVERIFY2(outcome.registered && outcome.message.isEmpty(), qPrintable(outcome.message));
        cash = sheetOf(output.delivered().last());
        QCOMPARE(storedPayment(), expected);
        QCOMPARE(row(cash), onPaper);
    }

    // The same through real LibreOffice: the paper a buyer takes home.
    void printedReceipt()
    {
        if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed");
        openAuction("25", "20", "10");
        setDds(5, 2000);
        int number = 0;
        for (const char *price : {"2600", "3600", "950", "300"})
            insertObject(++number, "7", price);
        SetDocumentOutput(nullptr);
        QTemporaryDir work;
        choice.printer.clear();
        choice.pdfFile = work.filePath("kvitto.pdf");
        frmBetalning *desk = frmBetalning::Show();
        desk->tboxAktionsnr->setText("7");
        QTest::keyClick(desk->tboxAktionsnr, Qt::Key_Return);
        desk->cmdKvitto->click();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(storedPayment(), (Amounts{7450, 40, 1490, 1862, 0, 10842}));
        const QStringList lines = pdf::TextLines(choice.pdfFile, 1);
        const QString text = lines.join(u'\n');
        // The totals' line: every figure the desk booked, and none of the
        // rows' sums rounded on their own.
        qsizetype at = -1;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains("10 842"))
                at = i;
        QVERIFY2(at >= 0, qPrintable(text));
        for (const char *figure : {"7 450", "1 490", "40", "1 862"})
            QVERIFY2(lines[at].contains(figure), qPrintable(lines[at]));
        QVERIFY2(!text.contains("1 863") && !text.contains("10 843"), qPrintable(text));
        // The object rows' columns (price, fee, hammer fee, VAT, total; no
        // royalty here) add up to the totals' line.
        auto figures = [](const QString &line) {
            QList<qint64> values;
            for (QString part : line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")))) {
                part.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]")));
                bool number = false;
                const qint64 value = part.toLongLong(&number);
                if (number)
                    values << value;
            }
            return values;
        };
        QList<qint64> columns(5, 0);
        int objectRows = 0;
        for (const QString &line : lines) {
            if (!QRegularExpression(QStringLiteral("^\\s*\\d+ Vas\\s")).match(line).hasMatch())
                continue;
            const QList<qint64> row = figures(line);
            QCOMPARE(row.size(), columns.size());
            for (int i = 0; i < 5; ++i)
                columns[i] += row[i];
            ++objectRows;
        }
        QCOMPARE(objectRows, 4);
        QList<qint64> totals = figures(lines[at]);
        QCOMPARE(totals.size(), 6);
        totals.removeAt(1); // the royalty, 0
        QCOMPARE(columns, totals);
    }
};

QTEST_MAIN(PaperTotalsTest)
#include "test_paper_totals.moc"
