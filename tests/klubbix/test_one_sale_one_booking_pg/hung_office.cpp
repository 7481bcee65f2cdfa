// A hung office costs one receipt its wait, never the next. F9 books the
// cash sale and then prints its receipt through the office the desk keeps
// running; that office hangs. The wait shows a window saying the receipt is
// being printed, and ends at the office's limit or when the clerk stops
// waiting there: the sale stays booked, the clerk is told that the receipt
// was not printed, the hung office is ended and a fresh one started at
// once, and the next receipt goes through that one.
//
// The office and its converter are stand-ins that answer at once (the real
// ones: tests/platform/documents): the first office started hangs, every
// later one converts; the converter hangs while it serves the hung office.

#include "tests/klubbix/test_one_sale_one_booking_pg/Cases.h"

#include "platform/documents/KeptOffice.h"
#include "platform/documents/OutputWait.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/StubProgram.h"

#include <QApplication>
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <cstring>

namespace {

// The pids of the offices started so far, first first.
QList<qint64> OfficeStarts(const QString &file)
{
    QFile starts(file);
    QList<qint64> pids;
    if (starts.open(QIODevice::ReadOnly))
        for (const QByteArray &line : starts.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                pids << line.trimmed().toLongLong();
    return pids;
}

// True while the process runs (a zombie has ended).
bool Runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

class HungOfficeCases : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;
    int printed_ = 0;

    QString file(const QString &name) const { return env->root() + u'/' + name; }

public:
    explicit HungOfficeCases(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("20"), QStringLiteral("25"), {100});
        gblSettings.DdsThreshold = 2000;
        ov::insertObject(1, {{"pris", "500"}, {"top_bud", "500"}, {"beskrivning", "Stol"}});
        ov::insertObject(2, {{"pris", "800"}, {"top_bud", "800"}, {"beskrivning", "Vas"}});
        ov::insertObject(3); // where F9 goes once the receipt went out
        // The real output, each receipt printed into a PDF file of its own.
        SetDocumentOutput(nullptr);
        printed_ = 0;
        SetPrinterChooser([this] {
            PrinterChoice choice;
            choice.pdfFile = file(QStringLiteral("kvitto-%1.pdf").arg(++printed_));
            return choice;
        });
        const QByteArray starts = QFile::encodeName(file(QStringLiteral("office-starts")));
        QVERIFY(WriteScript(file(QStringLiteral("office")),
                            "#!/bin/sh\necho $$ >> '" + starts + "'\nexec sleep 600\n"));
        QVERIFY(WriteScript(file(QStringLiteral("converter")),
                            "#!/usr/bin/python3\n"
                            "import json, os, sys, time\n"
                            "def runs(pid):\n"
                            "    try:\n"
                            "        with open('/proc/%d/stat' % pid) as stat:\n"
                            "            return stat.read().rsplit(')', 1)[1].split()[0] != 'Z'\n"
                            "    except OSError:\n"
                            "        return False\n"
                            "for line in sys.stdin:\n"
                            "    request = json.loads(line)\n"
                            "    with open('" + starts + "') as starts:\n"
                            "        if runs(int(starts.read().split()[0])):\n"
                            "            time.sleep(600)\n"
                            "    with open(request['out'], 'wb') as pdf:\n"
                            "        pdf.write(b'%PDF-1.4 converted\\n')\n"
                            "    print(json.dumps({'ok': True, 'refused': False, 'error': ''}), flush=True)\n"));
        QVERIFY(WriteArgumentRecorder(file(QStringLiteral("one-off"))));
        qputenv("STUB_OUTPUT", QFile::encodeName(file(QStringLiteral("one-off-called"))));
        SetOfficePrograms(OfficePrograms{file(QStringLiteral("office")), file(QStringLiteral("one-off")),
                                         file(QStringLiteral("converter"))});
    }
    void cleanup()
    {
        for (const qint64 pid : OfficeStarts(file(QStringLiteral("office-starts"))))
            if (Runs(pid))
                ::kill(pid_t(pid), SIGKILL);
        SetOfficePrograms(std::nullopt);
        SetOfficeLimits(std::nullopt);
        desk.finish();
        env.reset();
    }

