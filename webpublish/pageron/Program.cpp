/*
 * Defines the two run-wide globals and the drawing and layout helpers the wizard windows share.
 * MakeBanner builds a fixed-height strip that paints its own gradient and faint globe outline, and
 * lays out a bold step label over a wrapping explanation, both in white. BuildTitlePicture fixes a
 * window's size and colours, places the title and an empty version label, and returns the layout
 * so the caller can add more below. ProgramIcon draws the icon into a 32-pixel pixmap at run time.
 */
#include "webpublish/pageron/Program.h"

#include "shared/data/modCheckVersions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace pageron {

PageOptions gblPageOptions;
WebSettings gblWebSettings;

namespace {

class Banner : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The gradient runs from dark blue at the left edge to lighter blue at the right. The globe is
    // centred 40 pixels from the right edge: a circle of radius 28, an equator 56 pixels wide and
    // a narrow ellipse as a meridian. All three are drawn in white at alpha 70 of 255, so they
    // show only faintly.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient fill(0, 0, width(), 0);
        fill.setColorAt(0, QColor(0, 51, 102));
        fill.setColorAt(1, QColor(80, 140, 200));
        painter.fillRect(rect(), fill);
        painter.setPen(QPen(QColor(255, 255, 255, 70), 2));
        painter.drawEllipse(QPoint(width() - 40, height() / 2), 28, 28);
        painter.drawLine(width() - 68, height() / 2, width() - 12, height() / 2);
        painter.drawEllipse(QPoint(width() - 40, height() / 2), 12, 28);
    }
};

} // namespace

QWidget *MakeBanner(QWidget *window, const QString &stepLabel, const QString &text)
{
    auto *banner = new Banner(window);
    banner->setObjectName(QStringLiteral("Picture1"));
    banner->setFixedHeight(86);
    auto *step = new QLabel(stepLabel, banner);
    step->setObjectName(QStringLiteral("lblStep"));
    QFont bold = step->font();
    bold.setBold(true);
    // The step label is 1.3 times the default point size, for example 9 pt becomes 11.7 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    step->setFont(bold);
    auto *explanation = new QLabel(text, banner);
    explanation->setObjectName(QStringLiteral("lblBanner"));
    explanation->setWordWrap(true);
    // Both labels need white WindowText to read against the dark gradient.
    for (QLabel *label : {step, explanation}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
    auto *layout = new QVBoxLayout(banner);
    // The right margin of 80 pixels keeps wrapped text clear of the globe, which spans from
    // width-68 to width-12.
    layout->setContentsMargins(12, 8, 80, 8);
    layout->addWidget(step);
    // Stretch factor 1 gives the explanation all the height the step label leaves over.
    layout->addWidget(explanation, 1);
    return banner;
}

QVBoxLayout *BuildTitlePicture(QWidget *window, QLabel *&version)
{
    window->setFixedSize(380, 210);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0, 51, 102));
    palette.setColor(QPalette::WindowText, Qt::white);
    // Button text stays black while other text on this dark window is white.
    palette.setColor(QPalette::ButtonText, Qt::black);
    window->setPalette(palette);
    auto *title = new QLabel(QStringLiteral("Pageron"), window);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(26);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    // The label is handed back through the reference and left empty for the caller to fill.
    // PlainText keeps the version text from ever being read as markup.
    version = new QLabel(window);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setTextFormat(Qt::PlainText);
    version->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(window);
    // The stretches above and below centre the title and version vertically. Widgets the caller
    // adds go after the lower stretch.
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addStretch();
    return layout;
}

QIcon ProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(5, 2, 20, 27);
    painter.setPen(QPen(QColor(0, 90, 170), 2));
    // Draws four text lines on the page, at y 8, 12, 16 and 20.
    for (int y = 8; y <= 20; y += 4)
        painter.drawLine(9, y, 21, y);
    painter.setBrush(QColor(0, 150, 70));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(23, 23), 7, 7);
    return QIcon(pixmap);
}

QString VersionText()
{
    return QStringLiteral("Version ") + ProgramVersionText();
}

void CentreOnScreen(QWidget *window)
{
    // With no primary screen the window stays where it is. Otherwise the window's centre is moved
    // onto the centre of the screen's available area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace pageron
