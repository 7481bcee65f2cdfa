// What a save stores, and what it says when it stores nothing, on both
// engines.
//
// SaveMessagesTest: a long value another workstation stored is named shortly,
// in a box on the screen; a settings conflict names each field apart from
// its value; several rows under one key (an older database) are refused and
// left as they were by every window that writes back a row; a row deleted
// elsewhere is told as deleted at another workstation and the window lets go
// of it; the language names are written to the other rows only as the first
// got them; and the database file alone holds the day while the room display
// keeps it open (SQLite's write-ahead log folded in when a program ends and
// after a payment).

#include "klubbix/customers/frmKategori.h"
#include "klubbix/objects/frmExtraText.h"
#include "klubbix/settings/frmInstallningar.h"
#include "klubbix/settings/frmSprakAdmin.h"
#include "tests/klubbix/settings/SettingsWindowFixture.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/LanguageNameStore.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/support/BothEngines.h"
#include "tests/support/FileProbes.h"
#include "tests/support/MessageBoxOnScreen.h"
#include "tests/support/Messages.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace klubbix;

namespace save_messages {

const QString kSale = QStringLiteral("Vårauktion");

// The other desk: the probe workstation running `command`; the last line it
// printed.
QString otherDesk(const QStringList &command)
{
    QProcess desk;
    desk.start(QStringLiteral(KLUBBIX_PROBE), command);
    if (!desk.waitForStarted() || !desk.waitForFinished(120000))
        return QStringLiteral("(no end)");
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringLiteral("(nothing) ") + QString::fromUtf8(desk.readAllStandardError())
                           : lines.last();
}

// The database file copied alone, as a house copies it at the end of a day.
QString copiedAlone(const TestEnvironment &env, const QString &name)
{
    const QString copy = env.root() + u'/' + name;
    QFile::remove(copy);
    return QFile::copy(GetDatabaseFilePath(), copy) ? copy : QString();
}

// Settings every desk reads: Swedish, no backup or compaction at the end.
SettingsRecord deskSettings()
{
    SettingsRecord record;
    record.LanguageIndex = 1;
    record.ReceiptCopies = QStringLiteral("1");
    return record;
}

} // namespace save_messages

class SaveMessagesTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestProgramFolder> folder;
    MessageFixture messages;

