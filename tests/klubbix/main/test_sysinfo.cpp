// The system-information panel on a real database (the counts, paths,
// version, size and adapter address, a count that fails, the links), the
// adapter-address formatting, the Windows version rules and the version
// window, and the about box with its three openers.

#include "klubbix/main/frmAboutBox.h"
#include "klubbix/main/frmStart.h"
#include "klubbix/main/frmWindowVersion.h"
#include "klubbix/main/SystemInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/DesktopRecorder.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QtTest>

using namespace klubbix;

namespace {

// Each int in the list becomes one byte, so the data rows can write adapter bytes as plain
// numbers; a value above 127, such as 0xff, keeps only its low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// The size rule of the panel: thousands of bytes, halves to even.
qint64 KiloBytes(qint64 bytes)
{
    // Worked cases: 1500 bytes gives kb 1 and rest 500, and kb is odd, so the result is 2; 2500
    // gives kb 2 and rest 500, which stays 2 because kb is even; 2501 gives rest 501 and so 3.
    qint64 kb = bytes / 1000;
    const qint64 rest = bytes % 1000;
    if (rest > 500 || (rest == 500 && kb % 2 == 1))
        ++kb;
    return kb;
}

// Every one of these tables is emptied before each test, so a count only shows rows the test
// itself inserts. The order matches the eight count labels read by countLabels().
const char *const kCountedTables[] = {"auktion", "objekt", "kund", "anbud", "kvitto", "avtal", "INKOMSTER", "UTGIFTER"};

} // namespace

// QTest::addColumn and QFETCH can only hold types known to the meta-type system, so these
// declarations let the data rows carry WindowsVersion and NetworkAdapter values.
Q_DECLARE_METATYPE(WindowsVersion)
Q_DECLARE_METATYPE(NetworkAdapter)

class SysinfoTest : public QObject
{
    Q_OBJECT

    TestEnvironment env_;
    // The main window writes the program's manifest into its folder.
    TestProgramFolder folder_{env_.root(), false, QStringList()};
    // A QPointer becomes null once the window is deleted, so cleanup() can delete it without
    // checking whether it is already gone.
    QPointer<frmStart> main_;
    MessageFixture messages_;
    // Opened URLs with these two schemes are recorded in `opened` instead of being handed to the
    // desktop, so link clicks can be checked without starting other programs.
    DesktopRecorder desktop_{{QStringLiteral("file"), QStringLiteral("https")}};

    // The labels are read in the same order as kCountedTables: auctions, objects, customers,
    // advance bids, receipts, sales agreements, income and expense.
    QStringList countLabels() const
    {
        QStringList texts;
        for (QLabel *label : {main_->Label14, main_->Label15, main_->Label16, main_->Label17, main_->Label18,
                              main_->Label19, main_->Label34, main_->Label35})
            texts << label->text();
        return texts;
    }

    // A window opened modally from `open`, handed to `inspect` and closed.
    template <typename Window>
    bool whileModal(const std::function<void()> &open, const std::function<void(Window *)> &inspect)
    {
        // open() runs the window's modal loop and returns only after the window closes. A timer
        // started beforehand is therefore the only way to reach the window while it is up.
        bool seen = false;
        auto *poll = new QTimer(this);
        // The poll stops and is scheduled for deletion on its first hit, so inspect runs once.
        // Closing the window then ends the modal loop and lets open() return. If no visible window
        // of this type ever appears, `seen` stays false.
        connect(poll, &QTimer::timeout, this, [&, poll] {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            seen = true;
            inspect(window);
            window->close();
        });
        poll->start(10);
        open();
        return seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program folder has to be in use before the database is opened and before any main
        // window writes its manifest there.
        folder_.use();
        // Installing the fixture after the database is open means only message boxes raised by the
        // tests are caught.
        QVERIFY(OpenTranslatedDatabase(env_, SettingsFile::Loaded, 2));
        messages_.install();
    }

