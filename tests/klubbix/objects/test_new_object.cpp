// The new-object dialog on a real database: opening (next free number,
// language captions, categories), the save's checks in their order with their
// messages, focus and colours, the stored row and its object-log entry, the
// insert's own confirmation, the next number proposed, the list row handed to
// the object list, the label print, and the entry fields' own checks: names
// while typing, leaving the customer and number boxes, the description
// proposal and the dictionary check with the add-word window.

#include "klubbix/customers/frmSaljare.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/ObjectListGrid.h"
#include "klubbix/settings/frmSprakLaggTill.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modLog.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/SteadyLabel.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace klubbix;

// Registers SavedObjectRow with the meta-type system, so that a QVariant can hold it. QSignalSpy
// keeps the objectSaved argument as a QVariant, and value<SavedObjectRow>() takes it back out;
// saveStoresTheRowAndLogsIt also calls qRegisterMetaType at run time.
Q_DECLARE_METATYPE(SavedObjectRow)

namespace {

// The auction every test works in: init makes it gblCurrentAuction, and objectCount counts only
// its rows.
const QString kAuction = QStringLiteral("Vårauktion 2024");
// A second auction whose objects must not count: not for the proposed number, not for the
// taken-number check, and not for the description proposal.
const QString kOther = QStringLiteral("Höstauktion");
// Set as gblCurrentAuctionDate in init. The object log's Datum field shows this date, while the
// stored datum column gets the clock's date and time (see saveStoresTheRowAndLogsIt).
const QString kAuctionDate = QStringLiteral("2024-05-01");
// Colours compared with BackColor and label palettes. Red is a refused box while its message
// shows, white is a box afterwards, and green is the number box when it holds an accepted or
// proposed number. Blue is a name that was found, and also the new row in the object list.
const QColor kRed(255, 0, 0), kWhite(255, 255, 255), kGreen(192, 255, 192), kBlue(0, 0, 255);

// The number box's refusal. It is shared by refusals, leavingTheNumberBox and the apostrophe row
// of the number box, and englishMessages expects its English form.
const QString kNotNumeric =
    QStringLiteral("Objektnummer måste vara numeriskt. Använd decimaltal för A,B,C-nummer. Ex. 10,1");
// The refusal for a number already used in the current auction. After it the box holds the next
// free number, so refusals expects "4" there instead of the typed "3".
const QString kTaken = QStringLiteral("Det finns redan ett objekt med detta 'Objektnummer'");

// Adds one object to an auction through PlainObject and InsertObject, with the description and
// category overridden. The number is a double, so sub-numbers such as 10.1 or 2.5 can be stored.
void insertObject(const QString &auction, double number, const QString &description = QStringLiteral("Sak"),
                  const QVariant &category = QVariant())
{
    ObjectRow row = PlainObject(number, auction);
    row.description = description;
    // A null QVariant means no category and gives the empty text. Any other value is stored as its
    // string form.
    row.category = category.isNull() ? QString() : category.toString();
    InsertObject(row);
}

// Adds a customer by number with only first and last name. The dialog's name labels show them as
// "first last", for example 300 as "Per O'Brien".
void insertCustomer(qint64 number, const QString &first, const QString &last)
{
    InsertCustomer(number, {{"förnamn", first}, {"efternamn", last}});
}

// Counts only rows of kAuction. The 'Fyllnad' filler rows in aFullDiskKeepsTheFields and every
// kOther row stay out of the count.
qint64 objectCount() { return QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}); }

// One message the hook caught, together with the colour the watched box had at that moment. This
// lets a test see that a box was red during its message and white after it.
struct Shown {
    ShownMessage message;
    QColor watchedColour; // the watched box's background while the box shows
};

} // namespace

