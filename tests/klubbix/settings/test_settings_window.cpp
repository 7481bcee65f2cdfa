// The settings window's load and save: every control from its store and back
// into it, the checks that refuse a save before anything is written, the
// rules of single boxes, the one transaction and the settings file shared
// with Display.

#include "tests/klubbix/settings/SettingsWindowFixture.h"

#include "platform/core/ProgramFolder.h"
#include "shared/core/modLang.h"
#include "shared/ui/FocusTextBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

using namespace sw;

namespace {

// A control's content as text: a box's text, "1"/"0" for a check box, the
// selected position of a list.
QString valueOf(QWidget *control)
{
    // Turns each control kind into one comparable string. An unknown kind gives "?", so a mismatch
    // shows in the failure message instead of passing. A combo box with nothing selected gives
    // "-1".
    if (auto *line = qobject_cast<QLineEdit *>(control))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *check = qobject_cast<QCheckBox *>(control))
        return check->isChecked() ? "1" : "0";
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return QString::number(combo->currentIndex());
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return "?";
}

// Changes a control as the user does: typing, a click, a choice in a list.
void enter(QWidget *control, const QString &value)
{
    // Only a text change is made for the text boxes. Check boxes and lists go through the paths a
    // user takes, so their handlers run.
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setText(value);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(value);
    else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        // A click happens only when the state differs, because each click toggles, and clicking
        // runs the window's click handlers the way setChecked would not.
        if (check->isChecked() != (value == "1"))
            check->click();
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        const int index = value.toInt();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for user choices. The
        // signal is emitted here so the window reacts as to a choice made by hand.
        emit combo->activated(index);
    }
}

// Finds a control by object name. When none exists it warns and returns null, and the callers turn
// that into a failure naming the control.
QWidget *control(frmInstallningar *w, const QString &name)
{
    auto *found = w->findChild<QWidget *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// The fields of the Office template paths, A to J.
QString SettingsRecord::*const kTemplatePaths[10] = {
    &SettingsRecord::OfficeTemplatePathA, &SettingsRecord::OfficeTemplatePathB, &SettingsRecord::OfficeTemplatePathC,
    &SettingsRecord::OfficeTemplatePathD, &SettingsRecord::OfficeTemplatePathE, &SettingsRecord::OfficeTemplatePathF,
    &SettingsRecord::OfficeTemplatePathG, &SettingsRecord::OfficeTemplatePathH, &SettingsRecord::OfficeTemplatePathI,
    &SettingsRecord::OfficeTemplatePathJ};

using Stored = std::function<QString(const SettingsRecord &)>;

// One control with its store: what the load finds there and shows, what the
// test types, and what the save leaves in the store.
struct Binding {
    // The object name looked up in the window.
    QString control;
    std::function<void()> storeBefore; // puts the value the load reads
    // What valueOf must give right after the window opens.
    QString shown;
    QString typed; // null: the control is left as loaded
    // Reads the field from the record decoded from the file after the save, or from the database
    // for auction columns.
    Stored stored;
    QString storedAfter;
};

// The overloads turn member pointers into Stored readers. Numbers are turned into text with
// QString::number, so a PrintBold of -1 reads "-1".
Stored field(QString SettingsRecord::*text) { return [text](const SettingsRecord &r) { return r.*text; }; }
Stored field(qint16 SettingsRecord::*number)
{
    return [number](const SettingsRecord &r) { return QString::number(r.*number); };
}
Stored field(qint32 SettingsRecord::*number)
{
    return [number](const SettingsRecord &r) { return QString::number(r.*number); };
}
// Reads the column from the auction's database row and ignores the record. Columns 0–2 are name,
// date and VAT flag, 3–5 are VAT, buyer fee and hammer fee, 6 is publish, 7 is finish and 8 is the
// bid text.
Stored auctionColumn(int column)
{
    return [column](const SettingsRecord &) { return auctionRow(kAuction).value(column); };
}
// Every row's name of the language, "|" between rows.
Stored languageName(int language)
{
    // For example, with two rows whose language 0 is "English", the reader gives
    // "English|English". Empty names in two rows give "|".
    return [language](const SettingsRecord &) {
        QStringList names;
        for (const QString &row : languageRows())
            names << row.split('|').value(language);
        return names.join('|');
    };
}

} // namespace

class SettingsWindowTest : public QObject
{
    Q_OBJECT
    Fixture fx;

    frmInstallningar *open() { return fx.open(); }
    // Decodes the file on disk, not gblSettings, so the check covers what was actually written.
    SettingsRecord fileRecord() const { return DecodeSettingsRecord(readFile(fx.settingsFile())); }

