/*
 * Builds the two text screens: frmDisplay with the previous, current and three coming objects, a
 * rolling banner and the speed line, and frmDisplay2 with the previous and current objects only.
 * TextScreen holds what both share: loadTextScreen runs the load step and arms the timers, and
 * Timer1_Timer does each poll as two independent reads. The first read fills the current object
 * and the coming rows, feeds the selling speed through setTimeLabel and moves previousNumber_ to
 * the object before the current one. The second read shows the object at previousNumber_ with its
 * price and a sold or unsold mark. Each subclass constructor must set every label the poll writes
 * to.
 */
#include "display/TextScreens.h"

#include "display/Colours.h"
#include "platform/ui/Twips.h"

#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "shared/data/stores/ObjectStore.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

namespace display {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kTimes = QStringLiteral("Times New Roman");
const QString kSansSerif = QStringLiteral("MS Sans Serif");

void Paint(QLabel *label, qint32 colour)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorFromNumber(colour));
    label->setPalette(palette);
}

void PaintAll(std::initializer_list<QLabel *> labels, const QVariant &colour)
{
    // The colour comes from the QVariant through toInt, so a colour member left invalid paints
    // with colour number 0.
    for (QLabel *label : labels)
        Paint(label, colour.toInt());
}

QLabel *Caption(QWidget *parent, const QString &name, const QString &text, const QString &family, double points,
                bool bold, int left, int top, int width, int height)
{
    QLabel *label = ScreenLabel(parent, name, family, points, bold, left, top, width, height);
    label->setText(text);
    return label;
}

ScreenShape *Shape(QWidget *parent, const QString &name, int left, int top, int width, int height,
                   ScreenShape::Kind kind = ScreenShape::RoundedBox)
{
    auto *shape = new ScreenShape(parent, name, kind);
    shape->setGeometry(RectTwips(left, top, width, height));
    // Lowered beneath its siblings so the labels placed over it paint on top.
    shape->lower();
    return shape;
}

} // namespace

bool previousObjektnr(double number, const QString &auction, QString &previous)
{
    // Looks up the auction's object before `number`; false only when the query fails, and
    // `previous` then keeps its old text.
    const DbResult<std::optional<ObjectRow>> found =
        ObjectStore::FindObject(gblConnection(), auction, number, ObjectStore::Neighbour::Previous);
    if (!found)
        return false;
    // With no object before `number`, `previous` becomes empty and the call still returns true.
    previous = *found ? ObjectNumberText(ShownNumber(**found)) : QString();
    return true;
}

// Every text screen blinks at 600 ms; comingRows_ is how many objects after the current one the
// poll reads, and each subclass fills coming_ with that many rows of labels.
TextScreen::TextScreen(const QString &name, int designWidthTwips, int designHeightTwips, int comingRows)
    : LiveScreen(name, 600, designWidthTwips, designHeightTwips)
    , comingRows_(comingRows)
{
}

bool TextScreen::loadTextScreen(bool withBanner)
{
    TranslateForm(this);
    // Either helper shows its own error; the load then stops before the banner, the blink or the
    // change check is armed.
    if (!loadObjectCount() || !startPollTimer())
        return false;
    // Reset at each load, so a new showing does not carry over the last one's previous object; the
    // poll's second read uses this number until a previous object is found.
    previousNumber_ = 9999;
    blinkFlag_ = true;
    takeColours();
    if (withBanner)
        Timer2->start();
    // With its default argument armChangeCheck adds the quick change check, so changes show
    // between the slower polls.
    armChangeCheck();
    return true;
}

void TextScreen::showCurrent(const ObjectRow &row)
{
    const QString number = ObjectNumberText(ShownNumber(row));
    Label2->setText(number);
    Label31->setText(Translate(QStringLiteral("Aktuellt objekt:")) + u' ' + number + u' '
                     + Translate(QStringLiteral("av")) + u' ' + QString::number(objectCount_));
    Label4->setText(row.description);
    Label3->setText(AmountText(row.estimate));
    // Unlike the panel screens, the note here is the translated word alone.
    Label27->setText(ShowsDroitDeSuite(row.droitDeSuite) ? Translate(QStringLiteral("DroitDeSuite")) : QString());
}

