/*
 * Builds the finish page of the FTP publisher: a header band with the title, a text saying the
 * upload went through, a link line that Form_Load fills in, and a row of buttons where only
 * "Avsluta" acts. The constructor lays out the widgets, and Form_Load must follow it to set the
 * caption and the link texts and to centre the page. Both "Avsluta" and closing the window end the
 * program with code 0, and the page deletes itself when closed.
 */
#include "webpublish/ftp/frmFinish.h"

#include "shared/ui/ProgramEnd.h"
#include "platform/ui/Twips.h"
#include "webpublish/ftp/HeaderBand.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace klubbixftp {

namespace {
// Where news and updates of the programs are published.
constexpr const char *kMakerAddress = "www.klubbix.se";
} // namespace

// CustomizeWindowHint with only the title and close hints leaves out the minimize and maximize
// buttons; with setFixedSize below, the page cannot be resized.
frmFinish::frmFinish(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmFinish"));
    // Deleted on close, so the QPointer that frmFTP keeps to this page turns null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(8220), Px(6570));

    Label1 = new QLabel(QStringLiteral("Publicering är nu klar"));
    QFont big = Label1->font();
    // The title is drawn larger than the body text: 13.5 points.
    big.setPointSizeF(13.5);
    Label1->setFont(big);

    Label4 = new QLabel(QStringLiteral("Du har utan problem överför all data till din ISP och du bör kunna se dina "
                                       "ändringar på Internet direkt."),
                        this);
    Label4->setWordWrap(true);
    labLinkText = new QLabel(this);
    labLink = new QLabel(this);
    QFont bold = labLink->font();
    bold.setBold(true);
    labLink->setFont(bold);
    // The address is only drawn bold and blue like a link; no click handler is connected to it.
    QPalette blue = labLink->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    labLink->setPalette(blue);

    // Two horizontal lines two pixels apart form a double rule above the buttons.
    auto *line1 = new QFrame(this);
    line1->setFrameShape(QFrame::HLine);
    auto *line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);

    cmdShowLog = new QPushButton(QStringLiteral("Visa log"), this);
    // Disabled here and, like "Starta överföring", given no click handler: "Avsluta" is the only
    // button that acts.
    cmdShowLog->setEnabled(false);
    cmdStart = new QPushButton(QStringLiteral("Starta överföring"), this);
    cmdStart->setEnabled(false);
    cmdPrev = new QPushButton(QStringLiteral("Avsluta"), this);
    cmdPrev->setObjectName(QStringLiteral("cmdPrev"));
    connect(cmdPrev, &QPushButton::clicked, this, [] { EndProgram(0); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdShowLog);
    // The stretch keeps "Visa log" on the left and pushes the other two buttons to the right.
    buttons->addStretch(1);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdPrev);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(Px(360), Px(240), Px(360), Px(240));
    body->addWidget(Label4);
    body->addSpacing(Px(240));
    body->addWidget(labLinkText);
    body->addWidget(labLink);
    body->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    // No side or top margins, so the header band spans the full width of the page.
    layout->setContentsMargins(0, 0, 0, Px(120));
    layout->setSpacing(0);
    layout->addWidget(MakeHeaderBand(Label1, this));
    // Stretch factor 1: the body takes any extra height, which keeps the rules and buttons at the
    // bottom.
    layout->addLayout(body, 1);
    layout->addWidget(line1);
    layout->addSpacing(2);
    layout->addWidget(line2);
    layout->addSpacing(Px(120));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(Px(240), 0, Px(240), 0);
    buttonRow->addLayout(buttons);
    layout->addLayout(buttonRow);
}

void frmFinish::Form_Load()
{
    setWindowTitle(QString::fromLatin1(kProductName));
    labLinkText->setText(QStringLiteral("Senaste nyher och uppdaterngar hittar du här:"));
    labLink->setText(QString::fromLatin1(kMakerAddress));
    // rect() is the fixed size set in the constructor, so centring works before the page is shown.
    // When there is no screen, the page is not moved.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmFinish::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The close is accepted, so WA_DeleteOnClose deletes the page, and the program ends with code
    // 0, just as "Avsluta" does.
    EndProgram(0);
}

} // namespace klubbixftp