    // Every control of the window with its store, as one table.
    QList<Binding> bindings()
    {
        const QString logPath = fx.env.root() + "/logg.txt";
        // The first font family on this system is what cboFonter shows at index 0, and what the
        // save must store after that index is chosen.
        const QString font = QFontDatabase::families().value(0);
        SettingsRecord &s = gblSettings;
        QList<Binding> list{
            {"tboxMoms", [] { gblVatPercent = "25"; }, "25", "12", auctionColumn(3), "12"},
            {"tboxKöpareAvg", [] { gblBuyerFeePercent = "12,5"; }, "12,5", "2,5", auctionColumn(4), "2,5"},
            {"tboxSlagavgift", [] { gblHammerFee = "20"; }, "20", "35", auctionColumn(5), "35"},
            {"labFonter", [&s] { s.PrintFontName = "  Imaginär Antikva  "; }, "Imaginär Antikva", {}, field(&SettingsRecord::PrintFontName), font},
            {"cboFonter", [] {}, "-1", "0", field(&SettingsRecord::PrintFontName), font},
            {"chbFet", [&s] { s.PrintBold = -1; }, "1", "0", field(&SettingsRecord::PrintBold), "0"},
            {"chbKursiv", [&s] { s.PrintItalic = 0; }, "0", "1", field(&SettingsRecord::PrintItalic), "-1"},
            {"tboxLägstaAnbudsPris", [&s] { s.MinimumBidPrice = 1500; }, "1500", "214748", field(&SettingsRecord::MinimumBidPrice), "214748"},
            {"tboxLägstaAnbudsHöjning", [&s] { s.BidIncrement = 50; }, "50", "2147483647", field(&SettingsRecord::BidIncrement), "2147483647"},
            {"tboxAntalKvitton", [&s] { s.ReceiptCopies = " 2"; }, "2", "3", field(&SettingsRecord::ReceiptCopies), "3"},
            {"CheckFinish", [] { ExecOrFail("UPDATE auktion SET FINISH = '1' WHERE namn = ?", {kAuction}); }, "1", "0", auctionColumn(7), "0"},
            {"CheckWWW", [] { ExecOrFail("UPDATE auktion SET PUBLISH_ON_WWW = '1' WHERE namn = ?", {kAuction}); }, "1", "0", auctionColumn(6), "0"},
            {"tboxAnbud", [] { ExecOrFail("UPDATE auktion SET ANBUDS_TXT = ? WHERE namn = ?", {"Bud senast\nfredag", kAuction}); }, "Bud senast\nfredag", "Ring före 12", auctionColumn(8), "Ring före 12"},
            {"tboxDDSProcent", [&s] { s.DdsPercent = 5; }, "5", "32767", field(&SettingsRecord::DdsPercent), "32767"},
            {"tboxDDSKronor", [&s] { s.DdsThreshold = 1000; }, "1000", "2000", field(&SettingsRecord::DdsThreshold), "2000"},
            // Hidden: the user cannot change it, so the field stays as stored.
            {"tboxFöretagsNamn", [&s] { s.CompanyName = " Auktionshuset "; }, "Auktionshuset", {}, field(&SettingsRecord::CompanyName), " Auktionshuset"},
            {"tboxHuvudansvarig", [&s] { s.ResponsiblePerson = "Eva"; }, "Eva", " Per ", field(&SettingsRecord::ResponsiblePerson), "Per"},
            {"tboxAdress", [&s] { s.CompanyAddress = "Storgatan 1"; }, "Storgatan 1", " Lillgatan 2", field(&SettingsRecord::CompanyAddress), "Lillgatan 2"},
            {"tboxPostnr", [&s] { s.CompanyPostalCode = "123 45"; }, "123 45", "543 21", field(&SettingsRecord::CompanyPostalCode), "543 21"},
            {"tboxOrt", [&s] { s.CompanyTown = "Åre"; }, "Åre", "Örebro", field(&SettingsRecord::CompanyTown), "Örebro"},
            {"tboxTelefonnr", [&s] { s.CompanyPhone = "0647-1"; }, "0647-1", "019-2", field(&SettingsRecord::CompanyPhone), "019-2"},
            {"tboxFax", [&s] { s.CompanyFax = "0647-9"; }, "0647-9", "019-9", field(&SettingsRecord::CompanyFax), "019-9"},
            {"tboxRegnr", [&s] { s.CompanyRegNo = "556677-8899"; }, "556677-8899", {}, field(&SettingsRecord::CompanyRegNo), "556677-8899"},
            {"tboxLogPath", [&s, logPath] { s.LogFilePath = logPath; }, logPath, fx.env.root() + "/ny logg.txt", field(&SettingsRecord::LogFilePath), fx.env.root() + "/ny logg.txt"},
            {"cboChooseLang", [&s] { s.LanguageIndex = 2; }, "1", "0", field(&SettingsRecord::LanguageIndex), "1"},
            {"tboxLANG_1", [] {}, "Engelska", "English", languageName(0), "English|English"},
            {"tboxLANG_2", [] {}, "Tyska", "Deutsch", languageName(1), "Deutsch|Deutsch"},
            {"tboxLANG_3", [] {}, "Franska", "Français", languageName(2), "Français|Français"},
            {"tboxLANG_4", [] {}, "Spanska", "", languageName(3), "|"},
            {"checkKomprimering", [&s] { s.CompactOnExit = -1; }, "1", "0", field(&SettingsRecord::CompactOnExit), "0"},
            {"checkBackup", [&s] { s.BackupOnExit = 0; }, "0", "1", field(&SettingsRecord::BackupOnExit), "-1"},
            {"CheckAnvTemplateKvitto", [&s] { s.UseReceiptTemplate = 1; }, "1", "0", field(&SettingsRecord::UseReceiptTemplate), "0"},
            {"tboxEpost", [&s] { s.SenderAddress = "info@huset.se"; }, "info@huset.se", " kassa@huset.se", field(&SettingsRecord::SenderAddress), " kassa@huset.se"},
            {"TboxSMTPserver", [&s] { s.SmtpServer = "smtp.huset.se"; }, "smtp.huset.se", "mail.huset.se", field(&SettingsRecord::SmtpServer), "mail.huset.se"},
            {"tboxMailSignatur", [&s] { s.MailSignature = "Hälsningar\nHuset"; }, "Hälsningar\nHuset", "Mvh\nHuset", field(&SettingsRecord::MailSignature), "Mvh\nHuset"},
            {"checkDefaultKostnadForSaljareUse", [&s] { s.UseDefaultSellerCost = -1; }, "1", "0", field(&SettingsRecord::UseDefaultSellerCost), "0"},
            {"tboxDefaultKostnadForSaljare", [&s] { s.DefaultSellerCost = 1234.5; }, "1234,5", "99,75",
             [](const SettingsRecord &r) { return QString::number(r.DefaultSellerCost); }, "99.75"},
            {"tboxDefaultKostnadForSaljareTxt", [&s] { s.DefaultSellerCostText = "Adm. avgift"; }, "Adm. avgift", "Avgift", field(&SettingsRecord::DefaultSellerCostText), "Avgift"},
            {"CheckMinimiProvisionIsActive", [&s] { s.UseMinimumCommission = 0; }, "0", "1", field(&SettingsRecord::UseMinimumCommission), "-1"},
            {"TboxMinimiProvision", [&s] { s.MinimumCommission = "15"; }, "15", "25", field(&SettingsRecord::MinimumCommission), "25"},
        };
        // The nine receipt-text fields, in the order of the boxes tboxTextTillKöpare1 to 9.
        QString SettingsRecord::*const receipts[9] = {
            &SettingsRecord::ReceiptText1, &SettingsRecord::ReceiptText2, &SettingsRecord::ReceiptText3,
            &SettingsRecord::ReceiptText4, &SettingsRecord::ReceiptText5, &SettingsRecord::ReceiptText6,
            &SettingsRecord::ReceiptText7, &SettingsRecord::ReceiptText8, &SettingsRecord::ReceiptText9};
        // member and n are captured by value, because the lambdas run after this loop has ended.
        // For example, row 3 stores "  Rad 3" and shows "Rad 3". Typing "Tack 3 " then stores
        // "Tack 3" without the trailing blank.
        for (int i = 0; i < 9; ++i) {
            const QString n = QString::number(i + 1);
            auto member = receipts[i];
            list << Binding{"tboxTextTillKöpare" + n, [&s, member, n] { s.*member = "  Rad " + n; }, "Rad " + n,
                            "Tack " + n + " ", field(member), "Tack " + n};
        }
        QString SettingsRecord::*const names[10] = {
            &SettingsRecord::OfficeTemplateNameA, &SettingsRecord::OfficeTemplateNameB,
            &SettingsRecord::OfficeTemplateNameC, &SettingsRecord::OfficeTemplateNameD,
            &SettingsRecord::OfficeTemplateNameE, &SettingsRecord::OfficeTemplateNameF,
            &SettingsRecord::OfficeTemplateNameG, &SettingsRecord::OfficeTemplateNameH,
            &SettingsRecord::OfficeTemplateNameI, &SettingsRecord::OfficeTemplateNameJ};
        // Template files A–D are .docx and E–J are .xlsx, each looked for in the program folder.
        const char *const files[10] = {"OfficeA.docx", "OfficeB.docx", "OfficeC.docx", "OfficeD.docx", "OfficeE.xlsx",
                                       "OfficeF.xlsx", "OfficeG.xlsx", "OfficeH.xlsx", "OfficeI.xlsx", "OfficeJ.xlsx"};
        for (int i = 0; i < 10; ++i) {
            // i from 0 to 9 gives the letters 'A' to 'J', which name both the controls and the
            // fields.
            const QString letter(QChar(u'A' + i));
            auto name = names[i];
            auto path = kTemplatePaths[i];
            // The path box shows the program folder's file whatever path is stored, so
            // "C:\gammal\mall.doc" is never shown, and the save writes the shown path.
            const QString shownPath = ProgramFolder() + "/" + files[i];
            list << Binding{"TboxText" + letter, [&s, name, letter] { s.*name = "Brev " + letter; }, "Brev " + letter,
                            "Mall " + letter, field(name), "Mall " + letter};
            // Paths stored elsewhere are not shown, and the save replaces them.
            list << Binding{"TboxPath" + letter, [&s, path] { s.*path = "C:\\gammal\\mall.doc"; }, shownPath, {},
                            field(path), shownPath};
        }
        return list;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(fx.setUpOnce()); }
    void init() { fx.reset(); }
    void cleanup() { fx.tearDown(); }

