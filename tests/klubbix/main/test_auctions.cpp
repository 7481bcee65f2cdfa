// Creating, opening, deleting and renaming auctions from the main window, and
// the hand-over between the main window and the object list window.

#include "klubbix/bids/frmTelefonbud.h"
#include "klubbix/main/frmChangeAuctionName.h"
#include "klubbix/main/frmStart.h"
#include "klubbix/objects/frmAddObject.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>

using namespace klubbix;

namespace {

// Gives the first column of the first row. If prepare or exec fails, or there is no row, it gives
// a text that starts with the failing stage followed by the driver's error.
QVariant Scalar(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(gblConnection());
    if (!query.prepare(sql))
        return QStringLiteral("prepare failed: ") + query.lastError().text();
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return QStringLiteral("failed: ") + query.lastError().text();
    return query.value(0);
}

// The table and column names are placed into the statement with arg. Only the auction name is
// bound as a value.
qint64 Count(const QString &table, const QString &column, const QString &auction)
{
    return Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, column), {auction}).toLongLong();
}

qint64 AuctionRows()
{
    return Scalar(QStringLiteral("SELECT count(*) FROM auktion")).toLongLong();
}

// The defaults are dated 2024-05-01, with VAT-free flag "0", VAT 25, hammer fee 10 and buyer's fee
// 20. vatFree is a QVariant, so any value can be stored in momsPåAv.
void AddAuction(const QString &name, const QString &date = QStringLiteral("2024-05-01"),
                const QVariant &vatFree = QStringLiteral("0"), const QString &vat = QStringLiteral("25"),
                const QString &hammerFee = QStringLiteral("10"), const QString &buyerFee = QStringLiteral("20"))
{
    ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, momsPåAv, moms, slagavgift, kopareavgift) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {name, date, vatFree, vat, hammerFee, buyerFee});
}

// The seller is always customer 7 and the price always 100. The number is a double, so 12.7 can be
// stored. paid is a QVariant, so an empty text or NULL can be stored as well.
void AddObject(const QString &auction, double number, const QString &description,
               const QVariant &paid = QStringLiteral("Nej"))
{
    ExecOrFail(QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_sälj, pris, betald) "
                              "VALUES (?, ?, ?, '7', '100', ?)"),
               {auction, number, description, paid});
}

// One row in every table that carries the auction's name.
void AddAuctionWithEverything(const QString &name)
{
    // The nine rows below match the nine tables RowsOf counts, so a fresh auction made this way
    // counts 1 in each.
    AddAuction(name);
    AddObject(name, 1, QStringLiteral("Stol"));
    ExecOrFail(QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('5', 1, '300', ?)"),
               {name});
    ExecOrFail(QStringLiteral("INSERT INTO TELEFON_BUD (KUNDNR, OBJEKTNUMMER, NOTERING, AUKTIONSNAMN) "
                              "VALUES (5, 1, 'ring', ?)"),
               {name});
    ExecOrFail(QStringLiteral("INSERT INTO kostnader (KUNDNR, AUKTIONSNAMN, FRAKT) VALUES (7, ?, '50')"), {name});
    ExecOrFail(QStringLiteral("INSERT INTO INKOMSTER (AUKTIONSNAMN, TOTAL_SUMMA, DATUM, BESKRIVNING, TYP) "
                              "VALUES (?, 100, '2024-05-01', 'Kontant', 'Kontant')"),
               {name});
    ExecOrFail(QStringLiteral("INSERT INTO UTGIFTER (AUKTIONSNAMN, KUNDNR, SUMMA_UTBETALT, DATUM, BESKRIVNING, TYP) "
                              "VALUES (?, 7, '80', '2024-05-02', 'Redovisning', 'Kontant')"),
               {name});
    // These last two tables are the ones listed in kKept.
    ExecOrFail(QStringLiteral("INSERT INTO kvitto (kvittonr, auktionsnamn, txt) VALUES (1, ?, 'kvitto')"), {name});
    ExecOrFail(QStringLiteral("INSERT INTO objekt_bilder (auktionsnamn, objektnr, path) VALUES (?, '1', 'a.gif')"),
               {name});
}

// Pairs a table with the column that holds the auction's name there, since the column's spelling
// and case differ from table to table.
struct NameTable {
    const char *table;
    const char *column;
};
// The tables a deletion empties of the auction's rows.
const NameTable kDeleted[] = {{"objekt", "auktionsnamn"},      {"anbud", "auktionsnamn"},
                              {"TELEFON_BUD", "AUKTIONSNAMN"}, {"kostnader", "AUKTIONSNAMN"},
                              {"auktion", "namn"},             {"INKOMSTER", "AUKTIONSNAMN"},
                              {"UTGIFTER", "AUKTIONSNAMN"}};
// The tables a deletion leaves.
const NameTable kKept[] = {{"kvitto", "auktionsnamn"}, {"objekt_bilder", "auktionsnamn"}};

// The counts come in a fixed order: the seven kDeleted tables, then the two kKept ones. After a
// deletion, {0,0,0,0,0,0,0,1,1} is expected.
QList<qint64> RowsOf(const QString &auction)
{
    QList<qint64> counts;
    for (const NameTable &t : kDeleted)
        counts << Count(QString::fromUtf8(t.table), QString::fromUtf8(t.column), auction);
    for (const NameTable &t : kKept)
        counts << Count(QString::fromUtf8(t.table), QString::fromUtf8(t.column), auction);
    return counts;
}

// Reads column 1 from row 1 onward, skipping the header row.
QStringList ListedAuctions(const FlexGrid *grid)
{
    QStringList names;
    for (int r = 1; r < grid->rows(); ++r)
        names << grid->textMatrix(r, 1);
    return names;
}

