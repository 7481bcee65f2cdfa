#include "platform/documents/WorkbookReader.h"

#include "platform/documents/DocumentOutput.h"
#include "shared/core/modLang.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <freexl.h>

namespace {

// --- .xls: does the workbook hold a formula? ---------------------------------------
//
// The workbook stream of the compound file is walked record by record; a
// FORMULA record marks a formula cell, whose value libfreexl cannot give.

quint32 U32(const QByteArray &data, qint64 at)
{
    if (at < 0 || at + 4 > data.size())
        return 0xFFFFFFFF;
    return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8 | quint32(quint8(data[at + 2])) << 16 |
           quint32(quint8(data[at + 3])) << 24;
}

quint16 U16(const QByteArray &data, qint64 at)
{
    if (at < 0 || at + 2 > data.size())
        return 0xFFFF;
    return quint16(quint8(data[at]) | quint8(data[at + 1]) << 8);
}

constexpr quint32 kEndOfChain = 0xFFFFFFFE;

// The sectors of a chain, in order; empty when the chain is broken.
QList<quint32> Chain(const QList<quint32> &table, quint32 first)
{
    QList<quint32> sectors;
    for (quint32 s = first; s != kEndOfChain; s = table.value(s, kEndOfChain)) {
        if (s >= static_cast<quint32>(table.size()) || sectors.size() > table.size())
            return {};
        sectors << s;
    }
    return sectors;
}

// The workbook stream ("Workbook", or "Book" in older files); empty when the
// compound file cannot be walked.
QByteArray WorkbookStream(const QByteArray &file)
{
    const int shift = U16(file, 0x1E);
    const int miniShift = U16(file, 0x20);
    if (shift < 7 || shift > 16 || miniShift > shift)
        return {};
    const qint64 sectorSize = qint64(1) << shift;
    const auto sector = [&](quint32 s) { return file.mid((qint64(s) + 1) * sectorSize, sectorSize); };

    // The allocation table, through the header's and the chained DIFAT entries.
    QList<quint32> fatSectors;
    for (int i = 0; i < 109; ++i)
        fatSectors << U32(file, 0x4C + 4 * i);
    quint32 difat = U32(file, 0x44);
    for (int guard = 0; difat < 0xFFFFFFFA && guard < 10000; ++guard) {
        const QByteArray d = sector(difat);
        for (qint64 i = 0; i + 1 < sectorSize / 4; ++i)
            fatSectors << U32(d, 4 * i);
        difat = U32(d, sectorSize - 4);
    }
    QList<quint32> fat;
    for (const quint32 s : fatSectors) {
        if (s >= 0xFFFFFFFA)
            continue;
        const QByteArray f = sector(s);
        for (qint64 i = 0; i + 4 <= f.size(); i += 4)
            fat << U32(f, i);
    }
    const auto read = [&](const QList<quint32> &table, quint32 first, qint64 size,
                          const std::function<QByteArray(quint32)> &unitAt) {
        QByteArray out;
        for (const quint32 s : Chain(table, first))
            out += unitAt(s);
        return out.size() >= size ? out.left(size) : QByteArray();
    };

    const QByteArray directory = read(fat, U32(file, 0x30), 0, sector);
    QByteArray rootStream;
    for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
        const int nameBytes = U16(directory, at + 0x40);
        const QString name = nameBytes >= 2 && nameBytes <= 64
                                 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(directory.constData() + at),
                                                      nameBytes / 2 - 1)
                                 : QString();
        const int type = static_cast<unsigned char>(directory.at(at + 0x42));
        const quint32 start = U32(directory, at + 0x74);
        const qint64 size = U32(directory, at + 0x78);
        if (type == 5) {
            rootStream = read(fat, start, size, sector);
            continue;
        }
        if (type != 2 || (name != u"Workbook" && name != u"Book"))
            continue;
        if (size >= U32(file, 0x38))
            return read(fat, start, size, sector);
        // A small stream lives in the mini stream of the root entry.
        QList<quint32> miniFat;
        const QByteArray miniTable = read(fat, U32(file, 0x3C), 0, sector);
        for (qint64 i = 0; i + 4 <= miniTable.size(); i += 4)
            miniFat << U32(miniTable, i);
        const qint64 miniSize = qint64(1) << miniShift;
        return read(miniFat, start, size,
                    [&](quint32 s) { return rootStream.mid(qint64(s) * miniSize, miniSize); });
    }
    return {};
}

// True when libfreexl takes the file for a workbook.
bool FreexlOpens(const QString &path)
{
    const void *handle = nullptr;
    const bool opens = freexl_open(path.toLocal8Bit().constData(), &handle) == FREEXL_OK;
    if (handle)
        freexl_close(handle);
    return opens;
}

