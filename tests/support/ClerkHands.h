#pragma once
// A clerk's hands on a window: keys and clicks handed to the window as the
// window system hands them over, so that Qt itself finds the control they
// reach (the control under the mouse, the window's focus control), at the
// pace of a brisk clerk with the event loop running between them. And the
// places of a window's input controls, to show that none moved.

#include "tests/support/WidgetTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

// About nine keys a second.
constexpr int kBriskKeyPause = 110;

// Types `text` into whatever control of `window` has the focus, key by key.
inline void TypeBriskly(QWidget *window, const QString &text)
{
    for (const QChar c : text) {
        QTest::qWait(kBriskKeyPause);
        const char16_t u = c.toUpper().unicode();
        const Qt::Key key = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u' '
            ? Qt::Key(u)
            : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, QString(c), Qt::NoModifier);
    }
}

// A key without text (Backspace, Enter, Tab), `times` times.
inline void PressBriskly(QWidget *window, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QTest::qWait(kBriskKeyPause);
        QTest::keyClick(window->windowHandle(), key);
    }
}

// A click with the left button at `point` of `window`, on whatever lies there
// now.
inline void ClickBriskly(QWidget *window, QPoint point)
{
    QTest::qWait(kBriskKeyPause);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

// A clerk's click that a box may interrupt: the button goes down on `point`
// of `window`, and comes up at once, or, when the press brought up a box,
// while that box is shown: the window under the hand is blocked then, and
// the release is lost to it, as at the desk. The box is answered after.
inline void ClickThroughBoxes(RealMessageBoxes &boxes, QWidget *window, QPoint point)
{
    QTest::qWait(kBriskKeyPause);
    bool up = false;
    auto lift = [&] {
        if (up)
            return;
        up = true;
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    };
    boxes.whileShown = lift;
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    boxes.whileShown = {};
    lift();
}

// A clerk typing on at a brisk pace whatever comes up: each key goes to the
// window that has the keyboard when it is typed, so that a message box the
// keys brought up takes the keys typed on (digits lost to it, Enter pressing
// its default button), as at the desk. Records the text of every box shown.
// A box still shown a second after the last key is answered with its
// default button (recorded with " (left open)"), so that a test never waits
// on it.
class KeysThroughBoxes
{
public:
    KeysThroughBoxes()
    {
        watch_.setInterval(10);
        QObject::connect(&watch_, &QTimer::timeout, [this] { look(); });
        watch_.start();
    }
    KeysThroughBoxes(const KeysThroughBoxes &) = delete;
    KeysThroughBoxes &operator=(const KeysThroughBoxes &) = delete;

    QStringList texts;

    // Types `keys` ("\n" is Enter), one every kBriskKeyPause, and returns
    // once the last has been handled and no box is left.
    void type(const QString &keys)
    {
        // One timer a key: a key whose handler waits in a box does not hold
        // up the next one.
        const auto sent = std::make_shared<qsizetype>(0);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar c = keys.at(i);
            QTimer::singleShot(int(i + 1) * kBriskKeyPause, [c, sent, this] {
                lastKey_.start();
                QWindow *window = QGuiApplication::focusWindow();
                ++*sent;
                if (!window)
                    return;
                if (c == u'\n') {
                    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_Return, QString(), Qt::NoModifier);
                    return;
                }
                const char16_t u = c.toUpper().unicode();
                const Qt::Key key = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ? Qt::Key(u) : Qt::Key_unknown;
                QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
            });
        }
        const bool done =
            QTest::qWaitFor([&] { return *sent == keys.size() && !QApplication::activeModalWidget(); }, 60000);
        QTest::qWait(kBriskKeyPause);
        if (!done)
            texts << QStringLiteral("(the keys did not end)");
    }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!seen_.contains(box)) {
            seen_ << box;
            texts << box->text();
            shownAt_.start();
        }
        // Left open by the keys: answered, so that nothing waits on it.
        if (lastKey_.isValid() && lastKey_.elapsed() > 1000 && shownAt_.elapsed() > 1000) {
            texts.last() += QStringLiteral(" (left open)");
            if (QAbstractButton *button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0))
                button->click();
        }
    }

    QTimer watch_;
    QElapsedTimer lastKey_;
    QElapsedTimer shownAt_;
    QList<QPointer<QMessageBox>> seen_;
};

// A point just inside the left edge of `control`, in `window`'s coordinates:
// where a clerk clicks to start typing in a box.
inline QPoint StartOf(const QWidget *control, const QWidget *window)
{
    return control->mapTo(window, QPoint(6, control->height() / 2));
}

// Where each visible input control of `window` lies, by name, in the
// window's coordinates; the window's own size under "(window)". Unnamed
// controls are named by their class and their place among the window's
// children.
inline QMap<QString, QRect> BoxPlaces(QWidget *window)
{
    // The layouts take their new sizes first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QMap<QString, QRect> places;
    places.insert(QStringLiteral("(window)"), QRect(QPoint(), window->size()));
    int index = 0;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        ++index;
        if (!w->isVisibleTo(window))
            continue;
        const bool input = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractItemView *>(w);
        if (!input)
            continue;
        const QString name = w->objectName().isEmpty()
            ? QString::fromLatin1(w->metaObject()->className()) + u'#' + QString::number(index)
            : w->objectName();
        places.insert(name, QRect(w->mapTo(window, QPoint()), w->size()));
    }
    return places;
}

// The controls whose place differs, one line each ("name: before -> after").
inline QStringList MovedBoxes(const QMap<QString, QRect> &before, const QMap<QString, QRect> &after)
{
    auto text = [](const QRect &r) {
        return r.isNull() ? QStringLiteral("(gone)")
                          : QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList moved;
    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    for (const QString &name : names)
        if (before.value(name) != after.value(name))
            moved << name + QStringLiteral(": ") + text(before.value(name)) + QStringLiteral(" -> ")
                    + text(after.value(name));
    return moved;
}
