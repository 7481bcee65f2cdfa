#include "platform/ui/Desktop.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWithDesktop(const QUrl &url)
{
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}