public:
    explicit SaveMessagesTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        using namespace save_messages;
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        ResetProgramState();
        WriteSettingsFile(env->databaseFolder(), deskSettings());
        QVERIFY(LoadSettings());
        folder = std::make_unique<TestProgramFolder>(env->root(), false,
                                                     QStringList{QStringLiteral("Klubbix"), QStringLiteral("display")});
        folder->use();
        ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, \"momsPåAv\", moms, kopareavgift, slagavgift, "
                                  "publish_on_www, finish, anbuds_txt) "
                                  "VALUES (?, '2024-05-01', '0', '25', '12,5', '20', '0', '0', '')"),
                   {kSale});
        ExecOrFail(QStringLiteral("DELETE FROM \"inställningar\""));
        ExecOrFail(QStringLiteral("INSERT INTO \"inställningar\" (lang_2_def, lang_3_def, lang_4_def, lang_5_def) "
                                  "VALUES ('Engelska', 'Tyska', '', '')"));
        gblCurrentAuction = kSale;
        gblCurrentAuctionDate = QStringLiteral("2024-05-01");
        gblVatPercent = QStringLiteral("25");
        gblBuyerFeePercent = QStringLiteral("12,5");
        gblHammerFee = QStringLiteral("20");
        messages.clear();
        messages.install();
    }
    void cleanup()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageHook({});
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(u'|')));
        CloseDatabaseConnection();
        folder.reset();
        env.reset();
    }

    // Another desk stores an extra description of 64 KB while this one shows
    // the object; this one's save names the stored text in a message of a
    // few hundred characters (its beginning, cut with "…"), in a box on the
    // screen.
    void aLongStoredValueIsNamedShortlyOnTheScreen()
    {
        using namespace save_messages;
        InsertObject(11, {{"beskrivning", "Vas"}}, kSale);
        frmExtraText window;
        window.CurrentObno = QStringLiteral("11");
        window.Form_Load();
        const QString stored = QStringLiteral("Signerad av konstnären, numrerad. ").repeated(1928).left(65536);
        QCOMPARE(otherDesk({QStringLiteral("extra-text"), kSale, QStringLiteral("11"), stored}),
                 QStringLiteral("saved"));

        window.tboxExtratext->setPlainText(QStringLiteral("Äkta silver"));
        window.Command1_Click();
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.shown.first().text;
        QVERIFY2(text.size() < 400, qPrintable(QString::number(text.size())));
        QCOMPARE(text, ChangedElsewhereText(EditedRow::Object, {{QStringLiteral("Extra beskrivning"), stored}}));
        QVERIFY(text.contains(u'"' + stored.left(199) + QStringLiteral("…\"")));
        QCOMPARE(ObjectColumns(11, kSale).value("BESKRIVNING_EXTRA").toString().size(), 65536);

        SetMessageHook({});
        const BoxOnScreen box = ShowMessageBox(text);
        QVERIFY2(box.fits(), qPrintable(box.describe()));
        QCOMPARE(box.text, text);
    }

    // Another desk changed the bid text and a language name while the
    // settings window showed them: the refusal names each field, its value
    // set apart from its label, with one full stop.
    void aSettingsConflictNamesEachFieldApart()
    {
        using namespace save_messages;
        frmInstallningar *window = frmInstallningar::Open(nullptr, false);
        ExecOrFail(QStringLiteral("UPDATE auktion SET anbuds_txt = 'Anbud före kl 18.' WHERE namn = ?"), {kSale});
        ExecOrFail(QStringLiteral("UPDATE \"inställningar\" SET lang_2_def = 'Brittisk engelska'"));

        window->tboxAnbud->setPlainText(QStringLiteral("Inga bud efter kl 17"));
        window->tboxLANG[0]->setText(QStringLiteral("English"));
        QVERIFY(!window->Command1_Click());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Auktionens inställningar har ändrats på en annan arbetsplats sedan de "
                                            "visades: Anbuds-restriktioner \"Anbud före kl 18.\", Språk 1 "
                                            "\"Brittisk engelska\". Ingenting har sparats; inställningarna visas "
                                            "nu som de är sparade.")});
        QCOMPARE(window->tboxAnbud->toPlainText(), QStringLiteral("Anbud före kl 18."));
        QCOMPARE(window->tboxLANG[0]->text(), QStringLiteral("Brittisk engelska"));
    }

    // An older database may hold a row twice under the key a window writes
    // back by. Each such window refuses with one message and leaves both rows
    // as they were (the settings window saves the rest without the
    // auction's row).
    void severalRowsUnderOneKeyAreRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("edited");
        QTest::newRow("a customer category") << "frmKategori" << "kategori" << int(EditedRow::Category);
        QTest::newRow("a word of the dictionary") << "frmSprakAdmin" << "språk" << int(EditedRow::DictionaryWord);
        QTest::newRow("an extra description") << "frmExtraText" << "objekt" << int(EditedRow::Object);
        QTest::newRow("the auction's settings") << "frmInstallningar" << "auktion" << int(EditedRow::AuctionSettings);
    }
    void severalRowsUnderOneKeyAreRefused()
    {
        using namespace save_messages;
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(int, edited);
        if (window == QLatin1String("frmKategori")) {
            for (int i = 0; i < 2; ++i)
                ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla')"));
        } else if (window == QLatin1String("frmSprakAdmin")) {
            for (int i = 0; i < 2; ++i)
                ExecOrFail(QStringLiteral("INSERT INTO \"språk\" (lang_1, lang_2, lang_3, lang_4, lang_5) "
                                          "VALUES ('stol', 'chair', '', '', '')"));
        } else if (window == QLatin1String("frmExtraText")) {
            InsertObject(11, {{"beskrivning", "Vas"}}, kSale);
            InsertObject(11, {{"beskrivning", "Skål"}}, kSale);
        } else {
            // The server holds an auction's name unique: no database there
            // has one twice.
            if (engine_ == SqlEngine::Server)
                QSKIP("the server's key keeps an auction's name unique");
            ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, moms, kopareavgift, slagavgift) "
                                      "VALUES (?, '2024-06-01', '12', '10', '0')"),
                       {kSale});
        }
        const QStringList before = TableRows(table);

        if (window == QLatin1String("frmKategori")) {
            frmKategori *categories = frmKategori::Show();
            categories->List1->setCurrentRow(0);
            QCOMPARE(categories->g_old_typ, QStringLiteral("Stamkund"));
            categories->tboxBeskr->setPlainText(QStringLiteral("Trogna kunder"));
            categories->Command1_Click();
        } else if (window == QLatin1String("frmSprakAdmin")) {
            frmSprakAdmin *dictionary = frmSprakAdmin::ShowModeless();
            dictionary->List1->setCurrentRow(0);
            dictionary->List1_Click();
            dictionary->tboxLANG_2->setText(QStringLiteral("seat"));
            dictionary->Command1_Click();
        } else if (window == QLatin1String("frmExtraText")) {
            frmExtraText extra;
            extra.CurrentObno = QStringLiteral("11");
            extra.Form_Load();
            extra.tboxExtratext->setPlainText(QStringLiteral("Äkta silver"));
            extra.Command1_Click();
            QCOMPARE(extra.result(), int(QDialog::Rejected));
        } else {
            frmInstallningar *settings = frmInstallningar::Open(nullptr, false);
            settings->tboxMoms->setText(QStringLiteral("6"));
            settings->tboxLANG[1]->setText(QStringLiteral("Franska"));
            QVERIFY(settings->Command1_Click());
            // The rest of the window is saved; the fees stay as opened.
            QCOMPARE(sw::languageRows(), QStringList{QStringLiteral("Engelska|Franska||")});
            QCOMPARE(gblVatPercent, QStringLiteral("25"));
        }
        QCOMPARE(messages.texts(), QStringList{SeveralRowsText(EditedRow(edited))});
        QCOMPARE(TableRows(table), before);
    }

    // A row another desk deleted while the window showed it is told as
    // deleted at another workstation; nothing is written back to life, and
    // the window lets go of it: no save of it is offered again.
    void aRowDeletedElsewhereIsLetGo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("edited");
        QTest::newRow("a customer category") << "frmKategori" << int(EditedRow::Category);
        QTest::newRow("a word of the dictionary") << "frmSprakAdmin" << int(EditedRow::DictionaryWord);
        QTest::newRow("an extra description") << "frmExtraText" << int(EditedRow::Object);
    }
    void aRowDeletedElsewhereIsLetGo()
    {
        using namespace save_messages;
        QFETCH(QString, window);
        QFETCH(int, edited);
        if (window == QLatin1String("frmKategori")) {
            ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla')"));
            frmKategori *categories = frmKategori::Show();
            categories->List1->setCurrentRow(0);
            ExecOrFail(QStringLiteral("DELETE FROM kategori"));
            categories->tboxBeskr->setPlainText(QStringLiteral("Trogna kunder"));
            categories->Command1_Click();
            QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow(edited))});
            QCOMPARE(categories->tboxKategori->text(), QString());
            QCOMPARE(categories->tboxBeskr->toPlainText(), QString());
            // Nothing chosen any more: the next save asks for a category.
            categories->Command1_Click();
            QCOMPARE(messages.texts().constLast(),
                     QStringLiteral("Välj först den kategori i listan som du vill ändra."));
            QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kategori")), qint64(0));
        } else if (window == QLatin1String("frmSprakAdmin")) {
            ExecOrFail(QStringLiteral("INSERT INTO \"språk\" (lang_1, lang_2, lang_3, lang_4, lang_5) "
                                      "VALUES ('stol', 'chair', '', '', '')"));
            frmSprakAdmin *dictionary = frmSprakAdmin::ShowModeless();
            dictionary->List1->setCurrentRow(0);
            dictionary->List1_Click();
            ExecOrFail(QStringLiteral("DELETE FROM \"språk\""));
            dictionary->tboxLANG_2->setText(QStringLiteral("seat"));
            dictionary->Command1_Click();
            QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow(edited))});
            QCOMPARE(dictionary->tboxLANG_1->text(), QString());
            QCOMPARE(dictionary->List1->count(), 0);
            QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM \"språk\"")), qint64(0));
        } else {
            InsertObject(11, {{"beskrivning", "Vas"}}, kSale);
            frmExtraText extra;
            extra.CurrentObno = QStringLiteral("11");
            extra.Form_Load();
            QCOMPARE(otherDesk({QStringLiteral("delete-object"), kSale, QStringLiteral("11")}),
                     QStringLiteral("deleted"));
            extra.tboxExtratext->setPlainText(QStringLiteral("Äkta silver"));
            extra.Command1_Click();
            QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow(edited))});
            // The text stays to be read; saving it is not offered again.
            QCOMPARE(extra.tboxExtratext->toPlainText(), QStringLiteral("Äkta silver"));
            QVERIFY(!extra.Command1->isEnabled());
            QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM objekt")), qint64(0));
        }
    }

    // A category this window renamed is still named by its old name until a
    // line is clicked; a save then meets no category of that name, which no
    // other workstation deleted.
    void aCategoryRenamedHereIsNotToldAsDeletedElsewhere()
    {
        ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla')"));
        frmKategori *categories = frmKategori::Show();
        categories->List1->setCurrentRow(0);
        categories->tboxKategori->setText(QStringLiteral("Stamkunder"));
        messages.answers << QMessageBox::Yes;
        categories->Command1_Click();
        QCOMPARE(messages.shown.size(), 1); // the question only
        categories->tboxKategori->setText(QStringLiteral("Stamkund"));
        categories->tboxBeskr->setPlainText(QStringLiteral("Trogna"));
        categories->Command1_Click();
        QCOMPARE(messages.texts().constLast(), QStringLiteral("Denna kategori finns ej definierad."));
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kategori WHERE beskrivning = 'Gamla'")), qint64(1));
    }

    // The language names: what the window only tidied (its user did not
    // type it) yields in the first row to another desk's name, and the
    // other rows are given what the first row was given, nothing more.
    void languageNamesWriteOnlyWhatTheFirstRowGot()
    {
        using namespace save_messages;
        ExecOrFail(QStringLiteral("INSERT INTO \"inställningar\" (lang_2_def, lang_3_def, lang_4_def, lang_5_def) "
                                  "VALUES ('Engelska', 'Tyska', '', '')"));
        const LanguageNames loaded{QStringLiteral("Engelska"), QStringLiteral("Tyska"), QString(), QString()};
        // The first name as the window showed it (tidied), the second typed.
        const LanguageNames shown{QStringLiteral("Engelsk"), QStringLiteral("Tyska"), QString(), QString()};
        const LanguageNames written{QStringLiteral("Engelsk"), QStringLiteral("Deutsch"), QString(), QString()};
        ExecOrFail(QStringLiteral("UPDATE \"inställningar\" SET lang_2_def = 'English' WHERE rowid = "
                                  "(SELECT min(rowid) FROM \"inställningar\")"));
        {
            DbWriteTransaction transaction;
            const DbResult<LanguageNameStore::NamesSave> saved =
                LanguageNameStore::WriteNames(gblConnection(), loaded, shown, written);
            QVERIFY2(saved, qPrintable(saved.errorText()));
            QCOMPARE(saved->outcome, RowEditOutcome::Written);
            QVERIFY(transaction.commit());
        }
        QCOMPARE(sw::languageRows(),
                 (QStringList{QStringLiteral("English|Deutsch||"), QStringLiteral("Engelska|Deutsch||")}));
    }

    // The room display follows the sale all day. Lots are written by another
    // workstation that ends without a word, then Klubbix starts and ends
    // normally: a copy of the database file alone holds the lots. A payment
    // at a desk is in a copy made right after it.
    void theDatabaseFileAloneHoldsTheDay()
    {
        using namespace save_messages;
        if (engine_ == SqlEngine::Server)
            QSKIP("a server keeps its own files: there is no file to copy");
        constexpr int kLots = 40;
        InsertCustomer(1);
        RunningProgram display(*env, *folder, QStringLiteral("display"));
        QVERIFY2(display.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(display.trace()));
        QVERIFY(display.drive({QStringLiteral("type"), QStringLiteral("tboxPoll"), QStringLiteral("200")}));
        QVERIFY(display.drive({QStringLiteral("click"), QStringLiteral("Command14")}));
        QVERIFY2(display.waitForTrace(QStringLiteral("WINDOW frmDisplay2")), qPrintable(display.trace()));

        const QString go = env->root() + QStringLiteral("/go");
        QFile(go).open(QIODevice::WriteOnly);
        QCOMPARE(otherDesk({QStringLiteral("new-objects"), kSale, QStringLiteral("1"), QString::number(kLots), go}),
                 QStringLiteral("stored %1").arg(kLots));
        {
            RunningProgram klubbix(*env, *folder, QStringLiteral("Klubbix"));
            QVERIFY2(klubbix.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(klubbix.trace()));
            QVERIFY(klubbix.drive({QStringLiteral("click"), QStringLiteral("mnuStäng")}));
            QVERIFY(klubbix.process.state() == QProcess::NotRunning || klubbix.process.waitForFinished(60000));
            QCOMPARE(klubbix.process.exitCode(), 0);
        }
        QCOMPARE(display.process.state(), QProcess::Running);
        const QString evening = copiedAlone(*env, QStringLiteral("kvall.mdb"));
        QCOMPARE(SqliteProgram(evening, QStringLiteral("SELECT count(*) FROM objekt WHERE auktionsnamn = 'Vårauktion'")),
                 QString::number(kLots));

        // Lot 1 sold to buyer 1, and paid at a desk that then ends without a word.
        ExecOrFail(QStringLiteral("UPDATE objekt SET pris = '500', top_bud = '500', \"kundnr_köp\" = '1' "
                                  "WHERE objektnr = 1"));
        QVERIFY(otherDesk({QStringLiteral("pay"), kSale, QStringLiteral("1"), QStringLiteral("1"), go})
                    .startsWith(QStringLiteral("paid 1 ")));
        const QString paid = copiedAlone(*env, QStringLiteral("betald.mdb"));
        QCOMPARE(SqliteProgram(paid, QStringLiteral("SELECT count(*) FROM objekt WHERE betald = 'Ja'")),
                 QStringLiteral("1"));
        QCOMPARE(SqliteProgram(paid, QStringLiteral("SELECT count(*) FROM inkomster")), QStringLiteral("1"));
        QCOMPARE(display.process.state(), QProcess::Running);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    return ExecOnEachEngine<SaveMessagesTest>(argc, argv);
}

#include "test_what_a_save_stores_pg.moc"
