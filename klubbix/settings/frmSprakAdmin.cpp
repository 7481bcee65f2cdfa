// The dictionary editor: its window, the word list, saving and deleting
// words and the search for words the dictionary lacks.

#include "klubbix/settings/frmSprakAdmin.h"

#include "klubbix/settings/frmSprakLaggTill.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace klubbix {

// Set only by ShowModeless and cleared by finishClosing. Editors opened by ShowModal never appear
// here.
QPointer<frmSprakAdmin> frmSprakAdmin::instance_;

// Opens frmSprakLaggTill modally with the missing word already in its first box. The window lives
// on the stack and is destroyed when exec returns.
std::function<void(const QString &, QWidget *)> frmSprakAdmin::AddWordOpener = [](const QString &word,
                                                                                   QWidget *parent) {
    frmSprakLaggTill window(parent);
    window.tboxLANG_1->setText(word);
    window.exec();
};

// A non-native file dialog, so it is a real child widget that can be found by its object name. It
// returns the empty text when the user cancels or nothing is selected.
std::function<QString(QWidget *)> frmSprakAdmin::ImportFileChooser = [](QWidget *parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Excel dokument för Klubbix (*.xlsx *.xls)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
};

namespace {

// Sets the object name and hands the same widget back, so a widget can be created, named and
// stored in one expression.
template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// A named label; wrap is off unless asked for.
QLabel *Text(QWidget *parent, const char *name, const QString &text, bool wrap = false)
{
    auto *label = Named(new QLabel(text, parent), name);
    label->setWordWrap(wrap);
    return label;
}

} // namespace

// Creates the editor only when none is open, then shows it, raises it and activates it in every
// case, so a second call brings the existing window to the front instead of opening another.
frmSprakAdmin *frmSprakAdmin::ShowModeless(QWidget *parent)
{
    if (!instance_) {
        instance_ = new frmSprakAdmin(parent);
        instance_->setWindowModality(Qt::NonModal);
    }
    instance_->show();
    instance_->raise();
    instance_->activateWindow();
    return instance_;
}

// Each call builds a new editor and blocks in exec. finishClosing, connected to finished,
// schedules its deletion.
void frmSprakAdmin::ShowModal(QWidget *parent)
{
    QPointer<frmSprakAdmin> window = new frmSprakAdmin(parent);
    window->exec();
}

frmSprakAdmin *frmSprakAdmin::Instance() { return instance_; }

