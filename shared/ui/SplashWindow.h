#pragma once
// The frame every program's start-up window shares: 6735 × 3435 twips,
// deleted when closed, its picture over all of it, centred on the screen.
// What the window shows on the picture and does is each program's own.

#include <QPixmap>
#include <QWidget>

#include <functional>

// Shapes `splash` (made with Qt::SplashScreen | Qt::FramelessWindowHint) and
// lays the picture `picture(width, height)` over it, as the child "Picture".
void ShapeSplashWindow(QWidget *splash, const std::function<QPixmap(int width, int height)> &picture);
