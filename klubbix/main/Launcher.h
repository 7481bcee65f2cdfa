#pragma once
// Starting the other programs of the program folder from the main program's
// windows, with the one message the user sees when a program cannot be
// started, and the mail-out to the outside e-mail program Mailvik.

#include <QString>
#include <QStringList>

class QWidget;

namespace klubbix {

// Starts `name` (without ".exe") from the program folder with `arguments`
// and does not wait for it. When it cannot be started the user is told so
// ("Programmet kund inte startas. ...", critical icon) and false is returned.
bool LaunchProgram(const QString &name, const QStringList &arguments = {}, QWidget *parent = nullptr);

// A new mailing-list file for one mail-out, reserved (created empty) in the
// program folder under a name no other list has:
// "customerexport-<date>-<time>-<n>.skv". Each mail-out has its own list, so
// a second one never replaces the list an earlier Mailvik is still reading;
// lists older than a day are removed first. The empty text when no file can
// be created there, with the reason in *error.
QString NewMailingListFilePath(QString *error = nullptr);

// Mailvik's mail-out switches, one argument each: -language= with the name of
// the interface language, -from= with the trimmed sender address, -tolist=
// with `listFile`, -smtpserver= with the trimmed SMTP server.
QStringList MailOutArguments(const QString &listFile);

// Starts Mailvik with the mail-out switches for `listFile`; the launcher's
// message when it cannot be started.
bool StartMailOut(const QString &listFile, QWidget *parent = nullptr);

} // namespace klubbix
