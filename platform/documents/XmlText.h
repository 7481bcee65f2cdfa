#pragma once
// Text bound for a document's XML (.xlsx and .docx parts). XML 1.0 allows
// only tab, line feed, carriage return and the characters from U+0020 up,
// less the surrogate halves and U+FFFE/U+FFFF; one such character in a part
// makes the whole file unreadable (the office opens it empty). Customer texts
// can hold them (an address pasted into the register), so every document
// writer passes its texts through here.

#include <QString>
#include <QStringView>

// `text` without the characters XML 1.0 does not allow: the control
// characters below U+0020 other than tab, line feed and carriage return,
// U+FFFE, U+FFFF and a surrogate half that stands alone. A well-formed pair
// (a character beyond U+FFFF) is kept.
QString XmlAllowedText(QStringView text);