    // --- Load and save, control by control ------------------------------------

    void loadShowsEveryStore()
    {
        // All stores are set before the window opens, because the window reads them only while it
        // opens.
        const QList<Binding> table = bindings();
        for (const Binding &b : table)
            b.storeBefore();
        frmInstallningar *w = open();
        for (const Binding &b : table) {
            QWidget *c = control(w, b.control);
            QVERIFY2(c, qPrintable(b.control));
            // Names the control and both values, so one failing row does not hide which of the
            // many rows it is.
            QVERIFY2(valueOf(c) == b.shown,
                     qPrintable(b.control + ": shows \"" + valueOf(c) + "\", expected \"" + b.shown + "\""));
        }
        // The font's name is shown in the font itself; receipt texts are their own tool tips.
        QCOMPARE(w->labFonter->font().family(), QString("Imaginär Antikva"));
        QCOMPARE(w->tboxTextTillKöpare[4]->toolTip(), QString("Rad 5"));
        // The language list holds one entry per language name, and the font list one per system
        // font family.
        QCOMPARE(w->cboChooseLang->count(), GetLanguageNames().size());
        QCOMPARE(w->cboFonter->count(), QFontDatabase::families().size());
        // The backup label ends in the database folder of the fixture's environment.
        QCOMPARE(w->labSökvägTillBackup->text(), "Sökväg till databas-backup:" + fx.env.databaseFolder());
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(fx.messages.shown.isEmpty());
        // The opener is disabled while the window is open.
        QVERIFY(!fx.opener.isEnabled());
    }

    void saveStoresEveryControl()
    {
        const QList<Binding> table = bindings();
        for (const Binding &b : table)
            b.storeBefore();
        // A second row in the language table, to show that the save writes the names into every
        // row and not only into the first.
        ExecOrFail("INSERT INTO \"inställningar\" (LANG_2_DEF) VALUES ('andra raden')");
        // The other auction's row is kept so the end of the test can show the save touched only
        // this auction.
        const QStringList other = auctionRow(kOther);
        frmInstallningar *w = open();
        // Rows with a null typed value are left as loaded. tboxLANG_4's "" is empty but not null,
        // so that box is cleared.
        for (const Binding &b : table)
            if (!b.typed.isNull())
                enter(control(w, b.control), b.typed);
        // Command1_Click reports whether the save went through, so a refused save fails here.
        QVERIFY(w->Command1_Click());
        // The language changed: the restart message, and nothing else.
        QCOMPARE(fx.messages.texts(),
                 QStringList{"Systemet måste startas om för att ändringarna skall få effekt."});

        const QByteArray bytes = readFile(fx.settingsFile());
        // The file has exactly the fixed record length. A record that is too long or too short
        // fails before any field is compared.
        QCOMPARE(bytes.size(), kSettingsRecordLength);
        const SettingsRecord file = DecodeSettingsRecord(bytes);
        // Each row's reader runs on the decoded file, and the failure message names the control
        // whose field differs.
        for (const Binding &b : table) {
            const QString value = b.stored(file);
            QVERIFY2(value == b.storedAfter,
                     qPrintable(b.control + ": stored \"" + value + "\", expected \"" + b.storedAfter + "\""));
        }
        // The fees of the running program follow, the other auction and the
        // name, date and VAT flag of this one stay.
        QCOMPARE(gblVatPercent, QString("12"));
        QCOMPARE(gblBuyerFeePercent, QString("2,5"));
        QCOMPARE(gblHammerFee, QString("35"));
        // Name, date and VAT flag (columns 0–2) keep the fixture's values, because the save does
        // not write them.
        QCOMPARE(auctionRow(kAuction).mid(0, 3), (QStringList{kAuction, "2024-05-01", "0"}));
        QCOMPARE(auctionRow(kOther), other);
        // The copy in memory holds what the file holds.
        QCOMPARE(EncodeSettingsRecord(gblSettings), EncodeSettingsRecord(file));
        // The window closed and gave the list back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmInstallningar::Instance());
        QVERIFY(fx.opener.isEnabled());
    }

    // Boxes the user empties store their defaults: fees "0", increment 1,
    // copies "1".
    void emptyBoxesStoreTheirDefaults_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void emptyBoxesStoreTheirDefaults()
    {
        QFETCH(QString, typed);
        // Non-default values are set before opening, so defaults written by the save can be told
        // apart from values merely left unchanged.
        gblSettings.BidIncrement = 10;
        gblSettings.MinimumBidPrice = 10;
        gblSettings.DdsPercent = 10;
        gblSettings.DdsThreshold = 10;
        gblSettings.ReceiptCopies = "3";
        gblSettings.DefaultSellerCost = 10;
        frmInstallningar *w = open();
        // The three fee boxes are cast to QLineEdit so the braced list has a single element type,
        // as the other boxes already are line edits.
        for (QLineEdit *box : {static_cast<QLineEdit *>(w->tboxMoms), static_cast<QLineEdit *>(w->tboxKöpareAvg),
                               static_cast<QLineEdit *>(w->tboxSlagavgift), w->tboxLägstaAnbudsPris,
                               w->tboxLägstaAnbudsHöjning, w->tboxAntalKvitton, w->tboxDDSProcent, w->tboxDDSKronor,
                               w->tboxDefaultKostnadForSaljare})
            box->setText(typed);
        QVERIFY(w->Command1_Click());
        const SettingsRecord file = fileRecord();
        // An empty increment stores 1, while the empty price, DDS fields and seller cost store 0,
        // and an empty copy count stores "1".
        QCOMPARE(file.BidIncrement, 1);
        QCOMPARE(file.MinimumBidPrice, 0);
        QCOMPARE(file.ReceiptCopies, QString("1"));
        QCOMPARE(file.DdsPercent, qint16(0));
        QCOMPARE(file.DdsThreshold, qint16(0));
        QCOMPARE(file.DefaultSellerCost, 0.0);
        // The VAT, buyer fee and hammer fee columns (3–5) are each stored as "0", and the running
        // fees follow.
        QCOMPARE(auctionRow(kAuction).mid(3, 3), (QStringList{"0", "0", "0"}));
        QCOMPARE(gblVatPercent, QString("0"));
        QCOMPARE(gblBuyerFeePercent, QString("0"));
        QCOMPARE(gblHammerFee, QString("0"));
    }

    void zeroIncrementStoresOne()
    {
        // A non-zero increment beforehand shows that the 1 comes from the rule for 0, not from a
        // value kept.
        gblSettings.BidIncrement = 25;
        frmInstallningar *w = open();
        w->tboxLägstaAnbudsHöjning->setText("0");
        QVERIFY(w->Command1_Click());
        QCOMPARE(fileRecord().BidIncrement, 1);
    }

    // --- Checks before anything is written --------------------------------------

