// Moving between customers in the customer window, near the ends of the
// register; the country-code list behind the telephone labels; the
// minimum-commission note; the send tab's refresh on a tab change.

#include "customer/CountryCodes.h"
#include "customer/frmCountryCode.h"
#include "tests/customer/CustomerWindowFixture.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>

using customer::frmCountryCode;
using customer::frmRedigeraKund;

class NavigationTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;

    // Writes the settings and opens the given customer number. Returns null unless the load ends
    // in Show.
    frmRedigeraKund *openAt(const QString &number, const SettingsRecord &settings = SettingsRecord())
    {
        f.writeSettings(settings);
        if (f.open({number}) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        return f.window.get();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.setUp());
        // Every test starts with customers 10, 20, 48, 49 and 50, each named "Kund" plus the
        // number. This leaves gaps below 10, between 20 and 48, and above 50.
        for (qint64 number : {10, 20, 48, 49, 50})
            AddCustomer(number, {{"förnamn", QStringLiteral("Kund %1").arg(number)}});
    }
    void cleanup() { f.tearDown(); }

    // Each move from the number in the box; "" as the name: the window is
    // empty and the box shows `box`.
    void moves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shown");
        const QStringList none;
        const QStringList wrong{"Felaktigt kundnr angivet!"};
        QTest::newRow("next") << "48" << "next" << "49" << "Kund 49" << none;
        QTest::newRow("previous") << "49" << "previous" << "48" << "Kund 48" << none;
        QTest::newRow("next at the end stays") << "50" << "next" << "50" << "Kund 50" << none;
        QTest::newRow("previous at the start stays") << "10" << "previous" << "10" << "Kund 10" << none;
        // From 48, the previous customer is 20, because 21 to 47 have no rows.
        QTest::newRow("previous skips a gap") << "48" << "previous" << "20" << "Kund 20" << none;
        // 30 has no row, so next goes to the first stored number above it, 48.
        QTest::newRow("next from a number without a row") << "30" << "next" << "48" << "Kund 48" << none;
        // The ten-jumps start from the neighbour. From 50 the previous is 49, and 49 − 10 = 39 has
        // no row, so the window is empty while the box keeps 50.
        QTest::newRow("back ten from the previous") << "50" << "back ten" << "50" << "" << none;
        // From 31 the previous is 20, and 20 − 10 = 10 is a stored customer.
        QTest::newRow("back ten onto a customer") << "31" << "back ten" << "10" << "Kund 10" << none;
        // From 48 the next is 49, and 49 + 10 = 59 has no row.
        QTest::newRow("forward ten from the next") << "48" << "forward ten" << "48" << "" << none;
        // At the end, the next of 50 is 50 itself, and 60 has no row.
        QTest::newRow("forward ten past the end") << "50" << "forward ten" << "50" << "" << none;
        // At the start, the previous of 10 is 10 itself, and 0 has no row.
        QTest::newRow("back ten below the first") << "10" << "back ten" << "10" << "" << none;
        QTest::newRow("enter") << "49" << "enter" << "49" << "Kund 49" << none;
        // Blanks and leading zeros are dropped: " 0049 " loads 49, and the box shows "49".
        QTest::newRow("enter with leading zeros and blanks") << " 0049 " << "enter" << "49" << "Kund 49" << none;
        // A number without a row empties the window without a message and keeps the number in the
        // box.
        QTest::newRow("enter on a number without a row") << "47" << "enter" << "47" << "" << none;
        QTest::newRow("enter on letters") << "abc" << "enter" << "abc" << "" << wrong;
        // A text with a number first and more after it is refused like letters. The box keeps it,
        // the window is empty and the wrong-number message is shown.
        QTest::newRow("enter on a condition") << "5 OR kundnr=5" << "enter" << "5 OR kundnr=5" << "" << wrong;
        QTest::newRow("next on letters") << "abc" << "next" << "abc" << "" << wrong;
        QTest::newRow("previous on an empty box") << "" << "previous" << "" << "" << wrong;
        // Letters count as 0, so the jump lands on 10.
        QTest::newRow("forward ten on letters") << "x" << "forward ten" << "10" << "Kund 10" << wrong;
    }
    void moves()
    {
        QFETCH(QString, from);
        QFETCH(QString, move);
        QFETCH(QString, box);
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        // Each row opens at 50 and then puts its own text in the box, so the move starts from what
        // the box holds rather than from the loaded customer.
        frmRedigeraKund *w = openAt(QStringLiteral("50"));
        QVERIFY(w);
        w->tboxSaljnr->setText(from);
        // Picture13 moves to the next customer, Picture12 to the previous, Picture15 back ten and
        // Picture16 forward ten. Any other move presses Return in the number box.
        if (move == QLatin1String("next"))
            w->Picture13->click();
        else if (move == QLatin1String("previous"))
            w->Picture12->click();
        else if (move == QLatin1String("back ten"))
            w->Picture15->click();
        else if (move == QLatin1String("forward ten"))
            w->Picture16->click();
        else
            QTest::keyClick(w->tboxSaljnr, Qt::Key_Return);
        QCOMPARE(f.messageTexts(), shown);
        QCOMPARE(w->tboxSaljnr->text(), box);
        QCOMPARE(w->tboxFörnamn->text(), name);
    }

    void functionKeysMoveFromAnyControl()
    {
        frmRedigeraKund *w = openAt(QStringLiteral("48"));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tboxOvrigt->setFocus();
        // The keys go to whatever widget has the focus, here tboxOvrigt. F5 moves from 48 to 49,
        // and F4 twice moves from 49 to 48 and then to 20.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(w->tboxSaljnr->text(), QStringLiteral("49"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(w->tboxSaljnr->text(), QStringLiteral("20"));
        // Each move puts the focus in the first box.
        QCOMPARE(QApplication::focusWidget(), w->tboxAttension);
    }

    void aMoveKeepsTheAuction()
    {
        AddAuction(QStringLiteral("Höst"));
        // Only customer 49 has a cost row for "Höst".
        AddCosts(49, QStringLiteral("Höst"), {{"FRAKT", "70"}});
        f.writeSettings(SettingsRecord());
        QCOMPARE(f.open({"48", "Höst"}), frmRedigeraKund::LoadResult::Show);
        // Moving from 48 to 49 keeps "Höst" as the auction, so 49's freight of 70 is shown.
        f.window->Picture13->click();
        QCOMPARE(f.window->tboxFrakt->text(), QStringLiteral("70"));
    }

    void neighboursAsNumbers()
    {
        frmRedigeraKund *w = openAt(QStringLiteral("48"));
        QVERIFY(w);
        // Next gives the first stored number above the argument, or the argument itself when none
        // is above: 49 gives 50, and 50 stays 50.
        QCOMPARE(w->NextExistingCustomerNumber(QStringLiteral("49")), 50);
        QCOMPARE(w->NextExistingCustomerNumber(QStringLiteral("50")), 50);
        QCOMPARE(w->PreviousExistingCustomerNumber(QStringLiteral("10")), 10);
        // Previous gives the last stored number below the argument, so 1000 gives 50.
        QCOMPARE(w->PreviousExistingCustomerNumber(QStringLiteral("1000")), 50);
        // A number beyond the 32-bit range is still read, and with nothing above it, 9999999999
        // comes back unchanged.
        QCOMPARE(w->NextExistingCustomerNumber(QStringLiteral("9999999999")), Q_INT64_C(9999999999));
        QVERIFY(f.messages.isEmpty());
        // "12,5" is not a whole number, so the result is 0 and the wrong-number message is shown.
        QCOMPARE(w->NextExistingCustomerNumber(QStringLiteral("12,5")), 0);
        QCOMPARE(f.messageTexts(), QStringList{"Felaktigt kundnr angivet!"});
    }

    // --- Country codes -------------------------------------------------------------

    void countryCodeListHoldsTheCodesInCharacterOrder()
    {
        // There are 226 lines, each holding the country, " +", the code and a trailing blank.
        const QStringList lines = customer::CountryCodeLines();
        QCOMPARE(lines.size(), 226);
        QCOMPARE(lines.first(), QStringLiteral("Afghanistan +93 "));
        QCOMPARE(lines.last(), QStringLiteral("Zimbabwe +263 "));
        QVERIFY(lines.contains(QStringLiteral("Sweden +46 ")));
        QVERIFY(lines.contains(QStringLiteral("Yugoslavia +381 ")));
        QVERIFY(lines.contains(QStringLiteral("Puerto Rico +1-787, +1-939 ")));
        QVERIFY(lines.indexOf(QStringLiteral("US Virgin Islands +1-340 ")) <
                lines.indexOf(QStringLiteral("Uganda +256 ")));
        // Sorting by Latin-1 bytes puts uppercase before lowercase, so "US Virgin Islands"
        // precedes "Uganda" because 'S' is 0x53 and 'g' is 0x67. The list must already be in this
        // order.
        QStringList sorted = lines;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.toLatin1() < b.toLatin1();
        });
        QCOMPARE(lines, sorted);
        int areaCodes = 0;
        for (const QString &line : lines) {
            QVERIFY2(line.endsWith(u' ') && line.contains(QStringLiteral(" +")), qPrintable(line));
            if (line.contains(QStringLiteral("+1-")))
                ++areaCodes;
        }
        // Exactly 21 lines carry a "+1-" area code.
        QCOMPARE(areaCodes, 21);
    }

    void telephoneLabelsOpenTheListModally()
    {
        frmRedigeraKund *w = openAt(QStringLiteral("48"));
        QVERIFY(w);
        w->show();
        // All four labels must open the same list.
        for (QLabel *label : {w->Label14, w->labFax, w->Label24, w->Label12}) {
            QString caption;
            int lines = 0;
            bool modal = false;
            // The callback looks at the modal widget while it is shown, copies what it sees into
            // the locals and closes it. The comparisons then run after the click.
            WhenShown([] { return QApplication::activeModalWidget(); },
                      [&](QWidget *shown) {
                          auto *codes = qobject_cast<frmCountryCode *>(shown);
                          QVERIFY(codes);
                          caption = codes->windowTitle();
                          lines = codes->Text1->toPlainText().split(u'\n').size();
                          modal = codes->isModal() && codes->Text1->isReadOnly();
                          codes->close();
                      });
            QTest::mouseClick(label, Qt::LeftButton);
            QCOMPARE(caption, QStringLiteral("Landskoder"));
            // The dialog shows one line per entry, the same 226 that CountryCodeLines gives.
            QCOMPARE(lines, 226);
            QVERIFY(modal);
        }
    }

    void provisionLabelTellsTheMinimumCommission_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("text");
        QTest::newRow("off") << 0 << "Minimiprovision är Ej aktiv. Du kan aktivera den i inställningarna.";
        QTest::newRow("on") << -1 << "Minimiprovision är aktiv och satt till 250 exkl.moms";
    }
    void provisionLabelTellsTheMinimumCommission()
    {
        QFETCH(int, use);
        QFETCH(QString, text);
        SettingsRecord settings;
        settings.UseMinimumCommission = qint16(use);
        // The padded " 250   " appears trimmed in the note as "satt till 250 exkl.moms".
        settings.MinimumCommission = QStringLiteral(" 250   ");
        frmRedigeraKund *w = openAt(QStringLiteral("48"), settings);
        QVERIFY(w);
        // Clicking Label5 shows a single note with only an Ok button. As the data rows show, -1
        // turns the minimum commission on and 0 turns it off.
        QTest::mouseClick(w->Label5, Qt::LeftButton);
        QCOMPARE(f.messageTexts(), QStringList{text});
        QCOMPARE(f.messages.first().buttons, QMessageBox::Ok);
    }

    void aTabChangeRefreshesTheSendTab()
    {
        frmRedigeraKund *w = openAt(QStringLiteral("48"));
        QVERIFY(w);
        w->tboxEpost->setText(QStringLiteral("ny@kund.se"));
        w->tboxFaxnr->setText(QStringLiteral("0411-9"));
        // SSTab1_Click copies the edited, unsaved e-mail address and fax number into the send tab
        // and enables both send buttons from them.
        w->SSTab1_Click();
        QCOMPARE(w->TboxTo->text(), QStringLiteral("ny@kund.se"));
        QCOMPARE(w->Label36->text(), QStringLiteral("Fax: 0411-9"));
        QVERIFY(w->Command3->isEnabledTo(w->Command3->parentWidget()));
        QVERIFY(w->Command2->isEnabledTo(w->Command2->parentWidget()));
    }
};

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
