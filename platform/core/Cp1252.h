#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of the settings record, lang.sav, the
// object log and the other text files other programs read. Characters the code
// page lacks are written as "?".
QByteArray ToCp1252(QStringView text);
QString FromCp1252(QByteArrayView bytes);
// The characters of `text` that Windows-1252 cannot hold, each once, in the
// order they first appear; empty when the whole text can be written.
QString CharactersOutsideCp1252(QStringView text);
