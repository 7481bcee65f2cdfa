/*
 * Wraps a trimmed description onto at most two lines of `width` characters, breaking at a blank
 * where it can.
 */
#include "shared/core/LabelLayout.h"

#include "platform/core/Numbers.h"

QStringList LabelDescriptionLines(QStringView description, int width)
{
    const QStringView text = TrimPlainBlanks(description);
    if (width < 1)
        return {};
    if (text.size() <= width)
        return {text.toString()};
    // The search covers index width-1, which is position `width` counting from 1, so a blank right
    // at the limit still breaks there.
    const qsizetype blank = text.first(width).lastIndexOf(u' ');
    if (blank < 0) {
        // A hard break: "Abcdefghijkl" at width 5 gives "Abcde" and "fghij".
        QStringView rest = text.sliced(width);
        while (rest.startsWith(u' '))
            rest = rest.sliced(1);
        return {text.first(width).toString(), rest.first(qMin<qsizetype>(width, rest.size())).toString()};
    }
    const QStringView rest = text.sliced(blank + 1);
    return {text.first(blank).toString(), rest.first(qMin<qsizetype>(width, rest.size())).toString()};
}
