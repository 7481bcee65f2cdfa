#pragma once
// The extra web description of one object of the open auction (column
// BESKRIVNING_EXTRA of `objekt`): a longer text shown only on the auction's
// web pages. A small tool bar wraps the selected text in the tags for bold
// and italic, puts a line-break tag in its place, or strips these tags again.
//
// The object view sets CurrentObno to the text of its number box and shows
// the window modally with exec(); the window loads the stored text when it is
// first shown. "Spara/stäng" stores the text and closes; a failed save keeps
// the window open with the text as typed. When the stored text could not be
// read, "Spara/stäng" stays disabled, so an empty box can never replace a
// description that exists. When another workstation changed the text since
// the load, the save stores nothing, says what is stored now and shows it.

#include <QDialog>
#include <QString>
#include <QStringView>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace klubbix {

// A text with the selection to show in it.
struct TaggedText {
    QString text;
    qsizetype selStart = 0;
    qsizetype selLength = 0;
};

// The tags the tool bar writes, exactly as stored.
inline constexpr QStringView kTagBoldOpen = u"<b>";
inline constexpr QStringView kTagBoldClose = u"</b>";
inline constexpr QStringView kTagItalicOpen = u"<i>";
inline constexpr QStringView kTagItalicClose = u"</i>";
inline constexpr QStringView kTagLineBreak = u"<br>";

// The selection [start, start + length) of `text` between `open` and `close`;
// the new selection covers both tags and the text between them. With nothing
// selected the two tags stand together at `start`. A selection reaching
// outside the text is cut to it.
TaggedText WrapSelection(const QString &text, qsizetype start, qsizetype length, QStringView open,
                         QStringView close);
// The selection replaced by `tag`, which becomes the new selection.
TaggedText ReplaceSelection(const QString &text, qsizetype start, qsizetype length, QStringView tag);
// The text without "<b>", "</b>", "<i>", "</i>" and "<br>", removed in that
// order, each only where it stands exactly so (upper-case tags stay).
QString RemoveFormatting(const QString &text);

class frmExtraText : public QDialog
{
    Q_OBJECT
public:
    explicit frmExtraText(QWidget *parent = nullptr);

    // The object's number as its number box shows it (decimal comma); set by
    // the opener before the window is shown.
    QString CurrentObno;

    // Loads the window the first time, then shows it modally.
    int exec() override;
    // Translates the window and reads the stored extra description into the
    // box. A failure shows its description and leaves the box empty with
    // saving disabled.
    void Form_Load();

    // The box's text as it is stored: line ends as CR LF.
    QString StoredText() const;

    QPushButton *Command3 = nullptr; // "B"
    QPushButton *Command4 = nullptr; // "i"
    QPushButton *Command6 = nullptr; // "Br"
    QPushButton *Command7 = nullptr; // "Ta bort format"
    QLabel *Picture18 = nullptr;     // the information sign
    QPlainTextEdit *tboxExtratext = nullptr;
    QPushButton *Command1 = nullptr; // "Spara/stäng"
    QPushButton *Command2 = nullptr; // "Stäng"

public Q_SLOTS:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();
    void Command7_Click();
    void Picture18_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box's text with every line end as "\n", character for character as
    // the box's selection counts.
    QString boxText() const;
    void showInBox(const TaggedText &tagged);
    void wrapSelection(QStringView open, QStringView close);

    bool loaded_ = false;
    // The extra description as the load found it stored: a save writes the
    // box only where the object still holds it.
    QString storedText_;
};

} // namespace klubbix