void TextScreen::Timer1_Timer()
{
    // Each step on its own: a failing one keeps what its fields showed.
    followObjectCount();
    // One row for the current object plus comingRows_ for the coming ones; e.g. with 3 coming rows
    // it asks for 4.
    const DbResult<QList<ObjectRow>> read =
        ObjectStore::ReadObjectsToSell(gblConnection(), auktionsNamn, 1 + comingRows_);
    if (read) {
        const QList<ObjectRow> &rows = *read;
        if (!rows.isEmpty()) {
            const QString number = ObjectNumberText(ShownNumber(rows[0]));
            // The same number on the next poll counts as no change, so calling this on every poll
            // records only real changes of the current object.
            setTimeLabel(number);
            QString previous;
            // previousNumber_ moves only when the lookup succeeds, finds an object and its text
            // parses; otherwise the old number stays and the second read keeps showing the same
            // previous object.
            if (previousObjektnr(ShownNumber(rows[0]), auktionsNamn, previous) && !previous.isEmpty())
                previousNumber_ = ParseObjectNumber(previous).value_or(previousNumber_);
            showCurrent(rows[0]);
        } else {
            // The same placeholders as an empty panel screen; the status line loses its count.
            for (QLabel *field : {Label2, Label4, Label3})
                field->setText(QStringLiteral("#"));
            Label27->clear();
            Label31->setText(Translate(QStringLiteral("Aktuellt objekt:")) + QStringLiteral("#"));
        }
        // The coming rows are written even when no current object was found; coming_[i] takes
        // rows[i + 1]. E.g. with 2 rows returned, coming_[0] shows rows[1] and the other two rows
        // show "#".
        for (int i = 0; i < coming_.size(); ++i) {
            const ComingRow &field = coming_[i];
            if (i + 1 < rows.size()) {
                const ObjectRow &row = rows[i + 1];
                field.number->setText(ObjectNumberText(ShownNumber(row)));
                field.description->setText(row.description);
                field.estimate->setText(AmountText(row.estimate));
                field.marker->setText(ShowsDroitDeSuite(row.droitDeSuite) ? Translate(QStringLiteral("DroitDeSuite"))
                                                                          : QString());
            } else {
                for (QLabel *text : {field.number, field.description, field.estimate})
                    text->setText(QStringLiteral("#"));
                field.marker->clear();
            }
        }
    }

    // Runs even when the first read failed, with previousNumber_ as it stands after the first
    // step.
    const DbResult<std::optional<ObjectRow>> last =
        ObjectStore::ReadOrdinaryObject(gblConnection(), auktionsNamn, previousNumber_);
    if (last) {
        if (const std::optional<ObjectRow> &previous = *last) {
            Label20->setText(ObjectNumberText(ShownNumber(*previous)));
            Label17->setText(previous->description);
            Label19->setText(AmountText(previous->price));
            // By CountsAsSold a Null price counts as sold and a price reading as 0 as unsold; the
            // mark is repainted red or green on every poll, since no setColor touches Label32.
            const bool sold = CountsAsSold(previous->price);
            Label32->setText(Translate(sold ? QStringLiteral("Såld") : QStringLiteral("Osåld")));
            Paint(Label32, sold ? kRed : kGreen);
        } else {
            // Label32 keeps its last text and colour when no previous object is found.
            for (QLabel *field : {Label20, Label17, Label19})
                field->setText(QStringLiteral("#"));
        }
    }
}

// --- The advanced screen -------------------------------------------------------

