#pragma once
// Texts cut to a length in UTF-16 units, as QString counts them, without
// keeping half of a character that takes two (an emoji, a rare CJK sign):
// half of one shows as a box and is written as a broken byte sequence.

#include <QString>

#include <algorithm>

// At most `room` units of the beginning of `text`; one fewer where the last
// would be the first half of a pair.
inline QString LeftWholeCharacters(const QString &text, qsizetype room)
{
    qsizetype kept = std::max<qsizetype>(0, room);
    if (kept >= text.size())
        return text;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept);
}
