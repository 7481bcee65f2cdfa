// The capped box of several lines: what it keeps of a pasted or typed text,
// where the cursor stays, what its listeners hear of a cut, and what the
// program shows in it, kept whole.

#include "shared/ui/MemoBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTest>

class MemoBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsAtMostTheLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("fits") << "ab" << 2 << "cd" << "abcd" << 4;
        QTest::newRow("exactly the limit") << "ab" << 2 << "cdef" << "abcdef" << 6;
        QTest::newRow("cut at the end") << "ab" << 2 << "cdefgh" << "abcdef" << 6;
        // Pasted in the middle: the end is cut, the cursor stays after the paste.
        QTest::newRow("cut in the middle") << "abcd" << 1 << "xy" << "axybcd" << 3;
        QTest::newRow("cursor beyond the limit") << "abcd" << 4 << "xyz" << "abcdxy" << 6;
        QTest::newRow("line breaks count") << "" << 0 << "a\nb\nc\nd" << "a\nb\nc\n" << 6;
        QTest::newRow("a CR LF is one") << "" << 0 << "a\r\nb\r\ncdef" << "a\nb\ncd" << 6;
    }
    void keepsAtMostTheLimit()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);

        MemoBox box(6);
        QVERIFY(box.tabChangesFocus());
        box.setPlainText(before);
        QTextCursor at = box.textCursor();
        at.setPosition(cursor);
        box.setTextCursor(at);

        // A listener connected after the box hears each change once, and
        // only the text as kept.
        QStringList heard;
        connect(&box, &QPlainTextEdit::textChanged, &box, [&] { heard << box.toPlainText(); });
        QGuiApplication::clipboard()->setText(pasted);
        box.paste();

        QCOMPARE(box.toPlainText(), kept);
        QCOMPARE(box.textCursor().position(), keptCursor);
        QCOMPARE(heard, QStringList{kept});
    }

    // What the program shows is never cut: a note stored longer than the
    // limit is shown whole and stays whole while its user leaves it alone.
    // He may mend it within its length, never lengthen it, by key or paste.
    void aStoredTextLongerThanTheLimitIsShownWhole()
    {
        MemoBox box(6);
        box.setPlainText(QStringLiteral("åäö\r\nüxyz"));
        QCOMPARE(box.toPlainText(), QStringLiteral("åäö\nüxyz"));
        QCOMPARE(box.maxLength(), 6);
        box.insertPlainText(QStringLiteral("!"));
        QCOMPARE(box.toPlainText(), QStringLiteral("!åäö\nüxyz"));

        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, QStringLiteral("q"));
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.toPlainText(), QStringLiteral("!åäö\nüxyz"));

        // A typo mended: one character out, another in.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, QStringLiteral("ZW"));
        QCOMPARE(box.toPlainText(), QStringLiteral("!åäö\nüxyZ"));
        // The refused key left the undo steps as they were.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), QStringLiteral("!åäö\nüxy"));

        box.moveCursor(QTextCursor::Start);
        QGuiApplication::clipboard()->setText(QStringLiteral("12"));
        box.paste();
        QCOMPARE(box.toPlainText(), QStringLiteral("1!åäö\nüxy"));

        // Emptied by the program, the box takes the limit again.
        box.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
        box.paste();
        QCOMPARE(box.toPlainText(), QStringLiteral("abcdef"));
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), QString());
    }
};

QTEST_MAIN(MemoBoxTest)
#include "test_memo_box.moc"
