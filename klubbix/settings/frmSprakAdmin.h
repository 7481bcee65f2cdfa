#pragma once
// The dictionary editor ("Def. av språklista"): the description dictionary
// (table `språk`) word by word, the search of every object description for
// words the dictionary lacks, and the exchange of the whole dictionary with a
// spreadsheet (columns A to E from row 1: the Swedish word and its four
// translations).
//
// Opened without blocking from the main window's menu (ShowModeless) and
// modally from the settings window and the new-object dialog (ShowModal).
// The window deletes itself when closed.

#include "shared/data/stores/DictionaryStore.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class ClickLabel;
class FocusTextBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace klubbix {

class frmSprakAdmin : public QDialog
{
    Q_OBJECT
public:
    // The open editor brought to the front, or a new one shown beside the
    // caller without blocking it.
    static frmSprakAdmin *ShowModeless(QWidget *parent = nullptr);
    // A new editor run modally; returns when it is closed.
    static void ShowModal(QWidget *parent = nullptr);
    // The editor opened by ShowModeless while it is open, else null.
    static frmSprakAdmin *Instance();

    // Windows and dialogs the editor opens; tests replace them.
    // The add-word window for a word the search found missing, modal.
    static std::function<void(const QString &word, QWidget *parent)> AddWordOpener;
    // The workbook to import; the empty text when the user cancelled.
    static std::function<QString(QWidget *parent)> ImportFileChooser;

    explicit frmSprakAdmin(QWidget *parent = nullptr);

    // --- Controls ------------------------------------------------------------
    QLabel *Label12 = nullptr;   // heading
    QLabel *Label11 = nullptr;   // what the window is for
    QListWidget *List1 = nullptr; // every Swedish word
    QLabel *labAntalOrd = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label4 = nullptr;
    FocusTextBox *tboxLANG_1 = nullptr; // the Swedish word
    FocusTextBox *tboxLANG_2 = nullptr; // translations 1 to 4
    FocusTextBox *tboxLANG_3 = nullptr;
    FocusTextBox *tboxLANG_4 = nullptr;
    FocusTextBox *tboxLANG_5 = nullptr;
    QPushButton *Command1 = nullptr; // "Spara"
    QPushButton *Command4 = nullptr; // "Nytt ord"
    QPushButton *Command3 = nullptr; // "Ta bort"
    QPushButton *Command2 = nullptr; // "Stäng"
    QGroupBox *FrameSearch = nullptr;
    QPushButton *Command5 = nullptr; // "Sök"
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *labProgressbar = nullptr;
    QGroupBox *FrameImport = nullptr;
    QPushButton *Command6 = nullptr; // "Starta..." (import)
    QLabel *labImport = nullptr;
    ClickLabel *Picture9 = nullptr;  // shows the sheet layout
    QGroupBox *FrameExport = nullptr;
    QPushButton *Command7 = nullptr; // "Starta" (export)
    QLabel *labExport = nullptr;

    // --- Commands ------------------------------------------------------------
    // Translates the window and fills the list; a failure is shown.
    void Form_Load();
    // Fills the list and its count and empties the boxes. False on a failure
    // (shown).
    bool LoadSvenska();
    // Shows the five texts of the word clicked.
    void List1_Click();
    // "Spara": updates the translations of a known word or inserts a new one.
    void Command1_Click();
    // "Ta bort" (and Delete in the list): removes the word in the Swedish box.
    void Command3_Click();
    // "Nytt ord": empties the boxes.
    void Command4_Click();
    // "Stäng".
    void Command2_Click();
    // "Sök": asks about every word of every description that the dictionary
    // lacks. Runs to its end (or Cancel, or the window closing).
    void Command5_Click();
    // Whether the search is running.
    bool Searching() const { return searching_; }

    // "Starta..." of the import: chooses a workbook and imports it.
    void Command6_Click();
    // Imports the workbook at `path`; the count of words imported, or -1
    // after a failure (shown, nothing imported).
    qint64 ImportWorkbook(const QString &path);
    // "Starta" of the export: every word into a new workbook shown in the
    // spreadsheet program. False after a failure (shown).
    bool Command7_Click();
    // The sheet layout, in a message.
    void Picture9_Click();

    // The cleaning of a box when it is left.
    void tboxLANG_1_LostFocus();
    void CleanTranslationBox(FocusTextBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<FocusTextBox *> boxes() const;
    void clearBoxes();
    void buildWindow();
    // The window was closed: it is deleted once nothing runs in it any more.
    void finishClosing();

    // Shows the word as stored; it becomes what the next save compares with.
    void showWord(const DictionaryRow &stored);

    // The word the boxes show as it was stored when its line was clicked
    // (or as the last save left it); none after "Nytt ord" or a reload.
    std::optional<DictionaryRow> shown_;
    bool searching_ = false;
    bool stopSearch_ = false;
    bool closed_ = false;

    static QPointer<frmSprakAdmin> instance_;
};

} // namespace klubbix
