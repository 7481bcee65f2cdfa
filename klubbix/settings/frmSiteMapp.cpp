/*
 * Builds the function map as a fixed-size, parentless dialog that is open at most once at a time.
 * Every box, label, dot and button sits at a fixed pixel position on one MapCanvas: each box is a
 * styled label, and the canvas paints a grey shadow behind each registered box and then the
 * connecting polylines. Each of the twelve boxes in the table gets a MapShape dot on its top-right
 * corner, stored in the dialog's ShapeNN members so other windows can recolour them. PenOf is
 * shared by the canvas and the legend samples, so the legend always matches the lines.
 */
#include "klubbix/settings/frmSiteMapp.h"

#include "klubbix/main/Pictures.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace klubbix {

// QPointer clears itself when the dialog is deleted on close (WA_DeleteOnClose), so Instance and
// Existing never return a deleted map.
QPointer<frmSiteMapp> frmSiteMapp::instance_;

namespace {

// The window size in twips, handed to Px when the dialog fixes its size.
constexpr int kWidthTwips = 10530;
constexpr int kHeightTwips = 6825;

const QColor kBoxFill(255, 255, 192);      // &H00C0FFFF&
const QColor kExcelFill(0, 192, 0);        // &H0000C000&
const QColor kLegendDot(128, 255, 128);    // &H0080FF80&
const QColor kShortcutBlue(0, 0, 255);
const QColor kExternalGreen(0, 160, 0);

// The four kinds of way the map draws; each maps to one pen in PenOf.
enum class LineStyle { Normal, Shortcut, External, Printer };

// The single source of pens for both the canvas lines and the legend samples, so a change here
// changes both alike.
QPen PenOf(LineStyle style)
{
    switch (style) {
    case LineStyle::Normal:
        return QPen(Qt::black, 3);
    case LineStyle::Shortcut:
        return QPen(kShortcutBlue, 1, Qt::DotLine);
    case LineStyle::External:
        return QPen(kExternalGreen, 3);
    case LineStyle::Printer:
        return QPen(kShortcutBlue, 1, Qt::DashDotLine);
    }
    // Reached only for a value outside the four enumerators.
    return QPen();
}

// A polyline in canvas pixels: each point is joined to the next, so a path with a single point
// draws nothing.
struct Path {
    LineStyle style;
    QList<QPoint> points;
};

// The drawing surface: lines and shadows behind the boxes.
class MapCanvas : public QWidget
{
public:
    explicit MapCanvas(QWidget *parent) : QWidget(parent) {}
    QList<Path> paths;
    QList<QWidget *> shadowed;

protected:
    // Paints the white ground, then the shadows, then the lines. The boxes are child widgets and
    // paint over all of this, so a line that ends on a box edge stops at the box.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 160, 160));
        // Each box's geometry is in canvas coordinates because the boxes are children of the
        // canvas. Offset by 4 px right and down with the same 8 px radius as the stylesheet's
        // border-radius, only a 4 px rim shows beside and below each box.
        for (QWidget *box : shadowed)
            p.drawRoundedRect(box->geometry().translated(4, 4), 8, 8);
        p.setBrush(Qt::NoBrush);
        for (const Path &path : paths) {
            p.setPen(PenOf(path.style));
            // Joins point i-1 to point i: three points give two segments, and an empty or
            // single-point path gives none.
            for (qsizetype i = 1; i < path.points.size(); ++i)
                p.drawLine(path.points[i - 1], path.points[i]);
        }
    }
};

// A sample line of the legend.
class LineSample : public QWidget
{
public:
    // With the fixed 40×14 size, the sample line runs across the middle at y 7 from x 2 to 38.
    LineSample(QWidget *parent, LineStyle style) : QWidget(parent), style_(style) { setFixedSize(40, 14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(PenOf(style_));
        p.drawLine(2, height() / 2, width() - 2, height() / 2);
    }

private:
    LineStyle style_;
};

// Captions are plain text, so nothing in them is read as rich text. The fill reaches the
// stylesheet through QColor::name, for example (255, 255, 192) becomes "#ffffc0".
QLabel *Box(QWidget *parent, const QString &caption, const QRect &geometry, const QColor &fill = kBoxFill)
{
    auto *box = new QLabel(caption, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAlignment(Qt::AlignCenter);
    box->setWordWrap(true);
    box->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid #606060; border-radius: 8px; "
                                      "padding: 2px; }")
                           .arg(fill.name()));
    box->setGeometry(geometry);
    return box;
}

} // namespace

// The object name lets the dot be found by name. The size is fixed at 12×12 whatever layout or
// parent it gets.
MapShape::MapShape(QWidget *parent, const QString &name, const QColor &fill)
    : QWidget(parent)
    , fill_(fill)
{
    setObjectName(name);
    setFixedSize(12, 12);
}

// update() schedules a repaint, so a dot filled green shows at once.
void MapShape::setFillColor(const QColor &fill)
{
    fill_ = fill;
    update();
}

void MapShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill_);
    // Inset by half a pixel so that the 1-pixel pen stays inside the 12×12 widget and the edge is
    // not clipped.
    p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

// Creates the map only when none is open; the constructor ends in Form_Load, so the new map is
// already translated when returned.
frmSiteMapp *frmSiteMapp::Instance()
{
    if (!instance_)
        instance_ = new frmSiteMapp();
    return instance_;
}

frmSiteMapp *frmSiteMapp::Existing()
{
    return instance_;
}

// No parent, so the map is its own top-level window and is not closed with the window that opened
// it.
frmSiteMapp::frmSiteMapp()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmSiteMapp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Karta"));
    setFixedSize(Px(kWidthTwips), Px(kHeightTwips));

    // Zero margins put the canvas's origin at the dialog's left edge just under the menu bar, so
    // the fixed coordinates below are relative to that point.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *menus = new QMenuBar(this);
    QMenu *arkiv = menus->addMenu(QStringLiteral("&Arkiv"));
    mnuStäng = arkiv->addAction(QStringLiteral("Stäng"));
    mnuStäng->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mnuStäng, &QAction::triggered, this, &frmSiteMapp::mnuStäng_Click);
    layout->setMenuBar(menus);

    auto *canvas = new MapCanvas(this);
    canvas->setObjectName(QStringLiteral("MapCanvas"));
    layout->addWidget(canvas);

    auto *heading = new QLabel(QStringLiteral("Beskrivning över alla funktioner som finns i systemet Klubbix"), canvas);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 1);
    heading->setFont(bold);
    heading->setGeometry(12, 4, 660, 22);

    struct BoxSpec {
        const char *caption;
        QRect geometry;
        MapShape **dot;
        const char *dotName;
    };
    // Column of the main window at the left, the object list's functions
    // hanging from one vertical line in the middle, their neighbours right.
    const BoxSpec boxes[] = {
        {"Starta ny/gammal auktion", QRect(14, 52, 150, 40), &Shape11, "Shape11"},
        {"Registrering av objekt", QRect(214, 52, 160, 40), &Shape27, "Shape27"},
        {"Registrering av kundkategorier", QRect(14, 196, 150, 40), &Shape41, "Shape41"},
        {"Kund", QRect(320, 104, 200, 28), &Shape24, "Shape24"},
        {"Ändra i objekt och bet. för köpare utan köpareNr", QRect(320, 140, 200, 34), &Shape22, "Shape22"},
        {"Betalning av objekt för köpare med köpareNr", QRect(320, 182, 200, 34), &Shape21, "Shape21"},
        {"Inställningar", QRect(320, 224, 200, 28), &Shape20, "Shape20"},
        {"Exportera/Importera", QRect(320, 260, 200, 28), &Shape19, "Shape19"},
        {"Anbud", QRect(320, 296, 200, 28), &Shape16, "Shape16"},
        {"Utskrifter", QRect(320, 332, 200, 28), &Shape14, "Shape14"},
        {"Ta bort anbud", QRect(552, 296, 130, 28), &Shape18, "Shape18"},
        {"Redigera Kund", QRect(552, 104, 130, 28), &Shape23, "Shape23"},
    };
    // Writes each new dot into the member its spec points at. right() is left + width - 1, so for
    // (14, 52, 150, 40) the dot goes to (157, 46); its 12×12 area spans 157–168 by 46–57, centred
    // on the corner (163, 52).
    for (const BoxSpec &spec : boxes) {
        QLabel *box = Box(canvas, QString::fromUtf8(spec.caption), spec.geometry);
        // Only boxes added to shadowed get a shadow.
        canvas->shadowed << box;
        *spec.dot = new MapShape(canvas, QString::fromLatin1(spec.dotName), kBoxFill);
        (*spec.dot)->move(spec.geometry.right() - 6, spec.geometry.top() - 6);
    }
    // Quick search and the spreadsheet box are shadowed but get no dot and no member.
    QLabel *quickSearch = Box(canvas, QStringLiteral("Snabbsökning"), QRect(552, 56, 130, 28));
    canvas->shadowed << quickSearch;
    QLabel *excel = Box(canvas, QStringLiteral("Microsoft Excel"), QRect(560, 196, 122, 34), kExcelFill);
    canvas->shadowed << excel;

    auto *printer = new QLabel(canvas);
    printer->setObjectName(QStringLiteral("Image1"));
    printer->setPixmap(PicturePixmap(Picture::Printer, 32));
    printer->setGeometry(560, 340, 32, 32);

    auto *others = new QLabel(QStringLiteral("Övriga Moduler"), canvas);
    others->setObjectName(QStringLiteral("Label2"));
    others->setFont(bold);
    others->setGeometry(26, 126, 140, 20);

    // Blue "Genväg" captions placed beside the two shortcut lines, in the same blue as the
    // Shortcut pen.
    for (const auto &[text, where] : {std::pair{"Genväg", QPoint(236, 26)}, std::pair{"Genväg", QPoint(196, 104)}}) {
        auto *shortcut = new QLabel(QString::fromUtf8(text), canvas);
        QPalette palette = shortcut->palette();
        palette.setColor(QPalette::WindowText, kShortcutBlue);
        shortcut->setPalette(palette);
        shortcut->move(where);
    }

    // The coordinates match the box geometries above. For example, the first line runs from (164,
    // 72), the right edge of "Starta ny/gammal auktion" (14 + 150) at its middle height (52 + 20),
    // to (214, 72), the left edge of "Registrering av objekt".
    canvas->paths = {
        // Normal ways.
        {LineStyle::Normal, {{164, 72}, {214, 72}}},
        {LineStyle::Normal, {{8, 72}, {8, 216}, {14, 216}}},
        {LineStyle::Normal, {{294, 92}, {294, 346}}},
        {LineStyle::Normal, {{294, 118}, {320, 118}}},
        {LineStyle::Normal, {{294, 157}, {320, 157}}},
        {LineStyle::Normal, {{294, 199}, {320, 199}}},
        {LineStyle::Normal, {{294, 238}, {320, 238}}},
        {LineStyle::Normal, {{294, 274}, {320, 274}}},
        {LineStyle::Normal, {{294, 310}, {320, 310}}},
        {LineStyle::Normal, {{294, 346}, {320, 346}}},
        {LineStyle::Normal, {{520, 118}, {552, 118}}},
        {LineStyle::Normal, {{536, 118}, {536, 70}, {552, 70}}},
        {LineStyle::Normal, {{520, 310}, {552, 310}}},
        // Shortcuts from the main window.
        {LineStyle::Shortcut, {{164, 86}, {240, 118}, {320, 118}}},
        {LineStyle::Shortcut, {{90, 52}, {90, 40}, {617, 40}, {617, 56}}},
        // Ways to the outside systems.
        {LineStyle::External, {{520, 150}, {544, 150}, {544, 213}, {560, 213}}},
        {LineStyle::External, {{520, 205}, {544, 205}}},
        {LineStyle::External, {{520, 274}, {544, 274}, {544, 213}}},
        {LineStyle::External, {{89, 92}, {89, 126}}},
        // Ways to the printer.
        {LineStyle::Printer, {{520, 164}, {530, 164}, {530, 356}, {560, 356}}},
        {LineStyle::Printer, {{520, 192}, {530, 192}}},
        {LineStyle::Printer, {{520, 350}, {530, 350}}},
    };

    // A grid: row 0 holds the current-position dot in the legend colour, and rows 1 to 4 each hold
    // a LineSample beside its caption, in the order of the samples table.
    auto *legend = new QGroupBox(QStringLiteral("Förklaring"), canvas);
    legend->setObjectName(QStringLiteral("Frame1"));
    legend->setGeometry(14, 250, 260, 140);
    auto *legendLayout = new QGridLayout(legend);
    legendLayout->setVerticalSpacing(2);
    auto *position = new MapShape(legend, QStringLiteral("ShapeLegend"), kLegendDot);
    legendLayout->addWidget(position, 0, 0, Qt::AlignCenter);
    legendLayout->addWidget(new QLabel(QStringLiteral("Nuvarande pos"), legend), 0, 1);
    const std::pair<LineStyle, const char *> samples[] = {
        {LineStyle::Normal, "Normal väg till funktion"},
        {LineStyle::Shortcut, "Snabb väg till funktion"},
        {LineStyle::External, "Väg till externa system"},
        {LineStyle::Printer, "Väg till skrivare"},
    };
    int row = 1;
    for (const auto &[style, text] : samples) {
        legendLayout->addWidget(new LineSample(legend, style), row, 0);
        legendLayout->addWidget(new QLabel(QString::fromUtf8(text), legend), row, 1);
        ++row;
    }

    // Closes the map like the menu command; its geometry is fixed on the canvas like the other
    // controls.
    cmdAvbryt = new QPushButton(QStringLiteral("Stäng"), canvas);
    cmdAvbryt->setObjectName(QStringLiteral("cmdAvbryt"));
    cmdAvbryt->setIcon(PicturePixmap(Picture::Close, 16));
    cmdAvbryt->setGeometry(572, 392, 110, 30);
    connect(cmdAvbryt, &QPushButton::clicked, this, &frmSiteMapp::cmdAvbryt_Click);

    // Runs after every control exists, so TranslateForm is called on the finished window.
    Form_Load();
}

void frmSiteMapp::Form_Load()
{
    TranslateForm(this);
}

// With WA_DeleteOnClose, closing also deletes the map, so the next Instance starts a new one with
// every dot unfilled.
void frmSiteMapp::cmdAvbryt_Click()
{
    close();
}

void frmSiteMapp::mnuStäng_Click()
{
    close();
}

} // namespace klubbix
