#pragma once
// Small pictures the bid windows share.

#include <QPixmap>

namespace klubbix {

// A person: beside each customer number of the advance-bid window's customer
// list, and at each customer of the telephone-bid tree.
QPixmap PersonIcon();

} // namespace klubbix
