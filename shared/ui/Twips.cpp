/*
 * Fits a wanted window rectangle to the free area of the screen under its centre, else the primary
 * screen; with no screen at all it is returned unchanged.
 */
#include "shared/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

QRect FitOnScreen(const QRect &wanted)
{
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? FitIntoArea(wanted, screen->availableGeometry()) : wanted;
}
