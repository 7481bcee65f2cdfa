#pragma once
// Display's own pictures, drawn once: the splash, the left panel of the
// control window, the poll illustration (computer, monitors in two states,
// the moving dot), the help icon, the small screen icon beside the start
// buttons, the sketch of the information window, and the auctioneer
// overview's banner and telephone icon.

#include <QPixmap>

namespace display {

QPixmap SplashPicture(int width, int height);
QPixmap LeftPanelPicture(int width, int height);
QPixmap ComputerPicture();
// A monitor of the illustration: dark at rest, yellow while the dot lights it.
QPixmap MonitorPicture(bool lit);
QPixmap DotPicture();
QPixmap HelpIconPicture();
QPixmap ScreenIconPicture();
QPixmap SketchPicture(int width, int height);
// The overview's banner behind its status lines, and its telephone icon.
QPixmap BannerPicture(int width, int height);
QPixmap PhoneIconPicture();

} // namespace display
