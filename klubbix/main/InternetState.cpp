/*
 * Builds the connection state from Qt's network classes. The first interface that is up, running,
 * not loopback and has a usable address sets Configured, the name, and Modem or Lan. The system
 * proxy for an example web address sets Proxy. QNetworkInformation's reachability decides
 * connected when its backend knows it; otherwise an active interface counts as connected.
 * InternetStatusText turns a flag word into lines that each end with CR LF.
 */
#include "klubbix/main/InternetState.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QUrl>

namespace klubbix {

namespace {

// Loopback, link-local and null addresses do not reach beyond the machine or its own link.
bool IsUsableAddress(const QHostAddress &address)
{
    return !address.isLoopback() && !address.isLinkLocal() && !address.isNull();
}

// The first interface that is up and running with an address beyond the
// machine itself; invalid when there is none.
QNetworkInterface ActiveInterface()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            if (IsUsableAddress(entry.ip()))
                return interface;
    }
    return QNetworkInterface();
}

// Asks the system proxy settings about a plain http address. Any entry other than NoProxy or
// DefaultProxy counts as a proxy in use.
bool UsesProxy()
{
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://example.com/"))));
    for (const QNetworkProxy &proxy : proxies)
        if (proxy.type() != QNetworkProxy::NoProxy && proxy.type() != QNetworkProxy::DefaultProxy)
            return true;
    return false;
}

class SystemInternetState : public InternetState
{
public:
    // The default backend is loaded only when no instance exists yet. If the load fails,
    // instance() stays null, which query handles.
    SystemInternetState()
    {
        if (!QNetworkInformation::instance())
            QNetworkInformation::loadDefaultBackend();
    }

    InternetConnectionState query() override
    {
        InternetConnectionState state;
        const QNetworkInterface interface = ActiveInterface();
        if (interface.isValid()) {
            state.flags |= InternetFlag::Configured;
            state.name = interface.humanReadableName();
            // Point-to-point and SLIP interfaces count as a modem; every other type, including
            // unknown ones, counts as LAN.
            switch (interface.type()) {
            case QNetworkInterface::Ppp:
            case QNetworkInterface::Slip:
                state.flags |= InternetFlag::Modem;
                break;
            default:
                state.flags |= InternetFlag::Lan;
                break;
            }
        }
        if (UsesProxy())
            state.flags |= InternetFlag::Proxy;

        const QNetworkInformation *information = QNetworkInformation::instance();
        const auto reachability =
            information ? information->reachability() : QNetworkInformation::Reachability::Unknown;
        // Unknown reachability falls back to whether an active interface exists. Of the known
        // values, only Online counts, so Disconnected, Local and Site give false.
        if (reachability == QNetworkInformation::Reachability::Unknown)
            state.connected = interface.isValid();
        else
            state.connected = reachability == QNetworkInformation::Reachability::Online;
        return state;
    }
};

} // namespace

std::unique_ptr<InternetState> CreateSystemInternetState()
{
    return std::make_unique<SystemInternetState>();
}

// query never sets Offline or RasInstalled, so those lines appear only for flags built elsewhere.
// Configured always adds one of its two lines, so flags 0 still gives "Connection is Not
// Configured." followed by CR LF.
QString InternetStatusText(quint32 flags)
{
    const QString end = QStringLiteral("\r\n");
    QString text;
    if (flags & InternetFlag::Modem)
        text += QStringLiteral("Connection uses a modem.") + end;
    if (flags & InternetFlag::Lan)
        text += QStringLiteral("Connection uses LAN.") + end;
    if (flags & InternetFlag::Proxy)
        text += QStringLiteral("Connection is via Proxy.") + end;
    if (flags & InternetFlag::Offline)
        text += QStringLiteral("Connection is Off-line.") + end;
    if (flags & InternetFlag::Configured)
        text += QStringLiteral("Connection is Configured.") + end;
    else
        text += QStringLiteral("Connection is Not Configured.") + end;
    if (flags & InternetFlag::RasInstalled)
        text += QStringLiteral("System has RAS installed.") + end;
    return text;
}

} // namespace klubbix
