// The object view's keyboard flow while another desk works the same auction,
// on both engines: the other desk is a real process (tests/support/
// klubbix_probe.cpp) on the same data source. Every price and buyer typed on
// lots that desk added or renumbered since this desk's object list was
// filled is stored as typed, the list gets their rows and no box stands in
// the way of the keys; a save refused because that desk changed the lot
// leaves the view showing the stored lot as loaded, with nothing to save.

#include "klubbix/objects/ObjectListGrid.h"
#include "klubbix/objects/frmAddObject.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/ChangedElsewhere.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/Rows.h"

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

// The object list's rows: number, buyer and price of each.
QStringList ListRows(const frmAddObject *list)
{
    QStringList rows;
    const FlexGrid &grid = *list->MSFlexGrid1;
    for (int row = 1; row < grid.rows(); ++row)
        rows << QStringList{grid.textMatrix(row, kColObjectNumber), grid.textMatrix(row, kColBuyer),
                            grid.textMatrix(row, kColPrice)}
                    .join(u'/');
    return rows;
}

// Price and buyer stored on lot `number`.
QString Sale(double number)
{
    const QVariantMap row = ov::objectRow(number);
    return row.value("pris").toString() + u'/' + row.value("kundnr_köp").toString();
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

    // The object list, filled now, shown, with the view opened on `lot`
    // from it as the clerk opens it, the price box his.
    frmVisaObjekt *openFromList(frmAddObject *list, const QString &lot)
    {
        QString error;
        if (!list->FillForOpening(kAuction, {}, &error)) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        list->show();
        list->MSFlexGrid1->setRow(list->MSFlexGrid1->findRow(lot, kColObjectNumber));
        list->MSFlexGrid1_DblClick();
        frmVisaObjekt *view = frmVisaObjekt::Instance();
        return activate(view) ? view : nullptr;
    }

    // The clerk's keys at a brisk pace, each to whatever has the keyboard
    // then (a box the keys brought up takes those typed on): the texts of
    // the boxes shown.
    QStringList typeOn(const QString &keys)
    {
        KeysThroughBoxes hands;
        SetMessageHook({});
        hands.type(keys);
        desk.messages.install();
        return hands.texts;
    }

    // This desk's object list was filled before the other desk added lots 4
    // and 5 (no reload here since). The auctioneer's clerk opens lot 4 by its
    // number and types the price, Enter, the buyer, Enter, at a brisk pace:
    // the price and the buyer are both stored at the first try, the list
    // gets the lot's row, and nothing stands in the way of the next lot.
    void aBuyerTypedOnALotAddedElsewhereIsStored()
    {
        frmAddObject *list = frmAddObject::Load();
        const QString go = env->root() + "/go";
        QFile(go).open(QIODevice::WriteOnly);
        frmVisaObjekt *view = openFromList(list, "3");
        QVERIFY(view);
        QCOMPARE(OtherDesk({"new-objects", kAuction, "4", "5", go}), QStringList({"ready", "stored 4", "stored 5"}));

        view->TboxObjektnr->setFocus();
        view->TboxObjektnr->selectAll();
        QCOMPARE(typeOn("4\n500\n7\n"), QStringList());
        QCOMPARE(Sale(4), "500/7");
        QCOMPARE(ListRows(list), QStringList({"1//0", "2//0", "3//0", "4/7/500"}));
        // On to the next lot, its price ready to be typed over.
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(5));
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
        QCOMPARE(view->tboxPrisIKr->selectedText(), "0");
    }

    // The clerk sells lot 20 and goes on through the Enter chain while the
    // other desk adds lots 21 to 26 (after his first price). Each lot's
    // price and buyer are stored as typed on it, each imported lot sold
    // gets its row in this desk's list in number order, and no box comes
    // between the keys: none swallows a price, none turns the next digits
    // into another lot's price and buyer.
    void everyPriceAndBuyerTypedIsStoredWhileAnotherDeskAddsLots()
    {
        for (qint64 customer : {1, 2, 9})
            insertCustomer(customer);
        insertObject(20);
        frmAddObject *list = frmAddObject::Load();
        frmVisaObjekt *view = openFromList(list, "20");
        QVERIFY(view);
        view->tboxPrisIKr->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);

        QCOMPARE(typeOn("2200\n"), QStringList());
        const QString go = env->root() + "/go";
        QFile(go).open(QIODevice::WriteOnly);
        QCOMPARE(OtherDesk({"new-objects", kAuction, "21", "26", go}),
                 QStringList({"ready", "stored 21", "stored 22", "stored 23", "stored 24", "stored 25", "stored 26"}));
        QCOMPARE(typeOn("1\n5000\n2\n300\n9\n"), QStringList());

        QCOMPARE(QStringList({Sale(20), Sale(21), Sale(22), Sale(23)}),
                 QStringList({"2200/1", "5000/2", "300/9", "0/"}));
        QCOMPARE(ListRows(list),
                 QStringList({"1//0", "2//0", "3//0", "20/1/2 200", "21/2/5 000", "22/9/300"}));
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(23));
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);
    }

    // The other desk renumbers the lot the view shows (2 to 3,5) before the
    // clerk types its price. The sale goes to that lot under its new number,
    // its row in this desk's list follows it there, and the chain goes on
    // to the next lot without a box.
    void aLotRenumberedElsewhereKeepsItsRowAndTheChainGoesOn()
    {
        insertCustomer(9);
        insertObject(4);
        insertObject(5);
        frmAddObject *list = frmAddObject::Load();
        frmVisaObjekt *view = openFromList(list, "2");
        QVERIFY(view);
        QCOMPARE(OtherDesk({"renumber", kAuction, "2", "3.5"}), QStringList{"renumbered"});
        view->tboxPrisIKr->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view->tboxPrisIKr);

        QCOMPARE(typeOn("500\n7\n300\n9\n"), QStringList());
        QCOMPARE(QStringList({Sale(3.5), Sale(4), Sale(5)}), QStringList({"500/7", "300/9", "0/"}));
        QCOMPARE(StoredText("SELECT count(*) FROM objekt WHERE objektnr = 2"), "0");
        QCOMPARE(ListRows(list), QStringList({"1//0", "3//0", "3,5/7/500", "4/9/300", "5//0"}));
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(5));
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
