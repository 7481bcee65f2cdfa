/*
 * Draws the program's small pictures with QPainter instead of loading image files. DrawPicture
 * paints one Picture on a 32 by 32 grid. PicturePixmap scales that grid to the requested square
 * size and keeps the result in QPixmapCache, keyed by picture and size. SplashPixmap paints the
 * start window's picture at any width and height. The gavel shape is shared by the NewAuction
 * picture and the splash picture.
 */
#include "klubbix/main/Pictures.h"

#include <QPixmapCache>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace klubbix {

namespace {

// Colours shared by the pictures; the shaded variants come from darker() and lighter() on these.
const QColor kBlue(30, 80, 160);
const QColor kDarkBlue(0, 15, 159);
const QColor kGold(214, 160, 40);
const QColor kWood(150, 92, 45);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 40, 40);

// Every picture is drawn on a 32 x 32 grid and scaled.
void DrawGavel(QPainter &p)
{
    p.save();
    // Rotating by -40 degrees about the grid centre (16,16) tilts the gavel counterclockwise in
    // place.
    p.translate(16, 16);
    p.rotate(-40);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kWood);
    // The head spans y -12 to -3 and the handle y -3 to 13, so they meet at y -3 around the
    // rotated origin.
    p.drawRoundedRect(QRectF(-10, -12, 20, 9), 2, 2); // head
    p.setBrush(kWood.darker(130));
    p.drawRect(QRectF(-2, -3, 4, 16)); // handle
    p.restore();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kWood.darker(150));
    p.drawRoundedRect(QRectF(4, 25, 22, 4), 1, 1); // block
}

void DrawPicture(QPainter &p, Picture picture)
{
    // Antialiasing is set on the caller's painter and stays on after the call.
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::Auctions: {
        p.setPen(QPen(kBlue.darker(), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 22, 26));
        p.setPen(QPen(kBlue, 2));
        // Lines at y 9, 14, 19 and 24: four lines inside the page, which runs from y 3 to 29.
        for (int y = 9; y <= 24; y += 5)
            p.drawLine(QPointF(9, y), QPointF(23, y));
        break;
    }
    case Picture::NewAuction: {
        DrawGavel(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // A green badge in the top right corner, spanning 19 to 31, with a white plus centred at
        // (25,7).
        p.drawEllipse(QRectF(19, 1, 12, 12));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(25, 4), QPointF(25, 10));
        p.drawLine(QPointF(22, 7), QPointF(28, 7));
        break;
    }
    case Picture::Search: {
        p.setPen(QPen(kDarkBlue, 3));
        p.setBrush(QColor(200, 225, 255));
        p.drawEllipse(QRectF(4, 4, 17, 17));
        p.setPen(QPen(kWood, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        break;
    }
    case Picture::SystemInfo: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(70, 70, 80));
        p.drawRoundedRect(QRectF(3, 4, 26, 19), 2, 2);
        p.setBrush(QColor(120, 180, 240));
        p.drawRect(QRectF(6, 7, 20, 13));
        p.setBrush(QColor(70, 70, 80));
        p.drawRect(QRectF(12, 23, 8, 4));
        p.drawRect(QRectF(8, 27, 16, 2));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(16, 12), QPointF(16, 18));
        p.drawPoint(QPointF(16, 9));
        break;
    }
    case Picture::News: {
        QRadialGradient sea(QPointF(12, 12), 16);
        sea.setColorAt(0, QColor(140, 200, 255));
        sea.setColorAt(1, kBlue);
        p.setPen(QPen(kBlue.darker(), 1));
        p.setBrush(sea);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(QColor(255, 255, 255, 170), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 3, 12, 26));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(6, 9), QPointF(26, 9));
        p.drawLine(QPointF(6, 23), QPointF(26, 23));
        break;
    }
    case Picture::Modules: {
        const QColor colours[] = {kBlue, kGreen, kGold, kRed};
        p.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            // Two by two squares of side 11, placed 13 apart. For i from 0 to 3, the top left
            // corners are (4,4), (17,4), (4,17) and (17,17).
            p.drawRoundedRect(QRectF(4 + (i % 2) * 13, 4 + (i / 2) * 13, 11, 11), 2, 2);
        }
        break;
    }
    case Picture::Users: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kGold.darker(110));
        p.drawEllipse(QRectF(15, 5, 10, 10));
        // drawChord angles are in sixteenths of a degree. From 0, 180*16 spans the upper half of
        // the ellipse, which forms the shoulders.
        p.drawChord(QRectF(11, 16, 18, 20), 0, 180 * 16);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(6, 8, 10, 10));
        p.drawChord(QRectF(2, 19, 18, 20), 0, 180 * 16);
        break;
    }
    case Picture::Categories: {
        p.setPen(QPen(Qt::black, 1));
        const QColor colours[] = {kRed, kGold, kGreen};
        for (int i = 0; i < 3; ++i) {
            QPainterPath tag;
            // Three tags, each 8 units high, stacked at y 4, 12 and 20. Each is a rectangle to x
            // 22 with a point at x 28.
            const qreal y = 4 + i * 8;
            tag.moveTo(4, y);
            tag.lineTo(22, y);
            tag.lineTo(28, y + 4);
            tag.lineTo(22, y + 8);
            tag.lineTo(4, y + 8);
            tag.closeSubpath();
            p.setBrush(colours[i]);
            p.drawPath(tag);
        }
        break;
    }
    case Picture::Open: {
        p.setPen(QPen(kWood.darker(), 1));
        p.setBrush(kGold);
        p.drawRect(QRectF(3, 8, 24, 19));
        p.drawRect(QRectF(3, 5, 10, 4));
        p.setBrush(kGold.lighter(130));
        QPainterPath front;
        front.moveTo(7, 14);
        front.lineTo(30, 14);
        front.lineTo(26, 27);
        front.lineTo(3, 27);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case Picture::Delete: {
        p.setPen(QPen(kRed, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    }
    case Picture::Refresh: {
        p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 60 degrees and sweeps 280, leaving an 80-degree gap on the right where
        // the arrow head points.
        p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        QPolygonF head;
        head << QPointF(17, 2) << QPointF(26, 7) << QPointF(17, 13);
        p.drawPolygon(head);
        break;
    }
    case Picture::RowIcon: {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(10, 10, 12, 12));
        break;
    }
    case Picture::Help: {
        p.setPen(QPen(kDarkBlue, 2));
        p.setBrush(QColor(230, 240, 255));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(20);
        p.setFont(font);
        // The text is centred in the circle's square. Pixel size 20 is in grid units, so it scales
        // with the pixmap.
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Picture::Printer: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(120, 120, 130));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
        break;
    }
    case Picture::Close: {
        p.setPen(QPen(kRed.darker(), 1));
        p.setBrush(kRed);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    }
    }
}

} // namespace

