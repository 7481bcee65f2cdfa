/*
 * Reads and writes the fixed-length binary settings record through one table, kLayout, that gives
 * each of its 99 fields a number, name, byte offset, width, kind and a pointer to the matching
 * SettingsRecord member. Decoding, encoding, fitting and width lookup all walk this table, so a
 * field is added by one entry plus its member. Numbers are little-endian, texts go through the
 * FixedText helpers at their width, and reserved bytes are kept as raw bytes so a save gives back
 * what was read. Compile-time checks prove the table is packed and that the display block and the
 * short record end at field boundaries.
 */
#include "shared/core/SettingsRecord.h"

#include "shared/core/FixedText.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

using R = SettingsRecord;
using K = SettingsFieldKind;

// Each helper fills only the member pointer of its own kind and leaves the other four null; the
// switches later pick the pointer by kind, so kind and pointer must agree.
constexpr SettingsField Int16(int no, const char *name, int offset, qint16 R::*m)
{
    return {no, name, offset, 2, K::Int16, m, nullptr, nullptr, nullptr, nullptr};
}
constexpr SettingsField Int32(int no, const char *name, int offset, qint32 R::*m)
{
    return {no, name, offset, 4, K::Int32, nullptr, m, nullptr, nullptr, nullptr};
}
constexpr SettingsField Real(int no, const char *name, int offset, double R::*m)
{
    return {no, name, offset, 8, K::Real, nullptr, nullptr, m, nullptr, nullptr};
}
constexpr SettingsField Text(int no, const char *name, int offset, int width, QString R::*m)
{
    return {no, name, offset, width, K::Text, nullptr, nullptr, nullptr, m, nullptr};
}
constexpr SettingsField Reserved(int no, const char *name, int offset, int width, QByteArray R::*m)
{
    return {no, name, offset, width, K::Reserved, nullptr, nullptr, nullptr, nullptr, m};
}

