// The send tab: an e-mail or a fax to the customer shown, handed to the
// outside e-mail program Mailvik with the message in a file of its own.

#include "customer/frmRedigeraKund.h"

#include "platform/core/ProcessLauncher.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryFile>

namespace customer {

namespace {

// The fax service: a fax goes out as an e-mail to the number at its gateway.
const QString kFaxGatewayDomain = QStringLiteral("fax.interfax.net");
const QString kFaxServiceAddress = QStringLiteral("www.interfax.net");
// The service's options, appended to the subject of every fax.
const QString kFaxOptions = QStringLiteral("/b /A4 /rf");

const QString kMessageFilePrefix = QStringLiteral("temp_message-");

void plainMessage(const QString &text, QWidget *parent)
{
    MsgBox(Translate(text), QMessageBox::NoIcon, QString(), QMessageBox::Ok, parent);
}

bool hasControlCharacter(const QString &text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// Message files of earlier sends that Mailvik has long since read.
void removeOldMessageFiles()
{
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    QDir folder(ProgramFolder());
    const QFileInfoList files =
        folder.entryInfoList({kMessageFilePrefix + QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        if (file.lastModified() < dayAgo)
            QFile::remove(file.absoluteFilePath());
}

} // namespace

std::function<QString(QWidget *parent, const QString &title)> frmRedigeraKund::OpenFileDialog =
    [](QWidget *parent, const QString &title) {
        return QFileDialog::getOpenFileName(parent, title, QString(), QStringLiteral("All Files (*)"));
    };

bool IsSingleMailAddress(const QString &address)
{
    if (address.count(u'@') != 1 || address.startsWith(u'@') || address.endsWith(u'@'))
        return false;
    for (QChar c : address)
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u',' || c == u';' || c == u'<' || c == u'>' ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool IsFaxNumber(const QString &number)
{
    bool digit = false;
    for (QChar c : number) {
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c != u' ' && c != u'+' && c != u'-' && c != u'(' && c != u')')
            return false;
    }
    return digit;
}

QString frmRedigeraKund::SelectFile(const QString &defaultExt, const QString &dialogTitle)
{
    Q_UNUSED(defaultExt); // every file may be attached
    if (!OpenFileDialog)
        return QString();
    return OpenFileDialog(this, dialogTitle);
}

void frmRedigeraKund::AttachSelectedFile()
{
    const QString file = SelectFile(QStringLiteral(".*"), QStringLiteral("Attach File"));
    if (!file.isEmpty())
        TboxAttach->setText(QDir::toNativeSeparators(file));
}

void frmRedigeraKund::Command3_Click() { send(false); }

void frmRedigeraKund::Command2_Click() { send(true); }

void frmRedigeraKund::send(bool fax)
{
    const QString smtp = TboxSMTPserver->text();
    const QString from = TboxFrom->text();
    const QString recipientBox = fax ? tboxFaxnr->text() : tboxEpost->text();
    const QString subject = TboxSubject->text();
    const QString attachment = TboxAttach->text();

    if (from.isEmpty())
        return plainMessage(QStringLiteral("Avsändare epost-adress saknas."), this);
    if (recipientBox.isEmpty())
        return plainMessage(QStringLiteral("Mottagare epost-adress saknas."), this);
    if (smtp.isEmpty())
        return plainMessage(QStringLiteral("SMTP-server saknas."), this);
    // What goes on Mailvik's command line is checked: an address that holds
    // a second address or a switch of its own must not reach it.
    if (!IsSingleMailAddress(from))
        return plainMessage(QStringLiteral("Avsändarens epost-adress är ogiltig. Skriv en enda adress."), this);
    if (fax) {
        if (!IsFaxNumber(recipientBox))
            return plainMessage(
                QStringLiteral("Faxnumret får bara innehålla siffror, blanksteg och tecknen + - ( )."), this);
    } else if (!IsSingleMailAddress(recipientBox)) {
        return plainMessage(QStringLiteral("Mottagarens epost-adress är ogiltig. Skriv en enda adress."), this);
    }
    if (hasControlCharacter(subject))
        return plainMessage(QStringLiteral("Ämnet får bara vara en rad."), this);
    if (!attachment.isEmpty()) {
        const QFileInfo file(attachment);
        if (!file.isFile() || !file.isReadable())
            return plainMessage(QStringLiteral("Filen som ska bifogas finns inte eller kan inte läsas."), this);
    }
    const QString language = GetLanguageName(qint16(gblSettings.LanguageIndex - 1));
    if (language.isEmpty()) {
        // Not translated: the language it would be translated into is the
        // one that is missing.
        MsgBox(QStringLiteral("Programmets språk har inget namn i språkfilen. Meddelandet har inte skickats."),
               QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }

    // Each send has a message file of its own, so that a quick second send
    // cannot replace what Mailvik has not read yet.
    removeOldMessageFiles();
    QTemporaryFile reserve(ProgramFolder() + u'/' + kMessageFilePrefix + QStringLiteral("XXXXXX.txt"));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        MsgBox(reserve.errorString(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    const QString messageFile = reserve.fileName();
    reserve.close();
    QString error;
    if (!WriteHtmlFile(messageFile, txtMessage->toPlainText(), &error)) {
        QFile::remove(messageFile);
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }

    const QString recipient = fax ? recipientBox + u'@' + kFaxGatewayDomain : recipientBox;
    const QStringList arguments{
        QStringLiteral("-language=") + language,
        QStringLiteral("-smtpserver=") + smtp,
        QStringLiteral("-from=") + from,
        QStringLiteral("-to=") + recipient,
        QStringLiteral("-subject=") + (fax ? subject + kFaxOptions : subject),
        QStringLiteral("-messagefile=") + QDir::toNativeSeparators(messageFile),
        QStringLiteral("-attatchment=") + attachment,
    };
    if (!StartProgram(QStringLiteral("Mailvik"), arguments))
        MsgBox(Translate(QStringLiteral("Programmet kund inte startas. Kontrollera att programmet är installerat i "
                                        "Klubbix katalogen och försök igen.")),
               QMessageBox::Critical, QString(), QMessageBox::Ok, this);
}

void frmRedigeraKund::Picture22_Click()
{
    MsgBox(Translate(QStringLiteral("För att skicka Fax måste du ha en internet förbindelse samt ett konto hos") +
                     u' ' + kFaxServiceAddress +
                     QStringLiteral(". Observera att den e-postadress som du registrerar hos InterFax skall vara "
                                    "samma som din Från-adress som finns registrerad i Klubbix. Faxfunktionen gör "
                                    "det möjligt att bifoga en fil(såsom faktura).")),
           QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

void frmRedigeraKund::Picture23_Click()
{
    MsgBox(Translate(QStringLiteral("If you are not sure what your user settings are, simply use the following "
                                    "standard international access notation:\r\n"
                                    "+(country code)(area code)(fax number) \r\n"
                                    "for example: +46-08-121212 \r\n"
                                    "or +44-208-1234567")),
           QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

// The send tab's fields from the settings: server and sender, and the
// message that starts with two empty lines and the signature.
void frmRedigeraKund::fillSendTab()
{
    TboxSMTPserver->setText(gblSettings.SmtpServer.trimmed());
    if (TboxSMTPserver->text().isEmpty()) {
        for (QWidget *widget : {static_cast<QWidget *>(TboxSMTPserver), static_cast<QWidget *>(Label29)}) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            palette.setColor(QPalette::Text, Qt::red);
            widget->setPalette(palette);
        }
    }
    TboxFrom->setText(gblSettings.SenderAddress.trimmed());
}

void frmRedigeraKund::fillMessage()
{
    // The signature whole, its fill blanks included, after two empty lines.
    txtMessage->setPlainText(QStringLiteral("\n\n") + gblSettings.MailSignature);
}

} // namespace customer
