// The object view's navigation and keyboard flow on a real database: F4/F5,
// the slider and a typed number; the Enter chain in both tab orders; the
// save question when moving; focus colours; the seller check; the settings
// check boxes; help icons and the windows opened from the view.

#include "tests/klubbix/objects/ObjectViewFixture.h"

#include "klubbix/customers/frmSaljare.h"
#include "klubbix/objects/frmExtraText.h"
#include "klubbix/objects/frmPicture.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/RecordedPrints.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace klubbix;

using namespace ov;

namespace {

QColor baseOf(const QWidget *box) { return box->palette().color(QPalette::Base); }
const QColor kYellow(255, 255, 0);

// The notice of every recalculation and load while the royalty limit is 0.
const QString kRoyaltyNotice =
    "Gräns för DDS är för tillfället satt till 0. Värdet ändarar du i systeminställningarna.";

// The questions' answers of a table row: "Ja" for Yes, anything else No.
QList<QMessageBox::StandardButton> answersOf(const QStringList &answers)
{
    QList<QMessageBox::StandardButton> buttons;
    for (const QString &answer : answers)
        buttons << (answer == "Ja" ? QMessageBox::Yes : QMessageBox::No);
    return buttons;
}

// Runs `act` on the modal window once it shows (from its own event loop).
void whenModalShown(const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

} // namespace

class ObjectViewKeysTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    Messages messages;

    // Opens the view on `number`, shown and active, so that keys and focus
    // behave as at the desk.
    frmVisaObjekt *show(double number)
    {
        frmVisaObjekt *view = openView(number);
        if (!view)
            return nullptr;
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view))
            return nullptr;
        return view;
    }

    static QString shown(frmVisaObjekt *view) { return view->TboxObjektnr->text(); }

