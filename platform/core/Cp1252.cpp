#include "platform/core/Cp1252.h"

namespace {
// 0x80..0x9F; 0 marks the five unassigned bytes, read as the same C1 code.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

QString FromCp1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            text.append(QChar(kHigh[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

QByteArray ToCp1252(QStringView text)
{
    // Written through the buffer: a page of millions of characters would
    // spend most of its conversion in the per-byte append's checks.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out[written++] = char(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out[written++] = '?'; // one character outside the code page, not two
            ++i;
            continue;
        }
        char mapped = '?';
        for (int high = 0; high < 32; ++high) {
            if (kHigh[high] == u && u != 0) {
                mapped = char(0x80 + high);
                break;
            }
        }
        if (mapped == '?' && u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == 0)
            mapped = char(u); // the unassigned C1 bytes come back as they were read
        out[written++] = mapped;
    }
    bytes.truncate(written);
    return bytes;
}

QString CharactersOutsideCp1252(QStringView text)
{
    QString outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView one = text.mid(i, length);
        i += length - 1;
        if (FromCp1252(ToCp1252(one)) != one && !outside.contains(one))
            outside += one;
    }
    return outside;
}
