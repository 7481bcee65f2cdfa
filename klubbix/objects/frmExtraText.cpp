/*
 * Edits the extra description of object CurrentObno in gblCurrentAuction. The free functions
 * WrapSelection, ReplaceSelection and RemoveFormatting work on plain text and selection offsets
 * and return the new text with the selection to show. The formatting buttons pass the box's text
 * and selection through them, and showInBox puts the result back. Form_Load reads the stored text,
 * turns its CR LF into the box's line ends, and only then enables saving. The save turns line ends
 * back into CR LF and writes through SetExtraDescription, which compares with the text read at
 * load, so a change made elsewhere is reported and reloaded rather than overwritten.
 */
#include "klubbix/objects/frmExtraText.h"

#include "platform/ui/MessageBox.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace klubbix {

namespace {

// Inner size of the window, in twips.
constexpr int kWidthTwips = 7755;
constexpr int kHeightTwips = 3315;

// Converts each of the four twip values to pixels with Px; the widget places below are given in
// twips.
QRect twipsRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The selection cut to the text.
void clampSelection(const QString &text, qsizetype &start, qsizetype &length)
{
    // Start is held to 0..size and length to what follows start. Example: for "abc", start 5 and
    // length 2 become 3 and 0, and start 1 with length 9 becomes length 2.
    start = std::clamp<qsizetype>(start, 0, text.size());
    length = std::clamp<qsizetype>(length, 0, text.size() - start);
}

QString noObjectMessage(const QString &number)
{
    return Translate(QStringLiteral("Det finns inget objekt med objektnr")) + QStringLiteral(": ") + number;
}

} // namespace

// The selected span is kept and enclosed in the two tags; the returned selection covers the span
// and both tags. Example: "ab cd" with start 3, length 2, open "[" and close "]" gives "ab [cd]",
// selStart 3, selLength 4. An empty selection gives the two tags side by side, both selected.
TaggedText WrapSelection(const QString &text, qsizetype start, qsizetype length, QStringView open, QStringView close)
{
    clampSelection(text, start, length);
    QString wrapped = text.left(start);
    wrapped += open;
    wrapped += QStringView(text).sliced(start, length);
    wrapped += close;
    wrapped += QStringView(text).sliced(start + length);
    return {wrapped, start, length + open.size() + close.size()};
}

// The selected span is dropped and the tag takes its place, and the tag becomes the new selection.
// Example: "ab cd" with start 2, length 1 and tag "|" gives "ab|cd", selStart 2, selLength 1.
TaggedText ReplaceSelection(const QString &text, qsizetype start, qsizetype length, QStringView tag)
{
    clampSelection(text, start, length);
    QString replaced = text.left(start);
    replaced += tag;
    replaced += QStringView(text).sliced(start + length);
    return {replaced, start, tag.size()};
}

// Every occurrence of the five tags is removed, matched case-sensitively, and all other text
// stays. The line-break tag disappears too and doesn't become a line end.
QString RemoveFormatting(const QString &text)
{
    QString plain = text;
    for (QStringView tag : {kTagBoldOpen, kTagBoldClose, kTagItalicOpen, kTagItalicClose, kTagLineBreak})
        plain.remove(tag.toString(), Qt::CaseSensitive);
    return plain;
}

