#pragma once
// The computer's internet connection as the main window shows it: whether it
// is connected, a name for the connection and a flag word whose bits keep the
// meaning the programs have always given them.

#include <QString>
#include <QtGlobal>

#include <memory>

namespace klubbix {

namespace InternetFlag {
inline constexpr quint32 Modem = 0x01;        // the connection uses a modem
inline constexpr quint32 Lan = 0x02;          // the connection uses a local network
inline constexpr quint32 Proxy = 0x04;        // the connection goes through a proxy
inline constexpr quint32 RasInstalled = 0x10; // remote access is installed
inline constexpr quint32 Offline = 0x20;      // the connection is off-line
inline constexpr quint32 Configured = 0x40;   // a connection is configured
} // namespace InternetFlag

struct InternetConnectionState
{
    bool connected = false;
    quint32 flags = 0;
    QString name;
};

// Where the main window learns the connection state; tests put in their own.
class InternetState
{
public:
    virtual ~InternetState() = default;
    virtual InternetConnectionState query() = 0;
};

// The system's state: the network-information backend of the desktop when it
// knows the reachability, else the network interfaces that are up.
std::unique_ptr<InternetState> CreateSystemInternetState();

// The status lines of a flag word, each ended by CR LF, in the fixed order:
// modem, LAN, proxy, off-line, configured or not configured, RAS.
QString InternetStatusText(quint32 flags);

} // namespace klubbix
