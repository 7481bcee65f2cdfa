// The platform pieces' reasons take their words from the translation
// module: in the chosen language where lang.sav has the entry, in Swedish
// where it has none or translation is off, with the values filled in by the
// platform; the module installs them by merely being linked.

#include "platform/core/PlatformText.h"
#include "shared/core/PlatformWords.h"
#include "shared/core/modLang.h"

#include <QTest>

class PlatformWordsTest : public QObject
{
    Q_OBJECT

private slots:
    // Nothing here installs the words first: the translation module did
    // when the test program started.
    void initTestCase()
    {
        gblTranslationOn = false;
        QCOMPARE(Worded(PlatformText::TemplateMissing), QStringLiteral("Mallen finns inte"));
    }

    void init()
    {
        gblTranslationOn = false;
        gblLanguageIndex = 1;
        gblTranslationTable.clear();
        SetPlatformWording(&PlatformWords);
    }

    void cleanupTestCase() { init(); }

    void wordsFollowTheChosenLanguage()
    {
        TranslationRow row;
        row[0] = QStringLiteral("Delen %1 saknas.");
        row[1] = QStringLiteral("Part %1 is missing.");
        gblTranslationTable = {row, TranslationRow{}, TranslationRow{}};
        gblTranslationOn = true;
        gblLanguageIndex = 2;
        QCOMPARE(Worded(PlatformText::PartMissing).arg(QStringLiteral("xl/styles.xml")),
                 QStringLiteral("Part xl/styles.xml is missing."));
        // No entry: the Swedish words.
        QCOMPARE(Worded(PlatformText::ZipPartDamaged).arg(QStringLiteral("a")), QStringLiteral("Delen a är skadad."));
    }

    void withoutWordsTheCodeIsNamed()
    {
        SetPlatformWording(nullptr);
        QCOMPARE(Worded(PlatformText::FileNotSaved), QStringLiteral("[0]"));
    }
};

QTEST_GUILESS_MAIN(PlatformWordsTest)
#include "test_platform_words.moc"
