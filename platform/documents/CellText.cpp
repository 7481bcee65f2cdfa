#include "platform/documents/CellText.h"

#include "platform/core/WholeCharacters.h"
#include "platform/documents/XmlText.h"

QString CellText(QStringView text, bool *cut)
{
    QString value = XmlAllowedText(text);
    const bool tooLong = value.size() > kCellTextLimit;
    if (cut)
        *cut = tooLong;
    if (tooLong)
        value = LeftWholeCharacters(value, kCellTextLimit - 1) + QChar(0x2026);
    return value;
}
