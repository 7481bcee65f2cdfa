/*
 * Lets the user rename the auction selected in the main window's list. Open builds a new
 * parentless dialog on each call and runs Form_Load, which translates it, refits its size and
 * fills in the current name, before showing it. Saving trims the name and refuses an empty name,
 * an apostrophe, a database error or a name already in use, keeping the dialog open in each case.
 * Otherwise it renames the auction, reloads the main window's list and closes. Every close path
 * re-enables the main window, through closeEvent as well as the button handlers.
 */
#include "klubbix/main/frmChangeAuctionName.h"

#include "klubbix/main/frmStart.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/AuctionReads.h"
#include "shared/ui/TranslateForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace klubbix {

frmChangeAuctionName *frmChangeAuctionName::Open()
{
    // Each call makes a fresh dialog; WA_DeleteOnClose, set in the constructor, frees it on close.
    auto *dialog = new frmChangeAuctionName;
    dialog->Form_Load();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

frmChangeAuctionName::frmChangeAuctionName()
    // No parent: the main window is disabled while the dialog is open, and a
    // child would be disabled with it.
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmChangeAuctionName"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Nytt auktionsnamn..."));

    auto *grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Namn"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    tboxNewName = new QLineEdit(this);
    tboxNewName->setObjectName(QStringLiteral("tboxNewName"));
    tboxNewName->setMinimumWidth(260);
    cmdSpara = new QPushButton(QStringLiteral("Spara/stäng"), this);
    cmdSpara->setObjectName(QStringLiteral("cmdSpara"));
    cmdSpara->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("Stäng"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(tboxNewName, 0, 1, 1, 2);
    grid->addWidget(cmdSpara, 1, 1);
    grid->addWidget(Command1, 1, 2);
    connect(cmdSpara, &QPushButton::clicked, this, &frmChangeAuctionName::cmdSpara_Click);
    connect(Command1, &QPushButton::clicked, this, &frmChangeAuctionName::Command1_Click);
    // Fitted to the layout's hint; Form_Load fits it again once translation has changed the texts.
    setFixedSize(sizeHint());
}

void frmChangeAuctionName::Form_Load()
{
    TranslateForm(this);
    setFixedSize(sizeHint());
    // Without a main window the field starts empty.
    if (frmStart *main = frmStart::instance())
        tboxNewName->setText(main->SelectedAuctionName());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmChangeAuctionName::enableMainWindow()
{
    if (frmStart *main = frmStart::instance())
        main->setEnabled(true);
}

void frmChangeAuctionName::closeEvent(QCloseEvent *event)
{
    // Covers closing by the title bar as well as the close() calls of the buttons.
    enableMainWindow();
    QDialog::closeEvent(event);
}

void frmChangeAuctionName::Command1_Click()
{
    enableMainWindow();
    close();
}

void frmChangeAuctionName::cmdSpara_Click()
{
    frmStart *main = frmStart::instance();
    // With no main window or no selected auction the old name is empty: nothing is checked or
    // renamed, and the dialog just closes.
    const QString oldName = main ? main->SelectedAuctionName() : QString();
    if (!oldName.isEmpty()) {
        // The name is stored without blanks around it, so that the list and
        // every lookup by the listed name find the auction again.
        const QString newName = tboxNewName->text().trimmed();
        // A name of blanks only, such as "   ", trims to empty and is refused here.
        if (newName.isEmpty()) {
            MsgBox(Translate(QStringLiteral("Auktionen måste ha ett namn.")), QMessageBox::Information,
                   QStringLiteral("Namn saknas"), QMessageBox::Ok, this);
            return;
        }
        // Other programs rely on auction names without apostrophes.
        if (newName.contains(u'\'')) {
            MsgBox(Translate(QStringLiteral("Olovligt tecken har används: '")), QMessageBox::Critical, QString(),
                   QMessageBox::Ok, this);
            return;
        }
        // Names the database finds equal ignoring letter case (å, ä and ö
        // included) are taken, the auction's own name as well.
        const DbResult<qint64> taken = AuctionReads::CountAuctionsNamed(gblConnection(), newName);
        // On a database error the message shows the error text and the dialog stays open.
        if (!taken) {
            MsgBox(taken.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            return;
        }
        if (*taken != 0) {
            MsgBox(Translate(QStringLiteral("Det finns redan en auktion med detta namn!")), QMessageBox::Information,
                   QString(), QMessageBox::Ok, this);
            return;
        }
        // Reports and rolls back its own failures.
        RenameAuction(oldName, newName);
    }
    // Reloaded once RenameAuction returns, so the list shows what the database now holds.
    if (main)
        main->LaddaGamlaAuktioner();
    enableMainWindow();
    close();
}

} // namespace klubbix
