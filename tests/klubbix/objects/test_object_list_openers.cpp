// The windows the object list opens, each from its tool bar button and menu
// item: whether it runs beside the list or modally, whether the list is
// disabled meanwhile and enabled again, and what comes back into the list's
// grid (a new object's row, a saved object's row, an object's bid icon).

#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/WidgetTestSupport.h"

#include "klubbix/bids/frmAnbud.h"
#include "klubbix/bids/frmTelefonbud.h"
#include "klubbix/customers/frmAddKund.h"
#include "klubbix/objects/frmAddObject.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/frmSokning.h"
#include "klubbix/objects/ObjectListGrid.h"
#include "klubbix/objects/ObjectSearch.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/modLang.h"
#include "shared/ui/FocusTextBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <functional>

using namespace klubbix;

using namespace ov;

namespace {

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList numbers(const FlexGrid &grid)
{
    QStringList texts;
    for (int row = 1; row < grid.rows(); ++row)
        texts << grid.textMatrix(row, kColObjectNumber);
    return texts;
}

bool hasBidIcon(FlexGrid &grid, int row)
{
    grid.setRow(row);
    grid.setCol(kColObjectNumber);
    return !grid.cellPicture().isNull();
}

} // namespace

class ObjectListOpenersTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    Messages messages;

    FlexGrid &grid() { return *frmAddObject::Instance()->MSFlexGrid1; }
    int rowOf(const QString &number) { return grid().findRow(number, kColObjectNumber); }

    // The list of the open auction, filled and shown as opening it does.
    frmAddObject *openList()
    {
        frmAddObject *w = frmAddObject::Load();
        QString error;
        if (!w->FillForOpening(kAuction, {}, &error))
            qWarning("opening failed: %s", qPrintable(error));
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("window not exposed");
        return w;
    }

    // The cells of a grid row whose text the cell cannot show whole, read
    // from the view's own rectangle for the cell against the text's width. A
    // long description may lose its middle where its tool tip holds it whole.
    static QStringList cutCells(FlexGrid &grid, int row)
    {
        QStringList cut;
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        for (int col = 0; col < grid.cols(); ++col) {
            const QString text = grid.textMatrix(row, col);
            if (text.isEmpty() || grid.isColumnHidden(col) || grid.columnWidth(col) == 0)
                continue;
            grid.setRow(row);
            grid.setCol(col);
            QFont font = grid.font();
            font.setBold(grid.cellFontBold());
            int needed = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
            if (!grid.cellPicture().isNull())
                needed += grid.cellPicture().width() + margin;
            const int shown = grid.visualRect(grid.model()->index(row - 1, col)).width();
            const bool elidedWithTip = grid.textElideMode() != Qt::ElideNone && grid.toolTipMatrix(row, col) == text;
            if (needed > shown && !elidedWithTip)
                cut << QString("column %1: \"%2\" needs %3, has %4").arg(col).arg(text).arg(needed).arg(shown);
        }
        return cut;
    }

    // Selects the object's row as a click on it does.
    void select(frmAddObject *w, const QString &number)
    {
        grid().setRow(rowOf(number));
        w->MSFlexGrid1_Click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
    }

    void init()
    {
        emptyTables();
        openAuction();
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        LoadTranslations();
        messages.clear();
        restartLog(env);
        for (qint64 customer : {7, 12, 100})
            insertCustomer(customer);
        insertObject(1, {{"beskrivning", "Vas"}});
        insertObject(2, {{"beskrivning", "Stol"}, {"pris", "400"}});
        insertObject(3, {{"beskrivning", "Lampa"}});
        gblCurrentObjectNumber = 0;
    }

    void cleanup()
    {
        if (frmVisaObjekt *view = frmVisaObjekt::Instance()) {
            view->bSparat = true;
            view->close();
        }
        if (frmAddKund *customers = frmAddKund::Instance())
            customers->close();
        if (frmSokning *search = frmSokning::Existing())
            search->close();
        if (frmAddObject *w = frmAddObject::Instance())
            w->close();
        processDeletes();
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
        QVERIFY(!QApplication::overrideCursor());
    }

    // --- New object --------------------------------------------------------------

    void newObjectDialogRunsBesideTheListAndAddsItsRow()
    {
        frmAddObject *w = openList();
        w->Toolbar1Button(2)->trigger();
        frmNewObject *dialog = frmNewObject::Instance();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(w->isEnabled());
        // The menu item brings the same dialog forward.
        w->MenuItem("mnuNewObject")->trigger();
        QCOMPARE(frmNewObject::Instance(), dialog);

        dialog->TboxObjektnr->setText("5");
        dialog->tboxSäljare->setText("12");
        dialog->tboxBeskrivning->setText("Spegel");
        dialog->tboxPrisIKr->setText("100");
        QVERIFY(dialog->Command2_Click());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}), 4);
        // One row for the stored object, however often the dialog was opened;
        // the list is sorted highest number first.
        QCOMPARE(numbers(grid()), QStringList({"5", "3", "2", "1"}));
        QCOMPARE(grid().textMatrix(rowOf("5"), kColDescription), QString("Spegel"));
        QVERIFY(messages.shown.isEmpty());
    }

    // --- Object view ---------------------------------------------------------------

    void objectViewOpensForTheSelectedObjectAndDisablesTheList()
    {
        frmAddObject *w = openList();
        select(w, "2");
        w->Toolbar1Button(3)->trigger();
        frmVisaObjekt *view = frmVisaObjekt::Instance();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(2.0));
        QVERIFY(!w->isEnabled());

        // A save rewrites the object's row in the list.
        view->tboxPrisIKr->setText("750");
        view->tboxAuktionsnr->setText("7");
        QVERIFY(view->Command1_Click());
        const int row = rowOf("2");
        QCOMPARE(grid().textMatrix(row, kColBuyer), QString("7"));
        QCOMPARE(grid().textMatrix(row, kColPrice), QString("750"));
        QCOMPARE(grid().textMatrix(row, kColPaid), QString("Nej"));

        // Closing the view, in any way, enables the list again.
        view->cmdStäng_Click();
        QVERIFY(w->isEnabled());
        processDeletes();
        QVERIFY(!frmVisaObjekt::Instance());

        // The menu item opens the selected object the same way.
        select(w, "3");
        w->MenuItem("mÄndraIObjekt")->trigger();
        QVERIFY(frmVisaObjekt::Instance());
        QCOMPARE(frmVisaObjekt::Instance()->LoadedObjectNumber(), std::optional<double>(3.0));
        QVERIFY(!w->isEnabled());
        frmVisaObjekt::Instance()->close();
        QVERIFY(w->isEnabled());
        QVERIFY(messages.shown.isEmpty());
    }

    // An object another workstation deleted: the view says so and goes, and
    // the list is not left disabled.
    void objectViewThatCannotLoadLeavesTheListEnabled()
    {
        frmAddObject *w = openList();
        ExecOrFail("DELETE FROM objekt WHERE objektnr = 3");
        select(w, "3");
        w->MSFlexGrid1_DblClick();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(w->isEnabled());
        QTRY_VERIFY(!frmVisaObjekt::Instance());
        QVERIFY(w->isEnabled());
    }

    // A view that outlives the list writes into no list.
    void objectViewOutlivingTheList()
    {
        frmAddObject *w = openList();
        select(w, "1");
        w->MSFlexGrid1_DblClick();
        frmVisaObjekt *view = frmVisaObjekt::Instance();
        QVERIFY(view);
        delete w;
        view->tboxPrisIKr->setText("50");
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(1).value("pris").toString(), "50");
        view->close();
        QVERIFY(messages.shown.isEmpty());
    }

    // --- Bids ----------------------------------------------------------------------

    void advanceBidWindowDisablesTheListUntilItAsks()
    {
        frmAddObject *w = openList();
        select(w, "2");
        w->Toolbar1Button(8)->trigger();
        frmAnbud *bids = frmAnbud::Instance();
        QVERIFY(bids);
        QVERIFY(bids->isVisible());
        QCOMPARE(bids->TboxObjektnr->text(), QString("2"));
        QVERIFY(!w->isEnabled());
        QVERIFY(!hasBidIcon(grid(), rowOf("2")));

        // A stored bid: the list is usable again and marks the object.
        bids->tboxKöpareNr->setText("7");
        bids->TboxObjektnr->setText("2");
        bids->tboxPris->setText("500");
        bids->Command1_Click();
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud WHERE auktionsnamn = ? AND objektnummer = 2", {kAuction}), 1);
        QVERIFY(w->isEnabled());
        QVERIFY(hasBidIcon(grid(), rowOf("2")));

        // The menu item shows the same window and disables the list again;
        // "Stäng" enables it.
        w->MenuItem("mAnbud")->trigger();
        QCOMPARE(frmAnbud::Instance(), bids);
        QVERIFY(!w->isEnabled());
        bids->Command2_Click();
        QVERIFY(w->isEnabled());
        QVERIFY(messages.shown.isEmpty());
    }

    void telephoneBidsAndAboutBoxAreModal()
    {
        frmAddObject *w = openList();
        select(w, "3");
        QString shownClass, shownNumber;
        bool listEnabled = false;
        WhenShown([] { return QApplication::activeModalWidget(); },
                  [&](QWidget *dialog) {
                      shownClass = dialog->metaObject()->className();
                      if (auto *phone = qobject_cast<frmTelefonbud *>(dialog))
                          shownNumber = phone->TboxObjektnr->text();
                      listEnabled = w->isEnabled();
                      dialog->close();
                  });
        w->MenuItem("mnuTelefonbud")->trigger();
        QCOMPARE(shownClass, QString("klubbix::frmTelefonbud"));
        QCOMPARE(shownNumber, QString("3"));
        QVERIFY(listEnabled);
        QVERIFY(w->isEnabled());

        // "Om Klubbix..." is modal too.
        shownClass.clear();
        WhenShown([] { return QApplication::activeModalWidget(); },
                  [&](QWidget *dialog) {
                      shownClass = dialog->metaObject()->className();
                      dialog->close();
                  });
        w->MenuItem("mOm")->trigger();
        QCOMPARE(shownClass, QString("klubbix::frmAboutBox"));
    }

    // Windows that take bids or objects for the open auction close with the
    // list, before the auction is forgotten.
    void closingTheListClosesTheAuctionsWindows()
    {
        frmAddObject *w = openList();
        w->MenuItem("mnuNewObject")->trigger();
        w->MenuItem("mAnbud")->trigger();
        QPointer<frmNewObject> dialog = frmNewObject::Instance();
        QPointer<frmAnbud> bids = frmAnbud::Instance();
        QVERIFY(dialog && bids);
        w->mStäng_Click();
        processDeletes();
        QVERIFY(!dialog);
        QVERIFY(!bids);
        QVERIFY(gblCurrentAuction.isEmpty());
    }

    // --- Values shown whole ----------------------------------------------------------

    // A value is never cut so that it reads as another ("5 . 234 567" for a
    // price of 1 234 567 beside buyer 5): after a save through the new-object
    // dialog or the object view, and in the object search window, every cell
    // of the object's row shows its text whole, however the window is sized.
    void savedAndFoundValuesShowWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("small"); // a window too narrow for the designed layout
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("description");
        for (const char *path : {"new object", "object view", "search window"}) {
            for (const bool small : {false, true}) {
                const char *size = small ? "small window" : "designed size";
                QTest::addRow("%s, %s, seven-figure price", path, size) << path << small << "1234567" << "5" << "Vas";
                QTest::addRow("%s, %s, six-figure buyer", path, size)
                    << path << small << "12345678" << "123456" << "Byrå i ek med intarsia och lås";
            }
        }
    }
    void savedAndFoundValuesShowWhole()
    {
        QFETCH(QString, path);
        QFETCH(bool, small);
        QFETCH(QString, price);
        QFETCH(QString, buyer);
        QFETCH(QString, description);
        insertCustomer(buyer.toLongLong());
        frmAddObject *w = openList();
        if (small)
            w->resize(420, w->height());
        FlexGrid *grid = &this->grid();
        int row = -1;
        if (path == "new object") {
            w->Toolbar1Button(2)->trigger();
            frmNewObject *dialog = frmNewObject::Instance();
            QVERIFY(dialog);
            dialog->TboxObjektnr->setText("9");
            dialog->tboxSäljare->setText("7");
            dialog->tboxBeskrivning->setText(description);
            dialog->tboxPrisIKr->setText(price);
            dialog->tboxAuktionsnr->setText(buyer);
            QVERIFY(dialog->Command2_Click());
            dialog->close();
            row = rowOf("9");
        } else if (path == "object view") {
            select(w, "2");
            w->Toolbar1Button(3)->trigger();
            frmVisaObjekt *view = frmVisaObjekt::Instance();
            QVERIFY(view);
            view->tboxBeskrivning->setPlainText(description);
            view->tboxPrisIKr->setText(price);
            view->tboxAuktionsnr->setText(buyer);
            QVERIFY(view->Command1_Click());
            view->cmdStäng_Click();
            row = rowOf("2");
        } else {
            ExecOrFail("UPDATE objekt SET pris = ?, kundnr_köp = ?, kundnr_sälj = ?, beskrivning = ? WHERE objektnr = 2",
                       {price, buyer, buyer, description});
            w->findChild<QPushButton *>("Command19")->click();
            frmSokning *search = frmSokning::Existing();
            QVERIFY(search);
            if (small)
                search->resize(420, search->height());
            search->tboxSearch->setText(description);
            search->cmdSearch_Click();
            grid = search->MSFlexGrid3;
            row = grid->findRow("2", kSearchColNumber);
        }
        QVERIFY(row >= 1);
        QCoreApplication::processEvents();
        const QStringList cut = cutCells(*grid, row);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
        QVERIFY(messages.shown.isEmpty());
    }

    // --- Search and customers ------------------------------------------------------

    void searchWindowRunsBesideTheList()
    {
        frmAddObject *w = openList();
        w->findChild<QPushButton *>("Command19")->click();
        frmSokning *search = frmSokning::Existing();
        QVERIFY(search);
        QVERIFY(search->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(w->isEnabled());
        w->MenuItem("mSök")->trigger();
        QCOMPARE(frmSokning::Existing(), search);
        QVERIFY(w->isEnabled());
    }

    void customerListRunsBesideTheList()
    {
        frmAddObject *w = openList();
        for (const char *item : {"mSäljare", "mnuNySaljare"}) {
            if (frmAddKund *customers = frmAddKund::Instance()) {
                customers->close();
                processDeletes();
            }
            w->MenuItem(QString::fromUtf8(item))->trigger();
            frmAddKund *customers = frmAddKund::Instance();
            QVERIFY2(customers, item);
            QVERIFY2(customers->isVisible(), item);
            QCOMPARE(customers->MSFlexGrid1->rows(), 4); // the header and the three customers
            QVERIFY(w->isEnabled());
        }
        w->Toolbar1Button(11)->trigger();
        QCOMPARE(frmAddKund::Instance()->MSFlexGrid1->rows(), 4);
        QVERIFY(w->isEnabled());
    }
};

QTEST_MAIN(ObjectListOpenersTest)
#include "test_object_list_openers.moc"
