#pragma once
// The desktop as the programs use it to open what they do not show
// themselves: a document in its default application, a folder in the file
// manager, a web address in the browser.

class QUrl;

// Opens `url` with the desktop's program for it. False when nothing opened
// it (an empty address opens nothing); the caller says so in its own words.
// Tests catch the addresses with QDesktopServices::setUrlHandler.
bool OpenWithDesktop(const QUrl &url);
