/*
 * Turns a stored text into a colour number: parsed as a Swedish number, rounded half to even, and
 * kept only within 0 to kWhite.
 */
#include "display/Colours.h"

#include "platform/core/Numbers.h"

namespace display {

std::optional<qint32> ColourNumberFromText(QStringView text)
{
    const std::optional<double> value = ParseSwedishNumber(text);
    if (!value)
        return std::nullopt;
    const double rounded = RoundHalfEven(*value);
    if (rounded < 0 || rounded > kWhite)
        return std::nullopt;
    return qint32(rounded);
}

} // namespace display
