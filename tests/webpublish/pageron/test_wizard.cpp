// The wizard on a real database, offscreen: step 1's list, step 2's folder
// and name, step 3's options and their file, step 4's animation to success
// or to the failure headline, and the preview and side windows.

#include "shared/core/CurrentAuction.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/support/ShownNames.h"
#include "tests/webpublish/pageron/PageronTestSupport.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frm1.h"
#include "webpublish/pageron/frm2.h"
#include "webpublish/pageron/frm3.h"
#include "webpublish/pageron/frm4.h"
#include "webpublish/pageron/frmAboutBox.h"
#include "webpublish/pageron/frmBrowse.h"
#include "webpublish/pageron/frmHTMLkod.h"
#include "webpublish/pageron/frmUtformning.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace pageron;
using namespace pageron_test;

namespace {

// Runs the animation by hand (the real timer is stopped) until `ticks` ticks
// have run in all. The real timer may have ticked once already: step 3 lets
// the events run after showing step 4, and a slow machine takes longer than
// one interval to write the page.
void tickTo(frm4 *step4, int ticks)
{
    // Stopping the real timer first keeps ticks from arriving between these calls. The loop never
    // runs backwards: a step 4 already at or past ticks is left as it is.
    step4->Timer1->stop();
    while (step4->counter() < ticks)
        step4->Timer1_Timer();
}

} // namespace

class WizardTest : public QObject
{
    Q_OBJECT

private:
    // One database and output folder serve every test in this class. It is opened in initTestCase
    // and only released in cleanupTestCase.
    std::unique_ptr<PageronWorld> world_;
    QList<ShownMessage> messages_;
    QList<int> ends_;
    // Step 1 outlives the tests: cleanup only hides it. Because it is a QPointer, it turns null if
    // the window is deleted.
    QPointer<frm1> step1_;

    QString out() const { return world_->outputFolder(); }

    // Step 1 with its list, then "Nästa >>" to step 2.
    frm2 *toStep2()
    {
        // Step 1 is created and loaded only once. Later calls reuse the hidden window, together
        // with the auction it has selected.
        if (!step1_) {
            step1_ = new frm1();
            if (!step1_->Form_Load())
                return nullptr;
            step1_->show();
        }
        // Moving on hides step 1, as step2ProposesTheAuction... checks.
        step1_->cmdNext_Click();
        return shown<frm2>();
    }

    // Returns nullptr when step 2 does not appear or refuses the folder.
    frm3 *toStep3(const QString &folder, const QString &name)
    {
        frm2 *step2 = toStep2();
        if (!step2 || !step2->SetDir1Path(folder))
            return nullptr;
        step2->Text1->setText(name);
        step2->cmdNext_Click();
        return shown<frm3>();
    }

    frm4 *create(frm3 *step3)
    {
        // Command1 is "Skapa...". The page is written and step 4 shown before it returns, and the
        // timer is stopped at once so each test decides how far the animation runs.
        step3->Command1_Click();
        frm4 *step4 = shown<frm4>();
        if (step4)
            step4->Timer1->stop();
        return step4;
    }

    // Makes the page `name` in the output folder and shows its preview: the
    // browser it opened, step 4 in `step4`; nullptr where a step failed.
    frmBrowse *preview(const QString &name, frm4 *&step4)
    {
        // step4 is cleared first, so a caller can tell a failure before step 4 from one after it.
        step4 = nullptr;
        frm3 *step3 = toStep3(out(), name);
        if (!step3)
            return nullptr;
        step4 = create(step3);
        if (!step4)
            return nullptr;
        // Tick 8 is the point where the preview button is enabled.
        tickTo(step4, 8);
        step4->Command2_Click();
        return shown<frmBrowse>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        world_ = std::make_unique<PageronWorld>();
        QVERIFY(world_->open());
        QVERIFY(QDir().mkpath(out()));
        // Three auctions with distinct dates let step 1's newest-first order be checked. Only
        // kAuction gets the fixture objects.
        AddAuction(QStringLiteral("Höstauktion"), QStringLiteral("2023-10-01"));
        AddAuction(kAuction, QStringLiteral("2024-05-01"));
        AddAuction(QStringLiteral("Nyårsauktion"), QStringLiteral("2024-12-31"));
        for (const FixtureObject &object : FixtureObjects())
            AddObject(kAuction, object);
        AddFixtureDictionary();
        // Names languages 2 and 3 for step 3's options. The fourth option has no name and shows
        // "Språk 3".
        ExecOrFail(QStringLiteral("UPDATE \"inställningar\" SET LANG_2_DEF = 'English', LANG_3_DEF = 'Deutsch'"));
    }

