#include "platform/ui/MessageBox.h"

#include "shared/core/Notice.h"

#include <QApplication>

namespace {
MessageHook &hook()
{
    static MessageHook h;
    return h;
}

QMessageBox::Icon BoxIcon(NoticeIcon icon)
{
    switch (icon) {
    case NoticeIcon::Information: return QMessageBox::Information;
    case NoticeIcon::Warning: return QMessageBox::Warning;
    case NoticeIcon::Critical: return QMessageBox::Critical;
    case NoticeIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Notices of the services below the windows are shown as message boxes in
// every program that links the windows' library (and so this file).
const bool kNoticesShown = [] {
    SetNoticeSink([](const Notice &notice) { MsgBox(notice.text, BoxIcon(notice.icon), notice.title); });
    return true;
}();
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
