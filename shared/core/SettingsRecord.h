#pragma once
// The settings record of the whole system: one fixed-layout record at the
// start of "auktion.sav" in the database folder. Every program and workstation
// on one database shares it. A program reads it once at start-up, works on the
// copy in memory and, after changing a setting, saves the fields it changed
// (modFilSparning.h).
//
// File form: fields packed one after the other from byte 0, no header, no gaps.
// Integers are signed little-endian, the real an IEEE double, texts exactly
// their width in Windows-1252, filled with blanks. Flags are 16-bit integers,
// -1/0 where a settings check box sets them, 1/0 where marked so.
//
// In memory a text holds the value as read, without the fill at its end;
// callers trim it when they use it. A value longer than its width is cut to the
// width when saved (and the copy in memory with it). Reserved fields keep the
// bytes they were read with through every save.

#include <QByteArray>
#include <QString>

#include <span>

// Whole record, fields 1 to 99: the main program and Customer.
inline constexpr int kSettingsRecordLength = 24018;
// Fields 1 to 97 only: Display and pageron. A save writes bytes 0..23915, so
// fields 98 and 99 in the file keep what was there.
inline constexpr int kSettingsRecordLengthShort = 23916;
inline constexpr const char *kSettingsFileName = "auktion.sav";

struct SettingsRecord
{
    // No. Offset Type Meaning
    QByteArray Reserved1;               //  1     0 bytes 20  reserved
    qint16 PrintBold{};                 //  2    20 int16     bold printing of lists and labels (box "Fet utskrift"); -1/0
    qint16 PrintItalic{};               //  3    22 int16     italic printing (box "Kursiv utskrift"); -1/0
    QString PrintFontName;              //  4    24 text 30   printer font of lists and labels; blank = default font
    qint16 HideFeeReminder{};           //  5    54 int16     the fee reminder's "Visa ej denna dialogruta igen."; -1/0
    QByteArray Reserved6;               //  6    56 bytes 50  reserved
    qint16 Reserved7{};                 //  7   106 int16     reserved
    QByteArray Reserved8;               //  8   108 bytes 50  reserved
    qint16 IncludeObjectNumbers{};      //  9   158 int16     auction lists with object numbers; -1/0
    qint32 MinimumBidPrice{};           // 10   160 int32     lowest price of a bid-only object with exactly one bid, kronor
    QString LogFilePath;                // 11   164 text 200  full path of the object log file
    QByteArray Reserved12;              // 12   364 bytes 200 reserved
    QString ReceiptCopies;              // 13   564 text 5    receipt copies per print, digits; blank = 1
    QString CompanyName;                // 14   569 text 100  name of the auction house
    QString CompanyAddress;             // 15   669 text 100  street address on documents
    QString CompanyPostalCode;          // 16   769 text 100  postal code on documents
    QString CompanyTown;                // 17   869 text 100  town on documents
    QString CompanyPhone;               // 18   969 text 100  telephone on documents
    QString CompanyFax;                 // 19  1069 text 100  fax on documents
    QString SenderAddress;              // 20  1169 text 100  sender address of mail-outs
    QString ResponsiblePerson;          // 21  1269 text 100  responsible person
    QString CompanyRegNo;               // 22  1369 text 100  registration number
    QByteArray Reserved23;              // 23  1469 bytes 85  reserved
    QByteArray Reserved24;              // 24  1554 bytes 85  reserved
    QByteArray Reserved25;              // 25  1639 bytes 85  reserved
    QByteArray Reserved26;              // 26  1724 bytes 85  reserved
    QString ReceiptText1;               // 27  1809 text 85   receipt text, line 1
    QString ReceiptText2;               // 28  1894 text 85   receipt text, line 2
    QString ReceiptText3;               // 29  1979 text 85   receipt text, line 3
    QString ReceiptText4;               // 30  2064 text 85   receipt text, line 4
    qint16 ObjectWindowTop{};           // 31  2149 int16     object list window: top, twips
    qint16 ObjectWindowWidth{};         // 32  2151 int16     object list window: width, twips
    qint16 ObjectWindowHeight{};        // 33  2153 int16     object list window: height, twips
    qint16 ObjectWindowLeft{};          // 34  2155 int16     object list window: left, twips
    QString DisplayPollInterval;        // 35  2157 text 10   Display: poll interval in milliseconds, digits
    QString DisplayAverageCount;        // 36  2167 text 10   Display: objects in the selling-speed average, digits
    QString DisplayRollingText;         // 37  2177 text 3000 Display: rolling text
    qint16 DisplayRollingSpeed{};       // 38  5177 int16     Display: rolling-text speed
    qint16 DisplayUseRollingText{};     // 39  5179 int16     Display: rolling text on; 1/0
    QString DisplayNormalColor;         // 40  5181 text 100  Display: normal text colour, decimal digits of the colour number
    QString DisplayHighlightColor;      // 41  5281 text 100  Display: highlight colour, decimal digits
    QString DisplayBackground;          // 42  5381 text 100  Display: background picture name, or "Bakgrundsfärg"
    QString DisplayBackgroundColor;     // 43  5481 text 100  Display: background colour, decimal digits
    QString DisplayInfoText;            // 44  5581 text 3000 Display: information text
    qint16 DisplayUseInfoText{};        // 45  8581 int16     Display: information text on; 1/0
    qint16 DisplayListSpeed{};          // 46  8583 int16     Display: results-list speed
    QString DisplayListInfoText;        // 47  8585 text 3000 Display: results-list information text
    qint16 DisplayUseListInfoText{};    // 48 11585 int16     Display: results-list information text on; 1/0
    QString SchemaVersion;              // 49 11587 text 50   program version that last upgraded the database schema
    QString LabelFreeText;              // 50 11637 text 150  free text on labels
    QString LabelMaxChars;              // 51 11787 text 10   label line length, digits
    qint16 LabelLandscape{};            // 52 11797 int16     landscape labels; -1/0
    qint16 MainWindowTop{};             // 53 11799 int16     main window: top, twips
    qint16 MainWindowWidth{};           // 54 11801 int16     main window: width, twips
    qint16 MainWindowHeight{};          // 55 11803 int16     main window: height, twips
    qint16 MainWindowLeft{};            // 56 11805 int16     main window: left, twips
    qint16 AutoWildcardSearch{};        // 57 11807 int16     object search puts wildcards around the search text; 1/0
    qint16 DdsPercent{};                // 58 11809 int16     resale royalty (droit de suite) in percent
    qint16 DdsThreshold{};              // 59 11811 int16     resale royalty threshold: hammer price above which it applies
    qint16 CompactOnExit{};             // 60 11813 int16     compact the database at exit; -1/0
    qint16 BackupOnExit{};              // 61 11815 int16     back up the database at exit; -1/0
    qint16 LanguageIndex{};             // 62 11817 int16     user-interface language: column of lang.sav counted from 1; 0 = not chosen
    qint32 BidIncrement{};              // 63 11819 int32     increment between competing bids on a bid-only object
    QString ReceiptText5;               // 64 11823 text 85   receipt text, line 5
    QString ReceiptText6;               // 65 11908 text 85   receipt text, line 6
    QString ReceiptText7;               // 66 11993 text 85   receipt text, line 7
    QString ReceiptText8;               // 67 12078 text 85   receipt text, line 8
    QString ReceiptText9;               // 68 12163 text 85   receipt text, line 9
    qint16 StandardTabOrder{};          // 69 12248 int16     object view uses the standard tab order; -1/0
    qint16 UseReceiptTemplate{};        // 70 12250 int16     buyer documents are written into the Excel template; -1/0
    qint16 AutoPrintSmallReceipt{};     // 71 12252 int16     object view prints a small receipt when moving on; -1/0
    QString SmtpServer;                 // 72 12254 text 50   SMTP server of mail-outs
    qint16 Reserved73{};                // 73 12304 int16     reserved
    QString MailSignature;              // 74 12306 text 500  e-mail signature
    QString DefaultSellerCostText;      // 75 12806 text 100  default seller cost, text
    double DefaultSellerCost{};         // 76 12906 double    default seller cost excluding VAT
    qint16 UseDefaultSellerCost{};      // 77 12914 int16     default seller cost on; -1/0
    QString OfficeTemplatePathA;        // 78 12916 text 1000 path of Office template A
    QString OfficeTemplatePathB;        // 79 13916 text 1000 path of Office template B
    QString OfficeTemplatePathC;        // 80 14916 text 1000 path of Office template C
    QString OfficeTemplatePathD;        // 81 15916 text 1000 path of Office template D
    QString OfficeTemplatePathE;        // 82 16916 text 1000 path of Office template E
    QString OfficeTemplatePathF;        // 83 17916 text 1000 path of Office template F
    QString OfficeTemplatePathG;        // 84 18916 text 1000 path of Office template G
    QString OfficeTemplatePathH;        // 85 19916 text 1000 path of Office template H
    QString OfficeTemplatePathI;        // 86 20916 text 1000 path of Office template I
    QString OfficeTemplatePathJ;        // 87 21916 text 1000 path of Office template J
    QString OfficeTemplateNameA;        // 88 22916 text 100  caption of Office template A
    QString OfficeTemplateNameB;        // 89 23016 text 100  caption of Office template B
    QString OfficeTemplateNameC;        // 90 23116 text 100  caption of Office template C
    QString OfficeTemplateNameD;        // 91 23216 text 100  caption of Office template D
    QString OfficeTemplateNameE;        // 92 23316 text 100  caption of Office template E
    QString OfficeTemplateNameF;        // 93 23416 text 100  caption of Office template F
    QString OfficeTemplateNameG;        // 94 23516 text 100  caption of Office template G
    QString OfficeTemplateNameH;        // 95 23616 text 100  caption of Office template H
    QString OfficeTemplateNameI;        // 96 23716 text 100  caption of Office template I
    QString OfficeTemplateNameJ;        // 97 23816 text 100  caption of Office template J
    qint16 UseMinimumCommission{};      // 98 23916 int16     minimum commission on; -1/0
    QString MinimumCommission;          // 99 23918 text 100  minimum commission excluding VAT, text
};

