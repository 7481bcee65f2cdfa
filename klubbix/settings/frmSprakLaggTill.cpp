/*
 * Builds the add-word dialog: a disabled, bold box for the Swedish word above four translation
 * boxes, each limited to the dictionary word length, with "Spara" and "Stäng" buttons. Apostrophes
 * are stripped from a translation box when it loses focus and again from all four on "Spara",
 * which then stores the five texts through DictionaryStore::InsertWord and accepts the dialog. The
 * constructor runs Form_Load before sizing, then fixes the size and centres the window.
 */
#include "klubbix/settings/frmSprakLaggTill.h"

#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/TranslateForm.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace klubbix {

frmSprakLaggTill::frmSprakLaggTill(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmSpråkLäggTill"));
    setWindowTitle(QStringLiteral("Lägg till ord i ordlista"));

    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Svenska"));
    Label2 = label("Label2", QStringLiteral("Språk 1"));
    Label3 = label("Label3", QStringLiteral("Språk 2"));
    Label5 = label("Label5", QStringLiteral("Språk 3"));
    Label4 = label("Label4", QStringLiteral("Språk 4"));

    tboxLANG_1 = new QLineEdit(this);
    tboxLANG_1->setObjectName(QStringLiteral("tboxLANG_1"));
    tboxLANG_1->setEnabled(false);
    QFont bold = tboxLANG_1->font();
    bold.setBold(true);
    tboxLANG_1->setFont(bold);
    QPalette menuColour = tboxLANG_1->palette();
    // The disabled box's base takes the window colour, so the Swedish word shows on the window
    // background.
    menuColour.setColor(QPalette::Disabled, QPalette::Base, menuColour.color(QPalette::Window));
    tboxLANG_1->setPalette(menuColour);

    FocusTextBox **boxes[] = {&tboxLANG_2, &tboxLANG_3, &tboxLANG_4, &tboxLANG_5};
    const char *names[] = {"tboxLANG_2", "tboxLANG_3", "tboxLANG_4", "tboxLANG_5"};
    for (int i = 0; i < 4; ++i) {
        auto *box = new FocusTextBox(this);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setMaxLength(DictionaryStore::kWordLength);
        // The lambda captures its own box, so leaving one box cleans only that box's text.
        connect(box, &FocusTextBox::LostFocus, this, [box] { RemoveApostrophes(box); });
        *boxes[i] = box;
    }

    Command1 = new QPushButton(QStringLiteral("Spara"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Stäng"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Enter in a box neither stores nor closes: only the buttons do.
    for (QPushButton *button : {Command1, Command2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(Command1, &QPushButton::clicked, this, &frmSprakLaggTill::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSprakLaggTill::Command2_Click);

    auto *grid = new QGridLayout;
    // Label5 ("Språk 3") sits beside tboxLANG_4 and Label4 ("Språk 4") beside tboxLANG_5, so the
    // captions run in column order even though the label names do not.
    const QList<QPair<QLabel *, QLineEdit *>> rows = {{Label1, tboxLANG_1}, {Label2, tboxLANG_2},
                                                      {Label3, tboxLANG_3}, {Label5, tboxLANG_4},
                                                      {Label4, tboxLANG_5}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(tboxLANG_2, tboxLANG_3);
    setTabOrder(tboxLANG_3, tboxLANG_4);
    setTabOrder(tboxLANG_4, tboxLANG_5);
    setTabOrder(tboxLANG_5, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, tboxLANG_1);

    // Translation runs before sizing so that sizeHint measures the translated captions.
    Form_Load();

    // 3690 x 2340 twips as designed, or more when the translated captions need it.
    resize(sizeHint().expandedTo(QSize(246, 156)));
    // Locks the window at the size just chosen; from here on it cannot be resized.
    setFixedSize(size());
    // Centres on the primary screen's available area; without a primary screen the window keeps
    // the position Qt gives it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSprakLaggTill::Form_Load() { TranslateForm(this); }

void frmSprakLaggTill::RemoveApostrophes(QLineEdit *box)
{
    // The check skips setText when there is nothing to remove, since setText would reset the box's
    // cursor and undo history.
    if (box->text().contains(u'\''))
        box->setText(box->text().remove(u'\''));
}

void frmSprakLaggTill::Command1_Click()
{
    // The translations lose their apostrophes as when their boxes are left,
    // also when the last one typed in was never left.
    for (QLineEdit *box : {tboxLANG_2, tboxLANG_3, tboxLANG_4, tboxLANG_5})
        RemoveApostrophes(box);

    DictionaryRow row;
    const QLineEdit *boxes[5] = {tboxLANG_1, tboxLANG_2, tboxLANG_3, tboxLANG_4, tboxLANG_5};
    for (size_t i = 0; i < 5; ++i)
        row.texts[i] = boxes[i]->text();
    // tboxLANG_1 is stored as the caller set it; only the translations were cleaned above.
    if (const DbResult<void> stored = DictionaryStore::InsertWord(gblConnection(), row); !stored)
        MsgBox(stored.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    // accept runs after a failure message too, so exec returns Accepted either way and its result
    // does not tell whether the row was stored.
    accept();
}

void frmSprakLaggTill::Command2_Click() { reject(); }

} // namespace klubbix
