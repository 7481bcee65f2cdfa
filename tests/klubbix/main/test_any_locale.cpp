// The programs open the shared database whatever locale the environment
// names: none, POSIX, or one that is not installed (a remote login from a
// Swedish desktop, a service start). Texts with Swedish letters pass between
// program and database unchanged.

#include "shared/data/modAccessHandler.h"
#include "tests/support/Locales.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QSqlQuery>
#include <QTest>

#include <clocale>

namespace {

const char *const kLocaleVariables[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"};

// Sets the locale variables the programs started meanwhile inherit; the
// test's own come back at the end.
class LocaleEnvironment
{
public:
    explicit LocaleEnvironment(const QList<QPair<QByteArray, QByteArray>> &values)
    {
        for (const char *name : kLocaleVariables) {
            saved_ << qMakePair(QByteArray(name), qgetenv(name));
            wasSet_ << qEnvironmentVariableIsSet(name);
            qunsetenv(name);
        }
        for (const auto &[name, value] : values)
            qputenv(name.constData(), value);
    }
    ~LocaleEnvironment()
    {
        for (qsizetype i = 0; i < saved_.size(); ++i) {
            if (wasSet_[i])
                qputenv(saved_[i].first.constData(), saved_[i].second);
            else
                qunsetenv(saved_[i].first.constData());
        }
    }

private:
    QList<QPair<QByteArray, QByteArray>> saved_;
    QList<bool> wasSet_;
};

} // namespace

class AnyLocaleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programsOpenTheDatabase_data()
    {
        AddLocaleRows();
    }
    void programsOpenTheDatabase()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        TestEnvironment env;
        QVERIFY(env.openUpgradedDatabase());
        CloseDatabaseConnection();
        const TestProgramFolder folder(env.root(), false, {QStringLiteral("Klubbix"), QStringLiteral("Customer")});
        QList<QPair<QByteArray, QByteArray>> values;
        if (!variable.isEmpty())
            values << qMakePair(variable, value);
        const LocaleEnvironment locale(values);
        {
            // A first start on the shared database: the check of the
            // connection passes and the language is asked for.
            RunningProgram klubbix(env, folder, QStringLiteral("Klubbix"));
            QVERIFY2(klubbix.waitForTrace(QStringLiteral("WINDOW frmShowLangShooser")), qPrintable(klubbix.trace()));
            QVERIFY2(!klubbix.trace().contains(QStringLiteral("MSGBOX")), qPrintable(klubbix.trace()));
        }
        // Customer in the language the first start would have chosen.
        SettingsRecord settings = DecodeSettingsRecord(QByteArray());
        settings.LanguageIndex = 1;
        WriteSettingsFile(env.databaseFolder(), settings);
        RunningProgram customer(env, folder, QStringLiteral("Customer"), {"1", "Höstauktion  2026-12-14"});
        QVERIFY2(customer.waitForTrace(QStringLiteral("WINDOW frmRedigeraKund")), qPrintable(customer.trace()));
        QVERIFY2(!customer.trace().contains(QStringLiteral("MSGBOX")), qPrintable(customer.trace()));
    }

    // In this process, with the character type of a POSIX environment.
    void swedishLettersRoundTrip()
    {
        TestEnvironment env;
        QVERIFY(env.openFreshDatabase());
        CloseDatabaseConnection();
        QVERIFY(std::setlocale(LC_CTYPE, "C"));
        QVERIFY(OpenDatabaseConnection(QString::fromLatin1(kDataSourceName)));
        {
            QSqlQuery query(gblConnection());
            QVERIFY(query.prepare(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES (?, 'Öländsk kund')")));
            query.addBindValue(QStringLiteral("Åsa"));
            QVERIFY(query.exec());
            QVERIFY(query.exec(QStringLiteral("SELECT typ, upper(beskrivning) FROM kategori WHERE typ = 'Åsa'")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("Åsa"));
            QCOMPARE(query.value(1).toString(), QStringLiteral("ÖLÄNDSK KUND"));
        }
        CloseDatabaseConnection();
    }
};

QTEST_MAIN(AnyLocaleTest)
#include "test_any_locale.moc"
