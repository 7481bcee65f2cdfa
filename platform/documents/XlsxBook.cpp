/*
 * Wraps one libxlsxwriter workbook with a single worksheet, written into its own temporary folder.
 * The constructor creates both, and the cell calls write straight through libxlsxwriter, passing
 * each result to check(), which keeps only the first failure. text() is the only writer that
 * measures: with a wrapping format it estimates the row's height from the width recorded by
 * column(). row() keeps the greatest height asked for each row until finish() sets them all,
 * closes the workbook and reads the file back.
 */
#include "platform/documents/XlsxBook.h"

#include "platform/documents/CellText.h"
#include "platform/documents/WrappedText.h"
#include "platform/documents/XmlText.h"

#include <QFile>

#include <algorithm>
#include <cmath>

XlsxBook::XlsxBook()
{
    // If the temporary folder could not be made, workbook_ and sheet_ stay null. Every writer then
    // returns at once, and finish() reports that the workbook could not be created.
    if (!dir_.isValid())
        return;
    path_ = QFile::encodeName(dir_.filePath(QStringLiteral("book.xlsx")));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    // The folder's name goes to libxlsxwriter for its own temporary files, in the 8-bit file name
    // encoding.
    const QByteArray tmp = QFile::encodeName(dir_.path());
    options.tmpdir = const_cast<char *>(tmp.constData());
    workbook_ = workbook_new_opt(path_.constData(), &options);
    if (workbook_)
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
}

XlsxBook::~XlsxBook()
{
    // A book that was never finished is still closed here. finish() sets workbook_ to null, so a
    // finished book is not closed twice.
    if (workbook_)
        workbook_close(workbook_);
}

void XlsxBook::check(lxw_error result)
{
    // Later failures are dropped, so finish() reports the earliest call that failed.
    if (result != LXW_NO_ERROR && firstError_ == LXW_NO_ERROR)
        firstError_ = result;
}

void XlsxBook::column(int first, int last, double width, lxw_format *format)
{
    if (!sheet_)
        return;
    check(worksheet_set_column(sheet_, lxw_col_t(first), lxw_col_t(last), width, format));
    // Each column in the range keeps its stored width, padding included. For example, width 10
    // gives floor((70 + 5) / 7 × 256) / 256 = 10.7109375.
    for (int col = first; col <= last; ++col)
        columnWidths_.insert(col, StoredColumnWidth(width));
}

void XlsxBook::row(int row, double height)
{
    // Keeps the greater height, so a later, lower call cannot shrink a row already raised for
    // wrapped text.
    rowHeights_[row] = std::max(rowHeights_.value(row, 0.0), height);
}

void XlsxBook::text(int row, int col, const QString &text, lxw_format *format)
{
    if (!sheet_)
        return;
    bool cut = false;
    bool leftOut = false;
    // CellText cuts an over-long text and drops characters XML cannot hold. Such a cell is
    // recorded with its 0-based row and column.
    const QString value = CellText(text, &cut, &leftOut);
    if (cut || leftOut)
        changedCells_.append({row, col, cut, leftOut});
    // An empty value is written as a blank only when it carries a format; otherwise the cell is
    // left unwritten.
    if (value.isEmpty()) {
        if (format)
            check(worksheet_write_blank(sheet_, row, col, format));
        return;
    }
    check(worksheet_write_string(sheet_, row, col, value.toUtf8().constData(), format));
    if (format && format->text_wrap) {
        CellFont font;
        // An unset font name or size in the format keeps CellFont's default of Calibri 11.
        if (format->font_name[0] != '\0')
            font.family = QString::fromUtf8(format->font_name);
        if (format->font_size > 0)
            font.points = format->font_size;
        font.bold = format->bold;
        font.italic = format->italic;
        // A column never set through column() counts as libxlsxwriter's default width. The text
        // width uses the default font, since stored widths are counted in its characters.
        const double width = columnWidths_.value(col, StoredColumnWidth(LXW_DEF_COL_WIDTH));
        const double needed = WrappedTextHeight(value, font, ColumnTextWidth(width, CellFont()));
        // Only a height above the default row height is noted, so rows of one-line texts keep the
        // default height.
        if (needed > LXW_DEF_ROW_HEIGHT)
            this->row(row, needed);
    }
}

void XlsxBook::number(int row, int col, double value, lxw_format *format)
{
    if (sheet_)
        check(worksheet_write_number(sheet_, row, col, value, format));
}

void XlsxBook::formula(int row, int col, const QString &formula, double cached, lxw_format *format)
{
    // The cached result is stored next to the formula, which is first stripped of characters XML
    // cannot hold.
    if (sheet_)
        check(worksheet_write_formula_num(sheet_, row, col, XmlAllowedText(formula).toUtf8().constData(), format, cached));
}

void XlsxBook::blank(int row, int col, lxw_format *format)
{
    if (sheet_)
        check(worksheet_write_blank(sheet_, row, col, format));
}

void XlsxBook::footer(const QString &centre)
{
    if (sheet_)
        check(worksheet_set_footer(sheet_, (QStringLiteral("&C") + XmlAllowedText(centre)).toUtf8().constData()));
}

QByteArray XlsxBook::finish(QString *error)
{
    if (!workbook_) {
        if (error)
            *error = QStringLiteral("the workbook could not be created");
        return {};
    }
    // Quarter points up, as the office keeps them.
    for (auto it = rowHeights_.constBegin(); it != rowHeights_.constEnd(); ++it)
        check(worksheet_set_row(sheet_, lxw_row_t(it.key()), std::ceil(it.value() * 4) / 4, nullptr));
    // Closing writes the file. Its result counts only if no earlier call failed, so the first
    // error wins.
    const lxw_error closed = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    const lxw_error result = firstError_ != LXW_NO_ERROR ? firstError_ : closed;
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return {};
    }
    // The bytes are read back from the file that closing wrote in the temporary folder.
    QFile file(QFile::decodeName(path_));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return file.readAll();
}
