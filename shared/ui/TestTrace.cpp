/*
 * Adds two objects to the application, each one only when its environment variable is set.
 * TestTrace, an application-wide event filter, writes the name of each named window to stderr as
 * it shows. TestDriver reads tab-separated commands from standard input through a socket notifier
 * and carries them out on controls found by object name. The message hook replaces each message
 * box with a record on stderr and an automatic answer. Every record is flushed at once, so a test
 * reading stderr sees it without delay.
 */
#include "shared/ui/TestTrace.h"

#include "platform/ui/MessageBox.h"
#include "shared/ui/BoxFields.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace {

class TestTrace : public QObject
{
public:
    explicit TestTrace(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees every object's events; it only reads them
        // and returns false, so each event goes on as usual.
        if (event->type() == QEvent::Show) {
            auto *widget = qobject_cast<QWidget *>(watched);
            // Only top-level windows that have a name are reported.
            if (widget && widget->isWindow() && !widget->objectName().isEmpty()) {
                std::fprintf(stderr, "WINDOW %s\n", widget->objectName().toUtf8().constData());
                // The texts a question's Yes and No would show, in the
                // language the start-up gave Qt.
                if (widget->objectName() == QLatin1String("frmStart"))
                    std::fprintf(stderr, "QUESTION BUTTONS %s\n",
                                 ButtonTexts(QMessageBox::Yes | QMessageBox::No).join(u'|').toUtf8().constData());
                std::fflush(stderr);
            }
        }
        return false;
    }
};

// The test's hands: lines read from standard input, each done at once.
class TestDriver : public QObject
{
public:
    explicit TestDriver(QObject *parent) : QObject(parent), notifier_(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { readInput(); });
    }

private:
    void readInput()
    {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // At end of input or on a read error the notifier is disabled, so it stops firing. A last
        // line that has no newline is never run.
        if (got <= 0) {
            notifier_.setEnabled(false);
            return;
        }
        // Bytes are gathered across reads: a line split between two reads runs when its newline
        // arrives, and several lines in one chunk run in order.
        pending_.append(chunk, got);
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            // The bytes are decoded only once the whole line is in, so a UTF-8 character split
            // between reads stays whole.
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            run(line.split(u'\t'));
            // Every line is counted, including one whose control was not found.
            std::fprintf(stderr, "DRIVEN %d\n", ++done_);
            std::fflush(stderr);
        }
    }

    // A control by its name, or "<window>/<control>" where two windows have
    // a control of that name.
    static QObject *find(const QString &path)
    {
        // "frmA/txtB" searches only the window frmA for txtB; a bare name searches each top-level
        // window in turn, and the first match wins.
        const QString window = path.contains(u'/') ? path.section(u'/', 0, 0) : QString();
        const QString name = path.section(u'/', -1);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!window.isEmpty() && top->objectName() != window)
                continue;
            // The name may be that of the window itself.
            if (top->objectName() == name)
                return top;
            if (QObject *found = top->findChild<QObject *>(name))
                return found;
        }
        return nullptr;
    }

    // Only a backslash followed by n becomes a line break; no other escape is read.
    static QString unescaped(const QString &text) { return QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")); }

    static void run(const QStringList &fields)
    {
        const QString command = fields.value(0);
        QObject *control = find(fields.value(1));
        if (!control) {
            std::fprintf(stderr, "DRIVE MISSING %s\n", fields.value(1).toUtf8().constData());
            return;
        }
        const QString text = unescaped(fields.value(2));
        if (command == QLatin1String("type")) {
            if (auto *box = qobject_cast<QWidget *>(control))
                ShowBoxValue(box, text);
        } else if (command == QLatin1String("click")) {
            if (auto *button = qobject_cast<QAbstractButton *>(control))
                button->click();
            else if (auto *action = qobject_cast<QAction *>(control))
                action->trigger();
        } else if (command == QLatin1String("select")) {
            if (auto *list = qobject_cast<QListWidget *>(control)) {
                const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
                if (!items.isEmpty()) {
                    list->setCurrentItem(items.first());
                    // setCurrentItem does not emit itemClicked, so the signal is sent by hand for
                    // the code that answers a click.
                    Q_EMIT list->itemClicked(items.first());
                }
            } else if (auto *grid = qobject_cast<QTableWidget *>(control)) {
                const QList<QTableWidgetItem *> items = grid->findItems(text, Qt::MatchExactly);
                if (!items.isEmpty())
                    grid->setCurrentItem(items.first());
            } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
                if (const int index = combo->findText(text, Qt::MatchExactly); index >= 0) {
                    combo->setCurrentIndex(index);
                    // activated is a signal of the user's choice that setCurrentIndex does not
                    // emit, so it is sent by hand.
                    Q_EMIT combo->activated(index);
                }
            }
        } else if (command == QLatin1String("key")) {
            // As the user's key: the control takes the focus first, then gets
            // the key pressed and released.
            QPointer<QWidget> widget = qobject_cast<QWidget *>(control);
            const QKeySequence sequence = QKeySequence::fromString(text);
            if (widget && !sequence.isEmpty()) {
                widget->activateWindow();
                widget->setFocus(Qt::OtherFocusReason);
                // Only the first key of the sequence is pressed: "Ctrl+O, X" presses Ctrl+O alone.
                const QKeyCombination combination = sequence[0];
                const int key = combination.key();
                QString typed;
                // Return and Enter carry "\r" as their text, and printable ASCII keys carry their
                // own character, such as "A" for the key A. Every other key carries no text.
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    typed = QStringLiteral("\r");
                else if (key >= 0x20 && key < 0x7f)
                    typed = QChar(key);
                QKeyEvent press(QEvent::KeyPress, key, combination.keyboardModifiers(), typed);
                QApplication::sendEvent(widget, &press);
                // The key may have closed its window.
                QKeyEvent release(QEvent::KeyRelease, key, combination.keyboardModifiers(), typed);
                if (widget)
                    QApplication::sendEvent(widget, &release);
            }
        } else if (command == QLatin1String("read")) {
            const auto *box = qobject_cast<const QWidget *>(control);
            // A control that is not a widget is read as an empty value.
            QString value = box ? BoxValue(box) : QString();
            std::fprintf(stderr, "VALUE %s\t%s\n", fields.value(1).toUtf8().constData(),
                         value.replace(u'\n', QStringLiteral("\\n")).toUtf8().constData());
        }
    }

    QSocketNotifier notifier_;
    QByteArray pending_;
    int done_ = 0;
};

} // namespace

void InstallTestTraceIfAsked(QApplication &app)
{
    // Any value other than exactly 1 leaves the program as it is.
    if (qEnvironmentVariableIntValue("KLUBBIX_TEST_TRACE") != 1)
        return;
    app.installEventFilter(new TestTrace(&app));
    // The driver is made only together with the trace and is owned by the application.
    if (qEnvironmentVariableIntValue("KLUBBIX_TEST_DRIVE") == 1)
        new TestDriver(&app);
    SetMessageHook([](const ShownMessage &shown) {
        std::fprintf(stderr, "MSGBOX %d: %s\n", int(shown.icon), shown.text.toUtf8().constData());
        std::fprintf(stderr, "BUTTONS %s\n", shown.buttonTexts.join(u'|').toUtf8().constData());
        std::fflush(stderr);
        // The answer is the first of Ok, Cancel and No that the box offers: a Yes/No question is
        // answered No and an Ok/Cancel box Ok. A box offering none of them gets NoButton.
        for (auto answer : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::No})
            if (shown.buttons & answer)
                return answer;
        return QMessageBox::NoButton;
    });
}
