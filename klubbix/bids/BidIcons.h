#pragma once
// Small pictures the bid windows share.

#include <QPixmap>

// A person: beside each customer number of the advance-bid window's customer
// list, and at each customer of the telephone-bid tree.
QPixmap PersonIcon();