    void theNextReceiptGoesThroughAFreshOffice_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("at the office's limit") << false;
        QTest::newRow("the clerk stops waiting") << true;
    }
    void theNextReceiptGoesThroughAFreshOffice()
    {
        QFETCH(bool, stopped);
        // Past the moment the window shows; when the clerk stops waiting
        // that ends the wait long before.
        SetOfficeLimits(stopped ? OfficeLimits{60000, 60000} : OfficeLimits{1000, kOutputWaitWindowAfterMs + 2000});
        StartKeptOffice();
        QTRY_COMPARE(OfficeStarts(file(QStringLiteral("office-starts"))).size(), 1);
        const qint64 hung = OfficeStarts(file(QStringLiteral("office-starts"))).first();
        const KeptOfficeCounts before = KeptOfficeStatistics();

        // The window of the wait, and the clerk's click on its button.
        bool windowShown = false;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() != QLatin1String(kOutputWaitWindowName) || !window->isVisible())
                    continue;
                windowShown = true;
                if (stopped)
                    if (auto *stop = window->findChild<QPushButton *>(QString::fromLatin1(kStopWaitingButtonName)))
                        stop->click();
            }
        });
        look.start(50);
        frmVisaObjekt *view = ov::openView(1);
        QVERIFY(view);
        view->mnuKvittoTillSkrivare->trigger();
        look.stop();
        QVERIFY(windowShown);
        const QString reason = stopped ? QStringLiteral("Väntan på utskriften avbröts; dokumentet skrevs inte ut.")
                                       : QStringLiteral("LibreOffice svarade inte på %1 sekunder och startas om till "
                                                        "nästa dokument.")
                                             .arg((1000 + kOutputWaitWindowAfterMs + 2000) / 1000);
        QCOMPARE(desk.messages.texts(),
                 QStringList{QStringLiteral("Betalningen är registrerad med kvittonummer 1. Kvittot kunde inte skrivas "
                                            "ut: ") +
                             reason});
        // The sale stands.
        QCOMPARE(StoredText("SELECT betald FROM objekt WHERE objektnr = 1"), QStringLiteral("Ja"));
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster WHERE beskrivning = 'Betalning av objekt:1'"), qint64(1));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("kvitto-1.pdf"))));
        // The hung office is gone and a fresh one up already, before any
        // other document asks for it; no one-off conversion waited besides.
        QVERIFY(!Runs(hung));
        QCOMPARE(KeptOfficeStatistics().officeStarts - before.officeStarts, 1);
        QTRY_COMPARE(OfficeStarts(file(QStringLiteral("office-starts"))).size(), 2);
        QVERIFY(!QFile::exists(file(QStringLiteral("one-off-called"))));

        // The next receipt: through the fresh office, no second wait.
        desk.messages.clear();
        ov::closeView();
        view = ov::openView(2);
        QVERIFY(view);
        QCOMPARE(view->tboxPrisIKr->text(), QStringLiteral("800"));
        view->mnuKvittoTillSkrivare->trigger();
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(u'|')));
        QCOMPARE(view->TboxObjektnr->text(), QStringLiteral("3"));
        QCOMPARE(QFile(file(QStringLiteral("kvitto-2.pdf"))).size(), qint64(std::strlen("%PDF-1.4 converted\n")));
        QCOMPARE(KeptOfficeStatistics().conversions - before.conversions, 1);
        QCOMPARE(KeptOfficeStatistics().officeStarts - before.officeStarts, 1);
        QVERIFY(!QFile::exists(file(QStringLiteral("one-off-called"))));
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster WHERE beskrivning = 'Betalning av objekt:2'"), qint64(1));
    }
};

ONE_SALE_CASES(HungOfficeCases);

#include "hung_office.moc"
