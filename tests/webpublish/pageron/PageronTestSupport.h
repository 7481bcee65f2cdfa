#pragma once
// The page generator's tests: a private program folder for webcheck.ini and
// lang.sav, the upgraded database with translation on, and the fixture
// auctions the pages are written from.

#include "shared/core/modLang.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "webpublish/pageron/HtmlPage.h"

#include <QApplication>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace pageron_test {

inline const QString kAuction = QStringLiteral("Vårauktion");

// One object row: number, description, buyer, price, estimate (a null
// QVariant stores NULL).
struct FixtureObject
{
    double number;
    QVariant description;
    QVariant buyer;
    QVariant price;
    QVariant estimate;
};

inline void AddAuction(const QString &name, const QString &date)
{
    ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum) VALUES (?, ?)"), {name, date});
}

inline void AddObject(const QString &auction, const FixtureObject &object)
{
    ExecOrFail(QStringLiteral("INSERT INTO objekt (objektnr, beskrivning, kundnr_köp, pris, utropspris, "
                              "auktionsnamn, typ) VALUES (?, ?, ?, ?, ?, ?, 'V')"),
               {object.number, object.description, object.buyer, object.price, object.estimate, auction});
}

// The objects of the golden pages, in an order the page must sort.
inline QList<FixtureObject> FixtureObjects()
{
    return {
        {12, "Vas  med   lock", "44", "850", "0"},
        {1, "ålderdomlig röd stol", "17", "1500", "1000"},
        {2.1, "skål & fat <b>ej fet</b>", "", "0", ""},
        {2, "O'Hara <script>alert(1)</script>", QVariant(), "", QVariant()},
        {3, QVariant(), "9", QVariant(), "200"},
        {4, "röd stol", "23", "abc", "50"},
    };
}

// The dictionary words of the fixture: Swedish, then LANG_2 .. LANG_5.
inline void AddFixtureDictionary()
{
    const QList<QVariantList> words{
        {"röd", "red", "rot", "rouge", "rosso"},
        {"stol", "chair", "Stuhl", "chaise", "sedia"},
        {"ålderdomlig", "ancient", QVariant(), "ancien", "antico"},
    };
    for (const QVariantList &word : words)
        ExecOrFail(QStringLiteral("INSERT INTO \"språk\" (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   word);
}

// The options of the checked-in page options_on.html, written to `path`.
inline pageron::PageOptions GoldenOptionsOn(const QString &path)
{
    pageron::PageOptions options;
    options.OutputPath = path;
    options.ColumnColor = QStringLiteral("#FF0000");
    options.HeaderTextColor = QStringLiteral("#FFFFFF");
    options.PageLocation = QStringLiteral("Växjö <i>stadshotell</i>");
    options.PageDate = QStringLiteral("1 maj, kl 18 på Södra");
    options.PageMessage = QStringLiteral("Välkommen!\r\n<b>Visning</b> från kl 16.");
    options.ColumnWidthPercent = QStringLiteral("80");
    options.ShowPrices = true;
    options.ShowEstimates = true;
    options.FinalResultList = true;
    options.DescriptionLanguage = QStringLiteral("LANG_3");
    return options;
}

// A program folder of the test's own (lang.sav, no webcheck.ini yet), made the
// program folder, and the upgraded database with translation on.
class PageronWorld
{
public:
    PageronWorld()
        : folder(env.root(), false, {QStringLiteral("pageron")})
    {
        folder.use();
    }
    bool open(qint16 language = 1)
    {
        if (!OpenTranslatedDatabase(env, SettingsFile::Untouched, language))
            return false;
        gblTranslationRule = TranslationRule::CompanionProgram;
        folder.use();
        LoadTranslations();
        return true;
    }
    QString outputFolder() const { return env.root() + QStringLiteral("/out"); }

    TestEnvironment env;
    TestProgramFolder folder;
};

// The one shown top-level window of a class.
template <typename T>
T *shown()
{
    T *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<T *>(widget); window && window->isVisible())
            found = window;
    return found;
}

} // namespace pageron_test
