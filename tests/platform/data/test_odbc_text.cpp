// Long texts read straight from the ODBC statement, as UTF-8 and as wide
// characters: whole, in order, across the pieces the driver hands over, with
// letters outside the basic plane intact; null apart from empty.

#include "platform/data/OdbcText.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Lets OdbcTextForm be a QTest column and a QFETCH type.
Q_DECLARE_METATYPE(OdbcTextForm)

class OdbcTextTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

    // Binds the value to "SELECT ?" and reads column 0 with ReadWholeTextUnits, then decodes the
    // result as UTF-8 or UTF-16. Failures come back as descriptive text, so a comparison fails and
    // shows the reason. `isNull` is set only after a successful read.
    QString readBack(const QVariant &value, bool *isNull, OdbcTextForm form)
    {
        QSqlQuery query(gblConnection());
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT ?")))
            return QStringLiteral("prepare failed");
        query.addBindValue(value);
        if (!query.exec() || !query.next())
            return QStringLiteral("exec failed: ") + query.lastError().text();
        QSqlError error;
        const std::optional<QByteArray> units = ReadWholeTextUnits(query, 0, &error, form);
        if (!units)
            return QStringLiteral("read failed: ") + error.text();
        *isNull = units->isNull();
        if (form == OdbcTextForm::Utf8)
            return QString::fromUtf8(*units);
        // Wide units are two bytes each.
        if (units->size() % 2 != 0)
            return QStringLiteral("an odd number of bytes");
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(units->constData()), units->size() / 2);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(env.openFreshDatabase()); }

    void textsComeWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OdbcTextForm>("form");
        // Longer than the first piece (256 KiB less one unit), with a letter
        // of four UTF-8 bytes, two wide units, across the piece's end.
        QString acrossUtf8(131071, u'å');
        // The first piece is 262143 UTF-8 bytes. 131071 å at two bytes each fill 262142 of them,
        // so the emoji's four bytes straddle the piece's end. In wide form the first piece holds
        // 131071 units. After 131070 å, the emoji's high surrogate ends the piece and its low
        // surrogate starts the next.
        acrossUtf8 += QString::fromUtf8("😀") + QStringLiteral("slut");
        QString acrossWide(131070, u'å');
        acrossWide += QString::fromUtf8("😀") + QStringLiteral("slut");
        QString megabyte;
        for (int i = 0; i < 40000; ++i)
            megabyte += QStringLiteral("Vas nummer %1, blå\x1f").arg(i);
        for (const OdbcTextForm form : {OdbcTextForm::Utf8, OdbcTextForm::Wide}) {
            const char *name = form == OdbcTextForm::Utf8 ? "UTF-8" : "wide";
            QTest::addRow("empty, %s", name) << QStringLiteral("") << form;
            QTest::addRow("a line, %s", name) << QStringLiteral("Åke Öberg, Storgatan 1") << form;
            QTest::addRow("across the first piece, %s", name)
                << (form == OdbcTextForm::Utf8 ? acrossUtf8 : acrossWide) << form;
            QTest::addRow("a megabyte, %s", name) << megabyte << form;
        }
    }
    void textsComeWhole()
    {
        QFETCH(QString, text);
        QFETCH(OdbcTextForm, form);
        bool isNull = true;
        const QString read = readBack(text, &isNull, form);
        // Empty text must read back as empty but not null.
        QVERIFY(!isNull);
        QCOMPARE(read.size(), text.size());
        QVERIFY(read == text);
    }

    void nullIsNull()
    {
        for (const OdbcTextForm form : {OdbcTextForm::Utf8, OdbcTextForm::Wide}) {
            bool isNull = false;
            // Binds a null QString. Both forms must return a null result and set `isNull`.
            QCOMPARE(readBack(QVariant(QMetaType::fromType<QString>()), &isNull, form), QString());
            QVERIFY(isNull);
        }
    }
};

QTEST_MAIN(OdbcTextTest)
#include "test_odbc_text.moc"
