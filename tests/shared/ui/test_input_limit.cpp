// The limit of a line box on its user's input: typing and pasting keep what
// fits, as a box with a maximum length does; what the program shows is never
// cut, and a text shown longer than the limit may be mended within its
// length, never lengthened.

#include "shared/ui/InputLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class InputLimitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theInputKeepsWhatFits_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selected"); // characters selected after the cursor
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("fits") << "ab" << 2 << 0 << "cd" << "abcd" << 4;
        QTest::newRow("cut at the end") << "ab" << 2 << 0 << "cdefgh" << "abcdef" << 6;
        QTest::newRow("cut in the middle") << "abcd" << 2 << 0 << "wxyz" << "abwxcd" << 4;
        QTest::newRow("a selection makes room") << "abcdef" << 1 << 3 << "wxyz" << "awxyef" << 4;
        QTest::newRow("full") << "abcdef" << 3 << 0 << "x" << "abcdef" << 3;
        // Shown longer than the limit: whole, and never longer.
        QTest::newRow("long, nothing more") << "abcdefgh" << 8 << 0 << "x" << "abcdefgh" << 8;
        QTest::newRow("long, mended") << "abcdefgh" << 2 << 2 << "xyz" << "abxyefgh" << 4;
    }
    void theInputKeepsWhatFits()
    {
        QFETCH(QString, shown);
        QFETCH(int, cursor);
        QFETCH(int, selected);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);

        QLineEdit box;
        LimitInput(&box, 6);
        box.setText(shown);
        QCOMPARE(box.text(), shown);
        box.setSelection(cursor, selected);
        QGuiApplication::clipboard()->setText(pasted);
        QStringList edited;
        connect(&box, &QLineEdit::textEdited, &box, [&](const QString &text) { edited << text; });
        box.paste();
        QCOMPARE(box.text(), kept);
        QCOMPARE(box.cursorPosition(), keptCursor);
        // A user's change is told as one, whatever was cut.
        if (kept != shown)
            QCOMPARE(edited.constLast(), kept);
    }

    void typingStopsAtTheLimitAndLoadingDoesNot()
    {
        QLineEdit box;
        LimitInput(&box, 4);
        QTest::keyClicks(&box, QStringLiteral("abcdef"));
        QCOMPARE(box.text(), QStringLiteral("abcd"));

        const QString stored(300, u'x');
        box.setText(stored);
        QCOMPARE(box.text(), stored);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, QStringLiteral("yz"));
        QCOMPARE(box.text(), QString(299, u'x') + u'y');
        box.undo();
        box.undo();
        QCOMPARE(box.text(), stored);

        // Emptied by the program, it takes the limit again.
        box.setText(QString());
        QTest::keyClicks(&box, QStringLiteral("abcdef"));
        QCOMPARE(box.text(), QStringLiteral("abcd"));
    }

    void anEditableCombosLineKeepsItToo()
    {
        QComboBox combo;
        combo.setEditable(true);
        LimitInput(combo.lineEdit(), 3);
        combo.setEditText(QStringLiteral("Sverige"));
        QCOMPARE(combo.currentText(), QStringLiteral("Sverige"));
        combo.setEditText(QString());
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("Norge"));
        QCOMPARE(combo.currentText(), QStringLiteral("Nor"));
    }
};

QTEST_MAIN(InputLimitTest)
#include "test_input_limit.moc"
