#pragma once
// A box's length limit applies to what its user types, pastes or drops into
// it, never to what the program shows there: a text stored longer than the
// limit (by the customer import, another program, an older version) is shown
// whole, and a save that leaves the box alone finds it whole. The user's
// input may make the text at most the limit long or, where the text shown was
// longer, at most as long as it was shown: he may mend a long note within its
// length, never lengthen it. An input that would go beyond keeps what fits,
// as a box with a maximum length keeps it (the end of what was put in is
// dropped, the cursor stays after what is kept).

#include <QtGlobal>

class QLineEdit;

// How many characters of the last input a box of `limit` drops, its text now
// `length` long and shown by the program `shownLength` long; 0 or less when
// all is kept.
qsizetype InputExcess(int limit, qsizetype shownLength, qsizetype length);

// Puts the limit on a line box (also an editable combo's line): what the
// program sets with setText is never cut, and its length is the room of the
// input that follows. The box must have no validator of its own; it gets one
// that keeps the limit. (clear() is an edit its user may undo: a box given
// the limit again is emptied with setText.)
void LimitInput(QLineEdit *box, int limit);