// One TestEnvironment and one database serve the whole run: initTestCase opens them once, init
// clears the tables and global state before each test, and cleanup closes the dialog.
class NewObjectTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Filled by the hook from recordMessages in the order the boxes appear; init clears it.
    QList<Shown> shown;
    QList<QMessageBox::StandardButton> answers; // taken in turn; Ok when none is left
    // A QPointer becomes null when its widget is deleted, so the hook never reads the colour of a
    // destroyed box. A test that leaves it null records an invalid QColor.
    QPointer<QWidget> watched;
    // The path given to OpenLog. readLog reads the workstation's file for this path through
    // WorkstationLogPath.
    QString logPath;

    // Opens the dialog, or returns the one already open (see openingFillsCaptionsAndCategories),
    // and waits until it is shown. If it never shows, this only warns, so the test goes on and
    // fails at its own checks.
    frmNewObject *open(QWidget *objectList = nullptr)
    {
        frmNewObject *dialog = frmNewObject::Open(objectList);
        if (!QTest::qWaitForWindowExposed(dialog))
            qWarning("dialog not exposed");
        return dialog;
    }

    // Opens the dialog and makes it the active window, so that the focus
    // really moves between its boxes.
    frmNewObject *openActive()
    {
        frmNewObject *dialog = open();
        dialog->activateWindow();
        // Focus-out checks only run when focus really moves between boxes, and focus moves only
        // inside the active window. Tests that leave boxes by Tab or by a click therefore need
        // this wait.
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("dialog not active");
        return dialog;
    }

    // Decodes the file as Cp1252. A missing or unreadable file gives the empty string, which is
    // what the "nothing logged" checks compare with.
    QString readLog()
    {
        QFile file(WorkstationLogPath(logPath));
        return file.open(QIODevice::ReadOnly) ? FromCp1252(file.readAll()) : QString();
    }

    // Just the texts, in the order shown, so that one QCOMPARE with a QStringList checks both
    // which messages came and how many.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const Shown &s : shown)
            texts << s.message.text;
        return texts;
    }

    // A dialog filled with an object that passes every check.
    frmNewObject *filled()
    {
        frmNewObject *d = open();
        // Number 5 is free in every test that calls this: no test inserts object 5 into kAuction
        // before filling.
        d->TboxObjektnr->setText("5");
        // Seller 12 is the customer Anna Berg that init creates, so the seller check passes.
        d->tboxSäljare->setText("12");
        d->tboxBeskrivning->setText("Vas");
        d->tboxPrisIKr->setText("100");
        return d;
    }

    // Every message the dialog shows reaches this hook and does not appear on screen. The hook
    // records the text and the watched box's colour, then answers with the next queued answer, or
    // Ok when none is left. Tests that use RealMessageBoxes call this again afterwards, and
    // cleanup does too.
    void recordMessages()
    {
        SetMessageHook([this](const ShownMessage &m) {
            shown << Shown{m, watched ? frmNewObject::BackColor(watched) : QColor()};
            // Questions such as the dictionary check's Yes/No take their answer from this queue,
            // in order; an empty queue answers Ok.
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }

private Q_SLOTS:
    // Runs once before all tests: it opens the translated database, installs the hook and fixes
    // the log path that init reopens.
    void initTestCase()
    {
        QVERIFY(OpenTranslatedDatabase(env));
        recordMessages();
        logPath = env.root() + "/objektlogg.txt";
    }

    // Brings every test to the same start: translations on, only the three customers, no trigger,
    // no recorded messages or answers, the current auction set, a reopened log, and no replaced
    // printer or dictionary editor.
    void init()
    {
        ResetProgramState();
        // gblTranslationOn is set before LoadTranslations, so the message texts compared below
        // come from the loaded translations; language 2 gives the English texts in
        // englishMessages.
        gblTranslationOn = true;
        LoadTranslations();
        // Removes the objects, customers and dictionary words of the previous test; the customers
        // are added back below.
        EmptyTables({"objekt", "kund", "språk"});
        // insertFailureKeepsTheFields and anInsertThatStoresNothingIsNotTakenForStored create this
        // trigger. Without dropping it, every later insert would be refused.
        ExecSqliteOrFail("DROP TRIGGER IF EXISTS refuse_insert");
        // The database file may grow again (see aFullDiskKeepsTheFields).
        ExecSqliteOrFail("PRAGMA max_page_count = 1073741823");
        // Customer 12 is filled()'s seller. 123 is a known buyer, and row 1 of the seller picker
        // in sellerPickerFillsTheSellerBox. 300 has an apostrophe in the last name, which the name
        // label must show as it is.
        insertCustomer(12, "Anna", "Berg");
        insertCustomer(123, "Olle", "Ås");
        insertCustomer(300, "Per", "O'Brien");
        shown.clear();
        answers.clear();
        watched = nullptr;
        gblCurrentAuction = kAuction;
        gblCurrentAuctionDate = kAuctionDate;
        // The log is closed and opened again on the same path before each test. Tests that compare
        // the whole log expect it to hold only their own entries.
        CloseLog();
        OpenLog(logPath);
        // Empty functions, so no test prints a label or opens the dictionary editor unless it sets
        // its own recorder.
        frmNewObject::LabelPrinter = {};
        frmNewObject::DictionaryEditorOpener = {};
    }

    // The hook comes back first, so that a test that ended inside RealMessageBoxes cannot leave
    // real boxes for the next one.
    void cleanup()
    {
        // A test that shows the real boxes gives the hook back.
        recordMessages();
        // Removes a seller picker left open by sellerPickerFillsTheSellerBox, so that the loop
        // there finds only the new one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSaljare *>(w))
                delete w;
        // Deleting the single instance makes the next open() build a fresh dialog, with fresh
        // fields, instead of returning this one.
        if (frmNewObject *d = frmNewObject::Instance()) {
            d->close();
            delete d;
        }
    }

    // --- Opening ------------------------------------------------------------

    void nextFreeNumber_data()
    {
        // The proposal is the current auction's highest number plus one, written with a comma,
        // with the decimals kept. For {1, 2, 10, 10.1} the highest is 10.1, giving 11.1, shown as
        // "11,1". For {12.5, 3} it is 13.5, for {7, 12} it is 13, and with no objects it is 1.
        QTest::addColumn<QList<double>>("numbers");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("no objects") << QList<double>{} << "1";
        QTest::newRow("decimals carried") << QList<double>{1, 2, 10, 10.1} << "11,1";
        QTest::newRow("half") << QList<double>{12.5, 3} << "13,5";
        QTest::newRow("whole") << QList<double>{7, 12} << "13";
    }

    void nextFreeNumber()
    {
        QFETCH(QList<double>, numbers);
        QFETCH(QString, proposed);
        for (double n : numbers)
            insertObject(kAuction, n);
        // Another auction's numbers do not count.
        insertObject(kOther, 500);
        frmNewObject *d = open();
        QCOMPARE(d->TboxObjektnr->text(), proposed);
        // After the box is overwritten, Command17 puts the same proposal back and shows no
        // message.
        d->TboxObjektnr->setText("77");
        d->Command17_Click();
        QCOMPARE(d->TboxObjektnr->text(), proposed);
        QVERIFY(shown.isEmpty());
    }

    // The four captions come from LANG_2_DEF to LANG_5_DEF of inställningar, in that order, and
    // appear in labLANG_1_txt to labLANG_4_txt. The categories list every category used in any
    // auction.
    void openingFillsCaptionsAndCategories()
    {
        ExecOrFail("DELETE FROM inställningar");
        ExecOrFail("INSERT INTO inställningar (LANG_2_DEF, LANG_3_DEF, LANG_4_DEF, LANG_5_DEF) "
                   "VALUES ('English', 'Deutsch', '<b>Français</b>', 'Suomi')");
        insertObject(kAuction, 1, "Vas", "Glas");
        insertObject(kAuction, 2, "Stol", "Möbler");
        insertObject(kOther, 1, "Skål", "Glas");
        insertObject(kOther, 2, "Bok");
        frmNewObject *d = open();
        QCOMPARE(d->windowTitle(), QString("Nytt Objekt"));
        QCOMPARE(d->labLANG_1_txt->text(), QString("English"));
        QCOMPARE(d->labLANG_2_txt->text(), QString("Deutsch"));
        QCOMPARE(d->labLANG_3_txt->text(), QString("<b>Français</b>"));
        // Plain text, so "<b>Français</b>" appears with its tags and is not read as markup.
        QCOMPARE(d->labLANG_3_txt->textFormat(), Qt::PlainText);
        QCOMPARE(d->labLANG_4_txt->text(), QString("Suomi"));
        // Every category in use over all auctions, once; the box stays empty.
        QStringList categories;
        for (int i = 0; i < d->cboCategory->count(); ++i)
            categories << d->cboCategory->itemText(i);
        categories.sort();
        QCOMPARE(categories, QStringList({"Glas", "Möbler"}));
        QCOMPARE(d->cboCategory->currentText(), QString());
        // A new dialog starts with price "0" and "Nej". It also starts with the description
        // proposal and the tab order option ticked, and with the dictionary check and the required
        // seller unticked.
        QCOMPARE(d->tboxPrisIKr->text(), QString("0"));
        QVERIFY(d->optNej->isChecked());
        QVERIFY(d->CheckBeskrivning->isChecked() && d->checkTABOrdning->isChecked());
        QVERIFY(!d->checkOrdlista->isChecked() && !d->checkSäljareSaknas->isChecked());

        // One dialog at a time.
        QCOMPARE(frmNewObject::Open(), d);
        d->close();
        delete d;

        // Without a row in inställningar the captions are empty.
        ExecOrFail("DELETE FROM inställningar");
        d = open();
        for (QLabel *caption : {d->labLANG_1_txt, d->labLANG_2_txt, d->labLANG_3_txt, d->labLANG_4_txt})
            QCOMPARE(caption->text(), QString());
    }

    // The category list shows the ring of Å and the dots of Ä and Ö.
    void categoriesSeenWhole()
    {
        // Category names that begin with Å, Ä and Ö, one of them only in kOther. MarksCutIn lists
        // items whose marks are clipped, so an empty list means every mark shows.
        insertObject(kAuction, 1, "Vas", "Åldrat glas");
        insertObject(kAuction, 2, "Stol", "Ädelträ");
        insertObject(kOther, 1, "Skål", "Österländskt");
        frmNewObject *d = open();
        const QStringList cut = MarksCutIn(d->cboCategory);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // The widget given to Open is the object list. Closing with Command3 enables it again.
    void closingEnablesTheObjectList()
    {
        QWidget list;
        list.setEnabled(false);
        frmNewObject *d = open(&list);
        d->Command3_Click();
        QVERIFY(list.isEnabled());
    }

    // --- Saving ---------------------------------------------------------------

    void saveStoresTheRowAndLogsIt()
    {
        // The spy below stores the objectSaved argument as a QVariant, which needs the type
        // registered at run time.
        qRegisterMetaType<SavedObjectRow>();
        frmNewObject *d = open();
        QSignalSpy saved(d, &frmNewObject::objectSaved);
        // A comma as decimal sign: the stored value is 10.1 and the next proposal is "11,1".
        d->TboxObjektnr->setText("10,1");
        // Blanks around the seller: the column stores "12", while the objectSaved row and the box
        // keep " 12 " as typed.
        d->tboxSäljare->setText(" 12 ");
        // Statement text in the description is stored and logged character for character. The
        // table survives, since the row is read back from it below.
        d->tboxBeskrivning->setText("Vas\"); DROP TABLE objekt; --");
        d->tboxPrisIKr->setText(" 500");
        d->tboxAuktionsnr->setText("300");
        d->optJa->setChecked(true);
        d->tboxBevakninspris->setText("400");
        d->tboxUtropspris->setText("ca 600");
        // The start price is stored as typed, letters included; the dialog has no check for it.
        d->TboxStartPrice->setText("abc");
        d->cboCategory->setEditText("Glas");
        d->tboxSkick->setText("Fint");
        d->Check1->setChecked(true);
        d->CheckTyp->setChecked(true);
        // A translation label changed before the save; after the save it reads "..." again.
        d->labLANG_2->setText("Vase");

        QVERIFY(d->Command2_Click());
        QVERIFY2(shown.isEmpty(), qPrintable(shownTexts().join('\n')));

        QSqlQuery query(gblConnection());
        QVERIFY(query.exec("SELECT objektnr, beskrivning, kundnr_köp, pris, betald, datum, auktionsnamn, kundnr_sälj, "
                           "utropspris, bevakningspris, droitdesuit, återköp, typ, top_bud, START_PRICE, CATEGORY, "
                           "SKICK, typeof(objektnr) FROM objekt"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toDouble(), 10.1);
        // typeof shows that the number was stored as a REAL, not as the text "10,1".
        QCOMPARE(query.value(17).toString(), QString("real"));
        QCOMPARE(query.value(1).toString(), QString("Vas\"); DROP TABLE objekt; --"));
        QCOMPARE(query.value(2).toString(), QString("300"));
        QCOMPARE(query.value(3).toString(), QString(" 500"));
        QCOMPARE(query.value(4).toString(), QString("Ja"));
        // datum is the clock's date and time, "yyyy-MM-dd hh:mm:ss", and not the auction date in
        // kAuctionDate.
        const QString datum = query.value(5).toString();
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(datum).hasMatch(),
                 qPrintable(datum));
        QCOMPARE(datum.left(10), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(query.value(6).toString(), kAuction);
        QCOMPARE(query.value(7).toString(), QString("12"));
        QCOMPARE(query.value(8).toString(), QString("ca 600"));
        QCOMPARE(query.value(9).toString(), QString("400"));
        // Ticking Check1 stores "Droit De Suite". The log writes the same choice as "Droit De
        // Suit:1".
        QCOMPARE(query.value(10).toString(), QString("Droit De Suite"));
        QCOMPARE(query.value(11).toString(), QString("0"));
        QCOMPARE(query.value(12).toString(), QString("A"));
        // The highest bid starts equal to the price, " 500" with its blank.
        QCOMPARE(query.value(13).toString(), query.value(3).toString());
        QCOMPARE(query.value(14).toString(), QString("abc"));
        QCOMPARE(query.value(15).toString(), QString("Glas"));
        QCOMPARE(query.value(16).toString(), QString("Fint"));
        QVERIFY(!query.next());

        // One log entry per saved object, on one line, followed by an empty line, both ending in
        // CRLF. The number appears as typed ("10,1"), the date is the auction's and the price
        // keeps its blank.
        QCOMPARE(readLog(), QString("NYTT OBJEKTobnr:10,1 Beskr:Vas\"); DROP TABLE objekt; -- Kundnr:300 Pris: 500 "
                                    "Bet:Ja Datum:2024-05-01 Plats:Vårauktion 2024 Säljnr:12 Utropspris:ca 600 "
                                    "Bevakningspris:400 Droit De Suit:1 Återköp: Nej Objekttyp: A\r\n\r\n"));

        QCOMPARE(saved.count(), 1);
        // The row handed to the object list holds the fields as typed, the number also as a
        // double, and the flags as booleans: paid from optJa and bidOnly with CheckTyp ticked.
        const auto row = saved.first().first().value<SavedObjectRow>();
        QCOMPARE(row.number, QString("10,1"));
        QCOMPARE(row.value, 10.1);
        QCOMPARE(row.seller, QString(" 12 "));
        QCOMPARE(row.description, QString("Vas\"); DROP TABLE objekt; --"));
        QCOMPARE(row.buyer, QString("300"));
        QCOMPARE(row.price, QString(" 500"));
        QVERIFY(row.paid);
        QVERIFY(row.bidOnly);

        // Ready for the seller's next object.
        QCOMPARE(d->TboxObjektnr->text(), QString("11,1"));
        // The fields tied to one object are empty again: description, buyer, reserve, starting
        // price and condition.
        for (QLineEdit *box : {static_cast<QLineEdit *>(d->tboxBeskrivning), static_cast<QLineEdit *>(d->tboxAuktionsnr),
                               static_cast<QLineEdit *>(d->tboxBevakninspris),
                               static_cast<QLineEdit *>(d->tboxUtropspris), static_cast<QLineEdit *>(d->tboxSkick)})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QCOMPARE(d->tboxPrisIKr->text(), QString("0"));
        QVERIFY(d->optNej->isChecked());
        QVERIFY(!d->Check1->isChecked());
        // The seller, the type box, the start price and the category stay, so the same seller's
        // next object needs only the fields above.
        QCOMPARE(d->tboxSäljare->text(), QString(" 12 "));
        QVERIFY(d->CheckTyp->isChecked());
        QCOMPARE(d->TboxStartPrice->text(), QString("abc"));
        QCOMPARE(d->cboCategory->currentText(), QString("Glas"));
        QCOMPARE(d->labLANG_2->text(), QString("..."));
        QCOMPARE(d->focusWidget(), d->tboxSäljare);
    }

    // No buyer is the empty text, also when the box holds only blanks.
    void aBuyerOfBlanksIsStoredAsNoBuyer()
    {
        // A buyer box holding only blanks is stored as empty text. typeof "text" shows that the
        // column is not left NULL.
        frmNewObject *d = filled();
        d->tboxAuktionsnr->setText("   ");
        QVERIFY(d->Command2_Click());
        QSqlQuery query(gblConnection());
        QVERIFY(query.exec("SELECT kundnr_köp, typeof(kundnr_köp) FROM objekt WHERE objektnr = 5"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QString(""));
        QCOMPARE(query.value(1).toString(), QString("text"));
    }

    void descriptionsAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("description");
        // Line breaks become blanks in the log, so "a\r\nb\nc" is logged as "a b c". The database
        // keeps the text unchanged.
        QTest::addColumn<QString>("logged"); // the log keeps every entry on one line
        QTest::newRow("statement text") << "x\"); DELETE FROM objekt; --" << "x\"); DELETE FROM objekt; --";
        QTest::newRow("line breaks") << "rad ett\r\nrad två\nrad tre" << "rad ett rad två rad tre";
        // A 255-character description of non-ASCII letters must fit both the column and the Cp1252
        // log.
        QTest::newRow("longest") << QString(255, QChar(u'ö')) << QString(255, QChar(u'ö'));
        QTest::newRow("percent and tab") << "50% rabatt\tfin" << "50% rabatt\tfin";
    }

    void descriptionsAreStoredAsTyped()
    {
        QFETCH(QString, description);
        QFETCH(QString, logged);
        // An existing object, so the count proves that exactly one row was added.
        insertObject(kAuction, 1, "Finns redan");
        frmNewObject *d = filled();
        d->tboxBeskrivning->setText(description);
        QCOMPARE(d->tboxBeskrivning->text(), description);
        QVERIFY(d->Command2_Click());
        QSqlQuery query(gblConnection());
        QVERIFY(query.exec("SELECT beskrivning FROM objekt WHERE objektnr = 5"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), description);
        QCOMPARE(objectCount(), 2);
        QVERIFY2(readLog().contains(" Beskr:" + logged + " Kundnr:"), qPrintable(readLog()));
        // Two CRLF pairs mean one entry plus its empty line; a line break in the description would
        // add more.
        QCOMPARE(readLog().count("\r\n"), 2);
    }

    // Each row breaks one rule, and most rows also break a later one, so the message shows which
    // check runs first. The order is: empty price, empty description, required seller, buyer
    // letters, reserve letters, price with decimals, apostrophes, seller letters, unknown seller,
    // unknown buyer, number not numeric, number taken.
    void refusals_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");  // control with the focus afterwards
        QTest::addColumn<QString>("red");    // box painted red while the message shows
        const int critical = QMessageBox::Critical, information = QMessageBox::Information;
        const QString app; // the program's title
        // For "Fält ej ifyllda" and the apostrophe refusal the focus stays on the save button.
        const QString still = "Command2";

        // The price and the description are both empty, and only the price message shows.
        QTest::newRow("price empty first") << QVariantMap{{"tboxPrisIKr", ""}, {"tboxBeskrivning", ""}}
                                           << "Pris saknas...!" << "Fält ej ifyllda" << critical << still << "";
        QTest::newRow("description empty")
            << QVariantMap{{"tboxBeskrivning", ""}, {"tboxAuktionsnr", "x"}} << "Beskrivning saknas...!"
            << "Fält ej ifyllda" << critical << still << "";
        // With checkSäljareSaknas ticked a seller of blanks is refused, before the buyer "abc" is
        // looked at.
        QTest::newRow("seller required") << QVariantMap{{"checkSäljareSaknas", true}, {"tboxSäljare", "  "},
                                                        {"tboxAuktionsnr", "abc"}}
                                         << "Säljnr saknas!" << app << information << "tboxSäljare" << "";
        QTest::newRow("buyer letters") << QVariantMap{{"tboxAuktionsnr", "12a"}, {"tboxBevakninspris", "x"}}
                                       << "Ett felaktigt värde har angetts som 'Kundnr'" << app << critical
                                       << "tboxAuktionsnr" << "tboxAuktionsnr";
        // "1 000" has a blank, which the reserve check refuses. The broken price "x" is never
        // reached.
        QTest::newRow("reserve letters") << QVariantMap{{"tboxBevakninspris", "1 000"}, {"tboxPrisIKr", "x"}}
                                         << "Ett felaktigt värde har angetts som 'Bevakninspris'" << app << critical
                                         << "tboxBevakninspris" << "tboxBevakninspris";
        // The price must be whole: "12,5" is refused, and only after the reserve check passes.
        QTest::newRow("price decimals") << QVariantMap{{"tboxPrisIKr", "12,5"}, {"tboxSkick", "a'b"}}
                                        << "Ett felaktigt värde har angetts som 'Pris'" << app << critical
                                        << "tboxPrisIKr" << "tboxPrisIKr";
        const QString apostrophe = "Du försöker spara undan ett textfält med ett olovligt tecken: (')";
        // The same apostrophe refusal for each of the six text fields, each together with a wrong
        // number that must not be reported.
        for (const char *field : {"tboxSäljare", "tboxBeskrivning", "tboxUtropspris", "cboCategory", "tboxSkick",
                                  "TboxStartPrice"})
            QTest::newRow(qPrintable(QString("apostrophe in ") + QString::fromUtf8(field)))
                << QVariantMap{{QString::fromUtf8(field), "O'Brien"}, {"TboxObjektnr", "x"}} << apostrophe
                << "Olovligt tecken" << critical << still << "";
        // Letters in the seller: the message ends with the quoted apostrophe, an information box,
        // with no red.
        QTest::newRow("seller letters") << QVariantMap{{"tboxSäljare", "12a"}, {"TboxObjektnr", ""}}
                                        << "Ett olovligt tecken har används: '" << app << information
                                        << "tboxSäljare" << "";
        // A seller with digits only but no customer. It is checked before the unknown buyer 77.
        QTest::newRow("unknown seller") << QVariantMap{{"tboxSäljare", "999"}, {"tboxAuktionsnr", "77"}}
                                        << "Det finns ingen kund med detta 'KundNr'" << "Info" << critical
                                        << "tboxSäljare" << "tboxSäljare";
        QTest::newRow("unknown buyer") << QVariantMap{{"tboxAuktionsnr", " 77 "}, {"TboxObjektnr", ""}}
                                       << "Det finns ingen kund med detta 'Kundnr'" << "Info" << critical
                                       << "tboxAuktionsnr" << "tboxAuktionsnr";
        // The empty number and text such as "1a" or "1 OR 1=1" give the same information refusal,
        // without red.
        QTest::newRow("number empty") << QVariantMap{{"TboxObjektnr", ""}} << kNotNumeric << app << information
                                      << "TboxObjektnr" << "";
        QTest::newRow("number letters") << QVariantMap{{"TboxObjektnr", "1a"}} << kNotNumeric << app << information
                                        << "TboxObjektnr" << "";
        QTest::newRow("number with statement")
            << QVariantMap{{"TboxObjektnr", "1 OR 1=1"}} << kNotNumeric << app << information << "TboxObjektnr" << "";
        // Object 3 exists (inserted in refusals): red during the message, and the box afterwards
        // holds 4.
        QTest::newRow("number taken") << QVariantMap{{"TboxObjektnr", "3"}} << kTaken << "Info" << critical
                                      << "TboxObjektnr" << "TboxObjektnr";
        // Numbers no form of an object number can write.
        for (const char *number : {"-5", "0", "1e308", "0,0000001"})
            QTest::newRow(qPrintable(QStringLiteral("number %1").arg(number)))
                << QVariantMap{{"TboxObjektnr", number}} << kNotNumeric << app << information << "TboxObjektnr" << "";
    }

    void refusals()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        QFETCH(QString, red);
        // With objects 1 and 3 the count before the save is 2, "3" is taken, and the next free
        // number is 3 + 1 = 4.
        insertObject(kAuction, 1);
        insertObject(kAuction, 3);
        frmNewObject *d = filled();
        // As when the button is clicked: no box has the focus to leave.
        d->Command2->setFocus();
        // Each field is set according to the type of its control: ticked for a check box, edit
        // text for a combo box, text for a line edit.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            QObject *control = d->findChild<QObject *>(it.key());
            QVERIFY2(control, qPrintable(it.key()));
            if (auto *check = qobject_cast<QCheckBox *>(control))
                check->setChecked(it.value().toBool());
            else if (auto *combo = qobject_cast<QComboBox *>(control))
                combo->setEditText(it.value().toString());
            else
                qobject_cast<QLineEdit *>(control)->setText(it.value().toString());
        }
        // The texts before the save, so that the comparison below can show nothing typed was
        // cleared.
        QMap<QLineEdit *, QString> before;
        for (QLineEdit *box : d->findChildren<QLineEdit *>())
            before[box] = box->text();
        // Only rows with a red box watch one, so the hook records that box's colour during the
        // message.
        if (!red.isEmpty())
            watched = d->findChild<QWidget *>(red);

        QVERIFY(!d->Command2_Click());

        QCOMPARE(shownTexts(), QStringList{message});
        QCOMPARE(shown[0].message.title, title);
        QCOMPARE(int(shown[0].message.icon), icon);
        QCOMPARE(d->focusWidget()->objectName(), focus);
        if (!red.isEmpty()) {
            // Red while the message shows. Afterwards the box is white again, except the number
            // box, which turns green because it now holds the proposed number.
            QCOMPARE(shown[0].watchedColour, kRed);
            QCOMPARE(frmNewObject::BackColor(watched), red == "TboxObjektnr" ? kGreen : kWhite);
        }
        // Nothing stored, nothing logged, nothing the clerk typed lost (a
        // taken number is replaced by the next free one).
        QCOMPARE(objectCount(), 2);
        QCOMPARE(readLog(), QString());
        for (QLineEdit *box : d->findChildren<QLineEdit *>()) {
            // Only a taken number changes the box: it gets the next free number, 4.
            const QString expected =
                message == kTaken && box == d->TboxObjektnr ? QString("4") : before[box];
            QCOMPARE(box->text(), expected);
        }
    }

    void insertFailureKeepsTheFields()
    {
        // A trigger that aborts every insert with the text "disk full", so the save fails at the
        // insert itself. The message must pass that text on.
        ExecSqliteOrFail("CREATE TRIGGER refuse_insert BEFORE INSERT ON objekt BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        frmNewObject *d = filled();
        QVERIFY(!d->Command2_Click());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].message.text.contains("disk full"), qPrintable(shown[0].message.text));
        QCOMPARE(objectCount(), 0);
        // The log holds only what the database holds.
        QCOMPARE(readLog(), QString());
        // All typed fields survive, so the clerk can save again once the cause is gone.
        QCOMPARE(d->TboxObjektnr->text(), QString("5"));
        QCOMPARE(d->tboxBeskrivning->text(), QString("Vas"));
        QCOMPARE(d->tboxPrisIKr->text(), QString("100"));
    }

    // The disk is full: the file may not grow, and what room its pages had
    // left is taken by small objects of another auction. The clerk reads that
    // in Swedish, with what became of the save, and keeps what was typed.
    void aFullDiskKeepsTheFields()
    {
        // No free pages left inside the file either.
        ExecSqliteOrFail("VACUUM");
        QSqlQuery query(gblConnection());
        // The current page count becomes the file's maximum, so the file cannot grow. After VACUUM
        // there are no free pages inside it either.
        QVERIFY(query.exec("PRAGMA page_count") && query.next());
        ExecSqliteOrFail("PRAGMA max_page_count = " + query.value(0).toString());
        query.finish();
        int fillers = 0;
        // Adds small filler rows of auction 'Fyllnad' until an insert fails, at most 10000. The
        // last error must be the disk-full error, or the setup did not fill the file.
        while (fillers < 10000 &&
               query.exec(QString("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) "
                                  "VALUES (%1, 'Fyllnad', 'x')")
                              .arg(fillers + 1)))
            ++fillers;
        QVERIFY2(IsDiskFull(query.lastError()), qPrintable(query.lastError().text()));
        frmNewObject *d = filled();
        // A description of 255 letters, so the new row needs more room than a filler row.
        const QString description = QString(255, QChar(u'ö'));
        d->tboxBeskrivning->setText(description);
        QVERIFY(!d->Command2_Click());
        // Instead of the driver's text the clerk gets a Swedish sentence: the disk is full, what
        // was not saved is not saved, and room should be made before trying again.
        QCOMPARE(shownTexts(),
                 QStringList{"Disken där databasen ligger är full. Det som inte hann sparas är inte "
                             "sparat; gör plats på disken och försök igen."});
        // The filler rows belong to 'Fyllnad', so objectCount still sees no object of kAuction.
        QCOMPARE(objectCount(), 0);
        // The log holds only what the database holds.
        QCOMPARE(readLog(), QString());
        QCOMPARE(d->TboxObjektnr->text(), QString("5"));
        QCOMPARE(d->tboxBeskrivning->text(), description);
        QCOMPARE(d->tboxPrisIKr->text(), QString("100"));
    }

    void anInsertThatStoresNothingIsNotTakenForStored()
    {
        // Another workstation's object arrives while this insert stores
        // nothing: counting all objects would call this save a success.
        ExecSqliteOrFail("CREATE TRIGGER refuse_insert BEFORE INSERT ON objekt WHEN NEW.objektnr = 5 BEGIN "
                   "INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (99, 'Höstauktion', 'Annan'); "
                   "SELECT RAISE(IGNORE); END");
        frmNewObject *d = filled();
        QSignalSpy saved(d, &frmNewObject::objectSaved);
        QVERIFY(!d->Command2_Click());
        // The general failure text, with a critical icon, and no objectSaved signal.
        QCOMPARE(shownTexts(), QStringList{"Fel har inträffat. Objektet har inte sparats i databasen. Orsaken beror "
                                           "förmodligen på överbelastat nätver i kombination av för stor databasfil. "});
        QCOMPARE(int(shown[0].message.icon), int(QMessageBox::Critical));
        QCOMPARE(objectCount(), 0);
        // The other row is gone as well, so the save's work was rolled back as a whole, trigger
        // rows included.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), 0); // rolled back, the other row with it
        QCOMPARE(saved.count(), 0);
        QCOMPARE(d->TboxObjektnr->text(), QString("5"));
        QCOMPARE(d->tboxBeskrivning->text(), QString("Vas"));
    }

    void nextNumberAfterSave_data()
    {
        // The next number is the stored value plus one, with its decimals kept. For "0,6" that is
        // 1.6, shown "1,6". A point typed is stored as 10.1 and shown in the list as "10,1". " 7 "
        // keeps its blanks in the list row.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("whole") << "12" << 12.0 << "12" << "13";
        QTest::newRow("sub-number") << "12,5" << 12.5 << "12,5" << "13,5";
        QTest::newRow("point typed") << "10.1" << 10.1 << "10,1" << "11,1";
        QTest::newRow("blanks around") << " 7 " << 7.0 << " 7 " << "8";
        QTest::newRow("below one") << "0,6" << 0.6 << "0,6" << "1,6";
    }

    void nextNumberAfterSave()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(QString, proposed);
        frmNewObject *d = filled();
        QSignalSpy saved(d, &frmNewObject::objectSaved);
        d->TboxObjektnr->setText(typed);
        QVERIFY(d->Command2_Click());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = ?", {stored}), 1);
        QCOMPARE(saved.first().first().value<SavedObjectRow>().number, shown);
        QCOMPARE(d->TboxObjektnr->text(), proposed);
    }

    void aTakenProposalIsReplacedAtTheNextSave()
    {
        // Object 12 exists, so saving 11 proposes 12, a number already taken.
        insertObject(kAuction, 12);
        frmNewObject *d = filled();
        d->TboxObjektnr->setText("11");
        QVERIFY(d->Command2_Click());
        QCOMPARE(d->TboxObjektnr->text(), QString("12"));
        d->tboxBeskrivning->setText("Stol");
        // The second save is refused with kTaken, and the box then gets 13, the highest number 12
        // plus one.
        QVERIFY(!d->Command2_Click());
        QCOMPARE(shownTexts(), QStringList{kTaken});
        QCOMPARE(d->TboxObjektnr->text(), QString("13"));
        QVERIFY(d->Command2_Click());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 13 AND beskrivning = 'Stol'"), 1);
        // The same number in another auction is no obstacle.
        insertObject(kOther, 14);
        d->tboxBeskrivning->setText("Bord");
        QVERIFY(d->Command2_Click());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 14 AND auktionsnamn = ?", {kAuction}), 1);
    }

    // Return saves from the price box and from the type check box. In the description, number and
    // seller boxes it does nothing. Return on CheckTyp saves without ticking it.
    void enterSavesFromThePriceFieldsOnly()
    {
        frmNewObject *d = filled();
        QTest::keyClick(d->tboxBeskrivning, Qt::Key_Return);
        QTest::keyClick(d->TboxObjektnr, Qt::Key_Return);
        QTest::keyClick(d->tboxSäljare, Qt::Key_Return);
        QCOMPARE(objectCount(), 0);
        QTest::keyClick(d->tboxPrisIKr, Qt::Key_Return);
        QCOMPARE(objectCount(), 1);
        d->tboxBeskrivning->setText("Stol");
        QTest::keyClick(d->CheckTyp, Qt::Key_Return);
        QCOMPARE(objectCount(), 2);
        QVERIFY(!d->CheckTyp->isChecked());
        QVERIFY(shown.isEmpty());
    }

    // Return in the buyer box first checks the customer. Unknown 77: an "Info" message, red while
    // it shows, the box cleared, nothing stored. Known 123: the object is stored with that buyer
    // and no message.
    void enterInTheBuyerBoxChecksTheCustomerFirst()
    {
        frmNewObject *d = filled();
        d->tboxAuktionsnr->setText("77");
        watched = d->tboxAuktionsnr;
        QTest::keyClick(d->tboxAuktionsnr, Qt::Key_Return);
        QCOMPARE(shownTexts(), QStringList{"Det finns ingen kund med detta 'Kundnr'"});
        QCOMPARE(shown[0].message.title, QString("Info"));
        QCOMPARE(shown[0].watchedColour, kRed);
        QCOMPARE(d->tboxAuktionsnr->text(), QString());
        QCOMPARE(objectCount(), 0);

        shown.clear();
        d->tboxAuktionsnr->setText("123");
        QTest::keyClick(d->tboxAuktionsnr, Qt::Key_Return);
        QVERIFY(shown.isEmpty());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE kundnr_köp = '123'"), 1);
    }

    void labelIsPrintedForTheStoredNumber()
    {
        QStringList printed;
        // Records each printed number in place of the real label printer.
        frmNewObject::LabelPrinter = [&](const QString &number) { printed << number; };
        frmNewObject *d = filled();
        d->TboxObjektnr->setText("10.1");
        // Command1 saves and prints the label with the stored number written with a comma, then
        // proposes 11,1.
        d->Command1_Click();
        QCOMPARE(printed, QStringList{"10,1"});
        QCOMPARE(d->TboxObjektnr->text(), QString("11,1"));
        // A refused save prints nothing.
        d->tboxBeskrivning->clear();
        d->Command1_Click();
        QCOMPARE(printed, QStringList{"10,1"});
    }

    void savedRowIsAddedToTheList()
    {
        // A list laid out as the object list, with a heading row and objects 3 and 20, in that
        // order.
        FlexGrid grid;
        LayoutObjectGrid(grid);
        grid.setRows(1);
        grid.addItem(QStringList{"3", "12", "[] Vas", "", "100", "Nej"});
        grid.addItem(QStringList{"20", "12", "[] Stol", "", "100", "Nej"});
        QList<int> widthsAtResize;
        frmNewObject *d = filled();
        // Every objectSaved adds the row to the grid. The callback runs when the list is resized
        // and records all six widths at that moment.
        connect(d, &frmNewObject::objectSaved, d, [&](const SavedObjectRow &row) {
            AddSavedObjectRow(grid, row, [&] {
                for (int col = 0; col < 6; ++col)
                    widthsAtResize << grid.colWidthTwips(col);
            });
        });
        d->TboxObjektnr->setText("10.1");
        d->tboxSäljare->setText("12 ");
        d->tboxBeskrivning->setText("Lampa\tmed skärm");
        d->tboxAuktionsnr->setText("123");
        d->optJa->setChecked(true);
        d->CheckTyp->setChecked(true);
        QVERIFY(d->Command2_Click());

        QCOMPARE(grid.formatString(), QString("Objektnr | Säljare |Beskrivning | Kundnr | Pris | Betalt"));
        // Column widths in twips: 700, 800, 4000, 900, 900, 800.
        const int widths[] = {700, 800, 4000, 900, 900, 800};
        for (int col = 0; col < 6; ++col)
            QCOMPARE(grid.colWidthTwips(col), widths[col]);
        // The list's resize ran after the first three widths, before the rest.
        QCOMPARE(widthsAtResize.mid(0, 3), QList<int>({700, 800, 4000}));
        QVERIFY(widthsAtResize[3] != 900 || widthsAtResize[4] != 900 || widthsAtResize[5] != 800);
        QCOMPARE(grid.colAlignment(2), FlexGrid::flexAlignLeftCenter);

        // Sorted on the number, highest first; the new row raw, in blue.
        QCOMPARE(grid.rows(), 4);
        QCOMPARE(grid.textMatrix(1, 0), QString("20"));
        QCOMPARE(grid.textMatrix(3, 0), QString("3"));
        // The new row shows the fields as typed, the tab and the blank after the seller included,
        // and "Ja" for paid. Every cell is blue.
        const QStringList cells{"10,1", "12 ", "Lampa\tmed skärm", "123", "100", "Ja"};
        for (int col = 0; col < 6; ++col) {
            QCOMPARE(grid.textMatrix(2, col), cells[col]);
            grid.setRow(2);
            grid.setCol(col);
            QCOMPARE(grid.cellForeColor(), kBlue);
        }
        // The older rows stay black.
        grid.setRow(1);
        grid.setCol(0);
        QCOMPARE(grid.cellForeColor(), QColor(Qt::black));
        QCOMPARE(grid.col(), 0);
    }

    // --- Entry fields -----------------------------------------------------------

    void customerNameWhileTyping()
    {
        // KeyUp fires after each key, so the label is read after "3", "30" and "300". The first
        // two name nobody ("Kund saknas...", in black). 300 gives "Per O'Brien" in blue, as plain
        // text.
        frmNewObject *d = open();
        QStringList names;
        QList<QColor> colours;
        connect(d->tboxAuktionsnr, &FocusTextBox::KeyUp, d, [&] {
            names << d->labKöpare->text();
            colours << d->labKöpare->palette().color(QPalette::WindowText);
        });
        QTest::keyClicks(d->tboxAuktionsnr, "300");
        QCOMPARE(names, QStringList({"Kund saknas...", "Kund saknas...", "Per O'Brien"}));
        QCOMPARE(colours.last(), kBlue);
        QCOMPARE(colours.first(), QColor(Qt::black));
        QCOMPARE(d->labKöpare->textFormat(), Qt::PlainText);

        // Letters: the label only says the customer is missing.
        QTest::keyClicks(d->tboxSäljare, "12a");
        QCOMPARE(d->labSäljare->text(), QString("Kund saknas..."));
        // Erasing the letter leaves 12, and the name returns at once.
        QTest::keyClick(d->tboxSäljare, Qt::Key_Backspace);
        QCOMPARE(d->labSäljare->text(), QString("Anna Berg"));
        QVERIFY(shown.isEmpty());
    }

    // Leaving the seller box. A registered or blank seller passes and keeps its text. An
    // apostrophe gives a critical box with red. Letters give an information box without red. An
    // unknown or huge number gives "Info" and clears the box.
    void leavingTheSellerBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("red");
        const int critical = QMessageBox::Critical;
        QTest::newRow("registered") << " 12" << "" << "" << 0 << " 12" << false;
        QTest::newRow("empty") << "  " << "" << "" << 0 << "  " << false;
        QTest::newRow("apostrophe") << "1'2" << "Ett olovligt tecken har används: '" << "" << critical << "1'2" << true;
        QTest::newRow("letters") << "12a" << "Ett olovligt tecken har används: '" << ""
                                 << int(QMessageBox::Information) << "12a" << false;
        QTest::newRow("unknown") << "999" << "Det finns ingen kund med detta 'KundNr'" << "Info" << critical << ""
                                 << true;
        // Twenty digits are taken as an unknown customer, not as an overflowing value.
        QTest::newRow("huge") << "99999999999999999999" << "Det finns ingen kund med detta 'KundNr'" << "Info"
                              << critical << "" << true;
    }

    void leavingTheSellerBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, after);
        QFETCH(bool, red);
        frmNewObject *d = openActive();
        d->tboxSäljare->setFocus();
        d->tboxSäljare->setText(typed);
        watched = d->tboxSäljare;
        // Leaving by the Tab key runs the check.
        QTest::keyClick(d->tboxSäljare, Qt::Key_Tab);
        // On success the focus goes on to Command15, whose click opens the seller picker. On a
        // refusal it stays in the seller box.
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QCOMPARE(QApplication::focusWidget(), d->Command15);
        } else {
            QCOMPARE(shownTexts(), QStringList{message});
            QCOMPARE(shown[0].message.title, title);
            QCOMPARE(int(shown[0].message.icon), icon);
            QCOMPARE(shown[0].watchedColour, red ? kRed : kWhite);
            QCOMPARE(QApplication::focusWidget(), d->tboxSäljare);
        }
        QCOMPARE(d->tboxSäljare->text(), after);
        // White again in every row, whatever colour the message saw.
        QCOMPARE(frmNewObject::BackColor(d->tboxSäljare), kWhite);
    }

    // Leaving the buyer box by a click into the description. Letters and unknown numbers clear the
    // box, while an apostrophe keeps it. Every refusal is red, and a registered buyer keeps its
    // blank.
    void leavingTheBuyerBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::newRow("registered") << "123 " << "" << "123 ";
        QTest::newRow("apostrophe") << "1'" << "Ett olovligt tecken har används: '" << "1'";
        QTest::newRow("letters") << "abc" << "Ett felaktigt värde har angetts som 'Kundnr'" << "";
        QTest::newRow("unknown") << "77" << "Det finns ingen kund med detta 'Kundnr'" << "";
    }

    void leavingTheBuyerBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        frmNewObject *d = openActive();
        d->tboxAuktionsnr->setFocus();
        d->tboxAuktionsnr->setText(typed);
        watched = d->tboxAuktionsnr;
        QTest::mouseClick(d->tboxBeskrivning, Qt::LeftButton);
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QCOMPARE(QApplication::focusWidget(), d->tboxBeskrivning);
        } else {
            QCOMPARE(shownTexts(), QStringList{message});
            QCOMPARE(shown[0].watchedColour, kRed);
            QCOMPARE(QApplication::focusWidget(), d->tboxAuktionsnr);
        }
        QCOMPARE(d->tboxAuktionsnr->text(), after);
        QCOMPARE(frmNewObject::BackColor(d->tboxAuktionsnr), kWhite);
    }

    void twoRefusedBoxesDoNotPingPong()
    {
        frmNewObject *d = openActive();
        d->tboxAuktionsnr->setFocus();
        d->tboxSäljare->setText("12a");
        d->tboxAuktionsnr->setText("1'");
        // Leaving the buyer for the seller: the buyer's check takes the focus
        // back from the seller box, whose own check must not answer.
        QTest::mouseClick(d->tboxSäljare, Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{"Ett olovligt tecken har används: '"});
        QCOMPARE(QApplication::focusWidget(), d->tboxAuktionsnr);
    }

    // Leaving the number box. A point is rewritten as a comma. A blank box passes. A taken number,
    // typed with a comma or a point, becomes 11, which is 10 + 1, in green. Refused text stays as
    // typed, in white.
    void leavingTheNumberBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("free") << "5" << "" << "5" << kGreen;
        QTest::newRow("point read as comma") << "10.1" << "" << "10,1" << kGreen;
        QTest::newRow("empty") << " " << "" << " " << kGreen;
        QTest::newRow("letters") << "1a" << kNotNumeric << "1a" << kWhite;
        QTest::newRow("apostrophe") << "1'0" << kNotNumeric << "1'0" << kWhite;
        QTest::newRow("negative") << "-5" << kNotNumeric << "-5" << kWhite;
        QTest::newRow("exponent") << "1e308" << kNotNumeric << "1e308" << kWhite;
        QTest::newRow("taken") << "3" << kTaken << "11" << kGreen;
        QTest::newRow("taken, typed with point") << "2.5" << kTaken << "11" << kGreen;
    }

    void leavingTheNumberBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        QFETCH(QColor, colour);
        // Objects 3, 2.5 and 10: "2.5" matches 2.5 stored, and the next free number is 11.
        insertObject(kAuction, 3);
        insertObject(kAuction, 2.5);
        insertObject(kAuction, 10);
        frmNewObject *d = openActive();
        d->TboxObjektnr->setFocus();
        d->TboxObjektnr->setText(typed);
        watched = d->TboxObjektnr;
        QTest::keyClick(d->TboxObjektnr, Qt::Key_Tab);
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shownTexts(), QStringList{message});
            QCOMPARE(QApplication::focusWidget(), d->TboxObjektnr);
            if (message == kTaken) {
                QCOMPARE(shown[0].watchedColour, kRed);
                QCOMPARE(shown[0].message.title, QString("Info"));
            } else {
                QCOMPARE(int(shown[0].message.icon), int(QMessageBox::Information));
            }
        }
        QCOMPARE(d->TboxObjektnr->text(), after);
        QCOMPARE(frmNewObject::BackColor(d->TboxObjektnr), colour);
        // The refused text, or the number proposed in its place, stands
        // selected: the number typed next replaces it.
        if (!message.isEmpty())
            QCOMPARE(d->TboxObjektnr->selectedText(), after);
    }

    // A brisk clerk types a taken number and clicks on to the seller: the
    // refusal is a real box, and the 9 typed straight after it replaces the
    // next free number proposed in the box instead of making it 49.
    void aNumberTypedAfterARealRefusalReplacesTheProposal()
    {
        // Objects 1, 2 and 3 give the proposal 4. Replacing it with 2 gives a taken number.
        for (double n : {1.0, 2.0, 3.0})
            insertObject(kAuction, n);
        frmNewObject *d = openActive();
        QCOMPARE(d->TboxObjektnr->text(), QString("4"));
        ClickBriskly(d, StartOf(d->TboxObjektnr, d));
        QCOMPARE(QApplication::focusWidget(), d->TboxObjektnr);
        PressBriskly(d, Qt::Key_End);
        PressBriskly(d, Qt::Key_Backspace);
        TypeBriskly(d, "2");
        {
            // Real message boxes appear while this object lives. Their texts are collected, and
            // the hook comes back with recordMessages below.
            RealMessageBoxes boxes;
            ClickBriskly(d, StartOf(d->tboxSäljare, d));
            QCOMPARE(boxes.texts, QStringList{kTaken});
        }
        recordMessages();
        // QTRY_COMPARE keeps processing events until the focus is back in the number box after the
        // real box closes.
        QTRY_COMPARE(QApplication::focusWidget(), d->TboxObjektnr);
        TypeBriskly(d, "9");
        // "9" replaced the selected proposal, since the box holds only "9".
        QCOMPARE(d->TboxObjektnr->text(), QString("9"));
    }

    // The name under the seller box follows every key. A brisk clerk changes
    // the seller (clears it, or types one with a long name) and clicks at
    // once where the description box was shown: the click lands in the
    // description box, and the description typed goes there, not into the
    // seller box; nothing moved. In Swedish and English.
    void aClickAfterTheSellerChangesLandsInTheDescription_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("sellerBefore"); // typed before the clerk looks
        QTest::addColumn<int>("erased");           // Backspaces after looking
        QTest::addColumn<QString>("sellerAfter");  // typed after them
        QTest::addColumn<QString>("name");         // under the seller box at the click
        QTest::newRow("svenska, cleared") << 1 << "12" << 2 << "" << "Kund saknas...";
        QTest::newRow("English, cleared") << 2 << "12" << 2 << "" << "Customer missing...";
        QTest::newRow("svenska, long name") << 1 << "" << 0 << "45" << "Anna-Karin Berglund-Söderström";
        QTest::newRow("English, long name") << 2 << "" << 0 << "45" << "Anna-Karin Berglund-Söderström";
    }

    void aClickAfterTheSellerChangesLandsInTheDescription()
    {
        QFETCH(int, language);
        QFETCH(QString, sellerBefore);
        QFETCH(int, erased);
        QFETCH(QString, sellerAfter);
        QFETCH(QString, name);
        insertCustomer(45, "Anna-Karin", "Berglund-Söderström");
        gblLanguageIndex = language;
        LoadTranslations();
        frmNewObject *d = openActive();
        QCOMPARE(QApplication::focusWidget(), d->tboxSäljare);
        TypeBriskly(d, sellerBefore);
        // The place of the description box and every box's rectangle are read before the name
        // under the seller box changes. The click goes to that old place.
        const QPoint description = StartOf(d->tboxBeskrivning, d);
        const QMap<QString, QRect> before = BoxPlaces(d);

        PressBriskly(d, Qt::Key_Backspace, erased);
        TypeBriskly(d, sellerAfter);
        // The label shows the name for the seller now typed, or the missing-customer text in the
        // chosen language, before the click.
        QCOMPARE(d->labSäljare->text(), name);
        ClickBriskly(d, description);
        TypeBriskly(d, "Vas");
        QCOMPARE(QApplication::focusWidget(), d->tboxBeskrivning);
        QCOMPARE(d->tboxBeskrivning->text(), QString("Vas"));
        QCOMPARE(d->tboxSäljare->text(), sellerAfter);
        const QStringList moved = MovedBoxes(before, BoxPlaces(d));
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join("; ")));
        QVERIFY(shown.isEmpty());
    }

    // No box moves whatever the labels beside the boxes show while the
    // clerk works: a name, none, one longer than its room (kept whole in the
    // label's text), and the description's translations. In both languages.
    void boxesStayWhateverTheLabelsShow_data()
    {
        // The rows come from AddLanguageRows and give the "language" column fetched below.
        AddLanguageRows();
    }

    void boxesStayWhateverTheLabelsShow()
    {
        QFETCH(int, language);
        gblLanguageIndex = language;
        LoadTranslations();
        const QString longName = "Maximiliana Augusta Bernadotte af Wisborg-Löwenhielm";
        insertCustomer(77, "Maximiliana Augusta", "Bernadotte af Wisborg-Löwenhielm");
        frmNewObject *d = openActive();
        const QMap<QString, QRect> before = BoxPlaces(d);
        QStringList moved;
        auto check = [&](const QString &step) {
            for (const QString &line : MovedBoxes(before, BoxPlaces(d)))
                moved << step + ": " + line;
        };
        // Each value goes into both customer boxes, with KeyUp called directly to update the
        // labels: a known seller, empty, a long name, an unknown number, a known buyer, and
        // letters. After each one no box may have moved.
        for (const QString &number : QStringList{"12", "", "77", "7", "123", "x"}) {
            d->tboxSäljare->setText(number);
            d->tboxSäljare_KeyUp(Qt::Key_7);
            d->tboxAuktionsnr->setText(number);
            d->tboxAuktionsnr_KeyUp(Qt::Key_7);
            check("customer " + number);
        }
        d->tboxSäljare->setText("77");
        d->tboxSäljare_KeyUp(Qt::Key_7);
        // The label holds the whole long name as its text, even though it is longer than the room
        // beside the box.
        QCOMPARE(d->labSäljare->text(), longName);
        // Leaving the description fills the translation labels. A text repeated three times gives
        // a preview of more than 100 characters.
        d->tboxBeskrivning->setText(QString("Kristallkrona med fyrtiotvå prismor ").repeated(3));
        d->tboxBeskrivning_LostFocus();
        QVERIFY(d->labLANG_2->text().size() > 100);
        check("translations");
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join("\n")));
        QVERIFY(shown.isEmpty());
    }

    // The names over the seller and the buyer box, in both languages at the
    // dialog's own size: an ordinary name of up to 30 characters is shown
    // whole, the marks of its capitals with it; a longer one ends in "…" and
    // its tool tip shows it whole.
    void namesOverTheBoxesAreShownWhole_data()
    {
        AddLanguageRows();
    }

    void namesOverTheBoxesAreShownWhole()
    {
        QFETCH(int, language);
        gblLanguageIndex = language;
        LoadTranslations();
        // The ordinary names, with the overlong name last, each under its own customer number from
        // 201 on.
        const QList<CustomerNameParts> names = kOrdinaryNames + QList<CustomerNameParts>{kOverlongName};
        for (int i = 0; i < names.size(); ++i)
            insertCustomer(201 + i, names[i].first, names[i].last);
        frmNewObject *d = openActive();
        QStringList wrong;
        for (int i = 0; i < names.size(); ++i) {
            const QString name = names[i].whole();
            const bool overlong = i == names.size() - 1;
            const QString number = QString::number(201 + i);
            d->tboxSäljare->setText(number);
            d->tboxSäljare_KeyUp(Qt::Key_1);
            d->tboxAuktionsnr->setText(number);
            d->tboxAuktionsnr_KeyUp(Qt::Key_1);
            // Both name labels must be SteadyLabel. NameLabelFaults lists what is wrong with the
            // shown name, its marks, the "…" and the tool tip.
            for (QLabel *label : {d->labSäljare, d->labKöpare}) {
                auto *steady = qobject_cast<SteadyLabel *>(label);
                QVERIFY(steady);
                wrong << NameLabelFaults(steady, name, overlong);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QVERIFY(shown.isEmpty());
    }

    // Enter in the price box with a seller that names nobody: the refusal is
    // a real box, and afterwards the seller box has the focus with its text
    // selected, so that the number typed replaces the wrong one.
    void refusedSellerAfterARealMessageIsSelected()
    {
        frmNewObject *d = openActive();
        d->tboxBeskrivning->setText("Vas");
        d->tboxPrisIKr->setFocus();
        // Written without leaving the seller box, as the seller picker does.
        d->tboxSäljare->setText("55");
        QTest::keyClicks(d->tboxPrisIKr, "100");
        {
            RealMessageBoxes boxes;
            QTest::keyClick(d->tboxPrisIKr, Qt::Key_Return);
            QCOMPARE(boxes.texts, QStringList{"Det finns ingen kund med detta 'KundNr'"});
            QTRY_COMPARE(QApplication::focusWidget(), d->tboxSäljare);
        }
        recordMessages();
        QCOMPARE(objectCount(), 0);
        // After the real box the seller text stands selected and the box is white. The "12" typed
        // next replaces 55.
        QCOMPARE(d->tboxSäljare->selectedText(), "55");
        QCOMPARE(frmNewObject::BackColor(d->tboxSäljare), kWhite);
        QTest::keyClicks(QApplication::focusWidget(), "12");
        QCOMPARE(d->tboxSäljare->text(), "12");
        d->tboxPrisIKr->setFocus();
        // The second Return saves with seller 12 and no message.
        QTest::keyClick(d->tboxPrisIKr, Qt::Key_Return);
        QVERIFY2(shown.isEmpty(), qPrintable(shownTexts().join(" | ")));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE kundnr_sälj = '12'"), 1);
    }

    // The seller and the price stand selected however the clerk comes in,
    // a click too: after a save put the clerk back in the seller box, and
    // the click that brings the focus into the price box. What is typed
    // replaces what they held (never seller 12312 or price 2500).
    void aClickIntoTheSellerOrThePriceSelects()
    {
        frmNewObject *d = openActive();
        // The focus starts in the seller box, so the typed 12 goes there.
        TypeBriskly(d, "12");
        d->tboxBeskrivning->setText("Vas");
        d->tboxPrisIKr->setFocus();
        d->tboxPrisIKr->selectAll();
        TypeBriskly(d, "100");
        PressBriskly(d, Qt::Key_Return);
        QCOMPARE(objectCount(), 1);
        // After the save the focus returns to the seller box, and the price is back to "0".
        QTRY_COMPARE(QApplication::focusWidget(), d->tboxSäljare);
        QCOMPARE(d->tboxPrisIKr->text(), "0");

        // Clicking into the seller box selects its "12", so typing gives "123", not "12123".
        ClickBriskly(d, StartOf(d->tboxSäljare, d));
        TypeBriskly(d, "123");
        QCOMPARE(d->tboxSäljare->text(), "123");
        d->tboxBeskrivning->setText("Stol");
        // Clicking into the price box selects its "0", so typing gives 250, not 2500.
        ClickBriskly(d, StartOf(d->tboxPrisIKr, d));
        QCOMPARE(QApplication::focusWidget(), d->tboxPrisIKr);
        TypeBriskly(d, "250");
        PressBriskly(d, Qt::Key_Return);
        QVERIFY2(shown.isEmpty(), qPrintable(shownTexts().join(" | ")));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE kundnr_sälj = '123' AND pris = '250' AND "
                            "beskrivning = 'Stol'"),
                 1);
    }

    // With the tab order option ticked, Tab from the price box goes to the reserve box. Unticked,
    // it goes to the buyer box, and so does a click into the description box.
    void priceBoxHandsTheFocusToTheBuyer()
    {
        frmNewObject *d = openActive();
        d->tboxPrisIKr->setFocus();
        QTest::keyClick(d->tboxPrisIKr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d->tboxBevakninspris);
        d->checkTABOrdning->setChecked(false);
        d->tboxPrisIKr->setFocus();
        QTest::keyClick(d->tboxPrisIKr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d->tboxAuktionsnr);
        d->tboxPrisIKr->setFocus();
        QTest::mouseClick(d->tboxBeskrivning, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), d->tboxAuktionsnr);
    }

    void descriptionProposal()
    {
        insertObject(kAuction, 1, "Vas");
        insertObject(kAuction, 2, "Vagn");
        insertObject(kAuction, 3, "Stol");
        insertObject(kOther, 1, "Stolpe");
        frmNewObject *d = open();
        // "Va" is completed from this auction's descriptions, either Vas or Vagn. The added
        // letters stand selected from position 2, so the next key replaces them.
        QTest::keyClicks(d->tboxBeskrivning, "Va");
        const QString text = d->tboxBeskrivning->text();
        QVERIFY2(text == "Vas" || text == "Vagn", qPrintable(text));
        QCOMPARE(d->tboxBeskrivning->selectionStart(), 2);
        QCOMPARE(d->tboxBeskrivning->selectedText(), text.mid(2));

        // After a backspace no proposal until another key is typed.
        d->tboxBeskrivning->clear();
        QTest::keyClicks(d->tboxBeskrivning, "St");
        // The test expects "Stol" here, not the other auction's "Stolpe".
        QCOMPARE(d->tboxBeskrivning->text(), QString("Stol"));
        // The first Backspace removes only the selected proposal. The second removes a letter and
        // proposes nothing.
        QTest::keyClick(d->tboxBeskrivning, Qt::Key_Backspace);
        QCOMPARE(d->tboxBeskrivning->text(), QString("St"));
        QTest::keyClick(d->tboxBeskrivning, Qt::Key_Backspace);
        QCOMPARE(d->tboxBeskrivning->text(), QString("S"));

        // Patterns are letters; apostrophes and an unticked option stop it.
        for (const QString &typed : {QString("%"), QString("_a"), QString("S'")}) {
            d->tboxBeskrivning->clear();
            QTest::keyClicks(d->tboxBeskrivning, typed);
            QCOMPARE(d->tboxBeskrivning->text(), typed);
        }
        d->CheckBeskrivning->setChecked(false);
        d->tboxBeskrivning->clear();
        QTest::keyClicks(d->tboxBeskrivning, "Va");
        QCOMPARE(d->tboxBeskrivning->text(), QString("Va"));
        QVERIFY(shown.isEmpty());
    }

    void dictionaryCheckAsksForEachMissingWord()
    {
        // Two dictionary words with five languages each. LANG_1 is the word looked up, and
        // labLANG_2 to labLANG_5 show LANG_2 to LANG_5.
        ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES ('blå', 'blue', 'blau', 'bleu', 'sininen')");
        ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES ('vas', 'vase', 'Vase', 'vase', 'maljakko')");
        QStringList opened;
        // The real add-word window is replaced with a recorder. The old opener is put back right
        // after the call, before any check can end the test.
        const auto restore = frmNewObject::AddWordOpener;
        frmNewObject::AddWordOpener = [&](const QString &word) { opened << word; };
        frmNewObject *d = open();
        d->checkOrdlista->setChecked(true);
        d->tboxBeskrivning->setText("  blå  Karl's vas 12 stol 1,5 ");
        // Yes for the first missing word, No for the second.
        answers = {QMessageBox::Yes, QMessageBox::No};
        d->tboxBeskrivning_LostFocus();
        frmNewObject::AddWordOpener = restore;

        // Leaving the description trims the outer blanks and drops the apostrophe, "Karl's"
        // becoming "Karls". The double blank inside is kept.
        QCOMPARE(d->tboxBeskrivning->text(), QString("blå  Karls vas 12 stol 1,5"));
        // Only Karls and stol are asked about. blå and vas are in the dictionary, and the numbers
        // 12 and 1,5 are skipped.
        QCOMPARE(shownTexts(), QStringList({"Ordet \"Karls\" saknas i ordlistan. Vill du lägga till ordet?",
                                            "Ordet \"stol\" saknas i ordlistan. Vill du lägga till ordet?"}));
        QCOMPARE(shown[0].message.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(int(shown[0].message.icon), int(QMessageBox::NoIcon));
        // Only the word answered Yes opens the add-word window.
        QCOMPARE(opened, QStringList{"Karls"});
        // The preview replaces known words, starts with a capital letter, keeps unknown words and
        // the double blank, and ends with a blank.
        QCOMPARE(d->labLANG_2->text(), QString("Blue  Karls vase 12 stol 1,5 "));
        QCOMPARE(d->labLANG_3->text(), QString("Blau  Karls Vase 12 stol 1,5 "));
        QCOMPARE(d->labLANG_5->text(), QString("Sininen  Karls maljakko 12 stol 1,5 "));

        // Without the option nothing is asked; the preview is filled all the same.
        shown.clear();
        d->checkOrdlista->setChecked(false);
        d->tboxBeskrivning->setText("stol vas");
        d->tboxBeskrivning_LostFocus();
        QVERIFY(shown.isEmpty());
        // Without the check no question is asked, and the preview still replaces "vas".
        QCOMPARE(d->labLANG_4->text(), QString("Stol vase "));
    }

    void addWordWindowFromTheDictionaryCheck()
    {
        frmNewObject *d = open();
        d->checkOrdlista->setChecked(true);
        d->tboxBeskrivning->setText("byrå");
        answers = {QMessageBox::Yes};
        QString wordShown;
        // The call below blocks while the modal add-word window is open, so a timer checks every
        // 10 ms for it. The timer then fills in an English word and confirms.
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            auto *window = qobject_cast<frmSprakLaggTill *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            timer.stop();
            wordShown = window->tboxLANG_1->text();
            window->tboxLANG_2->setText("chest of drawers");
            window->Command1_Click();
        });
        timer.start(10);
        d->tboxBeskrivning_LostFocus();
        QCOMPARE(wordShown, QString("byrå"));
        // The window stored the new word in språk, and the preview made right after it already
        // uses it.
        QCOMPARE(QueryCount("SELECT count(*) FROM språk WHERE LANG_1 = 'byrå' AND LANG_2 = 'chest of drawers'"), 1);
        // The preview already uses the new word.
        QCOMPARE(d->labLANG_2->text(), QString("Chest of drawers "));
    }

    void sellerPickerFillsTheSellerBox()
    {
        frmNewObject *d = open();
        // The picker opens, the dialog is disabled while it is open, and gblCallingForm points
        // back to the dialog.
        d->Command15_Click();
        QVERIFY(!d->isEnabled());
        QCOMPARE(gblCallingForm.data(), d);
        frmSaljare *picker = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<frmSaljare *>(w))
                picker = p;
        QVERIFY(picker && picker->isVisible());
        // Row 1 of the picker is customer 123. Choosing it fills the seller box and enables the
        // dialog again.
        picker->List1->setCurrentRow(1);
        picker->Command2_Click();
        QCOMPARE(d->tboxSäljare->text(), QString("123"));
        QVERIFY(d->isEnabled());
    }

    void helpText()
    {
        frmNewObject *d = open();
        // Picture9 shows the help text as an information box. Label13 opens the dictionary editor
        // through DictionaryEditorOpener.
        QTest::mouseClick(d->Picture9, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].message.text.startsWith("För att kunna spara ett objekt"));
        QCOMPARE(int(shown[0].message.icon), int(QMessageBox::Information));
        int opened = 0;
        frmNewObject::DictionaryEditorOpener = [&] { ++opened; };
        QTest::mouseClick(d->Label13, Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

    void englishMessages()
    {
        // Language 2 gives the English captions and messages.
        gblLanguageIndex = 2;
        LoadTranslations();
        frmNewObject *d = filled();
        QCOMPARE(d->Command2->text(), QString("Save/next object..."));
        d->TboxObjektnr->setText("x");
        d->Command2_Click();
        d->checkOrdlista->setChecked(true);
        d->tboxBeskrivning->setText("zzz");
        // Ok answers the number refusal, and No answers the dictionary question.
        answers = {QMessageBox::Ok, QMessageBox::No};
        d->tboxBeskrivning_LostFocus();
        // Swedish is loaded again before the comparison, so even a failing comparison leaves
        // Swedish for the following tests.
        gblLanguageIndex = 1;
        LoadTranslations();
        QCOMPARE(shownTexts(), QStringList({"The object number must be numeric. Use decimal numbers for A,B,C "
                                            "numbers. E.g. 10,1",
                                            "The word \"zzz\" is missing from the word list. Do you want to add "
                                            "the word?"}));
    }
};

// Creates the application object and runs each private slot in turn, with init before and cleanup
// after each test.
QTEST_MAIN(NewObjectTest)
#include "test_new_object.moc"
