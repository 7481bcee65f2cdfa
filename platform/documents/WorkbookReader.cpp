#include "platform/documents/WorkbookReader.h"

#include "platform/documents/DocumentOutput.h"
#include "platform/core/Numbers.h"
#include "platform/core/PlatformText.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include <freexl.h>

namespace {

// --- .xls: does the first sheet hold a formula? -----------------------------------------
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
constexpr quint32 kLastSector = 0xFFFFFFFA; // from here on: markers, no sectors

// The units of a chain through `table`, joined and cut to `size` (nullopt:
// the whole chain); nullopt when the chain is broken, loops, or ends before
// `size` bytes.
std::optional<QByteArray> ReadChain(const QList<quint32> &table, quint32 first, std::optional<qint64> size,
                                    const std::function<QByteArray(quint32)> &unitAt)
{
    QByteArray out;
    std::vector<bool> seen(size_t(table.size()), false);
    for (quint32 s = first; s != kEndOfChain; s = table[s]) {
        if (s >= quint32(table.size()) || seen[s])
            return std::nullopt;
        seen[s] = true;
        const QByteArray unit = unitAt(s);
        if (unit.isEmpty())
            return std::nullopt;
        out += unit;
        if (size && out.size() >= *size)
            break;
    }
    if (!size)
        return out;
    if (out.size() < *size)
        return std::nullopt;
    out.truncate(*size);
    return out;
}

// The workbook stream ("Workbook", or "Book" in older files); nullopt when
// the compound file cannot be walked.
std::optional<QByteArray> WorkbookStream(const QByteArray &file)
{
    const int shift = U16(file, 0x1E);
    const int miniShift = U16(file, 0x20);
    if (shift < 7 || shift > 16 || miniShift > shift)
        return std::nullopt;
    const qint64 sectorSize = qint64(1) << shift;
    const auto sector = [&](quint32 s) {
        const qint64 at = (qint64(s) + 1) * sectorSize;
        return at + sectorSize <= file.size() ? file.mid(at, sectorSize) : QByteArray();
    };

    // The allocation table, through the header's and the chained DIFAT entries.
    QList<quint32> fatSectors;
    for (int i = 0; i < 109; ++i)
        fatSectors << U32(file, 0x4C + 4 * i);
    quint32 difat = U32(file, 0x44);
    for (qint64 guard = 0; difat < kLastSector; ++guard) {
        const QByteArray d = sector(difat);
        if (d.isEmpty() || guard > file.size() / sectorSize)
            return std::nullopt;
        for (qint64 i = 0; i + 1 < sectorSize / 4; ++i)
            fatSectors << U32(d, 4 * i);
        difat = U32(d, sectorSize - 4);
    }
    QList<quint32> fat;
    for (const quint32 s : fatSectors) {
        if (s >= kLastSector)
            continue;
        const QByteArray f = sector(s);
        if (f.isEmpty())
            return std::nullopt;
        for (qint64 i = 0; i + 4 <= f.size(); i += 4)
            fat << U32(f, i);
    }

    const std::optional<QByteArray> directory = ReadChain(fat, U32(file, 0x30), std::nullopt, sector);
    if (!directory)
        return std::nullopt;
    qint64 root = -1;
    for (qint64 at = 0; at + 128 <= directory->size(); at += 128) {
        const int type = static_cast<unsigned char>(directory->at(at + 0x42));
        if (type == 5 && root < 0)
            root = at;
        const int nameBytes = U16(*directory, at + 0x40);
        if (type != 2 || nameBytes < 2 || nameBytes > 64)
            continue;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory->constData() + at),
                                                nameBytes / 2 - 1);
        if (name != u"Workbook" && name != u"Book")
            continue;
        const quint32 start = U32(*directory, at + 0x74);
        const qint64 size = U32(*directory, at + 0x78);
        if (size >= U32(file, 0x38))
            return ReadChain(fat, start, size, sector);
        // A small stream lives in the mini stream, the root entry's stream.
        if (root < 0)
            return std::nullopt;
        const std::optional<QByteArray> miniStream =
            ReadChain(fat, U32(*directory, root + 0x74), U32(*directory, root + 0x78), sector);
        const std::optional<QByteArray> miniTable = ReadChain(fat, U32(file, 0x3C), std::nullopt, sector);
        if (!miniStream || !miniTable)
            return std::nullopt;
        QList<quint32> miniFat;
        for (qint64 i = 0; i + 4 <= miniTable->size(); i += 4)
            miniFat << U32(*miniTable, i);
        const qint64 miniSize = qint64(1) << miniShift;
        return ReadChain(miniFat, start, size, [&](quint32 s) { return miniStream->mid(qint64(s) * miniSize, miniSize); });
    }
    return std::nullopt;
}

