// The label window on a real database, printing to PDF files read back with
// poppler: the interval and its refusals, copies grouped per object, the
// lines of a label (number, start price, wrapped description, free text),
// the orientation, the settings kept by "Spara/stäng", and the new-object
// dialog's label step.

#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/WidgetTestSupport.h"

#include "klubbix/objects/frmAddObject.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/payments/frmEtiketter.h"
#include "platform/ui/PagePrinter.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/FocusTextBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace klubbix;
using namespace ov;

namespace {

// The first pass deletes the objects already queued for deletion; processing events can queue more
// (a window closing as it is torn down), which the second pass deletes, so no window closed by one
// test is still found through Existing() or Instance() by the next.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The fields below are shared by every test. The printer dialog hook reads and writes them, and
// init() resets those that one test may change for the next.
class LabelsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Records each message box the window shows. cleanup() fails a test that leaves one of them
    // unanswered.
    Messages messages;
    // Holds every PDF printed in the run and lives as long as the test object.
    QTemporaryDir out;
    // The file the last printer dialog chose. init() clears it, so a test that opens no dialog
    // finds no file under it.
    QString pdfPath;
    // Numbers the PDF files and is never reset, so each print in the run gets a new name:
    // labels1.pdf, labels2.pdf and so on. A file from an earlier test therefore can never pass for
    // this test's print.
    int printed = 0;
    // The copy count the dialog hands to the printer; init() sets it back to one.
    int copies = 1;
    // When true the dialog answers as cancelled, so the window must print nothing.
    bool cancel = false;
    // Counts the printer dialogs opened in the current test.
    int dialogs = 0;

    // Loads the label window and shows it, as the tests drive its boxes and buttons on a visible
    // window.
    frmEtiketter *open()
    {
        frmEtiketter *w = frmEtiketter::Load();
        w->show();
        return w;
    }

    // The first line of each page: the object numbers, label by label.
    QStringList labelNumbers()
    {
        // Each label is a page of its own, so the first line of each page gives the label order.
        // With three copies of 12 and 12,1 that is six pages.
        QStringList numbers;
        const int pages = pdf::PageCount(pdfPath);
        for (int page = 1; page <= pages; ++page)
            numbers << pdf::TextLines(pdfPath, page).value(0).trimmed();
        return numbers;
    }

    // The printed lines of a label, trimmed.
    QStringList labelLines(int page = 1)
    {
        // Every line of one page, the number first, so a test can compare a whole label.
        QStringList lines;
        for (const QString &line : pdf::TextLines(pdfPath, page))
            lines << line.trimmed();
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database is opened with its settings loaded, which is where the window reads its
        // free text, width and orientation.
        QVERIFY(OpenTranslatedDatabase(env, SettingsFile::Loaded));
        // Installed once for the whole run; init() only clears what was recorded.
        messages.install();
        // The printer dialog: a PDF file of its own for each print, with the
        // copies the test chose.
        SetPrinterDialog([this](QPrinter &printer, QWidget *) {
            // The hook names a fresh PDF and prints to it before it sets the copy count. It
            // returns false when cancel is set, as a cancelled dialog would.
            ++dialogs;
            pdfPath = out.filePath(QStringLiteral("labels%1.pdf").arg(++printed));
            pdf::PrintToPdf(printer, pdfPath);
            printer.setCopyCount(copies);
            return !cancel;
        });
    }

    void init()
    {
        // Each test starts from the same tables, auction and stored settings: free text
        // "Auktionshuset", width 30 and portrait. SaveSettings() is needed because the window
        // reads the stored values when it opens.
        emptyTables();
        openAuction();
        restartLog(env);
        messages.clear();
        copies = 1;
        cancel = false;
        dialogs = 0;
        pdfPath.clear();
        gblSettings.PrintFontName.clear();
        gblSettings.LabelFreeText = QStringLiteral("Auktionshuset");
        gblSettings.LabelMaxChars = QStringLiteral("30");
        gblSettings.LabelLandscape = 0;
        QVERIFY(SaveSettings());
        // Objects 12,1 and 12,25 lie between the whole numbers 12 and 13. Only 12 has a start
        // price.
        insertObject(11, {{"beskrivning", "Elva"}});
        insertObject(12, {{"beskrivning", "Tolv"}, {"utropspris", "6000"}});
        insertObject(12.1, {{"beskrivning", "Tolv ett"}});
        insertObject(12.25, {{"beskrivning", "Tolv tjugofem"}});
        insertObject(13, {{"beskrivning", "Tretton"}});
        insertObject(14, {{"beskrivning", "Fjorton"}});
        // A twelve in another auction must never be printed. The intervals test expects "12" once
        // only.
        insertObject(12, {{"beskrivning", "Annan auktions tolva"}}, kOther);
    }