private slots:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
        restartLog(env);
    }

    void init()
    {
        emptyTables();
        openAuction();
        messages.clear();
        insertCustomer(7);
        insertCustomer(100);
    }

    void cleanup()
    {
        // A test that shows the real boxes gives the hook back.
        messages.install();
        closeView();
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
    }

    void stepsInNumericOrder()
    {
        insertObject(12, {{"typ", "A"}});
        insertObject(13);
        insertObject(12.1);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QVERIFY(!view->picobjektTyp->isHidden());

        // On the first object F4 finds nothing; the bid-only warning hides.
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_F4);
        QCOMPARE(messages.texts(), QStringList{"Det finns inte något 'föregående objekt'"});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Information);
        QCOMPARE(shown(view), "12");
        QVERIFY(view->picobjektTyp->isHidden());
        QVERIFY(view->CheckTyp->isChecked());

        messages.clear();
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_F5);
        QCOMPARE(shown(view), "12,1");
        QCOMPARE(gblCurrentObjectNumber, 12.1);
        QCOMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        view->Picture1_Click();
        QCOMPARE(shown(view), "13");
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_F5);
        QCOMPARE(messages.texts(), QStringList{"Det finns inte något 'nästa objekt'"});
        QCOMPARE(shown(view), "13");
        messages.clear();
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_F4);
        QCOMPARE(shown(view), "12,1");
        view->Picture3_Click();
        QCOMPARE(shown(view), "12");
        QVERIFY(messages.shown.isEmpty());
    }

    // The Enter rhythm with real message boxes on the way: each box takes
    // the activation from the view for a moment, and the box the chain moves
    // to must still get the focus colour and its text selected, so that the
    // number typed next replaces what stood there.
    void enterChainAfterRealMessageBoxes_data()
    {
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<int>("ddsThreshold");
        QTest::addColumn<QString>("message");
        QTest::newRow("reserve question")
            << "1500" << 1000 << "Bevakningspris är större än angivet pris. Vill du avbryta?";
        QTest::newRow("royalty notice") << "" << 0 << kRoyaltyNotice;
    }

    void enterChainAfterRealMessageBoxes()
    {
        QFETCH(QString, reserve);
        QFETCH(int, ddsThreshold);
        QFETCH(QString, message);
        gblSettings.DdsThreshold = qint16(ddsThreshold);
        insertCustomer(9);
        insertObject(12, {{"kundnr_köp", "7"}, {"pris", "1400"}, {"bevakningspris", reserve}});
        insertObject(13, {{"pris", "1400"}});
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxPrisIKr->setFocus();
        QCOMPARE(view->tboxPrisIKr->selectedText(), "1400");

        RealMessageBoxes boxes;
        // Keys go where the keyboard is: the focus of the active window.
        auto type = [](const QString &keys) {
            QTest::keyClicks(QApplication::focusWidget(), keys);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };

        type("1200");
        QVERIFY(boxes.texts.contains(message));
        QCOMPARE(objectRow(12).value("pris").toString(), "1200");
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
        QCOMPARE(baseOf(view->tboxPrisIKr), QColor(Qt::white));
        QCOMPARE(baseOf(view->tboxAuktionsnr), kYellow);
        QCOMPARE(view->tboxAuktionsnr->selectedText(), "7");

        // The buyer typed replaces the one shown; Enter moves on to the next
        // object, its price selected in the yellow box.
        boxes.texts.clear();
        type("9");
        QVERIFY(boxes.texts.contains(message));
        QCOMPARE(objectRow(12).value("kundnr_köp").toString(), "9");
        QCOMPARE(shown(view), "13");
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        QCOMPARE(baseOf(view->tboxAuktionsnr), QColor(Qt::white));
        QCOMPARE(baseOf(view->tboxPrisIKr), kYellow);
        QCOMPARE(view->tboxPrisIKr->selectedText(), "1400");

        type("300");
        QCOMPARE(objectRow(13).value("pris").toString(), "300");
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
    }

    // A refusal in the Enter chain sends the clerk back to the box it
    // refused, its whole text selected, with real boxes on the way: the
    // keys typed next replace the refused text instead of being added to it
    // (buyer 31 and a 2 must never store customer 312, nor price 600 and a 9
    // the price 6009).
    void enterChainRefusalSelectsTheRefusedText_data()
    {
        QTest::addColumn<QString>("box"); // where the clerk types: price, buyer, bid-only price
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers"); // "Ja" for each question answered Ja
        QTest::addColumn<QStringList>("shownTexts");
        QTest::addColumn<QString>("column");      // what "9" Enter stores
        const QString noCustomer = "Det finns ingen kund med angivet kundnr. Sparningen avbruten!";
        const QString reserveQuestion = "Bevakningspris är större än angivet pris. Vill du avbryta?";
        QTest::newRow("no such customer") << "buyer" << "" << "31" << QStringList() << QStringList{noCustomer}
                                          << "kundnr_köp";
        QTest::newRow("letters in the buyer") << "buyer" << "" << "7a" << QStringList()
                                              << QStringList{"Felaktigt tecken givet som 'Kundnr'"} << "kundnr_köp";
        QTest::newRow("apostrophe in the buyer") << "buyer" << "" << "7'" << QStringList()
                                                 << QStringList{"Ett olovligt tecken har används: '"} << "kundnr_köp";
        QTest::newRow("reserve question answered Ja")
            << "price" << "800" << "600" << QStringList{"Ja"} << QStringList{reserveQuestion} << "pris";
        QTest::newRow("letters in the price")
            << "price" << "" << "6x" << QStringList()
            << QStringList{"Du försöker använda ogiltiga tecken som pris!",
                           "Fel inträffade förmodligen på grund av felaktig inmatning av siffra!"}
            << "pris";
        QTest::newRow("decimal price") << "price" << "" << "12,5" << QStringList()
                                       << QStringList{"Felaktigt tecken givet som 'Pris....'"} << "pris";
        QTest::newRow("bid-only object, the question answered Ja")
            << "bid-only price" << "" << "600" << QStringList{"Ja"}
            << QStringList{"Objektet är ett 'anbudsobjekt' vilket endast bör uppdateras via anbud! Ändrar du priset "
                           "kommer kanske slupriset att misstämma.\nVill du avbryta sparning?"}
            << "pris";
    }

    void enterChainRefusalSelectsTheRefusedText()
    {
        QFETCH(QString, box);
        QFETCH(QString, reserve);
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, shownTexts);
        QFETCH(QString, column);
        insertCustomer(9);
        insertObject(12, {{"pris", "1400"}, {"bevakningspris", reserve}, {"typ", box == "bid-only price" ? "A" : "V"}});
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxPrisIKr->setFocus();
        QLineEdit *refused = box == "buyer" ? view->tboxAuktionsnr : view->tboxPrisIKr;
        if (refused == view->tboxAuktionsnr) {
            // The price first, as at the desk: Enter takes the clerk on.
            PressBriskly(view, Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
        }
        {
            RealMessageBoxes boxes;
            boxes.answers = answersOf(answers);
            TypeBriskly(view, typed);
            PressBriskly(view, Qt::Key_Return);
            QCOMPARE(boxes.texts, shownTexts);
        }
        messages.install();
        QCOMPARE(shown(view), "12");
        QTRY_COMPARE(QApplication::focusWidget(), refused);
        QCOMPARE(refused->text(), typed);
        QCOMPARE(refused->selectedText(), typed);

        // The 9 replaces the refused text.
        {
            RealMessageBoxes boxes;
            TypeBriskly(view, "9");
            PressBriskly(view, Qt::Key_Return);
        }
        messages.install();
        QCOMPARE(objectRow(12).value(column).toString(), "9");
    }

    // The price box stands selected however the clerk comes into it, so
    // that the price typed next replaces the old one instead of being added
    // to it (500 and a typed 450 must never store 450500): a click into it
    // after the Enter chain or a typed number put the focus there, the click
    // that brings the focus, F4, F5 and the slider from inside it. Only a
    // second click places the cursor, as in any box. Real keys and clicks;
    // lots 1, 2 and 3 at 200, 0 and 500, the view on lot 2.
    void thePriceTypedReplacesTheOldOne_data()
    {
        QTest::addColumn<QString>("start");     // the box the focus is in first
        QTest::addColumn<QStringList>("steps"); // keys typed, "Enter", "F4", "F5", "F9", "click" (the price box), "wheel" (over the slider)
        QTest::addColumn<QString>("typed");     // then typed into the price box, and Enter
        QTest::addColumn<double>("lot");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a click after the Enter chain")
            << "tboxPrisIKr" << QStringList{"450", "Enter", "7", "Enter", "click"} << "450" << 3.0 << "450";
        QTest::newRow("a click after a typed number")
            << "TboxObjektnr" << QStringList{"3", "Enter", "click"} << "450" << 3.0 << "450";
        QTest::newRow("the click that brings the focus")
            << "tboxAuktionsnr" << QStringList{"click"} << "450" << 2.0 << "450";
        QTest::newRow("F4 from the price box") << "tboxPrisIKr" << QStringList{"F4"} << "450" << 1.0 << "450";
        QTest::newRow("F5 from the price box") << "tboxPrisIKr" << QStringList{"F5"} << "450" << 3.0 << "450";
        QTest::newRow("F4 after the Enter chain")
            << "tboxPrisIKr" << QStringList{"140", "Enter", "7", "Enter", "F4"} << "9" << 2.0 << "9";
        // The wheel turns the slider without taking the focus from the box.
        QTest::newRow("the slider's wheel from the price box")
            << "tboxPrisIKr" << QStringList{"wheel"} << "450" << 3.0 << "450";
        // Lot 2 sold over the counter, the receipt printed: on to lot 3.
        QTest::newRow("F9 from the price box") << "tboxPrisIKr" << QStringList{"F9"} << "450" << 3.0 << "450";
        // The clerk who clicks again places the cursor: at the start of the
        // right-aligned price, before 500.
        QTest::newRow("a second click places the cursor")
            << "tboxPrisIKr" << QStringList{"450", "Enter", "7", "Enter", "click", "click"} << "450" << 3.0
            << "450500";
    }

    void thePriceTypedReplacesTheOldOne()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, typed);
        QFETCH(double, lot);
        QFETCH(QString, stored);
        insertObject(1, {{"pris", "200"}});
        insertObject(2);
        insertObject(3, {{"pris", "500"}});
        // The receipts of F9 printed into a recording.
        std::optional<TestProgramFolder> folder;
        RecordingOutput output;
        if (steps.contains("F9")) {
            folder.emplace(env.root(), false, QStringList());
            folder->use();
            RecordPrintsTo(output, "Disken");
            gblSettings.ReceiptCopies = "1";
        }
        const auto printing = qScopeGuard([] {
            SetPrinterChooser({});
            SetDocumentOutput(nullptr);
        });
        frmVisaObjekt *view = show(2);
        QVERIFY(view);
        auto *startBox = view->findChild<QLineEdit *>(start);
        startBox->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), startBox);
        startBox->selectAll();
        for (const QString &step : steps) {
            const QMap<QString, Qt::Key> keys = {
                {"Enter", Qt::Key_Return}, {"F4", Qt::Key_F4}, {"F5", Qt::Key_F5}, {"F9", Qt::Key_F9}};
            if (keys.contains(step)) {
                PressBriskly(view, keys.value(step));
            } else if (step == "click") {
                ClickBriskly(view, StartOf(view->tboxPrisIKr, view));
            } else if (step == "wheel") {
                // Turned up over the slider: on to the last lot.
                QTest::qWait(kBriskKeyPause);
                const QPointF at = view->Slider1->rect().center();
                QWheelEvent turn(at, view->Slider1->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                 Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(view->Slider1, &turn);
                QTRY_COMPARE(shown(view), "3");
            } else {
                TypeBriskly(view, step);
            }
        }
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(lot));
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        TypeBriskly(view, typed);
        PressBriskly(view, Qt::Key_Return);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(objectRow(lot).value("pris").toString(), stored);
    }

    // After the boxes of the other commands the focus is where the box
    // was about, its whole text selected: a refusal sends the clerk to the
    // box it refused, any other box leaves the focus where it was. Real
    // boxes, real keys and clicks; the object is the auction's only one.
    void theBoxAfterEachCommandLeavesItsTextSelected_data()
    {
        QTest::addColumn<QString>("start");       // the box the focus is in
        QTest::addColumn<QString>("edited");      // boxes and what they are given, "box=text;box=text"
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("answers"); // "Ja" for each question answered Ja
        QTest::addColumn<QStringList>("shownTexts");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("selected");
        QTest::newRow("Spara, a buyer who is no customer")
            << "tboxPrisIKr" << "tboxAuktionsnr=31" << "Spara" << QStringList()
            << QStringList{"Det finns ingen kund med angivet kundnr. Sparningen avbruten!"} << "tboxAuktionsnr" << "31";
        QTest::newRow("Ctrl+S, letters in the start price")
            << "tboxSkick" << "TboxStartPrice=5x" << "Ctrl+S" << QStringList()
            << QStringList{"Felaktigt tecken givet som 'Pris....'"} << "TboxStartPrice" << "5x";
        QTest::newRow("Ctrl+S, a reserve with a decimal comma")
            << "tboxPrisIKr" << "tboxBevakning=1,5" << "Ctrl+S" << QStringList()
            << QStringList{"Felaktigt tecken givet som 'Bevakningspris'"} << "tboxBevakning" << "1,5";
        QTest::newRow("Ctrl+S, an apostrophe in the condition")
            << "tboxPrisIKr" << "tboxSkick=Ej'a" << "Ctrl+S" << QStringList()
            << QStringList{"Ett olovligt tecken har används: '"} << "tboxSkick" << "Ej'a";
        // A check on leaving a box refuses before the click is done: the
        // click is not done, and the button does not stay pressed.
        QTest::newRow("Spara, leaving a seller with an apostrophe")
            << "tboxSäljare" << "tboxSäljare=1'2" << "Spara" << QStringList()
            << QStringList{"Ett olovligt tecken har används: '"} << "tboxSäljare" << "1'2";
        QTest::newRow("Spara, leaving letters in the price")
            << "tboxPrisIKr" << "tboxPrisIKr=6x" << "Spara" << QStringList()
            << QStringList{"Du försöker använda ogiltiga tecken som pris!"} << "tboxPrisIKr" << "6x";
        QTest::newRow("F5 on the last object") << "tboxPrisIKr" << "" << "F5" << QStringList()
                                               << QStringList{"Det finns inte något 'nästa objekt'"} << "tboxPrisIKr"
                                               << "1400";
        QTest::newRow("F4 on the first object")
            << "tboxAuktionsnr" << "" << "F4" << QStringList()
            << QStringList{"Det finns inte något 'föregående objekt'"} << "tboxAuktionsnr" << "7";
        QTest::newRow("F5 with an unsaved buyer refused")
            << "tboxAuktionsnr" << "tboxAuktionsnr=7a" << "F5" << QStringList{"Ja"}
            << QStringList{"Spara ändringarna?", "Felaktigt tecken givet som 'Kundnr'"} << "tboxAuktionsnr" << "7a";
        QTest::newRow("a typed number with no object")
            << "TboxObjektnr" << "TboxObjektnr=500" << "Enter" << QStringList()
            << QStringList{"Objektnummer saknas!"} << "TboxObjektnr" << "500";
        QTest::newRow("F9 with a buyer")
            << "tboxPrisIKr" << "" << "F9" << QStringList()
            << QStringList{"Det går bara skriva ut kontant kvitto här. Dvs, objektet kan inte vara knytet till en "
                           "köpare."}
            << "tboxPrisIKr" << "1400";
        QTest::newRow("F11, the reserve question answered Ja")
            << "tboxAuktionsnr" << "tboxAuktionsnr=;tboxBevakning=1500" << "F11" << QStringList{"Ja"}
            << QStringList{"Bevakningspris är större än angivet pris. Vill du avbryta?"} << "tboxPrisIKr" << "1400";
    }

    void theBoxAfterEachCommandLeavesItsTextSelected()
    {
        QFETCH(QString, start);
        QFETCH(QString, edited);
        QFETCH(QString, command);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, shownTexts);
        QFETCH(QString, focus);
        QFETCH(QString, selected);
        insertObject(12, {{"pris", "1400"}, {"kundnr_köp", "7"}});
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        auto *startBox = view->findChild<QLineEdit *>(start);
        QVERIFY(startBox);
        startBox->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), startBox);
        for (const QString &edit : edited.split(';', Qt::SkipEmptyParts)) {
            auto *box = view->findChild<QLineEdit *>(edit.section('=', 0, 0));
            QVERIFY(box);
            box->setText(edit.section('=', 1));
        }
        {
            RealMessageBoxes boxes;
            boxes.answers = answersOf(answers);
            if (command == "Spara") {
                ClickThroughBoxes(boxes, view, view->Command1->mapTo(view, view->Command1->rect().center()));
            } else if (command == "Ctrl+S") {
                QTest::qWait(kBriskKeyPause);
                QTest::keyClick(view->windowHandle(), Qt::Key_S, Qt::ControlModifier);
            } else {
                const QMap<QString, Qt::Key> keys = {
                    {"F4", Qt::Key_F4}, {"F5", Qt::Key_F5}, {"F9", Qt::Key_F9}, {"F11", Qt::Key_F11},
                    {"Enter", Qt::Key_Return}};
                PressBriskly(view, keys.value(command));
            }
            QCOMPARE(boxes.texts, shownTexts);
        }
        messages.install();
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(12));
        QTRY_COMPARE(QApplication::focusWidget(), view->findChild<QWidget *>(focus));
        QCOMPARE(static_cast<QLineEdit *>(QApplication::focusWidget())->selectedText(), selected);
        QVERIFY(!view->Command1->isDown());
        QCOMPARE(objectRow(12).value("kundnr_köp").toString(), "7");
    }

    // A click on Spara while the price box has the focus: leaving the box
    // recalculates, and with the royalty limit at 0 (as a new settings file
    // has it) that shows its notice before the click is done; the hand comes
    // up while the notice is shown. Once it is closed the click still saves,
    // and the button does not stay pressed; a save that meets another desk's
    // change says so at once, not only at a second click.
    void clickOnSparaThroughTheRoyaltyNotice_data()
    {
        QTest::addColumn<QString>("otherDesk"); // the price another desk stores meanwhile
        QTest::addColumn<QString>("stored");
        QTest::newRow("saved") << "" << "975";
        QTest::newRow("changed at another desk") << "950" << "950";
    }

    void clickOnSparaThroughTheRoyaltyNotice()
    {
        QFETCH(QString, otherDesk);
        QFETCH(QString, stored);
        gblSettings.DdsThreshold = 0;
        insertObject(5, {{"pris", "900"}});
        insertObject(6);
        frmVisaObjekt *view = show(5);
        QVERIFY(view);
        if (!otherDesk.isEmpty())
            ExecOrFail("UPDATE objekt SET pris = ?, top_bud = ? WHERE objektnr = 5", {otherDesk, otherDesk});
        view->tboxPrisIKr->setFocus();
        TypeBriskly(view, "975");
        {
            RealMessageBoxes boxes;
            ClickThroughBoxes(boxes, view, view->Command1->mapTo(view, view->Command1->rect().center()));
            QTRY_VERIFY(!view->Command1->isDown());
            QCOMPARE(boxes.texts.value(0), kRoyaltyNotice);
            // The save's own answer comes with the same click (and the
            // object shown again as stored, with the notice of its load).
            if (otherDesk.isEmpty())
                QCOMPARE(boxes.texts.size(), 1);
            else
                QVERIFY2(boxes.texts.size() == 3 && boxes.texts[1].contains("950") &&
                             boxes.texts[2] == kRoyaltyNotice,
                         qPrintable(boxes.texts.join(" | ")));
        }
        messages.install();
        QCOMPARE(objectRow(5).value("pris").toString(), stored);
    }

    // A click into another box through the same notice puts the focus there.
    void clickIntoABoxThroughTheRoyaltyNotice()
    {
        gblSettings.DdsThreshold = 0;
        insertObject(5, {{"pris", "900"}});
        frmVisaObjekt *view = show(5);
        QVERIFY(view);
        view->tboxPrisIKr->setFocus();
        TypeBriskly(view, "975");
        {
            RealMessageBoxes boxes;
            ClickThroughBoxes(boxes, view, StartOf(view->tboxSkick, view));
            TypeBriskly(view, "Repad");
        }
        messages.install();
        QCOMPARE(view->tboxSkick->text(), "Repad");
        QCOMPARE(view->tboxPrisIKr->text(), "975");
        QCOMPARE(QApplication::focusWidget(), view->tboxSkick);
    }

    // A click on the slider through the same notice moves the view one
    // object on, as any click beside the handle does: the slider is let go
    // (held, it would go on stepping object after object).
    void clickOnTheSliderThroughTheRoyaltyNotice()
    {
        gblSettings.DdsThreshold = 0;
        for (int number = 1; number <= 10; ++number)
            insertObject(number, {{"pris", "900"}});
        frmVisaObjekt *view = show(2);
        QVERIFY(view);
        view->tboxPrisIKr->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        {
            RealMessageBoxes boxes;
            // On the groove (along the top, the ticks below it) beyond the
            // handle: one step on.
            const QRect slider = view->Slider1->rect();
            ClickThroughBoxes(boxes, view, view->Slider1->mapTo(view, QPoint(slider.right() - 2, slider.top() + 4)));
            QTRY_COMPARE(shown(view), "3");
            // Longer than the slider waits before it steps on by itself.
            QTest::qWait(1000);
            QCOMPARE(shown(view), "3");
        }
        messages.install();
    }

    // The last lot sold from the keyboard: the notice that no object
    // follows, then the clerk clicks into Skick, types, clicks Spara.
    void clickAfterTheNoticeOfTheLastLot_data()
    {
        QTest::addColumn<int>("ddsThreshold");
        QTest::newRow("royalty limit set") << 1000;
        QTest::newRow("royalty limit 0") << 0;
    }

    void clickAfterTheNoticeOfTheLastLot()
    {
        QFETCH(int, ddsThreshold);
        gblSettings.DdsThreshold = qint16(ddsThreshold);
        insertCustomer(1003);
        insertCustomer(2);
        insertCustomer(312);
        insertObject(11);
        insertObject(12, {{"pris", qEnvironmentVariable("HOLD_PRICE", "0")}, {"bevakningspris", qEnvironmentVariable("HOLD_RESERVE")}});
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxPrisIKr->setFocus();
        RealMessageBoxes boxes;
        TypeBriskly(view, "600");
        PressBriskly(view, Qt::Key_Return);
        TypeBriskly(view, "1003");
        PressBriskly(view, Qt::Key_Return);
        QVERIFY(boxes.texts.contains("Det finns inte något 'nästa objekt'"));
        QCOMPARE(shown(view), "12");
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
        QCOMPARE(view->tboxAuktionsnr->selectedText(), "1003");

        ClickThroughBoxes(boxes, view, StartOf(view->tboxSkick, view));
        TypeBriskly(view, "Fläckig");
        QCOMPARE(view->tboxSkick->text(), "Fläckig");
        QCOMPARE(view->tboxAuktionsnr->text(), "1003");
        ClickThroughBoxes(boxes, view, view->Command1->mapTo(view, view->Command1->rect().center()));
        QTest::qWait(200);
        messages.install();
        QCOMPARE(objectRow(12).value("SKICK").toString(), "Fläckig");
        QCOMPARE(objectRow(12).value("kundnr_köp").toString(), "1003");
        QCOMPARE(objectRow(12).value("pris").toString(), "600");
    }

    void sliderReachesWholeNumbers()
    {
        insertObject(12);
        insertObject(12.1);
        insertObject(13);
        frmVisaObjekt *view = show(12.1);
        QVERIFY(view);
        QCOMPARE(view->Slider1->value(), 12);
        view->Slider1->setValue(13);
        QCOMPARE(shown(view), "13");
        QCOMPARE(view->Slider1->value(), 13);
        view->Slider1->setValue(5);
        QCOMPARE(messages.texts(), QStringList{"Det finns inte något 'nästa objekt'"});
        QCOMPARE(shown(view), "13");
    }

    void typedNumber()
    {
        insertObject(12);
        insertObject(12.1);
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);

        view->TboxObjektnr->setText("12,1");
        QTest::keyClick(view->TboxObjektnr, Qt::Key_Return);
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(12.1));
        QVERIFY(messages.shown.isEmpty());

        view->TboxObjektnr->setText("500");
        QTest::keyClick(view->TboxObjektnr, Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{"Objektnummer saknas!"});
        QCOMPARE(view->TboxObjektnr->text(), "500");
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(12.1));
        messages.clear();
        view->mnuNästaObjekt_Click();
        QCOMPARE(messages.texts(), QStringList{"Det finns inte något 'nästa objekt'"});

        // F5 starts from the typed number, not from the object shown.
        messages.clear();
        view->TboxObjektnr->setText("12");
        view->mnuFöregåendeObjekt_Click();
        QCOMPARE(messages.texts(), QStringList{"Det finns inte något 'föregående objekt'"});
        view->TboxObjektnr->setText("12,5");
        view->mnuNästaObjekt_Click();
        QCOMPARE(shown(view), "13");
    }

    void enterRhythmInTheStandardOrder()
    {
        insertObject(12);
        insertObject(12.1);
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxPrisIKr->setFocus();
        QCOMPARE(baseOf(view->tboxPrisIKr), kYellow);
        view->tboxPrisIKr->selectAll();
        QTest::keyClicks(view->tboxPrisIKr, "1500");
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Return);
        // Saved, recalculated, the focus in the buyer box, marked unsaved.
        QCOMPARE(objectRow(12).value("pris").toString(), "1500");
        // 1500 + 375 VAT + 188 fee (187,5 rounded to even) + 20 hammer fee
        QCOMPARE(objectRow(12).value("KASSA_TOT_SUMMA").toLongLong(), 2083);
        QCOMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
        QCOMPARE(baseOf(view->tboxPrisIKr), QColor(Qt::white));
        QCOMPARE(baseOf(view->tboxAuktionsnr), kYellow);
        QVERIFY(!view->bSparat);

        // The buyer, Enter: saved again and on to the next object.
        QTest::keyClicks(view->tboxAuktionsnr, "7");
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(objectRow(12).value("kundnr_köp").toString(), "7");
        QCOMPARE(shown(view), "12,1");
        QCOMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        QVERIFY(view->bSparat);

        // After Enter in the price box a move by F5 asks.
        QTest::keyClicks(view->tboxPrisIKr, "200");
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Return);
        messages.answers << QMessageBox::No;
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_F5);
        QCOMPARE(messages.texts(), QStringList{"Spara ändringarna?"});
        QCOMPARE(shown(view), "13");

        // Tab from the price box goes to the buyer box.
        view->tboxPrisIKr->setFocus();
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
    }

    void enterChainStopsWhereTheSaveFails()
    {
        insertObject(12);
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxAuktionsnr->setFocus();
        view->tboxAuktionsnr->setText("7a");
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{"Felaktigt tecken givet som 'Kundnr'"});
        QCOMPARE(shown(view), "12");
        QCOMPARE(view->tboxAuktionsnr->text(), "7a");
        QVERIFY(!view->bSparat);

        // Enter in the price box with that buyer: the chain stops at the
        // refusal, which sends the clerk to the buyer it refused.
        messages.clear();
        view->tboxPrisIKr->setFocus();
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{"Felaktigt tecken givet som 'Kundnr'"});
        QCOMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
        QCOMPARE(view->tboxAuktionsnr->selectedText(), "7a");
        QCOMPARE(objectRow(12).value("kundnr_köp").toString(), "");
    }

    void cashDeskOrder()
    {
        gblSettings.StandardTabOrder = 0;
        insertObject(12);
        insertObject(13);
        insertObject(14);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QVERIFY(!view->CheckTabStandard->isChecked());
        view->tboxKassa->setFocus();
        for (QWidget *next : std::initializer_list<QWidget *>{view->tboxBeskrivning, view->tboxPrisIKr,
                                                              view->tboxAuktionsnr}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Leaving the empty buyer box: a cash sale, paid.
        QVERIFY(view->optNej->isChecked());
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Tab);
        QVERIFY(view->optJa->isChecked());
        QCOMPARE(view->optJa->palette().color(QPalette::Window), kYellow);

        // Enter on "Ja": saved as paid, the next object with the focus at the
        // cash desk box; that object is left as it was stored.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(objectRow(12).value("betald").toString(), "Ja");
        QCOMPARE(shown(view), "13");
        QCOMPARE(QApplication::focusWidget(), view->tboxKassa);
        QVERIFY(view->optNej->isChecked());
        QVERIFY(view->bSparat);

        // Enter in the cash desk box goes to the description.
        QTest::keyClick(view->tboxKassa, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), view->tboxBeskrivning);
        QCOMPARE(view->tboxBeskrivning->textCursor().selectedText(), "Vas");
        QCOMPARE(baseOf(view->tboxBeskrivning), kYellow);

        // A buyer and Enter in the buyer box: the next object, unsold, is not
        // taken for a cash sale when the buyer box gives up the focus.
        view->tboxAuktionsnr->setFocus();
        QTest::keyClicks(view->tboxAuktionsnr, "7");
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        QCOMPARE(objectRow(13).value("kundnr_köp").toString(), "7");
        QCOMPARE(shown(view), "14");
        QCOMPARE(QApplication::focusWidget(), view->tboxKassa);
        QVERIFY(view->optNej->isChecked());
        QVERIFY(view->bSparat);
    }

    void standardOrderLeavesTheEmptyBuyerAlone()
    {
        insertObject(12);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxAuktionsnr->setFocus();
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Tab);
        QVERIFY(view->optNej->isChecked());
        QVERIFY(view->bSparat);
    }

    void vatFreeEnterFromSellerAndCashDesk()
    {
        gblVatFree = 1;
        insertObject(12, {{"KASSA", "K7"}});
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxSäljare->setFocus();
        QTest::keyClick(view->tboxSäljare, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), view->tboxKassa);
        QCOMPARE(view->tboxKassa->selectedText(), "K7");
        QVERIFY(!view->bSparat);
    }

    void movingAsksAboutUnsavedEdits()
    {
        insertObject(12, {{"pris", "100"}});
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxPrisIKr->setText("400");
        messages.answers << QMessageBox::No;
        view->mnuNästaObjekt_Click();
        QCOMPARE(messages.texts(), QStringList{"Spara ändringarna?"});
        QCOMPARE(messages.shown.first().icon, QMessageBox::NoIcon);
        QCOMPARE(shown(view), "13");
        QCOMPARE(objectRow(12).value("pris").toString(), "100");

        messages.clear();
        view->tboxSkick->setText("Repad");
        messages.answers << QMessageBox::Yes;
        view->mnuFöregåendeObjekt_Click();
        QCOMPARE(shown(view), "12");
        QCOMPARE(objectRow(13).value("SKICK").toString(), "Repad");

        // The question comes also when nothing follows; a Yes whose save is
        // refused keeps the view on its object with the edits.
        messages.clear();
        view->tboxAuktionsnr->setText("x");
        messages.answers << QMessageBox::Yes;
        view->mnuFöregåendeObjekt_Click();
        QCOMPARE(messages.texts(), QStringList({"Spara ändringarna?", "Felaktigt tecken givet som 'Kundnr'"}));
        QCOMPARE(view->tboxAuktionsnr->text(), "x");
    }

    void autoSmallReceiptTickedStillMovesOn()
    {
        gblSettings.AutoPrintSmallReceipt = -1;
        insertObject(12);
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QVERIFY(view->CheckPrintKvittoSmall->isChecked());
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        QCOMPARE(shown(view), "13");
    }

    void buyBackEnterSavesAndStays()
    {
        insertObject(12);
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxPrisIKr->setText("800");
        view->checkÅterköp->setFocus();
        view->checkÅterköp->setChecked(true);
        QTest::keyClick(view->checkÅterköp, Qt::Key_Return);
        QCOMPARE(objectRow(12).value("top_bud").toString(), "800");
        QCOMPARE(objectRow(12).value("pris").toString(), "0");
        QCOMPARE(shown(view), "12");
        QCOMPARE(QApplication::focusWidget(), view->checkÅterköp);
    }

    // From object to object the labels beside the boxes change (the number,
    // the bid-only warning, the bid mark, the telephone bids, the fees): a
    // brisk clerk's next click must find every box where it was.
    void boxesStayFromObjectToObject()
    {
        insertCustomer(9);
        insertObject(12);
        insertObject(12.1, {{"typ", "A"},
                            {"beskrivning", QString("Kristallkrona med fyrtiotvå prismor, ").repeated(6)}});
        insertObject(123456, {{"kundnr_köp", "9"}, {"pris", "123456"}, {"bevakningspris", "99999"}});
        insertBid("9", 12.1, "700");
        insertPhoneBid(9, 123456, QString("Ring före klubbslaget, nummer 070-123 45 67. ").repeated(4));
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        const QMap<QString, QRect> before = BoxPlaces(view);
        QStringList moved;
        const QList<QPair<Qt::Key, QString>> moves = {
            {Qt::Key_F5, "12,1"}, {Qt::Key_F5, "123456"}, {Qt::Key_F4, "12,1"}, {Qt::Key_F4, "12"}};
        for (const auto &[key, number] : moves) {
            PressBriskly(view, key);
            QCOMPARE(shown(view), number);
            for (const QString &line : MovedBoxes(before, BoxPlaces(view)))
                moved << number + ": " + line;
        }
        QVERIFY(messages.shown.isEmpty());
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join("\n")));
    }

    void sellerCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::newRow("apostrophe") << "1'2" << "Ett olovligt tecken har används: '" << "1'2";
        QTest::newRow("no such customer") << "55" << "Det finns ingen kund med detta 'KundNr'" << "";
        QTest::newRow("letters") << "abc" << "Felaktigt tecken givet som 'Kundnr'" << "";
        QTest::newRow("leading zeros") << "007" << "" << "7";
        QTest::newRow("empty") << "  " << "" << "  ";
    }

    void sellerCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        insertObject(12);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QColor whileShown;
        SetMessageHook([&](const ShownMessage &shownMessage) {
            messages.shown << shownMessage;
            whileShown = baseOf(view->tboxSäljare);
            return QMessageBox::Ok;
        });
        view->tboxSäljare->setFocus();
        view->tboxSäljare->setText(typed);
        QTest::keyClick(view->tboxSäljare, Qt::Key_Tab);
        messages.install();
        QCOMPARE(view->tboxSäljare->text(), after);
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            QCOMPARE(QApplication::focusWidget(), view->tboxKassa);
        } else {
            QCOMPARE(messages.texts(), QStringList{message});
            QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
            QCOMPARE(whileShown, QColor(255, 0, 0));
            QCOMPARE(baseOf(view->tboxSäljare), QColor(Qt::white));
            QCOMPARE(QApplication::focusWidget(), view->tboxSäljare);
            // What is left of the refused text stands selected: the number
            // typed next replaces it.
            QCOMPARE(view->tboxSäljare->selectedText(), after);
            // The buyer box keeps its colour.
            QCOMPARE(baseOf(view->tboxAuktionsnr), QColor(Qt::white));
        }
    }

    void sellerPickerWritesTheSeller()
    {
        insertObject(12, {{"kundnr_sälj", "100"}});
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QTest::mouseClick(view->Label7, Qt::LeftButton);
        QVERIFY(!view->isEnabled());
        QCOMPARE(gblCallingForm.data(), view);
        frmSaljare *picker = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<frmSaljare *>(top); found && found->isVisible())
                picker = found;
        QVERIFY(picker);
        QCOMPARE(picker->List1->currentItem()->text().section(' ', 0, 0), "7");
        picker->Command2_Click();
        QVERIFY(view->isEnabled());
        QCOMPARE(view->tboxSäljare->text(), "7");
        QVERIFY(!view->bSparat);
        QVERIFY(view->Command1->isEnabled());
    }

    void settingsCheckBoxes()
    {
        insertObject(12);
        insertObject(13);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QVERIFY(view->CheckTabStandard->isChecked());
        QTest::mouseClick(view->CheckTabStandard, Qt::LeftButton);
        QCOMPARE(gblSettings.StandardTabOrder, qint16(0));
        QTest::mouseClick(view->CheckPrintKvittoSmall, Qt::LeftButton);
        QCOMPARE(gblSettings.AutoPrintSmallReceipt, qint16(-1));

        // The tab order changes with the next object; the focus after the
        // move follows the box at once.
        view->tboxPrisIKr->setFocus();
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->tboxAuktionsnr);
        view->mnuNästaObjekt_Click();
        QCOMPARE(QApplication::focusWidget(), view->tboxKassa);
        QTest::keyClick(view->tboxKassa, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->tboxBeskrivning);
    }

    void helpIcons_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("title");
        QTest::newRow("direct winning bid") << "Picture6" << "Med direkt vinnande anbud" << "Info";
        QTest::newRow("save") << "Picture7" << "Tryck på 'Spara'" << "Hjälp";
        QTest::newRow("buy-back") << "Picture8" << "Om det blir ett återköp" << "";
    }

    void helpIcons()
    {
        QFETCH(QString, icon);
        QFETCH(QString, start);
        QFETCH(QString, title);
        insertObject(12);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QLabel *picture = view->findChild<QLabel *>(icon);
        QVERIFY(picture);
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().text.startsWith(start));
        QCOMPARE(messages.shown.first().title, title);
        QCOMPARE(messages.shown.first().icon, QMessageBox::Information);
    }

    void windowsOpenedWithTheLoadedNumber()
    {
        insertObject(12.1);
        frmVisaObjekt *view = show(12.1);
        QVERIFY(view);
        // The number box overwritten: the windows still get the object shown.
        view->TboxObjektnr->setText("99");

        QString extraNumber;
        whenModalShown([&](QWidget *modal) {
            if (auto *extra = qobject_cast<frmExtraText *>(modal))
                extraNumber = extra->CurrentObno;
            modal->close();
        });
        view->cmdExtraText->click();
        QCOMPARE(extraNumber, "12,1");

        QString pictureNumber;
        whenModalShown([&](QWidget *modal) {
            if (auto *picture = qobject_cast<frmPicture *>(modal))
                pictureNumber = picture->imgNr;
            modal->close();
        });
        view->cmdPicture->click();
        QCOMPARE(pictureNumber, "12,1");

        view->mnuKarta->trigger();
        QVERIFY(frmSiteMapp::Existing());
        QCOMPARE(frmSiteMapp::Existing()->Shape22->FillColor(), QColor(0, 255, 0));
        frmSiteMapp::Existing()->close();
        messages.shown.clear();
    }

    // Ctrl+S with the cursor still in the seller box: the box is never left,
    // so its own check does not run; the save checks the seller itself and
    // stores nothing that names no customer.
    void saveFromTheSellerBoxChecksTheSeller_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("stored");  // the seller stored afterwards
        const QString notDigits = "Felaktigt tecken givet som 'Kundnr'";
        QTest::newRow("words") << "Okänd säljare" << notDigits << "100";
        QTest::newRow("negative") << "-5" << notDigits << "100";
        QTest::newRow("very long") << QString(10000, QChar(u'x')) << notDigits << "100";
        QTest::newRow("no such customer") << "999" << "Det finns ingen kund med detta 'KundNr'" << "100";
        QTest::newRow("apostrophe") << "7'" << "Ett olovligt tecken har används: '" << "100";
        QTest::newRow("a customer, leading zeros") << "007" << "" << "7";
        QTest::newRow("empty") << "" << "" << "";
    }

    void saveFromTheSellerBoxChecksTheSeller()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        insertObject(12, {{"kundnr_sälj", "100"}});
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->tboxSäljare->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxSäljare);
        view->tboxSäljare->setText(typed);
        QTest::keyClick(view->tboxSäljare, Qt::Key_S, Qt::ControlModifier);
        if (message.isEmpty()) {
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        } else {
            QCOMPARE(messages.texts(), QStringList{message});
            QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
            QCOMPARE(QApplication::focusWidget(), view->tboxSäljare);
        }
        QCOMPARE(objectRow(12).value("kundnr_sälj").toString(), stored);
    }
};

QTEST_MAIN(ObjectViewKeysTest)
#include "test_object_view_keys.moc"
