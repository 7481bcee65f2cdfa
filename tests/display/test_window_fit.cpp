// Display's windows as they first show, in Swedish and in English: no
// label, link, button, check box, radio, group box title or tab cuts its
// text, reaches past its parent or lies under a neighbour, on every page of
// the control window's tabs. (The screens it shows to the room size their
// texts to the screen they fill.)

#include "tests/display/DisplayTestSupport.h"

#include "display/frmInfo.h"
#include "display/frmStart.h"
#include "tests/support/CutTexts.h"

#include <QtTest>

#include <functional>
#include <map>
#include <string>

using namespace display;

namespace {

// Each window of the control desk, opened as its user opens it.
const std::map<std::string, std::function<QWidget *(frmStart *)>> &openers()
{
    static const std::map<std::string, std::function<QWidget *(frmStart *)>> table{
        {"frmStart", [](frmStart *control) { return control; }},
        {"frmInfo",
         [](frmStart *control) -> QWidget * {
             control->Label8_Click();
             return control->findChild<frmInfo *>();
         }},
    };
    return table;
}

} // namespace

class DisplayWindowFitTest : public QObject
{
    Q_OBJECT

private:
    ControlWindowFixture f_;

private Q_SLOTS:
    void cleanup() { f_.tearDown(); }

    void windowsShowTheirTexts_data()
    {
        AddWindowsInBothLanguages(openers());
    }

    void windowsShowTheirTexts()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        QVERIFY(f_.setUp(qint16(language)));
        QVERIFY(QTest::qWaitForWindowExposed(f_.control));
        QWidget *shown = openers().at(window.toStdString())(f_.control);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCoreApplication::processEvents();
        const QStringList found = CutTextsOnEveryTab(shown);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(DisplayWindowFitTest)
#include "test_window_fit.moc"