    void cleanup()
    {
        // Makes the new-object dialog print through the label window again before the next test.
        frmNewObject::LabelPrinter = &frmEtiketter::PrintLabelOf;
        // Every window a test may have opened is closed, and then deleted by processDeletes().
        if (frmNewObject *d = frmNewObject::Instance())
            d->close();
        if (frmEtiketter *w = frmEtiketter::Existing())
            w->close();
        if (frmAddObject *w = frmAddObject::Instance())
            w->close();
        processDeletes();
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join("; ")));
    }

    // An empty "to" prints the lower number alone, without its sub-numbers. A whole-number
    // interval takes the decimals between its ends. Blanks around the numbers are ignored.
    void intervals_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("one number alone, no sub-numbers") << "12" << "" << QStringList{"12"};
        QTest::newRow("whole numbers with the sub-numbers between")
            << "12" << "13" << QStringList{"12", "12,1", "12,25", "13"};
        QTest::newRow("decimals") << "12,1" << "12,3" << QStringList{"12,1", "12,25"};
        QTest::newRow("blanks around") << " 13 " << " 14 " << QStringList{"13", "14"};
    }
    void intervals()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QStringList, labels);
        frmEtiketter *w = open();
        w->tboxInterLow->setText(low);
        w->tboxInterHigh->setText(high);
        // Clicking goes through the button's signal; the other tests call the slot directly.
        w->Command2->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(labelNumbers(), labels);
        // Printing leaves the window open and its boxes as they were.
        QVERIFY(w->isVisible());
        QCOMPARE(w->tboxInterLow->text(), low);
    }

    void refusedIntervals_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // The same text appears in each refusal, but the icon differs: only a "to" below the
        // "from" in whole numbers shows no icon.
        const QString invalid = "Det intervall du angett är ogiltigt";
        QTest::newRow("from empty") << "" << "13" << invalid << int(QMessageBox::Information);
        QTest::newRow("below in whole numbers") << "5" << "4,9" << invalid << int(QMessageBox::NoIcon);
        QTest::newRow("text in from") << "tolv" << "" << invalid << int(QMessageBox::Information);
        QTest::newRow("text in to") << "12" << "x" << invalid << int(QMessageBox::Information);
        QTest::newRow("a point is no decimal sign") << "12.1" << "" << invalid << int(QMessageBox::Information);
        // Both ends have the whole part 12, so the interval passes. No object lies between them,
        // though, so nothing is printed and no message is shown.
        QTest::newRow("backwards inside a number: passes, no label") << "12,5" << "12,2" << "" << 0;
        QTest::newRow("no object in the interval") << "50" << "60" << "" << 0;
    }
    void refusedIntervals()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, message);
        QFETCH(int, icon);
        frmEtiketter *w = open();
        w->tboxInterLow->setText(low);
        w->tboxInterHigh->setText(high);
        w->Command2_Click();
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(int(messages.shown[0].icon), icon);
            QCOMPARE(messages.shown[0].title, QString());
        }
        QVERIFY(!QFile::exists(pdfPath));
    }

    void copiesAreGroupedPerObject()
    {
        // The printer is asked for three copies. The expected order keeps each object's copies
        // together instead of repeating the whole run.
        copies = 3;
        frmEtiketter *w = open();
        w->tboxInterLow->setText("12");
        w->tboxInterHigh->setText("12,1");
        w->Command2_Click();
        QCOMPARE(labelNumbers(), (QStringList{"12", "12", "12", "12,1", "12,1", "12,1"}));
    }

    void linesOfALabel()
    {
        // The width of 10 wraps the description into two lines. "Pqrs" is not among the expected
        // lines.
        ExecOrFail("UPDATE objekt SET beskrivning = ? WHERE objektnr = 12 AND auktionsnamn = ?",
                   {"Abcd Efg H Ijkl Mno Pqrs", kAuction});
        frmEtiketter *w = open();
        w->tboxAntalTecken->setText("10");
        w->tboxInterLow->setText("12");
        w->Command2_Click();
        // Number, start price, the description at the width, the free text.
        QCOMPARE(labelLines(), (QStringList{"12", "Utropspris: 6000:-", "Abcd Efg", "H Ijkl Mno", "Auktionshuset"}));
        // With PrintFontName cleared in init(), the label is printed in the bold and regular
        // LiberationMono fonts.
        const QStringList fonts = pdf::Fonts(pdfPath);
        QVERIFY2(fonts.contains("LiberationMono-Bold") && fonts.contains("LiberationMono"), qPrintable(fonts.join(",")));

        // Wide enough: one line. No start price: no price line.
        w->tboxAntalTecken->setText("30");
        w->tboxInterLow->setText("13");
        w->Command2_Click();
        QCOMPARE(labelLines(), (QStringList{"13", "Tretton", "Auktionshuset"}));
    }

    // A word longer than the width is cut at the width: "Silverkaffekanna" at 8 gives "Silverka"
    // and "ffekanna". mid(1, 2) skips the number line; 13 has no start price line.
    void aLongWordIsBrokenHard()
    {
        ExecOrFail("UPDATE objekt SET beskrivning = ? WHERE objektnr = 13", {"Silverkaffekanna med lock"});
        frmEtiketter *w = open();
        w->tboxAntalTecken->setText("8");
        w->tboxInterLow->setText("13");
        w->Command2_Click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(labelLines().mid(1, 2), (QStringList{"Silverka", "ffekanna"}));
    }

    void freeTextLine_data()
    {
        QTest::addColumn<QString>("freeText");
        QTest::addColumn<bool>("printed");
        QTest::newRow("a text") << "Auktionshuset AB" << true;
        // The box's prompt text counts as no text, as do empty and blank boxes.
        QTest::newRow("the prompt") << "Valfri text..." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
    }
    void freeTextLine()
    {
        QFETCH(QString, freeText);
        QFETCH(bool, printed);
        frmEtiketter *w = open();
        w->tboxValfriText->setText(freeText);
        w->tboxInterLow->setText("14");
        w->Command2_Click();
        QStringList expected{"14", "Fjorton"};
        if (printed)
            expected << freeText;
        QCOMPARE(labelLines(), expected);
    }

    // Zero and a decimal are refused like text, with the same message.
    void widthMustBeANumber_data()
    {
        QTest::addColumn<QString>("width");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("text") << "tio";
        QTest::newRow("decimal") << "5,5";
    }
    void widthMustBeANumber()
    {
        QFETCH(QString, width);
        frmEtiketter *w = open();
        w->tboxAntalTecken->setText(width);
        w->tboxInterLow->setText("12");
        w->Command2_Click();
        QCOMPARE(messages.texts(), QStringList{"Du måste ange en siffra som maxlängd"});
        QVERIFY(!QFile::exists(pdfPath));
        // "Standard" puts in a width that prints.
        messages.clear();
        // "Standard" writes 50 into the width box, and the same interval then prints.
        w->Command3->click();
        QCOMPARE(w->tboxAntalTecken->text(), QString("50"));
        w->Command2_Click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(labelNumbers(), QStringList{"12"});
    }

    // When the width box loses focus, the free-text box takes the width as its maximum length.
    // Text already typed is not cut, and a width that is not a number gets a Critical message.
    void widthBoxLimitsTheFreeText()
    {
        frmEtiketter *w = open();
        w->tboxValfriText->setText("Huset");
        w->tboxAntalTecken->setText("8");
        w->tboxAntalTecken_LostFocus();
        QCOMPARE(w->tboxValfriText->maxLength(), 8);
        // What is typed already stays whole.
        w->tboxAntalTecken->setText("50");
        w->tboxAntalTecken_LostFocus();
        w->tboxValfriText->setText("Auktionshuset i stan");
        w->tboxAntalTecken->setText("8");
        w->tboxAntalTecken_LostFocus();
        QCOMPARE(w->tboxValfriText->text(), QString("Auktionshuset i stan"));
        w->tboxAntalTecken->setText("x");
        w->tboxAntalTecken_LostFocus();
        QCOMPARE(messages.texts(), QStringList{"Du måste ange en siffra som maxlängd"});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
    }

    void orientation_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }
    void orientation()
    {
        QFETCH(bool, landscape);
        frmEtiketter *w = open();
        (landscape ? w->Option2 : w->Option1)->setChecked(true);
        w->tboxInterLow->setText("12");
        w->Command2_Click();
        // The orientation is read back from the PDF's page size, since a landscape page is wider
        // than it is high.
        const QSizeF size = pdf::PageSize(pdfPath);
        QCOMPARE(size.width() > size.height(), landscape);
    }

    void cancelledDialogPrintsNothing()
    {
        // The dialog opens once, no message follows and no file is written.
        cancel = true;
        frmEtiketter *w = open();
        w->tboxInterLow->setText("12");
        w->Command2_Click();
        QCOMPARE(dialogs, 1);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(!QFile::exists(pdfPath));
    }

    void settingsKeptOnlyBySaveAndClose()
    {
        // Stored values the window must show as they are: a text longer than the box's usual
        // limit, no width, and -1 for the orientation, which checks Option2.
        gblSettings.LabelFreeText = QString(120, u'a');
        gblSettings.LabelMaxChars = QString();
        gblSettings.LabelLandscape = -1;
        QVERIFY(SaveSettings());
        frmEtiketter *w = open();
        // A stored text longer than the box's usual 50 comes in whole.
        QCOMPARE(w->tboxValfriText->text(), QString(120, u'a'));
        QCOMPARE(w->tboxAntalTecken->text(), QString());
        QVERIFY(w->Option2->isChecked());
        // The interval starts at "1" with an empty "to".
        QCOMPARE(w->tboxInterLow->text(), QString("1"));
        QCOMPARE(w->tboxInterHigh->text(), QString());

        w->tboxValfriText->setText("Huset");
        w->tboxAntalTecken->setText("25");
        w->Option1->setChecked(true);
        // Closing without "Spara/stäng" stores none of the edits, so the old values load back.
        w->close();
        processDeletes();
        QVERIFY(LoadSettings());
        QCOMPARE(gblSettings.LabelFreeText.trimmed(), QString(120, u'a'));
        QCOMPARE(gblSettings.LabelLandscape, qint16(-1));

        w = open();
        w->tboxValfriText->setText("Huset");
        w->tboxAntalTecken->setText("25");
        w->Option1->setChecked(true);
        // cmdStäng_Click saves the edits and hides the window.
        w->cmdStäng_Click();
        QVERIFY(!w->isVisible());
        processDeletes();
        // gblSettings is reset first, so the values compared below can only come from storage.
        gblSettings = SettingsRecord();
        QVERIFY(LoadSettings());
        QCOMPARE(gblSettings.LabelFreeText.trimmed(), QString("Huset"));
        QCOMPARE(gblSettings.LabelMaxChars.trimmed(), QString("25"));
        QCOMPARE(gblSettings.LabelLandscape, qint16(0));
        w = open();
        QCOMPARE(w->tboxValfriText->text(), QString("Huset"));
        QCOMPARE(w->tboxAntalTecken->text(), QString("25"));
        QVERIFY(w->Option1->isChecked());
    }

    void helpIcons_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("text");
        // Each help icon shows its text as an Information message when clicked; the label is found
        // by its object name.
        QTest::newRow("Picture18")
            << "Picture18"
            << "Anger du inget 'Till intervall' skrivs bara en etikett ut. Denna utskrift är konfigurerad att "
               "användas med en etikett skrivare som behandlar en etikett som en sida, dvs endast etiketter på "
               "rullbana går att användas. Dvs, skickar du utskriften till ett vanligt A4-papper kommer du att "
               "erhålla en utskrift per sida.";
        QTest::newRow("Picture7") << "Picture7"
                                  << "Här har du tillfället att skriva in valfri information, ex-vis företagsnamn.";
    }
    void helpIcons()
    {
        QFETCH(QString, icon);
        QFETCH(QString, text);
        frmEtiketter *w = open();
        auto *label = w->findChild<ClickLabel *>(icon);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
    }

    void newObjectPrintsTheSavedObjectsLabel()
    {
        // Seller 12 must exist for the new object to be saved.
        insertCustomer(12);
        frmNewObject *d = frmNewObject::Open();
        d->TboxObjektnr->setText("20");
        d->tboxSäljare->setText("12");
        d->tboxBeskrivning->setText("Nytt objekt");
        d->tboxPrisIKr->setText("0");
        d->tboxUtropspris->setText("500");
        // Saving opens the label window non-modal, with the new object's number as "from", and
        // prints its label at once.
        d->Command1_Click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 20"), 1);
        frmEtiketter *labels = frmEtiketter::Existing();
        QVERIFY(labels);
        QVERIFY(labels->isVisible());
        QVERIFY(!labels->isModal());
        QCOMPARE(labels->tboxInterLow->text(), QString("20"));
        QCOMPARE(labelLines(), (QStringList{"20", "Utropspris: 500:-", "Nytt objekt", "Auktionshuset"}));

        // A cancelled dialog prints nothing, also from here.
        cancel = true;
        d->TboxObjektnr->setText("21");
        d->tboxBeskrivning->setText("Nästa");
        d->Command1_Click();
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 21"), 1);
        QCOMPARE(labels->tboxInterLow->text(), QString("21"));
        QVERIFY(!QFile::exists(pdfPath));
    }

    void openedFromTheObjectList()
    {
        frmAddObject *list = frmAddObject::Load();
        list->show();
        // The label window opens from the object list's menu item, with F9 as its shortcut.
        QAction *menu = list->MenuItem("mnuEtiketter");
        QCOMPARE(menu->shortcut(), QKeySequence(Qt::Key_F9));
        bool wasModal = false;
        // The label window opens modal, so it is closed as soon as it appears and trigger()
        // returns. The list must be enabled again afterwards.
        WhenShown([] { return frmEtiketter::Existing(); },
                  [&](QWidget *w) {
                      wasModal = w->isModal();
                      w->close();
                  });
        menu->trigger();
        QVERIFY(wasModal);
        QVERIFY(list->isEnabled());
    }
};

QTEST_MAIN(LabelsTest)
#include "test_labels.moc"
