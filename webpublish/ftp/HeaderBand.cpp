/*
 * Builds the white band across the top of the publisher's windows. A network-drive picture sits at
 * the left, the caller's title label takes all spare width, and the program's icon sits at the
 * right. When the application has no window icon, a style icon is used instead. The band becomes
 * the title label's parent.
 */
#include "webpublish/ftp/HeaderBand.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace klubbixftp {

QWidget *MakeHeaderBand(QLabel *title, QWidget *parent)
{
    auto *band = new QWidget(parent);
    // Without auto-fill, the white Window colour set in the palette below would not be painted.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);

    auto *picture = new QLabel(band);
    picture->setPixmap(band->style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    auto *icon = new QLabel(band);
    const QIcon programIcon = QApplication::windowIcon().isNull() ? band->style()->standardIcon(QStyle::SP_ComputerIcon)
                                                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(32, 32));
    title->setParent(band);

    auto *layout = new QHBoxLayout(band);
    layout->addWidget(picture);
    layout->addWidget(title, 1);
    layout->addWidget(icon);
    return band;
}

} // namespace klubbixftp
