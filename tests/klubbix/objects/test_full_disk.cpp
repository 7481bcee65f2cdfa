// A database on a file system that fills up while the program runs (a small
// tmpfs; the test is skipped where the machine does not allow mounting one).
// The save that meets the full disk fails and says why; once there is room
// again, the next saves are stored and say so, and the object log holds
// exactly the objects the database holds.

#include "platform/core/Cp1252.h"
#include "shared/core/CurrentAuction.h"
#include "shared/ui/FocusTextBox.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/FileProbes.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modLog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace klubbix;

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");

} // namespace

class FullDiskTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QList<ShownMessage> shown;
    bool mounted = false;

    QString filler() const { return env->databaseFolder() + QStringLiteral("/filler"); }

    // Writes the filler until the file system refuses; the bytes written.
    qint64 fillTheDisk()
    {
        QFile file(filler());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return -1;
        qint64 written = 0;
        for (const qint64 chunk : {qint64(65536), qint64(4096), qint64(512), qint64(1)}) {
            const QByteArray block(chunk, 'x');
            while (file.write(block) == chunk)
                written += chunk;
        }
        return written;
    }

    QString readLog() const
    {
        QFile file(WorkstationLogPath(env->root() + QStringLiteral("/objektlogg.txt")));
        return file.open(QIODevice::ReadOnly) ? FromCp1252(file.readAll()) : QString();
    }

    bool save(frmNewObject *dialog, const QString &number)
    {
        dialog->TboxObjektnr->setText(number);
        dialog->tboxBeskrivning->setText(QStringLiteral("Sak ") + number);
        dialog->tboxPrisIKr->setText(QStringLiteral("100"));
        return dialog->Command2_Click();
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QString why;
        mounted = RunCommand(QStringLiteral("mount"),
                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=3m"),
                       QStringLiteral("klubbix-test"), env->databaseFolder()},
                      &why);
        if (!mounted)
            QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1)").arg(why)));
        QVERIFY(env->openUpgradedDatabase());
        RecordMessages(shown);
        gblCurrentAuction = kAuction;
        gblCurrentAuctionDate = QStringLiteral("2024-05-01");
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {kAuction});
        OpenLog(env->root() + QStringLiteral("/objektlogg.txt"));
        // A fresh write-ahead log: the next commit must grow it.
        CloseDatabaseConnection();
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
    }

    void cleanup()
    {
        delete frmNewObject::Instance();
        CloseDatabaseConnection();
        CloseLog();
        SetMessageHook({});
        // A file still open somewhere keeps the mount busy: detach it then,
        // so that no test leaves a mount behind.
        if (mounted && !RunCommand(QStringLiteral("umount"), {env->databaseFolder()}))
            QVERIFY(RunCommand(QStringLiteral("umount"), {QStringLiteral("-l"), env->databaseFolder()}));
        mounted = false;
        env.reset();
    }

    void aFullDiskFailsOneSaveAndTheNextSavesWork()
    {
        frmNewObject *dialog = frmNewObject::Open(nullptr);
        QVERIFY(fillTheDisk() > 0);

        QVERIFY(!save(dialog, QStringLiteral("1")));
        QCOMPARE(shown.size(), 1);
        // The engine's own reason, not a complaint about what followed it.
        QVERIFY2(shown[0].text.contains(QStringLiteral("full")), qPrintable(shown[0].text));
        QVERIFY2(!shown[0].text.contains(QStringLiteral("rollback")), qPrintable(shown[0].text));
        QCOMPARE(dialog->tboxBeskrivning->text(), QStringLiteral("Sak 1"));
        QCOMPARE(readLog(), QString());

        QVERIFY(QFile::remove(filler()));
        shown.clear();
        QVERIFY(save(dialog, QStringLiteral("1")));
        QVERIFY(save(dialog, QStringLiteral("2")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));

        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}), qint64(2));
        // One entry (and its empty line) per stored object, none for the failure.
        QCOMPARE(readLog().count(QStringLiteral("NYTT OBJEKT")), 2);
        // Another program on the same file sees both, in a sound database.
        CloseDatabaseConnection();
        QString answer;
        QVERIFY(RunCommand(QStringLiteral("sqlite3"), {env->databaseFile(), QStringLiteral("PRAGMA integrity_check; "
                                                                                      "SELECT group_concat(objektnr) FROM objekt")},
                    &answer));
        QCOMPARE(answer, QStringLiteral("ok\n1.0,2.0"));
    }

    // The object view's save says the driver's text as it stands: no error
    // number glued to its last word ("...statement13").
    void aFullDiskInTheObjectViewSaysTheDriversText()
    {
        InsertObject(1, {{"beskrivning", "Vas"}, {"pris", "100"}, {"kundnr_sälj", ""}}, kAuction);
        gblSettings.DdsPercent = 5;
        gblSettings.DdsThreshold = 1000;
        gblCurrentObjectNumber = 1;
        frmVisaObjekt *view = frmVisaObjekt::Open();
        QVERIFY(view);
        const auto closeView = qScopeGuard([view] {
            view->bSparat = true;
            view->close();
        });
        QVERIFY(fillTheDisk() > 0);
        view->tboxBeskrivning->setPlainText(QStringLiteral("Vas med lock"));
        view->tboxPrisIKr->setText(QStringLiteral("250"));
        QVERIFY(!view->Command1_Click());
        QStringList texts;
        for (const ShownMessage &message : std::as_const(shown))
            texts << message.text;
        QVERIFY2(shown.size() == 1, qPrintable(texts.join(" | ")));
        const QString text = shown[0].text;
        QVERIFY2(text.contains(QStringLiteral("full")), qPrintable(text));
        QVERIFY2(!QRegularExpression(QStringLiteral("[A-Za-z]\\d+$")).match(text).hasMatch(), qPrintable(text));
    }
};

QTEST_MAIN(FullDiskTest)
#include "test_full_disk.moc"