// True when the workbook stream holds a formula cell, or, when the stream
// could not be found, when that cannot be told.
bool MayHoldFormulas(const QByteArray &stream)
{
    if (stream.isEmpty())
        return true;
    for (qint64 at = 0; at + 4 <= stream.size();) {
        const quint16 type = U16(stream, at);
        if (type == 0x0006 || type == 0x0406)
            return true;
        at += 4 + U16(stream, at + 2);
    }
    return false;
}

std::optional<XlsxSheet> ReadXlsWithFreexl(const QString &path, QString *error)
{
    const void *handle = nullptr;
    if (freexl_open(path.toLocal8Bit().constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        *error = Translate(QStringLiteral("Filen kan inte läsas som Excel-arbetsbok."));
        return std::nullopt;
    }
    XlsxSheet sheet;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        *error = Translate(QStringLiteral("Arbetsboken har inget kalkylblad."));
        return std::nullopt;
    }
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                continue;
            XlsxCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.type = XlsxCell::Type::Number;
                cell.number = value.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.type = XlsxCell::Type::Number;
                cell.number = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // Dates come as "yyyy-mm-dd" already.
                cell.type = XlsxCell::Type::Text;
                cell.text = QString::fromUtf8(value.value.text_value);
                break;
            default:
                continue;
            }
            sheet.cells_.insert(CellAddress(column + 1, int(row) + 1), cell);
        }
    }
    freexl_close(handle);
    return sheet;
}

// True when the number format shows a date (a day or a year outside quoted
// text and [..] parts).
bool IsDateFormat(const QString &format)
{
    bool quoted = false;
    bool bracket = false;
    for (const QChar c : format) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            bracket = true;
        else if (!quoted && c == u']')
            bracket = false;
        else if (!quoted && !bracket && (c.toLower() == u'd' || c.toLower() == u'y'))
            return true;
    }
    return false;
}

} // namespace

std::optional<XlsxSheet> ReadWorkbookSheet(const QString &path, QString *error)
{
    QString reason;
    std::optional<XlsxSheet> sheet;
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        reason = Translate(QStringLiteral("Filen kan inte öppnas:")) + u' ' + (path.isEmpty() ? QString() : name) +
                 (path.isEmpty() ? QString() : QStringLiteral(" (") + file.errorString() + u')');
    } else {
        const QByteArray data = file.readAll();
        if (data.startsWith("PK\x03\x04")) {
            sheet = ReadXlsxSheet(data, 0, &reason);
            if (!sheet)
                reason = Translate(QStringLiteral("Filen kan inte läsas som Excel-arbetsbok.")) + u' ' + reason;
        } else if (data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
            // A compound file that is no workbook must not reach the office:
            // it would read it as text and give made-up rows.
            if (!FreexlOpens(path)) {
                reason = Translate(QStringLiteral("Filen kan inte läsas som Excel-arbetsbok.")) + u' ' + name;
            } else if (!MayHoldFormulas(WorkbookStream(data))) {
                sheet = ReadXlsWithFreexl(path, &reason);
            } else {
                QTemporaryDir dir;
                const QString converted = dir.filePath(QStringLiteral("converted.xlsx"));
                if (ConvertToXlsx(path, converted, &reason))
                    sheet = ReadXlsxFile(converted, 0, &reason);
                else
                    reason = Translate(QStringLiteral("Arbetsboken har formler som inte kan läsas:")) + u' ' + reason;
            }
        } else {
            reason = Translate(QStringLiteral("Filen är ingen Excel-arbetsbok:")) + u' ' + name;
        }
    }
    if (sheet) {
        // A formula whose result was never stored would read as empty.
        for (auto it = sheet->cells_.cbegin(); it != sheet->cells_.cend(); ++it) {
            if (!it.value().formula.isEmpty() && !it.value().hasCachedValue) {
                reason = Translate(QStringLiteral("Cellen har en formel utan sparat värde:")) + u' ' + it.key();
                sheet.reset();
                break;
            }
        }
    }
    if (!sheet && error)
        *error = reason;
    return sheet;
}

QString SheetCellText(const XlsxSheet &sheet, int column, int row)
{
    const XlsxCell cell = sheet.cell(CellAddress(column, row));
    switch (cell.type) {
    case XlsxCell::Type::Empty:
        return {};
    case XlsxCell::Type::Number:
        if (IsDateFormat(cell.numberFormat))
            return QDate(1899, 12, 30).addDays(qint64(cell.number)).toString(QStringLiteral("yyyy-MM-dd"));
        if (cell.number == 0)
            return QStringLiteral("0");
        return QString::number(cell.number, 'g', 15).replace(u'.', u',').replace(QStringLiteral("e+"), QStringLiteral("E+"));
    default:
        return cell.text;
    }
}
