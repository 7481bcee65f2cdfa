#pragma once
// Reads and writes the entries of a zip package (an .xlsx is one) held in
// memory, with zlib. Our own small reader and writer: QuaZip carries its own copy of minizip's
// zipOpen and friends, which takes over libxlsxwriter's calls when both are
// loaded into one program, so the two cannot live side by side.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// Every stored or deflated entry by its name; false with the reason in
// *error when the data is no zip package or an entry is damaged.
bool ReadZipEntries(const QByteArray &zip, QHash<QString, QByteArray> *entries, QString *error);

// A zip package of the entries in the order given, each deflated (stored
// when deflating does not make it smaller). Empty with the reason in *error
// when zlib fails or the package would be too large for a plain zip.
QByteArray WriteZipEntries(const QList<QPair<QString, QByteArray>> &entries, QString *error);
