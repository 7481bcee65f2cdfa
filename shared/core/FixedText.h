#pragma once
// The text fields of the fixed-width record files that other programs read
// and write too (the settings record, the FTP publisher's Ftpklubb.sav, the
// page generator's webcheck.ini): Windows-1252, exactly their width, filled
// with blanks; a longer text is cut to the width.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The field's bytes: `text` in Windows-1252, cut to `width` bytes or filled
// with blanks up to it.
QByteArray EncodeFixedText(QStringView text, int width);

// What a field loses of its fill when read: the blanks and NUL bytes (a
// field never written holds NULs) at its end, or at both ends.
enum class FixedTextTrim { End, BothEnds };

// The text of a field's bytes, without its fill.
QString DecodeFixedText(QByteArrayView field, FixedTextTrim trim = FixedTextTrim::End);

// The bytes of the field at `offset` that `record` holds, at most `width`:
// fewer, or none, where the record is short.
QByteArrayView FixedField(QByteArrayView record, int offset, int width);
