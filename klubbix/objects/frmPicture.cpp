/*
 * Shows the picture file of one object in a white dialog with a two-panel status bar.
 * ObjectPicturePath turns the shown number into a path under the program folder's img folder.
 * Form_Load, run once from exec, loads that file and fits the picture label and the window to the
 * image, or on any failure hides the label and writes the reason into panel 1. Panel 2 shows the
 * picture label's size and is refreshed on load and on every resize, while placeStatusBar keeps
 * the bar on the bottom edge, over the picture.
 */
#include "klubbix/objects/frmPicture.h"

#include "platform/core/ProgramFolder.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QStatusBar>

#include <optional>

namespace klubbix {

namespace {

// Designed size of the window and of the picture box, in twips.
constexpr int kWidthTwips = 11235;
constexpr int kHeightTwips = 7290;
constexpr int kPictureHeightTwips = 4935;

QLabel *panelLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Paths and error texts are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Two steps can give the empty path: text that ParseObjectNumber rejects and a number for which
// ObjectFileName gives no name. Form_Load reports either one as a missing picture name.
QString ObjectPicturePath(const QString &shownNumber)
{
    const std::optional<double> number = ParseObjectNumber(shownNumber);
    if (!number)
        return {};
    const QString name = ObjectFileName(*number, u".gif");
    if (name.isEmpty())
        return {};
    return ProgramFolder() + QStringLiteral("/img/") + name;
}

frmPicture::frmPicture(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPicture"));
    // A sizable tool window without minimise and maximise buttons, kept out
    // of the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Bild"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(white);
    // Picture1 is placed by hand, not in a layout, so Form_Load's resizes alone set its size and
    // the window's.
    Picture1->setGeometry(0, 0, Px(kWidthTwips), Px(kPictureHeightTwips));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    panels_[0] = panelLabel(StatusBar1, "Panel1");
    panels_[1] = panelLabel(StatusBar1, "Panel2");
    StatusBar1->addWidget(panels_[0], 1);
    StatusBar1->addPermanentWidget(panels_[1]);
    // The bar lies along the bottom edge, over the picture's lowest part.
    StatusBar1->raise();

    resize(Px(kWidthTwips), Px(kHeightTwips));
    placeStatusBar();
}

QLabel *frmPicture::StatusPanel(int panel) const
{
    // Panels are counted from 1; any other number, such as 0 or 3, gives nullptr.
    return panel >= 1 && panel <= 2 ? panels_[panel - 1] : nullptr;
}

int frmPicture::exec()
{
    // The load runs before QDialog::exec, so the window already has the picture's size when it
    // first appears.
    if (!loaded_)
        Form_Load();
    return QDialog::exec();
}

void frmPicture::Form_Load()
{
    loaded_ = true;
    TranslateForm(this);

    // On failure the window keeps the size set in the constructor, and panel 2 still reports the
    // size of the hidden picture box.
    auto fail = [this](const QString &why) {
        Picture1->hide();
        panels_[0]->setText(why);
        Form_Resize();
    };

    const QString path = ObjectPicturePath(imgNr);
    if (path.isEmpty())
        return fail(Translate(QStringLiteral("Bildnamn saknas för objektnummer")) + QStringLiteral(": ") + imgNr);
    // A missing file and a file that exists but does not decode get separate messages, each naming
    // the path.
    if (!QFileInfo(path).isFile())
        return fail(Translate(QStringLiteral("Bildfilen finns inte")) + QStringLiteral(": ") + path);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return fail(Translate(QStringLiteral("Bildfilen kan inte visas")) + QStringLiteral(": ") + path);

    // Only after a successful decode is the pixmap set and the box sized to the image, so the
    // window fits the picture exactly.
    Picture1->setPixmap(QPixmap::fromImage(image));
    Picture1->resize(image.size());
    Picture1->show();
    panels_[0]->setText(path);
    // The window takes the picture's size.
    resize(Picture1->size());
    placeStatusBar();
    Form_Resize();
}

void frmPicture::Form_Resize()
{
    panels_[1]->setText(QStringLiteral("Width ") + QString::number(Picture1->width()) + QStringLiteral("px, Height ")
                        + QString::number(Picture1->height()) + QStringLiteral("px"));
}

void frmPicture::placeStatusBar()
{
    const int barHeight = StatusBar1->sizeHint().height();
    // The bar is laid over the bottom strip of the window, sized to its own size hint.
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
}

void frmPicture::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first; the bar is then placed from the new size and panel 2 is
    // rewritten.
    QDialog::resizeEvent(event);
    placeStatusBar();
    Form_Resize();
}

} // namespace klubbix