QPixmap PicturePixmap(Picture picture, int size)
{
    // The key holds the picture number and the size, so each size of a picture is drawn once while
    // it stays cached. An entry the cache drops is simply drawn again.
    const QString key = QStringLiteral("klubbix-picture-%1-%2").arg(int(picture)).arg(size);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size, size);
    // The pixmap is filled transparent first because a new QPixmap's content is undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Size 16 scales by 0.5 and size 48 by 1.5, so the 32-unit grid fills the square pixmap.
    p.scale(size / 32.0, size / 32.0);
    DrawPicture(p, picture);
    // The painter is ended before the pixmap is cached and returned.
    p.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap SplashPixmap(int width, int height)
{
    // The pixmap is not cached and not filled first, since the gradient below covers every pixel.
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(235, 242, 252));
    sky.setColorAt(1, QColor(160, 190, 230));
    p.fillRect(pixmap.rect(), sky);
    p.setPen(QPen(QColor(30, 80, 160), 2));
    p.setBrush(Qt::NoBrush);
    // The frame is inset by 1, so the 2-wide pen lies inside the pixmap.
    p.drawRect(QRectF(1, 1, width - 2, height - 2));

    // A large gavel at the left.
    p.save();
    // The 32-unit gavel grid at scale 4.2 is about 134 pixels. Starting 70 above the middle places
    // it about centred vertically, from x 18.
    p.translate(18, height / 2.0 - 70);
    p.scale(4.2, 4.2);
    DrawGavel(p);
    p.restore();

    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(52);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(20, 50, 120));
    // The title starts at x 170, to the right of the gavel, which ends near x 152.
    p.drawText(QRectF(170, 40, width - 180, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Klubbix"));

    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPixelSize(17);
    p.setFont(subtitle);
    p.setPen(QColor(40, 40, 60));
    p.drawText(QRectF(174, 110, width - 184, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("TornviK System"));
    p.setPen(QColor(70, 70, 90));
    p.drawText(QRectF(174, 136, width - 184, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Auktionssystem"));
    return pixmap;
}

} // namespace klubbix
