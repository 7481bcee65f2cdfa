/*
 * Manages customer categories in one dialog: it lists the stored categories with their
 * descriptions and lets the clerk add, change (rename or re-describe) and delete them. Show()
 * builds and loads the window on its first call and only raises it after that; closing deletes it,
 * and the destructor clears the shared pointer. Clicking a list line copies its name and
 * description into the boxes and remembers them in g_old_typ and loadedDescription. Command1_Click
 * later hands these to the store, which finds the category by them and reports one that was
 * deleted or re-described since the click. Adding and changing run inside a DbWriteTransaction,
 * and each ends by reading the list again.
 */
#include "klubbix/customers/frmKategori.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/CustomerCategoryStore.h"
#include "shared/ui/TranslateForm.h"
#include "shared/ui/WindowLabels.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// Set by Show and cleared by the destructor only when it points to the window being destroyed, so
// the Show after a close builds a new window.
frmKategori *gInstance = nullptr;

// Each list item keeps the name and the description in their own roles, so List1_Click never has
// to split the shown "name - description" text.
constexpr int kNameRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;

// The hourglass for as long as the handler works, set back before a message.
class Hourglass
{
public:
    // The wait cursor goes on when an Hourglass is made; release() restores it early so a message
    // box shows the normal cursor.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { release(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
    void release()
    {
        // The flag makes a second release(), or the destructor after a release(), do nothing, so
        // each setOverrideCursor is matched by exactly one restoreOverrideCursor.
        if (on_) {
            on_ = false;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    bool on_ = true;
};

QPushButton *button(QWidget *parent, const char *name, const char *text, const char *tip)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(QString::fromUtf8(tip));
    // Auto-default off, so a button does not become the dialog's default button just by taking the
    // focus, and Enter does not press it.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmKategori *frmKategori::Instance() { return gInstance; }

// Form_Load runs only when the window is created; a second Show neither reads the list again nor
// touches the boxes.
frmKategori *frmKategori::Show(QWidget *opener)
{
    if (!gInstance) {
        gInstance = new frmKategori(opener);
        gInstance->setAttribute(Qt::WA_DeleteOnClose);
        gInstance->Form_Load();
    }
    gInstance->show();
    gInstance->raise();
    gInstance->activateWindow();
    return gInstance;
}

frmKategori::frmKategori(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKategori"));
    setWindowTitle(QStringLiteral("Kategori"));

    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MenuBar"));
    QMenu *arkiv = menuBar->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuStäng = arkiv->addAction(QStringLiteral("Stäng"));
    mnuStäng->setObjectName(QStringLiteral("mnuStäng"));
    mnuStäng->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Given to the layout as its menu bar, so it sits above the header band and the other rows.
    layout->setMenuBar(menuBar);

    // The header band.
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto *inBand = new QVBoxLayout(band);
    labTitle = NewCaption(band, "labTitle", "Kategori hantering...");
    QFont titleFont = labTitle->font();
    titleFont.setBold(true);
    // The title is bold and 1.3 times the label's point size, e.g. 9 pt becomes 11.7 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    labTitle->setFont(titleFont);
    labInfo = NewCaption(band, "labInfo",
                    "Denna funktion används för att dela in kunder i olika kundgrupper. Innan man kan dela in "
                    "kunderna i kundgrupper måste grupperna definieras. Efter man delat in kunderna i grupper kan "
                    "man göra specifika sökningar på respektive grupp.");
    labInfo->setWordWrap(true);
    inBand->addWidget(labTitle);
    inBand->addWidget(labInfo);
    layout->addWidget(band);

    auto *body = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    labList = NewCaption(this, "labList", "Redan definierade kategorier");
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(240, 220);
    FitRowsToTallLetters(List1);
    listColumn->addWidget(labList);
    listColumn->addWidget(List1, 1);
    body->addLayout(listColumn, 1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *inFrame = new QGridLayout(Frame2);
    labFrame = NewCaption(Frame2, "labFrame", "Beskrivning");
    QFont bold = labFrame->font();
    bold.setBold(true);
    labFrame->setFont(bold);
    labKategori = NewCaption(Frame2, "labKategori", "Kategori");
    tboxKategori = new QLineEdit(Frame2);
    tboxKategori->setObjectName(QStringLiteral("tboxKategori"));
    tboxKategori->setMaxLength(kMaxLength);
    labBeskr = NewCaption(Frame2, "labBeskr", "Beskrivning");
    tboxBeskr = new QPlainTextEdit(Frame2);
    tboxBeskr->setObjectName(QStringLiteral("tboxBeskr"));
    tboxBeskr->setMinimumWidth(240);
    inFrame->addWidget(labFrame, 0, 0, 1, 2);
    inFrame->addWidget(labKategori, 1, 0);
    inFrame->addWidget(tboxKategori, 1, 1);
    inFrame->addWidget(labBeskr, 2, 0, Qt::AlignTop);
    inFrame->addWidget(tboxBeskr, 2, 1);
    auto *frameButtons = new QHBoxLayout;
    Command2 = button(Frame2, "Command2", "Ny", "Skapa en helt ny kategori");
    Command3 = button(Frame2, "Command3", "Ta bort", "Ta bort aktiv kategori...");
    Command1 = button(Frame2, "Command1", "Spara ändringarna", "Spara ändringarna i den befintliga kategorin.");
    cmdSpara = button(Frame2, "cmdSpara", "Spara", "Spara ändringarna för den nya kategorin");
    frameButtons->addWidget(Command2);
    frameButtons->addWidget(Command3);
    frameButtons->addStretch(1);
    frameButtons->addWidget(Command1);
    frameButtons->addWidget(cmdSpara);
    inFrame->addLayout(frameButtons, 3, 0, 1, 2);
    body->addWidget(Frame2, 1);
    layout->addLayout(body, 1);

    auto *bottom = new QHBoxLayout;
    cmdStäng = button(this, "cmdStäng", "Stäng", "Stäng denna ruta");
    bottom->addStretch(1);
    bottom->addWidget(cmdStäng);
    layout->addLayout(bottom);

    resize(640, 440);
    // Centred on the primary screen's free area; without a screen the window keeps the place Qt
    // gives it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // The description holds at most 255 characters, as the name box does.
    connect(tboxBeskr, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = tboxBeskr->toPlainText();
        // setPlainText emits textChanged again and re-enters this lambda, but the text is then
        // within the limit, so it stops there. Pasting 300 characters keeps the first 255, with
        // the cursor at the end.
        if (text.size() > kMaxLength) {
            tboxBeskr->setPlainText(text.left(kMaxLength));
            tboxBeskr->moveCursor(QTextCursor::End);
        }
    });
    // A line chosen by mouse or keys; a click on the chosen line again too.
    // The focus alone chooses nothing.
    connect(List1, &QListWidget::itemSelectionChanged, this, &frmKategori::List1_Click);
    // Clicking the line that is already selected changes no selection, so only itemClicked brings
    // back its stored name and description after the boxes were edited.
    connect(List1, &QListWidget::itemClicked, this, &frmKategori::List1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmKategori::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmKategori::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmKategori::Command1_Click);
    connect(cmdSpara, &QPushButton::clicked, this, &frmKategori::cmdSpara_Click);
    connect(cmdStäng, &QPushButton::clicked, this, &frmKategori::cmdStäng_Click);
    connect(mnuStäng, &QAction::triggered, this, &frmKategori::mnuStäng_Click);
}

frmKategori::~frmKategori()
{
    // Another window may have been built since; only the window the pointer names clears it.
    if (gInstance == this)
        gInstance = nullptr;
}

void frmKategori::Form_Load()
{
    // The captions are translated before the list is read, so they are already translated when a
    // read failure shows its message.
    TranslateForm(this);
    fillList();
}

void frmKategori::fillList()
{
    // The list is emptied first; after a failed read it stays empty and the boxes keep their text.
    List1->clear();
    const DbResult<QList<CustomerCategory>> categories = CustomerCategoryStore::ReadCategories(gblConnection());
    if (!categories) {
        MsgBox(categories.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    for (const CustomerCategory &category : *categories) {
        // The line shows both; clicking it gives them back from the item,
        // also when a name holds " - " itself.
        auto *item = new QListWidgetItem(category.name + QStringLiteral(" - ") + category.description, List1);
        item->setData(kNameRole, category.name);
        item->setData(kDescriptionRole, category.description);
    }
}

QString frmKategori::description() const { return tboxBeskr->toPlainText(); }

bool frmKategori::refuseEmptyName(const QString &name)
{
    // A name of only spaces is refused, but a name that passes is saved untrimmed, leading and
    // trailing spaces included.
    if (!name.trimmed().isEmpty())
        return false;
    MsgBox(Translate(QStringLiteral("Ange ett namn på kategorin.")), QMessageBox::Information, QString(),
           QMessageBox::Ok, this);
    tboxKategori->setFocus();
    return true;
}

// --- Handlers ------------------------------------------------------------------------

void frmKategori::List1_Click()
{
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    // Both signals can fire for one click; with nothing selected nothing is taken.
    if (chosen.isEmpty())
        return;
    const QListWidgetItem *item = chosen.first();
    g_old_typ = item->data(kNameRole).toString();
    loadedDescription = item->data(kDescriptionRole).toString();
    // The rename record belongs to the category clicked before and means nothing for the one
    // clicked now.
    renamedHere_.clear();
    tboxKategori->setText(g_old_typ);
    tboxBeskr->setPlainText(loadedDescription);
}

// Only the boxes are emptied. g_old_typ stays, so "Spara ändringarna" pressed afterwards still
// changes the category clicked last.
void frmKategori::Command2_Click()
{
    tboxKategori->clear();
    tboxBeskr->clear();
}

void frmKategori::cmdSpara_Click()
{
    const QString name = tboxKategori->text();
    if (refuseEmptyName(name))
        return;
    Hourglass hourglass;
    QString error;
    bool exists = false;
    {
        // The test for a taken name and the insert run under the write lock,
        // so two workstations cannot both add the same category.
        DbWriteTransaction transaction;
        // A transaction that did not start leaves its error text, and nothing is tested or
        // inserted.
        if (!transaction.isActive()) {
            error = dbErrorText(transaction.lastError());
        } else {
            // When the test fails, its error is reported and the value of exists is not used,
            // because the error is checked first below.
            exists = CustomerCategoryExists(name, &error);
            if (error.isEmpty() && !exists) {
                if (const DbResult<void> inserted = CustomerCategoryStore::InsertCategory(
                        gblConnection(), CustomerCategory{name, description()});
                    !inserted)
                    error = inserted.errorText();
                else if (!transaction.commit())
                    error = dbErrorText(transaction.lastError());
            }
        }
    }
    // The transaction object is gone by here, so no message waits inside it. When the name exists,
    // the insert is not attempted and the transaction is not committed.
    if (!error.isEmpty()) {
        hourglass.release();
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    if (exists) {
        hourglass.release();
        MsgBox(Translate(QStringLiteral("Den kategori som du angett finns redan registrerad.")),
               QMessageBox::Information, QStringLiteral("INFO"), QMessageBox::Ok, this);
        return;
    }
    hourglass.release();
    // The boxes are emptied only after a successful insert; on a refusal or an error they keep the
    // clerk's text for another try.
    fillList();
    tboxKategori->clear();
    tboxBeskr->clear();
}

void frmKategori::Command1_Click()
{
    // Without a category chosen in the list there is nothing to change.
    if (g_old_typ.isEmpty()) {
        MsgBox(Translate(QStringLiteral("Välj först den kategori i listan som du vill ändra.")),
               QMessageBox::Information, QString(), QMessageBox::Ok, this);
        return;
    }
    const QString name = tboxKategori->text();
    if (refuseEmptyName(name))
        return;
    const QString oldName = g_old_typ;
    // A rename that only changes letter case still counts as renamed: the customers are moved and
    // the question is asked.
    const bool renamed = name != oldName;

    Hourglass hourglass;
    // A new name must not be another category's; the category's own name in
    // other letters is no clash.
    if (renamed && QString::compare(name, oldName, Qt::CaseInsensitive) != 0) {
        QString error;
        const bool exists = CustomerCategoryExists(name, &error);
        if (!error.isEmpty() || exists) {
            hourglass.release();
            if (!error.isEmpty())
                MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            else
                MsgBox(Translate(QStringLiteral(
                           "Den kategori som du angett finns redan registrerad. Sparning avbruten!")),
                       QMessageBox::Information, QString(), QMessageBox::Ok, this);
            return;
        }
    }
    // The question is asked without the hourglass and before the write lock is taken, so no lock
    // is held while the clerk decides.
    if (renamed) {
        hourglass.release();
        const QString question = QStringLiteral("Alla kunder med kategorin: ") + oldName
                                 + QStringLiteral(" kommer nu att knytas till kategorin:") + name
                                 + QStringLiteral(". Vill du fortsätta?");
        if (MsgBox(question, QMessageBox::NoIcon, QString(), QMessageBox::Yes | QMessageBox::No, this)
            != QMessageBox::Yes)
            return;
    }

    Hourglass working;
    QString failure;
    bool taken = false;
    CustomerCategoryStore::CategorySave saved;
    {
        // The category and its customers change together or not at all, and
        // under the write lock: the new name is tested again after the
        // question, when no other workstation can take it any more.
        DbWriteTransaction transaction;
        // This is the same condition as the early test, worked out again because the question came
        // between them.
        const bool testName = renamed && QString::compare(name, oldName, Qt::CaseInsensitive) != 0;
        if (!transaction.isActive()) {
            failure = dbErrorText(transaction.lastError());
        } else if (testName && (taken = CustomerCategoryExists(name, &failure))) {
            // Refused below; the transaction rolls back.
        } else if (!failure.isEmpty()) {
            // The test itself failed: reported below.
        } else if (const DbResult<CustomerCategoryStore::CategorySave> updated = CustomerCategoryStore::UpdateCategory(
                       gblConnection(), CustomerCategory{oldName, loadedDescription},
                       CustomerCategory{name, description()});
                   !updated) {
            failure = updated.errorText();
        } else if ((saved = *updated).outcome != CustomerCategoryStore::CategorySaved::Written) {
            // Deleted or renamed since it was clicked (here or at another
            // workstation), or its description changed there: told below.
        } else if (const DbResult<void> moved =
                       renamed ? CustomerCategoryStore::MoveCustomers(gblConnection(), oldName, name)
                               : DbResult<void>();
                   !moved) {
            failure = moved.errorText();
        } else if (!transaction.commit()) {
            failure = dbErrorText(transaction.lastError());
        }
    }
    working.release();
    using CustomerCategoryStore::CategorySaved;
    // Only one message is shown. A taken name comes first, then a failure (followed by the general
    // error message), then the store's outcome.
    if (taken) {
        MsgBox(Translate(QStringLiteral("Den kategori som du angett finns redan registrerad. Sparning avbruten!")),
               QMessageBox::Information, QString(), QMessageBox::Ok, this);
    } else if (!failure.isEmpty()) {
        MsgBox(failure, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        MsgBox(Translate(QStringLiteral("Fel inträffade vid ändrig av typ!")), QMessageBox::Critical,
               QStringLiteral("Fel"), QMessageBox::Ok, this);
    } else if (saved.outcome == CategorySaved::Gone && oldName == renamedHere_) {
        // This window renamed it and still names it by its old name.
        MsgBox(Translate(QStringLiteral("Denna kategori finns ej definierad.")), QMessageBox::Information, QString(),
               QMessageBox::Ok, this);
    } else if (saved.outcome == CategorySaved::Gone) {
        MsgBox(DeletedElsewhereText(EditedRow::Category), QMessageBox::Information, QString(), QMessageBox::Ok,
               this);
        // Nothing of it is left to save: the window lets go of it.
        g_old_typ.clear();
        loadedDescription.clear();
        tboxKategori->clear();
        tboxBeskr->clear();
    } else if (saved.outcome == CategorySaved::Several) {
        MsgBox(SeveralRowsText(EditedRow::Category), QMessageBox::Critical, QString(), QMessageBox::Ok, this);
    } else if (saved.outcome == CategorySaved::Stale) {
        MsgBox(ChangedElsewhereText(EditedRow::Category,
                                    {{Translate(QStringLiteral("Beskrivning")), saved.storedDescription}}),
               QMessageBox::Information, QString(), QMessageBox::Ok, this);
        // The category as stored: its name is the one clicked.
        loadedDescription = saved.storedDescription;
        // The name box goes back to the clicked name and the description box to the stored one, so
        // a second save compares with what is stored.
        tboxKategori->setText(oldName);
        tboxBeskr->setPlainText(saved.storedDescription);
    }
    const bool wrote = failure.isEmpty() && !taken && saved.outcome == CategorySaved::Written;
    // This is measured against loadedDescription before it is updated, so it is true only when
    // this save changed the description.
    const bool describedHere = description() != loadedDescription;
    fillList();
    if (!wrote)
        return;
    // Remembered so that a later save under the old name is recognised as this window's own
    // rename.
    if (renamed)
        renamedHere_ = oldName;
    // The next save compares with what is stored now; a description another
    // workstation gave it meanwhile shows (the name clicked stays
    // remembered, as before).
    loadedDescription = description();
    // The loop runs only when the description was not changed here. It takes the description from
    // the list just read, for the saved name.
    for (int i = 0; i < List1->count() && !describedHere; ++i) {
        if (List1->item(i)->data(kNameRole).toString() == name) {
            loadedDescription = List1->item(i)->data(kDescriptionRole).toString();
            tboxBeskr->setPlainText(loadedDescription);
            break;
        }
    }
}

void frmKategori::Command3_Click()
{
    // The name typed in the box is deleted, not g_old_typ, so a category can be deleted without
    // being clicked first.
    const QString name = tboxKategori->text();
    auto reportFailure = [this](const QString &description) {
        MsgBox(Translate(QStringLiteral("Fel inträffade vid borttagning av kategori.")) + u' ' + description,
               QMessageBox::Critical, QString(), QMessageBox::Ok, this);
    };

    const DbResult<qint64> categories = CustomerCategoryStore::CountCategoriesNamed(gblConnection(), name);
    if (!categories) {
        reportFailure(categories.errorText());
        return;
    }
    // When the typed name matches no category, nothing is removed and the boxes keep their text.
    if (*categories == 0) {
        MsgBox(Translate(QStringLiteral("Denna kategori finns ej definierad.")), QMessageBox::Information,
               QString(), QMessageBox::Ok, this);
        return;
    }
    const DbResult<qint64> customers = CustomerCategoryStore::CountCustomersInCategory(gblConnection(), name);
    if (!customers) {
        reportFailure(customers.errorText());
        return;
    }
    // A category that still has customers is refused with their number, e.g. "Det finns 3 st
    // kunder knutna…".
    if (*customers != 0) {
        MsgBox(Translate(QStringLiteral("Det finns")) + u' ' + QString::number(*customers) + u' '
                   + Translate(QStringLiteral(
                       "st kunder knutna till denna kategori. Kategorin går därför inte ta bort.")),
               QMessageBox::Information, QStringLiteral("Går ej ta bort"), QMessageBox::Ok, this);
        return;
    }

    // A customer given the category since the count keeps it.
    if (const DbResult<void> removed = CustomerCategoryStore::DeleteUnusedCategory(gblConnection(), name);
        !removed) {
        reportFailure(removed.errorText());
        return;
    }
    tboxKategori->clear();
    tboxBeskr->clear();
    // The list is read again only after a deletion that succeeded.
    fillList();
}

// Because of WA_DeleteOnClose, closing deletes the window, and the destructor clears the pointer
// for the next Show.
void frmKategori::cmdStäng_Click() { close(); }

void frmKategori::mnuStäng_Click() { close(); }

} // namespace klubbix
