/*
 * Strips the characters XML 1.0 refuses from a text. A surrogate pair is copied whole, a lone half
 * is dropped, and every other character passes IsAllowedSingle.
 */
#include "platform/documents/XmlText.h"

namespace {

bool IsAllowedSingle(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

QString XmlAllowedText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high half counts only with a low half right after it; both are then copied and the low
        // one is skipped.
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        if (IsAllowedSingle(c.unicode()))
            out += c;
    }
    return out;
}
