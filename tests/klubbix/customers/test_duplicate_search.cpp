// The duplicate-customer search on a real database: its result lines for the
// ticked kinds of data (stored values with apostrophes, case and wildcards),
// the warning, and the printed list read back from a PDF file: 41 lines on
// the first page and 40 on each further page.

#include "klubbix/customers/frmKundDubletter.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/klubbix/customers/CustomerTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace klubbix;

namespace {

// Collects each row's text in display order so a whole result can be checked with one QCOMPARE; an
// empty list gives an empty QStringList.
QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The text of each page of a PDF file, its lines without the empty ones.
QList<QStringList> pdfPages(const QString &file)
{
    // Runs pdftotext with -layout and "-" as the output, so the text comes back on standard
    // output. A start failure, a run over 30 seconds or a non-zero exit code all give an empty
    // list, and the callers' page-count comparisons then fail.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    // Pages are split at form feeds. For example, two pages arrive as "p1\fp2\f", which splits
    // into three parts; the blank last part is removed below.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Each kept line is trimmed, and blank lines are dropped, so layout padding and spacing
    // between printed rows cannot upset the comparison with the list texts.
    QList<QStringList> result;
    for (const QString &page : pages) {
        QStringList lines;
        for (const QString &line : page.split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        result << lines;
    }
    return result;
}

} // namespace

// Each slot gets a fresh window from init(). The customers inserted in initTestCase, the output
// directory and the message fixture are shared by all slots.
class DuplicateSearchTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Holds the PDF files written by the print tests; the directory goes away with the test
    // object.
    QTemporaryDir output;
    // Holds the answers queued for message boxes and records the boxes shown; cleanup fails when a
    // queued answer was never used.
    MessageFixture messages;
    std::unique_ptr<frmKundDubletter> window;

    // Prints the window's list to a new PDF file and reads its pages back.
    QList<QStringList> printToPdf(const QString &name)
    {
        // The printer writes a PDF under output, so no real printer is needed. The window is given
        // the printer only for the one print call and is reset to nullptr before the printer
        // leaves scope.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = output.filePath(name);
        printer.setOutputFileName(file);
        window->setPrinter(&printer);
        window->Command2_Click();
        window->setPrinter(nullptr);
        // No file means nothing was printed; the caller then sees zero pages.
        if (!QFile::exists(file))
            return {};
        return pdfPages(file);
    }

    // "Sök", its warning answered with `answer`.
    void search(QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        // Exactly one answer is queued because a search shows one warning; any answer left over
        // fails cleanup.
        messages.answers = {answer};
        window->Command1_Click();
    }

    // Sets all five ticks at once, in the order of the parameters.
    void setTicks(bool fornamn, bool efternamn, bool telefonnr, bool adress, bool personnr)
    {
        window->CheckFörnamn->setChecked(fornamn);
        window->CheckEfternamn->setChecked(efternamn);
        window->CheckTelefonnr->setChecked(telefonnr);
        window->CheckAdress->setChecked(adress);
        window->CheckPersonnr->setChecked(personnr);
    }

private Q_SLOTS:
    // Runs once before all slots. The customers are stored out of number order (3 first), so the
    // results' ordering by customer number is really exercised.
    void initTestCase()
    {
        QVERIFY(OpenTranslatedDatabase(env));
        messages.install();
        // kundnr, förnamn, efternamn, telefonnr, adress, personnr
        auto add = [](int number, QVariant first, QVariant last, QVariant phone, QVariant address, QVariant id) {
            // Only the six fields named in the comment above are given; every other position of
            // the row stays empty.
            InsertCustomer({number, first, last, {}, address, {}, {}, phone, {}, {}, {}, {}, {}, {}, id});
        };
        // Customer 3's empty phone and null address take part in no line of the default search, so
        // empty and null values match nobody.
        add(3, "Anna", "O'Brien", "", QVariant(), "19500101-1234");
        add(1, "Per", "Olsson", "0611-123 45", "Storgatan 1", "19500101-1234");
        add(2, "Per-Olof", "O'Brien", "0611-123 45", "Storgatan 12", QVariant());
        add(4, "åke", "Lind", QVariant(), QVariant(), QVariant());
        add(5, "ÅKE", "Sten_1", QVariant(), QVariant(), QVariant());
        add(6, "Lisa", "Sten21", QVariant(), QVariant(), QVariant());
    }

