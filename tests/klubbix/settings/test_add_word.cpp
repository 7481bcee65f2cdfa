// The add-word window on a real database: the row it stores (the word exactly
// as its caller set it, the translations without apostrophes), closing
// without storing, and a failing insert.

#include "klubbix/settings/frmSprakLaggTill.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace klubbix;

namespace {

QList<QStringList> storedWords()
{
    QList<QStringList> rows;
    QSqlQuery query(gblConnection());
    if (!query.exec("SELECT LANG_1, LANG_2, LANG_3, LANG_4, LANG_5, typeof(LANG_2) FROM språk ORDER BY rowid"))
        return {{"query failed"}};
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < 6; ++i)
            row << query.value(i).toString();
        rows << row;
    }
    return rows;
}

} // namespace

class AddWordTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    QList<ShownMessage> shown;

    // Runs the window modally as its callers do; `act` works in it once shown.
    int runWindow(const QString &word, const std::function<void(frmSprakLaggTill &)> &act)
    {
        frmSprakLaggTill window;
        window.tboxLANG_1->setText(word);
        QTimer::singleShot(0, &window, [&] {
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                qWarning("window not active");
            act(window);
            // A failed check must not leave the window waiting.
            if (window.isVisible())
                window.reject();
        });
        return window.exec();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(OpenTranslatedDatabase(env));
        RecordMessages(shown);
    }

    void init()
    {
        ExecOrFail("DELETE FROM språk");
        shown.clear();
    }

    void storesTheWordWithItsTranslations()
    {
        bool active = false;
        runWindow(" Karl's ", [&](frmSprakLaggTill &w) {
            active = QApplication::activeModalWidget() == &w;
            QCOMPARE(w.objectName(), QString("frmSpråkLäggTill"));
            QCOMPARE(w.windowTitle(), QString("Lägg till ord i ordlista"));
            QVERIFY(!w.tboxLANG_1->isEnabled());
            w.tboxLANG_2->setFocus();
            QTest::keyClicks(w.tboxLANG_2, "Charles' chair");
            // Leaving a translation box takes its apostrophes away.
            QTest::keyClick(w.tboxLANG_2, Qt::Key_Tab);
            QCOMPARE(w.tboxLANG_2->text(), QString("Charles chair"));
            QCOMPARE(QApplication::focusWidget(), w.tboxLANG_3);
            w.tboxLANG_3->setText("'); DROP TABLE språk; --");
            w.tboxLANG_4->setText("chaise  d'or ");
            // The last box typed in is never left before "Spara".
            w.tboxLANG_5->setText("tuoli'");
            w.Command1->click();
        });
        QVERIFY(active);
        QVERIFY(shown.isEmpty());
        // The word exactly as the caller gave it; translations keep their
        // blanks and lose only their apostrophes.
        QCOMPARE(storedWords(), QList<QStringList>({{" Karl's ", "Charles chair", "); DROP TABLE språk; --",
                                                     "chaise  dor ", "tuoli", "text"}}));
    }

    void emptyTranslationsAreStoredEmpty()
    {
        const int result = runWindow("vas", [](frmSprakLaggTill &w) { w.Command1_Click(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(storedWords(), QList<QStringList>({{"vas", "", "", "", "", "text"}}));
    }

    void closingStoresNothing_data()
    {
        QTest::addColumn<int>("way"); // 0 "Stäng", 1 the frame's close box, 2 Enter in a box
        QTest::newRow("Stäng") << 0;
        QTest::newRow("frame") << 1;
        QTest::newRow("Enter") << 2;
    }

    void closingStoresNothing()
    {
        QFETCH(int, way);
        bool stillOpen = false;
        runWindow("vas", [&](frmSprakLaggTill &w) {
            w.tboxLANG_2->setText("vase");
            if (way == 0) {
                w.Command2->click();
            } else if (way == 1) {
                w.close();
            } else {
                w.tboxLANG_2->setFocus();
                QTest::keyClick(w.tboxLANG_2, Qt::Key_Return);
                stillOpen = w.isVisible();
                w.Command2_Click();
            }
        });
        if (way == 2)
            QVERIFY(stillOpen);
        QVERIFY(storedWords().isEmpty());
    }

    void failingInsertIsShownAndCloses()
    {
        // Longer than the dictionary's column: the database refuses it.
        const QString tooLong(300, QChar(u'a'));
        bool closed = false;
        runWindow(tooLong, [&](frmSprakLaggTill &w) { w.Command1_Click(); closed = !w.isVisible(); });
        QVERIFY(closed);
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown[0].text.isEmpty());
        QCOMPARE(shown[0].buttons, QMessageBox::Ok);
        QVERIFY(storedWords().isEmpty());
    }

    void englishCaptions()
    {
        gblLanguageIndex = 2;
        LoadTranslations();
        frmSprakLaggTill window;
        gblLanguageIndex = 1;
        LoadTranslations();
        QCOMPARE(window.windowTitle(), QString("Add word to word list"));
        QCOMPARE(window.Command1->text(), QString("Save"));
    }
};

QTEST_MAIN(AddWordTest)
#include "test_add_word.moc"
