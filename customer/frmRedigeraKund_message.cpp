// The message editor of the send tab: bold and italic tags around the
// selection, removal of the formatting tags, links, and the preview of the
// message as the recipient will see it, which can be printed.

#include "customer/frmRedigeraKund.h"

#include "customer/frmHyperLink.h"
#include "platform/core/Cp1252.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PagePrinter.h"
#include "shared/core/modLang.h"
#include "shared/data/modHelpFunktions.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>

namespace customer {

namespace {

// The selection of the message box after an edit: from `start`, `length`
// characters, within the text.
void selectInMessage(QPlainTextEdit *box, int start, int length)
{
    QTextCursor cursor = box->textCursor();
    const int end = qMin(start + length, box->document()->characterCount() - 1);
    cursor.setPosition(start);
    cursor.setPosition(qMax(start, end), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

} // namespace

QString frmRedigeraKund::PreviewFilePath()
{
    return ProgramFolder() + QStringLiteral("/temp_html_message.html");
}

void frmRedigeraKund::wrapSelection(const QString &open, const QString &close)
{
    QTextCursor cursor = txtMessage->textCursor();
    const int start = cursor.selectionStart();
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    cursor.insertText(open + selected + close);
    selectInMessage(txtMessage, start, int(selected.size()) + int(open.size() + close.size()));
    UpdateEmailPreview();
    txtMessage->setFocus();
}

void frmRedigeraKund::Command9_Click() { wrapSelection(QStringLiteral("<b>"), QStringLiteral("</b>")); }

void frmRedigeraKund::Command8_Click() { wrapSelection(QStringLiteral("<i>"), QStringLiteral("</i>")); }

void frmRedigeraKund::Command4_Click()
{
    QString text = txtMessage->toPlainText();
    for (const char *tag : {"<b>", "</b>", "<i>", "</i>", "<br>"})
        text.remove(QLatin1String(tag));
    if (text == txtMessage->toPlainText())
        return;
    // One edit, so that undo brings the tags back.
    QTextCursor cursor = txtMessage->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

void frmRedigeraKund::InsertHyperlink(const QString &url, const QString &text)
{
    QTextCursor cursor = txtMessage->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    cursor.insertText(QStringLiteral("<a href=\"") + url + QStringLiteral("\">") + text + QStringLiteral("</a>"));
    selectInMessage(txtMessage, start, length + 7);
    UpdateEmailPreview();
}

void frmRedigeraKund::Label37_Click()
{
    frmHyperLink dialog(this);
    dialog.exec();
}

void frmRedigeraKund::UpdateEmailPreview()
{
    const QString path = PreviewFilePath();
    QString error;
    if (!WriteHtmlFile(path, txtMessage->toPlainText(), &error))
        return; // the preview keeps the page it shows
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The page as the recipient's program reads it; links are shown, never
    // followed, and nothing in it runs.
    WebBrowser1->setHtml(FromCp1252(file.readAll()));
}

void frmRedigeraKund::txtMessage_Changed()
{
    UpdateEmailPreview();
    Command6->setEnabled(!txtMessage->toPlainText().isEmpty());
}

void frmRedigeraKund::Label30_Click()
{
    QPalette palette = Label30->palette();
    if (!WebBrowser1->isHidden()) {
        WebBrowser1->hide();
        Label30->setText(Translate(QStringLiteral("Förhandsvisa >>")));
        palette.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
    } else {
        WebBrowser1->setGeometry(txtMessage->geometry());
        WebBrowser1->show();
        WebBrowser1->raise();
        Label30->setText(Translate(QStringLiteral("Dölj förhandsvisning")));
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    }
    Label30->setPalette(palette);
}

void frmRedigeraKund::Command6_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ShowPrinterDialog(printer, this))
        return;
    WebBrowser1->document()->print(&printer);
    if (printer.printerState() == QPrinter::Error)
        MsgBox(Translate(QStringLiteral("Utskriften misslyckades.")), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
}

} // namespace customer
