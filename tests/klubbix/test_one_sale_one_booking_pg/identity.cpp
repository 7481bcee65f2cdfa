// A lot keeps a key no desk is ever given again: the view of the newest lot,
// deleted at another desk that then added a lot ("Nytt objekt" or the
// import), says that its lot was deleted elsewhere; the new lot is neither
// sold nor paid nor booked. The other desk is a program of its own
// (tests/support/klubbix_probe.cpp).

#include "tests/klubbix/test_one_sale_one_booking_pg/Cases.h"

#include "documents/ObjectSheet.h"
#include "shared/core/ChangedElsewhere.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/Workbooks.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

namespace {

// The other desk, running `command` to its end: the last line it printed.
QString otherDesk(const QStringList &command)
{
    QProcess desk;
    desk.start(QStringLiteral(KLUBBIX_PROBE), command);
    if (!desk.waitForStarted() || !desk.waitForFinished(120000))
        return QStringLiteral("<the other desk did not end>");
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString::fromUtf8(desk.readAllStandardError()) : lines.last();
}

QString stored(const char *column, double lot)
{
    return StoredText(QStringLiteral("SELECT %1 FROM objekt WHERE auktionsnamn = ? AND objektnr = ?")
                          .arg(QString::fromUtf8(column)),
                      {ov::kAuction, lot});
}

} // namespace

// The auction: VAT 25 %, buyer's fee 20 %, hammer fee 25; customer 12.
class LotIdentityCases : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;

public:
    explicit LotIdentityCases(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("20"), QStringLiteral("25"), {12});
        gblSettings.DdsThreshold = 2000;
    }
    void cleanup()
    {
        desk.finish();
        env.reset();
    }

    void aLotAddedAfterTheShownOneWasDeletedIsLeftAlone_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("save");
        for (const char *added : {"Nytt objekt", "import"})
            for (const char *save : {"Spara", "F9"})
                QTest::addRow("%s, then %s", added, save) << added << save;
    }
    void aLotAddedAfterTheShownOneWasDeletedIsLeftAlone()
    {
        QFETCH(QString, added);
        QFETCH(QString, save);
        using ov::kAuction;
        InsertObject(169, {{"beskrivning", "Sak 169"}}, kAuction);
        InsertObject(170, {{"beskrivning", "Sak 170"}}, kAuction);
        frmVisaObjekt *view = ov::openView(170);
        QVERIFY(view);
        QCOMPARE(view->tboxBeskrivning->toPlainText(), QString("Sak 170"));

        QCOMPARE(otherDesk({"delete-object", kAuction, "170"}), QString("deleted"));
        if (added == "Nytt objekt") {
            const QString go = env->root() + "/go";
            QFile(go).open(QIODevice::WriteOnly);
            QCOMPARE(otherDesk({"new-objects", kAuction, "171", "171", go}), QString("stored 171"));
        } else {
            const QString book = WriteSheet(env->root() + "/objekt.xlsx",
                                            {{171, "Sak 171", "0", "7", "", "", "0", "V"}}, kObjectSheetFirstRow);
            QVERIFY(!book.isEmpty());
            QCOMPARE(otherDesk({"import-objects", kAuction, book}),
                     QString("imported: Import av data är klar. Auktionen måste nu startas om!  Inlästa objekt: 1."));
        }
        QCOMPARE(stored("beskrivning", 171), QString("Sak 171"));
        const QStringList lots = TableRows("objekt");

        view->tboxPrisIKr->setText("5000");
        if (save == "Spara") {
            view->tboxAuktionsnr->setText("12");
            view->mnuSpara->trigger();
        } else {
            view->mnuKvittoTillSkrivare->trigger();
        }

        QCOMPARE(desk.messages.texts(), QStringList{DeletedElsewhereText(EditedRow::Object)});
        QCOMPARE(stored("pris", 171), QString("0"));
        QCOMPARE(stored("betald", 171), QString("Nej"));
        QCOMPARE(TableRows("objekt"), lots);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), qint64(0));
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), qint64(0));
        QVERIFY(desk.output.delivered().isEmpty());
    }
};

ONE_SALE_CASES(LotIdentityCases);

#include "identity.moc"
