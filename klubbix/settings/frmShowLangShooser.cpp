#include "klubbix/settings/frmShowLangShooser.h"

#include "klubbix/main/frmSplash.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace klubbix {

frmShowLangShooser::frmShowLangShooser(frmSplash *splash)
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , splash_(splash)
{
    setObjectName(QStringLiteral("frmShowLangShooser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Choose language"));

    Label1 = new QLabel(QStringLiteral("- Choose system language."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("- Välj systemspråk."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The user may type, but only a name chosen from the list counts.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    FitRowsToTallLetters(Combo1);
    Command1 = new QPushButton(QStringLiteral("Save/Spara"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmShowLangShooser::Command1_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Combo1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    setFixedWidth(260);
    setFixedHeight(sizeHint().height());

    Form_Load();

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmShowLangShooser::Form_Load()
{
    // A missing lang.sav gives an empty list: the user can only close the
    // window, which ends the program.
    Combo1->addItems(GetLanguageNames());
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
}

void frmShowLangShooser::Command1_Click()
{
    // Text typed without choosing it from the list is no choice.
    const int index = Combo1->currentIndex();
    if (index < 0 || Combo1->currentText() != Combo1->itemText(index)) {
        MsgBox(QStringLiteral("Choose a language!"), QMessageBox::Information, QString(), QMessageBox::Ok, this);
        return;
    }
    gblLanguageIndex = qint16(index + 1);
    gblSettings.LanguageIndex = qint16(index + 1);
    SaveSettings();
    if (splash_) {
        splash_->show();
        splash_->Timer1->start();
    }
    LoadTranslations();
    chosen_ = true;
    close();
}

void frmShowLangShooser::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closed without a choice: the start cannot go on, so the program ends
    // instead of staying behind without a window.
    if (!chosen_ && splash_)
        splash_->LanguageChooserClosed();
}

} // namespace klubbix