// Offsets are written out as other programs know them; the checks below make
// sure they run without gap or overlap and that each width fits its kind.
constexpr std::array kLayout = {
    Reserved(1, "Reserved1", 0, 20, &R::Reserved1),
    Int16(2, "PrintBold", 20, &R::PrintBold),
    Int16(3, "PrintItalic", 22, &R::PrintItalic),
    Text(4, "PrintFontName", 24, 30, &R::PrintFontName),
    Int16(5, "HideFeeReminder", 54, &R::HideFeeReminder),
    Reserved(6, "Reserved6", 56, 50, &R::Reserved6),
    Int16(7, "Reserved7", 106, &R::Reserved7),
    Reserved(8, "Reserved8", 108, 50, &R::Reserved8),
    Int16(9, "IncludeObjectNumbers", 158, &R::IncludeObjectNumbers),
    Int32(10, "MinimumBidPrice", 160, &R::MinimumBidPrice),
    Text(11, "LogFilePath", 164, 200, &R::LogFilePath),
    Reserved(12, "Reserved12", 364, 200, &R::Reserved12),
    Text(13, "ReceiptCopies", 564, 5, &R::ReceiptCopies),
    Text(14, "CompanyName", 569, 100, &R::CompanyName),
    Text(15, "CompanyAddress", 669, 100, &R::CompanyAddress),
    Text(16, "CompanyPostalCode", 769, 100, &R::CompanyPostalCode),
    Text(17, "CompanyTown", 869, 100, &R::CompanyTown),
    Text(18, "CompanyPhone", 969, 100, &R::CompanyPhone),
    Text(19, "CompanyFax", 1069, 100, &R::CompanyFax),
    Text(20, "SenderAddress", 1169, 100, &R::SenderAddress),
    Text(21, "ResponsiblePerson", 1269, 100, &R::ResponsiblePerson),
    Text(22, "CompanyRegNo", 1369, 100, &R::CompanyRegNo),
    Reserved(23, "Reserved23", 1469, 85, &R::Reserved23),
    Reserved(24, "Reserved24", 1554, 85, &R::Reserved24),
    Reserved(25, "Reserved25", 1639, 85, &R::Reserved25),
    Reserved(26, "Reserved26", 1724, 85, &R::Reserved26),
    Text(27, "ReceiptText1", 1809, 85, &R::ReceiptText1),
    Text(28, "ReceiptText2", 1894, 85, &R::ReceiptText2),
    Text(29, "ReceiptText3", 1979, 85, &R::ReceiptText3),
    Text(30, "ReceiptText4", 2064, 85, &R::ReceiptText4),
    Int16(31, "ObjectWindowTop", 2149, &R::ObjectWindowTop),
    Int16(32, "ObjectWindowWidth", 2151, &R::ObjectWindowWidth),
    Int16(33, "ObjectWindowHeight", 2153, &R::ObjectWindowHeight),
    Int16(34, "ObjectWindowLeft", 2155, &R::ObjectWindowLeft),
    Text(35, "DisplayPollInterval", 2157, 10, &R::DisplayPollInterval),
    Text(36, "DisplayAverageCount", 2167, 10, &R::DisplayAverageCount),
    Text(37, "DisplayRollingText", 2177, 3000, &R::DisplayRollingText),
    Int16(38, "DisplayRollingSpeed", 5177, &R::DisplayRollingSpeed),
    Int16(39, "DisplayUseRollingText", 5179, &R::DisplayUseRollingText),
    Text(40, "DisplayNormalColor", 5181, 100, &R::DisplayNormalColor),
    Text(41, "DisplayHighlightColor", 5281, 100, &R::DisplayHighlightColor),
    Text(42, "DisplayBackground", 5381, 100, &R::DisplayBackground),
    Text(43, "DisplayBackgroundColor", 5481, 100, &R::DisplayBackgroundColor),
    Text(44, "DisplayInfoText", 5581, 3000, &R::DisplayInfoText),
    Int16(45, "DisplayUseInfoText", 8581, &R::DisplayUseInfoText),
    Int16(46, "DisplayListSpeed", 8583, &R::DisplayListSpeed),
    Text(47, "DisplayListInfoText", 8585, 3000, &R::DisplayListInfoText),
    Int16(48, "DisplayUseListInfoText", 11585, &R::DisplayUseListInfoText),
    Text(49, "SchemaVersion", 11587, 50, &R::SchemaVersion),
    Text(50, "LabelFreeText", 11637, 150, &R::LabelFreeText),
    Text(51, "LabelMaxChars", 11787, 10, &R::LabelMaxChars),
    Int16(52, "LabelLandscape", 11797, &R::LabelLandscape),
    Int16(53, "MainWindowTop", 11799, &R::MainWindowTop),
    Int16(54, "MainWindowWidth", 11801, &R::MainWindowWidth),
    Int16(55, "MainWindowHeight", 11803, &R::MainWindowHeight),
    Int16(56, "MainWindowLeft", 11805, &R::MainWindowLeft),
    Int16(57, "AutoWildcardSearch", 11807, &R::AutoWildcardSearch),
    Int16(58, "DdsPercent", 11809, &R::DdsPercent),
    Int16(59, "DdsThreshold", 11811, &R::DdsThreshold),
    Int16(60, "CompactOnExit", 11813, &R::CompactOnExit),
    Int16(61, "BackupOnExit", 11815, &R::BackupOnExit),
    Int16(62, "LanguageIndex", 11817, &R::LanguageIndex),
    Int32(63, "BidIncrement", 11819, &R::BidIncrement),
    Text(64, "ReceiptText5", 11823, 85, &R::ReceiptText5),
    Text(65, "ReceiptText6", 11908, 85, &R::ReceiptText6),
    Text(66, "ReceiptText7", 11993, 85, &R::ReceiptText7),
    Text(67, "ReceiptText8", 12078, 85, &R::ReceiptText8),
    Text(68, "ReceiptText9", 12163, 85, &R::ReceiptText9),
    Int16(69, "StandardTabOrder", 12248, &R::StandardTabOrder),
    Int16(70, "UseReceiptTemplate", 12250, &R::UseReceiptTemplate),
    Int16(71, "AutoPrintSmallReceipt", 12252, &R::AutoPrintSmallReceipt),
    Text(72, "SmtpServer", 12254, 50, &R::SmtpServer),
    Int16(73, "Reserved73", 12304, &R::Reserved73),
    Text(74, "MailSignature", 12306, 500, &R::MailSignature),
    Text(75, "DefaultSellerCostText", 12806, 100, &R::DefaultSellerCostText),
    Real(76, "DefaultSellerCost", 12906, &R::DefaultSellerCost),
    Int16(77, "UseDefaultSellerCost", 12914, &R::UseDefaultSellerCost),
    Text(78, "OfficeTemplatePathA", 12916, 1000, &R::OfficeTemplatePathA),
    Text(79, "OfficeTemplatePathB", 13916, 1000, &R::OfficeTemplatePathB),
    Text(80, "OfficeTemplatePathC", 14916, 1000, &R::OfficeTemplatePathC),
    Text(81, "OfficeTemplatePathD", 15916, 1000, &R::OfficeTemplatePathD),
    Text(82, "OfficeTemplatePathE", 16916, 1000, &R::OfficeTemplatePathE),
    Text(83, "OfficeTemplatePathF", 17916, 1000, &R::OfficeTemplatePathF),
    Text(84, "OfficeTemplatePathG", 18916, 1000, &R::OfficeTemplatePathG),
    Text(85, "OfficeTemplatePathH", 19916, 1000, &R::OfficeTemplatePathH),
    Text(86, "OfficeTemplatePathI", 20916, 1000, &R::OfficeTemplatePathI),
    Text(87, "OfficeTemplatePathJ", 21916, 1000, &R::OfficeTemplatePathJ),
    Text(88, "OfficeTemplateNameA", 22916, 100, &R::OfficeTemplateNameA),
    Text(89, "OfficeTemplateNameB", 23016, 100, &R::OfficeTemplateNameB),
    Text(90, "OfficeTemplateNameC", 23116, 100, &R::OfficeTemplateNameC),
    Text(91, "OfficeTemplateNameD", 23216, 100, &R::OfficeTemplateNameD),
    Text(92, "OfficeTemplateNameE", 23316, 100, &R::OfficeTemplateNameE),
    Text(93, "OfficeTemplateNameF", 23416, 100, &R::OfficeTemplateNameF),
    Text(94, "OfficeTemplateNameG", 23516, 100, &R::OfficeTemplateNameG),
    Text(95, "OfficeTemplateNameH", 23616, 100, &R::OfficeTemplateNameH),
    Text(96, "OfficeTemplateNameI", 23716, 100, &R::OfficeTemplateNameI),
    Text(97, "OfficeTemplateNameJ", 23816, 100, &R::OfficeTemplateNameJ),
    Int16(98, "UseMinimumCommission", 23916, &R::UseMinimumCommission),
    Text(99, "MinimumCommission", 23918, 100, &R::MinimumCommission),
};

