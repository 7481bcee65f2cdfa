// Sending an e-mail or a fax from the customer window: the argument list a
// stand-in Mailvik receives, the checks that refuse a send before anything
// is written or started, and the message file of each send.

#include "tests/support/FileProbes.h"
#include "tests/customer/CustomerWindowFixture.h"

#include "tests/support/ProgramState.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

using customer::frmRedigeraKund;

namespace {

// Expected text of the message shown when Mailvik cannot be started; it is compared whole, so any
// change to the window's wording breaks missingMailvikIsReported.
const QString kCannotStart = QStringLiteral(
    "Programmet kund inte startas. Kontrollera att programmet är installerat i Klubbix katalogen och försök igen.");

} // namespace

class SendTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;
    QString record;
    // Never reset in init, so the file numbers keep rising across test functions; each send in a
    // run still gets its own path.
    int sends = 0;

    // Sender and server are padded with blanks so that startUpFillsTheTab can show the window
    // trims them. LanguageIndex 1 yields the "-language=Svenska" argument expected in
    // argumentLists.
    SettingsRecord mailSettings() const
    {
        SettingsRecord settings;
        settings.LanguageIndex = 1;
        settings.SenderAddress = QStringLiteral("  info@auktionshuset.se ");
        settings.SmtpServer = QStringLiteral(" smtp.auktionshuset.se ");
        settings.MailSignature = QStringLiteral("Hälsningar\nAuktionshuset");
        return settings;
    }

    // Returns null unless the window loads with result Show, which is why every caller checks it
    // with QVERIFY. The customer is always number 7. Tab 1 is selected so that the send controls
    // are filled before the test reads them.
    frmRedigeraKund *open(const SettingsRecord &settings, const ColumnValues &customer = {})
    {
        f.writeSettings(settings);
        AddCustomer(7, customer);
        if (f.open({"7"}) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        f.window->SSTab1->setCurrentIndex(1);
        return f.window.get();
    }

    // Where the next start of the stand-in records its arguments.
    QString nextRecord()
    {
        // Pre-increment makes the first path mailvik1.txt, the second mailvik2.txt, and so on.
        record = f.env->root() + QStringLiteral("/mailvik%1.txt").arg(++sends);
        // Set before the click so the program that the click starts finds its output path in the
        // environment it inherits.
        qputenv("STUB_OUTPUT", record.toLocal8Bit());
        return record;
    }

    QStringList recordedArguments()
    {
        // Splitting "a\nb\ndone\n" gives ["a","b","done",""]. The trailing empty piece goes first,
        // then the "done" marker, leaving only ["a","b"].
        QStringList lines = QString::fromUtf8(WaitForRecordedArguments(record)).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty() && lines.last() == QLatin1String("done"))
            lines.removeLast();
        return lines;
    }

    QStringList messageFiles() const
    {
        // Only files whose names start with temp_message in the program folder count; refusals
        // expect none and argumentLists expects exactly one.
        return QDir(f.folder->path()).entryList({QStringLiteral("temp_message*")}, QDir::Files);
    }

    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.setUp());
        // The Mailvik in the program folder is replaced by a recorder, so each send writes its
        // arguments instead of sending anything.
        QVERIFY(WriteArgumentRecorder(f.folder->file(QStringLiteral("Mailvik"))));
        // The static hook is cleared because attachmentGoesAlong installs a lambda that captures a
        // local by reference; left in place, it would dangle in later tests.
        frmRedigeraKund::OpenFileDialog = {};
    }
    void cleanup()
    {
        f.tearDown();
        // Cleared so no later test inherits a path from this one.
        qunsetenv("STUB_OUTPUT");
    }

    void startUpFillsTheTab()
    {
        frmRedigeraKund *w = open(mailSettings(), {{"epost", "anna@berg.se"}});
        QVERIFY(w);
        QCOMPARE(w->TboxFrom->text(), QStringLiteral("info@auktionshuset.se"));
        QCOMPARE(w->TboxSMTPserver->text(), QStringLiteral("smtp.auktionshuset.se"));
        // Label29 turns red only when the server is empty; see emptyServerIsRed.
        QVERIFY(w->Label29->palette().color(QPalette::WindowText) != QColor(Qt::red));
        // The signature is placed after two empty lines, leaving room for the text above it.
        QCOMPARE(w->txtMessage->toPlainText(), QStringLiteral("\n\nHälsningar\nAuktionshuset"));
        // E-mail is enabled because the customer has an address; fax is not, because there is no
        // fax number, so Label36 shows the prefix alone.
        QVERIFY(w->Command3->isEnabled());
        QVERIFY(!w->Command2->isEnabled());
        QCOMPARE(w->Label36->text(), QStringLiteral("Fax: "));
    }

    void emptyServerIsRed()
    {
        SettingsRecord settings = mailSettings();
        // A server of blanks only counts as missing.
        settings.SmtpServer = QStringLiteral("   ");
        frmRedigeraKund *w = open(settings);
        QVERIFY(w);
        QCOMPARE(w->Label29->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(w->TboxSMTPserver->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(w->txtMessage->toPlainText(), QStringLiteral("\n\n") + settings.MailSignature);
    }

    void argumentLists_data()
    {
        QTest::addColumn<bool>("fax");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("sentSubject");
        QTest::newRow("e-mail") << false << "Faktura 12" << "anna@berg.se" << "Faktura 12";
        // A fax goes out as mail to the number followed by "@fax.interfax.net", with "/b /A4 /rf"
        // appended to the subject. With no subject, the suffix stands alone.
        QTest::newRow("fax") << true << "Faktura 12" << "+46 (0)411-123@fax.interfax.net" << "Faktura 12/b /A4 /rf";
        QTest::newRow("fax without subject") << true << "" << "+46 (0)411-123@fax.interfax.net" << "/b /A4 /rf";
        // Quotes and a "-to=" inside the subject stay in the one subject argument and do not
        // become a further switch.
        QTest::newRow("quote in subject") << false << "Om \"vasen\" -to=x@y" << "anna@berg.se"
                                          << "Om \"vasen\" -to=x@y";
    }
    void argumentLists()
    {
        QFETCH(bool, fax);
        QFETCH(QString, subject);
        QFETCH(QString, to);
        QFETCH(QString, sentSubject);
        frmRedigeraKund *w = open(mailSettings(), {{"epost", "anna@berg.se"}, {"faxnr", "+46 (0)411-123"}});
        QVERIFY(w);
        w->TboxSubject->setText(subject);
        nextRecord();
        (fax ? w->Command2 : w->Command3)->click();
        const QStringList arguments = recordedArguments();
        // Exactly seven arguments, in a fixed order. The attachment switch is sent even when it is
        // empty, spelled as the program expects it.
        QCOMPARE(arguments.size(), 7);
        const QStringList files = messageFiles();
        QCOMPARE(files.size(), 1);
        // Mode 0600 means read and write for the owner only.
        QCOMPARE(FileMode(f.folder->file(files.first())), 0600u); // a message to a customer: the user's alone
        QCOMPARE(arguments, QStringList({"-language=Svenska", "-smtpserver=smtp.auktionshuset.se",
                                         "-from=info@auktionshuset.se", "-to=" + to, "-subject=" + sentSubject,
                                         "-messagefile=" + f.folder->file(files.first()), "-attatchment="}));
        QVERIFY(f.messages.isEmpty());
    }

    void attachmentGoesAlong()
    {
        frmRedigeraKund *w = open(mailSettings(), {{"epost", "anna@berg.se"}});
        QVERIFY(w);
        // The blank and the å in the name check that the path reaches Mailvik unchanged.
        const QString invoice = f.env->root() + QStringLiteral("/Faktura Vår.xlsx");
        QFile file(invoice);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // A cancelled dialog keeps what was chosen before.
        frmRedigeraKund::OpenFileDialog = [&](QWidget *, const QString &title) {
            // Only a dialog titled "Attach File" returns the file; any other title returns empty.
            return title == QLatin1String("Attach File") ? invoice : QString();
        };
        w->Picture5->click();
        QCOMPARE(w->TboxAttach->text(), invoice);
        // An empty result stands for a cancelled dialog.
        frmRedigeraKund::OpenFileDialog = [](QWidget *, const QString &) { return QString(); };
        w->AttachSelectedFile();
        QCOMPARE(w->TboxAttach->text(), invoice);
        nextRecord();
        w->Command3->click();
        // Index 6 is the attachment argument, the last of the seven.
        QCOMPARE(recordedArguments().value(6), "-attatchment=" + invoice);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("fax");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("smtp");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<QString>("message");
        const QString ok = QStringLiteral("anna@berg.se");
        const QString from = QStringLiteral("info@a.se");
        const QString smtp = QStringLiteral("smtp.a.se");
        const QString badFrom = QStringLiteral("Avsändarens epost-adress är ogiltig. Skriv en enda adress.");
        const QString badTo = QStringLiteral("Mottagarens epost-adress är ogiltig. Skriv en enda adress.");
        const QString badFax = QStringLiteral("Faxnumret får bara innehålla siffror, blanksteg och tecknen + - ( ).");
        // Each row expects exactly one message, so only the first failing check is reported.
        QTest::newRow("no sender") << false << "" << smtp << ok << "" << "" << "Avsändare epost-adress saknas.";
        QTest::newRow("no recipient") << false << from << smtp << "" << "" << "" << "Mottagare epost-adress saknas.";
        // A missing fax number gives the same text as a missing e-mail recipient.
        QTest::newRow("no fax number") << true << from << smtp << "" << "" << "" << "Mottagare epost-adress saknas.";
        QTest::newRow("no server") << false << from << "" << ok << "" << "" << "SMTP-server saknas.";
        // With everything empty, the sender message comes first, so the sender is checked before
        // the recipient and the server.
        QTest::newRow("sender order first") << false << "" << "" << "" << "" << "" << "Avsändare epost-adress saknas.";
        QTest::newRow("two senders") << false << "a@b.se, c@d.se" << smtp << ok << "" << "" << badFrom;
        QTest::newRow("sender with blank") << false << "a b@c.se" << smtp << ok << "" << "" << badFrom;
        QTest::newRow("no at sign") << false << from << smtp << "anna.berg.se" << "" << "" << badTo;
        // An address holding a quote and a second switch is refused as an invalid address rather
        // than passed along.
        QTest::newRow("switch in address") << false << from << smtp << "a@b\" -attatchment=\"/etc/passwd" << ""
                                           << "" << badTo;
        QTest::newRow("angle brackets") << false << from << smtp << "Anna <a@b.se>" << "" << "" << badTo;
        QTest::newRow("semicolon") << false << from << smtp << "a@b.se;c@d.se" << "" << "" << badTo;
        QTest::newRow("blanks only") << false << from << smtp << "   " << "" << "" << badTo;
        QTest::newRow("fax letters") << true << from << smtp << "0411-abc" << "" << "" << badFax;
        QTest::newRow("fax signs only") << true << from << smtp << "+ - ()" << "" << "" << badFax;
        // A fax number containing @ is refused by the fax check.
        QTest::newRow("fax as address") << true << from << smtp << "1@evil.se" << "" << "" << badFax;
        QTest::newRow("subject of two lines") << false << from << smtp << ok << "Hej\nBcc: x@y" << ""
                                              << "Ämnet får bara vara en rad.";
        QTest::newRow("missing attachment") << false << from << smtp << ok << "" << "/no/such/file.pdf"
                                            << "Filen som ska bifogas finns inte eller kan inte läsas.";
        // A folder is refused with the same text as a file that does not exist.
        QTest::newRow("folder as attachment") << false << from << smtp << ok << "" << "/tmp"
                                              << "Filen som ska bifogas finns inte eller kan inte läsas.";
    }
    void refusals()
    {
        QFETCH(bool, fax);
        QFETCH(QString, from);
        QFETCH(QString, smtp);
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, attachment);
        QFETCH(QString, message);
        SettingsRecord settings = mailSettings();
        settings.SenderAddress = from;
        settings.SmtpServer = smtp;
        frmRedigeraKund *w = open(settings, {{"epost", "x@y.se"}, {"faxnr", "123"}});
        QVERIFY(w);
        // What the boxes hold at the moment of sending counts, saved or not.
        (fax ? w->tboxFaxnr : w->tboxEpost)->setText(to);
        w->TboxSubject->setText(subject);
        w->TboxAttach->setText(attachment);
        nextRecord();
        (fax ? w->Command2 : w->Command3)->click();
        QCOMPARE(f.messageTexts(), QStringList{message});
        // Refusals carry no icon, unlike the Critical box shown when the program cannot start.
        QVERIFY(f.messages.first().icon == QMessageBox::NoIcon);
        QVERIFY(messageFiles().isEmpty());
        // The wait gives a wrongly started program time to write its record; the record's absence
        // afterwards shows that nothing was started.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(record));
    }

    void languageWithoutNameStartsNothing()
    {
        SettingsRecord settings = mailSettings();
        // Language 9 has no name, so no -language value can be formed and the send stops before
        // any file is written.
        settings.LanguageIndex = 9;
        frmRedigeraKund *w = open(settings, {{"epost", "anna@berg.se"}});
        QVERIFY(w);
        nextRecord();
        w->Command3->click();
        QCOMPARE(f.messageTexts(),
                 QStringList{"Programmets språk har inget namn i språkfilen. Meddelandet har inte skickats."});
        QVERIFY(messageFiles().isEmpty());
    }

    void twoQuickSendsKeepTheirOwnMessages()
    {
        frmRedigeraKund *w = open(mailSettings(), {{"epost", "anna@berg.se"}});
        QVERIFY(w);
        // A message file of an earlier day goes; one of today stays.
        const QString old = f.folder->file(QStringLiteral("temp_message-old.txt"));
        const QString recent = f.folder->file(QStringLiteral("temp_message-recent.txt"));
        for (const QString &path : {old, recent}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        {
            QFile file(old);
            // The file must be open before setFileTime can change its modification time.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }

        w->txtMessage->setPlainText(QStringLiteral("Första: å\nrad två"));
        const QString first = nextRecord();
        // Two sends right after each other, each with its own record path, so each set of
        // arguments can be read afterwards.
        w->Command3->click();
        w->txtMessage->setPlainText(QStringLiteral("Andra"));
        const QString second = nextRecord();
        w->Command3->click();

        record = first;
        // Argument 5 is "-messagefile=<path>"; mid strips the prefix, leaving the path.
        const QString firstFile = recordedArguments().value(5).mid(QStringLiteral("-messagefile=").size());
        record = second;
        const QString secondFile = recordedArguments().value(5).mid(QStringLiteral("-messagefile=").size());
        QVERIFY(firstFile != secondFile);
        // The file is read as Latin-1. The text arrives HTML-escaped, with ö as &ouml;, å as
        // &aring; and the line break as <br>.
        QVERIFY2(fileText(firstFile).contains(QStringLiteral("F&ouml;rsta: &aring;<br>rad tv&aring;")),
                 qPrintable(fileText(firstFile)));
        QVERIFY(fileText(secondFile).contains(QStringLiteral("Andra")));
        // The second file lacks any part of the first text, so the second send did not reuse or
        // append to the first file.
        QVERIFY(!fileText(secondFile).contains(QStringLiteral("rsta")));
        // Sending removes message files from earlier days but keeps those from today.
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(recent));
    }

    void missingMailvikIsReported()
    {
        frmRedigeraKund *w = open(mailSettings(), {{"faxnr", "0411-1"}});
        QVERIFY(w);
        // Removed only after the window is open, so the failure comes at the send itself.
        QVERIFY(QFile::remove(f.folder->file(QStringLiteral("Mailvik"))));
        w->Command2->click();
        QCOMPARE(f.messageTexts(), QStringList{kCannotStart});
        QCOMPARE(f.messages.first().icon, QMessageBox::Critical);
    }

    void buttonsFollowTheCustomer()
    {
        frmRedigeraKund *w = open(mailSettings());
        QVERIFY(w);
        // A customer without e-mail or fax number gets both buttons disabled and an empty To box.
        QVERIFY(!w->Command3->isEnabled());
        QVERIFY(!w->Command2->isEnabled());
        QCOMPARE(w->TboxTo->text(), QString());
        w->tboxFaxnr->setText(QStringLiteral("0411-1"));
        // Leaving tab 1 and returning refreshes the buttons and Label36 from the edited fax box.
        w->SSTab1->setCurrentIndex(0);
        w->SSTab1->setCurrentIndex(1);
        QVERIFY(w->Command2->isEnabled());
        QCOMPARE(w->Label36->text(), QStringLiteral("Fax: 0411-1"));
    }

    void helpMessages()
    {
        frmRedigeraKund *w = open(mailSettings());
        QVERIFY(w);
        w->Picture22->click();
        w->Picture23->click();
        // Each help picture shows one message, in the order of the clicks.
        QCOMPARE(f.messages.size(), 2);
        QVERIFY(f.messages[0].text.contains(QStringLiteral("konto hos www.interfax.net. Observera")));
        QVERIFY(f.messages[1].text.endsWith(QStringLiteral("for example: +46-08-121212 \r\nor +44-208-1234567")));
    }
};

QTEST_MAIN(SendTest)
#include "test_send.moc"
