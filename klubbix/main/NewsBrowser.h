#pragma once
// A small web view for the news pages of the product's web site: fetches a
// page over HTTP(S) and shows its HTML without running any script, and reports
// like the browser control the windows were written against: a completed
// download, or a navigation error with its status code.

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>

namespace klubbix {

// Status code of a navigation that could not reach the page at all (host
// unknown or unreachable, connection refused, timed out): 0x800C0005.
inline constexpr qint64 kNavigateResourceNotFound = -2146697211;

class NewsBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit NewsBrowser(QWidget *parent = nullptr);

    // Starts loading `url`, dropping a load still running.
    void Navigate(const QUrl &url);
    // The address last navigated to.
    QUrl LocationURL() const { return location_; }
    // The title of the page shown, or its address when it has none.
    QString LocationName() const;
    bool IsLoading() const { return reply_ != nullptr; }

signals:
    void DownloadComplete();
    // An HTTP status (404, 500, ...) or kNavigateResourceNotFound.
    void NavigateError(qint64 statusCode);

protected:
    // Only pictures already fetched are shown; nothing else is loaded behind
    // the user's back.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void finished(QNetworkReply *reply);

    QNetworkAccessManager *network_;
    QPointer<QNetworkReply> reply_;
    QUrl location_;
};

} // namespace klubbix
