// The capped box of several lines: what it keeps of a typed or pasted text,
// where the cursor stays, and what its listeners hear of a cut.

#include "shared/ui/MemoBox.h"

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
        box.insertPlainText(pasted);

        QCOMPARE(box.toPlainText(), kept);
        QCOMPARE(box.textCursor().position(), keptCursor);
        QCOMPARE(heard, QStringList{kept});
    }

    void setTextIsCutToo()
    {
        MemoBox box(3);
        box.setPlainText(QStringLiteral("åäöü"));
        QCOMPARE(box.toPlainText(), QStringLiteral("åäö"));
        QCOMPARE(box.maxLength(), 3);
    }
};

QTEST_MAIN(MemoBoxTest)
#include "test_memo_box.moc"
