#pragma once
// The page generator's saved wizard values: record 1 of "webcheck.ini" in the
// program folder, 8006 bytes. Seven texts of 1000 bytes in Windows-1252,
// blank-padded, then three 16-bit little-endian flags (1 ticked, 0 not).

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pageron {

inline constexpr int kWebSettingsLength = 8006;
inline constexpr int kWebSettingsTextWidth = 1000;
inline constexpr const char *kWebSettingsFileName = "webcheck.ini";

struct WebSettings
{
    QByteArray WebReserved;     // never used; written back as read
    QString OutputFolder;       // step 2's folder
    QString PageLocation;       // step 3 "Plats"
    QString PageDate;           // "Datum"
    QString PageMessage;        // "Meddelande", line breaks as CR LF
    QString ColumnWidthPercent; // "Kolumnvidd"
    QString ColumnColor;        // "Kolumnfärg", as typed
    QString HeaderTextColor;    // "Textfärg", as typed
    qint16 KeepSettings = 0;    // "Spara inställningarna"
    qint16 ShowPrices = 0;      // "Visa priserna"
    qint16 ShowEstimates = 0;   // "Visa utropspris"
};

// The record as the file holds it; what a short file lacks reads as empty
// texts and 0. Texts lose blanks and NUL bytes at both ends.
WebSettings DecodeWebSettings(QByteArrayView bytes);
// Exactly kWebSettingsLength bytes; a text longer than its field is cut.
QByteArray EncodeWebSettings(const WebSettings &settings);

// Opens webcheck.ini (created empty when missing) unless it is open, keeps it
// open, and reads record 1 into `settings`. On a failure shows "Fel inträffade
// vid läsning av konfigurerings-data!" and leaves `settings` as it was.
bool ReadWebSettings(WebSettings &settings);
// Writes `settings` as record 1 of the open file; on a failure shows "Fel
// inträffade vid sparning av konfigurerings-data!".
bool WriteWebSettings(const WebSettings &settings);
// Closes the file (the next read opens it again).
void CloseWebSettings();

// "#RRGGBB" of a colour value with red in the lowest byte.
QString ColorToHtml(quint32 value);
// The colour value of a typed colour text: one leading "#" dropped, an empty
// text or a single character white, else two to six hexadecimal digits
// (red, green, blue; missing leading digits are zeros). nullopt for a text
// that is no colour.
std::optional<quint32> HtmlToColor(const QString &text);

// Between colour values (red lowest) and QColor.
QColor ColorFromValue(quint32 value);
quint32 ColorValue(const QColor &color);

} // namespace pageron
