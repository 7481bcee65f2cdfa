#pragma once
// Colours as the settings and the screens keep them: a colour number,
// red + 256 × green + 65536 × blue.

#include <QColor>
#include <QStringView>

#include <optional>

namespace display {

inline constexpr qint32 kWhite = 16777215;
inline constexpr qint32 kYellow = 65535;
inline constexpr qint32 kDarkBlue = 12582912;
inline constexpr qint32 kRed = 255;
inline constexpr qint32 kGreen = 65280;
inline constexpr qint32 kBlue = 16711680;
inline constexpr qint32 kLightBlue = 16761024;
inline constexpr qint32 kLightGrey = 14737632;

inline QColor ColorFromNumber(qint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

inline qint32 NumberFromColor(const QColor &color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

// The colour number a stored text names: a number (decimal comma allowed,
// rounded halves to even) from 0 to 16777215. Nothing for any other text.
std::optional<qint32> ColourNumberFromText(QStringView text);

} // namespace display
