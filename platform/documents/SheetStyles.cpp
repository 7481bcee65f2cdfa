/*
 * Turns a CellStyle into one libxlsxwriter format of the book: the first request for a look makes
 * it, and each later request with the same key gets that same format back from made_, so a
 * workbook holds one format per distinct look rather than one per cell.
 */
#include "platform/documents/SheetStyles.h"

lxw_format *SheetStyles::get(const CellStyle &s)
{
    const QString key = QStringLiteral("%1|%2|%3%4|%5|%6|%7%8%9%10%11%12|%13")
                            .arg(s.font)
                            .arg(s.size)
                            .arg(s.bold)
                            .arg(s.italic)
                            .arg(s.align)
                            .arg(s.valign)
                            .arg(s.wrap)
                            .arg(s.fill)
                            .arg(s.box)
                            .arg(s.left)
                            .arg(s.right)
                            .arg(s.bottom)
                            .arg(s.numberFormat);
    if (lxw_format *made = made_.value(key))
        return made;
    lxw_format *f = book_.newFormat();
    // A format the book could not make is not cached, so a later call with the same style tries
    // again.
    if (!f)
        return nullptr;
    format_set_font_name(f, s.font.toUtf8().constData());
    format_set_font_size(f, s.size);
    if (s.bold)
        format_set_bold(f);
    if (s.italic)
        format_set_italic(f);
    if (s.align != LXW_ALIGN_NONE)
        format_set_align(f, uint8_t(s.align));
    // Vertical alignment is always set, since every style carries one (top by default); horizontal
    // alignment only when one is given.
    format_set_align(f, uint8_t(s.valign));
    if (s.wrap)
        format_set_text_wrap(f);
    if (s.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xCCFFFF);
    }
    if (s.box)
        format_set_border(f, LXW_BORDER_THIN);
    if (s.left)
        format_set_left(f, LXW_BORDER_THIN);
    if (s.right)
        format_set_right(f, LXW_BORDER_THIN);
    if (s.bottom)
        format_set_bottom(f, LXW_BORDER_THIN);
    if (!s.numberFormat.isEmpty())
        format_set_num_format(f, s.numberFormat.toUtf8().constData());
    made_.insert(key, f);
    return f;
}
