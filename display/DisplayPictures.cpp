/*
 * Draws every picture in code with QPainter on a new pixmap, so none is read from a file.
 * DrawMonitor is the shared piece: the splash, the left panel, MonitorPicture, the screen icon and
 * the sketch draw their monitors with it and differ only in size and screen colour, and the sketch
 * also places ComputerPicture. Small icons start from a transparent pixmap; the large pictures
 * first paint their whole area with a gradient or with white.
 */
#include "display/DisplayPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace display {

namespace {

// The transparent start lets the background show around an icon's shape; the pictures that paint
// their whole area do not need it.
QPixmap Blank(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A monitor of `size` at `at`: frame, screen, foot.
void DrawMonitor(QPainter &p, const QRectF &at, const QColor &screen)
{
    // The foot takes the lower 22% of the height and the body the rest, with the screen inset 3
    // pixels inside the body. For MonitorPicture's 34×30 rectangle: the foot is 6.6 high, the body
    // 23.4 high and the screen 28×17.4.
    const qreal footHeight = at.height() * 0.22;
    const QRectF body(at.left(), at.top(), at.width(), at.height() - footHeight);
    p.setPen(QPen(QColor(40, 40, 48), 1));
    p.setBrush(QColor(90, 94, 104));
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(screen);
    p.drawRect(body.adjusted(3, 3, -3, -3));
    p.setBrush(QColor(90, 94, 104));
    // The neck is 18% of the width and 60% of the foot high, centred under the body; the base is
    // 60% of the width and sits on the bottom edge. At width 34 the neck is 6.12 wide and the base
    // 20.4.
    const qreal neck = at.width() * 0.18;
    p.drawRect(QRectF(at.center().x() - neck / 2, body.bottom(), neck, footHeight * 0.6));
    p.drawRect(QRectF(at.center().x() - at.width() * 0.3, at.bottom() - footHeight * 0.4, at.width() * 0.6,
                      footHeight * 0.4));
}

} // namespace

QPixmap SplashPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(12, 28, 70));
    sky.setColorAt(1, QColor(40, 80, 150));
    p.fillRect(pixmap.rect(), sky);
    // Three screens of a sale room, the middle one lit.
    const qreal w = width * 0.16;
    const qreal h = w * 0.85;
    // Each monitor is 16% of the picture wide and 85% of that high. Monitor i starts at 55% of the
    // width plus i times the width and a 10-pixel gap, and the middle one sits 8 pixels higher.
    for (int i = 0; i < 3; ++i) {
        const QRectF at(width * 0.55 + i * (w + 10), height * 0.18 + (i == 1 ? -8 : 0), w, h);
        DrawMonitor(p, at, i == 1 ? QColor(250, 215, 60) : QColor(30, 60, 130));
    }
    p.setPen(QColor(255, 255, 255, 120));
    p.drawLine(QPointF(width * 0.05, height * 0.62), QPointF(width * 0.95, height * 0.62));
    return pixmap;
}

QPixmap LeftPanelPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    QLinearGradient shade(0, 0, width, height);
    shade.setColorAt(0, QColor(20, 24, 40));
    shade.setColorAt(1, QColor(45, 55, 90));
    p.fillRect(pixmap.rect(), shade);
    p.setRenderHint(QPainter::Antialiasing);
    // The monitor scales with the panel's width and stands near the bottom. Width 200 gives a
    // 120×110 monitor whose top is at height − 180, so it ends 70 pixels above the lower edge.
    DrawMonitor(p, QRectF(width * 0.2, height - width * 0.9, width * 0.6, width * 0.55), QColor(30, 60, 130));
    return pixmap;
}

QPixmap ComputerPicture()
{
    // The picture is 40×44; SketchPicture centres it on a point by drawing it 20 pixels left of
    // and 22 pixels above that point.
    QPixmap pixmap = Blank(40, 44);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 48), 1));
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(2, 2, 24, 40), 2, 2); // tower
    p.setBrush(QColor(120, 200, 120));
    p.drawEllipse(QRectF(11, 34, 5, 5));
    p.setBrush(QColor(90, 90, 100));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(6, 7 + i * 6, 16, 3));
    p.setBrush(QColor(170, 170, 175));
    p.drawRect(QRectF(28, 30, 10, 12)); // a box beside it
    return pixmap;
}

