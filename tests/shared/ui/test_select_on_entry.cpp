// A box that stands selected when the clerk comes into it: what the digit
// typed next does after each way in, and after the clerk's own clicks, keys
// and drags in the box.

#include "shared/ui/SelectOnEntry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

class SelectOnEntryTest : public QObject
{
    Q_OBJECT

    // The x in `box` where a click puts the cursor at `position`.
    static int xOf(QLineEdit *box, int position)
    {
        for (int x = 0; x < box->width(); ++x)
            if (box->cursorPositionAt(QPoint(x, box->height() / 2)) == position)
                return x;
        return -1;
    }

private Q_SLOTS:
    void theDigitTypedNext_data()
    {
        QTest::addColumn<QString>("way");         // how the focus comes: Tab, code, click
        QTest::addColumn<int>("selected");        // what the box selects: its first n characters, 0 for all
        QTest::addColumn<QStringList>("actions"); // then, in the box
        QTest::addColumn<QString>("after");       // its text once 9 is typed
        QTest::newRow("the click that brings the focus") << "click" << 0 << QStringList() << "9";
        QTest::newRow("a click after Tab") << "Tab" << 0 << QStringList{"click"} << "9";
        QTest::newRow("a click after the focus given by code") << "code" << 0 << QStringList{"click"} << "9";
        QTest::newRow("the box's own selection") << "click" << 2 << QStringList() << "90";
        QTest::newRow("a hand that trembles") << "code" << 0 << QStringList{"tremble"} << "9";
        QTest::newRow("new text and Reenter") << "code" << 0 << QStringList{"new text", "click"} << "9";
        // The clerk's own placing of the cursor is left alone.
        QTest::newRow("a second click") << "code" << 0 << QStringList{"click", "click"} << "5009";
        QTest::newRow("a key, then a click") << "code" << 0 << QStringList{"Left", "click"} << "5009";
        QTest::newRow("a drag from the first click") << "code" << 0 << QStringList{"drag"} << "59";
    }

    void theDigitTypedNext()
    {
        QFETCH(QString, way);
        QFETCH(int, selected);
        QFETCH(QStringList, actions);
        QFETCH(QString, after);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *other = new QLineEdit(QStringLiteral("x"), &window);
        auto *box = new QLineEdit(QStringLiteral("500"), &window);
        box->setMinimumWidth(200);
        layout->addWidget(other);
        layout->addWidget(box);
        if (selected > 0)
            SelectOnEntry::Install(box, [selected](QLineEdit *b) { b->setSelection(0, selected); });
        else
            SelectOnEntry::Install(box);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();

        const QPoint end(xOf(box, 3), box->height() / 2);
        QVERIFY(end.x() >= 0);
        if (way == "Tab")
            QTest::keyClick(other, Qt::Key_Tab);
        else if (way == "code")
            box->setFocus();
        else
            QTest::mouseClick(box, Qt::LeftButton, {}, end);
        QCOMPARE(QApplication::focusWidget(), box);

        for (const QString &action : actions) {
            if (action == "click") {
                QTest::mouseClick(box, Qt::LeftButton, {}, end);
            } else if (action == "tremble") {
                // Between 5 and 00, the hand moving a pixel.
                const QPoint at(xOf(box, 1), end.y());
                QTest::mousePress(box, Qt::LeftButton, {}, at);
                QTest::mouseMove(box, at + QPoint(1, 0));
                QTest::mouseRelease(box, Qt::LeftButton, {}, at + QPoint(1, 0));
            } else if (action == "drag") {
                // From between 5 and 00 to the end.
                const QPoint from(xOf(box, 1), end.y());
                QTest::mousePress(box, Qt::LeftButton, {}, from);
                QTest::mouseMove(box, (from + end) / 2);
                QTest::mouseMove(box, end + QPoint(QApplication::startDragDistance(), 0));
                QTest::mouseRelease(box, Qt::LeftButton, {}, end + QPoint(QApplication::startDragDistance(), 0));
            } else if (action == "Left") {
                QTest::keyClick(box, Qt::Key_Left);
                QTest::keyClick(box, Qt::Key_End);
            } else if (action == "new text") {
                box->setText(QStringLiteral("500"));
                QVERIFY(!box->hasSelectedText());
                SelectOnEntry::Reenter(box);
            }
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
        QCOMPARE(box->text(), after);
    }
};

QTEST_MAIN(SelectOnEntryTest)
#include "test_select_on_entry.moc"
