// Long texts read straight from the ODBC statement: whole, in order, across
// the pieces the driver hands over, with letters outside the basic plane
// intact; null apart from empty.

#include "platform/data/OdbcText.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class OdbcTextTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

    QString readBack(const QVariant &value, bool *isNull)
    {
        QSqlQuery query(gblConnection());
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT ?")))
            return QStringLiteral("prepare failed");
        query.addBindValue(value);
        if (!query.exec() || !query.next())
            return QStringLiteral("exec failed: ") + query.lastError().text();
        QSqlError error;
        const std::optional<QByteArray> bytes = ReadWholeUtf8(query, 0, &error);
        if (!bytes)
            return QStringLiteral("read failed: ") + error.text();
        *isNull = bytes->isNull();
        return QString::fromUtf8(*bytes);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(env.openFreshDatabase()); }

    void textsComeWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("a line") << QStringLiteral("Åke Öberg, Storgatan 1");
        // Longer than the first piece (256 KiB of UTF-8 less one byte), with
        // a letter of four bytes across the piece's end.
        QString across(131071, u'å');
        across += QString::fromUtf8("😀") + QStringLiteral("slut");
        QTest::newRow("across the first piece") << across;
        QString megabyte;
        for (int i = 0; i < 40000; ++i)
            megabyte += QStringLiteral("Vas nummer %1, blå\x1f").arg(i);
        QTest::newRow("a megabyte") << megabyte;
    }
    void textsComeWhole()
    {
        QFETCH(QString, text);
        bool isNull = true;
        const QString read = readBack(text, &isNull);
        QVERIFY(!isNull);
        QCOMPARE(read.size(), text.size());
        QVERIFY(read == text);
    }

    void nullIsNull()
    {
        bool isNull = false;
        QCOMPARE(readBack(QVariant(QMetaType::fromType<QString>()), &isNull), QString());
        QVERIFY(isNull);
    }
};

QTEST_MAIN(OdbcTextTest)
#include "test_odbc_text.moc"
