#pragma once
// Messages from code below the windows. The database and file services must
// sometimes tell the user something (an upgrade that failed, a setting that is
// 0) but cannot show a message box themselves: they hand the text to the sink
// that the user-interface library installs, which shows it through MsgBox.
// Without a sink the text goes to the log.

#include <QString>

#include <functional>

enum class NoticeIcon { None, Information, Warning, Critical };

struct Notice {
    QString text;
    NoticeIcon icon = NoticeIcon::None;
    QString title;
};

using NoticeSink = std::function<void(const Notice &)>;

// Tells the user `text`; returns when the user has read it (a message box).
void Notify(const QString &text, NoticeIcon icon = NoticeIcon::None, const QString &title = QString());

// Installs where notices go; an empty sink sends them to the log.
void SetNoticeSink(NoticeSink sink);