frmSprakAdmin::frmSprakAdmin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmSpråkAdmin"));
    setWindowTitle(QStringLiteral("Def. av språklista"));
    buildWindow();
    // finished drives finishClosing, which clears instance_ and deletes the window, or leaves the
    // deletion to a running search.
    connect(this, &QDialog::finished, this, &frmSprakAdmin::finishClosing);

    // 7725 x 7335 twips as designed, or more when the translated captions need it.
    Form_Load();
    // Form_Load has already translated the captions, so sizeHint reflects the translated texts.
    // expandedTo keeps at least 515×489, and the size is then fixed so the window cannot be
    // resized.
    resize(sizeHint().expandedTo(QSize(515, 489)));
    setFixedSize(size());
    // Centred on the primary screen's available area; without a primary screen the window stays
    // where Qt put it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSprakAdmin::buildWindow()
{
    Label12 = Text(this, "Label12", QStringLiteral("Språk-lista"));
    QFont heading = Label12->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label12->setFont(heading);
    Label11 = Text(this,
                   "Label11",
                   QStringLiteral("Denna funktion gör det möjligt att generera listor på flera olika språk. Nedan "
                                  "lägger du till det svenska ordet och dess översättning till resp. språk."),
                   true);
    auto *icon = Named(new QLabel(this), "Picture3");
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));

    List1 = Named(new QListWidget(this), "List1");
    List1->setMinimumWidth(150);
    // The list is watched for the Delete key in eventFilter.
    FitRowsToTallLetters(List1);
    List1->installEventFilter(this);
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    labAntalOrd = Text(this, "labAntalOrd", QStringLiteral("0"));

    Label6 = Text(this,
                  "Label6",
                  QStringLiteral("Lägg till nytt ord eller ändra befintlig genom att först välja det från listan. "
                                 "Konvertering till respektive språk görs först vid generering av listor då du "
                                 "väljer vilket språk du tänker generera listan för."),
                  true);
    Label1 = Text(this, "Label1", QStringLiteral("Svenska"));
    Label2 = Text(this, "Label2", QStringLiteral("Språk 1"));
    Label3 = Text(this, "Label3", QStringLiteral("Språk 2"));
    Label5 = Text(this, "Label5", QStringLiteral("Språk 3"));
    Label4 = Text(this, "Label4", QStringLiteral("Språk 4"));
    // Builds the five boxes in one loop, with each address in targets receiving its box. Every box
    // is capped at the store's word length. Box 0 (Swedish) is cleaned as a word when left, and
    // boxes 1 to 4 as translations.
    FocusTextBox **targets[] = {&tboxLANG_1, &tboxLANG_2, &tboxLANG_3, &tboxLANG_4, &tboxLANG_5};
    const char *names[] = {"tboxLANG_1", "tboxLANG_2", "tboxLANG_3", "tboxLANG_4", "tboxLANG_5"};
    for (int i = 0; i < 5; ++i) {
        auto *box = Named(new FocusTextBox(this), names[i]);
        box->setMaxLength(DictionaryStore::kWordLength);
        *targets[i] = box;
        if (i == 0)
            connect(box, &FocusTextBox::LostFocus, this, &frmSprakAdmin::tboxLANG_1_LostFocus);
        else
            connect(box, &FocusTextBox::LostFocus, this, [this, box] { CleanTranslationBox(box); });
    }

    Command1 = Named(new QPushButton(QStringLiteral("Spara"), this), "Command1");
    Command4 = Named(new QPushButton(QStringLiteral("Nytt ord"), this), "Command4");
    Command3 = Named(new QPushButton(QStringLiteral("Ta bort"), this), "Command3");
    Command2 = Named(new QPushButton(QStringLiteral("Stäng"), this), "Command2");
    connect(Command1, &QPushButton::clicked, this, &frmSprakAdmin::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmSprakAdmin::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &frmSprakAdmin::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSprakAdmin::Command2_Click);

    FrameSearch = Named(new QGroupBox(QStringLiteral("Sök efter odef. ord i systemtet"), this), "FrameSearch");
    Command5 = Named(new QPushButton(QStringLiteral("Sök"), FrameSearch), "Command5");
    Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ProgressBar1 = Named(new QProgressBar(FrameSearch), "ProgressBar1");
    ProgressBar1->setEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    labProgressbar = Text(FrameSearch, "labProgressbar", QString());
    connect(Command5, &QPushButton::clicked, this, &frmSprakAdmin::Command5_Click);

    FrameImport = Named(new QGroupBox(QStringLiteral("Importera ordlista från Excel"), this), "FrameImport");
    Command6 = Named(new QPushButton(QStringLiteral("Starta..."), FrameImport), "Command6");
    labImport = Text(FrameImport, "labImport", QStringLiteral("..."));
    Picture9 = Named(new ClickLabel(FrameImport), "Picture9");
    Picture9->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    Picture9->setCursor(Qt::PointingHandCursor);
    connect(Command6, &QPushButton::clicked, this, &frmSprakAdmin::Command6_Click);
    connect(Picture9, &ClickLabel::clicked, this, &frmSprakAdmin::Picture9_Click);

    FrameExport = Named(new QGroupBox(QStringLiteral("Exportera ordlista till Excel"), this), "FrameExport");
    Command7 = Named(new QPushButton(QStringLiteral("Starta"), FrameExport), "Command7");
    labExport = Text(FrameExport, "labExport", QStringLiteral("..."));
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });

    // Enter in a box neither saves nor closes: only the buttons do.
    for (QPushButton *button : {Command1, Command2, Command3, Command4, Command5, Command6, Command7}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // --- Layout ---------------------------------------------------------------
    auto *top = new QHBoxLayout;
    auto *intro = new QVBoxLayout;
    intro->addWidget(Label12);
    intro->addWidget(Label11);
    top->addLayout(intro, 1);
    top->addWidget(icon, 0, Qt::AlignTop);

    auto *left = new QVBoxLayout;
    left->addWidget(List1, 1);
    left->addWidget(labAntalOrd);

    auto *fields = new QGridLayout;
    // The rows pair Label5 with tboxLANG_4 and Label4 with tboxLANG_5. Command1_Click uses the
    // same label order when it names stale fields.
    const QList<QPair<QLabel *, FocusTextBox *>> rows = {
        {Label1, tboxLANG_1}, {Label2, tboxLANG_2}, {Label3, tboxLANG_3}, {Label5, tboxLANG_4}, {Label4, tboxLANG_5}};
    for (int r = 0; r < rows.size(); ++r) {
        fields->addWidget(rows[r].first, r, 0);
        fields->addWidget(rows[r].second, r, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command4);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Command2);

    auto *search = new QGridLayout(FrameSearch);
    search->addWidget(Command5, 0, 0);
    search->addWidget(ProgressBar1, 0, 1);
    search->addWidget(labProgressbar, 1, 0, 1, 2);

    auto *import = new QHBoxLayout(FrameImport);
    import->addWidget(Command6);
    import->addWidget(labImport, 1);
    import->addWidget(Picture9);

    auto *exportLayout = new QHBoxLayout(FrameExport);
    exportLayout->addWidget(Command7);
    exportLayout->addWidget(labExport, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(Label6);
    right->addLayout(fields);
    right->addLayout(buttons);
    right->addWidget(FrameSearch);
    right->addWidget(FrameImport);
    right->addWidget(FrameExport);
    right->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
}

// The boxes in storage order: index 0 is the Swedish word and 1 to 4 are the translations,
// matching DictionaryRow::texts.
QList<FocusTextBox *> frmSprakAdmin::boxes() const
{
    return {tboxLANG_1, tboxLANG_2, tboxLANG_3, tboxLANG_4, tboxLANG_5};
}

// Also forgets shown_, so the next save has no stored word to compare with.
void frmSprakAdmin::clearBoxes()
{
    for (FocusTextBox *box : boxes())
        box->clear();
    shown_.reset();
}

// Records the row as shown_, which is what SaveWord compares against on the next save.
void frmSprakAdmin::showWord(const DictionaryRow &stored)
{
    for (int i = 0; i < 5; ++i)
        boxes()[i]->setText(stored.texts[size_t(i)]);
    shown_ = stored;
}

void frmSprakAdmin::Form_Load()
{
    TranslateForm(this);
    LoadSvenska();
}

// Empties the list, the boxes and the count before reading. After a failure the list therefore
// stays empty with a count of 0, and shown_ is always reset.
bool frmSprakAdmin::LoadSvenska()
{
    List1->clear();
    clearBoxes();
    labAntalOrd->setText(QStringLiteral("0"));
    const DbResult<QStringList> words = DictionaryStore::ReadWords(gblConnection());
    if (!words) {
        MsgBox(words.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return false;
    }
    List1->addItems(*words);
    // The count follows the translated prefix, for example "Antal ord i ordlista: 42" for 42
    // words.
    labAntalOrd->setText(Translate(QStringLiteral("Antal ord i ordlista:")) + u' ' + QString::number(words->size()));
    return true;
}

void frmSprakAdmin::List1_Click()
{
    // Returns without doing anything when no line is current.
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const DbResult<std::optional<DictionaryRow>> row = DictionaryStore::ReadWord(gblConnection(), item->text());
    if (!row) {
        MsgBox(row.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // A word removed elsewhere meanwhile leaves the boxes as they were.
    if (!row->has_value())
        return;
    showWord(**row);
}

void frmSprakAdmin::tboxLANG_1_LostFocus()
{
    const QString clean = DictionaryStore::CleanWord(tboxLANG_1->text());
    // Sets the text only when cleaning changed it.
    if (clean != tboxLANG_1->text())
        tboxLANG_1->setText(clean);
}

void frmSprakAdmin::CleanTranslationBox(FocusTextBox *box)
{
    const QString clean = DictionaryStore::CleanTranslation(box->text());
    if (clean != box->text())
        box->setText(clean);
}

void frmSprakAdmin::Command1_Click()
{
    // Cleaned again: the box typed in last may never have been left.
    tboxLANG_1_LostFocus();
    for (FocusTextBox *box : {tboxLANG_2, tboxLANG_3, tboxLANG_4, tboxLANG_5})
        CleanTranslationBox(box);
    // With an empty Swedish word after cleaning, nothing is saved and no message is shown.
    if (tboxLANG_1->text().isEmpty())
        return;
    DictionaryRow row;
    for (int i = 0; i < 5; ++i)
        row.texts[i] = boxes()[i]->text();
    // shown_ carries the stored state of the word last shown, or nothing after "Nytt ord" or a
    // reload. SaveWord reports how the stored row compared with it.
    const DbResult<DictionaryStore::WordSave> saved = DictionaryStore::SaveWord(gblConnection(), row, shown_);
    if (!saved) {
        MsgBox(saved.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    if (saved->outcome == DictionaryStore::Saved::Stale) {
        // In box order, so stale.index picks the caption of the box whose stored text differs; the
        // message lists each such caption with the stored text.
        const QLabel *labels[5] = {Label1, Label2, Label3, Label5, Label4};
        QList<StoredField> fields;
        for (const DictionaryStore::StaleTranslation &stale : saved->stale)
            fields << StoredField{labels[stale.index]->text(), stale.stored};
        MsgBox(ChangedElsewhereText(EditedRow::DictionaryWord, fields), QMessageBox::Information, QString(),
               QMessageBox::Ok, this);
        // Rereads and shows the stored word, which also makes it the new shown_; a read failure or
        // a vanished word leaves the boxes as typed.
        const DbResult<std::optional<DictionaryRow>> stored = DictionaryStore::ReadWord(gblConnection(), row.texts[0]);
        if (stored && *stored)
            showWord(**stored);
        return;
    }
    if (saved->outcome == DictionaryStore::Saved::Several) {
        // Nothing written: the boxes keep what was typed.
        MsgBox(SeveralRowsText(EditedRow::DictionaryWord), QMessageBox::Critical, QString(), QMessageBox::Ok, this);
        return;
    }
    // For a word deleted elsewhere, a message is shown first, then the reload follows as for a
    // normal save.
    if (saved->outcome == DictionaryStore::Saved::Gone)
        MsgBox(DeletedElsewhereText(EditedRow::DictionaryWord), QMessageBox::Information, QString(),
               QMessageBox::Ok, this);
    // The reload empties the boxes and shown_, and focus returns to the Swedish box for the next
    // word.
    LoadSvenska();
    tboxLANG_1->setFocus();
}

void frmSprakAdmin::Command3_Click()
{
    // Deletes by whatever the Swedish box holds, which is not necessarily the selected line. The
    // count removed is not used, so deleting nothing still reloads the list.
    const DbResult<qint64> removed = DictionaryStore::DeleteWord(gblConnection(), tboxLANG_1->text());
    if (!removed) {
        MsgBox(removed.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    LoadSvenska();
}

void frmSprakAdmin::Command4_Click()
{
    clearBoxes();
    tboxLANG_1->setFocus();
}

void frmSprakAdmin::Command2_Click() { close(); }

bool frmSprakAdmin::eventFilter(QObject *watched, QEvent *event)
{
    // Only Delete pressed in the list is taken and consumed. Every other event goes on to the base
    // class.
    if (watched == List1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        Command3_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// While a search runs, deleting the window would destroy the object whose loop is still running.
// Instead the stop flag is set and Command5_Click deletes the window when it returns.
void frmSprakAdmin::finishClosing()
{
    closed_ = true;
    if (instance_ == this)
        instance_ = nullptr;
    // A running search notices the stop after its current step and deletes
    // the window when it has returned.
    if (searching_)
        stopSearch_ = true;
    else
        deleteLater();
}

void frmSprakAdmin::Command5_Click()
{
    // A second press while a search runs, possible during processEvents or a message box, is
    // ignored.
    if (searching_)
        return;
    const DbResult<QStringList> descriptions = ObjectStore::ReadDistinctDescriptions(gblConnection());
    if (!descriptions) {
        MsgBox(descriptions.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    searching_ = true;
    stopSearch_ = false;
    // The range is clamped because QProgressBar takes an int while the description count is a
    // qsizetype.
    ProgressBar1->setRange(0, int(qMin<qsizetype>(descriptions->size(), INT_MAX)));
    ProgressBar1->setValue(0);
    labProgressbar->setText(QStringLiteral("Hittat ") + QString::number(descriptions->size()) +
                            QStringLiteral(" unika beskrivningar"));
    ProgressBar1->setEnabled(true);
    // Lets the enabled bar and the count show before the first lookup.
    QApplication::processEvents();

    // One lookup object serves the whole search. The wait cursor is held in an optional so it can
    // be dropped around each message box and put back afterwards.
    DictionaryStore::WordLookup lookup(gblConnection());
    std::optional<WaitCursor> busy(std::in_place);
    bool failed = false;
    for (const QString &description : *descriptions) {
        // Splits on single spaces, so "Röd  stol" gives "Röd", an empty piece and "stol". The
        // empty piece and anything IsSwedishNumber accepts are skipped.
        const QStringList pieces = description.split(u' ');
        for (const QString &piece : pieces) {
            const QString word = piece.trimmed();
            if (word.isEmpty() || IsSwedishNumber(word))
                continue;
            const DbResult<bool> known = lookup.contains(word);
            // A lookup failure stops the whole search after showing the error; failed marks it so
            // the outer loop breaks too.
            if (!known) {
                busy.reset();
                MsgBox(known.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
                failed = true;
                break;
            }
            if (*known)
                continue;
            busy.reset();
            const auto answer = MsgBox(QStringLiteral("Ordet \"") + word +
                                           QStringLiteral("\" saknas i ordlistan. Vill du lägga till ordet?"),
                                       QMessageBox::NoIcon, QString(),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
            // Yes opens the add-word window for the word, and No goes on to the next word. Cancel,
            // or any other way of dismissing the box, stops the search.
            if (answer == QMessageBox::Yes && AddWordOpener)
                AddWordOpener(word, this);
            else if (answer != QMessageBox::Yes && answer != QMessageBox::No)
                stopSearch_ = true;
            // Also catches a close during the message box or the add-word window, since
            // finishClosing sets stopSearch_.
            if (stopSearch_)
                break;
            busy.emplace();
        }
        if (failed || stopSearch_)
            break;
        // The bar counts descriptions, not words, so it reaches its maximum only when every
        // description has been checked.
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Lets the bar repaint and the window be closed between descriptions.
        QApplication::processEvents();
        if (stopSearch_)
            break;
    }
    // The cursor is dropped and searching_ cleared on every exit path before deciding whether the
    // window must be deleted.
    busy.reset();
    searching_ = false;
    // After a failure the bar and its label keep their last state.
    if (!failed) {
        ProgressBar1->setEnabled(false);
        ProgressBar1->setValue(0);
        labProgressbar->clear();
    }
    // The window was closed during the search. finishClosing left the deletion to here so that the
    // loop above never ran on a deleted object.
    if (closed_)
        deleteLater();
}

} // namespace klubbix
