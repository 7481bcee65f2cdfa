// The sample object sheet, written by the program the build runs for it, on
// a workstation whose locale is Swedish. That program opens no database: the
// numbers of its workbook (column widths, margins, values), which the
// workbook writer prints with the C library, keep the decimal point only
// through the C library's number form that every program takes at start-up.

#include "platform/documents/ZipEntries.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

class SampleSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersKeepTheDecimalPointUnderASwedishLocale_data()
    {
        QTest::addColumn<QStringList>("locale");
        QTest::newRow("LANG") << QStringList{"LANG=sv_SE.UTF-8"};
        QTest::newRow("LC_ALL") << QStringList{"LANG=C.UTF-8", "LC_ALL=sv_SE.UTF-8"};
        QTest::newRow("LC_NUMERIC") << QStringList{"LANG=C.UTF-8", "LC_NUMERIC=sv_SE.UTF-8"};
    }
    void numbersKeepTheDecimalPointUnderASwedishLocale()
    {
        QFETCH(QStringList, locale);
        // Without the Swedish locale on this machine the program would
        // write points anyway, and the test would prove nothing.
        const locale_t swedish = ::newlocale(LC_NUMERIC_MASK, "sv_SE.UTF-8", locale_t(nullptr));
        QVERIFY2(swedish, "the locale sv_SE.UTF-8 is not installed (scripts/install-deps makes it)");
        ::freelocale(swedish);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &key : environment.keys())
            if (key == QLatin1String("LANG") || key == QLatin1String("LANGUAGE") || key.startsWith(QLatin1String("LC_")))
                environment.remove(key);
        for (const QString &setting : locale)
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QTemporaryDir work;
        const QString sheet = work.filePath(QStringLiteral("Auktion.xlsx"));
        QProcess make;
        make.setProcessEnvironment(environment);
        make.start(QStringLiteral(KLUBBIX_MAKE_SAMPLE_SHEET), {sheet});
        QVERIFY(make.waitForFinished(kHangLimitMs));
        QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0,
                 make.readAllStandardError().constData());

        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QHash<QString, QByteArray> parts;
        QString error;
        QVERIFY2(ReadZipEntries(file.readAll(), &parts, &error), qPrintable(error));
        const QString worksheet = QString::fromUtf8(parts.value(QStringLiteral("xl/worksheets/sheet1.xml")));
        // Column A is 7 characters wide, which the writer stores with its
        // padding; object 2.1 is a number cell.
        QVERIFY2(worksheet.contains(QStringLiteral("width=\"7.7109375\"")), qPrintable(worksheet.left(2000)));
        QVERIFY2(worksheet.contains(QStringLiteral("<v>2.1</v>")), qPrintable(worksheet));
        // And no number anywhere in the workbook with a decimal comma.
        const QRegularExpression comma(QStringLiteral("(=\"|<v>)-?\\d+,\\d+(\"|</v>)"));
        for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
            const QRegularExpressionMatch found = comma.match(QString::fromUtf8(part.value()));
            QVERIFY2(!found.hasMatch(), qPrintable(part.key() + QStringLiteral(": ") + found.captured()));
        }
    }
};

QTEST_MAIN(SampleSheetTest)
#include "test_sample_sheet.moc"
