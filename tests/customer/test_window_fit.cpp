// The customer program's windows as they first show, in Swedish and in
// English: no label, button, check box, radio, group box title or tab cuts
// its text, reaches past its parent or lies under a neighbour, on every page
// of the customer card's tabs.

#include "customer/frmCountryCode.h"
#include "customer/frmHyperLink.h"
#include "customer/frmRedigeraKund.h"
#include "tests/customer/CustomerWindowFixture.h"
#include "tests/support/CutTexts.h"

#include <QtTest>

#include <functional>
#include <map>
#include <string>

using namespace customer;

namespace {

// Each window, opened over the customer card.
const std::map<std::string, std::function<QWidget *(frmRedigeraKund *)>> &openers()
{
    static const std::map<std::string, std::function<QWidget *(frmRedigeraKund *)>> table{
        {"frmRedigeraKund", [](frmRedigeraKund *card) { return card; }},
        {"frmCountryCode",
         [](frmRedigeraKund *card) {
             auto *codes = new frmCountryCode(card);
             codes->show();
             return codes;
         }},
        {"frmHyperLink",
         [](frmRedigeraKund *card) {
             auto *link = new frmHyperLink(card);
             link->show();
             return link;
         }},
    };
    return table;
}

} // namespace

class CustomerWindowFitTest : public QObject
{
    Q_OBJECT

private:
    CustomerWindowFixture f;

private Q_SLOTS:
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void windowsShowTheirTexts_data()
    {
        AddWindowsInBothLanguages(openers());
    }

    void windowsShowTheirTexts()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        SettingsRecord settings;
        settings.LanguageIndex = qint16(language);
        f.writeSettings(settings);
        AddCustomer(17, {{"förnamn", "Åsa"}, {"efternamn", "Öberg"}});
        QCOMPARE(f.open({"17"}), frmRedigeraKund::LoadResult::Show);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QWidget *shown = openers().at(window.toStdString())(f.window.get());
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCoreApplication::processEvents();
        const QStringList found = CutTextsOnEveryTab(shown);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(CustomerWindowFitTest)
#include "test_window_fit.moc"