frmExtraText::frmExtraText(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExtraText"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Extra beskrivning"));
    // The size is fixed, so the twip places below always fit.
    setFixedSize(Px(kWidthTwips), Px(kHeightTwips));

    auto button = [this](const char *name, const char *caption, const char *toolTip, const QRect &place) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        if (toolTip)
            b->setToolTip(QString::fromUtf8(toolTip));
        b->setGeometry(place);
        // No button is auto-default, so Enter never presses a button just because it holds the
        // focus.
        b->setAutoDefault(false);
        return b;
    };

    // The box comes first in the tab order and holds the focus at opening.
    tboxExtratext = new QPlainTextEdit(this);
    tboxExtratext->setObjectName(QStringLiteral("tboxExtratext"));
    tboxExtratext->setGeometry(twipsRect(60, 540, 7635, 2235));
    // With no wrapping, each line in the box is exactly one stored line, which boxText maps back
    // to one line end.
    tboxExtratext->setLineWrapMode(QPlainTextEdit::NoWrap);
    tboxExtratext->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tboxExtratext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on instead of inserting a tab character into the description.
    tboxExtratext->setTabChangesFocus(true);

    Command3 = button("Command3", "B", "Fet stil", twipsRect(60, 90, 375, 315));
    QFont bold = Command3->font();
    bold.setBold(true);
    Command3->setFont(bold);
    Command4 = button("Command4", "i", "Kursiv stil", twipsRect(480, 90, 375, 315));
    Command6 = button("Command6", "Br", "Radbrytning", twipsRect(900, 90, 375, 315));
    Command7 = button("Command7", "Ta bort format", "Ta bort formatering", twipsRect(1440, 90, 1455, 315));
    Command7->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));

    Picture18 = new QLabel(this);
    Picture18->setObjectName(QStringLiteral("Picture18"));
    Picture18->setGeometry(twipsRect(7320, 120, 285, 285));
    Picture18->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Picture18->size()));
    // A QLabel gives no click signal; eventFilter turns a left-button release on it into
    // Picture18_Click.
    Picture18->installEventFilter(this);

    Command1 = button("Command1", "Spara/stäng", nullptr, twipsRect(4860, 2880, 1575, 375));
    Command2 = button("Command2", "Stäng", nullptr, twipsRect(6480, 2880, 1215, 375));

    // Tab goes from the box to the save and close buttons first, then to the formatting buttons.
    setTabOrder(tboxExtratext, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command6);
    setTabOrder(Command6, Command7);

    connect(Command1, &QPushButton::clicked, this, &frmExtraText::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmExtraText::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmExtraText::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmExtraText::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &frmExtraText::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmExtraText::Command7_Click);
}

int frmExtraText::exec()
{
    if (!loaded_)
        Form_Load();
    return QDialog::exec();
}

void frmExtraText::Form_Load()
{
    loaded_ = true;
    TranslateForm(this);
    tboxExtratext->setFocus();
    // When Form_Load runs again after a stale save, this drops the user's edits in favour of the
    // stored text loaded next, and a failed read leaves the box empty.
    tboxExtratext->clear();

    // Until the stored text has been read, saving would overwrite it.
    Command1->setEnabled(false);
    // Text that doesn't parse as a number gives the no-object message, and saving stays disabled.
    const std::optional<double> number = ParseObjectNumber(CurrentObno);
    if (!number) {
        MsgBox(noObjectMessage(CurrentObno));
        return;
    }

    const DbResult<std::optional<ObjectRow>> object = ObjectStore::ReadObject(gblConnection(), gblCurrentAuction, *number);
    if (!object) {
        MsgBox(object.errorText());
        return;
    }
    if (!object->has_value()) {
        MsgBox(noObjectMessage(CurrentObno));
        return;
    }
    // storedText_ keeps the text exactly as read, CR LF included, because the save compares the
    // database against it.
    storedText_ = (*object)->extraDescription;
    // Stored line ends are CR LF; the box counts one character per line end.
    QString stored = storedText_;
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Lone CRs are replaced only after the CR LF pairs; the other order would turn each CR LF into
    // two line ends.
    stored.replace(u'\r', u'\n');
    tboxExtratext->setPlainText(stored);
    Command1->setEnabled(true);
}