QPixmap MonitorPicture(bool lit)
{
    QPixmap pixmap = Blank(36, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the screen colour differs between the two states. The 1-pixel margin keeps the
    // antialiased frame inside the 36×32 pixmap.
    DrawMonitor(p, QRectF(1, 1, 34, 30), lit ? QColor(255, 255, 0) : QColor(20, 40, 110));
    return pixmap;
}

QPixmap DotPicture()
{
    QPixmap pixmap = Blank(8, 8);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 60, 40));
    // The half-pixel offset keeps the antialiased edge of the 7-pixel circle inside the 8×8
    // pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, 7, 7));
    return pixmap;
}

QPixmap HelpIconPicture()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 150), 1));
    p.setBrush(QColor(70, 130, 230));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    // Where InstallFontSubstitutes has run, Arial falls back to Liberation Sans when Arial itself
    // is missing.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

QPixmap ScreenIconPicture()
{
    QPixmap pixmap = Blank(18, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawMonitor(p, QRectF(1, 1, 16, 14), QColor(60, 120, 220));
    return pixmap;
}

QPixmap SketchPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    p.setFont(font);
    // The clerk's computer on the network, the Display computer beside it and
    // its monitors in the sale room.
    const QPointF server(width * 0.18, height * 0.25);
    const QPointF displayPc(width * 0.18, height * 0.7);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // The network lines stop 20 pixels short of each computer's point, so they meet the 40×44
    // computer pictures drawn centred there.
    p.drawLine(server + QPointF(0, 20), displayPc - QPointF(0, 20));
    p.drawLine(displayPc + QPointF(20, 0), QPointF(width * 0.9, displayPc.y()));
    for (const QPointF &at : {server, displayPc}) {
        p.drawPixmap(at - QPointF(20, 22), ComputerPicture());
    }
    // The monitors stand at 45%, 65% and 85% of the width, each on a 30-pixel stem above the room
    // line; each 44×40 monitor ends 35 pixels above that line.
    for (int i = 0; i < 3; ++i) {
        const qreal x = width * (0.45 + i * 0.2);
        p.drawLine(QPointF(x, displayPc.y()), QPointF(x, displayPc.y() - 30));
        DrawMonitor(p, QRectF(x - 22, displayPc.y() - 75, 44, 40), QColor(250, 215, 60));
    }
    p.setPen(Qt::black);
    // Each name is centred in a band 0.36 of the width wide, whose middle is the computers' x of
    // 0.18 of the width.
    p.drawText(QRectF(0, server.y() - 45, width * 0.36, 16), Qt::AlignCenter, QStringLiteral("Klubbix"));
    p.drawText(QRectF(0, displayPc.y() + 22, width * 0.36, 16), Qt::AlignCenter, QStringLiteral("Display"));
    return pixmap;
}

QPixmap BannerPicture(int width, int height)
{
    // qMax keeps the pixmap at least 1×1 when a size of zero or less is asked for.
    QPixmap pixmap(qMax(width, 1), qMax(height, 1));
    QPainter p(&pixmap);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, QColor(16, 40, 96));
    shade.setColorAt(1, QColor(6, 16, 48));
    p.fillRect(pixmap.rect(), shade);
    return pixmap;
}

QPixmap PhoneIconPicture()
{
    QPixmap pixmap = Blank(28, 28);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(200, 30, 30));
    // The handset over the body of the telephone.
    p.drawRoundedRect(QRectF(3, 12, 22, 13), 3, 3);
    p.drawRoundedRect(QRectF(1, 4, 26, 6), 3, 3);
    p.setBrush(QColor(240, 240, 240));
    // The dial is drawn last, so it lies on top of the body.
    p.drawEllipse(QRectF(9, 14, 10, 10));
    return pixmap;
}

} // namespace display