// Walks the records from `at` to the next EOF record: true in *formula when
// one of them is a formula cell, and the first sheet's position (from the
// sheet list, BOUNDSHEET) in *firstSheet. False when the records run past
// the stream's end.
bool WalkToEof(const QByteArray &stream, qint64 at, bool *formula, qint64 *firstSheet)
{
    while (at + 4 <= stream.size()) {
        const quint16 type = U16(stream, at);
        const qint64 length = U16(stream, at + 2);
        if (at + 4 + length > stream.size())
            return false;
        if (type == 0x0006 || type == 0x0206 || type == 0x0406)
            *formula = true;
        if (type == 0x0085 && length >= 4 && *firstSheet < 0)
            *firstSheet = U32(stream, at + 4);
        if (type == 0x000A)
            return true;
        at += 4 + length;
    }
    return false;
}

// True when the first worksheet holds a formula cell; nullopt when the
// stream cannot be walked (cut or damaged).
std::optional<bool> FirstSheetHoldsFormulas(const QByteArray &stream)
{
    bool formula = false;
    qint64 firstSheet = -1;
    if (!WalkToEof(stream, 0, &formula, &firstSheet))
        return std::nullopt;
    // Without a sheet list (the oldest files) the stream is the one sheet.
    if (firstSheet < 0)
        return formula;
    const quint16 bof = U16(stream, firstSheet);
    if (bof != 0x0809 && bof != 0x0409 && bof != 0x0209 && bof != 0x0009)
        return std::nullopt;
    formula = false;
    if (!WalkToEof(stream, firstSheet, &formula, &firstSheet))
        return std::nullopt;
    return formula;
}

// --- .xls: the texts libfreexl cannot read ---------------------------------------------
//
// A record holds at most 8,224 bytes, so a long text of the shared-string
// table goes on in CONTINUE records. libfreexl reads a text over two records
// but not over three: one of Latin-1 letters only (one byte a character) makes
// it give up on the whole workbook, one of two-byte characters comes back cut
// and garbled. A text of one-byte characters needs 8,225 of them to span
// three records, one of two-byte characters 4,113; from twice as many one
// always does (in between, it depends on where the text starts).

constexpr qint64 kXlsSafeText = 8200;
constexpr qint64 kXlsSafeWideText = 4100;

struct LongXlsText {
    quint32 index = 0;     // in the shared-string table
    qint64 characters = 0; // its length
    bool wide = false;     // stored two bytes a character
};

// The first shared text that libfreexl cannot read; nullopt when there is
// none (or the table cannot be walked: libfreexl then judges).
std::optional<LongXlsText> TextBeyondFreexl(const QByteArray &stream)
{
    // The shared-string table's record and its CONTINUE records, each one's
    // data on its own.
    QList<QByteArray> records;
    for (qint64 at = 0; at + 4 <= stream.size();) {
        const quint16 type = U16(stream, at);
        const qint64 length = U16(stream, at + 2);
        if (at + 4 + length > stream.size() || type == 0x000A)
            break;
        if (type == 0x00FC)
            records = {stream.mid(at + 4, length)};
        else if (type == 0x003C && !records.isEmpty())
            records << stream.mid(at + 4, length);
        else if (!records.isEmpty())
            break;
        at += 4 + length;
    }
    if (records.isEmpty())
        return std::nullopt;
    int record = 0;
    qint64 at = 8; // after the counts
    // Steps to the next record where this one is read to its end.
    const auto inRecord = [&] {
        while (record < records.size() && at >= records[record].size()) {
            ++record;
            at = 0;
        }
        return record < records.size();
    };
    const auto byte = [&]() -> std::optional<quint8> {
        if (!inRecord())
            return std::nullopt;
        return quint8(records[record][at++]);
    };
    const auto skip = [&](qint64 bytes) {
        while (bytes > 0 && inRecord()) {
            const qint64 step = qMin(bytes, records[record].size() - at);
            at += step;
            bytes -= step;
        }
        return bytes == 0;
    };
    const quint32 count = U32(records[0], 4);
    for (quint32 index = 0; index < count; ++index) {
        std::optional<quint8> low = byte(), high = byte(), flags = byte();
        if (!low || !high || !flags)
            return std::nullopt;
        const qint64 characters = *low | *high << 8;
        quint32 runs = 0, extra = 0;
        if (*flags & 0x08) {
            const std::optional<quint8> a = byte(), b = byte();
            if (!a || !b)
                return std::nullopt;
            runs = *a | *b << 8;
        }
        if (*flags & 0x04) {
            for (int i = 0; i < 4; ++i) {
                const std::optional<quint8> b = byte();
                if (!b)
                    return std::nullopt;
                extra |= quint32(*b) << (8 * i);
            }
        }
        // The characters; a record boundary among them starts with a new
        // flags byte, which says the width of the rest.
        const bool oneByteAtFirst = !(*flags & 0x01);
        bool wide = !oneByteAtFirst;
        int recordsCrossed = 0;
        for (qint64 left = characters; left > 0;) {
            if (!inRecord())
                return std::nullopt;
            const qint64 fit = (records[record].size() - at) / (wide ? 2 : 1);
            const qint64 step = qMin(left, fit);
            at += step * (wide ? 2 : 1);
            left -= step;
            if (left > 0) {
                ++record;
                at = 0;
                ++recordsCrossed;
                const std::optional<quint8> width = byte();
                if (!width)
                    return std::nullopt;
                wide = *width & 0x01;
            }
        }
        if (recordsCrossed >= 2)
            return LongXlsText{index, characters, !oneByteAtFirst};
        if (!skip(qint64(runs) * 4 + extra))
            return std::nullopt;
    }
    return std::nullopt;
}

