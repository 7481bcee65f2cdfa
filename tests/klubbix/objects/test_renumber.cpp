// Renumbering an object on a real database: the object and its advance bids
// move together, telephone bids and linked alternative bids stay, refusals
// change nothing, a vanished object is reported and rolled back, and the
// object list is loaded again afterwards.

#include "klubbix/objects/frmAddObject.h"
#include "klubbix/objects/frmChangeObjektnr.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/Messages.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/WidgetTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

using namespace klubbix;

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
const QString kOther = QStringLiteral("Höstauktion");

void insertObject(const QString &auction, double number, const QString &description)
{
    ObjectRow row = PlainObject(number, auction);
    row.description = description;
    InsertObject(row);
}

void insertBid(const QString &auction, double number, const QString &customer, QVariant linkedTo = kNullNumber)
{
    InsertBid(customer, number, "500", auction, linkedTo);
}

// Rows of a query, each row's columns joined by "|".
QStringList rows(const QString &sql)
{
    QStringList result;
    QSqlQuery query(gblConnection());
    if (!query.exec(sql))
        return {QStringLiteral("query failed")};
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << (query.isNull(i) ? QString() : query.value(i).toString());
        result << columns.join(u'|');
    }
    return result;
}

QStringList objects()
{
    return rows("SELECT auktionsnamn, objektnr, beskrivning FROM objekt ORDER BY auktionsnamn, objektnr");
}

QStringList bids()
{
    return rows("SELECT auktionsnamn, kundnr, objektnummer, REF_OBJEKTNUMMER FROM anbud ORDER BY auktionsnamn, kundnr");
}

QStringList telephoneBids()
{
    return rows("SELECT AUKTIONSNAMN, KUNDNR, OBJEKTNUMMER FROM TELEFON_BUD ORDER BY AUKTIONSNAMN, KUNDNR");
}

} // namespace

class RenumberTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture messages;

    // A loaded dialog for gblCurrentObjectNumber with `text` in its box.
    std::unique_ptr<frmChangeObjektnr> dialogWith(const QString &text)
    {
        auto dialog = std::make_unique<frmChangeObjektnr>();
        dialog->Form_Load();
        dialog->TboxObjektnr->setText(text);
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
    }

    void init()
    {
        ResetProgramState();
        QVERIFY(LoadSettings());
        EmptyTables({"objekt", "anbud", "TELEFON_BUD"});
        messages.clear();
        gblCurrentAuction = kAuction;
        gblCurrentObjectNumber = 12;

        insertObject(kAuction, 12, "Vas");
        insertObject(kAuction, 13, "Stol");
        insertObject(kOther, 12, "Annan vas");
        insertObject(kOther, 20, "Annan stol");
        insertBid(kAuction, 12, "301");
        insertBid(kAuction, 12, "302");
        // An alternative bid on 13 linked to 12.
        insertBid(kAuction, 13, "303", 12.0);
        insertBid(kOther, 12, "304");
        InsertPhoneBid(401, 12, "ring före", kAuction);
    }

    void cleanup()
    {
        // A test that shows the real boxes gives the hook back.
        messages.install();
        if (frmAddObject *w = frmAddObject::Instance()) {
            w->close();
            delete frmAddObject::Instance();
        }
    }

    void captionShowsTheOldNumber()
    {
        gblCurrentObjectNumber = 10.1;
        auto dialog = dialogWith({});
        QCOMPARE(dialog->windowTitle(), QString("Ändra objektnummer  10,1"));
        QCOMPARE(dialog->TboxObjektnr->maxLength(), 7);
        QVERIFY(dialog->TboxObjektnr->text().isEmpty());
    }

    void movesObjectAndAdvanceBidsOnly()
    {
        auto dialog = dialogWith("12,5");
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->cmdSpara->click();

        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.value(0).text));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(objects(), QStringList({"Höstauktion|12|Annan vas", "Höstauktion|20|Annan stol",
                                         "Vårauktion 2024|12.5|Vas", "Vårauktion 2024|13|Stol"}));
        // The bids on 12 move; the alternative bid linked to 12 and the other
        // auction's bid keep their numbers.
        QCOMPARE(bids(), QStringList({"Höstauktion|304|12|", "Vårauktion 2024|301|12.5|", "Vårauktion 2024|302|12.5|",
                                      "Vårauktion 2024|303|13|12"}));
        QCOMPARE(telephoneBids(), QStringList({"Vårauktion 2024|401|12"}));
        // The window's object stays the old number until a row is chosen.
        QCOMPARE(gblCurrentObjectNumber, 12.0);
    }

    void refusesBadOrTakenNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString notANumber = "Felaktigt angivet objektnummer! Måste vara ett tal.";
        const QString taken = "Numret finns redan. Välj ett annat.";
        QTest::newRow("empty") << "" << notANumber;
        QTest::newRow("blanks") << "   " << notANumber;
        QTest::newRow("letters") << "tolv" << notANumber;
        QTest::newRow("point") << "12.5" << notANumber;
        QTest::newRow("apostrophe") << "12'" << notANumber;
        QTest::newRow("injection") << "1 OR 1=1" << notANumber;
        QTest::newRow("own number") << "12" << taken;
        QTest::newRow("another object's") << "13" << taken;
        QTest::newRow("same value written otherwise") << "13,0" << taken;
    }
    void refusesBadOrTakenNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QStringList objectsBefore = objects(), bidsBefore = bids();

        auto dialog = dialogWith(typed);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->cmdSpara->click();

        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, message);
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(objects(), objectsBefore);
        QCOMPARE(bids(), bidsBefore);
    }

    void numberOfAnotherAuctionIsFree()
    {
        auto dialog = dialogWith("20");
        dialog->cmdSpara->click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(rows("SELECT objektnr FROM objekt WHERE auktionsnamn = 'Vårauktion 2024' ORDER BY objektnr"),
                 QStringList({"13", "20"}));
    }

    // Renumbering again without choosing the row: no object has the old
    // number any more. Nothing moves, the dialog says so and stays open.
    void vanishedObjectIsReportedAndRolledBack()
    {
        // A bid left on the old number must not move to the new one.
        ExecOrFail("DELETE FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, 12.0});
        const QStringList objectsBefore = objects(), bidsBefore = bids();

        auto dialog = dialogWith("14");
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->cmdSpara->click();

        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QString("Det finns inget objekt med objektnr: 12"));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(objects(), objectsBefore);
        QCOMPARE(bids(), bidsBefore);
    }

    void noObjectChosenChangesNothing()
    {
        gblCurrentObjectNumber = 0;
        const QStringList bidsBefore = bids();
        auto dialog = dialogWith("15");
        QCOMPARE(dialog->windowTitle(), QString("Ändra objektnummer  0"));
        dialog->cmdSpara->click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QString("Det finns inget objekt med objektnr: 0"));
        QCOMPARE(bids(), bidsBefore);
    }

    void failureRollsBackAndKeepsTheDialogOpen()
    {
        // A trigger makes the bid update fail after the object row moved.
        ExecSqliteOrFail("CREATE TRIGGER refuse_bids BEFORE UPDATE ON anbud BEGIN SELECT RAISE(ABORT, 'bids locked'); END");
        const QStringList objectsBefore = objects(), bidsBefore = bids();

        auto dialog = dialogWith("12,5");
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->cmdSpara->click();
        ExecSqliteOrFail("DROP TRIGGER refuse_bids");

        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.contains("bids locked"), qPrintable(messages.shown[0].text));
        QCOMPARE(messages.shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(objects(), objectsBefore);
        QCOMPARE(bids(), bidsBefore);
    }

    // Shown modally, Enter in the number box saves once (no button takes it
    // a second time) and the object list is loaded again with the new number.
    void enterSavesAndTheListIsReloaded()
    {
        frmAddObject *list = frmAddObject::Load();
        QString error;
        QVERIFY2(list->FillForOpening(kAuction, {}, &error), qPrintable(error));
        list->show();
        QCOMPARE(list->MSFlexGrid1->findRow("12"), 1);

        frmChangeObjektnr dialog(list);
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTest::keyClicks(dialog.TboxObjektnr, "13,5");
            QTest::keyClick(dialog.TboxObjektnr, Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));

        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.value(0).text));
        QCOMPARE(rows("SELECT objektnr FROM objekt WHERE auktionsnamn = 'Vårauktion 2024' ORDER BY objektnr"),
                 QStringList({"13", "13.5"}));
        QCOMPARE(list->MSFlexGrid1->findRow("12"), -1);
        QVERIFY(list->MSFlexGrid1->findRow("13,5") >= 1);
        // The list's next number follows the reload's rule: 13,5 rounds to 14.
        QCOMPARE(list->objektnummer, 15.0);
    }

    // A number refused with a real box on the way: afterwards the keys go to
    // the number box again, where the refused number stands selected, and
    // the next number typed at a brisk pace replaces it (14, never 1314).
    void enterAfterARealRefusalTypesIntoTheNumberBox()
    {
        frmChangeObjektnr dialog;
        RealMessageBoxes boxes;
        bool keysInTheBox = false;
        QTimer::singleShot(0, &dialog, [&] {
            TypeBriskly(&dialog, "13");
            PressBriskly(&dialog, Qt::Key_Return);
            keysInTheBox = QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.TboxObjektnr; });
            if (!keysInTheBox) {
                dialog.reject();
                return;
            }
            TypeBriskly(&dialog, "14");
            PressBriskly(&dialog, Qt::Key_Return);
        });
        const int result = dialog.exec();
        QCOMPARE(boxes.texts, QStringList{"Numret finns redan. Välj ett annat."});
        QVERIFY(keysInTheBox);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(rows("SELECT objektnr FROM objekt WHERE auktionsnamn = 'Vårauktion 2024' ORDER BY objektnr"),
                 QStringList({"13", "14"}));
    }

    void stangChangesNothing()
    {
        const QStringList objectsBefore = objects();
        auto dialog = dialogWith("30");
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->Command1->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(objects(), objectsBefore);
        QVERIFY(messages.shown.isEmpty());
    }
};

QTEST_MAIN(RenumberTest)
#include "test_renumber.moc"
