/*
 * Turns what the system reports into the texts of the system-information panel and the version
 * window. Adapter addresses go from Qt's interfaces into NetworkAdapter records, are parsed from
 * colon text by HardwareBytes and are written by FormatMacAddress with the caller's separator. A
 * WindowsVersion's numbers are matched case by case to names and family tests, and
 * VersionWindowValues lays a SystemVersion out in the order of VersionWindowCaptions.
 */
#include "klubbix/main/SystemInfo.h"

#include <QNetworkInterface>
#include <QOperatingSystemVersion>
#include <QSysInfo>

namespace klubbix {

namespace {

// MacAddressOf and FormatMacAddress accept only this many bytes.
constexpr int kMacBytes = 6;
// platformId values the switches below tell apart; any other value, such as the -1 of
// VersionWindowValues, falls to their default.
constexpr int kPlatformWin32s = 0;
constexpr int kPlatformWin9x = 1;
constexpr int kPlatformNT = 2;

// The bytes of "AA:BB:CC:DD:EE:FF"; empty when the text is not such an address.
QByteArray HardwareBytes(const QString &text)
{
    // Each part must be one or two hex digits. Empty text splits into one empty part whose toUInt
    // fails, so it gives the empty array. The part count is not checked here: "0A:0B" gives two
    // bytes, which MacAddressOf then rejects by size.
    const QStringList parts = text.split(u':');
    QByteArray bytes;
    for (const QString &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || value > 0xFF)
            return {};
        bytes.append(char(value));
    }
    return bytes;
}

// English words, not translated, for the six family tests.
QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString FormatMacAddress(const QByteArray &bytes, const QString &separator)
{
    // Example: bytes 00 1A 2B 3C 4D 5E with separator "-" give "00-1A-2B-3C-4D-5E".
    if (bytes.size() != kMacBytes)
        return QString();
    QStringList pairs;
    for (char byte : bytes)
        pairs << QStringLiteral("%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(separator);
}

QString MacAddressOf(const QList<NetworkAdapter> &adapters, const QString &separator)
{
    for (const NetworkAdapter &adapter : adapters) {
        if (adapter.loopBack)
            continue;
        const QByteArray bytes = HardwareBytes(adapter.hardwareAddress);
        // An all-zero address has six zero bytes and is skipped, as is a malformed one, whose byte
        // count is not six.
        if (bytes.size() == kMacBytes && bytes.count('\0') != kMacBytes)
            return FormatMacAddress(bytes, separator);
    }
    // No adapter answered: the zeros of an empty address.
    return FormatMacAddress(QByteArray(kMacBytes, '\0'), separator);
}

QString GetMacAddress(const QString &separator)
{
    QList<NetworkAdapter> adapters;
    // Interfaces keep Qt's order, which decides which adapter MacAddressOf picks first.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces)
        adapters.append({interface.flags().testFlag(QNetworkInterface::IsLoopBack), interface.hardwareAddress()});
    return MacAddressOf(adapters, separator);
}

QString WindowsVersionName(const WindowsVersion &v)
{
    switch (v.platformId) {
    case kPlatformWin32s:
        return QStringLiteral("Win32s");
    case kPlatformWin9x:
        // In the Windows 95 family only the minor number is read: 0 is Windows 95, 90 Windows ME,
        // anything else Windows 98.
        if (v.minor == 0)
            return QStringLiteral("Windows 95");
        if (v.minor == 90)
            return QStringLiteral("Windows ME");
        return QStringLiteral("Windows 98");
    case kPlatformNT:
        if (v.major == 5 && v.minor == 0)
            return QStringLiteral("Windows 2000");
        if (v.major == 5 && v.minor == 1)
            return QStringLiteral("Windows XP");
        return QStringLiteral("Windows NT");
    default:
        return QString();
    }
}

bool IsWin95(const WindowsVersion &v)
{
    return v.platformId == kPlatformWin9x && v.major == 4 && v.minor == 0;
}

bool IsWin98(const WindowsVersion &v)
{
    // This test also needs minor 10 and a build of at least 2222, so a 4.10 version with a lower
    // build is named "Windows 98" yet tests False here.
    return v.platformId == kPlatformWin9x && v.major == 4 && v.minor == 10 && v.build >= 2222;
}

bool IsWinME(const WindowsVersion &v)
{
    return v.platformId == kPlatformWin9x && v.major == 4 && v.minor == 90;
}

bool IsWinNT4(const WindowsVersion &v)
{
    return v.platformId == kPlatformNT && v.major == 4;
}

bool IsWin2000(const WindowsVersion &v)
{
    return v.platformId == kPlatformNT && v.major == 5 && v.minor == 0;
}

bool IsWinXP(const WindowsVersion &v)
{
    return v.platformId == kPlatformNT && v.major == 5 && v.minor == 1;
}

QString GetWinVer(const WindowsVersion &v)
{
    switch (v.platformId) {
    case kPlatformWin32s:
        return QStringLiteral("32s");
    case kPlatformWin9x:
        if (v.minor == 0)
            return QStringLiteral("95");
        if (v.minor == 90)
            return QStringLiteral("ME");
        return QStringLiteral("98");
    case kPlatformNT:
        // Only NT 3 minors 0, 1, 5 and 51 have a short name; 3.2 gives the empty text.
        if (v.major == 3) {
            switch (v.minor) {
            case 0:
                return QStringLiteral("NT3");
            case 1:
                return QStringLiteral("NT3.1");
            case 5:
                return QStringLiteral("NT3.5");
            case 51:
                return QStringLiteral("NT3.51");
            default:
                return QString();
            }
        }
        if (v.major == 4)
            return QStringLiteral("NT 4");
        if (v.major == 5 && v.minor == 0)
            return QStringLiteral("Win2000");
        if (v.major == 5 && v.minor == 1)
            return QStringLiteral("WinXP");
        return QString();
    default:
        return QString();
    }
}

SystemVersion SystemVersionOf(const WindowsVersion &v)
{
    SystemVersion version;
    version.name = WindowsVersionName(v);
    // Example: major 5, minor 1 and build 0x04000A28 give number "5.1" and build "2600", the
    // masked low word.
    version.number = QString::number(v.major) + u'.' + QString::number(v.minor);
    // The build number is the low word of the build field.
    version.build = QString::number(v.build & 0xFFFF);
    version.servicePack = v.servicePack;
    version.platform = QString::number(v.platformId);
    version.windows = v;
    return version;
}

SystemVersion CurrentSystemVersion()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() == QOperatingSystemVersion::Windows) {
        // The programs run on the NT family only; Qt gives no service pack.
        WindowsVersion v;
        v.platformId = kPlatformNT;
        // QOperatingSystemVersion gives -1 for a part it cannot determine; clamping to 0 keeps it
        // from wrapping to 4294967295 as quint32.
        v.major = quint32(qMax(0, os.majorVersion()));
        v.minor = quint32(qMax(0, os.minorVersion()));
        v.build = quint32(qMax(0, os.microVersion()));
        return SystemVersionOf(v);
    }
    // Other systems take all fields from QSysInfo, leaving windows empty.
    SystemVersion version;
    version.name = QSysInfo::prettyProductName();
    version.number = QSysInfo::productVersion();
    version.build = QSysInfo::kernelVersion();
    version.platform = QSysInfo::kernelType();
    return version;
}

