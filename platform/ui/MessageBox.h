#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every message box of the system goes through MsgBox, so that tests can read
// what was shown and answer questions. Without a hook the real box is shown:
// its text as plain text, and on the screen whatever the text's length. A
// text too long for two thirds of the screen's height shows its beginning
// and its end around "…", the whole text in the box's details ("Visa
// detaljer..."), which scroll.
struct ShownMessage {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The buttons' texts as the box shows them, in the order of `buttons`'
    // values and without the mnemonic "&" ("Ja", "Nej" in Swedish).
    QStringList buttonTexts;
};

using MessageHook = std::function<QMessageBox::StandardButton(const ShownMessage &)>;

QMessageBox::StandardButton MsgBox(const QString &text,
                                   QMessageBox::Icon icon = QMessageBox::NoIcon,
                                   const QString &title = QString(),
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   QWidget *parent = nullptr);

// The texts a message box gives these standard buttons in the language Qt
// speaks now, ordered and written as in ShownMessage::buttonTexts. Empty in a
// process without widgets.
QStringList ButtonTexts(QMessageBox::StandardButtons buttons);

// Installs a hook (tests); an empty hook restores the real boxes.
void SetMessageHook(MessageHook hook);

// How many boxes MsgBox has shown in this process (or handed to the hook):
// a window tells by it whether a handler of its showed one.
int MessageBoxesShown();
