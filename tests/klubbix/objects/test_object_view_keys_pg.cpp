// The object view's keyboard flow while another desk works the same auction,
// on both engines: the other desk is a real process (tests/support/
// klubbix_probe.cpp) on the same data source. A buyer typed on a lot that
// desk added since this desk's object list was filled is stored at the
// first Enter; a save refused because that desk changed the lot leaves the
// view showing the stored lot as loaded, with nothing to save.

#include "klubbix/objects/ObjectListGrid.h"
#include "klubbix/objects/frmAddObject.h"
#include "shared/core/ChangedElsewhere.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ClerkHands.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace klubbix;
using namespace ov;

namespace {

// Runs the other desk with `command` and gives the lines it printed, or one
// line saying why it failed.
QStringList OtherDesk(const QStringList &command)
{
    QProcess desk;
    desk.start(QStringLiteral(KLUBBIX_PROBE), command);
    const bool ended = desk.waitForStarted() && desk.waitForFinished(120000);
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (!ended || desk.exitStatus() != QProcess::NormalExit || desk.exitCode() != 0)
        return {QStringLiteral("the other desk failed: ") + lines.join(u' ') +
                QString::fromUtf8(desk.readAllStandardError())};
    return lines;
}

} // namespace

class ObjectViewKeysOtherDeskTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ReceiptDesk desk;

public:
    explicit ObjectViewKeysOtherDeskTest(SqlEngine engine) : engine_(engine) {}