// The display block, fields 35 to 48: bytes [kDisplayBlockBegin,
// kDisplayBlockEnd) of the record. Display is the only program that changes
// it.
inline constexpr int kDisplayBlockBegin = 2157;
inline constexpr int kDisplayBlockEnd = 11587;

// The file form of a record. Decoding reads what `bytes` holds (zeros for what
// it lacks); encoding gives exactly `length` bytes (a prefix of the full form).
SettingsRecord DecodeSettingsRecord(QByteArrayView bytes);
QByteArray EncodeSettingsRecord(const SettingsRecord &record, int length = kSettingsRecordLength);
// The record as a reader of the file would see it: texts cut to their width in
// Windows-1252 and without trailing fill, reserved bytes at their width.
void FitSettingsRecord(SettingsRecord &record);

// The layout, one entry per field in file order.
enum class SettingsFieldKind { Int16, Int32, Real, Text, Reserved };
struct SettingsField
{
    int number;   // 1..99
    const char *name;
    int offset;
    int width;    // bytes in the file
    SettingsFieldKind kind;
    qint16 SettingsRecord::*int16 = nullptr;
    qint32 SettingsRecord::*int32 = nullptr;
    double SettingsRecord::*real = nullptr;
    QString SettingsRecord::*text = nullptr;
    QByteArray SettingsRecord::*reserved = nullptr;
};
std::span<const SettingsField> SettingsLayout();
// The width in the file of the field called `name` ("CompanyName"); 0 when
// there is no such field.
int SettingsFieldWidth(const char *name);
