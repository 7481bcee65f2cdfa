#pragma once
// The message boxes a test causes: every box is recorded, and each question
// (a box with Yes or No) takes the next answer the test queued. A question
// nobody answered fails the test where it is asked, and is answered with No
// (Cancel when it has no No) so that the window goes on its safest way.

#include "platform/ui/MessageBox.h"

#include <QList>
#include <QStringList>
#include <QTest>

class MessageFixture
{
public:
    MessageFixture() = default;
    ~MessageFixture() { SetMessageHook({}); }
    MessageFixture(const MessageFixture &) = delete;
    MessageFixture &operator=(const MessageFixture &) = delete;

    // Routes every message box to this fixture (again after another hook).
    void install()
    {
        SetMessageHook([this](const ShownMessage &message) { return answer(message); });
    }
    // Forgets what was shown and the answers still queued.
    void clear()
    {
        shown.clear();
        answers.clear();
        unanswered.clear();
    }
    QStringList texts() const
    {
        QStringList list;
        for (const ShownMessage &m : shown)
            list << m.text;
        return list;
    }

    QList<ShownMessage> shown;
    // Answers for the questions to come, first first.
    QList<QMessageBox::StandardButton> answers;
    // The questions asked with no answer queued.
    QStringList unanswered;

private:
    QMessageBox::StandardButton answer(const ShownMessage &message)
    {
        shown << message;
        if (!(message.buttons & (QMessageBox::Yes | QMessageBox::No)))
            return QMessageBox::Ok;
        if (!answers.isEmpty())
            return answers.takeFirst();
        unanswered << message.text;
        QTest::qFail(qPrintable(QStringLiteral("Unanswered question: ") + message.text), __FILE__, __LINE__);
        return (message.buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
    }
};