frmDisplay::frmDisplay()
    : TextScreen(QStringLiteral("frmDisplay"), 10875, 9945, 3)
{
    // The advanced screen: a 10875 by 9945 twip design with 3 coming rows. Frames and lines are
    // made first and lowered, the labels follow.
    Shape2 = Shape(this, QStringLiteral("Shape2"), 150, 720, 10575, 855);
    Shape5 = Shape(this, QStringLiteral("Shape5"), 400, 1680, 10075, 300);
    Shape4 = Shape(this, QStringLiteral("Shape4"), 150, 1980, 10575, 2655);
    Shape3 = Shape(this, QStringLiteral("Shape3"), 400, 4740, 10075, 300);
    Shape1 = Shape(this, QStringLiteral("Shape1"), 150, 5040, 10575, 2415);
    Line1 = Shape(this, QStringLiteral("Line1"), 300, 5790, 10425, 60, ScreenShape::Line);
    Line3 = Shape(this, QStringLiteral("Line3"), 300, 6630, 10425, 60, ScreenShape::Line);

    // The banner starts with no width; Form_Load sizes it to its text. Its light blue is set here,
    // outside setColor.
    Label5 = ScreenLabel(this, QStringLiteral("Label5"), kArial, 24, false, 240, 0, 0, 615);
    Paint(Label5, kLightBlue);

    // Previous object.
    Label32 = ScreenLabel(this, QStringLiteral("Label32"), kSansSerif, 12, true, 300, 800, 1100, 345);
    Label21 = Caption(this, QStringLiteral("Label21"), QStringLiteral("ObjektNr:"), kArial, 14.25, false, 1500, 770,
                      1500, 375);
    Label20 = ScreenLabel(this, QStringLiteral("Label20"), kArial, 14.25, false, 3000, 770, 1500, 375);
    Label18 = Caption(this, QStringLiteral("Label18"), QStringLiteral("Klubbat pris:"), kArial, 14.25, false, 4700,
                      770, 2000, 375);
    Label19 = ScreenLabel(this, QStringLiteral("Label19"), kArial, 14.25, false, 6700, 770, 3000, 375);
    Label17 = ScreenLabel(this, QStringLiteral("Label17"), kTimes, 14.25, false, 300, 1140, 10375, 400);

    Label31 = ScreenLabel(this, QStringLiteral("Label31"), kSansSerif, 12, true, 480, 1690, 9000, 285);

    // Current object.
    Label1 = Caption(this, QStringLiteral("Label1"), QStringLiteral("ObjektNr:"), kArial, 21.75, true, 300, 2010,
                     2500, 500);
    Label2 = ScreenLabel(this, QStringLiteral("Label2"), kArial, 21.75, true, 2850, 2010, 1900, 500);
    Label6 = Caption(this, QStringLiteral("Label6"), QStringLiteral("Utropspris:"), kArial, 21.75, true, 4800, 2010,
                     2850, 500);
    Label3 = ScreenLabel(this, QStringLiteral("Label3"), kArial, 21.75, true, 7700, 2010, 2900, 500);
    Label4 = ScreenLabel(this, QStringLiteral("Label4"), kTimes, 21.75, true, 300, 2460, 9875, 1660);
    Label4->setWordWrap(true);
    Label27 = ScreenLabel(this, QStringLiteral("Label27"), kArial, 21.75, true, 6900, 4080, 3600, 500);

    Label33 = Caption(this, QStringLiteral("Label33"), QStringLiteral("Kommande objekt"), kSansSerif, 12, true, 480,
                      4750, 3000, 285);
    Label35 = ScreenLabel(this, QStringLiteral("Label35"), kSansSerif, 12, true, 3540, 4750, 6800, 285);
    // Label35 is the selling-speed line that LiveScreen writes to.
    speedLabel_ = Label35;

    // Coming objects.
    const int rowTops[3] = {5100, 5880, 6720};
    const int descriptionTops[3] = {5460, 6300, 7080};
    // Each row lists in order the names of the number caption, number, estimate caption, estimate,
    // droit-de-suite marker and description.
    const char *names[3][6] = {{"Label8", "Label9", "Label11", "Label10", "label28", "Label7"},
                               {"Label16", "Label15", "Label13", "Label14", "Label29", "Label12"},
                               {"Label22", "Label23", "Label25", "Label24", "Label30", "Label26"}};
    QLabel *numberCaptions[3];
    QLabel *estimateCaptions[3];
    for (int i = 0; i < 3; ++i) {
        const int top = rowTops[i];
        numberCaptions[i] = Caption(this, QString::fromLatin1(names[i][0]), QStringLiteral("ObjektNr:"), kArial,
                                    14.25, false, 300, top, 1500, 375);
        ComingRow row;
        row.number = ScreenLabel(this, QString::fromLatin1(names[i][1]), kArial, 14.25, false, 1800, top, 1500, 375);
        estimateCaptions[i] = Caption(this, QString::fromLatin1(names[i][2]), QStringLiteral("Utropspris:"), kArial,
                                      14.25, false, 3500, top, 1800, 375);
        row.estimate = ScreenLabel(this, QString::fromLatin1(names[i][3]), kArial, 14.25, false, 5300, top, 2200, 375);
        row.marker = ScreenLabel(this, QString::fromLatin1(names[i][4]), kArial, 14.25, false, 7700, top, 2800, 375);
        row.description =
            ScreenLabel(this, QString::fromLatin1(names[i][5]), kTimes, 14.25, false, 300, descriptionTops[i], 10075, 360);
        coming_ << row;
    }
    // The coming rows' captions live outside coming_; these members keep them so setColor can
    // paint them.
    Label8 = numberCaptions[0];
    Label16 = numberCaptions[1];
    Label22 = numberCaptions[2];
    Label11 = estimateCaptions[0];
    Label13 = estimateCaptions[1];
    Label25 = estimateCaptions[2];

    Label34 = ScreenLabel(this, QStringLiteral("Label34"), kArial, 14.25, false, 200, 7560, 10475, 675);
    Label34->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label34->setWordWrap(true);
    Paint(Label34, kLightBlue);

    blinkLabel_ = Label2;
    // The fields show "#" until the first poll fills them.
    for (QLabel *placeholder : {Label20, Label17, Label19, Label2, Label4, Label3})
        placeholder->setText(QStringLiteral("#"));
    for (const ComingRow &row : coming_)
        for (QLabel *placeholder : {row.number, row.description, row.estimate})
            placeholder->setText(QStringLiteral("#"));
}

