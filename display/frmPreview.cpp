#include "display/frmPreview.h"

#include "display/Colours.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "platform/ui/Twips.h"

#include "platform/core/ProgramFolder.h"

#include <QImageReader>
#include <QLabel>

#include <algorithm>

namespace display {

frmPreview::frmPreview()
    : PanelScreen(QStringLiteral("frmPreview"), 1000, 14040, 10155)
{
    Shape5 = PanelShape(this, QStringLiteral("Shape5"), 120, 120, 10815, 315);
    Shape4 = PanelShape(this, QStringLiteral("Shape4"), 0, 420, 13920, 1995);
    Label31 = PanelLabel(this, QStringLiteral("Label31"), 12, 240, 120, 7935, 315, QStringLiteral("Aktuellt objekt x av xxx"),
                   QStringLiteral("MS Sans Serif"));
    Label2 = PanelLabel(this, QStringLiteral("Label2"), 48, 60, 360, 4575, 1635, QStringLiteral("#22,2"));
    Label6 = PanelLabel(this, QStringLiteral("Label6"), 36, 3075, 480, 5535, 795, QStringLiteral("#6"));
    Label3 = PanelLabel(this, QStringLiteral("Label3"), 36, 7575, 480, 6075, 795, QStringLiteral("#3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label27 = PanelLabel(this, QStringLiteral("Label27"), 21.75, 4155, 1260, 5055, 555, QStringLiteral("#27"));
    Label4 = PanelLabel(this, QStringLiteral("Label4"), 20.25, 180, 1860, 11055, 435, QStringLiteral("#4 "));
    Label4->setWordWrap(true);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(RectTwips(960, 2505, 11880, 5580));
    blinkLabel_ = Label2;
}

void frmPreview::Form_Load()
{
    position_ = -1;
    numbers_.clear();
    if (!loadPanel(QStringLiteral("0")))
        return;
    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window, ColorFromNumber(controlColour(3)));
    Picture1->setPalette(palette);
    readNumbers();
    // The show keeps its own pace: no quick change check.
    armChangeCheck(false);
}

void frmPreview::Timer1_Timer()
{
    // The real numbers in order, sub-numbers and gaps included; after the
    // last the list is read again. The count is taken at each tick: when
    // objects were added or removed at another workstation, the numbers are
    // read again at once and the show goes on after the object shown last,
    // so that the new ones come in this round and the status line counts
    // them.
    if (followObjectCount())
        readNumbersAfterShown();
    ++position_;
    if (position_ >= numbers_.size()) {
        readNumbers();
        position_ = 0;
    }
    std::optional<ObjectRow> row;
    bool read = false;
    if (position_ < numbers_.size()) {
        gLastPic = QString::number(position_ + 1);
        DbResult<std::optional<ObjectRow>> object =
            ObjectStore::ReadObject(gblConnection(), auktionsNamn, numbers_[position_]);
        read = object.ok();
        if (object)
            row = std::move(*object);
    }
    if (row) {
        const QString number = ObjectNumberText(ShownNumber(*row));
        Label2->setText(number);
        Label31->setText(statusLine(number));
        imgNr = ShownNumber(*row);
        Label4->setText(row->description);
        Label6->setText(row->startPrice.isEmpty() ? QString()
                                                  : Translate(QStringLiteral("Startpr.")) + u' ' + row->startPrice);
        if (!row->estimate.isNull())
            Label3->setText(row->estimate);
        Label27->setText(ShowsDroitDeSuite(row->droitDeSuite) ? Translate(QStringLiteral("DroitDeSuite")) : QString());
    } else if (read || numbers_.isEmpty()) {
        // An object deleted since the numbers were read, or none at all.
        showNoObject();
    }
    showPicture();
}

void frmPreview::readNumbers()
{
    const DbResult<QList<double>> numbers = ObjectStore::ReadObjectNumbers(gblConnection(), auktionsNamn);
    numbers_ = numbers ? *numbers : QList<double>();
}

void frmPreview::readNumbersAfterShown()
{
    const std::optional<double> shown =
        position_ >= 0 && position_ < numbers_.size() ? std::optional<double>(numbers_[position_]) : std::nullopt;
    readNumbers();
    if (!shown)
        return;
    // The place of the last number not above the one shown: the next tick
    // shows the first number above it.
    position_ = std::upper_bound(numbers_.cbegin(), numbers_.cend(), *shown) - numbers_.cbegin() - 1;
}

void frmPreview::showPicture()
{
    // Read on every tick: a picture put in place meanwhile shows.
    const QString name = ObjectFileName(ObjectNumberText(imgNr), u".gif");
    QImage image;
    if (!name.isEmpty())
        image = QImageReader(ProgramFolder() + QStringLiteral("/img/") + name).read();
    if (image.isNull()) {
        Picture1->hide();
        return;
    }
    Picture1->setPixmap(QPixmap::fromImage(image));
    Picture1->resize(image.size());
    Form_Resize();
    Picture1->show();
}

void frmPreview::Form_Resize()
{
    PanelScreen::Form_Resize();
    if (Picture1)
        Picture1->move(Px(Twips(width()) / 2 - Twips(Picture1->width()) / 2), Picture1->y());
}

} // namespace display
