#pragma once
// What the system-information panel and the version window report about the
// computer, without widgets: the network adapter's address and the operating
// system's version with the Windows family tests of the version window.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace klubbix {

// --- Adapter address ------------------------------------------------------------

// Six bytes as two-digit upper-case hexadecimal numbers joined by `separator`
// ("00-1A-2B-3C-4D-5E"); any other number of bytes gives the empty text.
QString FormatMacAddress(const QByteArray &bytes, const QString &separator);

// One network interface as the system lists it.
struct NetworkAdapter {
    bool loopBack = false;
    QString hardwareAddress; // as Qt gives it: "AA:BB:CC:DD:EE:FF", empty when none
};

// The address of the first adapter that is not the loopback and has a
// six-byte hardware address (all zeros counts as none), formatted with
// `separator`; six pairs of zeros when there is no such adapter.
QString MacAddressOf(const QList<NetworkAdapter> &adapters, const QString &separator);

// MacAddressOf this computer's interfaces.
QString GetMacAddress(const QString &separator);

// --- Operating-system version --------------------------------------------------

// What Windows reports of its version (platform 0 Win32s, 1 the Windows 95
// family, 2 the NT family). Only a Windows computer has one.
struct WindowsVersion {
    int platformId = 0;
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0; // the whole build field
    QString servicePack;
};

// "Win32s", "Windows 95", "Windows 98", "Windows ME", "Windows 2000",
// "Windows XP", "Windows NT", or the empty text for an unknown platform.
QString WindowsVersionName(const WindowsVersion &v);
bool IsWin95(const WindowsVersion &v);
bool IsWin98(const WindowsVersion &v);
bool IsWinME(const WindowsVersion &v);
bool IsWinNT4(const WindowsVersion &v);
bool IsWin2000(const WindowsVersion &v);
bool IsWinXP(const WindowsVersion &v);
// "32s", "95", "98", "ME", "NT3", "NT3.1", "NT3.5", "NT3.51", "NT 4",
// "Win2000", "WinXP", or the empty text.
QString GetWinVer(const WindowsVersion &v);

// The running system's version as the version window shows it.
struct SystemVersion {
    QString name;        // "Debian GNU/Linux 12 (bookworm)", "Windows XP"
    QString number;      // "12", "5.1"
    QString build;       // the kernel's version ("6.1.0-18-amd64"), Windows' build number
    QString servicePack; // empty where there is none
    QString platform;    // Windows' platform identifier, elsewhere the kernel's kind ("linux")
    // Present only on Windows: the Windows family tests read False elsewhere.
    std::optional<WindowsVersion> windows;
};

// From QSysInfo (and, on Windows, the version numbers Qt reads).
SystemVersion CurrentSystemVersion();
// The version of a Windows computer as that computer reports it.
SystemVersion SystemVersionOf(const WindowsVersion &v);

// The thirteen captions of the version window, top to bottom.
QStringList VersionWindowCaptions();
// The thirteen values beside them: name, number, build, service pack,
// platform, all of these in one line, the six Windows family tests as "True"
// or "False", and GetWinVer.
QStringList VersionWindowValues(const SystemVersion &v);

} // namespace klubbix