void frmDisplay::Form_Load()
{
    // A new showing starts from the design: banner and information text on.
    Label5->show();
    Label34->show();
    if (!loadTextScreen(true))
        return;
    // The banner: its text, as wide as its characters, from its design place.
    Label5->setText(rollingText);
    // The width is 250 per character of the trimmed text, e.g. 40 characters give 10000, while the
    // label gets the untrimmed text; left 240 and height 615 are the design's.
    const int characters = int(QStringView(rollingText).trimmed().size());
    Label5->setGeometry(Px(240), 0, Px(250 * characters), Px(615));
}

void frmDisplay::setColor()
{
    // Current-object fields and headings take HighLightColor, the previous object and the coming
    // rows with their captions take VanligColor; Label32, Label5 and Label34 are coloured
    // elsewhere.
    PaintAll({Label31, Label4, Label1, Label2, Label6, Label3, Label27, Label33, Label35}, HighLightColor);
    PaintAll({Label21, Label20, Label18, Label19, Label17, Label8, Label16, Label22, Label11, Label13, Label25},
             VanligColor);
    for (const ComingRow &row : coming_)
        PaintAll({row.number, row.estimate, row.marker, row.description}, VanligColor);
}

void frmDisplay::Timer2_Timer()
{
    // Each tick moves the banner left by a fixed step; once its right edge has passed the window's
    // left edge it restarts just beyond the right edge and scrolls in again.
    Label5->move(Label5->x() - Px(70), Label5->y());
    if (Label5->x() + Label5->width() < 0)
        Label5->move(width(), Label5->y());
}

void frmDisplay::resizeEvent(QResizeEvent *event)
{
    // At the design width of 10875 twips each rule gives back the constructed width, e.g. Label4
    // 9875 and the three boxes 10575.
    const int w = Twips(width());
    SetWidthTwips(Label4, w - 1000);
    for (const ComingRow &row : coming_)
        SetWidthTwips(row.description, w - 800);
    SetWidthTwips(Label17, w - 500);
    SetWidthTwips(Label34, w - 400);
    for (QWidget *box : {static_cast<QWidget *>(Shape1), static_cast<QWidget *>(Shape2), static_cast<QWidget *>(Shape4)})
        SetWidthTwips(box, w - 300);
    SetWidthTwips(Shape3, w - 800);
    SetWidthTwips(Shape5, w - 800);
    for (QWidget *line : {static_cast<QWidget *>(Line1), static_cast<QWidget *>(Line3)})
        SetWidthTwips(line, w - 150 - Twips(line->x()));
    QWidget::resizeEvent(event);
}

