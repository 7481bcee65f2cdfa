#pragma once
// Stands in for the desktop while it lives: the addresses of the given
// schemes that the programs ask the desktop to open are recorded instead.

#include "platform/ui/Desktop.h"

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    explicit DesktopRecorder(const QStringList &schemes) : schemes_(schemes)
    {
        for (const QString &scheme : schemes_) {
            if (scheme == QLatin1String("file"))
                SetDesktopFileOpener([this](const QUrl &url) {
                    open(url);
                    return true;
                });
            else
                QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }
    ~DesktopRecorder() override
    {
        for (const QString &scheme : schemes_) {
            if (scheme == QLatin1String("file"))
                SetDesktopFileOpener({});
            else
                QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    DesktopRecorder(const DesktopRecorder &) = delete;
    DesktopRecorder &operator=(const DesktopRecorder &) = delete;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }

private:
    QStringList schemes_;
};
