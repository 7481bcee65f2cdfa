/*
 * Shows a modal QMessageBox with plain-text content and returns the pressed button. When a hook is
 * installed, the hook gets the text, title, icon and buttons and its answer is returned instead.
 * An empty title becomes the application name.
 */
#include "MessageBox.h"

#include <QApplication>

namespace {
MessageHook &hook()
{
    static MessageHook h;
    return h;
}
} // namespace

void SetMessageHook(MessageHook h) { hook() = std::move(h); }

QMessageBox::StandardButton MsgBox(const QString &text, QMessageBox::Icon icon, const QString &title,
                                   QMessageBox::StandardButtons buttons, QWidget *parent)
{
    const ShownMessage shown{text, title, icon, buttons};
    if (hook())
        return hook()(shown);
    QMessageBox box(icon, title.isEmpty() ? QCoreApplication::applicationName() : title, text, buttons,
                    parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