// Walks the fields in order, keeping a running offset: field 1 at 0 with width 20 forces field 2
// to begin at 20, and text field 4 at 24 with width 30 forces field 5 to 54. Each number must
// equal its index plus one, and numeric widths must be 2, 4 or 8.
constexpr bool LayoutIsPacked()
{
    int offset = 0;
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const SettingsField &f = kLayout[i];
        if (f.number != int(i) + 1 || f.offset != offset || f.width <= 0)
            return false;
        if ((f.kind == K::Int16 && f.width != 2) || (f.kind == K::Int32 && f.width != 4)
            || (f.kind == K::Real && f.width != 8))
            return false;
        offset += f.width;
    }
    // The final sum, 23918 + 100 = 24018 for field 99, must equal kSettingsRecordLength.
    return offset == kSettingsRecordLength;
}
static_assert(kLayout.size() == 99);
// Indexes are zero-based: kLayout[34] is field 35 at offset 2157, and kLayout[48] is field 49 at
// 11587, where the display block ends.
static_assert(kLayout[34].offset == kDisplayBlockBegin, "the display block begins with field 35");
static_assert(kLayout[48].offset == kDisplayBlockEnd, "the display block ends before field 49");
static_assert(LayoutIsPacked(), "settings fields must be packed in file order");
// The short record therefore has 23916 bytes and lacks only fields 98 and 99.
static_assert(kLayout[97].offset == kSettingsRecordLengthShort,
              "the short record must end where field 98 begins");

