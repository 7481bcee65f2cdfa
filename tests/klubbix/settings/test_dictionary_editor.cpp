// The dictionary editor on a real database: the word list and its count, the
// five texts of a word, saving as update or insert, the cleaning of the
// boxes, deleting by button and key, the search for undefined words with a
// scripted add-word window, and its openers.

#include "klubbix/main/frmStart.h"
#include "klubbix/settings/frmInstallningar.h"
#include "klubbix/settings/frmSprakAdmin.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/klubbix/settings/DictionaryRows.h"
#include "tests/support/Messages.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/ShownNames.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace klubbix;

namespace {

// The auction every object made by insertDescriptions belongs to.
const QString kAuction = QStringLiteral("Vårauktion");

// Writes one `språk` row; texts not given become empty strings rather than nulls, so {"bord",
// "table"} reads back from StoredDictionaryRows as "bord|table|||".
void insertWord(const QStringList &texts)
{
    ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES (?, ?, ?, ?, ?)",
               {texts.value(0, ""), texts.value(1, ""), texts.value(2, ""), texts.value(3, ""), texts.value(4, "")});
}

void insertDescriptions(const QStringList &descriptions)
{
    // Object numbers start at 1 and rise by one per description, so {"stol st", "stol st"} become
    // objects 1 and 2; the UPDATE on objektnr 2 in yesAddsTheWordAndNoAsksAgainWhereItRecurs
    // relies on this.
    double number = 1;
    for (const QString &description : descriptions)
        InsertObject(number++, {{"beskrivning", description}}, kAuction);
}

// The list's texts in the order the list shows them, so comparisons also check the sort order.
QStringList listed(const frmSprakAdmin &w)
{
    QStringList words;
    for (int i = 0; i < w.List1->count(); ++i)
        words << w.List1->item(i)->text();
    return words;
}

// The five boxes in column order LANG_1 to LANG_5, the same order StoredDictionaryRows uses.
QStringList boxTexts(const frmSprakAdmin &w)
{
    return {w.tboxLANG_1->text(), w.tboxLANG_2->text(), w.tboxLANG_3->text(), w.tboxLANG_4->text(),
            w.tboxLANG_5->text()};
}

// The exact text the search shows for an unknown word; the search tests compare shown messages
// against it, so it must match the editor's wording letter for letter.
QString question(const QString &word)
{
    return QStringLiteral("Ordet \"") + word + QStringLiteral("\" saknas i ordlistan. Vill du lägga till ordet?");
}

} // namespace

// Each test starts from an empty dictionary and an empty object table. It opens its own editor,
// which cleanup deletes. Questions are answered from the queue in `messages`.
class DictionaryEditorTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // The main window of the openers writes the program's manifest into its folder.
    TestProgramFolder folder{env.root(), false, QStringList()};
    // Records every message shown and answers questions from `messages.answers` in order; cleanup
    // fails the test if a question found no answer queued.
    MessageFixture messages;
    // A QPointer turns null once the window is destroyed, so cleanup's delete does nothing for an
    // editor that already went. closingTheEditorStopsTheSearch waits on that null.
    QPointer<frmSprakAdmin> editor;
    // The words the scripted add-word opener received, in the order it got them.
    QStringList addWordAsked;

    // A new, non-modal editor for each call; it stays alive until cleanup or until it closes
    // itself.
    frmSprakAdmin &open()
    {
        editor = new frmSprakAdmin;
        editor->show();
        return *editor;
    }

