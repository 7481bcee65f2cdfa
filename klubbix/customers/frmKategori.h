#pragma once
// The customer categories (customer groups): each has a name and a
// description, and every customer carries the name of his category. The
// clerk lists the categories, adds one, renames or redescribes one (its
// customers move to the new name with it) and deletes one that no customer
// carries. Names are unique without regard to letter case.
//
// One window exists at a time, beside the main window, which stays usable.
// Show() loads it when none is loaded; closing it destroys it, and the next
// Show() starts afresh.

#include <QDialog>
#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace klubbix {

class frmKategori : public QDialog
{
    Q_OBJECT
public:
    // The loaded window, or nullptr.
    static frmKategori *Instance();
    // Shows the window, loading it first when none is loaded.
    static frmKategori *Show(QWidget *opener = nullptr);

    explicit frmKategori(QWidget *parent = nullptr);
    ~frmKategori() override;

    // Translates the window and lists the categories.
    void Form_Load();

    // The most characters a name or a description holds.
    static constexpr int kMaxLength = 255;

    // The name of the category whose line was clicked last; empty until a
    // line is clicked. It decides what "Spara ändringarna" changes.
    QString g_old_typ;
    // The description of that category as stored when its line was clicked
    // (or as the last save left it): a save writes the description only
    // when the box differs from it, and only while it is still stored.
    QString loadedDescription;

    QLabel *labTitle = nullptr;
    QLabel *labInfo = nullptr;
    QLabel *labList = nullptr;
    QListWidget *List1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *labFrame = nullptr;
    QLabel *labKategori = nullptr;
    QLineEdit *tboxKategori = nullptr;
    QLabel *labBeskr = nullptr;
    QPlainTextEdit *tboxBeskr = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdSpara = nullptr;
    QPushButton *cmdStäng = nullptr;
    QAction *mnuStäng = nullptr;

public Q_SLOTS:
    // A line clicked: its name and description into the fields, the name
    // remembered in g_old_typ.
    void List1_Click();
    // "Ny": both fields emptied.
    void Command2_Click();
    // "Spara": a new category.
    void cmdSpara_Click();
    // "Spara ändringarna": the category g_old_typ gets the typed name and
    // description; when the name changes, its customers move with it, all in
    // one transaction.
    void Command1_Click();
    // "Ta bort": the category named in the name box, when no customer
    // carries it.
    void Command3_Click();

public:
    // Not slots: moc takes only plain ASCII names.
    void cmdStäng_Click();
    void mnuStäng_Click();
private:
    // Lists the categories anew. A failure shows its description and leaves
    // the lines listed so far.
    void fillList();
    QString description() const;
    bool refuseEmptyName(const QString &name);

    // The name g_old_typ held when this window renamed that category (it
    // keeps naming it until a line is clicked): a save that then finds no
    // category of that name met this window's own rename, not another
    // workstation's deletion.
    QString renamedHere_;
};

} // namespace klubbix
