#pragma once
// Pieces of layout the bid windows share.

#include <QPixmap>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace klubbix {

// The white header band ("PicHeader") with its picture ("Image1", 32 pixels)
// at the left; the window adds its titles to *bandLayout after it.
QWidget *NewHeaderBand(QWidget *parent, const QPixmap &picture, QHBoxLayout **bandLayout);

// A label showing `text` as plain text, named `name` when one is given.
QLabel *NewPlainLabel(const QString &text, QWidget *parent, const char *name = nullptr);

// Underlines the label's text, or takes the underline away.
void SetUnderline(QLabel *label, bool underline);

// The grey "<Enter>= spara" hint beside an entry box, as plain text.
QLabel *NewEnterHint(QWidget *parent, const char *name);

// A caption that opens the customer: bold, underlined, with a pointing hand.
void ShowAsCustomerLink(QLabel *label);

} // namespace klubbix
