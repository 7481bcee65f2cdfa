/*
 * Draws a fixed sketch of the result page: sample place, date and message lines above a six-row,
 * two-column table. The table's header labels take the colours passed in. Blue names have lines
 * pointing at what they set. The constructor places each label from the table constants, Form_Load
 * translates and applies the colours, and paintEvent draws the grid and pointers on the white
 * background. Labels and painted lines share those constants, so changing one moves both together.
 */
#include "webpublish/pageron/frmUtformning.h"

#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "webpublish/pageron/Program.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pageron {

namespace {

// Pixel geometry shared by label placement and painting. For example, the table is 6 × 22 = 132
// pixels tall, from y 120 to 252.
constexpr int kTableLeft = 20;
constexpr int kTableTop = 120;
constexpr int kTableWidth = 360;
constexpr int kRowHeight = 22;
constexpr int kRows = 6;
constexpr int kNumberColumn = 90;

// Makes a label at a fixed point, sized to its text. blue sets WindowText for the names that point
// into the drawing.
QLabel *label(QWidget *parent, const char *text, const char *name, const QPoint &at, bool bold, bool blue = false)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    font.setBold(bold);
    l->setFont(font);
    if (blue) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(palette);
    }
    l->move(at);
    l->adjustSize();
    return l;
}

} // namespace

frmUtformning::frmUtformning(const QColor &columnColor, const QColor &textColor, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , columnColor_(columnColor)
    , textColor_(textColor)
{
    setObjectName(QStringLiteral("frmUtformning"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sidbeskrivning"));
    setWindowIcon(ProgramIcon());
    setFixedSize(520, 340);
    // Without auto-fill the white Window colour would not be painted behind the grid.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    label(this, "Plats: Stockholm", "Label1", {kTableLeft, 16}, true);
    label(this, "Datum: 2000-10-23", "Label2", {kTableLeft, 40}, true);
    label(this, "Textmeddelande", "Label3", {kTableLeft, 72}, true);
    label(this, "....................................", "Label4", {kTableLeft + 120, 72}, false);

    // Each header sits 1 pixel inside its cell and is one pixel smaller, so grid lines stay
    // visible. The number header is at (21, 121) and is 89 × 21, ending just before the divider at
    // x 110.
    lblObjektnr = label(this, "Objektnr", "lblObjektnr", {kTableLeft + 1, kTableTop + 1}, true);
    // Lets the header paint the Window colour that Form_Load sets to the column colour.
    lblObjektnr->setAutoFillBackground(true);
    lblObjektnr->setFixedSize(kNumberColumn - 1, kRowHeight - 1);
    lblObjektbeskrivning = label(this, "Objektbeskrivning", "lblObjektbeskrivning",
                                 {kTableLeft + kNumberColumn + 1, kTableTop + 1}, true);
    lblObjektbeskrivning->setAutoFillBackground(true);
    // The description header fills the rest of the row: 360 − 90 − 1 = 269 pixels wide.
    lblObjektbeskrivning->setFixedSize(kTableWidth - kNumberColumn - 1, kRowHeight - 1);

    // These three are kept because paintEvent reads their geometry to start its lines.
    lblTextColor_ = label(this, "Textfärg", "Label5", {kTableLeft + kTableWidth + 30, kTableTop - 50}, true, true);
    lblColumnColor_ = label(this, "Kolumnfärg", "Label6", {kTableLeft + kTableWidth + 30, kTableTop + 30}, true, true);
    // x = 20 + 180 − 30 = 170, y = 252 + 26 = 278, below the width arrow at 264.
    lblWidth_ = label(this, "Kolumnvidd", "Label7", {kTableLeft + kTableWidth / 2 - 30, kTableTop + kRows * kRowHeight + 26},
                      true, true);

    cmdClose = new QPushButton(QStringLiteral("Stäng"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Placed from the fixed size: (520 − 100, 340 − 40) = (420, 300).
    cmdClose->move(width() - 100, height() - 40);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmUtformning::Form_Load()
{
    TranslateForm(this);
    // Window fills the header because of its auto-fill, and WindowText colours the header's text.
    for (QLabel *header : {lblObjektnr, lblObjektbeskrivning}) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, columnColor_);
        palette.setColor(QPalette::WindowText, textColor_);
        header->setPalette(palette);
    }
    // Resizing after translation makes the geometry that paintEvent reads fit the translated
    // wording.
    for (QLabel *l : {lblTextColor_, lblColumnColor_, lblWidth_})
        l->adjustSize();
}

void frmUtformning::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    // 120 + 6 × 22 = 252.
    const int bottom = kTableTop + kRows * kRowHeight;
    painter.drawRect(kTableLeft, kTableTop, kTableWidth, kRows * kRowHeight);
    // Rows 1 to 5 give the five inner lines; the rectangle supplies the top and bottom.
    for (int row = 1; row < kRows; ++row)
        painter.drawLine(kTableLeft, kTableTop + row * kRowHeight, kTableLeft + kTableWidth, kTableTop + row * kRowHeight);
    // The column divider at x = 20 + 90 = 110.
    painter.drawLine(kTableLeft + kNumberColumn, kTableTop, kTableLeft + kNumberColumn, bottom);

    // The pointers from the blue names to what they set.
    painter.setPen(QPen(Qt::blue, 1));
    const QRect text = lblTextColor_->geometry();
    // Ends inside the description header at (170, 131), the middle of the first row.
    painter.drawLine(text.left(), text.center().y(), kTableLeft + kNumberColumn + 60, kTableTop + kRowHeight / 2);
    const QRect column = lblColumnColor_->geometry();
    // Ends near the header's right end at (370, 124).
    painter.drawLine(column.left(), column.center().y(), kTableLeft + kTableWidth - 10, kTableTop + 4);
    // A width arrow 12 pixels below the table, spanning its full 360 pixels, with 6-by-4 heads at
    // both ends.
    const int arrowY = bottom + 12;
    painter.drawLine(kTableLeft, arrowY, kTableLeft + kTableWidth, arrowY);
    painter.drawLine(kTableLeft, arrowY, kTableLeft + 6, arrowY - 4);
    painter.drawLine(kTableLeft, arrowY, kTableLeft + 6, arrowY + 4);
    painter.drawLine(kTableLeft + kTableWidth, arrowY, kTableLeft + kTableWidth - 6, arrowY - 4);
    painter.drawLine(kTableLeft + kTableWidth, arrowY, kTableLeft + kTableWidth - 6, arrowY + 4);
}

} // namespace pageron