private Q_SLOTS:
    void initTestCase()
    {
        folder.use();
        QVERIFY(OpenTranslatedDatabase(env));
        messages.install();
        // The add-word window, scripted: records the word and stores it
        // without translations, as "Spara" with empty boxes does.
        frmSprakAdmin::AddWordOpener = [this](const QString &word, QWidget *) {
            addWordAsked << word;
            // Only the Swedish text is set; the four translations keep the row's defaults.
            DictionaryRow row;
            row.texts[0] = word;
            QVERIFY(DictionaryStore::SaveWord(gblConnection(), row).ok());
        };
    }

    void init()
    {
        // Both tables are emptied so that counts, the list and the search see only the rows each
        // test inserts.
        ExecOrFail("DELETE FROM språk");
        ExecOrFail("DELETE FROM objekt");
        messages.clear();
        addWordAsked.clear();
    }

    void cleanup()
    {
        // Deleting a null QPointer is a no-op, so this is harmless after the window has deleted
        // itself.
        delete editor;
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join("; ")));
    }

    void listsEveryWordInOrderWithTheCount()
    {
        insertWord({"stol", "chair", "Stuhl", "chaise", "tuoli"});
        insertWord({"bord", "table"});
        insertWord({"Äpple", "apple"});
        frmSprakAdmin &w = open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Def. av språklista"));
        // Inserted as stol, bord, Äpple but listed sorted: bord, stol, Äpple.
        QCOMPARE(listed(w), QStringList({"bord", "stol", "Äpple"}));
        QCOMPARE(w.labAntalOrd->text(), QStringLiteral("Antal ord i ordlista: 3"));

        // Row 1 of the sorted list is "stol", not the second row inserted.
        w.List1->setCurrentRow(1);
        w.List1_Click();
        QCOMPARE(boxTexts(w), QStringList({"stol", "chair", "Stuhl", "chaise", "tuoli"}));
        QVERIFY(messages.shown.isEmpty());

        // An empty dictionary shows the count 0.
        ExecOrFail("DELETE FROM språk");
        // The rows were deleted beneath the open window, so the list is reloaded by hand to see
        // the count drop to 0.
        QVERIFY(w.LoadSvenska());
        QCOMPARE(w.List1->count(), 0);
        QCOMPARE(w.labAntalOrd->text(), QStringLiteral("Antal ord i ordlista: 0"));
    }

    // The list shows the ring of Å and the dots of Ä and Ö of the words.
    void wordsSeenWhole()
    {
        insertWord({"Åbäke", "white elephant"});
        insertWord({"Ödmjuk", "humble"});
        insertWord({"Äpple", "apple"});
        frmSprakAdmin &w = open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // MarksCutIn needs the list painted, which is why the window must be exposed first.
        const QStringList cut = MarksCutIn(w.List1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void savingUpdatesAKnownWordAndInsertsANewOne()
    {
        insertWord({"stol", "chair", "Stuhl", "chaise", "tuoli"});
        frmSprakAdmin &w = open();
        w.List1->setCurrentRow(0);
        w.List1_Click();
        w.tboxLANG_2->setText("seat");
        w.tboxLANG_5->setText("");
        // Same Swedish word as the stored row, so saving updates it. The emptied LANG_5 is stored
        // as an empty text, and the boxes are emptied afterwards.
        w.Command1_Click();
        QCOMPARE(StoredDictionaryRows(), QStringList({"stol|seat|Stuhl|chaise|"}));
        QCOMPARE(boxTexts(w), QStringList({"", "", "", "", ""}));

        // A changed Swedish word is a new row; the old one stays.
        w.List1->setCurrentRow(0);
        w.List1_Click();
        // The Swedish word is what identifies a row: "pall" finds no match, so saving inserts a
        // new row and leaves "stol" untouched.
        w.tboxLANG_1->setText("pall");
        w.Command1_Click();
        QCOMPARE(StoredDictionaryRows(), QStringList({"stol|seat|Stuhl|chaise|", "pall|seat|Stuhl|chaise|"}));
        QCOMPARE(listed(w), QStringList({"pall", "stol"}));

        // Cleaned before it is written, also when the box was never left;
        // injection text is only text.
        w.tboxLANG_1->setText("Blå stol");
        w.tboxLANG_2->setText("It's blue");
        w.tboxLANG_3->setText("x'); DELETE FROM språk; --");
        w.Command1_Click();
        QCOMPARE(StoredDictionaryRows().size(), 3);
        QCOMPARE(StoredDictionaryRows().last(), QStringLiteral("Blå|Its blue|x); DELETE FROM språk; --||"));
        QVERIFY(messages.shown.isEmpty());
    }

    void anEmptySwedishBoxSavesNothing()
    {
        frmSprakAdmin &w = open();
        w.tboxLANG_2->setText("chair");
        // Without a Swedish word nothing is written, and the other boxes keep what was typed.
        w.Command1_Click();
        QVERIFY(StoredDictionaryRows().isEmpty());
        QCOMPARE(w.tboxLANG_2->text(), QStringLiteral("chair"));
        // An apostrophe alone is nothing either.
        w.tboxLANG_1->setText("'");
        w.Command1_Click();
        QVERIFY(StoredDictionaryRows().isEmpty());
    }

    void longTextsAreCutToTheColumns()
    {
        frmSprakAdmin &w = open();
        // Typing 300 characters into the box stores only 255 of them, as the expected row shows.
        const QString tooLong(300, u'x');
        QTest::keyClicks(w.tboxLANG_2, tooLong);
        w.tboxLANG_1->setText("stol");
        w.Command1_Click();
        QCOMPARE(StoredDictionaryRows(), QStringList({"stol|" + QString(255, u'x') + "|||"}));
    }

    void leavingABoxCleansIt_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        // Each row gives a box number (1 is Swedish), the typed text and the text left after focus
        // moves away. The Swedish box loses everything after the first word, plus any apostrophes
        // and blanks after the word; a leading blank stays. Translation boxes lose only their
        // apostrophes.
        QTest::newRow("two words") << 1 << "Blå stol" << "Blå";
        QTest::newRow("apostrophe") << 1 << "It's" << "Its";
        QTest::newRow("blanks after") << 1 << "stol   " << "stol";
        QTest::newRow("first word with apostrophe") << 1 << "Karl's stol" << "Karls";
        QTest::newRow("blank first stays") << 1 << " stol" << " stol";
        QTest::newRow("translation keeps blanks") << 3 << "It's a chair" << "Its a chair";
        QTest::newRow("last translation") << 5 << "'''" << "";
    }

    void leavingABoxCleansIt()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        frmSprakAdmin &w = open();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        FocusTextBox *boxes[] = {w.tboxLANG_1, w.tboxLANG_2, w.tboxLANG_3, w.tboxLANG_4, w.tboxLANG_5};
        FocusTextBox *target = boxes[box - 1];
        target->setFocus();
        QTest::keyClicks(target, typed);
        QCOMPARE(target->text(), typed);
        (box == 1 ? w.tboxLANG_2 : w.tboxLANG_1)->setFocus();
        QCOMPARE(target->text(), left);
    }

    void deletingRemovesTheWordInTheSwedishBox()
    {
        insertWord({"stol", "chair"});
        insertWord({"bord", "table"});
        insertWord({"", "empty"});
        insertWord({"", "empty too"});
        frmSprakAdmin &w = open();

        // By button, after a click in the list.
        w.List1->setCurrentRow(w.List1->count() - 1);
        w.List1_Click();
        QCOMPARE(w.tboxLANG_1->text(), QStringLiteral("stol"));
        w.Command3->click();
        QCOMPARE(StoredDictionaryRows(), QStringList({"bord|table|||", "|empty|||", "|empty too|||"}));

        // Empty boxes remove the rows without a Swedish word, nothing else.
        w.Command3_Click();
        QCOMPARE(StoredDictionaryRows(), QStringList({"bord|table|||"}));

        // By the Delete key in the list.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.List1->setCurrentRow(0);
        w.List1_Click();
        w.List1->setFocus();
        // The Delete key in the list deletes the word shown in the Swedish box, just as the button
        // does.
        QTest::keyClick(w.List1, Qt::Key_Delete);
        QVERIFY(StoredDictionaryRows().isEmpty());
        QCOMPARE(w.labAntalOrd->text(), QStringLiteral("Antal ord i ordlista: 0"));
        QVERIFY(messages.shown.isEmpty());
    }

    void newWordEmptiesTheBoxesAndWritesNothing()
    {
        insertWord({"stol", "chair"});
        frmSprakAdmin &w = open();
        w.List1->setCurrentRow(0);
        w.List1_Click();
        w.Command4->click();
        QCOMPARE(boxTexts(w), QStringList({"", "", "", "", ""}));
        QCOMPARE(StoredDictionaryRows(), QStringList({"stol|chair|||"}));
    }

    void theSearchAsksOnlyAboutUnknownWords()
    {
        // Numbers and empty pieces are no words; a known word in another
        // letter case is known; an apostrophe does not stop the search.
        insertWord({"bord"});
        insertDescriptions({"Stol 2 st", "BORD  3,5", "Karl's vas"});
        frmSprakAdmin &w = open();
        // Four answers for the four unknown pieces: "2" and "3,5" are numbers, "BORD" matches
        // "bord", the double blank gives an empty piece, and "Karl's" is asked whole.
        messages.answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No, QMessageBox::No};
        w.Command5_Click();
        QStringList asked = messages.texts();
        asked.sort();
        // Sorted on both sides so the check ignores the order in which the questions came.
        QStringList expected{question("Stol"), question("st"), question("Karl's"), question("vas")};
        expected.sort();
        QCOMPARE(asked, expected);
        QVERIFY(addWordAsked.isEmpty());
        QCOMPARE(StoredDictionaryRows(), QStringList({"bord||||"}));
        QCOMPARE(w.labProgressbar->text(), QString());
        QVERIFY(!w.ProgressBar1->isEnabled());
        QCOMPARE(w.ProgressBar1->value(), 0);
    }

    void yesAddsTheWordAndNoAsksAgainWhereItRecurs()
    {
        insertDescriptions({"stol st", "stol st"});
        // Distinct descriptions: the same text is searched once.
        ExecOrFail("UPDATE objekt SET beskrivning = 'pall st' WHERE objektnr = 2");
        frmSprakAdmin &w = open();
        // Traced through the test: Yes adds "stol", No refuses "st", Yes adds "pall", and No
        // refuses "st" when it recurs in the second description.
        messages.answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
        w.Command5_Click();
        // "stol" and "pall" were added; "st", answered No, was asked twice.
        QCOMPARE(messages.texts().count(question("st")), 2);
        QCOMPARE(messages.texts().size(), 4);
        addWordAsked.sort();
        QCOMPARE(addWordAsked, QStringList({"pall", "stol"}));
        QCOMPARE(w.labProgressbar->text(), QString());

        // Searched again, only the word answered No is asked about.
        messages.clear();
        messages.answers = {QMessageBox::No, QMessageBox::No};
        w.Command5_Click();
        // "stol" and "pall" are known now, so only "st" is asked, once for each of the two
        // descriptions.
        QCOMPARE(messages.texts(), QStringList({question("st"), question("st")}));
    }

    void cancelEndsTheSearchAndChangesNothing()
    {
        insertDescriptions({"stol", "bord", "pall"});
        frmSprakAdmin &w = open();
        // A single Cancel ends the search at its first question, so no further answers are needed.
        messages.answers = {QMessageBox::Cancel};
        w.Command5_Click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(StoredDictionaryRows().isEmpty());
        QVERIFY(!w.ProgressBar1->isEnabled());
        QCOMPARE(w.ProgressBar1->value(), 0);
        QCOMPARE(w.labProgressbar->text(), QString());
    }

    void everyWordKnownAsksNothing()
    {
        insertWord({"stol"});
        insertDescriptions({"stol", "STOL 12"});
        frmSprakAdmin &w = open();
        w.Command5_Click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(w.labProgressbar->text(), QString());
    }

    void closingTheEditorStopsTheSearch()
    {
        insertDescriptions({"stol", "bord", "pall"});
        frmSprakAdmin &w = open();
        // Kept so the test-case opener can be put back after the search returns.
        const auto scripted = frmSprakAdmin::AddWordOpener;
        QStringList opened;
        frmSprakAdmin::AddWordOpener = [&](const QString &word, QWidget *) {
            opened << word;
            // Closes the editor from inside the search; the search must stop without asking
            // further questions, with two Yes answers left unused.
            editor->close();
        };
        messages.answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
        w.Command5_Click();
        frmSprakAdmin::AddWordOpener = scripted;
        QCOMPARE(opened.size(), 1);
        QCOMPARE(messages.shown.size(), 1);
        messages.answers.clear();
        // The window goes once the search has returned.
        QTRY_VERIFY(editor.isNull());
    }

    void theOpenersShowTheEditor()
    {
        // The main window's menu: beside it, without blocking it.
        auto *main = new frmStart;
        QAction *menu = main->findChild<QAction *>(QStringLiteral("mnuSpråk"));
        QVERIFY(menu);
        QVERIFY(menu->isEnabled());
        menu->trigger();
        // The menu opens a single shared editor, reachable through Instance().
        QPointer<frmSprakAdmin> shown = frmSprakAdmin::Instance();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QVERIFY(!shown->isModal());
        // A second click brings the same editor forward.
        menu->trigger();
        QCOMPARE(frmSprakAdmin::Instance(), shown.data());
        // Command2 closes the editor. Deletion is deferred, hence the wait until the QPointer
        // turns null.
        shown->Command2->click();
        QTRY_VERIFY(shown.isNull());
        QVERIFY(!frmSprakAdmin::Instance());
        delete main;

        // The settings window's button: modal.
        frmInstallningar settings;
        QVERIFY(settings.Command10->isEnabled());
        bool wasModal = false;
        // WhenShown waits for the modal widget and closes it, so that the click below can return.
        WhenShown([] { return QApplication::activeModalWidget(); },
                  [&](QWidget *modal) {
                      auto *dictionary = qobject_cast<frmSprakAdmin *>(modal);
                      wasModal = dictionary != nullptr;
                      modal->close();
                  });
        settings.Command10->click();
        QVERIFY(wasModal);
    }
};

QTEST_MAIN(DictionaryEditorTest)
#include "test_dictionary_editor.moc"