QString frmExtraText::boxText() const
{
    // The raw text keeps no-break spaces, which the plain-text form turns into
    // blanks; its paragraph and line separators are the box's line ends.
    QString text = tboxExtratext->document()->toRawText();
    // Both separators become "\n" so the character count matches the cursor positions that the
    // formatting buttons pass in.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QString frmExtraText::StoredText() const
{
    QString text = boxText();
    // Example: a loaded "a\r\nb" saved unchanged is written back as "a\r\nb", while a lone "\r"
    // that was read comes back as "\r\n".
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void frmExtraText::showInBox(const TaggedText &tagged)
{
    tboxExtratext->setPlainText(tagged.text);
    QTextCursor cursor = tboxExtratext->textCursor();
    cursor.setPosition(int(tagged.selStart));
    // The anchor is set at the start and the cursor moved with KeepAnchor, so the returned span is
    // shown selected.
    cursor.setPosition(int(tagged.selStart + tagged.selLength), QTextCursor::KeepAnchor);
    tboxExtratext->setTextCursor(cursor);
    tboxExtratext->setFocus();
}

void frmExtraText::wrapSelection(QStringView open, QStringView close)
{
    const QTextCursor cursor = tboxExtratext->textCursor();
    showInBox(WrapSelection(boxText(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), open,
                            close));
}

void frmExtraText::Command3_Click() { wrapSelection(kTagBoldOpen, kTagBoldClose); }

void frmExtraText::Command4_Click() { wrapSelection(kTagItalicOpen, kTagItalicClose); }

void frmExtraText::Command6_Click()
{
    const QTextCursor cursor = tboxExtratext->textCursor();
    showInBox(ReplaceSelection(boxText(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                               kTagLineBreak));
}

void frmExtraText::Command7_Click()
{
    // Tags are removed from the whole text, whatever is selected.
    tboxExtratext->setPlainText(RemoveFormatting(boxText()));
}

void frmExtraText::Picture18_Click()
{
    // The message box is parented to this dialog and uses the application's name as its title.
    MsgBox(Translate(QStringLiteral("Dessa inställningar kommer endast vara synliga på hemsidan.")),
           QMessageBox::NoIcon, QCoreApplication::applicationName(), QMessageBox::Ok, this);
}

void frmExtraText::Command1_Click()
{
    // The save is refused while the button is disabled: before a successful load, and after the
    // object was found gone.
    if (!Command1->isEnabled())
        return;
    const std::optional<double> number = ParseObjectNumber(CurrentObno);
    if (!number) {
        MsgBox(noObjectMessage(CurrentObno));
        return;
    }
    // The text is a bound value: apostrophes and anything else are stored as
    // typed. A failed save keeps the window open with the text.
    // An empty box stores the empty text, never NULL.
    // Another workstation's change to the text since the load is never
    // overwritten unseen.
    const DbResult<RowEditResult> saved = ObjectStore::SetExtraDescription(gblConnection(), gblCurrentAuction, *number,
                                                                           storedText_, BoundText(StoredText()));
    // The database failed: the error is shown and the window stays open with its text.
    if (!saved) {
        MsgBox(saved.errorText());
        return;
    }
    switch (saved->outcome) {
    case RowEditOutcome::Written:
        accept();
        return;
    case RowEditOutcome::Gone:
        // The object was deleted (or renumbered) while the window was open:
        // there is nothing left to save the text to. The text stays to be
        // read or copied; the window no longer offers to save it.
        MsgBox(DeletedElsewhereText(EditedRow::Object), QMessageBox::Information);
        Command1->setEnabled(false);
        return;
    // More than one row matched the object; this is shown as critical and the window stays open.
    case RowEditOutcome::Several:
        MsgBox(SeveralRowsText(EditedRow::Object), QMessageBox::Critical);
        return;
    // Stale falls through to the report below.
    case RowEditOutcome::Stale:
        break;
    }
    // Each changed column becomes one field labelled "Extra beskrivning", holding the value that
    // is stored now.
    QList<StoredField> fields;
    for (const StaleColumn &changed : saved->stale)
        fields << StoredField{Translate(QStringLiteral("Extra beskrivning")), changed.stored.toString()};
    MsgBox(ChangedElsewhereText(EditedRow::Object, fields), QMessageBox::Warning);
    // The text as stored now, which the next save compares with.
    Form_Load();
}

void frmExtraText::Command2_Click() { reject(); }

bool frmExtraText::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on Picture18 is consumed; every other event goes on to the
    // default handling.
    if (watched == Picture18 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Picture18_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace klubbix
