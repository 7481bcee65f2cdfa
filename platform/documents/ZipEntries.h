#pragma once
// Reads the entries of a zip package (an .xlsx is one) held in memory, with
// zlib. Our own small reader: QuaZip carries its own copy of minizip's
// zipOpen and friends, which takes over libxlsxwriter's calls when both are
// loaded into one program, so the two cannot live side by side.

#include <QByteArray>
#include <QHash>
#include <QString>

// Every stored or deflated entry by its name; false with the reason in
// *error when the data is no zip package or an entry is damaged.
bool ReadZipEntries(const QByteArray &zip, QHash<QString, QByteArray> *entries, QString *error);
