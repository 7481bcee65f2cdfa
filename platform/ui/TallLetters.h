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
// height. A multi-line text box needs none.
//
// A label placed by a layout gets the height of its text when nothing else
// in its row is taller, and so cuts the marks off ("Övriga telefonbud").
// Every such label of every program is given the room above its text as it
// is first shown (and again when its font changes), so that it asks its
// layout for that much more: the programs' application object is told so as
// it is made, as the C locale is (platform/core/ProgramLocale.h). Left as
// they are: a label placed where its window put it (a place of the window's
// own drawing, such as the display's screens), one whose margins its window
// set, one showing a picture, and one marked below. Rich text and text one
// may choose with the mouse are drawn as a document clipped to its lines:
// room around them shows nothing more, so they are left too.

class QAbstractItemView;
class QComboBox;
class QFontMetrics;
class QLabel;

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

// Leaves `label` to make room for the marks itself (it draws its own text).
void KeepOwnRoomForMarks(QLabel *label);