// `width` bytes at `offset`, zeros for what the data lacks.
QByteArray Slice(QByteArrayView bytes, int offset, int width)
{
    // Data shorter than the record reads as zeros. In a short record of 23916 bytes, field 98 at
    // offset 23916 gets no bytes, so UseMinimumCommission decodes as 0 and MinimumCommission comes
    // from all-zero bytes.
    QByteArray out(width, '\0');
    if (offset < bytes.size()) {
        // A field cut off by the end of the data keeps its first bytes, from n = size - offset,
        // and zeros after them.
        const qsizetype n = qMin<qsizetype>(width, bytes.size() - offset);
        std::memcpy(out.data(), bytes.data() + offset, size_t(n));
    }
    return out;
}

QByteArray FitReserved(const QByteArray &value, int width)
{
    // Cuts a longer value to the width and pads a shorter one with zero bytes, so the field is
    // always exactly width bytes.
    QByteArray bytes = value.left(width);
    if (bytes.size() < width)
        bytes.append(width - bytes.size(), '\0');
    return bytes;
}

} // namespace

std::span<const SettingsField> SettingsLayout()
{
    return kLayout;
}

SettingsRecord DecodeSettingsRecord(QByteArrayView bytes)
{
    SettingsRecord r;
    // Every field is read from its own width-sized slice, so the numeric readings never run past
    // the input, whatever its length.
    for (const SettingsField &f : kLayout) {
        const QByteArray raw = Slice(bytes, f.offset, f.width);
        switch (f.kind) {
        case K::Int16:
            r.*f.int16 = qFromLittleEndian<qint16>(raw.constData());
            break;
        case K::Int32:
            r.*f.int32 = qFromLittleEndian<qint32>(raw.constData());
            break;
        case K::Real:
            r.*f.real = qFromLittleEndian<double>(raw.constData());
            break;
        case K::Text:
            r.*f.text = DecodeFixedText(raw);
            break;
        case K::Reserved:
            r.*f.reserved = raw;
            break;
        }
    }
    return r;
}

QByteArray EncodeSettingsRecord(const SettingsRecord &r, int length)
{
    // The full record is built first and only cut afterwards, so each offset in the table is valid
    // inside the buffer.
    QByteArray out(kSettingsRecordLength, '\0');
    char *base = out.data();
    for (const SettingsField &f : kLayout) {
        char *at = base + f.offset;
        switch (f.kind) {
        case K::Int16:
            qToLittleEndian<qint16>(r.*f.int16, at);
            break;
        case K::Int32:
            qToLittleEndian<qint32>(r.*f.int32, at);
            break;
        case K::Real:
            qToLittleEndian<double>(r.*f.real, at);
            break;
        case K::Text:
            std::memcpy(at, EncodeFixedText(r.*f.text, f.width).constData(), size_t(f.width));
            break;
        case K::Reserved:
            std::memcpy(at, FitReserved(r.*f.reserved, f.width).constData(), size_t(f.width));
            break;
        }
    }
    // The length is clamped to 0 through the full length: 23916 writes the short record, a
    // negative value gives an empty array, and anything above 24018 gives the full record.
    out.truncate(qBound(0, length, kSettingsRecordLength));
    return out;
}

// Makes the record in memory match what a save and reload would give. Texts are passed through
// encoding at their width and back again, and reserved bytes are cut or padded to their width.
// Numbers need no change, since their members already have the stored type.
void FitSettingsRecord(SettingsRecord &r)
{
    for (const SettingsField &f : kLayout) {
        if (f.kind == K::Text)
            r.*f.text = DecodeFixedText(EncodeFixedText(r.*f.text, f.width));
        else if (f.kind == K::Reserved)
            r.*f.reserved = FitReserved(r.*f.reserved, f.width);
    }
}

// A linear search by exact name, compared as C strings; a name not in the layout gives 0, and
// numeric fields give 2, 4 or 8.
int SettingsFieldWidth(const char *name)
{
    for (const SettingsField &field : SettingsLayout())
        if (qstrcmp(field.name, name) == 0)
            return field.width;
    return 0;
}
