// The extra web description on a real database: the tag buttons' text and
// selection arithmetic, loading and saving the stored text (line ends,
// apostrophes, statement-like text, the empty text), and failures that must
// lose neither the typed nor the stored text.

#include "klubbix/objects/frmExtraText.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/Messages.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

using namespace klubbix;

namespace {

// The current auction in every test; init also stores object 10.1 under kOther, so a save can be
// shown to change only the current auction's row even though the other auction uses the same
// object number.
const QString kAuction = QStringLiteral("Vårauktion 2024");
const QString kOther = QStringLiteral("Höstauktion");

// A null QVariant becomes a null QString here; this is how init gives object 11 an extra
// description that was never set.
void insertObject(const QString &auction, double number, const QVariant &extra)
{
    ObjectRow row = PlainObject(number, auction);
    row.extraDescription = extra.isNull() ? QString() : extra.toString();
    InsertObject(row);
}

// BESKRIVNING_EXTRA of one object; "<NULL>" for a null value, "<none>" when
// the object is missing.
QString storedExtra(const QString &auction, double number)
{
    QSqlQuery query(gblConnection());
    query.prepare("SELECT BESKRIVNING_EXTRA FROM objekt WHERE auktionsnamn = ? AND objektnr = ?");
    query.addBindValue(auction);
    query.addBindValue(number);
    if (!query.exec() || !query.next())
        return "<none>";
    return query.isNull(0) ? QString("<NULL>") : query.value(0).toString();
}

} // namespace

