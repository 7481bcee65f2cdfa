#pragma once
// Window positions and sizes are kept in twips, as the settings record stores
// them: 15 twips to a pixel.

#include <QRect>
#include <QtGlobal>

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