// Sends a press and a release at the widget's centre with sendEvent. They are delivered at once,
// directly to the widget, before Click returns.
void Click(QWidget *widget)
{
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, inside, widget->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

class AuctionsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    // The guarded pointer reads null if the window has already been deleted, and deleting a null
    // pointer does nothing.
    QPointer<frmStart> main_;
    MessageFixture messages_;

    // The main window on an upgraded database with the delivered lang.sav in
    // Swedish; `prepare` fills the database before the list is built.
    frmStart *openMainWindow(const std::function<void()> &prepare = {})
    {
        // Returns nullptr if any step fails, so QVERIFY(openMainWindow(...)) fails the test.
        if (!env_->openUpgradedDatabase())
            return nullptr;
        // LoadSettings replaces SchemaVersion. The upgraded database's version is restored and
        // saved, so the settings file matches the database.
        const QString version = gblSettings.SchemaVersion;
        if (!LoadSettings())
            return nullptr;
        gblSettings.SchemaVersion = version;
        SaveSettings();
        // prepare runs before Form_Load, so the rows it adds already appear when the list is first
        // built.
        if (prepare)
            prepare();
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        LoadTranslations();
        main_ = new frmStart();
        main_->Form_Load();
        main_->show();
        // The fixture is cleared and installed only after the window is built and shown, so only
        // the messages a test triggers are counted.
        messages_.clear();
        messages_.install();
        return main_;
    }

    void selectAuction(const QString &name)
    {
        // findRow searches column 1. Row 0 is the header, so a result below 1 means the name was
        // not found.
        const int row = main_->MSFlexGrid1->findRow(name, 1);
        QVERIFY2(row >= 1, qPrintable(name));
        main_->MSFlexGrid1->setRow(row);
        main_->MSFlexGrid1->setCol(0);
    }

    // The new-auction panel filled in; fees as typed.
    void fillNewAuction(const QString &name, const QString &buyerFee = QStringLiteral("0"),
                        const QString &vat = QStringLiteral("25"), const QString &hammerFee = QStringLiteral("0"))
    {
        // The new-auction panel is shown before its boxes are filled.
        main_->showFunction(QStringLiteral("NyAuktion"));
        main_->tboxNamn->setText(name);
        main_->tboxKöpareAvgift->setText(buyerFee);
        main_->tboxMoms->setText(vat);
        main_->tboxSlagavgift->setText(hammerFee);
    }

    // True only when the given panel is visible and the other four are hidden. isVisibleTo(main_)
    // works even while main_ itself is hidden.
    bool onlyPanelShown(QWidget *panel) const
    {
        for (QWidget *candidate : std::initializer_list<QWidget *>{main_->MSFlexGrid1, main_->frameSearch,
                                                                   main_->FrameNyAuktion, main_->FrameSysinfo,
                                                                   main_->FrameBrowser})
            if (candidate->isVisibleTo(main_) != (candidate == panel))
                return false;
        return true;
    }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        messages_.clear();
        gblCurrentAuction.clear();
        // The program-end handler is replaced with one that does nothing, so a request to end the
        // program cannot end the test process.
        SetProgramEndHandler([](int) {});
    }

    void cleanup()
    {
        SetMessageHook({});
        // The object list and any rename dialogs are deleted before the main window. After that
        // the connection closes and the per-test folder and environment are released.
        delete frmAddObject::Instance();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmChangeAuctionName *>(w))
                delete w;
        delete main_;
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
        // Every answer a test queues must have been consumed by a question, or the test fails
        // here.
        QVERIFY2(messages_.answers.isEmpty(), "a queued answer was never asked for");
    }

    // --- Creating ------------------------------------------------------------------

    void creationRefusesBadInputInOrderAndWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("buyerFee");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("hammerFee");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");

        const QString apostrophe = QStringLiteral("Olovligt tecken har används: '");
        const QString vatMsg = QStringLiteral("Du kan endast använda siffror utan decimaler som moms");
        const QString buyerMsg = QStringLiteral("Du kan endast använda siffror som 'köpare avgift'");
        const QString hammerMsg = QStringLiteral("Du kan endast använda siffror utan decimaler som 'slagavgift'");
        const QString noName = QStringLiteral("Kan inte starta en ny auktion utan namn.");
        const QString taken = QStringLiteral("Auktion med det namnet finns redan. Välj ett annat namn!");
        // The icons are stored as int because the data column is declared as int.
        const int critical = QMessageBox::Critical;
        const int info = QMessageBox::Information;

        // The apostrophe comes first, before every other check.
        QTest::newRow("apostrophe in name") << "x'); DROP TABLE auktion; --" << "abc" << "1,5" << "x" << apostrophe
                                            << "" << critical << "";
        QTest::newRow("apostrophe in hammer fee") << "Vår" << "0" << "25" << "1'0" << apostrophe << "" << critical << "";
        QTest::newRow("apostrophe in buyer's fee") << "Vår" << "'" << "25" << "0" << apostrophe << "" << critical << "";
        // The buyer's fee "abc" is also wrong, but the VAT message comes, so VAT is checked before
        // the buyer's fee. The later rows show the buyer's fee checked before the hammer fee, the
        // hammer fee before the name, and the name before the taken-name check.
        QTest::newRow("VAT with decimals") << "Vår" << "abc" << "12,5" << "x" << vatMsg << "Info" << info << "tboxMoms";
        QTest::newRow("VAT letters") << "Vår" << "0" << "tjugo" << "0" << vatMsg << "Info" << info << "tboxMoms";
        // Twenty digits are more than a 64-bit integer can hold, and the value still gets the VAT
        // message.
        QTest::newRow("VAT too large to use") << "Vår" << "0" << "99999999999999999999" << "0" << vatMsg << "Info"
                                              << info << "tboxMoms";
        QTest::newRow("buyer's fee empty") << "Vår" << "" << "25" << "x" << buyerMsg << "Info" << info
                                           << "tboxKöpareAvgift";
        QTest::newRow("buyer's fee letters") << "Vår" << "tio" << "25" << "0" << buyerMsg << "Info" << info
                                             << "tboxKöpareAvgift";
        // A comma, as in "12,5", is accepted elsewhere. A point and a minus sign are refused.
        QTest::newRow("buyer's fee with a point") << "Vår" << "2.5" << "25" << "0" << buyerMsg << "Info" << info
                                                  << "tboxKöpareAvgift";
        QTest::newRow("buyer's fee negative") << "Vår" << "-5" << "25" << "0" << buyerMsg << "Info" << info
                                              << "tboxKöpareAvgift";
        QTest::newRow("hammer fee with decimals") << "Vår" << "0" << "25" << "1,5" << hammerMsg << "Info" << info
                                                  << "tboxSlagavgift";
        QTest::newRow("hammer fee with a blank inside") << "" << "0" << "25" << "1 000" << hammerMsg << "Info"
                                                        << info << "tboxSlagavgift";
        QTest::newRow("empty name") << "" << "0" << "25" << "0" << noName << "Namn saknas" << info << "tboxNamn";
        QTest::newRow("blank name") << "   " << "0" << "25" << "0" << noName << "Namn saknas" << info << "tboxNamn";
        // 251 characters is one more than the limit of 250 that the message names.
        QTest::newRow("name too long") << QString(251, u'a') << "0" << "25" << "0"
                                       << "Auktionsnamnet är för långt. Högsta antal tecken: 250" << "Info" << info
                                       << "tboxNamn";
        QTest::newRow("taken name") << "Vårauktion" << "0" << "25" << "0" << taken << "" << info << "";
        // "  VÅRAUKTION " is expected to match "Vårauktion", so names are compared without the
        // surrounding blanks and without regard to case. For taken names the title and focus are
        // empty, so the focus check is skipped.
        QTest::newRow("taken name, other case") << "  VÅRAUKTION " << "0" << "25" << "0" << taken << "" << info << "";
    }

    void creationRefusesBadInputInOrderAndWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, buyerFee);
        QFETCH(QString, vat);
        QFETCH(QString, hammerFee);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        // One auction already exists, so a refusal must leave the count at 1.
        QVERIFY(openMainWindow([] { AddAuction(QStringLiteral("Vårauktion")); }));
        // The window is made active so that focus changes take effect and focusWidget can be
        // checked.
        QApplication::setActiveWindow(main_);
        fillNewAuction(name, buyerFee, vat, hammerFee);
        main_->tboxNamn->setFocus();

        // The click runs the checks. Each data row expects exactly one message from it.
        main_->Command1->click();

        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, message);
        QCOMPARE(messages_.shown[0].title, title);
        QCOMPARE(int(messages_.shown[0].icon), icon);
        QCOMPARE(messages_.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        if (!focus.isEmpty())
            QCOMPARE(main_->focusWidget()->objectName(), focus);
        QCOMPARE(AuctionRows(), qint64(1));
        QVERIFY(main_->isVisible());
        QVERIFY(!frmAddObject::Instance());
        // After a refusal, no auction becomes the current one.
        QVERIFY(gblCurrentAuction.isEmpty());
        // The panel keeps what was typed.
        QCOMPARE(main_->tboxNamn->text(), name);
        // Check1 keeps the checked state it had after Form_Load.
        QVERIFY(main_->Check1->isChecked());
        // No wait cursor may be left behind, not even after a refusal.
        QVERIFY(!QApplication::overrideCursor());
    }

    void creationStoresTheRowAndOpensTheObjectList()
    {
        QVERIFY(openMainWindow());
        // A text that would break a statement built by joining texts is only a name.
        const QString name = QStringLiteral("Vår\"); DELETE FROM auktion; --");
        // Blanks surround the name but are not kept in the stored row. The buyer's fee "12,5" and
        // the VAT " 25" are stored as typed, and the hammer fee is empty.
        fillNewAuction(QStringLiteral("  ") + name + QStringLiteral(" "), QStringLiteral("12,5"),
                       QStringLiteral(" 25"), QString());
        main_->DTPicker1->setDate(QDate(2005, 3, 14));
        main_->Check2->setChecked(true);

        // Enter in the name box starts the auction.
        QTest::keyClick(main_->tboxNamn, Qt::Key_Return);

        QVERIFY2(messages_.shown.isEmpty(), messages_.shown.isEmpty() ? "" : qPrintable(messages_.shown[0].text));
        QSqlQuery row(gblConnection());
        // The two IS NULL columns read 1 when FINISH and ANBUDS_TXT were left NULL.
        QVERIFY(row.exec(QStringLiteral("SELECT namn, datum, momsPåAv, kopareavgift, moms, slagavgift, "
                                        "PUBLISH_ON_WWW, FINISH IS NULL, ANBUDS_TXT IS NULL FROM auktion")));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), name);
        QCOMPARE(row.value(1).toString(), QStringLiteral("2005-03-14"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(3).toString(), QStringLiteral("12,5"));
        QCOMPARE(row.value(4).toString(), QStringLiteral(" 25")); // as typed
        QVERIFY(!row.value(5).isNull());
        QCOMPARE(row.value(5).toString(), QString()); // empty, not NULL
        QCOMPARE(row.value(6).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(7).toLongLong(), qint64(1));
        QCOMPARE(row.value(8).toLongLong(), qint64(1));
        QVERIFY(!row.next());

        // The current-auction state: today's date, the fees as typed.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(gblCurrentAuction, name);
        QCOMPARE(gblCurrentAuctionDate, today);
        QCOMPARE(gblVatFree, qint16(1));
        QCOMPARE(gblVatPercent, QStringLiteral(" 25"));
        QCOMPARE(gblHammerFee, QString());
        QCOMPARE(gblBuyerFeePercent, QStringLiteral("12,5"));

        frmAddObject *list = frmAddObject::Instance();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QCOMPARE(list->windowTitle(), QStringLiteral("Objektlista (Alla priser inkl. moms)"));
        QCOMPARE(list->StatusPanel(2)->text(), today);
        QCOMPARE(list->StatusPanel(3)->text(), name);
        // An auction without objects starts its numbering at 1.
        QCOMPARE(list->objektnummer, 1.0);
        QCOMPARE(list->TboxObjektnr->text(), QStringLiteral("1"));
        QCOMPARE(list->MSFlexGrid1->rows(), 1);
        QCOMPARE(list->MSFlexGrid1->textMatrix(0, 0).trimmed(), QStringLiteral("Objektnr"));

        // Afterwards the main window is hidden. The name box and Check1 are cleared, while the
        // fees, Check2 and the date keep their values.
        QVERIFY(!main_->isVisible());
        QCOMPARE(main_->tboxNamn->text(), QString());
        QVERIFY(!main_->Check1->isChecked());
        QCOMPARE(main_->tboxKöpareAvgift->text(), QStringLiteral("12,5"));
        QCOMPARE(main_->tboxMoms->text(), QStringLiteral(" 25"));
        QVERIFY(main_->Check2->isChecked());
        QCOMPARE(main_->DTPicker1->date(), QDate(2005, 3, 14));
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList{name});
        QVERIFY(!QApplication::overrideCursor());
    }

    void plusAppendsThePickersDate()
    {
        QVERIFY(openMainWindow());
        main_->tboxNamn->setText(QStringLiteral("Vårauktion"));
        main_->DTPicker1->setDate(QDate(2005, 3, 14));
        // Each click appends two blanks and the picker's date as yyyy-MM-dd. The second click
        // appends the date a second time.
        main_->Command2->click();
        QCOMPARE(main_->tboxNamn->text(), QStringLiteral("Vårauktion  2005-03-14"));
        main_->Command2->click();
        QCOMPARE(main_->tboxNamn->text(), QStringLiteral("Vårauktion  2005-03-14  2005-03-14"));
    }

    void helpIconsShowTheirTexts()
    {
        QVERIFY(openMainWindow());
        main_->showFunction(QStringLiteral("NyAuktion"));
        // The messages are checked in the same order as this list of icons.
        const char *icons[] = {"PictureHelpNamn",       "PictureHelpKopareavgift", "PictureHelpMoms",
                               "PictureHelpSlagavgift", "PictureHelpMomsfri",      "PictureHelpPublicera"};
        for (const char *name : icons) {
            QLabel *icon = main_->FrameNyAuktion->findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY2(icon, name);
            Click(icon);
        }
        QCOMPARE(messages_.shown.size(), 6);
        QVERIFY(messages_.shown[0].text.startsWith(QStringLiteral("För att skilja på de olika auktionerna")));
        QCOMPARE(messages_.shown[0].title, QStringLiteral("Hjälp"));
        QVERIFY(messages_.shown[1].text.startsWith(QStringLiteral("Köpare avgift är en %-sats")));
        QVERIFY(messages_.shown[2].text.startsWith(QStringLiteral("Moms är en %-sats")));
        QVERIFY(messages_.shown[3].text.startsWith(QStringLiteral("Slagavgift är en kostnad")));
        QVERIFY(messages_.shown[4].text.startsWith(QStringLiteral("Här kan du välja om")));
        QCOMPARE(messages_.shown[5].text,
                 QStringLiteral("Används av KbxWeb för att avgöra om man ska visa objekt från denna auktion."));
        // All six messages are informational. Only the first one has a title, "Hjälp".
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(messages_.shown[i].icon, QMessageBox::Information);
            if (i > 0)
                QCOMPARE(messages_.shown[i].title, QString());
        }
    }

    // --- Opening ------------------------------------------------------------------

    void openingLoadsTheStateFillsTheListAndHidesTheMainWindow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("double click") << "double click";
        QTest::newRow("Enter in the list") << "enter";
        QTest::newRow("menu") << "menu";
        QTest::newRow("tool bar") << "toolbar";
    }

    void openingLoadsTheStateFillsTheListAndHidesTheMainWindow()
    {
        QFETCH(QString, entry);
        const QString name = QStringLiteral("Höstauktion");
        // Höstauktion is VAT-free with VAT 12, hammer fee 15 and buyer's fee 17,5. Its objects are
        // inserted as 2, 1, 12.7, with paid set to empty, "Ja" and NULL. The later-dated Nyare
        // auction's object and bid must not show up in this auction's list.
        QVERIFY(openMainWindow([&] {
            AddAuction(QStringLiteral("Nyare"), QStringLiteral("2024-12-01"));
            AddAuction(name, QStringLiteral("2024-09-07"), QStringLiteral("1"), QStringLiteral("12"),
                       QStringLiteral("15"), QStringLiteral("17,5"));
            AddObject(name, 2, QStringLiteral("Byrå"), QStringLiteral(""));
            AddObject(name, 1, QStringLiteral("Stol"), QStringLiteral("Ja"));
            AddObject(name, 12.7, QStringLiteral("Vas"), QVariant());
            AddObject(QStringLiteral("Nyare"), 99, QStringLiteral("Annan"));
            ExecOrFail(QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) "
                                      "VALUES ('5', 2, '300', ?)"),
                       {name});
            ExecOrFail(QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) "
                                      "VALUES ('5', 1, '300', 'Nyare')"));
        }));
        // A number left over from another auction. Opening is expected to reset it to 0.
        gblCurrentObjectNumber = 4;
        // The title is changed here so the test can check that opening sets it back.
        main_->setWindowTitle(QStringLiteral("något annat"));
        selectAuction(name);

        if (entry == QLatin1String("double click")) {
            main_->MSFlexGrid1_DblClick();
        } else if (entry == QLatin1String("enter")) {
            QTest::keyClick(main_->MSFlexGrid1, Qt::Key_Return);
        } else if (entry == QLatin1String("menu")) {
            QVERIFY(main_->mnuÖppnaAuktion->isEnabled());
            main_->mnuÖppnaAuktion->trigger();
        } else {
            QVERIFY(main_->ToolbarButton(7)->isEnabled());
            main_->ToolbarButton(7)->trigger();
        }

        QVERIFY2(messages_.shown.isEmpty(), messages_.shown.isEmpty() ? "" : qPrintable(messages_.shown[0].text));
        QCOMPARE(gblCurrentAuction, name);
        QCOMPARE(gblCurrentAuctionDate, QStringLiteral("2024-09-07"));
        QCOMPARE(gblVatFree, qint16(1));
        QCOMPARE(gblVatPercent, QStringLiteral("12"));
        QCOMPARE(gblHammerFee, QStringLiteral("15"));
        QCOMPARE(gblBuyerFeePercent, QStringLiteral("17,5"));
        // Object 4 was chosen in the auction open before: the telephone bids
        // of this one start at its own first object, not at a number left over.
        QCOMPARE(gblCurrentObjectNumber, 0.0);
        {
            // The window lives only inside this block, so it is destroyed before the object list
            // is checked.
            frmTelefonbud phone;
            QCOMPARE(phone.TboxObjektnr->text(), QStringLiteral("1"));
        }

        frmAddObject *list = frmAddObject::Instance();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QVERIFY(list->isEnabled());
        QCOMPARE(list->windowTitle(), QStringLiteral("Objektlista (Alla priser inkl. moms)"));
        QCOMPARE(list->StatusPanel(2)->text(), QStringLiteral("2024-09-07"));
        QCOMPARE(list->StatusPanel(3)->text(), name);
        // Largest number 12,7: its whole part plus one.
        QCOMPARE(list->objektnummer, 13.0);
        QCOMPARE(list->TboxObjektnr->text(), QStringLiteral("13"));

        FlexGrid *grid = list->MSFlexGrid1;
        // Four rows: the header plus three objects, sorted by number as 1, 2, 12,7 even though
        // they were inserted as 2, 1, 12.7. The number is shown with a decimal comma, and both an
        // empty text and NULL in betald are shown as "Nej".
        QCOMPARE(grid->rows(), 4);
        const QStringList expected[] = {{"1", "7", "[] Stol", "", "100", "Ja"},
                                        {"2", "7", "[] Byrå", "", "100", "Nej"},
                                        {"12,7", "7", "[] Vas", "", "100", "Nej"}};
        for (int r = 1; r <= 3; ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << grid->textMatrix(r, c);
            QCOMPARE(cells, expected[r - 1]);
            // The current cell is moved first, because cellPicture reads the picture of the
            // current cell.
            grid->setRow(r);
            grid->setCol(0);
            // Only object 2 of this auction has an advance bid.
            QCOMPARE(!grid->cellPicture().isNull(), r == 2);
        }

        QVERIFY(!main_->isVisible());
        QCOMPARE(main_->windowTitle(), QStringLiteral("Klubbix TornviK System"));
        QCOMPARE(main_->StatusPanel1->text(), QString());
        // Column 1 is expected to be the current column after opening.
        QCOMPARE(main_->MSFlexGrid1->col(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    void openingFromAnEmptyListDoesNothing()
    {
        QVERIFY(openMainWindow());
        // All four ways of opening are tried with no auction listed.
        main_->MSFlexGrid1_DblClick();
        main_->mnuÖppnaAuktion->trigger();
        main_->ToolbarButton(7)->trigger();
        QTest::keyClick(main_->MSFlexGrid1, Qt::Key_Return);
        QVERIFY(!frmAddObject::Instance());
        QVERIFY(main_->isVisible());
        QVERIFY(messages_.shown.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    void aFailedOpeningLeavesTheStateAndTheMainWindow()
    {
        QVERIFY(openMainWindow([] {
            AddAuction(QStringLiteral("Vår"), QStringLiteral("2024-01-01"), QStringLiteral("1"));
            AddAuction(QStringLiteral("Borta"), QStringLiteral("2024-02-01"));
        }));
        // This state is set beforehand, so the test can check that a failed opening leaves it
        // untouched.
        gblCurrentAuction = QStringLiteral("");
        gblVatFree = 0;
        gblVatPercent = QStringLiteral("6");

        // The objects cannot be listed.
        ExecOrFail(QStringLiteral("ALTER TABLE anbud RENAME TO anbud_gammal"));
        selectAuction(QStringLiteral("Vår"));
        main_->MSFlexGrid1_DblClick();
        QCOMPARE(messages_.shown.size(), 1);
        // The message names the missing table and has no icon. The table is then renamed back
        // before the next case.
        QVERIFY2(messages_.shown[0].text.contains(QStringLiteral("anbud")), qPrintable(messages_.shown[0].text));
        QCOMPARE(messages_.shown[0].icon, QMessageBox::NoIcon);
        QVERIFY(!frmAddObject::Instance());
        QVERIFY(main_->isVisible());
        QCOMPARE(gblCurrentAuction, QString());
        QCOMPARE(gblVatFree, qint16(0));
        QCOMPARE(gblVatPercent, QStringLiteral("6"));
        QVERIFY(!QApplication::overrideCursor());
        ExecOrFail(QStringLiteral("ALTER TABLE anbud_gammal RENAME TO anbud"));

        // Deleted by another workstation after the list was built.
        messages_.clear();
        // The auction disappears after the list was built. Opening it gives its own message, and
        // the list is rebuilt without it.
        ExecOrFail(QStringLiteral("DELETE FROM auktion WHERE namn = 'Borta'"));
        selectAuction(QStringLiteral("Borta"));
        main_->MSFlexGrid1_DblClick();
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, QStringLiteral("Auktionen finns inte längre i databasen."));
        QVERIFY(!frmAddObject::Instance());
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList{"Vår"});
    }

    // --- Handing control back ---------------------------------------------------------

    void closingTheObjectListShowsTheMainWindowWithARebuiltList_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Stäng") << "mStäng";
        QTest::newRow("Avsluta") << "avsluta";
        QTest::newRow("window frame") << "close";
        QTest::newRow("Ny Auktion") << "mNyAktion";
    }

    void closingTheObjectListShowsTheMainWindowWithARebuiltList()
    {
        QFETCH(QString, way);
        QVERIFY(openMainWindow([] {
            AddAuction(QStringLiteral("Vår"), QStringLiteral("2024-01-01"), QStringLiteral("0"),
                       QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("20"));
        }));
        selectAuction(QStringLiteral("Vår"));
        main_->MSFlexGrid1_DblClick();
        QPointer<frmAddObject> list = frmAddObject::Instance();
        QVERIFY(list);
        QVERIFY(!main_->isVisible());
        // The search panel is shown while the object list is open. The check afterwards shows that
        // closing the list switches the panels back.
        main_->showFunction(QStringLiteral("Search"));
        // Meanwhile another workstation adds an auction.
        AddAuction(QStringLiteral("Höst"), QStringLiteral("2024-10-01"));
        // Höst (2024-10-01) is newer, so it is listed first and Vår is in row 2. Column 9 of Vår's
        // row then has to count the object added here.
        AddObject(QStringLiteral("Vår"), 1, QStringLiteral("Stol"));

        if (way == QLatin1String("mStäng"))
            list->MenuItem(QStringLiteral("mStäng"))->trigger();
        else if (way == QLatin1String("avsluta"))
            list->Toolbar1Button(1)->trigger();
        else if (way == QLatin1String("mNyAktion"))
            list->MenuItem(QStringLiteral("mNyAktion"))->trigger();
        else
            list->close();
        // QTRY_VERIFY waits until the window is actually deleted, which turns the QPointer null.
        QTRY_VERIFY(!list);

        QVERIFY(main_->isVisible());
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList({"Höst", "Vår"}));
        QCOMPARE(main_->MSFlexGrid1->textMatrix(2, 9), QStringLiteral("1 st"));
        // The new-auction command hands back with the new-auction panel showing and focus in the
        // name box. Every other way shows the list and a count of the auctions.
        if (way == QLatin1String("mNyAktion")) {
            QVERIFY(onlyPanelShown(main_->FrameNyAuktion));
            QCOMPARE(main_->focusWidget(), main_->tboxNamn);
        } else {
            QVERIFY(onlyPanelShown(main_->MSFlexGrid1));
            QCOMPARE(main_->StatusPanel1->text(), QStringLiteral("2 auktioner"));
        }
        // Only the name is emptied; the fees stay until the next opening.
        QCOMPARE(gblCurrentAuction, QString());
        QCOMPARE(gblCurrentAuctionDate, QStringLiteral("2024-01-01"));
        QCOMPARE(gblHammerFee, QStringLiteral("10"));
        QVERIFY(messages_.shown.isEmpty());

        // The next auction opens in a new window, which hands control back
        // in the same way.
        selectAuction(QStringLiteral("Höst"));
        main_->MSFlexGrid1_DblClick();
        QVERIFY(frmAddObject::Instance());
        QCOMPARE(gblCurrentAuction, QStringLiteral("Höst"));
        QVERIFY(!main_->isVisible());
        frmAddObject::Instance()->close();
        QTRY_VERIFY(!frmAddObject::Instance());
        QVERIFY(main_->isVisible());
        QCOMPARE(gblCurrentAuction, QString());
    }

    // --- Deleting ------------------------------------------------------------------

    void deletingRemovesTheAuctionsRowsInOneTransaction()
    {
        QVERIFY(openMainWindow([] {
            AddAuctionWithEverything(QStringLiteral("Vår"));
            AddAuctionWithEverything(QStringLiteral("Höst"));
        }));
        // There are nine ones, one for each table in RowsOf's order.
        const QList<qint64> everything{1, 1, 1, 1, 1, 1, 1, 1, 1};
        QCOMPARE(RowsOf(QStringLiteral("Vår")), everything);

        // No: nothing goes.
        messages_.answers = {QMessageBox::No};
        selectAuction(QStringLiteral("Vår"));
        main_->DeleteAuction();
        QCOMPARE(messages_.shown.size(), 1);
        // The question ends its first line after the colon, and the auction's name follows on the
        // next line.
        QCOMPARE(messages_.shown[0].text, QStringLiteral("Vill du verkligen ta bort auktionen: \nVår?"));
        QCOMPARE(messages_.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(messages_.shown[0].title, QString());
        QCOMPARE(messages_.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(RowsOf(QStringLiteral("Vår")), everything);

        // Yes, through the tool bar.
        messages_.clear();
        messages_.answers = {QMessageBox::Yes};
        selectAuction(QStringLiteral("Vår"));
        // Toolbar button 8 asks the same question; the queued Yes makes the deletion go ahead.
        main_->ToolbarButton(8)->trigger();
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(RowsOf(QStringLiteral("Vår")), QList<qint64>({0, 0, 0, 0, 0, 0, 0, 1, 1}));
        QCOMPARE(RowsOf(QStringLiteral("Höst")), everything);
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList{"Höst"});
        QVERIFY(!QApplication::overrideCursor());
    }

    void aFailingStatementRollsTheWholeDeletionBack()
    {
        QVERIFY(openMainWindow([] { AddAuctionWithEverything(QStringLiteral("Vår")); }));
        // The last of the seven statements fails.
        ExecSqliteOrFail(QStringLiteral("CREATE TRIGGER refuse_payouts BEFORE DELETE ON UTGIFTER "
                                  "BEGIN SELECT RAISE(ABORT, 'utbetalningar får inte tas bort'); END"));
        // This auction is added after the list was built. The list still lacking it shows that no
        // rebuild happened.
        AddAuction(QStringLiteral("Ej listad"), QStringLiteral("2020-01-01"));
        selectAuction(QStringLiteral("Vår"));
        messages_.answers = {QMessageBox::Yes};
        main_->mnuTaBortAuktion->trigger();

        // Two messages are expected: the question first, then the error carrying the trigger's
        // text.
        QCOMPARE(messages_.shown.size(), 2);
        QVERIFY2(messages_.shown[1].text.contains(QStringLiteral("utbetalningar får inte tas bort")),
                 qPrintable(messages_.shown[1].text));
        QCOMPARE(RowsOf(QStringLiteral("Vår")), QList<qint64>({1, 1, 1, 1, 1, 1, 1, 1, 1}));
        // The list is not rebuilt.
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList{"Vår"});
        QVERIFY(!QApplication::overrideCursor());
    }

    void anAuctionWithBlanksAroundItsNameCanBeDeleted()
    {
        QVERIFY(openMainWindow([] {
            // " Vår " and "Vår" are two separate auctions. Deleting the first removes only the
            // rows whose name matches it exactly, blanks included.
            AddAuction(QStringLiteral(" Vår "));
            AddObject(QStringLiteral(" Vår "), 1, QStringLiteral("Stol"));
            AddAuction(QStringLiteral("Vår"), QStringLiteral("2020-01-01"));
            AddObject(QStringLiteral("Vår"), 1, QStringLiteral("Stol"));
        }));
        selectAuction(QStringLiteral(" Vår "));
        messages_.answers = {QMessageBox::Yes};
        main_->DeleteAuction();
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList{"Vår"});
        QCOMPARE(Count(QStringLiteral("objekt"), QStringLiteral("auktionsnamn"), QStringLiteral(" Vår ")), qint64(0));
        QCOMPARE(Count(QStringLiteral("objekt"), QStringLiteral("auktionsnamn"), QStringLiteral("Vår")), qint64(1));
    }

    void deletingAndRenamingFromAnEmptyListDoNothing()
    {
        QVERIFY(openMainWindow());
        // With nothing listed, all three commands must do nothing: no message and no dialog.
        main_->DeleteAuction();
        main_->ToolbarButton(8)->trigger();
        main_->mnuChangeAuctionName->trigger();
        QVERIFY(messages_.shown.isEmpty());
        QVERIFY(main_->isEnabled());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmChangeAuctionName *>(w));
    }

    // --- Renaming ------------------------------------------------------------------

    void renameDialogRefusesAndStaysOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral("Det finns redan en auktion med detta namn!");
        // Keeping the current name unchanged counts as a taken name.
        QTest::newRow("unchanged") << "Vårauktion" << taken;
        QTest::newRow("another auction's name") << "Höst" << taken;
        QTest::newRow("another auction's name, other case") << " HÖST " << taken;
        QTest::newRow("empty") << "" << "Auktionen måste ha ett namn.";
        QTest::newRow("blank") << "   " << "Auktionen måste ha ett namn.";
        QTest::newRow("apostrophe") << "Vår'; DROP TABLE auktion; --" << "Olovligt tecken har används: '";
    }

    void renameDialogRefusesAndStaysOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QVERIFY(openMainWindow([] {
            AddAuction(QStringLiteral("Vårauktion"));
            AddAuction(QStringLiteral("Höst"), QStringLiteral("2020-01-01"));
        }));
        selectAuction(QStringLiteral("Vårauktion"));
        main_->mnuChangeAuctionName->trigger();
        QPointer<frmChangeAuctionName> dialog;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmChangeAuctionName *>(w))
                dialog = d;
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Nytt auktionsnamn..."));
        QCOMPARE(dialog->tboxNewName->text(), QStringLiteral("Vårauktion"));
        // While the dialog is open, only the dialog is enabled.
        QVERIFY(!main_->isEnabled());
        QVERIFY(dialog->isEnabled());

        dialog->tboxNewName->setText(typed);
        dialog->cmdSpara->click();
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, message);
        // After a refusal the dialog stays open with the text as typed. The main window stays
        // disabled, and nothing in the database changes.
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->tboxNewName->text(), typed);
        QVERIFY(!main_->isEnabled());
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList({"Vårauktion", "Höst"}));
        QCOMPARE(AuctionRows(), qint64(2));

        // "Stäng" closes it and gives the main window back.
        dialog->Command1->click();
        QTRY_VERIFY(!dialog);
        QVERIFY(main_->isEnabled());
    }

    void renamingMovesTheAuctionWithItsRows()
    {
        QVERIFY(openMainWindow([] {
            AddAuctionWithEverything(QStringLiteral("Vårauktion"));
            AddAuction(QStringLiteral("Höst"), QStringLiteral("2020-01-01"));
        }));
        selectAuction(QStringLiteral("Vårauktion"));
        main_->mnuChangeAuctionName->trigger();
        frmChangeAuctionName *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmChangeAuctionName *>(w))
                dialog = d;
        QVERIFY(dialog);
        QPointer<frmChangeAuctionName> guard(dialog);
        // Blanks around the new name are not kept.
        dialog->tboxNewName->setText(QStringLiteral("  Vårauktion 2024 "));
        dialog->cmdSpara->click();

        QVERIFY(messages_.shown.isEmpty());
        // After a successful save the dialog is deleted and the main window is enabled again.
        QTRY_VERIFY(!guard);
        QVERIFY(main_->isEnabled());
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList({"Vårauktion 2024", "Höst"}));
        // All nine rows move to the new name. That includes kvitto and objekt_bilder, which a
        // deletion leaves in place.
        QCOMPARE(RowsOf(QStringLiteral("Vårauktion")), QList<qint64>({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(RowsOf(QStringLiteral("Vårauktion 2024")), QList<qint64>({1, 1, 1, 1, 1, 1, 1, 1, 1}));
    }

    void aFailingRenameChangesNothingAndClosesTheDialog()
    {
        QVERIFY(openMainWindow([] { AddAuctionWithEverything(QStringLiteral("Vårauktion")); }));
        // The trigger aborts any update of UTGIFTER. The rows of every table keep the old name,
        // and the dialog still closes.
        ExecSqliteOrFail(QStringLiteral("CREATE TRIGGER refuse_rename BEFORE UPDATE ON UTGIFTER "
                                  "BEGIN SELECT RAISE(ABORT, 'utbetalningar är låsta'); END"));
        selectAuction(QStringLiteral("Vårauktion"));
        main_->mnuChangeAuctionName->trigger();
        frmChangeAuctionName *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmChangeAuctionName *>(w))
                dialog = d;
        QVERIFY(dialog);
        QPointer<frmChangeAuctionName> guard(dialog);
        dialog->tboxNewName->setText(QStringLiteral("Ny"));
        dialog->cmdSpara->click();

        QCOMPARE(messages_.shown.size(), 1);
        QVERIFY2(messages_.shown[0].text.contains(QStringLiteral("utbetalningar är låsta")), qPrintable(messages_.shown[0].text));
        QCOMPARE(RowsOf(QStringLiteral("Vårauktion")), QList<qint64>({1, 1, 1, 1, 1, 1, 1, 1, 1}));
        QCOMPARE(RowsOf(QStringLiteral("Ny")), QList<qint64>({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QTRY_VERIFY(!guard);
        QVERIFY(main_->isEnabled());
        QCOMPARE(ListedAuctions(main_->MSFlexGrid1), QStringList{"Vårauktion"});
    }

    void closingTheRenameDialogByItsFrameEnablesTheMainWindow()
    {
        QVERIFY(openMainWindow([] { AddAuction(QStringLiteral("Vår")); }));
        selectAuction(QStringLiteral("Vår"));
        main_->mnuChangeAuctionName->trigger();
        QVERIFY(!main_->isEnabled());
        QPointer<frmChangeAuctionName> dialog;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmChangeAuctionName *>(w))
                dialog = d;
        QVERIFY(dialog);
        // Closing the dialog through its frame also enables the main window, and no auction is
        // added or removed.
        dialog->close();
        QTRY_VERIFY(!dialog);
        QVERIFY(main_->isEnabled());
        QCOMPARE(AuctionRows(), qint64(1));
    }

    // --- Panels --------------------------------------------------------------------

    void theAuctionCommandsAreUsableOnlyWithTheAuctionList()
    {
        QVERIFY(openMainWindow());
        // The five commands are expected to be enabled only while the earlier-auctions panel is
        // showing.
        for (const char *panel : {"Search", "TidigareAuktioner", "NyAuktion", "SystemInfo", "WebInfo"}) {
            main_->showFunction(QString::fromLatin1(panel));
            const bool list = QByteArray(panel) == "TidigareAuktioner";
            for (QAction *command : {main_->ToolbarButton(7), main_->ToolbarButton(8), main_->mnuÖppnaAuktion,
                                     main_->mnuTaBortAuktion, main_->mnuChangeAuctionName})
                QVERIFY2(command->isEnabled() == list, panel);
        }
    }

    void theRightButtonOnTheListPopsUpTheAuctionMenu()
    {
        QVERIFY(openMainWindow([] { AddAuction(QStringLiteral("Vår")); }));
        QStringList items;
        QAction *defaultItem = nullptr;
        // The zero timer fires once events are processed while the popup is open. It reads the
        // popup's actions and default item, then closes the popup.
        QTimer::singleShot(0, this, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                defaultItem = menu->defaultAction();
                for (QAction *action : menu->actions())
                    items << (action->isSeparator() ? QStringLiteral("-") : action->text());
                menu->close();
            }
        });
        // The point (20, 10) lies inside the list's viewport.
        QTest::mouseClick(main_->MSFlexGrid1->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        // Öppna auktion is the popup's default item. The check below shows that this default is
        // not left on the menu bar's menu.
        QCOMPARE(defaultItem, main_->mnuÖppnaAuktion);
        QCOMPARE(items, QStringList({"&Öppna auktion", "-", "Ny auktion", "Tidigare auktioner", "Ta bort auktion",
                                     "Ändra namn på auktion", "-", "Uppdatera auktionslista"}));
        // Afterwards the menu bar's menu has no default item.
        QCOMPARE(main_->MenuBar->findChild<QMenu *>(QStringLiteral("mnuAuktioner"))->defaultAction(), nullptr);
    }

    void theDeleteKeyDeletesAnAuctionOnlyFromTheList()
    {
        QVERIFY(openMainWindow([] { AddAuction(QStringLiteral("Vår")); }));
        main_->activateWindow();
        QApplication::setActiveWindow(main_);
        // The window has to be active for the key clicks to reach the focused widget.
        QVERIFY(QTest::qWaitForWindowActive(main_));

        // In the search box the key edits the text.
        main_->showFunction(QStringLiteral("Search"));
        main_->tboxSearch->setText(QStringLiteral("stol"));
        main_->tboxSearch->setCursorPosition(0);
        // With the cursor at position 0, Delete removes the character after it, so "stol" becomes
        // "tol".
        QTest::keyClick(main_->tboxSearch, Qt::Key_Delete);
        QCOMPARE(main_->tboxSearch->text(), QStringLiteral("tol"));
        QVERIFY(messages_.shown.isEmpty());

        // On the list it asks to delete the selected auction.
        messages_.answers = {QMessageBox::No};
        main_->showFunction(QStringLiteral("TidigareAuktioner"));
        main_->MSFlexGrid1->setFocus();
        // On the list, the same key asks the deletion question. The queued No makes it delete
        // nothing.
        QTest::keyClick(main_->MSFlexGrid1, Qt::Key_Delete);
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, QStringLiteral("Vill du verkligen ta bort auktionen: \nVår?"));
    }
};

QTEST_MAIN(AuctionsTest)
#include "test_auctions.moc"
