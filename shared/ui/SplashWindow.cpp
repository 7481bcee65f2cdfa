/*
 * Gives a start-up window its fixed size, converted from twips by Px, and a child label that
 * covers the whole window and holds the picture made for exactly that size.
 */
#include "shared/ui/SplashWindow.h"

#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {
constexpr int kWidthTwips = 6735;
constexpr int kHeightTwips = 3435;
} // namespace

void ShapeSplashWindow(QWidget *splash, const std::function<QPixmap(int width, int height)> &picture)
{
    splash->setObjectName(QStringLiteral("frmSplash"));
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->setFixedSize(Px(kWidthTwips), Px(kHeightTwips));

    auto *label = new QLabel(splash);
    label->setObjectName(QStringLiteral("Picture"));
    label->setPixmap(picture(splash->width(), splash->height()));
    label->setGeometry(splash->rect());

    // Centred on the primary screen's free area; without a primary screen the window keeps the
    // place it was made at.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
}