// The first cell of the stream that shows the shared text `index`
// (LABELSST); empty when none does.
QString CellShowingSharedText(const QByteArray &stream, quint32 index)
{
    for (qint64 at = 0; at + 4 <= stream.size();) {
        const quint16 type = U16(stream, at);
        const qint64 length = U16(stream, at + 2);
        if (at + 4 + length > stream.size())
            break;
        if (type == 0x00FD && length >= 10 && U32(stream, at + 10) == index)
            return CellAddress(U16(stream, at + 6) + 1, U16(stream, at + 4) + 1);
        at += 4 + length;
    }
    return {};
}

// The refusal of a workbook with a text libfreexl cannot read; empty when
// it has none.
QString TextTooLongForXls(const QByteArray &stream)
{
    const std::optional<LongXlsText> text = TextBeyondFreexl(stream);
    if (!text)
        return {};
    const QString cell = CellShowingSharedText(stream, text->index);
    const QString reason =
        cell.isEmpty()
            ? Worded(PlatformText::XlsTextTooLong).arg(FormatAmount(text->characters))
            : Worded(PlatformText::XlsCellTextTooLong).arg(cell, FormatAmount(text->characters));
    return Worded(PlatformText::NotReadableAsWorkbook) + u' ' +
           reason.arg(FormatAmount(text->wide ? kXlsSafeWideText : kXlsSafeText), FormatAmount(SheetLimits().cellText));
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

QString Damaged(const QString &detail) { return Worded(PlatformText::WorkbookDamaged) + u' ' + detail; }

std::optional<XlsxSheet> ReadXlsWithFreexl(const QString &path, const QByteArray &stream, const SheetLimits &limits,
                                           QString *error)
{
    *error = TextTooLongForXls(stream);
    if (!error->isEmpty())
        return std::nullopt;
    const void *handle = nullptr;
    // libfreexl may say it opened a workbook it gave up on half-way, and
    // give no handle.
    if (freexl_open(path.toLocal8Bit().constData(), &handle) != FREEXL_OK || !handle) {
        if (handle)
            freexl_close(handle);
        *error = Worded(PlatformText::NotReadableAsWorkbook);
        return std::nullopt;
    }
    XlsxSheet sheet;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        *error = Worded(PlatformText::NoWorksheet);
        return std::nullopt;
    }
    SheetTextCount text(limits);
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK) {
                freexl_close(handle);
                *error = Damaged(Worded(PlatformText::CellUnreadable)
                                     .arg(CellAddress(column + 1, int(row) + 1)));
                return std::nullopt;
            }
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
            if (cell.type == XlsxCell::Type::Text && !text.add(cell.text, column + 1, int(row) + 1, error)) {
                freexl_close(handle);
                return std::nullopt;
            }
            sheet.set(column + 1, int(row) + 1, std::move(cell));
        }
    }
    freexl_close(handle);
    return sheet;
}

