#include "platform/core/Cp1252.h"

#include <QTest>

class Cp1252Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void swedishLettersAndEuro()
    {
        const QString text = QString::fromUtf8("åäö ÅÄÖ é €");
        const QByteArray bytes = ToCp1252(text);
        QCOMPARE(bytes, QByteArray("\xE5\xE4\xF6 \xC5\xC4\xD6 \xE9 \x80"));
        QCOMPARE(FromCp1252(bytes), text);
    }

    // Every byte reads as one character and writes back as the same byte, so
    // a text field survives a read and a save unchanged, the C1 range and its
    // five unassigned bytes included.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = FromCp1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(ToCp1252(text), all);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x8A), QChar(0x0160));
        QCOMPARE(text.at(0x96), QChar(0x2013));
        QCOMPARE(text.at(0x81), QChar(0x0081));
    }

    void charactersOutsideTheCodePage()
    {
        // One "?" per character the code page lacks, whatever its UTF-16 length.
        QCOMPARE(ToCp1252(QString::fromUtf8("a\u0101b")), QByteArray("a?b"));
        QCOMPARE(ToCp1252(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y"));
        // U+0080 is no character of the code page (0x80 is the euro sign).
        QCOMPARE(ToCp1252(QString(QChar(0x0080))), QByteArray("?"));
    }
};

QTEST_GUILESS_MAIN(Cp1252Test)
#include "test_cp1252.moc"