// --- The simple screen ---------------------------------------------------------

frmDisplay2::frmDisplay2()
    : TextScreen(QStringLiteral("frmDisplay2"), 11700, 9555, 0)
{
    // The simple screen: an 11700 by 9555 twip design and no coming rows, so coming_ stays empty
    // and the poll reads one row.
    Shape2 = Shape(this, QStringLiteral("Shape2"), 100, 60, 11500, 3135);
    Shape5 = Shape(this, QStringLiteral("Shape5"), 400, 3420, 10900, 300);
    Shape4 = Shape(this, QStringLiteral("Shape4"), 100, 3720, 11500, 5755);

    Label20 = ScreenLabel(this, QStringLiteral("Label20"), kArial, 36, true, 240, 180, 2600, 870);
    Label32 = ScreenLabel(this, QStringLiteral("Label32"), kArial, 36, true, 2900, 210, 2600, 870);
    Label18 = Caption(this, QStringLiteral("Label18"), QStringLiteral("Klubbat:"), kArial, 36, true, 5300, 210, 3000,
                      870);
    Label19 = ScreenLabel(this, QStringLiteral("Label19"), kArial, 36, true, 8350, 210, 3300, 870);
    Label17 = ScreenLabel(this, QStringLiteral("Label17"), kArial, 24, false, 240, 1080, 11200, 1575);
    Label17->setWordWrap(true);

    Label31 = ScreenLabel(this, QStringLiteral("Label31"), kSansSerif, 12, true, 480, 3430, 9000, 285);

    Label2 = ScreenLabel(this, QStringLiteral("Label2"), kArial, 72, true, 240, 3780, 5000, 1635);
    Label6 = Caption(this, QStringLiteral("Label6"), QStringLiteral("Utropspris:"), kArial, 36, true, 4700, 3840,
                     3900, 870);
    Label3 = ScreenLabel(this, QStringLiteral("Label3"), kArial, 36, true, 8650, 3840, 2950, 870);
    Label27 = ScreenLabel(this, QStringLiteral("Label27"), kArial, 21.75, true, 4700, 4560, 5000, 555);
    Label4 = ScreenLabel(this, QStringLiteral("Label4"), kArial, 27.75, true, 240, 5160, 10700, 4000);
    Label4->setWordWrap(true);

    blinkLabel_ = Label2;
    for (QLabel *placeholder : {Label20, Label17, Label19, Label2, Label4, Label3})
        placeholder->setText(QStringLiteral("#"));
}

void frmDisplay2::Form_Load()
{
    // loadTextScreen is told not to start Timer2, and this screen has no banner; a failed load has
    // already shown its error.
    loadTextScreen(false);
}

void frmDisplay2::setColor()
{
    // Label32 is left out; the poll paints it red or green.
    PaintAll({Label31, Label4, Label2, Label6, Label3, Label27}, HighLightColor);
    PaintAll({Label20, Label18, Label19, Label17}, VanligColor);
}

void frmDisplay2::resizeEvent(QResizeEvent *event)
{
    const int w = Twips(width());
    const int h = Twips(height());
    // At the design size of 11700 by 9555 twips, Shape2 and Shape4 get their constructed width of
    // 11500 and Shape4 its height of 5755; Label4 also grows in height with the window.
    SetWidthTwips(Label4, w - 1000);
    SetHeightTwips(Label4, h - 2000);
    SetWidthTwips(Label17, w - 500);
    SetWidthTwips(Shape2, w - 200);
    SetWidthTwips(Shape4, w - 200);
    SetHeightTwips(Shape4, h - 3800);
    SetWidthTwips(Shape5, w - 800);
    QWidget::resizeEvent(event);
}

} // namespace display
