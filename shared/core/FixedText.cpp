/*
 * Converts fixed-width record fields. EncodeFixedText cuts or pads to the width, FixedField slices
 * a field from a record, and DecodeFixedText strips the fill.
 */
#include "shared/core/FixedText.h"

#include "platform/core/Cp1252.h"

#include <algorithm>

namespace {

bool isFill(char c) { return c == ' ' || c == '\0'; }

} // namespace

QByteArray EncodeFixedText(QStringView text, int width)
{
    // The cut happens after encoding, so the width counts bytes: "Ort" at width 5 gives "Ort  ".
    QByteArray bytes = ToCp1252(text).left(width);
    if (bytes.size() < width)
        bytes.append(width - bytes.size(), ' ');
    return bytes;
}

QString DecodeFixedText(QByteArrayView field, FixedTextTrim trim)
{
    while (!field.isEmpty() && isFill(field.back()))
        field.chop(1);
    if (trim == FixedTextTrim::BothEnds)
        while (!field.isEmpty() && isFill(field.front()))
            field = field.sliced(1);
    return FromCp1252(field);
}

QByteArrayView FixedField(QByteArrayView record, int offset, int width)
{
    // An offset at or past the end gives an empty view. A field that runs past the end is
    // shortened.
    if (offset < 0 || width <= 0 || offset >= record.size())
        return {};
    return record.sliced(offset, std::min<qsizetype>(width, record.size() - offset));
}
