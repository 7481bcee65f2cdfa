/*
 * Builds the parts the panel screens share and the big-numbers screen. loadPanel runs the shared
 * load step up to the timers, and each subclass's Form_Load decides what to arm after it. On each
 * poll CurrentObjectScreen reads the first object to sell and fills the panel through statusLine
 * and the subclass's numberText and droitNote, always ending with afterPoll. objectCount_ is set
 * at load and refreshed at each poll, so the status line's total follows objects added or removed
 * elsewhere.
 */
#include "display/PanelScreens.h"

#include "display/Colours.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"

#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

namespace display {

ScreenShape *PanelShape(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *shape = new ScreenShape(parent, name, ScreenShape::RoundedBox);
    shape->setGeometry(RectTwips(left, top, width, height));
    // Lowered to the bottom of its siblings so the panel's labels paint over the frame.
    shape->lower();
    return shape;
}

QLabel *PanelLabel(QWidget *parent, const QString &name, double points, int left, int top, int width, int height,
                   const QString &initial, const QString &family)
{
    QLabel *label = ScreenLabel(parent, name, family, points, true, left, top, width, height);
    label->setText(initial);
    return label;
}

void PanelScreen::setColor()
{
    // Only HighLightColor is used in this method, so all six text fields share one colour and
    // VanligColor plays no part.
    for (QLabel *label : {Label31, Label4, Label2, Label6, Label3, Label27}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ColorFromNumber(HighLightColor.toInt()));
        label->setPalette(palette);
    }
}

void PanelScreen::Form_Resize()
{
    // The widths follow the window width in twips; e.g. a window 11730 twips wide gives Label4
    // 10730, Shape4 11330 and Shape5 10930.
    const int w = Twips(width());
    SetWidthTwips(Label4, w - 1000);
    SetWidthTwips(Shape4, w - 400);
    SetWidthTwips(Shape5, w - 800);
}

void PanelScreen::resizeEvent(QResizeEvent *event)
{
    Form_Resize();
    LiveScreen::resizeEvent(event);
}

bool PanelScreen::loadPanel(const QString &lastPic)
{
    TranslateForm(this);
    // A count that cannot be taken is said once; the screen counts 0 and
    // goes on.
    QString error;
    if (!countObjekt(objectCount_, &error)) {
        objectCount_ = 0;
        MsgBox(error);
    }
    // Unlike the count, a poll timer that cannot be started ends the load; startPollTimer has
    // shown the error, and Form_Load then arms nothing.
    if (!startPollTimer())
        return false;
    blinkFlag_ = true;
    Label2->show();
    gLastPic = lastPic;
    takeColours();
    // Timer2 ticks every 25 ms here; LiveScreen's Timer2_Timer is empty, so the ticks only do work
    // in a subclass that overrides it.
    Timer2->setInterval(25);
    Timer2->start();
    return true;
}

QString PanelScreen::statusLine(const QString &number) const
{
    return Translate(QStringLiteral("Aktuellt objekt:")) + u' ' + number + u' ' + Translate(QStringLiteral("av"))
           + u' ' + QString::number(objectCount_);
}

void PanelScreen::showNoObject()
{
    for (QLabel *field : {Label2, Label4, Label3})
        field->setText(QStringLiteral("#"));
    Label27->clear();
    Label31->setText(Translate(QStringLiteral("Aktuellt objekt:")) + QStringLiteral("#"));
}

void CurrentObjectScreen::Timer1_Timer()
{
    followObjectCount();
    // A query that fails leaves the screen as it was.
    const DbResult<QList<ObjectRow>> read = ObjectStore::ReadObjectsToSell(gblConnection(), auktionsNamn, 1);
    if (read) {
        const QList<ObjectRow> &rows = *read;
        if (rows.isEmpty()) {
            showNoObject();
        } else {
            const ObjectRow &row = rows[0];
            const QString number = ObjectNumberText(ShownNumber(row));
            // numberText gives the screen's own form, e.g. "Nr:12" on frmBigNumbers, while the
            // status line uses the plain number.
            Label2->setText(numberText(number));
            Label31->setText(statusLine(number));
            imgNr = ShownNumber(row);
            Label4->setText(row.description);
            Label3->setText(AmountText(row.estimate));
            Label27->setText(ShowsDroitDeSuite(row.droitDeSuite) ? droitNote() : QString());
        }
    }
    // Runs also when the query failed, not only after an empty or filled result.
    afterPoll();
}

frmBigNumbers::frmBigNumbers()
    : CurrentObjectScreen(QStringLiteral("frmBigNumbers"), 1000, 11730, 9270)
{
    // Built with a 1000 ms blink and an 11730 by 9270 twip design; the frames come first and are
    // lowered, and the labels keep their design texts until the first poll replaces them.
    Shape5 = PanelShape(this, QStringLiteral("Shape5"), 120, 120, 10815, 315);
    Shape4 = PanelShape(this, QStringLiteral("Shape4"), 120, 420, 11580, 8415);
    Label31 = PanelLabel(this, QStringLiteral("Label31"), 12, 240, 120, 3375, 315, QStringLiteral("Aktuellt objekt 3 av 555"),
                   QStringLiteral("MS Sans Serif"));
    Label27 = PanelLabel(this, QStringLiteral("Label27"), 18, 6180, 60, 5055, 555, QStringLiteral("#27"));
    Label2 = PanelLabel(this, QStringLiteral("Label2"), 159.75, 180, 360, 11415, 3495, QStringLiteral("#223,2"));
    QFont italic = Label2->font();
    italic.setItalic(true);
    Label2->setFont(italic);
    Label6 = PanelLabel(this, QStringLiteral("Label6"), 72, 240, 3600, 8295, 1785, QStringLiteral("Utrop:"));
    Label3 = PanelLabel(this, QStringLiteral("Label3"), 72, 4740, 3720, 6435, 1515, QStringLiteral("#3"));
    Label4 = PanelLabel(this, QStringLiteral("Label4"), 48, 300, 5280, 11055, 3315, QStringLiteral("#4"));
    Label4->setWordWrap(true);
    blinkLabel_ = Label2;
}

void frmBigNumbers::Form_Load()
{
    // armChangeCheck is skipped when loadPanel stopped, so a failed load starts neither the blink
    // nor the poll.
    if (loadPanel(QString()))
        armChangeCheck();
}

QString frmBigNumbers::numberText(const QString &number) const
{
    return QStringLiteral("Nr:") + number;
}

QString frmBigNumbers::droitNote() const
{
    return Translate(QStringLiteral("DroitDeSuite")) + u' ' + Translate(QStringLiteral("tillkommer"));
}

} // namespace display