    // Tick states and list lines must not leak between tests; Form_Load is called explicitly to
    // set the window up as on opening.
    void init()
    {
        messages.clear();
        window = std::make_unique<frmKundDubletter>();
        window->Form_Load();
    }

    void cleanup()
    {
        // The window goes first, then the check catches a Yes/No answer that was never asked for,
        // e.g. when a search showed no warning.
        window.reset();
        QVERIFY2(messages.answers.isEmpty(), "a queued answer was never asked for");
    }

    void opensWithTheDefaultTicks()
    {
        QCOMPARE(window->objectName(), QString("frmKundDubletter"));
        QCOMPARE(window->windowTitle(), QString("Sökning"));
        QVERIFY(window->CheckAdress->isChecked());
        QVERIFY(window->CheckTelefonnr->isChecked());
        QVERIFY(window->CheckPersonnr->isChecked());
        QVERIFY(!window->CheckFörnamn->isChecked());
        QVERIFY(!window->CheckEfternamn->isChecked());
        QCOMPARE(window->List1->count(), 0);
    }

    void defaultTicksFindPhoneAddressAndIdentity()
    {
        // The warning comes before any searching, and search() answers it Yes; its three buttons
        // are checked below.
        search();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QString("Denna sökning kan i värsta fall ta flera timmar!. Sökningen kan ej heller "
                                           "stoppas. Vill du fortsätta?"));
        QCOMPARE(messages.shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // By customer number; per customer the criteria in their fixed order.
        // "Storgatan 1" lies inside "Storgatan 12": one line, from 1's side.
        QCOMPARE(listLines(window->List1),
                 QStringList({"Kundnr:1 matchar telefonnr mot kundnr:2 Båda har telefonnr: 0611-123 45",
                              "Kundnr:1 matchar adress mot kundnr:2 Båda har adress: Storgatan 1",
                              "Kundnr:1 matchar personnr mot kundnr:3 Båda har personnr: 19500101-1234",
                              "Kundnr:2 matchar telefonnr mot kundnr:1 Båda har telefonnr: 0611-123 45",
                              "Kundnr:3 matchar personnr mot kundnr:1 Båda har personnr: 19500101-1234"}));
    }

    void namesWithApostrophesCaseAndWildcards()
    {
        // Only the name ticks are set. "Sten_1" finds "Sten21" because its "_" takes the "2", yet
        // customer 6's "Sten21" holds no wildcard and does not find "Sten_1", so the match shows
        // from 5's side only.
        setTicks(true, true, false, false, false);
        search();
        // Stored apostrophes compare as they are; "åke" and "ÅKE" match both
        // ways; "Per" lies inside "Per-Olof" only; "_" in a stored value is
        // any one character.
        QCOMPARE(listLines(window->List1),
                 QStringList({"Kundnr:1 matchar förnamn mot kundnr:2 Båda har förnamn: Per",
                              "Kundnr:2 matchar efternamn mot kundnr:3 Båda har efternamn: O'Brien",
                              "Kundnr:3 matchar efternamn mot kundnr:2 Båda har efternamn: O'Brien",
                              "Kundnr:4 matchar förnamn mot kundnr:5 Båda har förnamn: åke",
                              "Kundnr:5 matchar förnamn mot kundnr:4 Båda har förnamn: ÅKE",
                              "Kundnr:5 matchar efternamn mot kundnr:6 Båda har efternamn: Sten_1"}));
        QCOMPARE(messages.shown.size(), 1); // the warning only
    }

