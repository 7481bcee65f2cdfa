#pragma once
// Room for the ring of Å and the dots of Ä and Ö above a line of text.
//
// A font measures its ascent to the top of its plain capitals; the marks of
// the Swedish capitals reach higher (with the default sans serif at 9 points
// two pixels higher). A line drawn in exactly the font's height, as a label
// of fixed height or a row of a list draws it, cuts them off: "Åsa Öberg"
// reads as "Asa Oberg".

class QAbstractItemView;
class QFontMetrics;

// How far those marks reach above the ascent of `metrics`, in pixels; 0 when
// the ascent holds them.
int RoomAboveAscent(const QFontMetrics &metrics);

// Gives every row of `view` room for those marks, above and below alike, so
// that its text stays centred in the row.
void FitRowsToTallLetters(QAbstractItemView *view);
