#pragma once
// Window positions and sizes are kept in twips, as the settings record stores
// them: 15 twips to a pixel.

#include <QRect>
#include <QtGlobal>

class QWidget;

inline constexpr int kTwipsPerPixel = 15;

// Pixels of a length in twips, rounded to the nearest pixel.
constexpr int Px(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int Twips(int pixels) { return pixels * kTwipsPerPixel; }

// A rectangle given in twips, in pixels.
inline QRect RectTwips(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Stores a window coordinate given in pixels into a settings field (twips in
// 16 bits); a value that does not fit leaves the field as it was.
inline void StoreTwips(qint16 &field, int pixels)
{
    const qint64 twips = qint64(pixels) * kTwipsPerPixel;
    if (twips >= -32768 && twips <= 32767)
        field = qint16(twips);
}

// A window rectangle restored from the settings, moved and, where it is
// larger, shrunk so that it lies inside `area`. The settings file is shared by
// every workstation, so a position stored on a wider screen must not open the
// window where nobody can see it.
inline QRect FitIntoArea(QRect wanted, const QRect &area)
{
    if (area.isEmpty())
        return wanted;
    wanted.setWidth(qBound(1, wanted.width(), area.width()));
    wanted.setHeight(qBound(1, wanted.height(), area.height()));
    if (wanted.right() > area.right())
        wanted.moveRight(area.right());
    if (wanted.bottom() > area.bottom())
        wanted.moveBottom(area.bottom());
    if (wanted.left() < area.left())
        wanted.moveLeft(area.left());
    if (wanted.top() < area.top())
        wanted.moveTop(area.top());
    return wanted;
}

// FitIntoArea with the available area (without task bars) of the screen that
// holds the rectangle's centre, or of the primary screen when none does.
QRect FitOnScreen(const QRect &wanted);

// Sets a control's width (height) in twips, keeping the other dimension; a
// negative size, as a rule like "the window's width less a margin" gives on a
// small window, is refused and leaves the control as it was; so is a control
// the window does not have (null).
void SetWidthTwips(QWidget *widget, int twips);
void SetHeightTwips(QWidget *widget, int twips);
