/*
 * Shows the current object in large type, with its estimate, droit-de-suite marker and a picture
 * from the program's "img" folder. The constructor lays out labels over rounded boxes and a hidden
 * picture label. Form_Load stops at a failed count or timer start; otherwise it resets gLastPic,
 * takes the colours and arms the change check. Each tick follows the object count, reads one
 * object to sell and fills the labels, or "#" when none is left. It then calls showPicture, which
 * reads a file only when the number text differs from gLastPic.
 */
#include "display/frmDisplay3.h"

#include "display/Colours.h"
#include "platform/ui/Twips.h"

#include "shared/core/ObjectNumbers.h"
#include "platform/core/ProgramFolder.h"
#include "shared/data/modAccessHandler.h"
#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "shared/data/stores/ObjectStore.h"

#include <QImageReader>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

namespace display {

namespace {

const QString kArial = QStringLiteral("Arial");

// Lowered so the labels made after it stay in front of the box.
ScreenShape *Shape(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *shape = new ScreenShape(parent, name, ScreenShape::RoundedBox);
    shape->setGeometry(RectTwips(left, top, width, height));
    shape->lower();
    return shape;
}

} // namespace

frmDisplay3::frmDisplay3()
    : LiveScreen(QStringLiteral("frmDisplay3"), 1000, 11955, 8550)
{
    Shape5 = Shape(this, QStringLiteral("Shape5"), 300, 180, 10815, 315);
    Shape4 = Shape(this, QStringLiteral("Shape4"), 180, 480, 11580, 1995);
    Label31 = ScreenLabel(this, QStringLiteral("Label31"), QStringLiteral("MS Sans Serif"), 12, true, 420, 180, 6735,
                          315);
    Label2 = ScreenLabel(this, QStringLiteral("Label2"), kArial, 72, true, 240, 420, 4575, 1635);
    Label3 = ScreenLabel(this, QStringLiteral("Label3"), kArial, 36, true, 4095, 540, 10335, 795);
    Label27 = ScreenLabel(this, QStringLiteral("Label27"), kArial, 21.75, true, 4335, 1320, 5055, 555);
    Label4 = ScreenLabel(this, QStringLiteral("Label4"), kArial, 20.25, true, 360, 1920, 11055, 435);
    Label4->setWordWrap(true);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->move(0, Px(2565));
    Picture1->hide();
    blinkLabel_ = Label2;
    // "#" marks the fields until the first poll fills them.
    for (QLabel *placeholder : {Label2, Label3, Label4})
        placeholder->setText(QStringLiteral("#"));
}

void frmDisplay3::Form_Load()
{
    TranslateForm(this);
    // A failed step returns before the timer-dependent setup and armChangeCheck.
    if (!loadObjectCount() || !startPollTimer())
        return;
    blinkFlag_ = true;
    gLastPic = QStringLiteral("999999999");
    takeColours();
    QPalette palette = Picture1->palette();
    // The picture's background follows the colours that takeColours has just loaded.
    palette.setColor(QPalette::Window, ColorFromNumber(controlColour(3)));
    Picture1->setPalette(palette);
    armChangeCheck();
}

void frmDisplay3::setColor()
{
    for (QLabel *label : {Label31, Label4, Label2, Label3, Label27}) {
        QPalette palette = label->palette();
        // Every text label takes the same highlight colour.
        palette.setColor(QPalette::WindowText, ColorFromNumber(HighLightColor.toInt()));
        label->setPalette(palette);
    }
}

void frmDisplay3::Timer1_Timer()
{
    // Follows the count before reading, so "av N" shows the fresh total.
    followObjectCount();
    const DbResult<QList<ObjectRow>> read = ObjectStore::ReadObjectsToSell(gblConnection(), auktionsNamn, 1);
    // A failed read leaves the labels as they were, but showPicture still runs.
    if (read) {
        const QList<ObjectRow> &rows = *read;
        if (rows.isEmpty()) {
            for (QLabel *field : {Label2, Label4, Label3})
                field->setText(QStringLiteral("#"));
            Label27->clear();
            Label31->setText(Translate(QStringLiteral("Aktuellt objekt:")) + QStringLiteral("#"));
        } else {
            const ObjectRow &row = rows[0];
            const QString number = ObjectNumberText(ShownNumber(row));
            setTimeLabel(number);
            Label2->setText(number);
            Label31->setText(Translate(QStringLiteral("Aktuellt objekt:")) + u' ' + number + u' '
                             + Translate(QStringLiteral("av")) + u' ' + QString::number(objectCount_));
            imgNr = ShownNumber(row);
            Label4->setText(row.description);
            Label3->setText(Translate(QStringLiteral("Utropspris")) + QStringLiteral(": ") + AmountText(row.estimate));
            Label27->setText(ShowsDroitDeSuite(row.droitDeSuite) ? Translate(QStringLiteral("DroitDeSuite"))
                                                                 : QString());
        }
    }
    // Runs every tick; it returns at once unless the number text has changed.
    showPicture();
}

void frmDisplay3::showPicture()
{
    const QString text = ObjectNumberText(imgNr);
    if (text == gLastPic)
        return;
    // Stored before the file is tried: a missing picture is not tried again
    // while its object stays current.
    gLastPic = text;
    // An empty file name skips the read, so the image stays null and the picture is hidden.
    const QString name = ObjectFileName(text, u".gif");
    QImage image;
    if (!name.isEmpty()) {
        ++picturesRead_;
        QImageReader reader(ProgramFolder() + QStringLiteral("/img/") + name);
        image = reader.read();
    }
    if (image.isNull()) {
        Picture1->hide();
        return;
    }
    Picture1->setPixmap(QPixmap::fromImage(image));
    Picture1->resize(image.size());
    // Called after the new size is set, so the picture is centred on its own width.
    Form_Resize();
    Picture1->show();
}

void frmDisplay3::Form_Resize()
{
    const int w = Twips(width());
    SetWidthTwips(Label4, w - 1000);
    SetWidthTwips(Shape4, w - 400);
    SetWidthTwips(Shape5, w - 800);
    // Centres horizontally: a window 12000 twips wide and a picture 4000 wide gives a left edge of
    // 4000.
    Picture1->move(Px(w / 2 - Twips(Picture1->width()) / 2), Picture1->y());
}

void frmDisplay3::resizeEvent(QResizeEvent *event)
{
    Form_Resize();
    QWidget::resizeEvent(event);
}

} // namespace display
