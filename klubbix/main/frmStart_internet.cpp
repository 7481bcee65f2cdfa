// The main window's watch on the internet connection (side panel, system
// panel, news banner) and the news panel's reactions to its browser.

#include "klubbix/main/frmStart.h"

#include "klubbix/main/InternetState.h"
#include "klubbix/main/NewsBrowser.h"
#include "klubbix/main/NewsSite.h"
#include "shared/core/modLang.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

namespace klubbix {

namespace {

constexpr int kConnectionCheckMs = 60000;

// Labels show the caption's CR LF line ends as plain line breaks.
QString ShownLines(QString caption)
{
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return caption;
}

} // namespace

void frmStart::buildInternet()
{
    TimerInternetConnection = new QTimer(this);
    TimerInternetConnection->setObjectName(QStringLiteral("TimerInternetConnection"));
    TimerInternetConnection->setSingleShot(true);
    connect(TimerInternetConnection, &QTimer::timeout, this, &frmStart::TimerInternetConnection_Timer);
}

void frmStart::setInternetState(std::unique_ptr<InternetState> state)
{
    internetState_ = std::move(state);
}

void frmStart::TimerInternetConnection_Timer()
{
    TimerInternetConnection->stop();
    // A failed test counts as not connected.
    const InternetConnectionState state = internetState_ ? internetState_->query() : InternetConnectionState();
    const QString status = InternetStatusText(state.flags);
    const QString crlf = QStringLiteral("\r\n");
    if (state.connected) {
        LabInternetConn->setText(
            ShownLines(QStringLiteral("Connected: ") + crlf + state.name + crlf + crlf + status));
        LabInternetConn2->setText(ShownLines(QStringLiteral("Connected:  ") + state.name + crlf + crlf + status));
        WebBrowser1->Navigate(QUrl(NewsBannerAddress()));
        bannerAction_->setVisible(true);
        // The news can be opened again once the connection is back.
        lblItem5->setEnabled(true);
        Picture10->setEnabled(true);
    } else {
        const QString caption = QStringLiteral("Not Connected: ") + state.name + crlf + crlf + status;
        LabInternetConn->setText(ShownLines(caption));
        LabInternetConn2->setText(ShownLines(caption));
        lblItem5->setEnabled(false);
        Picture10->setEnabled(false);
        bannerAction_->setVisible(false);
    }
    TimerInternetConnection->start(kConnectionCheckMs);
}

void frmStart::WebBrowser_DownloadComplete()
{
    // A page has come: no reason to ask for a connection any more.
    TimerBrowser->stop();
    StatusPanel1->setText(WebBrowser->LocationName() + u' ' + Translate(QStringLiteral("Senaste nytt från Tornvik")));
}

void frmStart::WebBrowser_NavigateError(qint64 statusCode)
{
    if (statusCode != kNavigateResourceNotFound)
        return;
    // The label behind the browser shows through.
    WebBrowser->hide();
    TimerBrowser->start();
}

void frmStart::TimerBrowser_Timer()
{
    // Once is enough: the texts stay until the next navigation.
    TimerBrowser->stop();
    StatusPanel1->setText(Translate(QStringLiteral("Uppkoppling mot Internet måste finnas för denna tjänst...")));
    LabelErrConnectToWeb->setText(
        Translate(QStringLiteral("Denna tjänst kräver Internet anslutning. Koppla upp dig och prova igen!")));
}

} // namespace klubbix
