/*
 * Checks dictionary lookups on the "språk" table: initTestCase opens an upgraded database on the
 * given engine and inserts shared rows, the Swedish key first and four translations after it. Each
 * data-driven slot passes its rows to TranslateWord, TranslateDescription or WordInDictionary and
 * also checks that no error was reported. Qt runs the slots in declaration order, so a slot that
 * adds rows deletes them before it ends, and failureIsReported must stay last.
 * DescriptionDictionary, which reads a column once, is compared with the per-word functions for
 * every column and null mode.
 */
#include "shared/data/modAccessHandler.h"
#include "shared/data/modLanguage.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

class DictionaryTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Set at construction; every slot uses the database opened on this engine in initTestCase.
    const SqlEngine engine_;

    // With no column list, the five values fill LANG_1 to LANG_5 in order, and a null QVariant
    // stores NULL; bound parameters let quotes in words go in as they are.
    void addWord(const QVariantList &row) { ExecOrFail("INSERT INTO \"språk\" VALUES (?, ?, ?, ?, ?)", row); }

public:
    explicit DictionaryTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void initTestCase()
    {
        OPEN_UPGRADED_ON(env, engine_);
        addWord({"äpple", "apple", "Apfel", "pomme", "mela"});
        addWord({"bord", "table", "Tisch", "table", "tavolo"});
        // Stores an empty LANG_5 cell, which counts as a translation in both null modes.
        addWord({"stol", "chair", "Stuhl", "chaise", ""});
        // All translations are NULL, which is what separates NullTranslation::Empty from KeepWord.
        addWord({"lampa", QVariant(), QVariant(), QVariant(), QVariant()});
        // The comma is part of the stored key, because descriptions are split only on spaces.
        addWord({"röd,", "red,", "rot,", "rouge,", "rosso,"});
        addWord({"o'hara", "o'hara-en", "o'hara-de", "o'hara-fr", "o'hara-it"});
        // The same word twice in different letter case: the exact spelling wins.
        addWord({"Bank", "bank (money)", "Bank", "banque", "banca"});
        addWord({"bank", "bench", "Bank", "banc", "panca"});
    }

    void translateWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower case") << "äpple" << "LANG_2" << "apple";
        // Lookup ignores letter case, å, ä and ö included, so Äpple finds the äpple row.
        QTest::newRow("capital å ä ö") << "Äpple" << "LANG_2" << "apple";
        QTest::newRow("all capitals") << "ÄPPLE" << "LANG_3" << "Apfel";
        QTest::newRow("fifth language") << "BORD" << "LANG_5" << "tavolo";
        // LANG_1 is the key column, so the word comes back as given.
        QTest::newRow("swedish reads nothing") << "äpple" << "LANG_1" << "äpple";
        // Column names match only in exact case; a wrong or unknown column returns the word and
        // reports no error.
        QTest::newRow("column name exact case") << "äpple" << "lang_2" << "äpple";
        QTest::newRow("unknown column") << "äpple" << "LANG_6" << "äpple";
        QTest::newRow("missing word") << "okänt" << "LANG_2" << "okänt";
        // Only LANG_1 is searched, so a word that appears only as a translation is not found.
        QTest::newRow("only a translation") << "apple" << "LANG_2" << "apple";
        QTest::newRow("empty cell") << "stol" << "LANG_5" << "";
        // By default a NULL cell gives an empty string, the same as an empty cell.
        QTest::newRow("null cell") << "lampa" << "LANG_2" << "";
        QTest::newRow("comma kept with word") << "röd," << "LANG_3" << "rot,";
        QTest::newRow("apostrophe") << "O'Hara" << "LANG_4" << "o'hara-fr";
        QTest::newRow("injection") << "x' OR '1'='1" << "LANG_2" << "x' OR '1'='1";
        QTest::newRow("empty word") << "" << "LANG_2" << "";
        // bank and Bank match each other without case; the row spelled exactly like the word is
        // chosen.
        QTest::newRow("exact case first") << "bank" << "LANG_2" << "bench";
        QTest::newRow("exact case first 2") << "Bank" << "LANG_2" << "bank (money)";
        QTest::newRow("long word") << QString(5000, u'ö') << "LANG_2" << QString(5000, u'ö');
    }
    void translateWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        QString error;
        QCOMPARE(TranslateWord(word, column, &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void translateDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        // Each space-separated token is translated and followed by one space, hence the trailing
        // blank; unknown words stay as they are.
        QTest::newRow("known and missing words") << "Äpple okänt bord" << "LANG_3" << "Apfel okänt Tisch ";
        // Splitting on single spaces yields the tokens "", äpple, "", bord, "", each followed by a
        // space: " " + "apple " + " " + "table " + " ".
        QTest::newRow("blanks one for one") << " äpple  bord " << "LANG_2" << " apple  table  ";
        QTest::newRow("word with comma") << "röd, bord," << "LANG_2" << "red, bord, ";
        QTest::newRow("swedish") << "Ett  gammalt bord" << "LANG_1" << "Ett  gammalt bord ";
        // stol's LANG_5 cell is empty, so the result is "" + " " + "tavolo ".
        QTest::newRow("empty cell leaves its blank") << "stol bord" << "LANG_5" << " tavolo ";
        // An empty description gives an empty result, not the single space its one empty token
        // would give.
        QTest::newRow("empty description") << "" << "LANG_2" << "";
        QTest::newRow("injection") << "bord' OR '1'='1" << "LANG_2" << "bord' OR '1'='1 ";
    }
    void translateDescription()
    {
        QFETCH(QString, description);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        QString error;
        QCOMPARE(TranslateDescription(description, column, &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void wordInDictionary_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("expected");
        QTest::newRow("lower case") << "äpple" << true;
        QTest::newRow("other case") << "ÄppLE" << true;
        QTest::newRow("apostrophe") << "o'hara" << true;
        // Only LANG_1 is matched, so a translation is not a dictionary word.
        QTest::newRow("only a translation") << "apple" << false;
        QTest::newRow("part of a word") << "bor" << false;
        // Matching is equality, not a pattern: % is a plain character and a prefix finds nothing.
        QTest::newRow("like pattern") << "b%" << false;
        QTest::newRow("injection") << "x' OR '1'='1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("long") << QString(10000, u'a') << false;
    }
    void wordInDictionary()
    {
        QFETCH(QString, word);
        QFETCH(bool, expected);
        QString error;
        QCOMPARE(WordInDictionary(word, &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The dictionary read once gives what the statement per word gives, on
    // words where letter case, length and the table's order decide.
    void dictionaryReadOnceMatchesTheStatementPerWord()
    {
        // Rows where a case-insensitive match could choose differently: Straße against STRASSE, öl
        // against Öl, a repeated key, Greek, an emoji and the ﬁ ligature.
        const QList<QVariantList> tricky{
            {"Straße", "street", "Straße", "rue", "strada"},
            {"STRASSE", "STREET", "STRASSE", "RUE", "STRADA"},
            {"öl", "beer", "Bier", QVariant(), "birra"},
            {"Öl", "Beer", "Bier!", "bière", "Birra"},
            {"dubbel", "first", "erste", "premier", "primo"},
            {"dubbel", "second", "zweite", "second", "secondo"},
            {"ÖGA", "eye", "Auge", "œil", "occhio"},
            {"i", "in", "in", "dans", "in"},
            {"σοφός", "wise", "weise", "sage", "saggio"},
            {"🙂", "smile", "Lächeln", "sourire", "sorriso"},
            {"ﬁn", "fine", "fein", "fin", "fine"},
            {"(stol)", "(chair)", "(Stuhl)", "(chaise)", "(sedia)"},
        };
        for (const QVariantList &row : tricky)
            addWord(row);
        const QString description =
            "straße STRASSE strasse Straße öl ÖL Öl dubbel DUBBEL öga ı I σοφόσ ΣΟΦΌΣ 🙂 ﬁn FIN (stol) (STOL) stol, "
            " bord  lampa Äpple  bank Bank BANK x' okänt ";
        // LANG_1 and the unknown LANG_6 are included, so the paths that skip the lookup must agree
        // too.
        for (const QString column : {"LANG_1", "LANG_2", "LANG_3", "LANG_4", "LANG_5", "LANG_6"}) {
            for (NullTranslation nullCell : {NullTranslation::Empty, NullTranslation::KeepWord}) {
                QString error;
                const DescriptionDictionary dictionary(column, nullCell, &error);
                QVERIFY2(error.isEmpty(), qPrintable(error));
                QCOMPARE(dictionary.translateDescription(description),
                         TranslateDescription(description, column, &error, nullCell));
                QVERIFY2(error.isEmpty(), qPrintable(error));
                // Every token, empty ones included, is also compared on its own; passing nullptr
                // shows that the error pointer may be null.
                for (const QString &word : description.split(u' '))
                    QCOMPARE(dictionary.translateWord(word), TranslateWord(word, column, nullptr, nullCell));
            }
        }
        // What both give on the cases that decide.
        const DescriptionDictionary english("LANG_2", NullTranslation::KeepWord);
        // straße takes Straße's "street" with ß not folded to ss; strasse matches STRASSE; the
        // repeated dubbel gives the first inserted row; ÖL, having no exact row, gives the earlier
        // öl row; ı matches the i row; FIN does not match ﬁn; lampa keeps its word.
        QCOMPARE(english.translateDescription("straße STRASSE strasse dubbel ÖL ı ﬁn FIN lampa"),
                 QString("street STREET STREET first beer in fine FIN lampa "));
        // Deleting by key removes both dubbel rows on the first pass, so later slots see only the
        // shared rows.
        for (const QVariantList &row : tricky)
            ExecOrFail("DELETE FROM \"språk\" WHERE LANG_1 = ?", {row[0]});
    }

    void nullTranslationCanKeepTheWord()
    {
        QString error;
        // With KeepWord a NULL cell returns the looked-up word instead of an empty string.
        QCOMPARE(TranslateWord("lampa", "LANG_2", &error, NullTranslation::KeepWord), QString("lampa"));
        // An empty cell is a translation, not a missing one.
        QCOMPARE(TranslateWord("stol", "LANG_5", &error, NullTranslation::KeepWord), QString(""));
        QCOMPARE(TranslateDescription("lampa bord", "LANG_2", &error, NullTranslation::KeepWord),
                 QString("lampa table "));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void emptyWordMatchesAnEmptyRow()
    {
        // A row with an empty key makes the empty token a real word.
        addWord({"", "blank", "blank", "blank", "blank"});
        QVERIFY(WordInDictionary(""));
        // The empty token between the two blanks now finds that row: "table " + "blank " + "table
        // ".
        QCOMPARE(TranslateDescription("bord  bord", "LANG_2"), QString("table blank table "));
        ExecOrFail("DELETE FROM \"språk\" WHERE LANG_1 = ''");
    }

    // Last: closes the connection.
    void failureIsReported()
    {
        CloseDatabaseConnection();
        QString error;
        QVERIFY(!WordInDictionary("äpple", &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        // When the query fails, the word comes back unchanged and the error is filled in.
        QCOMPARE(TranslateWord("äpple", "LANG_2", &error), QString("äpple"));
        QVERIFY(!error.isEmpty());
        error.clear();
        // A failed description is returned exactly as given, without the trailing space that a
        // successful one gets.
        QCOMPARE(TranslateDescription("äpple bord", "LANG_2", &error), QString("äpple bord"));
        QVERIFY(!error.isEmpty());
        error.clear();
        const DescriptionDictionary dictionary("LANG_2", NullTranslation::Empty, &error);
        QVERIFY(!error.isEmpty());
        // A dictionary that failed to load still splits the description, keeping each word and
        // adding the usual spaces.
        QCOMPARE(dictionary.translateDescription("äpple bord"), QString("äpple bord "));
        // Swedish needs no dictionary.
        error.clear();
        // LANG_1 needs no query, so it succeeds while the connection is closed.
        QCOMPARE(TranslateDescription("äpple bord", "LANG_1", &error), QString("äpple bord "));
        QVERIFY(error.isEmpty());
    }
};

QTEST_MAIN_ON_EACH_ENGINE(DictionaryTest)
#include "test_dictionary_pg.moc"
