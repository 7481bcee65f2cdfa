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

// How far a package may unpack. Checked while inflating: the sizes a package
// declares are never trusted, so a crafted or damaged file is refused before
// it can take the machine's memory.
struct ZipLimits
{
    qint64 entry = qint64(256) << 20;  // one entry unpacked
    qint64 package = qint64(1) << 30;  // all entries together
};

// Why a package was refused: damaged (cut, no directory, a bad entry),
// packed in a way this reader does not read, or beyond the limits.
enum class ZipFailure { None, Damaged, Unsupported, TooLarge };

// Every stored or deflated entry by its name; false with the reason in
// *error (and its kind in *failure) when the data is no zip package, an
// entry is damaged or the package unpacks beyond the limits. *entries is
// left empty on failure.
bool ReadZipEntries(const QByteArray &zip, QHash<QString, QByteArray> *entries, QString *error,
                    const ZipLimits &limits = {}, ZipFailure *failure = nullptr);

// "256 MiB", "64 KiB", "100 B": a limit as a reason shows it.
QString ZipSizeText(qint64 bytes);

// A zip package of the entries in the order given, each deflated (stored
// when deflating does not make it smaller). Empty with the reason in *error
// when zlib fails or the package would be too large for a plain zip.
QByteArray WriteZipEntries(const QList<QPair<QString, QByteArray>> &entries, QString *error);
