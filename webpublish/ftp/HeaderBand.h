#pragma once
// The white band across the top of the FTP publisher's windows: a picture,
// the window's title and the program's icon.

class QLabel;
class QWidget;

namespace klubbixftp {

// The product name, the caption of the publisher's windows.
inline constexpr const char *kProductName = "Klubbix FTP";

// A band holding `title` (which it takes as its child).
QWidget *MakeHeaderBand(QLabel *title, QWidget *parent);

} // namespace klubbixftp
