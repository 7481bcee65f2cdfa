/*
 * Draws a 14 by 14 pixel person in blue on a transparent background: a circle head above a rounded
 * body.
 */
#include "klubbix/bids/BidIcons.h"

#include <QPainter>

namespace klubbix {

QPixmap PersonIcon()
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 120), 0.8));
    p.setBrush(QColor(90, 130, 200));
    p.drawEllipse(QRectF(4.5, 1, 5, 5));
    p.drawRoundedRect(QRectF(2.5, 7, 9, 6.5), 2.5, 2.5);
    return pixmap;
}

} // namespace klubbix