    // The list shows the ring of Å of the names it finds ("ÅKE").
    void namesSeenWhole()
    {
        // Only first name is ticked, so "ÅKE" lands in the list. The window is shown and exposed
        // first because the check below works on the painted list; any texts it reports become the
        // failure message.
        setTicks(true, false, false, false, false);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        search();
        const QStringList cut = MarksCutIn(window->List1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // One row per answer other than Yes; the button goes through the data table as an int.
    void anAnswerButYesChangesNothing_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
    }

    void anAnswerButYesChangesNothing()
    {
        QFETCH(int, button);
        // A line added beforehand shows that answering No or Cancel leaves the list as it was
        // rather than clearing it.
        window->List1->addItem("tidigare rad");
        search(QMessageBox::StandardButton(button));
        QCOMPARE(listLines(window->List1), QStringList({"tidigare rad"}));
    }

    void noTickListsNothing()
    {
        // Unlike No or Cancel, a Yes with nothing ticked still clears the earlier line and lists
        // nothing, after showing the warning.
        window->List1->addItem("tidigare rad");
        setTicks(false, false, false, false, false);
        search();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(window->List1->count(), 0);
    }

    // Rows sit on both sides of each page break: 41 lines fill the first page, 40 fill each
    // further page, and 42 and 82 each push one line onto a new page.
    void printedPages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("one line") << 1 << QList<int>{1};
        QTest::newRow("41 fit the first page") << 41 << QList<int>{41};
        QTest::newRow("42 give a second page") << 42 << QList<int>{41, 1};
        QTest::newRow("81 fill two pages") << 81 << QList<int>{41, 40};
        QTest::newRow("82 give a third page") << 82 << QList<int>{41, 40, 1};
    }

    void printedPages()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, perPage);
        // Lines are numbered so the loop below can check the count on each page and that numbering
        // runs on across pages; with 42 lines, page 1 holds Rad 1 to Rad 41 and page 2 holds Rad
        // 42.
        for (int i = 1; i <= lines; ++i)
            window->List1->addItem(QStringLiteral("Rad %1 av listan").arg(i));
        const QList<QStringList> pages = printToPdf(QStringLiteral("lines%1.pdf").arg(lines));
        QCOMPARE(pages.size(), perPage.size());
        int next = 1;
        for (int page = 0; page < pages.size(); ++page) {
            QCOMPARE(pages[page].size(), perPage[page]);
            for (const QString &line : pages[page])
                QCOMPARE(line, QStringLiteral("Rad %1 av listan").arg(next++));
        }
        // Printing to a given printer shows no message at all.
        QVERIFY(messages.shown.isEmpty());
    }

    void printsTheSearchResult()
    {
        // The default ticks give the five lines checked in the default search test. Printed, they
        // fit on one page, and each trimmed PDF line equals its list line.
        search();
        const QStringList found = listLines(window->List1);
        QCOMPARE(found.size(), 5);
        const QList<QStringList> pages = printToPdf(QStringLiteral("result.pdf"));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0], found);
    }

    void emptyListPrintsNothing()
    {
        // With an empty list, printing must create no file and show no message.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output.filePath("empty.pdf"));
        window->setPrinter(&printer);
        window->Command2_Click();
        QVERIFY(!QFile::exists(output.filePath("empty.pdf")));
        QVERIFY(messages.shown.isEmpty());
    }

    void withoutAPrinterTheUserIsTold()
    {
        // Runs only where the system has no default printer. Without setPrinter the window turns
        // to the system printer and tells the user, with a critical icon, that none is installed.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer; the list would be printed on it");
        window->List1->addItem("en rad");
        window->Command2_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QString("Det finns ingen skrivare installerad. Utskriften kan inte göras."));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
    }

    void openedBesideTheMainWindow()
    {
        QWidget opener;
        // ShowBeside returns the same non-modal window on a second call for the same opener. After
        // cmdStäng, Existing() becomes nullptr, possibly only once events run, hence QTRY_VERIFY.
        frmKundDubletter *beside = frmKundDubletter::ShowBeside(&opener);
        QVERIFY(beside->isVisible());
        QVERIFY(!beside->isModal());
        QCOMPARE(frmKundDubletter::ShowBeside(&opener), beside);
        beside->cmdStäng_Click();
        QTRY_VERIFY(frmKundDubletter::Existing() == nullptr);
    }
};

// QTEST_MAIN makes the application object and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DuplicateSearchTest)
#include "test_duplicate_search.moc"
