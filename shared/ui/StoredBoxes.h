#pragma once
// The boxes of a settings window whose values go into fixed-width fields of
// Windows-1252 text (the settings record, the FTP settings, the page
// options): each takes at most its field's width, and a save is refused with
// a message naming the box when one holds what its field cannot keep as
// typed, so that a value is stored as typed or not at all.

#include <QString>

#include <span>

class QWidget;

struct StoredBox {
    QWidget *box;    // a line box, an editable combo or a box of several lines
    QString caption; // the box's name as the user sees it, translated
    int width;       // characters the field holds
};

// The text a line box, a combo or a box of several lines holds; empty for
// other widgets.
QString BoxText(const QWidget *box);

// Gives each line box and editable combo at most its field's width as its
// maximum length.
void LimitToFieldWidths(std::span<const StoredBox> boxes);

// The message for the first box whose text is longer than its field or holds a
// character Windows-1252 lacks; empty when every box can be kept as typed.
QString UnstorableBoxMessage(std::span<const StoredBox> boxes, QWidget **which = nullptr);

// Checks the boxes; shows the message of the first that fails (information
// icon), puts the focus there and gives false.
bool CheckStoredBoxes(std::span<const StoredBox> boxes);
