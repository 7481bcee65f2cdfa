#pragma once
// Window positions and sizes are kept in twips, as the settings record stores
// them: 15 twips to a pixel.

#include <QtGlobal>

inline constexpr int kTwipsPerPixel = 15;

// Pixels of a length in twips, rounded to the nearest pixel.
constexpr int Px(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int Twips(int pixels) { return pixels * kTwipsPerPixel; }
