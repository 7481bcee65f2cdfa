#pragma once
// What an object label says, line by line, as plain text rules without a
// printer: the description wrapped on at most two lines of a chosen width.

#include <QStringList>
#include <QStringView>

// The description on a label whose lines hold `width` characters (width >= 1).
// The description is taken without surrounding blanks. When it fits, it is
// one line. Otherwise it breaks at the last blank at or before position
// `width` (counting from 1): line one is what stands before that blank, line
// two what follows it, cut to `width` characters; the rest is not printed.
// With no blank in the first `width` characters the text is broken hard
// after `width` characters (blanks that would start line two are dropped).
// With width 10, "Abcd Efg H Ijkl Mno Pqrs" (blanks at 5, 9, 11, 16, 20)
// gives "Abcd Efg" and "H Ijkl Mno".
QStringList LabelDescriptionLines(QStringView description, int width);
