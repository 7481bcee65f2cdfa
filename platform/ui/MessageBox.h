#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Every message box of the system goes through MsgBox, so that tests can read
// what was shown and answer questions. Without a hook the real box is shown.
struct ShownMessage {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using MessageHook = std::function<QMessageBox::StandardButton(const ShownMessage &)>;

QMessageBox::StandardButton MsgBox(const QString &text,
                                   QMessageBox::Icon icon = QMessageBox::NoIcon,
                                   const QString &title = QString(),
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   QWidget *parent = nullptr);

// Installs a hook (tests); an empty hook restores the real boxes.
void SetMessageHook(MessageHook hook);
