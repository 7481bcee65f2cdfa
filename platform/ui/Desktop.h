#pragma once
// The desktop as the programs use it to open what they do not show
// themselves: a document in its default application, a folder in the file
// manager, a web address in the browser.

#include <functional>

class QString;
class QUrl;
class QWidget;

// Opens `url` with the desktop's program for it. False when it could not be
// handed to the desktop at all (an empty address opens nothing); the caller
// says so in its own words. A local file is handed to the desktop's opener
// (xdg-open), which may learn only later that no program takes the file:
// `notOpened` is then called from the event loop, so that the caller can say
// so too. The opener is never waited for nor ended: when the program ends
// first, it is left to the desktop (with the document it shows). Tests catch the addresses with QDesktopServices::setUrlHandler, and
// local files with SetDesktopFileOpener.
bool OpenWithDesktop(const QUrl &url, const std::function<void()> &notOpened = {});

// The name of the object that watches a running opener, a child of the
// application until the opener's end was looked at (tests look for it).
inline constexpr const char *kDesktopOpenerWatchName = "desktopOpenerWatch";

// Stands in for the desktop's opener of local files while set (tests): it
// answers whether the file was opened. An empty function restores the desktop.
void SetDesktopFileOpener(std::function<bool(const QUrl &url)> opener);

// What the user is told when no program opened a file: that, and the file's
// full path, so that the user can open or move it.
QString FileNotOpenedText(const QString &path);
// Opens the local file `path` with the desktop; when no program opens it, now
// or later, says so (FileNotOpenedText) over `parent`. False when the file
// could not be handed to the desktop at all (the message is shown then too).
bool OpenFileOrSay(const QString &path, QWidget *parent = nullptr);
