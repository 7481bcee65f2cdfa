/*
 * Cleans a text for one cell: drops the characters XML cannot hold, then cuts anything over
 * kCellTextLimit to one unit less and adds the ellipsis.
 */
#include "platform/documents/CellText.h"

#include "platform/core/WholeCharacters.h"
#include "platform/documents/XmlText.h"

QString CellText(QStringView text, bool *cut, bool *leftOut)
{
    QString value = XmlAllowedText(text);
    if (leftOut)
        *leftOut = value.size() != text.size();
    const bool tooLong = value.size() > kCellTextLimit;
    if (cut)
        *cut = tooLong;
    if (tooLong)
        value = LeftWholeCharacters(value, kCellTextLimit - 1) + QChar(0x2026);
    return value;
}
