/*
 * Builds the fixed-size about dialog from twip positions converted with Px: the splash picture
 * fills the whole window, with the program icon, the version label, the host of the program's web
 * address and an Ok button on top. Open keeps at most one box, shown without blocking, through a
 * QPointer that falls to null once the box, set to delete itself on close, is deleted; Existing
 * reads the same pointer.
 */
#include "klubbix/main/frmAboutBox.h"

#include "klubbix/main/NewsSite.h"
#include "klubbix/main/Pictures.h"
#include "shared/data/modCheckVersions.h"
#include "platform/ui/Twips.h"
#include "shared/ui/WindowLabels.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace klubbix {

QPointer<frmAboutBox> frmAboutBox::instance_;

namespace {

constexpr int kWidthTwips = 6315;
constexpr int kHeightTwips = 5175;

} // namespace

frmAboutBox::frmAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAboutBox"));
    setWindowTitle(QStringLiteral("Om Klubbix"));
    // A fixed border without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Example: 6315 twips give (6315 + 7) / 15 = 421 pixels wide, and 5175 give 345 high.
    setFixedSize(Px(kWidthTwips), Px(kHeightTwips));

    auto *background = NewLabel(this, "Picture1", QString());
    // Drawn after setFixedSize so the picture matches the final window size.
    background->setPixmap(SplashPixmap(width(), height()));
    background->setGeometry(rect());

    auto *icon = NewLabel(this, "Image1", QString());
    icon->setPixmap(PicturePixmap(Picture::Auctions, 32));
    icon->setGeometry(Px(240), Px(3000), 32, 32);

    lblVersion = NewLabel(this, "lblVersion", QStringLiteral("Version"));
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPointSizeF(9.75);
    versionFont.setBold(true);
    lblVersion->setFont(versionFont);
    lblVersion->move(Px(2600), Px(3050));
    lblVersion->adjustSize();

    Label3 = NewLabel(this, "Label3", QUrl(QString::fromLatin1(kKlubbixWebSite)).host());
    Label3->move(Px(2600), Px(3400));
    Label3->adjustSize();

    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Placed from the bottom-right corner: x = Px(4715) = 314, y = Px(4475) = 298, 87 by 27
    // pixels.
    cmdOK->setGeometry(Px(kWidthTwips - 1600), Px(kHeightTwips - 700), Px(1300), Px(400));
    // Enter presses it as the default button; Esc closes the dialog the same
    // way (QDialog's reject).
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAboutBox::cmdOK_Click);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Called here, so a box made directly with the constructor also shows the version.
    Form_Load();
}

frmAboutBox::~frmAboutBox() = default;

frmAboutBox *frmAboutBox::Open()
{
    if (!instance_) {
        instance_ = new frmAboutBox();
        instance_->setAttribute(Qt::WA_DeleteOnClose);
    }
    instance_->show();
    instance_->raise();
    instance_->activateWindow();
    return instance_;
}

frmAboutBox *frmAboutBox::Existing()
{
    return instance_;
}

void frmAboutBox::Form_Load()
{
    lblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
    lblVersion->adjustSize();
}

void frmAboutBox::cmdOK_Click()
{
    close();
}

} // namespace klubbix
