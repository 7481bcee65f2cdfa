#pragma once
// Set-up that many tests share: the upgraded database with translation
// switched on in a chosen language of lang.sav, and a message hook that
// records every message box and answers it.

#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

enum class SettingsFile { Untouched, Loaded };

// Every window the test opened deleted now: the top-level widgets without
// a parent. A combo box's open list is top-level too, but its box deletes
// it; deleted before its box, the box's own clean-up touches freed memory.
inline void DeleteEveryWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!window->parentWidget())
            window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// openUpgradedDatabase, optionally the settings file (auktion.sav) loaded,
// then translation on in `language` with lang.sav loaded. False when the
// database could not be opened or upgraded or the settings not loaded.
inline bool OpenTranslatedDatabase(TestEnvironment &env, SettingsFile settings = SettingsFile::Untouched,
                                   qint16 language = 1)
{
    if (!env.openUpgradedDatabase())
        return false;
    if (settings == SettingsFile::Loaded && !LoadSettings())
        return false;
    gblTranslationOn = true;
    gblLanguageIndex = language;
    LoadTranslations();
    return true;
}

// In a test function's _data(): one row for each interface language, Swedish
// and English (QFETCH(int, language): its gblLanguageIndex).
inline void AddLanguageRows()
{
    QTest::addColumn<int>("language");
    QTest::newRow("svenska") << 1;
    QTest::newRow("English") << 2;
}

// Appends every message shown to `shown` and answers it with Ok.
inline void RecordMessages(QList<ShownMessage> &shown)
{
    SetMessageHook([&shown](const ShownMessage &m) {
        shown << m;
        return QMessageBox::Ok;
    });
}

// Appends every message shown to `shown` and answers it with whatever
// `answer` holds at that moment (a test changes it between steps).
inline void RecordMessages(QList<ShownMessage> &shown, const QMessageBox::StandardButton &answer)
{
    SetMessageHook([&shown, &answer](const ShownMessage &m) {
        shown << m;
        return answer;
    });
}

// Runs `act` on the window `find` gives once it is shown, from the event loop
// of a modal window or pop-up menu that the test is about to open.
inline void WhenShown(const std::function<QWidget *()> &find, const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
        QWidget *shown = find();
        if (!shown || !shown->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(shown);
    });
    timer->start();
}

// Shows the real message boxes (no hook) for as long as it lives and answers
// each one from its own modal event loop, as a clerk would: a question with
// the next of `answers` or else its "Nej" button, any other box with its
// default button. Records the texts in the order they were shown. The test
// installs its own hook again after.
class RealMessageBoxes
{
public:
    RealMessageBoxes()
    {
        SetMessageHook({});
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerShownBox(); });
        timer_.start();
    }
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

    QStringList texts;
    // Answers for the questions to come, first first.
    QList<QMessageBox::StandardButton> answers;
    // What the clerk does while a box is shown, before answering it (once
    // per box): the hand lifted from a click that the box interrupted.
    std::function<void()> whileShown;

private:
    void answerShownBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || answered_.contains(box))
            return;
        answered_ << box;
        texts << box->text();
        if (whileShown)
            whileShown();
        QAbstractButton *button = nullptr;
        if (box->button(QMessageBox::No) && !answers.isEmpty())
            button = box->button(answers.takeFirst());
        if (!button)
            button = box->button(QMessageBox::No);
        if (!button)
            button = box->defaultButton();
        if (!button)
            button = box->buttons().value(0);
        if (button)
            button->click();
    }

    QTimer timer_;
    QList<QPointer<QMessageBox>> answered_;
};

