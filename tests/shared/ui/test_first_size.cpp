// A window's first size holds what it shows: a row of buttons the window
// places by hand across its width, and a fixed-size window's own layout,
// get their room as the window first shows, around the window's centre; a
// window that already has room, one its code sized after asking (to the
// size its user stored), and one shown again after its user narrowed it
// keep their sizes, and so does a screen that scales its texts itself.

#include "shared/ui/FirstSize.h"
#include "tests/support/CutTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A window of `width` whose top row (a panel with a layout of its own) it
// places by hand across its whole width, as the customer list does.
class HandPlacedRow : public QWidget
{
public:
    explicit HandPlacedRow(int width)
    {
        row = new QWidget(this);
        auto *layout = new QHBoxLayout(row);
        for (const char *text : {"Change customer information...", "Number of registered customers: 1250"})
            layout->addWidget(new QPushButton(QString::fromLatin1(text), row));
        resize(width, 200);
    }
    int needed() const { return row->layout()->totalMinimumSize().width(); }
    QWidget *row;

protected:
    void resizeEvent(QResizeEvent *) override { row->setGeometry(0, 0, width(), 40); }
};

} // namespace

class FirstSizeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRowPlacedByHandGetsItsRoom()
    {
        HandPlacedRow window(200);
        QVERIFY(window.needed() > 300);
        window.move(400, 300);
        const QPoint centre = window.geometry().center();
        FitFirstSizeToContents(&window);
        FitFirstSizeToContents(&window); // asked twice: fitted once
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.row->width(), window.needed());
        QCOMPARE(window.height(), 200);
        // Grown on both sides (to the right alone it would move by half
        // its growth), within the rounding of halves and the frame.
        QVERIFY2(std::abs(window.geometry().center().x() - centre.x()) <= 4,
                 qPrintable(QStringLiteral("%1 -> %2, %3 wide").arg(centre.x()).arg(window.geometry().center().x()).arg(window.width())));

        // Narrowed by its user and shown again: left as it is.
        window.hide();
        window.resize(250, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.width(), 250);
    }

    void roomEnoughOrSizedByItsOwnCodeStays()
    {
        HandPlacedRow wide(900);
        FitFirstSizeToContents(&wide);
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        QCOMPARE(wide.size(), QSize(900, 200));

        // The size its user stored, set after the window asked.
        HandPlacedRow restored(200);
        FitFirstSizeToContents(&restored);
        restored.resize(260, 180);
        restored.show();
        QVERIFY(QTest::qWaitForWindowExposed(&restored));
        QCoreApplication::processEvents();
        QCOMPARE(restored.size(), QSize(260, 180));

        // A screen that scales its texts itself to its size.
        HandPlacedRow screen(200);
        SizesItsOwnTexts(&screen);
        FitFirstSizeToContents(&screen);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        QCOMPARE(screen.size(), QSize(200, 200));
    }

    void aFixedSizeWindowStaysFixedAtItsNewSize()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QPushButton(QStringLiteral("Search redundant customer data and import them all"), &window));
        window.setFixedSize(120, 60);
        FitFirstSizeToContents(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.width(), layout->totalMinimumSize().width());
        QVERIFY(window.width() > 120);
        QCOMPARE(window.minimumSize(), window.maximumSize());
    }

    // Controls placed by hand at the width of a shorter text: each grows to
    // its text from where it stands, and the panel and the fixed-size window
    // widen where a text passes their edge.
    void aControlPlacedByHandGrowsToItsText()
    {
        QWidget window;
        auto *panel = new QWidget(&window);
        panel->setGeometry(10, 10, 180, 40);
        auto *nearEdge = new QPushButton(QStringLiteral("Remove format"), panel);
        nearEdge->setGeometry(130, 5, 45, 24);
        auto *wide = new QLabel(QStringLiteral("Number of registered customers: 1250"), &window);
        wide->setGeometry(10, 60, 80, 20);
        auto *check = new QCheckBox(QStringLiteral("The customer can see his statement"), &window);
        check->setGeometry(10, 90, 60, 20);
        window.setFixedSize(200, 120);
        FitFirstSizeToContents(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        const QStringList cut = CutTexts(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QCOMPARE(nearEdge->pos(), QPoint(130, 5));
        QCOMPARE(wide->pos(), QPoint(10, 60));
        QCOMPARE(panel->width(), nearEdge->geometry().right() + 1);
        QCOMPARE(window.width(), std::max({panel->geometry().right(), wide->geometry().right(),
                                           check->geometry().right()}) + 1);
        QCOMPARE(window.height(), 120);
        QCOMPARE(window.minimumSize(), window.maximumSize());
    }

    // A fixed-size window whose layout holds a label that wraps its text:
    // taller by the lines the text wraps into at the window's width.
    void aWrappedLabelGetsItsLines()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new QLabel(QStringLiteral("This is text on row 1 and this is text on row 2, and on row 3 and 4"), &window);
        label->setWordWrap(true);
        layout->addWidget(label);
        layout->addWidget(new QPushButton(QStringLiteral("Print"), &window));
        window.setFixedSize(120, 40);
        FitFirstSizeToContents(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(window.width(), 120);
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("%1 high for %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    }
};

QTEST_MAIN(FirstSizeTest)
#include "test_first_size.moc"
