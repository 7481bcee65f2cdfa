#pragma once
// Room for the ring of Å and the dots of Ä and Ö above a line of text.
//
// A font measures its ascent to the top of its plain capitals; the marks of
// the Swedish capitals reach higher (with the default sans serif at 9 points
// two pixels higher). A line drawn in exactly the font's height, as a label
// of fixed height or a row of a list draws it, cuts them off: "Åsa Öberg"
// reads as "Asa Oberg".
//
// Every list that shows names, logs and words of the house (a list box, a
// tree, the drop-down list of a combo box one may type in) is given this
// room when its window builds it; the grid (FlexGrid) has it in its row
// height. A multi-line text box and a label that sizes itself to its text
// need none.

class QAbstractItemView;
class QComboBox;
class QFontMetrics;

// How far those marks reach above the ascent of `metrics`, in pixels; 0 when
// the ascent holds them.
int RoomAboveAscent(const QFontMetrics &metrics);

// Gives every row of `view` room for those marks, above and below alike, so
// that its text stays centred in the row.
void FitRowsToTallLetters(QAbstractItemView *view);

// The same for the rows of `combo`'s drop-down list. A box that only chooses
// draws its list as a menu, whose rows have room already: it keeps its look.
// Call it once the box is made editable or not.
void FitRowsToTallLetters(QComboBox *combo);