// Every test starts from the four rows that init inserts. messages records the boxes the window
// shows, and the tests read them from messages.shown.
class ExtraTextTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture messages;

    // CurrentObno is set before Form_Load because loading reads it. It is text, and the tests show
    // its format: "10,1" loads object 10.1, while "10.1" is reported as an unknown object.
    std::unique_ptr<frmExtraText> openFor(const QString &number)
    {
        auto window = std::make_unique<frmExtraText>();
        window->CurrentObno = number;
        window->Form_Load();
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database is opened once for the whole run. The message fixture is installed before
        // any window opens, so no box goes unrecorded.
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
    }

    void init()
    {
        // The program state is reset and the table emptied before the rows go in. Without this,
        // rows or the auction from an earlier test could leak into the next one.
        ResetProgramState();
        EmptyTables({"objekt"});
        messages.clear();
        gblCurrentAuction = kAuction;
        insertObject(kAuction, 10, "tio");
        // Stored with "\r\n". The box shows "\n", and StoredText must give "\r\n" back.
        insertObject(kAuction, 10.1, QString("första rad\r\nandra <b>rad</b>"));
        insertObject(kAuction, 11, QVariant());
        insertObject(kOther, 10.1, "annan auktion");
    }

    // Each button on "text" with the selection from `anchor` to `position`
    // (a selection made backwards counts the same).
    void tagButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        // selStart and selLength are -1 on the "Ta bort format" rows. There the selection
        // afterwards is not checked.
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");

        // "en antik vas" with 3..8 selects "antik", which is 5 characters. The two tags add 3 + 4
        // = 7 characters, so the new selection starts at 3 and spans 5 + 7 = 12, covering both
        // tags.
        QTest::newRow("B middle") << "B"
                                  << "en antik vas" << 3 << 8 << "en <b>antik</b> vas" << 3 << 12;
        QTest::newRow("B start") << "B"
                                 << "antik vas" << 0 << 5 << "<b>antik</b> vas" << 0 << 12;
        QTest::newRow("B end") << "B"
                               << "en antik" << 3 << 8 << "en <b>antik</b>" << 3 << 12;
        QTest::newRow("B whole, backwards") << "B"
                                            << "vas" << 3 << 0 << "<b>vas</b>" << 0 << 10;
        // With an empty selection at 3, the pair "<b></b>" is inserted there. The selection then
        // covers only the 7 tag characters.
        QTest::newRow("B nothing selected") << "B"
                                            << "en antik" << 3 << 3 << "en <b></b>antik" << 3 << 7;
        QTest::newRow("B empty box") << "B"
                                     << "" << 0 << 0 << "<b></b>" << 0 << 7;
        // The line end counts as one character. 2..7 selects "d1\nra", which is 5 characters, and
        // 5 + 7 = 12.
        QTest::newRow("B across a line end") << "B"
                                             << "rad1\nrad2" << 2 << 7 << "ra<b>d1\nra</b>d2" << 2 << 12;
        QTest::newRow("i middle") << "i"
                                  << "en antik vas" << 3 << 8 << "en <i>antik</i> vas" << 3 << 12;
        QTest::newRow("i nothing selected at end") << "i"
                                                   << "vas" << 3 << 3 << "vas<i></i>" << 3 << 7;
        // Br replaces the selection instead of wrapping it. Afterwards only the 4 characters of
        // "<br>" are selected.
        QTest::newRow("Br middle") << "Br"
                                   << "en antik vas" << 3 << 8 << "en <br> vas" << 3 << 4;
        QTest::newRow("Br nothing selected at start") << "Br"
                                                      << "vas" << 0 << 0 << "<br>vas" << 0 << 4;
        // A backwards selection from 8 to 3 is replaced just like a forward one.
        QTest::newRow("Br end") << "Br"
                                << "en antik" << 8 << 3 << "en <br>" << 3 << 4;
        QTest::newRow("Br over a line end") << "Br"
                                            << "rad1\nrad2" << 4 << 5 << "rad1<br>rad2" << 4 << 4;
        // The expected text keeps the capital "<I>ny</I>", so only the lower-case tags are taken
        // out. The selection plays no part here.
        QTest::newRow("remove") << "Ta bort format"
                                << "<b>vas</b><br><I>ny</I>" << 0 << 0 << "vas<I>ny</I>" << -1 << -1;
        // "<<b>br>" loses "<b>" first, then the "<br>" that leaves.
        QTest::newRow("remove in order") << "Ta bort format"
                                         << "<<b>br>x<i>y</i>\n<b>z" << 2 << 4 << "xy\nz" << -1 << -1;
        // "<p>" and a lone "<" are not among the removed tags, so the text stays as it is.
        QTest::newRow("remove nothing") << "Ta bort format"
                                        << "<p>a < b</p>" << 0 << 0 << "<p>a < b</p>" << -1 << -1;
    }
    void tagButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, result);
        QFETCH(int, selStart);
        QFETCH(int, selLength);

        // The window is shown and exposed because the mouse click and the focus check need a
        // visible window.
        auto window = openFor("10");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->tboxExtratext->setPlainText(text);
        QTextCursor cursor = window->tboxExtratext->textCursor();
        // The anchor is set first and the position second, with KeepAnchor. This lets a row select
        // backwards when position is smaller than anchor.
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        window->tboxExtratext->setTextCursor(cursor);

        // Every label other than "B", "i" and "Br" maps to Command7. Comparing the button's text
        // makes sure each data row presses the button it names.
        QPushButton *pressed = button == "B" ? window->Command3
            : button == "i"                  ? window->Command4
            : button == "Br"                 ? window->Command6
                                             : window->Command7;
        QCOMPARE(pressed->text(), button);
        QTest::mouseClick(pressed, Qt::LeftButton);

        QCOMPARE(window->tboxExtratext->toPlainText(), result);
        // When the selection is checked, the box must also have the focus back after the click.
        if (selStart >= 0) {
            const QTextCursor after = window->tboxExtratext->textCursor();
            QCOMPARE(after.selectionStart(), selStart);
            QCOMPARE(after.selectionEnd() - after.selectionStart(), selLength);
            QVERIFY(window->tboxExtratext->hasFocus());
        }
        QVERIFY(messages.shown.isEmpty());
        // Nothing is stored by the buttons.
        QCOMPARE(storedExtra(kAuction, 10), QString("tio"));
    }

    void wrapAndReplaceCutASelectionOutsideTheText()
    {
        // The selection 2..12 runs past the end of "vas". It is cut to the single "s", so the
        // length is 1 + 7 = 8.
        const TaggedText wrapped = WrapSelection("vas", 2, 10, kTagBoldOpen, kTagBoldClose);
        QCOMPARE(wrapped.text, QString("va<b>s</b>"));
        QCOMPARE(wrapped.selStart, 2);
        QCOMPARE(wrapped.selLength, 8);
        // Start 7 lies past the end of the 3-character text. The break is placed at 3, the end of
        // the text.
        const TaggedText replaced = ReplaceSelection("vas", 7, 1, kTagLineBreak);
        QCOMPARE(replaced.text, QString("vas<br>"));
        QCOMPARE(replaced.selStart, 3);
    }

    void loadsTheStoredTextOfTheObject()
    {
        // A decimal comma is used, as the user would type it.
        auto window = openFor("10,1");
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(window->windowTitle(), QString("Extra beskrivning"));
        QCOMPARE(window->tboxExtratext->toPlainText(), QString("första rad\nandra <b>rad</b>"));
        // Command1 is the save button. It is enabled only after a successful load.
        QVERIFY(window->Command1->isEnabled());
        // Line ends go back as they came.
        QCOMPARE(window->StoredText(), QString("första rad\r\nandra <b>rad</b>"));
    }

    void neverSetOpensEmpty()
    {
        auto window = openFor("11");
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(window->tboxExtratext->toPlainText().isEmpty());
        QVERIFY(window->Command1->isEnabled());
    }

    void savesTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("apostrophes") << "Mästarens 'bästa' verk, 1800-tal"
                                     << "Mästarens 'bästa' verk, 1800-tal";
        // Text that reads like an SQL statement must be stored word for word. The beskrivning
        // count below shows that no other column changed.
        QTest::newRow("statement") << "x', beskrivning = 'hackad' WHERE 1=1; --"
                                   << "x', beskrivning = 'hackad' WHERE 1=1; --";
        // A typed "\n" is stored as "\r\n", the same line end as the loaded text.
        QTest::newRow("lines and tags") << "<b>Rad ett</b>\nRad två<br>"
                                        << "<b>Rad ett</b>\r\nRad två<br>";
        QTest::newRow("no-break space") << QString("1\u00a0000 kr") << QString("1\u00a0000 kr");
        QTest::newRow("empty") << ""
                               << "";
    }
    void savesTheTextAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        auto window = openFor("10,1");
        // A successful save closes the dialog once, so finished counts exactly one.
        QSignalSpy finished(window.get(), &QDialog::finished);
        window->tboxExtratext->setPlainText(typed);
        window->Command1->click();

        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.value(0).text));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(storedExtra(kAuction, 10.1), stored);
        // Only that object's row changes.
        QCOMPARE(storedExtra(kAuction, 10), QString("tio"));
        QCOMPARE(storedExtra(kOther, 10.1), QString("annan auktion"));
        QSqlQuery query(gblConnection());
        QVERIFY(query.exec("SELECT count(*) FROM objekt WHERE beskrivning = 'Vas'"));
        QVERIFY(query.next());
        // All four rows from init still have beskrivning 'Vas'. So the statement-like text changed
        // no column except this object's extra text.
        QCOMPARE(query.value(0).toInt(), 4);

        // Opened again, the box holds what was typed.
        auto again = openFor("10,1");
        // A fresh window reads the row again from the database. This proves the stored text loads
        // back unchanged.
        QCOMPARE(again->StoredText(), stored);
    }

    void stangStoresNothing()
    {
        auto window = openFor("10");
        window->tboxExtratext->setPlainText("ändrad");
        // Command2 closes the window without saving. The stored "tio" stays.
        window->Command2->click();
        QCOMPARE(storedExtra(kAuction, 10), QString("tio"));
    }

    void unknownObjectOpensEmptyAndCannotSave_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("missing") << "77";
        QTest::newRow("letters") << "tio";
        // With a point, the number names no object, unlike "10,1".
        QTest::newRow("point") << "10.1";
        QTest::newRow("empty") << "";
    }
    void unknownObjectOpensEmptyAndCannotSave()
    {
        QFETCH(QString, number);
        auto window = openFor(number);
        QCOMPARE(messages.shown.size(), 1);
        // The message repeats the number exactly as it was given, including the empty one.
        QCOMPARE(messages.shown[0].text, "Det finns inget objekt med objektnr: " + number);
        QVERIFY(window->tboxExtratext->toPlainText().isEmpty());
        QVERIFY(!window->Command1->isEnabled());
    }

    // The stored text could not be read: the empty box must not replace it.
    void failedLoadCannotOverwrite()
    {
        // The connection is closed before loading so the read fails. It is reopened before the
        // checks so that storedExtra can read the row that must stay unchanged.
        CloseDatabaseConnection();
        auto window = openFor("10,1");
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(!messages.shown[0].text.isEmpty());
        QVERIFY(!window->Command1->isEnabled());

        QSignalSpy finished(window.get(), &QDialog::finished);
        window->tboxExtratext->setPlainText("ny text");
        window->Command1->click();
        // Calling the slot directly as well as clicking shows that the save is refused by the slot
        // itself, not only by the disabled button.
        window->Command1_Click();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(storedExtra(kAuction, 10.1), QString("första rad\r\nandra <b>rad</b>"));
    }

    // A failed save keeps the window open with the typed text, so that it
    // can be saved once the fault is gone.
    void failedSaveKeepsTheText()
    {
        auto window = openFor("10");
        QSignalSpy finished(window.get(), &QDialog::finished);
        window->tboxExtratext->setPlainText("bevarad text");

        // The connection is closed only after the text is typed, so the first click fails. The
        // second click, after reopening, must then store the same text.
        CloseDatabaseConnection();
        window->Command1->click();
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(window->tboxExtratext->toPlainText(), QString("bevarad text"));

        window->Command1->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(storedExtra(kAuction, 10), QString("bevarad text"));
    }

    void objectGoneBeforeSaveIsReported()
    {
        auto window = openFor("10");
        // The row is deleted behind the open window, so the save finds no object to update.
        ExecOrFail("DELETE FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, 10.0});
        QSignalSpy finished(window.get(), &QDialog::finished);
        window->tboxExtratext->setPlainText("text");
        window->Command1->click();
        // Told as deleted elsewhere; the text stays to be read, and the
        // window no longer offers to save it.
        QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow::Object)});
        QCOMPARE(finished.count(), 0);
        QCOMPARE(window->tboxExtratext->toPlainText(), QString("text"));
        QVERIFY(!window->Command1->isEnabled());
        // A direct call after the button is disabled must neither show a second message nor create
        // the row again; the count stays 0.
        window->Command1_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 10"), qint64(0));
    }

    void informationSign()
    {
        auto window = openFor("10");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Picture18 is the information sign. Clicking it shows a plain Ok box titled with the
        // application name.
        QTest::mouseClick(window->Picture18, Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QString("Dessa inställningar kommer endast vara synliga på hemsidan."));
        QCOMPARE(messages.shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(messages.shown[0].title, QCoreApplication::applicationName());
        QCOMPARE(messages.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Shown modally by exec(), the window loads first and takes the focus in
    // its box; translation follows the chosen language.
    void execLoadsTranslatedWithTheFocusInTheBox()
    {
        const Temporarily translationOn(gblTranslationOn, true);
        // With translation on and language index 2, the expected texts below are English.
        const Temporarily language(gblLanguageIndex, qint16(2));
        LoadTranslations();
        frmExtraText window;
        window.CurrentObno = "10,1";
        bool focused = false;
        QString shown;
        // Loading lets events run while it translates: act once it shows.
        // The focus follows the window's activation, which a loaded machine
        // may deliver a little after the window shows: wait for it, up to a
        // hang's limit.
        QTimer poll;
        // sinceShown starts at the first tick on which the window is visible. From then the poll
        // waits for the focus, up to kHangLimitMs. It then records the focus and the text and
        // presses Command2, which makes exec return Rejected.
        QElapsedTimer sinceShown;
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            if (!window.isVisible())
                return;
            if (!sinceShown.isValid())
                sinceShown.start();
            if (!window.tboxExtratext->hasFocus() && sinceShown.elapsed() < kHangLimitMs)
                return;
            poll.stop();
            focused = window.tboxExtratext->hasFocus();
            shown = window.tboxExtratext->toPlainText();
            window.Command2->click();
        });
        // The timer has to be started before exec, because exec blocks until the window closes. It
        // checks every 10 ms.
        poll.start(10);
        QCOMPARE(window.exec(), int(QDialog::Rejected));

        QVERIFY(focused);
        QCOMPARE(shown, QString("första rad\nandra <b>rad</b>"));
        QCOMPARE(window.windowTitle(), QString("Extra description"));
        QCOMPARE(window.Command1->text(), QString("Save/close"));
        QCOMPARE(window.Command3->toolTip(), QString("Bold"));
        QCOMPARE(window.Command7->text(), QString("Remove format"));
    }
};

QTEST_MAIN(ExtraTextTest)
#include "test_extra_text.moc"
