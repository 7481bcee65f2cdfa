#include "platform/ui/MessageBox.h"

#include "platform/core/Notice.h"

#include <QAbstractButton>
#include <QApplication>

namespace {
MessageHook &hook()
{
    static MessageHook h;
    return h;
}

int gBoxesShown = 0;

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

int MessageBoxesShown() { return gBoxesShown; }

QStringList ButtonTexts(QMessageBox::StandardButtons buttons)
{
    QStringList texts;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return texts;
    QMessageBox box;
    box.setStandardButtons(buttons);
    for (quint32 value = QMessageBox::FirstButton; value <= QMessageBox::LastButton; value <<= 1) {
        if (!(buttons & value))
            continue;
        if (const QAbstractButton *button = box.button(QMessageBox::StandardButton(value))) {
            // "&&" stands for a shown "&"; a single one marks the mnemonic.
            QString text = button->text();
            text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
            text.remove(u'&');
            text.replace(u'\x01', u'&');
            texts << text;
        }
    }
    return texts;
}

QMessageBox::StandardButton MsgBox(const QString &text, QMessageBox::Icon icon, const QString &title,
                                   QMessageBox::StandardButtons buttons, QWidget *parent)
{
    ++gBoxesShown;
    if (hook())
        return hook()(ShownMessage{text, title, icon, buttons, ButtonTexts(buttons)});
    QMessageBox box(icon, title.isEmpty() ? QCoreApplication::applicationName() : title, text, buttons,
                    parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
