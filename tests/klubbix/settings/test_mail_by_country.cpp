// The mail-out by country on a real database with a stub Mailvik in the
// program folder: the countries offered, the customers each choice lists
// (read back from the list file handed to Mailvik), the arguments Mailvik is
// started with, and the failures that start nothing.

#include "klubbix/settings/frmChooseLangToMailvik.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/FileProbes.h"
#include "tests/support/Messages.h"
#include "tests/support/Rows.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/WidgetTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace klubbix;

namespace {

const QString kMissing = QStringLiteral("<Land saknas>");
// kMissing and kAll are the two fixed entries that follow the customers' countries in the box.
const QString kAll = QStringLiteral("<Samtliga> - som är kopplade till specifikt land");
const QString kCannotStart = QStringLiteral(
    "Programmet kund inte startas. Kontrollera att programmet är installerat i Klubbix katalogen och försök igen.");

} // namespace

class MailByCountryTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    std::unique_ptr<TestProgramFolder> folder;
    MessageFixture messages;

    QString record() const { return env.root() + QStringLiteral("/mailvik-started.txt"); }

    QStringList startedWith() const
    {
        QFile file(record());
        // A missing record gives an empty list, which is how the cases tell that nothing was
        // started.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // The record ends with a newline, so the last piece of the split is empty and is dropped.
        lines.removeLast();
        return lines;
    }

    QStringList listFiles() const
    {
        // Only list files named by this pattern are counted, sorted by name.
        return QDir(folder->path()).entryList({QStringLiteral("customerexport-*.skv")}, QDir::Files, QDir::Name);
    }

    // The lines of the list handed to Mailvik, sorted.
    QStringList listedLines() const
    {
        const QStringList arguments = startedWith();
        // Exactly four arguments are expected, with the list path in the third; mid(8) skips the
        // eight characters of "-tolist=". A mismatch comes back as a one-line list so that
        // QCOMPARE prints it.
        if (arguments.size() != 4 || !arguments[2].startsWith(QStringLiteral("-tolist=")))
            return {"Mailvik not started as expected: " + arguments.join(u' ')};
        QFile file(arguments[2].mid(8));
        if (!file.open(QIODevice::ReadOnly))
            return {"no list " + arguments[2]};
        // The list is decoded as Latin-1 and split on CRLF. The empty piece after the last line is
        // dropped, and the lines are sorted because the list's order is not checked.
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        lines.sort();
        return lines;
    }

    // Runs the window with `text` in the box and clicks "Ok"; waits for Mailvik.
    void mailOut(const QString &text, bool expectStart = true)
    {
        // Removing the old record makes sure the wait below only sees this run's start.
        QFile::remove(record());
        {
            frmChooseLangToMailvik window;
            window.CboLang->setEditText(text);
            window.Command1->click();
            // Clicking Ok hides the window; the block then destroys the window before the wait.
            QVERIFY(!window.isVisible());
        }
        if (expectStart)
            QTRY_COMPARE(startedWith().size(), 4);
    }

    static void customer(qint64 number, const QString &surname, const QVariant &country, const QVariant &email,
                         const QVariant &sendEmail)
    {
        InsertCustomer(number, {{"efternamn", surname}, {"förnamn", "Eva"}, {"företagsnamn", ""},
                                {"LAND", country}, {"epost", email}, {"SEND_EMAIL", sendEmail}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        folder = std::make_unique<TestProgramFolder>(env.root(), false);
        folder->use();
        folder->writeStub(QStringLiteral("Mailvik"), record());
        QVERIFY(env.openUpgradedDatabase());
        QVERIFY(LoadSettings());
        gblSettings.LanguageIndex = 1;
        // The surrounding spaces test that both values reach the started program trimmed.
        gblSettings.SenderAddress = QStringLiteral(" info@auktionshuset.se ");
        gblSettings.SmtpServer = QStringLiteral("smtp.auktionshuset.se ");
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        LoadTranslations();
        messages.install();
    }

    void init()
    {
        ExecOrFail("DELETE FROM kund");
        for (const QString &name : listFiles())
            QFile::remove(folder->file(name));
        messages.clear();
        gblSettings.LanguageIndex = 1;
    }

    // Each case fails when a question the message fixture was prepared to answer was never asked.
    void cleanup() { QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join("; "))); }

    // The country chooser shows the ring of Å and the dots of Ä and Ö.
    void countriesSeenWhole()
    {
        customer(1, "Berg", "Österrike", "a@b.se", "1");
        customer(2, "Lind", "Åland", "c@d.se", "1");
        frmChooseLangToMailvik window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList cut = MarksCutIn(window.CboLang);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void offersTheCustomersCountriesAndTheTwoChoices()
    {
        customer(1, "Berg", "Sverige", "a@b.se", "1");
        customer(2, "Lind", "Norge", "c@d.se", "1");
        customer(3, "Ek", "Sverige", "", "0");
        customer(4, "Ask", "", "e@f.se", "1");
        customer(5, "Holm", QVariant(), "g@h.se", "1");
        frmChooseLangToMailvik window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Välj land"));
        QStringList entries;
        for (int i = 0; i < window.CboLang->count(); ++i)
            entries << window.CboLang->itemText(i);
        QCOMPARE(entries.size(), 4);
        QCOMPARE(QSet<QString>(entries.begin(), entries.begin() + 2), QSet<QString>({"Sverige", "Norge"}));
        QCOMPARE(entries.mid(2), QStringList({kMissing, kAll}));
        QCOMPARE(window.CboLang->currentText(), kMissing);
        QVERIFY(messages.shown.isEmpty());
    }

    void withoutCountriesOnlyTheTwoChoicesAreOffered()
    {
        customer(1, "Berg", "", "a@b.se", "1");
        frmChooseLangToMailvik window;
        QCOMPARE(window.CboLang->count(), 2);
        QCOMPARE(window.CboLang->currentText(), kMissing);
    }

    void aFailingCountryQueryStillOffersTheTwoChoices()
    {
        // Renaming the table makes the country query fail: one message naming kund appears and the
        // box still offers the two choices.
        ExecOrFail("ALTER TABLE kund RENAME TO kund_borta");
        {
            frmChooseLangToMailvik window;
            QCOMPARE(window.CboLang->count(), 2);
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY(messages.shown[0].text.contains("kund"));

            // With the customers gone the list cannot be written: nothing starts.
            messages.clear();
            QFile::remove(record());
            window.CboLang->setEditText(QStringLiteral("Sverige"));
            window.Command1->click();
            QCOMPARE(messages.shown.size(), 1);
        }
        ExecOrFail("ALTER TABLE kund_borta RENAME TO kund");
        // The wait gives a late start time to write the record before the checks that nothing
        // started and no list was written.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(record()));
        QVERIFY(listFiles().isEmpty());
    }

    void eachChoiceListsItsCustomers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        // Only Ask, whose country was saved as an empty string, is listed; Holm, whose country is
        // null, is not.
        QTest::newRow("country missing") << kMissing << QStringList{"Ask;Eva;;e@f.se"};
        // Lind's SEND_EMAIL is null and is still listed, while Gran (refused) and the customers
        // without an address are not.
        QTest::newRow("all with a country")
            << kAll << QStringList{"Berg;Eva;;a@b.se", "Dahl;Eva;;k@l.no", "Lind;Eva;;c@d.se"};
        QTest::newRow("listed country") << "Sverige" << QStringList{"Berg;Eva;;a@b.se"};
        QTest::newRow("letter case") << "sverige" << QStringList{"Berg;Eva;;a@b.se"};
        // The text is used as a LIKE pattern: "Sv%" matches both Sverige and Svalbard.
        QTest::newRow("percent") << "Sv%" << QStringList{"Berg;Eva;;a@b.se", "Lind;Eva;;c@d.se"};
        // "_" stands for exactly one character, so "_orge" matches Norge.
        QTest::newRow("underscore") << "_orge" << QStringList{"Dahl;Eva;;k@l.no"};
        // Texts with apostrophes match no country and list nothing, yet the stub is still started,
        // since mailOut() expects a start.
        QTest::newRow("apostrophe") << "Sverige'" << QStringList();
        QTest::newRow("injection") << "x' OR 1=1 OR 'a'='" << QStringList();
        // Only the exact choice text is special; the same words in lower case are an ordinary
        // pattern that matches no country.
        QTest::newRow("the choice typed in another case") << "<land saknas>" << QStringList();
    }

    void eachChoiceListsItsCustomers()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        customer(1, "Berg", "Sverige", "a@b.se", "1");
        customer(2, "Lind", "Svalbard", "c@d.se", QVariant());
        customer(3, "Ek", "Sverige", "", "1");            // no e-mail
        customer(4, "Ask", "", "e@f.se", "1");            // country saved empty
        customer(5, "Holm", QVariant(), "g@h.se", "1");   // country never saved
        customer(6, "Gran", "Norge", "i@j.no", "0");      // refused mail
        customer(7, "Dahl", "Norge", "k@l.no", "1");
        customer(8, "Berg", "Sverige", QVariant(), "1");  // no e-mail at all
        mailOut(text);
        QCOMPARE(listedLines(), listed);
        QVERIFY(messages.shown.isEmpty());
    }

    void mailvikGetsOneArgumentPerSwitch()
    {
        customer(1, "Berg", "Sverige", "a@b.se", "1");
        mailOut(QStringLiteral("Sverige"));
        const QStringList arguments = startedWith();
        QCOMPARE(listFiles().size(), 1);
        // LanguageIndex 1 gives GetLanguageName(0). Sender and server arrive without the spaces
        // set in initTestCase(), each as one argument of its own.
        QCOMPARE(arguments, QStringList({"-language=" + GetLanguageName(0), "-from=info@auktionshuset.se",
                                         "-tolist=" + folder->file(listFiles()[0]),
                                         "-smtpserver=smtp.auktionshuset.se"}));
        // Names and e-mail addresses in the shared program folder: the user's alone.
        QCOMPARE(FileMode(folder->file(listFiles()[0])), 0600u);
    }

    // Two quick mail-outs must each write a list file of their own. The contents are sorted before
    // comparing, so the file names' order does not matter.
    void twoQuickMailOutsKeepBothLists()
    {
        customer(1, "Berg", "Sverige", "a@b.se", "1");
        customer(2, "Lind", "Norge", "c@d.se", "1");
        mailOut(QStringLiteral("Sverige"));
        mailOut(QStringLiteral("Norge"));
        const QStringList lists = listFiles();
        QCOMPARE(lists.size(), 2);
        QStringList contents;
        for (const QString &name : lists) {
            QFile file(folder->file(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            contents << QString::fromLatin1(file.readAll());
        }
        contents.sort();
        QCOMPARE(contents, QStringList({"Berg;Eva;;a@b.se\r\n", "Lind;Eva;;c@d.se\r\n"}));
    }

    void aLanguageWithoutANameStartsNothing()
    {
        customer(1, "Berg", "Sverige", "a@b.se", "1");
        // Language index 99 has no name, so the program is not started, a critical message is
        // shown and no list file is written.
        gblSettings.LanguageIndex = 99;
        mailOut(QStringLiteral("Sverige"), false);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(record()));
        QCOMPARE(messages.texts(), QStringList({kCannotStart}));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
        QVERIFY(listFiles().isEmpty());
    }

    void aMissingMailvikIsReported()
    {
        customer(1, "Berg", "Sverige", "a@b.se", "1");
        // The stub is renamed away for the click and back before the checks, so later cases find
        // it again.
        QVERIFY(QFile::rename(folder->file("Mailvik"), folder->file("Mailvik.away")));
        mailOut(QStringLiteral("Sverige"), false);
        QVERIFY(QFile::rename(folder->file("Mailvik.away"), folder->file("Mailvik")));
        QCOMPARE(messages.texts(), QStringList({kCannotStart}));
        QVERIFY(!QFile::exists(record()));
    }

    void theChoicesAreComparedInTheInterfaceLanguage()
    {
        // The language file gives English texts for the two choices, so with language index 2 the
        // box shows them in English.
        folder->writeLanguageFile({"Klubbix", "Svenska#*#English", kMissing + "#*#<No country>",
                                   kAll + "#*#<All> - with a country"});
        gblLanguageIndex = 2;
        LoadTranslations();
        customer(1, "Berg", "Sverige", "a@b.se", "1");
        customer(2, "Ask", "", "e@f.se", "1");
        frmChooseLangToMailvik window;
        QCOMPARE(window.CboLang->currentText(), QStringLiteral("<No country>"));
        // CountryPattern() turns the missing-country choice into an empty pattern and the all
        // choice into "%".
        QCOMPARE(window.CountryPattern(), QString(""));
        window.CboLang->setEditText(QStringLiteral("<All> - with a country"));
        QCOMPARE(window.CountryPattern(), QStringLiteral("%"));
        // The Swedish text is a plain pattern in English.
        window.CboLang->setEditText(kMissing);
        // In the English interface the Swedish text is no longer a choice, so it passes through as
        // a pattern unchanged.
        QCOMPARE(window.CountryPattern(), kMissing);
        // Index 1 and its translations are restored for the cases that follow.
        gblLanguageIndex = 1;
        LoadTranslations();
    }
};

QTEST_MAIN(MailByCountryTest)
#include "test_mail_by_country.moc"
