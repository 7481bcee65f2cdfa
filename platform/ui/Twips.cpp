/*
 * Applies twips sizes to widgets and fits rectangles onto a screen, converting with Px and
 * clamping with FitIntoArea.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect FitOnScreen(const QRect &wanted)
{
    // A rectangle whose centre lies off every screen falls back to the primary screen.
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? FitIntoArea(wanted, screen->availableGeometry()) : wanted;
}

void SetWidthTwips(QWidget *widget, int twips)
{
    if (widget && twips >= 0)
        widget->resize(Px(twips), widget->height());
}

void SetHeightTwips(QWidget *widget, int twips)
{
    if (widget && twips >= 0)
        widget->resize(widget->width(), Px(twips));
}
