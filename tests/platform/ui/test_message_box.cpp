// Every message box stays on the screen whatever text it is handed: a long
// text shows its beginning and its end, the whole in the box's details; a
// short one is shown as it is. The real box is shown (no hook) and read while
// it waits for its answer; the tests that read messages read the text handed
// to MsgBox through its hook, whole, as before.

#include "tests/support/MessageBoxOnScreen.h"

#include <QTest>

class MessageBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBoxFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a short message") << QStringLiteral("Objektet har sparats.") << true;
        // A conflict message naming a stored value of 73 KB, before the
        // message itself cut it.
        QTest::newRow("73 KB of words")
            << QStringLiteral("Objektet har ändrats på en annan arbetsplats sedan det visades: Beskrivning ") +
                   QStringLiteral("Stol i ek med snidade ben. ").repeated(2800) +
                   QStringLiteral("Ingenting har sparats; objektet visas nu som det är sparat.")
            << false;
        QTest::newRow("one word of 73 KB") << QStringLiteral("Fel: ") + QString(73000, u'x') + QStringLiteral(" slut")
                                           << false;
        QTest::newRow("300 short lines") << QStringLiteral("rad\n").repeated(300) + QStringLiteral("slut") << false;
        QTest::newRow("letters beyond the first plane")
            << QStringLiteral("Början ") + QStringLiteral("𝄞 ").repeated(20000) + QStringLiteral("slut") << false;
    }
    void everyBoxFitsTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        const BoxOnScreen seen = ShowMessageBox(text);
        QVERIFY2(seen.fits(), qPrintable(seen.describe()));
        if (whole) {
            QCOMPARE(seen.text, text);
            QCOMPARE(seen.details, QString());
            return;
        }
        // Its beginning and its end are shown, the whole is in the details.
        QCOMPARE(seen.details, text);
        QVERIFY(seen.text.size() < text.size());
        QVERIFY(seen.text.contains(u'…'));
        QVERIFY(text.startsWith(seen.text.section(u'…', 0, 0)));
        QVERIFY(text.endsWith(seen.text.section(u'…', -1)));
        QVERIFY(seen.text.startsWith(text.left(5)));
        QVERIFY(seen.text.endsWith(QStringLiteral("slut")) || seen.text.endsWith(QStringLiteral("sparat.")));
        // No character is cut in two.
        for (qsizetype i = 0; i < seen.text.size(); ++i) {
            if (seen.text.at(i).isHighSurrogate())
                QVERIFY(i + 1 < seen.text.size() && seen.text.at(i + 1).isLowSurrogate());
            if (seen.text.at(i).isLowSurrogate())
                QVERIFY(i > 0 && seen.text.at(i - 1).isHighSurrogate());
        }
    }

    // The ring of Å and the dots of Ä and Ö of a message are seen whole.
    void marksSeenWhole()
    {
        for (QMessageBox::Icon icon : {QMessageBox::NoIcon, QMessageBox::Question}) {
            const BoxOnScreen seen = ShowMessageBox(QStringLiteral("Är du säker att du vill ta bort objektet 12?"), icon);
            QVERIFY2(seen.rowsCut.isEmpty(), qPrintable(seen.rowsCut));
        }
    }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