    void init()
    {
        messages_.clear();
        ends_.clear();
        RecordMessages(messages_);
        SetProgramEndHandler([this](int code) { ends_ << code; });
    }

    void cleanup()
    {
        // Every other window is scheduled for deletion and then deleted at once by sending the
        // deferred-delete events. That way shown<...>() in the next test finds only its own
        // windows. Step 1 is kept and only hidden.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != step1_.data())
                window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (step1_)
            step1_->hide();
    }

    void cleanupTestCase()
    {
        // Deleting a null QPointer does nothing, so this also holds when step 1 has already gone.
        delete step1_;
        CloseWebSettings();
        SetMessageHook({});
        SetProgramEndHandler({});
        world_.reset();
    }

    void step1ListsTheNewestFirstAndSelectsIt()
    {
        // A local step 1 on the stack, separate from step1_, so that this test leaves no window
        // behind.
        frm1 step1;
        QVERIFY(step1.Form_Load());
        QStringList names;
        for (int i = 0; i < step1.lstGammalAuktion->count(); ++i)
            names << step1.lstGammalAuktion->item(i)->text();
        // Newest first by date, with row 0 selected.
        QCOMPARE(names, QStringList({"Nyårsauktion", kAuction, "Höstauktion"}));
        QCOMPARE(step1.lstGammalAuktion->currentRow(), 0);

        step1.cmdInfo_Click();
        frmAboutBox *about = shown<frmAboutBox>();
        QVERIFY(about);
        QVERIFY(about->lblVersion->text().startsWith(QStringLiteral("Version ")));
        QVERIFY(ends_.isEmpty());
        // Cancel ends the program with code 0 through the handler from init. Opening the about box
        // ended nothing.
        step1.cmdCancel_Click();
        QCOMPARE(ends_, QList<int>({0}));
    }

    void step2ProposesTheAuctionAndGoingBackFromStep3EmptiesTheName()
    {
        // step1_ is set here, so toStep2 skips its own creation and moves on from row 1, which is
        // kAuction.
        step1_ = new frm1();
        QVERIFY(step1_->Form_Load());
        step1_->lstGammalAuktion->setCurrentRow(1);
        frm2 *step2 = toStep2();
        QVERIFY(step2);
        QVERIFY(!step1_->isVisible());
        QCOMPARE(gblCurrentAuction, kAuction);
        // Step 2 proposes the chosen auction's name as the file name.
        QCOMPARE(step2->Text1->text(), kAuction);

        QVERIFY(step2->SetDir1Path(out()));
        step2->Text1->setText(QStringLiteral("sida.HTML"));
        step2->cmdNext_Click();
        frm3 *step3 = shown<frm3>();
        QVERIFY(step3);
        // The folder and name are joined as typed. A name that already ends in ".HTML" gets no
        // further extension, while "klar" later becomes klar.html.
        QCOMPARE(gblPageOptions.OutputPath, out() + QStringLiteral("/sida.HTML"));

        // Going back from step 3 shows step 2 with an empty name.
        step3->Command3_Click();
        frm2 *again = shown<frm2>();
        QVERIFY(again);
        QVERIFY(again->Text1->text().isEmpty());
        // Nothing was saved yet: the folder chosen is forgotten.
        QVERIFY(again->Dir1Path() != out());
        // Back from step 2 shows the hidden step 1 again, without ending the program.
        again->cmdBack_Click();
        QVERIFY(step1_->isVisible());
        QVERIFY(ends_.isEmpty());
    }

    void aFileNameCannotLeaveTheChosenFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "../../ut";
        QTest::newRow("absolute") << "/tmp/x";
    }
    // A name with "/" is refused with a single message. Step 2 stays shown and step 3 never
    // appears.
    void aFileNameCannotLeaveTheChosenFolder()
    {
        QFETCH(QString, name);
        frm2 *step2 = toStep2();
        QVERIFY(step2);
        QVERIFY(step2->SetDir1Path(out()));
        step2->Text1->setText(name);
        step2->cmdNext_Click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("Filnamnet får inte innehålla \"/\"."));
        QVERIFY(!shown<frm3>());
        QCOMPARE(shown<frm2>(), step2);
    }

    void anEmptyNameGivesDotHtml()
    {
        frm3 *step3 = toStep3(out(), QString());
        QVERIFY(step3);
        // An empty name still gets the ".html" ending, so the page would be the hidden file
        // ".html" in the folder.
        QCOMPARE(gblPageOptions.OutputPath, out() + QStringLiteral("/.html"));
    }

    void anUnreadableDriveIsRefused()
    {
        frm2 *step2 = toStep2();
        QVERIFY(step2);
        const QString folder = step2->Dir1Path();
        const QString drive = step2->Drive1->currentText();
        // A drive entry that does not exist is added and chosen, and the change is then run by
        // hand.
        step2->Drive1->addItem(QStringLiteral("/finns/inte"));
        step2->Drive1->setCurrentText(QStringLiteral("/finns/inte"));
        step2->Drive1_Change();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("Åtkomst nekas till /finns/inte"));
        QCOMPARE(messages_[0].title, QStringLiteral("FEL"));
        // After the refusal, titled "FEL", both the folder and the drive box are back to what they
        // were.
        QCOMPARE(step2->Dir1Path(), folder);
        QCOMPARE(step2->Drive1->currentText(), drive);
    }

    void step3ShowsTheDesignValuesAndTheLanguageNames()
    {
        frm3 *step3 = toStep3(out(), QStringLiteral("design"));
        QVERIFY(step3);
        // Without saved values, step 3 shows the design defaults: width 100, no column colour, and
        // the boxes as checked here.
        QCOMPARE(step3->Text1->text(), QStringLiteral("100"));
        QVERIFY(step3->tboxColColor->text().isEmpty());
        QVERIFY(step3->chkSlutresultatLista->isChecked());
        QVERIFY(!step3->chkUtropsPris->isChecked());
        QVERIFY(step3->Check2->isChecked());
        QVERIFY(step3->Check1->isChecked());
        QVERIFY(step3->Option[0]->isChecked());
        QCOMPARE(step3->Option[1]->text(), QStringLiteral("English"));
        QCOMPARE(step3->Option[2]->text(), QStringLiteral("Deutsch"));
        QCOMPARE(step3->Option[3]->text(), QStringLiteral("Språk 3"));
        // Option i selects language i + 1: Option[2] gives "LANG_3" and Option[0] gives "LANG_1".
        step3->Option[2]->click();
        QCOMPARE(step3->DescriptionLanguage(), QStringLiteral("LANG_3"));
        step3->Option[0]->click();
        QCOMPARE(step3->DescriptionLanguage(), QStringLiteral("LANG_1"));
    }

    void typedColoursTurnThePreview()
    {
        frm3 *step3 = toStep3(out(), QStringLiteral("farg"));
        QVERIFY(step3);
        struct Case { const char *text; QColor expected; };
        // The cases run in order and each depends on the one before. Text that is not a colour,
        // such as "zz" or the eight-digit "#12345678", leaves the green of the previous case. "FF"
        // is blue and empty text is white, matching HtmlToColor.
        const Case cases[] = {
            {"#00FF00", QColor(0, 255, 0)}, {"zz", QColor(0, 255, 0)}, {"FF", QColor(0, 0, 255)},
            {"", QColor(255, 255, 255)},    {"00FF00", QColor(0, 255, 0)}, {"#12345678", QColor(0, 255, 0)},
        };
        for (const Case &c : cases) {
            step3->tboxColColor->setText(QString::fromLatin1(c.text));
            QCOMPARE(PreviewColor(step3->Shape1), c.expected);
        }
    }

    void theColourDialogSetsTheBoxAndCancelChangesNothing()
    {
        frm3 *step3 = toStep3(out(), QStringLiteral("dialog"));
        QVERIFY(step3);
        step3->tboxTextColor->setText(QStringLiteral("#123456"));
        // The colour dialog blocks inside the click, so its answer is set up before the click and
        // given once the dialog is shown.
        WhenShown([] { return shown<QColorDialog>(); }, [](QWidget *dialog) { static_cast<QColorDialog *>(dialog)->reject(); });
        step3->cmdTextColor_Click();
        // A rejected dialog leaves both the text and its preview as they were.
        QCOMPARE(step3->tboxTextColor->text(), QStringLiteral("#123456"));
        QCOMPARE(PreviewColor(step3->Shape2), QColor(0x12, 0x34, 0x56));

        WhenShown([] { return shown<QColorDialog>(); }, [](QWidget *widget) {
            auto *dialog = static_cast<QColorDialog *>(widget);
            dialog->setCurrentColor(QColor(5, 0, 0));
            dialog->accept();
        });
        step3->cmdColColor_Click();
        // The chosen colour comes back as "#RRGGBB" text: red 5 gives "#050000".
        QCOMPARE(step3->tboxColColor->text(), QStringLiteral("#050000"));
        QCOMPARE(PreviewColor(step3->Shape1), QColor(5, 0, 0));

        step3->Command4_Click();
        frmUtformning *sketch = shown<frmUtformning>();
        QVERIFY(sketch);
        // The sketch's column headers take the column colour as their background and the text
        // colour for their text.
        for (QLabel *header : {sketch->lblObjektnr, sketch->lblObjektbeskrivning}) {
            QCOMPARE(header->palette().color(QPalette::Window), QColor(5, 0, 0));
            QCOMPARE(header->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
        }
    }

    // "Skapa..." saves the values, writes the page and runs step 4 to its end.
    void createSavesWritesAndEndsInTheSuccessHeadline()
    {
        frm3 *step3 = toStep3(out(), QStringLiteral("klar"));
        QVERIFY(step3);
        step3->Text2->setText(QStringLiteral("Växjö"));
        // The message's line break is typed as "\n". The page text checked below holds it as
        // "\r\n".
        step3->Text4->setPlainText(QStringLiteral("rad 1\nrad 2"));
        step3->tboxColColor->setText(QStringLiteral("#FF0000"));
        step3->Check2->setChecked(false);
        step3->chkUtropsPris->setChecked(true);
        step3->Option[1]->click();
        frm4 *step4 = create(step3);
        QVERIFY(step4);
        // Reports the first message's text if any was shown. value(0) is an empty message when
        // none was.
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
        QCOMPARE(step4->result(), PageResult::Written);
        QVERIFY(!shown<frm3>());
        const QString path = out() + QStringLiteral("/klar.html");
        QVERIFY(QFile::exists(path));
        QVERIFY(gblPageOptions.PageText.contains(QStringLiteral("rad 1\r\nrad 2")));
        QVERIFY(gblPageOptions.PageText.contains(QStringLiteral("Ancient red chair ")));
        // Step 4's box shows the page text with "\r\n" turned back into "\n".
        QCOMPARE(step4->Text1->toPlainText(), QString(gblPageOptions.PageText).replace("\r\n", "\n"));
        QCOMPARE(step4->Label5->text(), QStringLiteral("Skapar HTML-sida......vänta!"));

        tickTo(step4, 1);
        QVERIFY(!step4->lblLine[0]->isVisibleTo(step4));
        tickTo(step4, 6);
        QVERIFY(step4->lblLine[4]->isVisibleTo(step4));
        QCOMPARE(step4->lblLine[4]->text(), QStringLiteral("Sidan sparas på: ") + path);
        QCOMPARE(step4->shpLight[4]->color(), QColor(0, 255, 0));
        QVERIFY(!step4->lblLine[5]->isVisibleTo(step4));
        QVERIFY(!step4->Command3->isEnabled());
        tickTo(step4, 8);
        QCOMPARE(step4->Label5->text(), QStringLiteral("HTML-sida klar!"));
        for (int i = 0; i < frm4::kLines; ++i) {
            QCOMPARE(step4->shpLight[i]->color(), QColor(192, 192, 192));
            QVERIFY(!step4->lblLine[i]->isEnabled());
        }
        for (QPushButton *button : {step4->Command1, step4->Command2, step4->Command3})
            QVERIFY(button->isEnabled());
        // After tick 8 the headline blinks: blank at 9, back at 10, blank at 19. At 20 it reads
        // the final text, and the counter stays at 20.
        tickTo(step4, 9);
        QVERIFY(step4->Label5->text().isEmpty());
        tickTo(step4, 10);
        QCOMPARE(step4->Label5->text(), QStringLiteral("HTML-sida klar!"));
        tickTo(step4, 19);
        QVERIFY(step4->Label5->text().isEmpty());
        tickTo(step4, 20);
        QCOMPARE(step4->Label5->text(), QStringLiteral("HTML-sida klar! Programmet kan avslutas."));
        QCOMPARE(step4->counter(), 20);

        // The next visit of step 2 opens on the saved folder, and step 3
        // restores the saved values.
        frm3 *next = toStep3(out(), QStringLiteral("igen"));
        // Place, message, colour and the two boxes come back from the saved settings, and the
        // column colour's preview turns red again.
        QVERIFY(next);
        QCOMPARE(next->Text2->text(), QStringLiteral("Växjö"));
        QCOMPARE(next->Text4->toPlainText(), QStringLiteral("rad 1\nrad 2"));
        QCOMPARE(next->tboxColColor->text(), QStringLiteral("#FF0000"));
        QCOMPARE(PreviewColor(next->Shape1), QColor(255, 0, 0));
        QVERIFY(!next->Check2->isChecked());
        QVERIFY(next->chkUtropsPris->isChecked());
        // Not saved: the list option and the language start anew.
        QVERIFY(next->Option[0]->isChecked());
        next->Command3_Click();
        // Going back to step 2 opens it on the folder saved by the earlier "Skapa...".
        QCOMPARE(shown<frm2>()->Dir1Path(), out());
    }

    // A value webcheck.ini cannot keep as typed stops "Skapa...": nothing
    // saved, no page; the box is named.
    void valuesTheFileCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Characters outside Windows-1252 cannot be stored. The message quotes the first such
        // character and the field's label.
        QTest::newRow("place outside the code page")
            << "Text2" << "Gdańsk" << "Tecknet \"ń\" i fältet Plats kan inte sparas.";
        QTest::newRow("message in another script")
            << "Text4" << "Välkommen\n東京" << "Tecknet \"東\" i fältet Meddelande kan inte sparas.";
        QTest::newRow("colour with an emoji")
            << "tboxTextColor" << "#FF0000🙂" << "Tecknet \"🙂\" i fältet Textfärg kan inte sparas.";
    }
    void valuesTheFileCannotHoldAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        frm3 *step3 = toStep3(out(), QStringLiteral("nej"));
        QVERIFY(step3);
        // A copy taken before "Skapa...", used to show that nothing was saved.
        const WebSettings before = gblWebSettings;
        // The box is looked up by its object name, which must match the member name given in the
        // row.
        QWidget *target = step3->findChild<QWidget *>(box);
        QVERIFY(target);
        // The message box is a plain-text edit, and every other box in the rows is a line edit.
        if (auto *line = qobject_cast<QLineEdit *>(target))
            line->setText(typed);
        else
            qobject_cast<QPlainTextEdit *>(target)->setPlainText(typed);
        step3->Command1_Click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, message);
        // Step 3 stays shown. Neither step 4 nor the page file appears.
        QVERIFY(shown<frm3>());
        QVERIFY(!shown<frm4>());
        QVERIFY(!QFile::exists(out() + QStringLiteral("/nej.html")));
        QCOMPARE(gblWebSettings.PageLocation, before.PageLocation);
        QCOMPARE(gblWebSettings.PageMessage, before.PageMessage);
        QCOMPARE(gblWebSettings.HeaderTextColor, before.HeaderTextColor);
    }

    void unticedKeepSettingsRestoresTheDesignValues()
    {
        frm3 *step3 = toStep3(out(), QStringLiteral("glom"));
        QVERIFY(step3);
        step3->Text2->setText(QStringLiteral("Lund"));
        // Unticking Check1 clears KeepSettings.
        step3->Check1->setChecked(false);
        QVERIFY(create(step3));
        frm3 *next = toStep3(out(), QStringLiteral("glom2"));
        QVERIFY(next);
        // With KeepSettings off, the next step 3 shows the design defaults again.
        QVERIFY(next->Text2->text().isEmpty());
        QVERIFY(next->Check1->isChecked());
        // The values were saved all the same.
        QCOMPARE(gblWebSettings.PageLocation, QStringLiteral("Lund"));
        QCOMPARE(gblWebSettings.KeepSettings, qint16(0));
    }

    void aDeletedSavedFolderOpensTheCurrentFolderOfItsDrive()
    {
        // A subfolder is saved by creating a page there and then removed.
        const QString gone = out() + QStringLiteral("/borta");
        QVERIFY(QDir().mkpath(gone));
        frm3 *step3 = toStep3(gone, QStringLiteral("borta"));
        QVERIFY(step3);
        QVERIFY(create(step3));
        QVERIFY(QDir(gone).removeRecursively());
        frm2 *step2 = toStep2();
        QVERIFY(step2);
        // Step 2 falls back to the drive holding the output folder and opens an existing folder on
        // it, not the removed one.
        QCOMPARE(step2->Drive1->currentText(), DriveOf(out()));
        QVERIFY(step2->Dir1Path() != gone);
        QVERIFY(QDir(step2->Dir1Path()).exists());
    }

    // The list of auctions and the preview's list of addresses show the ring
    // of Å and the dots of Ä and Ö.
    void namesSeenWhole()
    {
        AddAuction(QStringLiteral("Åsunda vårauktion"), QStringLiteral("2022-05-01"));
        AddAuction(QStringLiteral("Ödeshögs höstauktion"), QStringLiteral("2022-10-01"));
        // The guard removes the two auctions when the test returns, including after a failed
        // check, so later tests see the usual list.
        auto dropAuctions = qScopeGuard([] {
            ExecOrFail(QStringLiteral("DELETE FROM auktion WHERE namn IN ('Åsunda vårauktion', 'Ödeshögs höstauktion')"));
        });
        {
            frm1 step1;
            QVERIFY(step1.Form_Load());
            step1.show();
            QVERIFY(QTest::qWaitForWindowExposed(&step1));
            // Checks that the rings and dots on Å, Ä and Ö in the step 1 list are drawn whole.
            const QStringList cut = MarksCutIn(step1.lstGammalAuktion);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        }

        frm4 *step4 = nullptr;
        frmBrowse *browser = preview(QStringLiteral("Östra"), step4);
        QVERIFY(browser);
        QVERIFY(QTest::qWaitForWindowExposed(browser));
        // A second address typed, as a user goes to another page.
        browser->cboAddress->clearEditText();
        QTest::keyClicks(browser->cboAddress->lineEdit(), out() + QStringLiteral("/Ödmark.html"));
        QTest::keyClick(browser->cboAddress->lineEdit(), Qt::Key_Return);
        // The address typed and confirmed is added beside the page's own address, giving two
        // entries.
        QCOMPARE(browser->cboAddress->count(), 2);
        const QStringList cut = MarksCutIn(browser->cboAddress);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        // Closing both windows hands control back before cleanup.
        browser->close();
        step4->close();
    }

    void previewShowsThePageAndGivesStep4BackItsInput()
    {
        frm4 *step4 = nullptr;
        frmBrowse *browser = preview(QStringLiteral("visa"), step4);
        QVERIFY(browser);
        // Step 4 is disabled while its preview is open.
        QVERIFY(!step4->isEnabled());
        const QString path = out() + QStringLiteral("/visa.html");
        QCOMPARE(browser->cboAddress->currentText(), path);
        // QTRY_COMPARE retries until the title matches or its timeout ends, because the title is
        // set once the page has loaded.
        QTRY_COMPARE(browser->windowTitle(), path);
        // Windows-1252 read back as written; markup from the database shown as text.
        const QString shownText = browser->brwWebBrowser->toPlainText();
        // The page is written in Windows-1252 and its å and ö show correctly, and the markup
        // stored in an object's text appears as text.
        QVERIFY2(shownText.contains(QStringLiteral("Ålderdomlig röd stol")), qPrintable(shownText));
        QVERIFY(shownText.contains(QStringLiteral("O'Hara <script>alert(1)</script>")));

        // Command1 in the browser shows one message saying the function is not available.
        browser->Command1_Click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("Funktionen finns för närvarande inte."));
        QCOMPARE(messages_[0].title, QStringLiteral("Funktionen saknas"));

        QTest::keyClick(browser, Qt::Key_F2);
        frmHTMLkod *code = shown<frmHTMLkod>();
        QVERIFY(code);
        // The code window shows the same page text as step 4, with "\n" line ends.
        QCOMPARE(code->Text1->toPlainText(), QString(gblPageOptions.PageText).replace("\r\n", "\n"));
        code->cmdClose->click();
        // Closing the code window enables step 4 again. Closing the browser does so too, even
        // after step 4 has been disabled once more by hand.
        QVERIFY(step4->isEnabled());
        step4->setEnabled(false);
        browser->close();
        QVERIFY(step4->isEnabled());

        // Step 4's own Command1 opens the code window and disables step 4 until it closes.
        step4->Command1_Click();
        QVERIFY(!step4->isEnabled());
        shown<frmHTMLkod>()->close();
        QVERIFY(step4->isEnabled());
        // Command3 ends the program with code 0.
        step4->Command3_Click();
        QCOMPARE(ends_, QList<int>({0}));
    }

    void aFailedPageEndsInTheFailureHeadline()
    {
        frm3 *step3 = toStep3(out(), QStringLiteral("trasig"));
        QVERIFY(step3);
        // The object table is renamed only while "Skapa..." runs, so the page fails. It is renamed
        // back at once, before any check that could return early, so the later tests find it.
        ExecOrFail(QStringLiteral("ALTER TABLE objekt RENAME TO objekt_borta"));
        frm4 *step4 = create(step3);
        ExecOrFail(QStringLiteral("ALTER TABLE objekt_borta RENAME TO objekt"));
        QVERIFY(step4);
        // A database failure gives PageFailed and exactly one message, and writes no page file.
        QCOMPARE(step4->result(), PageResult::PageFailed);
        QCOMPARE(messages_.size(), 1);
        tickTo(step4, 20);
        QCOMPARE(step4->Label5->text(), QStringLiteral("HTML-sidan kunde inte skapas."));
        // After failing, every light is red, every line is hidden, and only Command3 stays
        // enabled.
        for (int i = 0; i < frm4::kLines; ++i) {
            QCOMPARE(step4->shpLight[i]->color(), QColor(Qt::red));
            QVERIFY(!step4->lblLine[i]->isVisibleTo(step4));
        }
        QVERIFY(!step4->Command1->isEnabled());
        QVERIFY(!step4->Command2->isEnabled());
        QVERIFY(step4->Command3->isEnabled());
        QVERIFY(!QFile::exists(out() + QStringLiteral("/trasig.html")));
    }

    void anUnwritableFolderEndsInTheFailureHeadline()
    {
        const QString folder = out() + QStringLiteral("/tillfallig");
        QVERIFY(QDir().mkpath(folder));
        // Step 2 accepts the folder while it exists.
        frm3 *step3 = toStep3(folder, QStringLiteral("sida"));
        QVERIFY(step3);
        // The folder goes away before the page is written.
        QVERIFY(QDir(folder).removeRecursively());
        frm4 *step4 = create(step3);
        QVERIFY(step4);
        // Writing into the removed folder gives FileFailed and the message "Fel vid generering av
        // ny fil!". The final headline is the same one a database failure gives.
        QCOMPARE(step4->result(), PageResult::FileFailed);
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("Fel vid generering av ny fil!"));
        tickTo(step4, 20);
        QCOMPARE(step4->Label5->text(), QStringLiteral("HTML-sidan kunde inte skapas."));
        // The page text is there to look at; the page is not.
        QVERIFY(step4->Command1->isEnabled());
        QVERIFY(!step4->Command2->isEnabled());
        QVERIFY(step4->Command3->isEnabled());
    }
};

QTEST_MAIN(WizardTest)
#include "test_wizard.moc"
