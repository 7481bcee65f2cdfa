/*
 * Reads and writes the saved wizard values as one fixed-layout record at the start of
 * webcheck.ini. The decoder and encoder walk the same two member-pointer tables, so the field
 * order is set in one place: a 1000-byte reserved field, seven 1000-byte texts, then three 2-byte
 * flags from offset 8000. ReadWebSettings opens the file on first use and keeps the handle in a
 * function-local static that WriteWebSettings reuses. A write before any successful read therefore
 * fails, and CloseWebSettings drops the handle. The colour helpers convert between "#RRGGBB" text
 * and a value with red in the lowest byte.
 */
#include "webpublish/pageron/WebSettings.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/FixedText.h"

#include <QFile>
#include <QtEndian>

#include <memory>

namespace pageron {

namespace {

constexpr int kReservedOffset = 0;
// The flags start after eight 1000-byte fields: 8 × 1000 = 8000. Three 2-byte flags then end at
// 8006, which is kWebSettingsLength.
constexpr int kFlagsOffset = 8 * kWebSettingsTextWidth;

// The text fields after the reserved one, in file order.
constexpr QString WebSettings::*kTexts[] = {
    &WebSettings::OutputFolder,       &WebSettings::PageLocation, &WebSettings::PageDate,
    &WebSettings::PageMessage,        &WebSettings::ColumnWidthPercent, &WebSettings::ColumnColor,
    &WebSettings::HeaderTextColor,
};
// Both encoding and decoding walk these flags in this order.
constexpr qint16 WebSettings::*kFlags[] = {&WebSettings::KeepSettings, &WebSettings::ShowPrices,
                                            &WebSettings::ShowEstimates};

std::unique_ptr<QFile> &openFile()
{
    // Created on first call and kept for the whole run, or until CloseWebSettings resets it.
    static std::unique_ptr<QFile> file;
    return file;
}

void showError(const char *text)
{
    MsgBox(QString::fromUtf8(text), QMessageBox::Critical, QStringLiteral("Fel"));
}

} // namespace

WebSettings DecodeWebSettings(QByteArrayView bytes)
{
    WebSettings settings;
    // A short file can give fewer than 1000 reserved bytes. Padding with NUL keeps the field
    // exactly 1000 bytes, so encoding writes it back at full width.
    settings.WebReserved = FixedField(bytes, kReservedOffset, kWebSettingsTextWidth).toByteArray();
    settings.WebReserved.resize(kWebSettingsTextWidth, '\0');
    int offset = kWebSettingsTextWidth;
    for (QString WebSettings::*text : kTexts) {
        settings.*text =
            DecodeFixedText(FixedField(bytes, offset, kWebSettingsTextWidth), FixedTextTrim::BothEnds);
        offset += kWebSettingsTextWidth;
    }
    offset = kFlagsOffset;
    for (qint16 WebSettings::*flag : kFlags) {
        const QByteArrayView field = FixedField(bytes, offset, 2);
        // A flag cut short by the end of the file reads as 0. For example, an 8004-byte file gives
        // KeepSettings and ShowPrices, but ShowEstimates is 0.
        settings.*flag = field.size() == 2 ? qFromLittleEndian<qint16>(field.constData()) : 0;
        offset += 2;
    }
    return settings;
}

QByteArray EncodeWebSettings(const WebSettings &settings)
{
    QByteArray bytes;
    bytes.reserve(kWebSettingsLength);
    // A longer reserved field is cut and a shorter one is NUL-padded, so exactly 1000 bytes go
    // out.
    QByteArray reserved = settings.WebReserved.left(kWebSettingsTextWidth);
    reserved.resize(kWebSettingsTextWidth, '\0');
    bytes += reserved;
    for (QString WebSettings::*text : kTexts) {
        bytes += EncodeFixedText(settings.*text, kWebSettingsTextWidth);
    }
    for (qint16 WebSettings::*flag : kFlags) {
        char field[2];
        // Written little-endian whatever the host's byte order.
        qToLittleEndian<qint16>(settings.*flag, field);
        bytes.append(field, 2);
    }
    return bytes;
}

bool ReadWebSettings(WebSettings &settings)
{
    std::unique_ptr<QFile> &file = openFile();
    if (!file) {
        // Opening with ReadWrite creates the file when it is missing. The handle is stored only
        // after a successful open, so a failed open is retried on the next read.
        auto opened = std::make_unique<QFile>(ProgramFolder() + u'/' + QString::fromLatin1(kWebSettingsFileName));
        if (!opened->open(QIODevice::ReadWrite)) {
            showError("Fel inträffade vid läsning av konfigurerings-data!");
            return false;
        }
        file = std::move(opened);
    }
    // Seeking to 0 each time means a read after a write reads record 1 again.
    if (!file->seek(0)) {
        showError("Fel inträffade vid läsning av konfigurerings-data!");
        return false;
    }
    const QByteArray bytes = file->read(kWebSettingsLength);
    // A read that returns nothing without a device error is not a failure. A new empty file
    // therefore decodes to empty texts and zero flags.
    if (bytes.isNull() && file->error() != QFileDevice::NoError) {
        showError("Fel inträffade vid läsning av konfigurerings-data!");
        return false;
    }
    settings = DecodeWebSettings(bytes);
    return true;
}

bool WriteWebSettings(const WebSettings &settings)
{
    std::unique_ptr<QFile> &file = openFile();
    const QByteArray bytes = EncodeWebSettings(settings);
    // There is nothing to write to without an open file. A write shorter than the record also
    // counts as a failure, and flush must succeed before true is returned.
    if (!file || !file->seek(0) || file->write(bytes) != bytes.size() || !file->flush()) {
        showError("Fel inträffade vid sparning av konfigurerings-data!");
        return false;
    }
    return true;
}

void CloseWebSettings()
{
    openFile().reset();
}

QString ColorToHtml(quint32 value)
{
    const auto hex = [](quint32 component) {
        // Each component is masked to its low byte and written as two upper-case hex digits. For
        // example, 0x996633 gives "#336699".
        return QStringLiteral("%1").arg(component & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    return u'#' + hex(value) + hex(value >> 8) + hex(value >> 16);
}

std::optional<quint32> HtmlToColor(const QString &text)
{
    const QString digits = text.startsWith(u'#') ? text.mid(1) : text;
    // An empty text, "#" alone or a single character all give white, 0xFFFFFF.
    if (digits.size() <= 1)
        return 0xFFFFFFu;
    if (digits.size() > 6)
        return std::nullopt;
    // Only ASCII hexadecimal digits pass. isxdigit is reached only for codes below 0x80.
    for (const QChar c : digits)
        if (c.unicode() > 0x7F || !isxdigit(c.unicode()))
            return std::nullopt;
    // Fewer than six digits fill from the low end. "F00" reads as 0x000F00, so red is 0, green is
    // 0x0F and blue is 0.
    const quint32 rgb = digits.toUInt(nullptr, 16);
    const quint32 red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    // The components are swapped so red sits lowest: "#336699" gives 0x996633, the inverse of
    // ColorToHtml.
    return red | (green << 8) | (blue << 16);
}

QColor ColorFromValue(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

quint32 ColorValue(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace pageron