    void init()
    {
        for (const char *table : kCountedTables)
            ExecOrFail(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        // A fresh main window each time keeps panel and label state from leaking between tests.
        // Form_Load runs before show() so the window is filled in before it appears.
        main_ = new frmStart();
        main_->Form_Load();
        main_->show();
        // Messages and opened links from loading the window are cleared, so each test counts only
        // what it triggers itself.
        messages_.clear();
        desktop_.opened.clear();
    }

    void cleanup()
    {
        delete main_;
        // The about box is one shared instance reached through Existing(). Deleting it here stops
        // a box left open by one test from being picked up by the next.
        delete frmAboutBox::Existing();
    }

    // --- The panel ------------------------------------------------------------

    void thePanelShowsCountsPathsVersionSizeAndAddress()
    {
        // Two auctions, three objects, 1234 customers, one advance bid, no receipts, two
        // agreements, one income entry and no expenses. 1234 is large enough to show the thousands
        // separator in "1 234".
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES ('Vår', '2024-04-01'), ('Höst', '2023-10-01')");
        ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr) VALUES ('Vår', 1), ('Vår', 2), ('Höst', 1)");
        ExecOrFail("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
                   "INSERT INTO kund (kundnr, förnamn) SELECT i, 'Kund' FROM n");
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('3', 1, '100', 'Vår')");
        ExecOrFail("INSERT INTO avtal (kundnr, auktionsnamn) VALUES (1, 'Vår'), (2, 'Vår')");
        ExecOrFail("INSERT INTO INKOMSTER (AUKTIONSNAMN, DATUM, BESKRIVNING, TYP) "
                   "VALUES ('Vår', '2024-04-01', 'Betalning', 'Kontant')");

        // Putting text in the status panel first shows that opening the panel clears it, as
        // checked below.
        main_->StatusPanel1->setText(QStringLiteral("earlier"));
        main_->showFunction(QStringLiteral("SystemInfo"));
        QCOMPARE(countLabels(), (QStringList{"Number of auctions: 2", "Number of objects: 3",
                                             "Number of customers: 1 234", "Number of advance bids: 1",
                                             "Number of receipts: 0", "Number of sales agreements: 2",
                                             "Number of income entries: 1", "Number of expense entries: 0"}));
        QCOMPARE(main_->StatusPanel1->text(), QString());
        QCOMPARE(main_->Label20->text(), env_.databaseFolder() + QStringLiteral("/KlubbaV2.mdb"));
        // Only the version's shape is fixed: a leading 3 and two more numeric parts.
        QVERIFY(QRegularExpression(QStringLiteral("^3\\.\\d+\\.\\d+$")).match(main_->Label21->text()).hasMatch());
        // The expected size uses the same rounding as KiloBytes and the same amount formatting.
        // For example, a 204 800-byte file gives 205, shown as "205 KB".
        QCOMPARE(main_->Label38->text(),
                 FormatAmount(KiloBytes(QFileInfo(env_.databaseFile()).size())) + QStringLiteral(" KB"));
        QCOMPARE(main_->LabMAC->text(), GetMacAddress(QStringLiteral("-")));
        QCOMPARE(main_->Label25->text(), ProgramFolder());
        QVERIFY(messages_.shown.isEmpty());

        // Read afresh each time the panel is shown.
        ExecOrFail("DELETE FROM kund");
        // Switching to another function and back makes the panel count again, so the customer
        // count drops to 0 after the delete.
        main_->showFunction(QStringLiteral("Search"));
        main_->showFunction(QStringLiteral("SystemInfo"));
        QCOMPARE(main_->Label16->text(), QStringLiteral("Number of customers: 0"));
    }