// An .xls: read directly when its first sheet holds no formula, through the
// office's conversion when it does.
std::optional<XlsxSheet> ReadXls(const QString &path, const QByteArray &data, const WorkbookReading &reading,
                                 QString *reason)
{
    const QString name = QFileInfo(path).fileName();
    // A compound file that is no workbook must not reach the office:
    // it would read it as text and give made-up rows.
    if (!FreexlOpens(path)) {
        *reason = Worded(PlatformText::NotReadableAsWorkbook) + u' ' + name;
        return std::nullopt;
    }
    const std::optional<QByteArray> stream = WorkbookStream(data);
    const std::optional<bool> formulas = stream ? FirstSheetHoldsFormulas(*stream) : std::nullopt;
    if (!formulas) {
        *reason = Damaged(Worded(PlatformText::DataStreamUnreadable));
        return std::nullopt;
    }
    if (!*formulas)
        return ReadXlsWithFreexl(path, *stream, reading.limits, reason);
    QTemporaryDir dir;
    const QString converted = dir.filePath(QStringLiteral("converted.xlsx"));
    const auto convert = reading.convert ? reading.convert : ConvertToXlsx;
    if (!convert(path, converted, reason)) {
        *reason = Worded(PlatformText::FormulasUnreadable) + u' ' + *reason;
        return std::nullopt;
    }
    std::optional<XlsxSheet> sheet = ReadXlsxFile(converted, 0, reason, reading.limits);
    // The sheet holds a formula, so it has cells: an empty one is what the
    // office makes of a file it could not read.
    if (sheet && sheet->isEmpty()) {
        *reason = Damaged(Worded(PlatformText::OfficeReadWorkbookEmpty));
        return std::nullopt;
    }
    return sheet;
}

// The address of the first formula cell without a stored result; empty
// when there is none.
QString FormulaWithoutValue(const XlsxSheet &sheet)
{
    for (const XlsxRow &row : sheet.rows())
        for (size_t i = 0; i < row.cells.size(); ++i)
            if (!row.cells[i].formula.isEmpty() && !row.cells[i].hasCachedValue)
                return CellAddress(row.columns[i], row.number);
    return {};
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

std::optional<XlsxSheet> ReadWorkbookSheet(const QString &path, QString *error, const WorkbookReading &reading)
{
    QString reason;
    std::optional<XlsxSheet> sheet;
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        reason = Worded(PlatformText::FileCannotOpen) + u' ' + (path.isEmpty() ? QString() : name) +
                 (path.isEmpty() ? QString() : QStringLiteral(" (") + file.errorString() + u')');
    } else if (file.size() > reading.limits.parts.package) {
        reason = Worded(PlatformText::NotReadableAsWorkbook) + u' ' +
                 Worded(PlatformText::FileLargerThan).arg(ZipSizeText(reading.limits.parts.package));
    } else {
        const QByteArray data = file.readAll();
        if (data.startsWith("PK\x03\x04"))
            sheet = ReadXlsxSheet(data, 0, &reason, reading.limits);
        else if (data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            sheet = ReadXls(path, data, reading, &reason);
        else
            reason = Worded(PlatformText::NoWorkbook) + u' ' + name;
    }
    // A formula whose result was never stored would read as empty.
    if (const QString cell = sheet ? FormulaWithoutValue(*sheet) : QString(); !cell.isEmpty()) {
        reason = Worded(PlatformText::FormulaWithoutValue) + u' ' + cell;
        sheet.reset();
    }
    if (!sheet && error)
        *error = reason;
    return sheet;
}

QString SheetCellText(const XlsxSheet &sheet, int column, int row)
{
    const XlsxCell *cell = sheet.find(column, row);
    if (!cell)
        return {};
    switch (cell->type) {
    case XlsxCell::Type::Empty:
        return {};
    case XlsxCell::Type::Number:
        if (IsDateFormat(cell->numberFormat))
            return QDate(1899, 12, 30).addDays(qint64(cell->number)).toString(QStringLiteral("yyyy-MM-dd"));
        if (cell->number == 0)
            return QStringLiteral("0");
        return QString::number(cell->number, 'g', 15).replace(u'.', u',').replace(QStringLiteral("e+"), QStringLiteral("E+"));
    default:
        return cell->text;
    }
}

std::optional<int> FirstRowWithText(const XlsxSheet &sheet, int fromRow, int lastColumn)
{
    const std::vector<XlsxRow> &rows = sheet.rows();
    auto row = std::lower_bound(rows.cbegin(), rows.cend(), fromRow,
                                [](const XlsxRow &r, int number) { return r.number < number; });
    for (; row != rows.cend(); ++row)
        for (const int column : row->columns) {
            if (column > lastColumn)
                break;
            if (!SheetCellText(sheet, column, row->number).trimmed().isEmpty())
                return row->number;
        }
    return std::nullopt;
}
