/*
 * Step 1 of the wizard: a fixed-size window listing the auctions read from the database, with
 * Info, Next and Cancel buttons. The constructor only builds the widgets. Form_Load must follow to
 * translate the window and fill the list, and it ends the program when there is nothing to choose.
 * Next stores the chosen auction in gblCurrentAuction, opens step 2 with this window as its step
 * 1, and hides. The window is only hidden, not deleted, so step 2's Back can show it again. Cancel
 * and closing the window both end the program.
 */
#include "webpublish/pageron/frm1.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ResultPageReads.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/TranslateForm.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frm2.h"
#include "webpublish/pageron/frmAboutBox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pageron {

frm1::frm1(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    // The program's first window: the manifest step runs before its load.
    EnsureManifestFile();

    setObjectName(QStringLiteral("frm1"));
    setWindowTitle(QStringLiteral("Pageron"));
    setWindowIcon(ProgramIcon());
    // Every step window has this same fixed size.
    setFixedSize(kStepWidth, kStepHeight);

    auto *prompt = new QLabel(QStringLiteral("Ange nedan vilken auktion du vill basera HTML-sidan från..."), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    lstGammalAuktion = new QListWidget(this);
    lstGammalAuktion->setObjectName(QStringLiteral("lstGammalAuktion"));
    FitRowsToTallLetters(lstGammalAuktion);
    cmdInfo = new QPushButton(QStringLiteral("Info"), this);
    cmdInfo->setObjectName(QStringLiteral("cmdInfo"));
    cmdNext = new QPushButton(QStringLiteral("Nästa >>"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    // As the default button, Next is pressed by Enter.
    cmdNext->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdInfo);
    buttons->addStretch();
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdCancel);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addWidget(prompt);
    body->addWidget(lstGammalAuktion, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeBanner(this, QStringLiteral("Steg 1(4)"),
                                 QStringLiteral("Denna guid kommer att skapa en HTML sida över inlagda objekt "
                                                "tillhörande en specifik auktion. Du kan sedan publicera denna "
                                                "HTML-sida på Internet före en auktion.")));
    layout->addLayout(body, 1);
    CentreOnScreen(this);

    connect(cmdNext, &QPushButton::clicked, this, &frm1::cmdNext_Click);
    // cmdNext_Click takes no argument, so the double-clicked item is ignored and the current item
    // is read instead.
    connect(lstGammalAuktion, &QListWidget::itemDoubleClicked, this, &frm1::cmdNext_Click);
    connect(cmdInfo, &QPushButton::clicked, this, &frm1::cmdInfo_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frm1::cmdCancel_Click);
}

bool frm1::Form_Load()
{
    TranslateForm(this);
    const DbResult<QStringList> names = ResultPageReads::ReadAuctionNamesNewestFirst(gblConnection());
    // A failed read shows its error text and ends with code 1. An empty list shows an information
    // box and ends with code 0. In both cases false tells the caller not to show the window.
    if (!names) {
        MsgBox(names.errorText(), QMessageBox::Critical, QStringLiteral("Fel"));
        EndProgram(1);
        return false;
    }
    if (names->isEmpty()) {
        MsgBox(QStringLiteral("Det finns för tillfället inga auktioner i databasen. Skapa en auktion i Klubbix och "
                              "försök igen."),
               QMessageBox::Information, QStringLiteral("Auktioner saknas"));
        EndProgram(0);
        return false;
    }
    lstGammalAuktion->addItems(*names);
    // Selecting the first row, the newest auction, lets Next work without a click.
    lstGammalAuktion->setCurrentRow(0);
    return true;
}

void frm1::cmdNext_Click()
{
    QListWidgetItem *item = lstGammalAuktion->currentItem();
    // Without a current item, Next does nothing.
    if (!item)
        return;
    gblCurrentAuction = item->text();
    // The step 2 window has no Qt parent and removes itself when left. Form_Load runs before show.
    // Text1 is filled afterwards, so the auction name becomes the proposed file name.
    auto *step2 = new frm2(this);
    step2->Form_Load();
    step2->show();
    step2->Text1->setText(gblCurrentAuction);
    hide();
}

void frm1::cmdInfo_Click()
{
    // Each click makes a new about box with no parent. It is placed 8 pixels to the right of this
    // window's top-right frame corner.
    auto *about = new frmAboutBox();
    about->Form_Load();
    about->move(frameGeometry().topRight() + QPoint(8, 0));
    about->show();
}

void frm1::cmdCancel_Click()
{
    EndProgram(0);
}

void frm1::closeEvent(QCloseEvent *event)
{
    // Closing this window by its title bar ends the whole program, the same as Avbryt.
    event->accept();
    EndProgram(0);
}

} // namespace pageron