    void anEmptyDatabaseCountsZeroAndStillHasASize()
    {
        main_->showFunction(QStringLiteral("SystemInfo"));
        for (const QString &text : countLabels())
            QVERIFY2(text.endsWith(QStringLiteral(": 0")), qPrintable(text));
        // Even with every table empty, the database file has a size. The pattern allows no leading
        // zero, so "0 KB" fails the check.
        QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9 ]* KB$")).match(main_->Label38->text()).hasMatch());
    }

    void aCountThatFailsIsToldOnceAndTheRestIsFilled()
    {
        ExecOrFail("INSERT INTO kund (kundnr) VALUES (1)");
        // With two tables renamed, two counts fail. Only one message is expected, and it names
        // avtal, the first failing table in label order.
        ExecOrFail("ALTER TABLE avtal RENAME TO avtal_borta");
        ExecOrFail("ALTER TABLE UTGIFTER RENAME TO utgifter_borta");
        main_->showFunction(QStringLiteral("SystemInfo"));
        // The tables get their names back before any assertion. That way a failing check cannot
        // leave the shared database broken for later tests.
        ExecOrFail("ALTER TABLE avtal_borta RENAME TO avtal");
        ExecOrFail("ALTER TABLE utgifter_borta RENAME TO UTGIFTER");

        QCOMPARE(messages_.shown.size(), 1);
        QVERIFY2(messages_.shown[0].text.contains(QStringLiteral("avtal")), qPrintable(messages_.shown[0].text));
        QCOMPARE(messages_.shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(messages_.shown[0].title, QString());
        // A failed count leaves its caption with no number, while the other labels, the path, the
        // address and the frame are still filled in.
        QCOMPARE(main_->Label19->text(), QStringLiteral("Number of sales agreements: "));
        QCOMPARE(main_->Label35->text(), QStringLiteral("Number of expense entries: "));
        QCOMPARE(main_->Label16->text(), QStringLiteral("Number of customers: 1"));
        QCOMPARE(main_->Label20->text(), env_.databaseFolder() + QStringLiteral("/KlubbaV2.mdb"));
        QVERIFY(!main_->LabMAC->text().isEmpty());
        QVERIFY(main_->FrameSysinfo->isVisibleTo(main_));
    }

    // --- Links ------------------------------------------------------------------

    void linksOpenTheFoldersThePagesAndTheDataSourceFile()
    {
        main_->showFunction(QStringLiteral("SystemInfo"));
        // Clicks in order: the database path opens its folder, the program path opens the program
        // folder, and Label13 opens the data source file. Label30 and Label32 open two different
        // pages on the program's web site.
        QTest::mouseClick(main_->Label20, Qt::LeftButton);
        QTest::mouseClick(main_->Label25, Qt::LeftButton);
        QTest::mouseClick(main_->Label13, Qt::LeftButton);
        QTest::mouseClick(main_->Label30, Qt::LeftButton);
        QTest::mouseClick(main_->Label32, Qt::LeftButton);
        QCOMPARE(desktop_.opened.size(), 5);
        QCOMPARE(desktop_.opened[0], QUrl::fromLocalFile(env_.databaseFolder()));
        QCOMPARE(desktop_.opened[1], QUrl::fromLocalFile(ProgramFolder()));
        QCOMPARE(desktop_.opened[2], QUrl::fromLocalFile(env_.home() + QStringLiteral("/.odbc.ini")));
        for (const QUrl &page : {desktop_.opened[3], desktop_.opened[4]}) {
            QCOMPARE(page.scheme(), QStringLiteral("https"));
            QCOMPARE(page.host(), QStringLiteral("www.klubbix.se"));
        }
        QVERIFY(desktop_.opened[3] != desktop_.opened[4]);
        QVERIFY(messages_.shown.isEmpty());
    }

    void theDataSourceLinkFollowsOdbciniAndSaysSoWhenThereIsNoFile()
    {
        main_->showFunction(QStringLiteral("SystemInfo"));
        // The current ODBCINI is saved so the end of the test can put it back for the other tests.
        const QByteArray odbcIni = qgetenv("ODBCINI");
        const QString elsewhere = env_.root() + QStringLiteral("/other.odbc.ini");

        // Without ODBCINI the user's own file is taken.
        qunsetenv("ODBCINI");
        // Three clicks: with no ODBCINI, the home .odbc.ini is opened. With ODBCINI pointing at an
        // existing file, that file is opened. After the file is removed, nothing opens and a
        // critical message is shown instead.
        main_->Label13_Click();
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        qputenv("ODBCINI", QFile::encodeName(elsewhere));
        main_->Label13_Click();
        QVERIFY(QFile::remove(elsewhere));
        main_->Label13_Click();
        // The saved value is put back before the comparisons, so a failed check still leaves the
        // environment as it was.
        qputenv("ODBCINI", odbcIni);

        QCOMPARE(desktop_.opened, (QList<QUrl>{QUrl::fromLocalFile(env_.home() + QStringLiteral("/.odbc.ini")),
                                               QUrl::fromLocalFile(elsewhere)}));
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, QStringLiteral("The program could not be started."));
        QCOMPARE(messages_.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(messages_.shown[0].title, QString());
    }

    // --- Adapter address ------------------------------------------------------------

    void macAddressFormatting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        // Each byte becomes two upper-case hex digits joined by the separator. Only exactly six
        // bytes give an address; five, seven or none give an empty string.
        QTest::newRow("six bytes") << Bytes({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xff}) << "-" << "00-1A-2B-3C-4D-FF";
        QTest::newRow("single digits padded") << Bytes({1, 2, 3, 4, 5, 10}) << ":" << "01:02:03:04:05:0A";
        QTest::newRow("no separator") << Bytes({0xde, 0xad, 0xbe, 0xef, 0, 1}) << "" << "DEADBEEF0001";
        QTest::newRow("all zeros") << QByteArray(6, '\0') << "-" << "00-00-00-00-00-00";
        QTest::newRow("five bytes") << Bytes({1, 2, 3, 4, 5}) << "-" << "";
        QTest::newRow("seven bytes") << Bytes({1, 2, 3, 4, 5, 6, 7}) << "-" << "";
        QTest::newRow("none") << QByteArray() << "-" << "";
    }
    void macAddressFormatting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QCOMPARE(FormatMacAddress(bytes, separator), text);
    }

    void theFirstRealAdapterGivesTheAddress_data()
    {
        QTest::addColumn<QList<NetworkAdapter>>("adapters");
        QTest::addColumn<QString>("address");
        // The loopback adapter is skipped even when it has an address. An adapter with an empty
        // address, an all-zero address or a twenty-pair address is passed over. The first six-pair
        // address is taken, turned upper case, and its colons are replaced by the separator.
        const NetworkAdapter loopBack{true, QStringLiteral("00:00:00:00:00:00")};
        const NetworkAdapter tunnel{false, QString()};
        const NetworkAdapter zeros{false, QStringLiteral("00:00:00:00:00:00")};
        const NetworkAdapter infiniBand{false, QStringLiteral("80:00:02:08:FE:80:00:00:00:00:00:00:00:02:C9:03:00:0B:D4:D1")};
        const NetworkAdapter ethernet{false, QStringLiteral("52:54:00:12:34:56")};
        const NetworkAdapter wireless{false, QStringLiteral("a4:c3:f0:0b:1c:2d")};
        QTest::newRow("first after the loopback")
            << QList<NetworkAdapter>{loopBack, ethernet, wireless} << "52-54-00-12-34-56";
        QTest::newRow("adapters without an address are passed")
            << QList<NetworkAdapter>{tunnel, zeros, infiniBand, wireless} << "A4-C3-F0-0B-1C-2D";
        QTest::newRow("a loopback with an address is not one")
            << QList<NetworkAdapter>{{true, QStringLiteral("52:54:00:12:34:56")}} << "00-00-00-00-00-00";
        // When no adapter qualifies, or the only candidate has a pair that is not hex such as
        // "G6", the result is the all-zero address in the requested separator.
        QTest::newRow("only the loopback") << QList<NetworkAdapter>{loopBack} << "00-00-00-00-00-00";
        QTest::newRow("no adapter") << QList<NetworkAdapter>{} << "00-00-00-00-00-00";
        QTest::newRow("not an address") << QList<NetworkAdapter>{{false, QStringLiteral("52:54:00:12:34:G6")}}
                                        << "00-00-00-00-00-00";
    }
    void theFirstRealAdapterGivesTheAddress()
    {
        QFETCH(QList<NetworkAdapter>, adapters);
        QFETCH(QString, address);
        QCOMPARE(MacAddressOf(adapters, QStringLiteral("-")), address);
    }

    void thisComputersAddressHasSixPairs()
    {
        // Only the form is checked, because the address depends on the machine. The all-zero
        // fallback also matches this pattern.
        QVERIFY(QRegularExpression(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$"))
                    .match(GetMacAddress(QStringLiteral("-")))
                    .hasMatch());
    }

    // --- Version window -----------------------------------------------------------------

    void windowsVersionRules_data()
    {
        QTest::addColumn<WindowsVersion>("version");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flags"); // IsWin95 98 ME NT4 2000 XP as 0/1
        QTest::addColumn<QString>("winVer");
        // Platform 0 is Win32s, 1 is the 95/98/ME family and 2 is NT. Any other platform gives no
        // name, no flag and no GetWinVer text.
        QTest::newRow("Win32s") << WindowsVersion{0, 3, 10, 0, {}} << "Win32s" << "000000" << "32s";
        QTest::newRow("95") << WindowsVersion{1, 4, 0, 950, {}} << "Windows 95" << "100000" << "95";
        QTest::newRow("98") << WindowsVersion{1, 4, 10, 0x040A08AE, {}} << "Windows 98" << "010000" << "98";
        // Both 98 rows have version 4.10 and the same name. IsWin98 is set only by the first row's
        // build field, so that flag checks more than the major and minor numbers.
        QTest::newRow("98, low build field") << WindowsVersion{1, 4, 10, 2221, {}} << "Windows 98" << "000000"
                                             << "98";
        QTest::newRow("ME") << WindowsVersion{1, 4, 90, 3000, {}} << "Windows ME" << "001000" << "ME";
        QTest::newRow("NT 3.51") << WindowsVersion{2, 3, 51, 1057, {}} << "Windows NT" << "000000" << "NT3.51";
        // NT 3.2, 5.2 and 10 get the generic NT name with no flag and an empty GetWinVer. Only
        // 3.51, 4, 5.0 and 5.1 have their own text.
        QTest::newRow("NT 3.2") << WindowsVersion{2, 3, 2, 0, {}} << "Windows NT" << "000000" << "";
        QTest::newRow("NT 4") << WindowsVersion{2, 4, 0, 1381, {}} << "Windows NT" << "000100" << "NT 4";
        QTest::newRow("2000") << WindowsVersion{2, 5, 0, 2195, {}} << "Windows 2000" << "000010" << "Win2000";
        QTest::newRow("XP") << WindowsVersion{2, 5, 1, 2600, {}} << "Windows XP" << "000001" << "WinXP";
        QTest::newRow("5.2") << WindowsVersion{2, 5, 2, 3790, {}} << "Windows NT" << "000000" << "";
        QTest::newRow("10") << WindowsVersion{2, 10, 0, 19045, {}} << "Windows NT" << "000000" << "";
        QTest::newRow("unknown platform") << WindowsVersion{3, 5, 1, 0, {}} << "" << "000000" << "";
    }
    void windowsVersionRules()
    {
        QFETCH(WindowsVersion, version);
        QFETCH(QString, name);
        QFETCH(QString, flags);
        QFETCH(QString, winVer);
        QCOMPARE(WindowsVersionName(version), name);
        QString shown;
        // The six flags are written into one string in the column's order, so a row shows all of
        // them in one comparison.
        for (bool flag : {IsWin95(version), IsWin98(version), IsWinME(version), IsWinNT4(version),
                          IsWin2000(version), IsWinXP(version)})
            shown += flag ? u'1' : u'0';
        QCOMPARE(shown, flags);
        QCOMPARE(GetWinVer(version), winVer);
    }

    void windowsValuesOfTheVersionWindow()
    {
        // There are thirteen values: name, major.minor, build, service pack, platform, the
        // combined line, the six family tests as True/False, and GetWinVer.
        QCOMPARE(VersionWindowValues(SystemVersionOf({2, 5, 1, 2600, QStringLiteral("Service Pack 3")})),
                 (QStringList{"Windows XP", "5.1", "2600", "Service Pack 3", "2",
                              "Windows XP 5.1 build 2600 (Service Pack 3)", "False", "False", "False", "False",
                              "False", "True", "WinXP"}));
        // The build number is the field's low word; no service pack closes
        // the brackets at once.
        const QStringList nt = VersionWindowValues(SystemVersionOf({2, 5, 2, 0x00010ECE, QString()}));
        // 0x00010ECE has the low word 0x0ECE, which is 3790. The high word is dropped from the
        // build shown.
        QCOMPARE(nt.mid(0, 6), (QStringList{"Windows NT", "5.2", "3790", "", "2", "Windows NT 5.2 build 3790 ()"}));
        QCOMPARE(nt.mid(6), (QStringList{"False", "False", "False", "False", "False", "False", ""}));
    }

    void theVersionWindowShowsThisSystemModally()
    {
        main_->showFunction(QStringLiteral("SystemInfo"));
        QStringList captions, values;
        QString title, testNote;
        QList<QPoint> places;
        bool modal = false;
        const bool seen = whileModal<frmWindowVersion>(
            [this] { QTest::mouseClick(main_->Label36, Qt::LeftButton); },
            [&](frmWindowVersion *w) {
                // The checks on the window all run inside inspect, because the window is deleted
                // or closed by the time whileModal returns.
                modal = w->isModal();
                title = w->windowTitle();
                for (int i = 0; i < w->Label1.size(); ++i) {
                    captions << w->Label1[i]->text();
                    values << w->Text1[i]->text();
                    QVERIFY(w->Text1[i]->isReadOnly());
                }
                // The last row is compared with its designed position. Every box must share its x,
                // sit right of its own caption and lie fully inside the window.
                places << w->Label1[12]->pos() << w->Text1[12]->pos();
                // The boxes in one column, right of every caption.
                for (int i = 0; i < w->Label1.size(); ++i) {
                    QCOMPARE(w->Text1[i]->x(), w->Text1[12]->x());
                    QVERIFY(w->Label1[i]->geometry().right() < w->Text1[i]->x());
                    QVERIFY(w->rect().contains(w->Text1[i]->geometry()));
                }
                testNote = w->Text1[6]->toolTip();
                // Command1 stays hidden while the window is shown.
                QVERIFY(!w->Command1->isVisible());
            });
        QVERIFY(seen);
        QVERIFY(modal);
        QCOMPARE(title, QStringLiteral("Window version"));
        QCOMPARE(captions, VersionWindowCaptions());
        QCOMPARE(captions.size(), 13);
        QCOMPARE(captions.last(), QStringLiteral("GetWinVer returns"));
        // Where designed, the column further right where a caption needs it.
        QCOMPARE(places.value(0), QPoint(8, 255));
        QCOMPARE(places.value(1).y(), 253);
        QVERIFY(places.value(1).x() >= 107);
        // This is no Windows: the system's own names, the family tests False.
        QCOMPARE(values.mid(0, 3), (QStringList{QSysInfo::prettyProductName(), QSysInfo::productVersion(),
                                                QSysInfo::kernelVersion()}));
        QCOMPARE(values[4], QSysInfo::kernelType());
        QCOMPARE(values.mid(6), (QStringList{"False", "False", "False", "False", "False", "False", ""}));
        QVERIFY2(testNote.startsWith(QStringLiteral("Windows only")), qPrintable(testNote));
    }

    // --- About box ------------------------------------------------------------------------

    void theAboutBoxShowsTheVersionWithoutBlocking()
    {
        QVERIFY(main_->mnuOm->isEnabled());
        // The about box is not modal, so trigger() returns while the box stays open and can be
        // inspected directly.
        main_->mnuOm->trigger();
        QPointer<frmAboutBox> box = frmAboutBox::Existing();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("Om Klubbix"));
        QCOMPARE(box->lblVersion->text(), QStringLiteral("Version ") + ProgramVersionText());
        QCOMPARE(box->Label3->text(), QStringLiteral("www.klubbix.se"));
        QCOMPARE(box->cmdOK->text(), QStringLiteral("Ok"));
        QCOMPARE(box->size(), QSize(421, 345));
        // One box: opening it again brings the same one up.
        main_->mnuOm->trigger();
        QCOMPARE(frmAboutBox::Existing(), box.data());

        QTest::keyClick(box, Qt::Key_Escape);
        // The box must be deleted, not just hidden: the QPointer becomes null and Existing()
        // returns nullptr. QTRY_VERIFY keeps the event loop running until that happens or the
        // timeout expires.
        QTRY_VERIFY(box.isNull());
        QVERIFY(frmAboutBox::Existing() == nullptr);
    }

    void theToolbarAndTheNewAuctionTextOpenItToo()
    {
        // The toolbar item is looked up by its translated text, so the lookup does not depend on
        // the language loaded for the test.
        QAction *item = main_->ToolbarMenuItem(Translate(QStringLiteral("Om Klubbix...")));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
        QPointer<frmAboutBox> box = frmAboutBox::Existing();
        QVERIFY(box && box->isVisible());
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(box.isNull());

        // Label9 on the new-auction panel is the third opener. The box can be closed with Return,
        // Escape or the OK button.
        main_->showFunction(QStringLiteral("NyAuktion"));
        QTest::mouseClick(main_->Label9, Qt::LeftButton);
        box = frmAboutBox::Existing();
        QVERIFY(box && box->isVisible());
        QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(box.isNull());
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, with init() before and
// cleanup() after each one. Because the Q_OBJECT class is declared in this .cpp file, the
// generated moc file is included at the end.
QTEST_MAIN(SysinfoTest)
#include "test_sysinfo.moc"
