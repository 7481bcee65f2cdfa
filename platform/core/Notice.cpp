/*
 * Hands each notice to the installed sink, or writes its text unquoted as a Qt warning when no
 * sink is set.
 */
#include "platform/core/Notice.h"

#include <QtDebug>

namespace {
NoticeSink &Sink()
{
    static NoticeSink sink;
    return sink;
}
} // namespace

void Notify(const QString &text, NoticeIcon icon, const QString &title)
{
    if (const NoticeSink &sink = Sink())
        sink(Notice{text, icon, title});
    else
        qWarning().noquote() << text;
}

void SetNoticeSink(NoticeSink sink)
{
    Sink() = std::move(sink);
}