QStringList VersionWindowCaptions()
{
    return {QStringLiteral("Windows version"),   QStringLiteral("Version number"),
            QStringLiteral("Build number"),      QStringLiteral("Service Pack/misc"),
            QStringLiteral("Platform identifier"), QStringLiteral("Together"),
            QStringLiteral("IsWin95 returns"),   QStringLiteral("IsWin98 returns"),
            QStringLiteral("IsWinME returns"),   QStringLiteral("IsWinNT4 returns"),
            QStringLiteral("IsWin2000 returns"), QStringLiteral("IsWinXP returns"),
            QStringLiteral("GetWinVer returns")};
}

QStringList VersionWindowValues(const SystemVersion &v)
{
    // Example: "Windows XP", "5.1", "2600" and no service pack give "Windows XP 5.1 build 2600
    // ()".
    const QString together = v.name + u' ' + v.number + QStringLiteral(" build ") + v.build + QStringLiteral(" (") +
                             v.servicePack + u')';
    QStringList values{v.name, v.number, v.build, v.servicePack, v.platform, together};
    // Away from Windows none of the Windows families is this system.
    const WindowsVersion none{-1, 0, 0, 0, QString()};
    // platformId -1 matches no case, so all six tests give False and GetWinVer the empty text.
    const WindowsVersion &w = v.windows ? *v.windows : none;
    values << TrueFalse(IsWin95(w)) << TrueFalse(IsWin98(w)) << TrueFalse(IsWinME(w)) << TrueFalse(IsWinNT4(w))
           << TrueFalse(IsWin2000(w)) << TrueFalse(IsWinXP(w)) << GetWinVer(w);
    return values;
}

} // namespace klubbix
