// The result page on a Swedish workstation (LANG=sv_SE.UTF-8, whose numbers
// have a decimal comma), on both engines: byte for byte the page the
// checked-in copy holds, which the other tests check in the C locale, object
// numbers with decimals included.

#include "shared/data/modAccessHandler.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Locales.h"
#include "tests/webpublish/pageron/PageronTestSupport.h"
#include "webpublish/pageron/HtmlPage.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace pageron;
using namespace pageron_test;

namespace {

// Switches the process to a Swedish workstation during static initialization, before main runs,
// then writes the auction's result page once per SQL engine and compares it byte for byte with the
// golden options_off.html. initTestCase stops at once if the Swedish locale is missing, and pins
// the page clock to one fixed moment so time stamps in the page cannot vary. cleanupTestCase hands
// the clock back with an empty function. Each row builds a fresh environment and upgraded
// database, turns translation on and fills in the fixture auction, objects and dictionary. It also
// records messages, so a shown message fails the row just as a differing byte does.
const bool kSwedish = StartAsSwedishWorkstation();

// An unreadable file gives the bytes "<missing>" instead of an empty array, so a page that was
// never written shows up as a mismatch against the golden copy.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class SwedishPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // kSwedish was set before main, so this check only reports whether the switch to Swedish
        // succeeded.
        QVERIFY(kSwedish);
        if (!SwedishNumbersInstalled())
            QFAIL("the locale sv_SE.UTF-8 is not installed (localedef -i sv_SE -f UTF-8 sv_SE.UTF-8)");
        SetPageClock([] { return QDateTime(QDate(2024, 5, 2), QTime(9, 5, 7)); });
    }
    void cleanupTestCase() { SetPageClock({}); }

    void pageAsInTheCLocale_data() { AddEngineRows(); }
    void pageAsInTheCLocale()
    {
        QFETCH(SqlEngine, engine);
        TestEnvironment env;
        const TestProgramFolder folder(env.root(), false, {QStringLiteral("pageron")});
        folder.use();
        OPEN_UPGRADED_ON(env, engine);
        // These globals are set before LoadTranslations so that the translations are loaded for
        // language index 1 under the companion-program rule.
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        gblTranslationRule = TranslationRule::CompanionProgram;
        LoadTranslations();
        AddAuction(kAuction, QStringLiteral("2024-05-01"));
        for (const FixtureObject &object : FixtureObjects())
            AddObject(kAuction, object);
        AddFixtureDictionary();
        QList<ShownMessage> shown;
        RecordMessages(shown);

        const QString path = env.root() + QStringLiteral("/options_off.html");
        PageOptions options;
        options.OutputPath = path;
        QCOMPARE(WriteHtmlPage(options, kAuction), PageResult::Written);
        // The hook is cleared before the check so that the recorded list stops growing while it is
        // read.
        SetMessageHook({});
        // On failure the first message's text is reported; value(0) returns an empty message when
        // the list is empty.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        const QByteArray written = readFile(path);
        QCOMPARE(written,
                 readFile(QStringLiteral(KLUBBIX_SOURCE_DIR "/tests/webpublish/pageron/golden/options_off.html")));
    }
};

QTEST_MAIN(SwedishPageTest)
#include "test_swedish_page_pg.moc"