private:
    // The view shown and active, so that keys and focus behave as at the desk.
    bool activate(frmVisaObjekt *view)
    {
        if (!view)
            return false;
        view->activateWindow();
        return QTest::qWaitForWindowActive(view);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("12,5"), QStringLiteral("20"), {5, 7});
        for (double lot : {1.0, 2.0, 3.0})
            insertObject(lot);
    }

    void cleanup()
    {
        closeView();
        if (frmAddObject *list = frmAddObject::Instance())
            list->close();
        desk.finish();
        env.reset();
    }

    // This desk's object list was filled before the other desk added lots 4
    // and 5 (no reload here since). The auctioneer's clerk opens lot 4 by its
    // number and types the price, Enter, the buyer, Enter, at a brisk pace:
    // the price and the buyer are both stored at the first try, and the list
    // lacking the lot's row is said once the lot is done, not in a box that
    // the buyer's digits run into.
    void aBuyerTypedOnALotAddedElsewhereIsStored()
    {
        frmAddObject *list = frmAddObject::Load();
        QString error;
        QVERIFY2(list->FillForOpening(kAuction, {}, &error), qPrintable(error));
        list->show();
        const QString go = env->root() + "/go";
        QFile(go).open(QIODevice::WriteOnly);
        QCOMPARE(OtherDesk({"new-objects", kAuction, "4", "5", go}), QStringList({"ready", "stored 4", "stored 5"}));

        // Lot 3 opened from the list, as the clerk opens the view.
        list->MSFlexGrid1->setRow(list->MSFlexGrid1->findRow("3", kColObjectNumber));
        list->MSFlexGrid1_DblClick();
        frmVisaObjekt *view = frmVisaObjekt::Instance();
        QVERIFY(activate(view));
        view->TboxObjektnr->setFocus();
        view->TboxObjektnr->selectAll();
        QStringList texts;
        {
            KeysThroughBoxes hands;
            SetMessageHook({});
            hands.type("4\n500\n7\n\n");
            texts = hands.texts;
        }
        desk.messages.install();
        const QVariantMap sold = objectRow(4);
        QCOMPARE(sold.value("pris").toString(), "500");
        QCOMPARE(sold.value("kundnr_köp").toString(), "7");
        QCOMPARE(texts, QStringList{"Objektet finns inte i objektlistan. 4"});
        // On to the next lot, its price ready to be typed over.
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(5));
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        QCOMPARE(view->tboxPrisIKr->selectedText(), "0");
    }

    // The other desk sells lot 2 while this view shows it unsold; the
    // clerk's save of another price (the price box's Enter, or Spara
    // clicked) is refused, named, and the view shows the lot as stored:
    // nothing is left to save, so Spara is off and moving on asks nothing.
    void aRefusedSaveLeavesNothingToSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the price box's Enter") << "Enter";
        QTest::newRow("Spara clicked") << "Spara";
    }

    void aRefusedSaveLeavesNothingToSave()
    {
        QFETCH(QString, how);
        frmVisaObjekt *view = openView(2);
        QVERIFY(activate(view));
        QCOMPARE(OtherDesk({"view-save", kAuction, "2", "tboxPrisIKr=700", "tboxAuktionsnr=5"}),
                 QStringList{"saved"});
        view->tboxPrisIKr->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        {
            RealMessageBoxes boxes;
            TypeBriskly(view, "900");
            if (how == "Enter")
                PressBriskly(view, Qt::Key_Return);
            else
                ClickThroughBoxes(boxes, view, view->Command1->mapTo(view, view->Command1->rect().center()));
            QTest::qWait(kBriskKeyPause);
            QCOMPARE(boxes.texts, QStringList{ChangedElsewhereText(EditedRow::Object, {{"Pris", "700"}})});
        }
        desk.messages.install();
        QCOMPARE(objectRow(2).value("pris").toString(), "700");
        QCOMPARE(view->tboxPrisIKr->text(), "700");
        QCOMPARE(view->tboxAuktionsnr->text(), "5");
        QVERIFY(!view->Command1->isEnabled());
        QVERIFY(view->bSparat);
        // The clerk is where a load puts him, the stored price selected.
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        QCOMPARE(view->tboxPrisIKr->selectedText(), "700");
        view->mnuNästaObjekt_Click();
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(3));
    }

    // With the royalty's threshold at 0 (as a new database has it) every
    // load says so in a box of its own. After a refused save the reload's
    // box stands over the stored lot with nothing to save, not over the
    // typed price with Spara enabled.
    void theReloadsNoticeStandsOverTheStoredLot()
    {
        gblSettings.DdsThreshold = 0;
        frmVisaObjekt *view = openView(2);
        QVERIFY(activate(view));
        QCOMPARE(OtherDesk({"view-save", kAuction, "2", "tboxPrisIKr=700"}), QStringList{"saved"});
        view->tboxPrisIKr->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        const QString notice =
            "Gräns för DDS är för tillfället satt till 0. Värdet ändarar du i systeminställningarna.";
        QStringList behind;
        {
            RealMessageBoxes boxes;
            boxes.whileShown = [&] {
                behind << view->tboxPrisIKr->text() + (view->Command1->isEnabled() ? " Spara" : "");
            };
            TypeBriskly(view, "900");
            PressBriskly(view, Qt::Key_Return);
            QTest::qWait(kBriskKeyPause);
            // The price's recalculation, the refusal, the reload.
            QCOMPARE(boxes.texts,
                     QStringList({notice, ChangedElsewhereText(EditedRow::Object, {{"Pris", "700"}}), notice}));
        }
        desk.messages.install();
        QCOMPARE(behind.last(), "700");
        QVERIFY(!view->Command1->isEnabled());
        QVERIFY(view->bSparat);
    }

    // Spara, clicked, is refused and disabled while it holds the focus (the
    // lot changed or deleted at the other desk): the key the clerk types
    // next must not reach "Kvitto F9" beside it (a Space there sells the lot
    // for cash, or says again that it is gone) but the price box, as after
    // a load.
    void aKeyAfterARefusedSparaSellsNothing_data()
    {
        QTest::addColumn<QStringList>("otherDesk");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("priceAfterSpace");
        QTest::newRow("changed elsewhere")
            << QStringList{"view-save", kAuction, "2", "tboxPrisIKr=700"}
            << ChangedElsewhereText(EditedRow::Object, {{"Pris", "700"}}) << " ";
        // The lot that is gone keeps what the clerk typed, read-only.
        QTest::newRow("deleted elsewhere") << QStringList{"delete-object", kAuction, "2"}
                                           << DeletedElsewhereText(EditedRow::Object) << "900";
    }

    void aKeyAfterARefusedSparaSellsNothing()
    {
        QFETCH(QStringList, otherDesk);
        QFETCH(QString, refusal);
        QFETCH(QString, priceAfterSpace);
        frmVisaObjekt *view = openView(2);
        QVERIFY(activate(view));
        const QStringList done = OtherDesk(otherDesk);
        QCOMPARE(done.size(), 1);
        QVERIFY2(done.first() == "saved" || done.first() == "deleted", qPrintable(done.join(u' ')));
        view->tboxPrisIKr->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        {
            RealMessageBoxes boxes;
            TypeBriskly(view, "900");
            ClickThroughBoxes(boxes, view, view->Command1->mapTo(view, view->Command1->rect().center()));
            QTest::qWait(kBriskKeyPause);
            QCOMPARE(boxes.texts, QStringList{refusal});
            QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
            TypeBriskly(view, " ");
            QTest::qWait(kBriskKeyPause);
            QCOMPARE(boxes.texts, QStringList{refusal});
        }
        desk.messages.install();
        QCOMPARE(TableRows("inkomster"), QStringList());
        QCOMPARE(TableRows("kvitto"), QStringList());
        QCOMPARE(view->tboxPrisIKr->text(), priceAfterSpace);
    }
};

QTEST_MAIN_ON_EACH_ENGINE(ObjectViewKeysOtherDeskTest)
#include "test_object_view_keys_pg.moc"
