#include "platform/documents/XlsxBook.h"

#include "platform/documents/XmlText.h"

#include <QFile>

XlsxBook::XlsxBook()
{
    if (!dir_.isValid())
        return;
    path_ = QFile::encodeName(dir_.filePath(QStringLiteral("book.xlsx")));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    const QByteArray tmp = QFile::encodeName(dir_.path());
    options.tmpdir = const_cast<char *>(tmp.constData());
    workbook_ = workbook_new_opt(path_.constData(), &options);
    if (workbook_)
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
}

XlsxBook::~XlsxBook()
{
    if (workbook_)
        workbook_close(workbook_);
}

void XlsxBook::check(lxw_error result)
{
    if (result != LXW_NO_ERROR && firstError_ == LXW_NO_ERROR)
        firstError_ = result;
}

void XlsxBook::text(int row, int col, const QString &text, lxw_format *format)
{
    if (!sheet_)
        return;
    const QString value = XmlAllowedText(text);
    if (value.isEmpty()) {
        if (format)
            check(worksheet_write_blank(sheet_, row, col, format));
        return;
    }
    check(worksheet_write_string(sheet_, row, col, value.toUtf8().constData(), format));
}

void XlsxBook::number(int row, int col, double value, lxw_format *format)
{
    if (sheet_)
        check(worksheet_write_number(sheet_, row, col, value, format));
}

void XlsxBook::formula(int row, int col, const QString &formula, double cached, lxw_format *format)
{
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
    const lxw_error closed = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    const lxw_error result = firstError_ != LXW_NO_ERROR ? firstError_ : closed;
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return {};
    }
    QFile file(QFile::decodeName(path_));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return file.readAll();
}