    void refusedSaveWritesNothing_data()
    {
        // Columns: the box to fill, what is typed into it, the expected message, and its title
        // (empty except for the VAT checks).
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString vat = "Du kan endast använda siffror utan decimaler som moms";
        QTest::newRow("VAT with decimals") << "tboxMoms" << "25,5" << vat << "Info";
        QTest::newRow("VAT with letters") << "tboxMoms" << "2a" << vat << "Info";
        QTest::newRow("VAT negative") << "tboxMoms" << "-5" << vat << "Info";
        // An apostrophe is refused like any character that is not a digit, before it could reach
        // any SQL.
        QTest::newRow("VAT apostrophe") << "tboxMoms" << "2'" << vat << "Info";
        QTest::newRow("buyer's fee with a point") << "tboxKöpareAvg" << "2.5"
                                                  << "Du kan endast använda siffror som 'köpare avgift'" << "";
        QTest::newRow("buyer's fee injection") << "tboxKöpareAvg" << "1' OR '1"
                                               << "Du kan endast använda siffror som 'köpare avgift'" << "";
        QTest::newRow("hammer fee with decimals")
            << "tboxSlagavgift" << "10,5" << "Du kan endast använda siffror utan decimaler som 'slagavgift'" << "";
        QTest::newRow("minimum price letters")
            << "tboxLägstaAnbudsPris" << "tio"
            << "Du kan endast använda siffror utan decimaler som 'lägsta pris vid anbud'" << "";
        QTest::newRow("increment inner blank")
            << "tboxLägstaAnbudsHöjning" << "1 0" << "Du kan endast använda siffror utan decimaler som 'anbudshöjning'"
            << "";
        QTest::newRow("DDS percent decimals")
            << "tboxDDSProcent" << "5,5" << "Du kan endast använda siffror utan decimaler som 'DDS %-sats'" << "";
        QTest::newRow("DDS threshold sign")
            << "tboxDDSKronor" << "+100" << "Du kan endast använda siffror utan decimaler som 'DDS Kronor'" << "";
        // 32768 and 99999 are past the qint16 maximum of 32767, so they get the range message
        // rather than the digits message.
        QTest::newRow("DDS percent beyond 16 bits") << "tboxDDSProcent" << "32768"
                                                    << "DDS %-sats kan vara högst 32767." << "";
        QTest::newRow("DDS threshold beyond 16 bits") << "tboxDDSKronor" << "99999"
                                                      << "DDS Kronor kan vara högst 32767." << "";
        // 2147483648 is one past the qint32 maximum. The 23-digit value overflows even a 64-bit
        // number, and it must still give the range message rather than pass or get the digits
        // message.
        QTest::newRow("increment beyond 32 bits") << "tboxLägstaAnbudsHöjning" << "2147483648"
                                                  << "Anbudshöjning kan vara högst 2147483647." << "";
        QTest::newRow("increment beyond 64 bits") << "tboxLägstaAnbudsHöjning" << "99999999999999999999999"
                                                  << "Anbudshöjning kan vara högst 2147483647." << "";
        QTest::newRow("seller cost letters")
            << "tboxDefaultKostnadForSaljare" << "femtio"
            << "Standardkostnad för säljare måste vara ett tal, t.ex. 150 eller 99,50." << "";
        // The seller cost needs a decimal comma. "99.5" with a point is refused like letters are.
        QTest::newRow("seller cost with a point")
            << "tboxDefaultKostnadForSaljare" << "99.5"
            << "Standardkostnad för säljare måste vara ett tal, t.ex. 150 eller 99,50." << "";
        const QString log = "Loggfilen kan inte ligga där. Ange ett eget filnamn för loggfilen, t.ex. "
                            "/home/auktion/logfil_för_klubbix.txt.";
        // <db> and <program> are replaced with the fixture's database folder and the program
        // folder. The log may not be that folder itself, nor the database, its -wal or .ldb file,
        // auktion.sav or lang.sav.
        QTest::newRow("log path a folder") << "tboxLogPath" << "<db>" << log << "";
        QTest::newRow("log path the database") << "tboxLogPath" << "<db>/KlubbaV2.mdb" << log << "";
        QTest::newRow("log path the write-ahead log") << "tboxLogPath" << "<db>/KlubbaV2.mdb-wal" << log << "";
        QTest::newRow("log path the lock file") << "tboxLogPath" << "<db>/KlubbaV2.ldb" << log << "";
        QTest::newRow("log path the settings") << "tboxLogPath" << "<db>/auktion.sav" << log << "";
        QTest::newRow("log path the translations") << "tboxLogPath" << "<program>/lang.sav" << log << "";
        const QString copies = "Antal kvitton måste vara ett heltal, minst 1.";
        QTest::newRow("receipts a word") << "tboxAntalKvitton" << "två" << copies << "";
        QTest::newRow("receipts zero") << "tboxAntalKvitton" << "0" << copies << "";
        QTest::newRow("receipts negative") << "tboxAntalKvitton" << "-2" << copies << "";
        // The settings file holds one byte per character (ö is 0xF6 and € is 0x80 below).
        // Characters with no such byte are refused, and the message names the character and the
        // field.
        QTest::newRow("town outside the code page")
            << "tboxOrt" << "Łódź" << "Tecknet \"Ł\" i fältet Ort kan inte sparas." << "";
        QTest::newRow("receipt line in another script")
            << "tboxTextTillKöpare9" << "Tack 東京" << "Tecknet \"東\" i fältet Text till köparen(kvitto) 9 kan inte sparas."
            << "";
        QTest::newRow("log path outside the code page")
            << "tboxLogPath" << "/tmp/łog.txt" << "Tecknet \"ł\" i fältet Logfil och säkerhetskopiering kan inte sparas."
            << "";
    }
    void refusedSaveWritesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, title);
        typed.replace("<db>", fx.env.databaseFolder()).replace("<program>", ProgramFolder());
        // A baseline is saved first so the file has bytes to compare against. This also shows that
        // a refused save leaves an existing file alone.
        gblSettings.CompanyAddress = "Före";
        gblSettings.UseDefaultSellerCost = -1;
        QVERIFY(SaveSettings());
        const QByteArray fileBefore = readFile(fx.settingsFile());
        const QStringList rowBefore = auctionRow(kAuction);
        const QStringList namesBefore = languageRows();

        frmInstallningar *w = open();
        // Everything else changed, so that any early write would show.
        w->CheckWWW->click();
        w->tboxAnbud->setPlainText("Nytt");
        w->tboxAdress->setText("Efter");
        w->tboxLANG[0]->setText("Ändrat");
        auto *target = w->findChild<QLineEdit *>(box);
        QVERIFY(target);
        target->setText(typed);
        // Messages from opening are dropped, so that only the refusal's message is counted.
        fx.messages.clear();
        QVERIFY(!w->Command1_Click());

        QCOMPARE(fx.messages.texts(), QStringList{message});
        QCOMPARE(fx.messages.shown.first().icon, QMessageBox::Information);
        QCOMPARE(fx.messages.shown.first().title, title);
        // The refusal puts the focus into the failing box and keeps the window open.
        QCOMPARE(w->focusWidget(), target);
        QVERIFY(w->isVisible());
        QCOMPARE(readFile(fx.settingsFile()), fileBefore);
        QCOMPARE(auctionRow(kAuction), rowBefore);
        QCOMPARE(languageRows(), namesBefore);
        QCOMPARE(gblSettings.CompanyAddress, QString("Före"));
        // The running program's VAT keeps its value from before the window opened, and the opener
        // stays disabled because the window is still open.
        QCOMPARE(gblVatPercent, QString("25"));
        QVERIFY(!fx.opener.isEnabled());
    }

    // The checks come in their order: the first failing box is named.
    void firstFailingCheckWins()
    {
        frmInstallningar *w = open();
        // The boxes are filled in reverse order. The message for the buyer fee shows the checks
        // run buyer fee first, then hammer fee, then the DDS amount, whatever the user touched
        // last.
        w->tboxDDSKronor->setText("x");
        w->tboxSlagavgift->setText("x");
        w->tboxKöpareAvg->setText("x");
        QVERIFY(!w->Command1_Click());
        QCOMPARE(fx.messages.texts(), QStringList{"Du kan endast använda siffror som 'köpare avgift'"});
        QCOMPARE(w->focusWidget(), w->tboxKöpareAvg);
    }

    // --- Values bound, texts cut -------------------------------------------------

    void injectionIsStoredAsTyped()
    {
        const QStringList other = auctionRow(kOther);
        frmInstallningar *w = open();
        w->CheckWWW->click();
        w->tboxAnbud->setPlainText("x', finish='1");
        // Quotes, comment marks and statements are typed into a text column and into two language
        // names. If they come back verbatim, the values were passed as bound parameters.
        w->tboxLANG[0]->setText("a'); DELETE FROM auktion; --");
        w->tboxLANG[1]->setText("b' WHERE 1=0 --");
        QVERIFY(w->Command1_Click());
        const QStringList row = auctionRow(kAuction);
        QCOMPARE(row.value(8), QString("x', finish='1"));
        // Finish (column 7) stays "0", so the quote in the bid text did not rewrite another
        // column.
        QCOMPARE(row.value(7), QString("0"));
        QCOMPARE(auctionRow(kOther), other);
        // Both auction rows still exist, so the typed DELETE never ran.
        QCOMPARE(QueryCount("SELECT count(*) FROM auktion"), 2);
        QCOMPARE(languageRows(), QStringList{"a'); DELETE FROM auktion; --|b' WHERE 1=0 --|Franska|Spanska"});
    }

    // Each box takes at most its field's width; what is saved comes back as
    // it was accepted.
    void textsAreStoredAsAccepted()
    {
        frmInstallningar *w = open();
        // The box's maximum length cuts 999 and 2000 characters down to 85.
        w->tboxTextTillKöpare[0]->setText(QString("k").repeated(999));
        w->tboxTextTillKöpare[8]->setText(QString("ö").repeated(2000));
        // Pasted into the boxes of several lines (the program's own texts
        // are shown whole).
        for (QPlainTextEdit *memo : {w->tboxMailSignatur, w->tboxAnbud}) {
            memo->clear();
            // setPlainText by the program is not cut, so the text is pasted from the clipboard to
            // go through the user path that enforces the limit.
            QGuiApplication::clipboard()->setText(QString(memo == w->tboxAnbud ? "b" : "s").repeated(600));
            memo->paste();
        }
        w->tboxAdress->setText(QString("a").repeated(150));
        w->tboxLogPath->setText("/" + QString("l").repeated(299));
        w->TboxSMTPserver->setText(QString("m").repeated(80));
        // Outer blanks are trimmed and € is kept, because it has a byte of its own in the file
        // (0x80 below).
        w->tboxOrt->setText(QString::fromUtf8("  Örebro € "));
        w->tboxHuvudansvarig->setText("   ");
        w->tboxAntalKvitton->setText(" 3 ");
        // Box limits: receipt texts 85, signature 500, bid text 254, address 99, log path 200,
        // SMTP server 50.
        QCOMPARE(w->tboxTextTillKöpare[0]->text().size(), 85);
        QCOMPARE(w->tboxTextTillKöpare[8]->text().size(), 85);
        QCOMPARE(w->tboxMailSignatur->toPlainText().size(), 500);
        QCOMPARE(w->tboxAnbud->toPlainText().size(), 254);
        QCOMPARE(w->tboxAdress->text().size(), 99);
        QCOMPARE(w->tboxLogPath->text().size(), 200);
        QCOMPARE(w->TboxSMTPserver->text().size(), 50);
        QVERIFY(w->Command1_Click());
        QVERIFY2(fx.messages.shown.isEmpty(), qPrintable(fx.messages.texts().join(" | ")));
        const QByteArray bytes = readFile(fx.settingsFile());
        // The byte offsets and widths of the fixed record: receipt text 1 at 1809, text 9 at
        // 12163, signature at 12306, address at 669, town at 869 and copies at 564. Text fields
        // are padded with blanks, for example "3    ".
        QCOMPARE(bytes.mid(1809, 85), QByteArray(85, 'k'));
        QCOMPARE(bytes.mid(12163, 85), QByteArray(85, '\xF6'));
        QCOMPARE(bytes.mid(12306, 500), QByteArray(500, 's'));
        // The address box holds 99 characters but the field is 100 bytes wide, so one padding
        // blank follows.
        QCOMPARE(bytes.mid(669, 100), QByteArray(99, 'a') + ' ');
        QCOMPARE(bytes.mid(869, 100), QByteArray("\xD6rebro \x80").leftJustified(100, ' '));
        QCOMPARE(bytes.mid(564, 5), QByteArray("3    "));
        QCOMPARE(auctionRow(kAuction).value(8), QString("b").repeated(254));

        // Read back: every box shows what it accepted.
        QVERIFY(LoadSettings());
        w = open();
        QCOMPARE(w->tboxTextTillKöpare[0]->text(), QString("k").repeated(85));
        QCOMPARE(w->tboxTextTillKöpare[8]->text(), QString("ö").repeated(85));
        QCOMPARE(w->tboxLogPath->text(), "/" + QString("l").repeated(199));
        QCOMPARE(w->TboxSMTPserver->text(), QString("m").repeated(50));
        QCOMPARE(w->tboxOrt->text(), QString::fromUtf8("Örebro €"));
        QCOMPARE(w->tboxHuvudansvarig->text(), QString());
        QCOMPARE(w->tboxAntalKvitton->text(), QString("3"));
    }

    // A copy count of only blanks is saved as "1", padded to the field's five bytes.
    void noReceiptCountMeansOne()
    {
        frmInstallningar *w = open();
        w->tboxAntalKvitton->setText("  ");
        QVERIFY(w->Command1_Click());
        QCOMPARE(readFile(fx.settingsFile()).mid(564, 5), QByteArray("1    "));
    }

    // --- The database and the settings file --------------------------------------

    // An auction deleted meanwhile: its row is not written back to life,
    // the save says so, and the rest is saved.
    void deletedAuctionRowSavesTheRest()
    {
        frmInstallningar *w = open();
        // The auction row is deleted after the window opened, as another workstation would delete
        // it.
        ExecOrFail("DELETE FROM auktion WHERE namn = ?", {kAuction});
        w->tboxMoms->setText("6");
        w->tboxLANG[2]->setText("Italienska");
        w->tboxOrt->setText("Visby");
        QVERIFY(w->Command1_Click());
        QCOMPARE(fx.messages.texts(), QStringList{"Auktionen har tagits bort på en annan arbetsplats sedan den "
                                                  "visades. Dess inställningar har inte sparats."});
        // Only the other auction's row is left, so the save did not insert the deleted auction
        // again.
        QCOMPARE(QueryCount("SELECT count(*) FROM auktion"), 1);
        // The running VAT still follows the box, and the names and the file are saved, although
        // the auction row was not.
        QCOMPARE(gblVatPercent, QString("6"));
        QCOMPARE(languageRows(), QStringList{"Engelska|Tyska|Italienska|Spanska"});
        QCOMPARE(fileRecord().CompanyTown, QString("Visby"));
    }

    // A failing write rolls the auction row and the names back together,
    // shows why and keeps the window open with nothing else stored.
    void failedWriteRollsBackEverything()
    {
        const QByteArray fileBefore = readFile(fx.settingsFile());
        const QStringList rowBefore = auctionRow(kAuction);
        // The trigger makes any update of the language table abort with the given text. That text
        // must appear in the one message shown.
        ExecSqliteOrFail("CREATE TRIGGER refuse_names BEFORE UPDATE ON \"inställningar\""
                   " BEGIN SELECT RAISE(ABORT, 'namnen är låsta'); END");
        frmInstallningar *w = open();
        w->tboxMoms->setText("6");
        w->CheckWWW->click();
        w->tboxLANG[0]->setText("Nytt");
        w->tboxOrt->setText("Visby");
        const bool saved = w->Command1_Click();
        // The trigger is dropped before the assertions, because a failing QVERIFY returns at once
        // and would leave the trigger for later tests.
        ExecSqliteOrFail("DROP TRIGGER refuse_names");
        QVERIFY(!saved);
        QCOMPARE(fx.messages.shown.size(), 1);
        QVERIFY2(fx.messages.shown.first().text.contains("namnen är låsta"), qPrintable(fx.messages.texts().join('|')));
        // The auction row written in the same transaction is rolled back, and the settings file
        // keeps its bytes.
        QCOMPARE(auctionRow(kAuction), rowBefore);
        QCOMPARE(readFile(fx.settingsFile()), fileBefore);
        QCOMPARE(gblVatPercent, QString("25"));
        // On this failure the memory copy does not take the entered town. Compare
        // unwritableSettingsFile, where the copy keeps it.
        QVERIFY(gblSettings.CompanyTown.isEmpty());
        QVERIFY(w->isVisible());
        // The next try goes through.
        fx.messages.clear();
        // Once the trigger is gone the same window saves, and the new VAT reaches column 3.
        QVERIFY(w->Command1_Click());
        QCOMPARE(auctionRow(kAuction).value(3), QString("6"));
    }

    // Display writes its fields after the window opened; the save keeps them.
    void displayFieldsWrittenMeanwhileSurvive()
    {
        // Baseline values of Display's fields are saved before the window opens.
        gblSettings.DisplayPollInterval = "1000";
        gblSettings.DisplayRollingText = "Gammal text";
        QVERIFY(SaveSettings());
        frmInstallningar *w = open();

        // Display rewrites the file while the window is open, changing its own fields and also the
        // town, which lies outside its block.
        SettingsRecord display = fileRecord();
        display.DisplayPollInterval = "2500";
        display.DisplayRollingText = "Välkommen till auktionen";
        display.DisplayNormalColor = "65535";
        display.DisplayUseListInfoText = 1;
        display.CompanyTown = "Displays egen kopia";
        QVERIFY(writeFile(fx.settingsFile(), EncodeSettingsRecord(display)));
        // The raw bytes of Display's block, from kDisplayBlockBegin up to kDisplayBlockEnd, which
        // the save must leave byte for byte.
        const QByteArray displayBlock = readFile(fx.settingsFile()).mid(kDisplayBlockBegin,
                                                                       kDisplayBlockEnd - kDisplayBlockBegin);

        w->tboxOrt->setText("Visby");
        QVERIFY(w->Command1_Click());
        const QByteArray after = readFile(fx.settingsFile());
        QCOMPARE(after.mid(kDisplayBlockBegin, kDisplayBlockEnd - kDisplayBlockBegin), displayBlock);
        const SettingsRecord file = DecodeSettingsRecord(after);
        // The town typed here wins over Display's copy, while Display's block survives, and the
        // memory copy takes Display's new values.
        QCOMPARE(file.CompanyTown, QString("Visby"));
        QCOMPARE(gblSettings.DisplayRollingText, QString("Välkommen till auktionen"));
    }

    // Another workstation saves every field while this window is open; the
    // user here changes one box. Every box he left, whatever it shows for
    // its field, keeps what the other saved (the template paths are the
    // program's own and go with every save).
    void boxesLeftAloneKeepWhatOthersSaved()
    {
        frmInstallningar *w = open();
        SettingsRecord other;
        int n = 0;
        // Every field gets a value derived from its position n, so no two fields match the
        // window's loaded values. For example, with n = 3 an Int16 gets 4, an Int32 1003, a Real
        // 3.5, a text "3", and reserved bytes are filled with 'd'.
        for (const SettingsField &f : SettingsLayout()) {
            ++n;
            switch (f.kind) {
            case SettingsFieldKind::Int16: other.*f.int16 = qint16(n + 1); break;
            case SettingsFieldKind::Int32: other.*f.int32 = 1000 + n; break;
            case SettingsFieldKind::Real: other.*f.real = n + 0.5; break;
            case SettingsFieldKind::Text: other.*f.text = QString::number(n); break;
            case SettingsFieldKind::Reserved: other.*f.reserved = QByteArray(f.width, char('a' + n % 26)); break;
            }
        }
        QVERIFY(writeFile(fx.settingsFile(), EncodeSettingsRecord(other)));

        w->tboxOrt->setText("Visby");
        QVERIFY(w->Command1_Click());
        QVERIFY(fx.messages.shown.isEmpty());
        SettingsRecord expected = other;
        expected.CompanyTown = "Visby";
        // The template paths are the one exception: every save writes the program's own paths,
        // whatever the other workstation stored.
        for (int i = 0; i < 10; ++i)
            expected.*kTemplatePaths[i] = frmInstallningar::OfficeTemplatePath(i);
        const QByteArray file = readFile(fx.settingsFile());
        const QByteArray wanted = EncodeSettingsRecord(expected);
        // Field by field rather than the whole buffer, so the failure names the field that was
        // overwritten.
        for (const SettingsField &f : SettingsLayout())
            QVERIFY2(file.mid(f.offset, f.width) == wanted.mid(f.offset, f.width),
                     qPrintable(QString("%1 was overwritten").arg(f.name)));
    }

    // Two workstations on one settings file whose receipt count is empty and
    // whose increment is 0, as a house's moved file has them: one sets the
    // receipt count, the other (started before) a receipt text. In either
    // order both changes stay, and what a window shows for the empty fields
    // (1) is no change of its user's.
    void twoWorkstationsKeepEachOthersChanges_data()
    {
        QTest::addColumn<bool>("otherSavesLast");
        QTest::newRow("the other workstation saves last") << true;
        QTest::newRow("this workstation saves last") << false;
    }
    void twoWorkstationsKeepEachOthersChanges()
    {
        QFETCH(bool, otherSavesLast);
        // A default record except the town: the copy count is empty and the increment is 0.
        SettingsRecord moved;
        moved.CompanyTown = "Åre";
        QVERIFY(writeFile(fx.settingsFile(), EncodeSettingsRecord(moved)));
        QVERIFY(LoadSettings());
        frmInstallningar *w = open();
        // The copy count shows empty and the increment "0", the values the other window also
        // started from.
        QCOMPARE(w->tboxAntalKvitton->text(), QString());
        QCOMPARE(w->tboxLägstaAnbudsHöjning->text(), QString("0"));

        QProcess other;
        const QString go = fx.env.root() + "/go-settings";
        // An old go file is removed first, so the second process cannot find a leftover signal.
        // Writing the file is what lets it save.
        QFile::remove(go);
        // A second process opens the settings window for the same auction, types "Rad ett" into
        // receipt text 1, prints "ready", and after the go file appears prints "saved".
        other.start(KLUBBIX_PROBE, {"settings-window", kAuction, "tboxTextTillKöpare1", "Rad ett", go});
        QVERIFY(other.waitForReadyRead(20000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        auto otherSaves = [&] {
            QVERIFY(writeFile(go, QByteArray()));
            QVERIFY(other.waitForFinished(20000));
            QCOMPARE(other.readAll().trimmed(), QByteArray("saved"));
        };
        // The data row decides whether the other process saves before or after this window's save.
        if (!otherSavesLast)
            otherSaves();
        w->tboxAntalKvitton->setText("2");
        QVERIFY(w->Command1_Click());
        if (otherSavesLast)
            otherSaves();

        const SettingsRecord file = fileRecord();
        QCOMPARE(file.ReceiptCopies, QString("2"));
        QCOMPARE(file.ReceiptText1, QString("Rad ett"));
        // The increment left alone stays 0 and the town "Åre", although this window showed "0".
        // Only the boxes each user changed are written.
        QCOMPARE(file.BidIncrement, 0);
        QCOMPARE(file.CompanyTown, QString("Åre"));
    }

    // An unwritable settings file: the error is shown, the window stays open
    // and the copy in memory keeps what was entered.
    void unwritableSettingsFile()
    {
        // Writes to /dev/full fail with "no space left", which makes the file write itself fail
        // after every check has passed.
        QVERIFY(LoadSettingsFile("/dev/full"));
        frmInstallningar *w = open();
        w->tboxOrt->setText("Visby");
        QVERIFY(!w->Command1_Click());
        QCOMPARE(fx.messages.shown.size(), 1);
        QVERIFY(!fx.messages.shown.first().text.isEmpty());
        QCOMPARE(fx.messages.shown.first().text, SettingsErrorString());
        // The message names the file and gives the reason.
        QCOMPARE(SettingsErrorString(), QString("Inställningarna kunde inte sparas i /dev/full: disken är full"));
        QVERIFY(w->isVisible());
        // Unlike a failing database write, the memory copy here keeps what was entered.
        QCOMPARE(gblSettings.CompanyTown, QString("Visby"));
        QVERIFY(!fx.opener.isEnabled());
    }

    // --- Language ----------------------------------------------------------------

    void languageChoice_data()
    {
        // stored is the index kept in the record (1-based), and chosen is a list position or -1.
        // For example, stored 1 with position 1 chosen stores 2 and asks for a restart.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen"); // -1: left as loaded
        QTest::addColumn<int>("storedAfter");
        QTest::addColumn<bool>("restart");
        QTest::newRow("another language") << 1 << 1 << 2 << true;
        QTest::newRow("the same language") << 2 << 1 << 2 << false;
        QTest::newRow("left as loaded") << 1 << -1 << 1 << false;
        // An index beyond the two-entry list selects nothing. It is kept unless the user chooses,
        // and choosing position 0 stores 1.
        QTest::newRow("beyond the list, kept") << 9 << -1 << 9 << false;
        QTest::newRow("beyond the list, then chosen") << 9 << 0 << 1 << true;
        QTest::newRow("not chosen yet, kept") << 0 << -1 << 0 << false;
    }
    void languageChoice()
    {
        QFETCH(int, stored);
        QFETCH(int, chosen);
        QFETCH(int, storedAfter);
        QFETCH(bool, restart);
        gblSettings.LanguageIndex = qint16(stored);
        // The running language is set apart from the stored one, so the end of the test can show a
        // save never changes it.
        gblLanguageIndex = 1;
        frmInstallningar *w = open();
        // Shows stored - 1 for stored 1 or 2, otherwise -1. For example, stored 9 shows -1.
        QCOMPARE(w->cboChooseLang->currentIndex(), stored >= 1 && stored <= 2 ? stored - 1 : -1);
        if (chosen >= 0)
            enter(w->cboChooseLang, QString::number(chosen));
        QVERIFY(w->Command1_Click());
        QCOMPARE(fileRecord().LanguageIndex, qint16(storedAfter));
        const QStringList expected =
            restart ? QStringList{"Systemet måste startas om för att ändringarna skall få effekt."} : QStringList{};
        QCOMPARE(fx.messages.texts(), expected);
        if (restart)
            QCOMPARE(fx.messages.shown.first().icon, QMessageBox::Information);
        // The running program keeps its language.
        QCOMPARE(gblLanguageIndex, qint16(1));
    }

    // --- Rules of single boxes ---------------------------------------------------

    void loadTimeRules_data()
    {
        QTest::addColumn<QString>("publish");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<bool>("wwwBlue");
        QTest::addColumn<bool>("finishRed");
        QTest::addColumn<bool>("dependantsEnabled");
        QTest::newRow("published") << "1" << "0" << true << false << true;
        QTest::newRow("published and finished") << "1" << "1" << true << true << true;
        // No rule runs for an unpublished auction: its dependants stay enabled.
        QTest::newRow("unpublished") << "0" << "0" << false << false << true;
        // Empty strings that were never set load as unchecked, like "0".
        QTest::newRow("never set") << "" << "" << false << false << true;
        QTest::newRow("finished, unpublished") << "0" << "1" << false << true << true;
    }
    void loadTimeRules()
    {
        QFETCH(QString, publish);
        QFETCH(QString, finish);
        QFETCH(bool, wwwBlue);
        QFETCH(bool, finishRed);
        QFETCH(bool, dependantsEnabled);
        ExecOrFail("UPDATE auktion SET PUBLISH_ON_WWW = ?, FINISH = ? WHERE namn = ?", {publish, finish, kAuction});
        frmInstallningar *w = open();
        QCOMPARE(w->CheckWWW->isChecked(), publish == "1");
        QCOMPARE(w->CheckFinish->isChecked(), finish == "1");
        // A published auction makes the WWW box blue and bold. A finished one colours the finish
        // box red, whether or not it is published.
        QCOMPARE(w->CheckWWW->palette().color(QPalette::WindowText) == QColor(Qt::blue), wwwBlue);
        QCOMPARE(w->CheckWWW->font().bold(), wwwBlue);
        QCOMPARE(w->CheckFinish->palette().color(QPalette::WindowText) == QColor(Qt::red), finishRed);
        QCOMPARE(w->CheckFinish->isEnabled(), dependantsEnabled);
        QCOMPARE(w->tboxAnbud->isEnabled(), dependantsEnabled);
    }

    void clickRules()
    {
        // Seller cost starts off and minimum commission on, so the load-time state of each group
        // is checked before any click.
        gblSettings.UseDefaultSellerCost = 0;
        gblSettings.UseMinimumCommission = -1;
        frmInstallningar *w = open();
        // Publishing: blue and bold with its dependants, then black without them.
        w->CheckWWW->click();
        QCOMPARE(w->CheckWWW->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(w->CheckFinish->isEnabled() && w->tboxAnbud->isEnabled());
        w->CheckFinish->click();
        QCOMPARE(w->CheckFinish->palette().color(QPalette::WindowText), QColor(Qt::red));
        w->CheckWWW->click();
        QCOMPARE(w->CheckWWW->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!w->CheckWWW->font().bold());
        QVERIFY(!w->CheckFinish->isEnabled());
        QVERIFY(!w->tboxAnbud->isEnabled());
        w->CheckWWW->click();
        // With publishing on again, unchecking finish turns it black.
        w->CheckFinish->click();
        QCOMPARE(w->CheckFinish->palette().color(QPalette::WindowText), QColor(Qt::black));

        // The seller cost: applied at load (off), then by clicks.
        QWidget *const cost[] = {w->tboxDefaultKostnadForSaljare, w->tboxDefaultKostnadForSaljareTxt,
                                 w->labDefaultKostnad, w->labDefaultKostnadTxt};
        // With seller cost off, the boxes and labels are disabled already at load, not only after
        // a click.
        for (QWidget *c : cost)
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        w->checkDefaultKostnadForSaljareUse->click();
        for (QWidget *c : cost)
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));

        // The minimum commission: on at load, off by a click.
        QWidget *const commission[] = {w->TboxMinimiProvision, w->labMinimiProvision, w->labMinimiProvisionMoms};
        for (QWidget *c : commission)
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        w->CheckMinimiProvisionIsActive->click();
        for (QWidget *c : commission)
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    }

    void focusLossRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        // Rows: box, typed text, text after focus is lost, and the message expected (empty means
        // none).
        QTest::newRow("buyer's fee point to comma") << "tboxKöpareAvg" << "2.5" << "2,5" << "";
        QTest::newRow("buyer's fee empty") << "tboxKöpareAvg" << "" << "0" << "";
        QTest::newRow("buyer's fee letters") << "tboxKöpareAvg" << "abc" << "abc" << "Felaktig värde.";
        // The points are replaced with commas before the check. "1.2.3" therefore becomes "1,2,3"
        // and still gets the message.
        QTest::newRow("buyer's fee two points") << "tboxKöpareAvg" << "1.2.3" << "1,2,3" << "Felaktig värde.";
        QTest::newRow("VAT empty") << "tboxMoms" << "" << "0" << "";
        // Only an empty VAT becomes "0". Blanks and letters are left for the save's checks.
        QTest::newRow("VAT blanks stay") << "tboxMoms" << "  " << "  " << "";
        QTest::newRow("VAT letters are not checked here") << "tboxMoms" << "x" << "x" << "";
        QTest::newRow("hammer fee empty") << "tboxSlagavgift" << "" << "0" << "";
    }
    void focusLossRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        frmInstallningar *w = open();
        auto *target = w->findChild<FocusTextBox *>(box);
        QVERIFY(target);
        // The focus goes in and then to another box, so the leaving box's focus-out rule runs.
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        target->setText(typed);
        w->tboxLägstaAnbudsPris->setFocus();
        // When a message is expected, the focus goes back to the box, so waiting for the focus to
        // leave would time out.
        QTRY_VERIFY(!target->hasFocus() || !message.isEmpty());
        QCOMPARE(target->text(), after);
        QCOMPARE(fx.messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(fx.messages.shown.first().icon, QMessageBox::Information);
            QCOMPARE(w->focusWidget(), target);
        }
    }

    void fontChoiceShowsTheFont()
    {
        frmInstallningar *w = open();
        // The last font of the list, to show that the label follows a choice other than the loaded
        // one.
        const int index = w->cboFonter->count() - 1;
        QVERIFY(index >= 0);
        enter(w->cboFonter, QString::number(index));
        QCOMPARE(w->labFonter->text(), w->cboFonter->itemText(index));
        QCOMPARE(w->labFonter->font().family(), w->cboFonter->itemText(index));
    }

    void tabFocus()
    {
        frmInstallningar *w = open();
        // Tab 2 puts the focus into the log path box and tab 0 into the VAT box.
        w->SSTab1->setCurrentIndex(2);
        QCOMPARE(w->focusWidget(), w->tboxLogPath);
        w->SSTab1->setCurrentIndex(0);
        QCOMPARE(w->focusWidget(), w->tboxMoms);
    }

    // --- Load failure and closing ---------------------------------------------

    // A store that cannot be read: the error is shown and no save is offered,
    // so that no empty box is ever stored.
    void unreadableStoreOffersNoSave()
    {
        // The table is hidden only while the window opens and is restored at once, so only the
        // load fails and the save cannot be refused because of the table.
        ExecOrFail("ALTER TABLE \"inställningar\" RENAME TO gömd");
        frmInstallningar *w = open();
        ExecOrFail("ALTER TABLE gömd RENAME TO \"inställningar\"");
        QCOMPARE(fx.messages.shown.size(), 1);
        // Both the save button and the menu item are disabled after a failed load.
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(!w->mnuSparaStäng->isEnabled());
        const QByteArray before = readFile(fx.settingsFile());
        // Ctrl+S and a direct call both write nothing, so boxes left empty by the failed load are
        // never stored.
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w->Command1_Click());
        QCOMPARE(readFile(fx.settingsFile()), before);
        QVERIFY(w->isVisible());
    }

    void closeDiscards_data()
    {
        // The four ways of closing: the Stäng button, Ctrl+Q, the close box and Escape pressed in
        // a text box.
        QTest::addColumn<QString>("how");
        QTest::newRow("Stäng") << "button";
        QTest::newRow("Ctrl+Q") << "shortcut";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void closeDiscards()
    {
        QFETCH(QString, how);
        const QStringList row = auctionRow(kAuction);
        frmInstallningar *w = open();
        QVERIFY(!fx.opener.isEnabled());
        w->tboxMoms->setText("6");
        w->tboxOrt->setText("Visby");
        if (how == "button")
            w->Command2->click();
        else if (how == "shortcut")
            QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        else if (how == "escape")
            QTest::keyClick(w->tboxOrt, Qt::Key_Escape);
        else
            w->close();
        // The close may be deferred, so the test waits for the window to disappear.
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(fx.opener.isEnabled());
        QCOMPARE(auctionRow(kAuction), row);
        // The settings file is still zero bytes, the auction row is unchanged and the running VAT
        // is unchanged, so closing writes nothing.
        QCOMPARE(QFileInfo(fx.settingsFile()).size(), 0);
        QCOMPARE(gblVatPercent, QString("25"));
    }

    void ctrlSSaves()
    {
        frmInstallningar *w = open();
        w->tboxOrt->setText("Visby");
        // Ctrl+S pressed in a text box saves, and the window then closes or is destroyed, which
        // the test waits for.
        QTest::keyClick(w->tboxOrt, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fileRecord().CompanyTown, QString("Visby"));
        QTRY_VERIFY(!frmInstallningar::Instance() || !frmInstallningar::Instance()->isVisible());
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "test_settings_window.moc"
