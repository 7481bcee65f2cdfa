/*
 * Fetches a page with a QNetworkAccessManager owned by the view and shows its decoded HTML as rich
 * text. Only one reply is tracked at a time, in reply_. A new Navigate disconnects and aborts the
 * old reply, so only the latest reply reaches finished(). Failures are split into unreachable
 * ones, which have no HTTP status, and error answers from a server; both go out through
 * NavigateError. Success sets the HTML and emits DownloadComplete.
 */
#include "klubbix/main/NewsBrowser.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace klubbix {

namespace {

// After thirty seconds with no data, the transfer is aborted, and that error falls in the
// unreachable list below.
constexpr int kTransferTimeoutMs = 30000;

// Errors where no server answer came back at all. Combined with HTTP status 0, they map to
// kNavigateResourceNotFound.
bool IsUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProtocolUnknownError:
        return true;
    default:
        return false;
    }
}

QString DecodeHtml(const QByteArray &body)
{
    // The charset comes from the HTML's meta tag or byte-order mark. UTF-8 is used when none is
    // found.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

} // namespace

NewsBrowser::NewsBrowser(QWidget *parent)
    : QTextBrowser(parent)
    , network_(new QNetworkAccessManager(this))
{
    // Links are not followed by QTextBrowser itself. The anchorClicked handler resolves relative
    // links against location_ and loads them through Navigate.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // A link in a news page opens in the same view, as in a browser.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        const QUrl target = location_.resolved(link);
        // Only http and https targets are followed; a link with any other scheme does nothing.
        if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))
            Navigate(target);
    });
}

void NewsBrowser::Navigate(const QUrl &url)
{
    // The reply is disconnected before abort, so the finished signal that abort emits does not
    // reach finished().
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    location_ = url;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    reply_ = network_->get(request);
    QNetworkReply *reply = reply_;
    // The reply is captured by value, so the handler knows which reply finished even after reply_
    // has moved on.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

QString NewsBrowser::LocationName() const
{
    const QString title = documentTitle().trimmed();
    return title.isEmpty() ? location_.toString() : title;
}

QVariant NewsBrowser::loadResource(int type, const QUrl &name)
{
    // Style sheets and pictures of the page would need further requests;
    // the news shows as text.
    Q_UNUSED(type);
    Q_UNUSED(name);
    return QVariant();
}

void NewsBrowser::finished(QNetworkReply *reply)
{
    reply->deleteLater();
    // A reply that is no longer reply_ was replaced by a later Navigate, so it is only deleted.
    if (reply != reply_)
        return;
    reply_ = nullptr;
    const QByteArray body = reply->readAll();
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        // An unreachable error with status 0 means no server answered.
        if (IsUnreachable(reply->error()) && httpStatus == 0) {
            emit NavigateError(kNavigateResourceNotFound);
            return;
        }
        // The server answered with an error page: shown as a browser shows it.
        if (!body.isEmpty())
            setHtml(DecodeHtml(body));
        // Other errors report the HTTP status, such as 404. An error outside the unreachable list
        // with no status still gives kNavigateResourceNotFound.
        emit NavigateError(httpStatus != 0 ? httpStatus : kNavigateResourceNotFound);
        return;
    }
    setHtml(DecodeHtml(body));
    emit DownloadComplete();
}

} // namespace klubbix
