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
#include <QStringList>

// How far a package may unpack. A size a package declares beyond them is
// refused before any work, and no entry is inflated past the size it
// declares, so a crafted or damaged file is refused before it can take the
// machine's memory.
struct ZipLimits
{
    qint64 entry = qint64(256) << 20;  // one entry unpacked
    qint64 package = qint64(1) << 30;  // all entries together
};

// Why a package was refused: damaged (cut, no directory, a bad entry),
// packed in a way this reader does not read, or beyond the limits.
enum class ZipFailure { None, Damaged, Unsupported, TooLarge };

// The directory of a zip package held in memory. Entries are unpacked one
// at a time when asked for, so that a reader needing a few parts never
// unpacks the others; the package's limit counts every entry unpacked.
class ZipPackage
{
public:
    // Reads the directory; false with the reason in *error (and its kind in
    // *failure) when the data is no zip package. `zip` is kept (shared).
    bool open(const QByteArray &zip, QString *error, const ZipLimits &limits = {}, ZipFailure *failure = nullptr);
    // The entries' names in the directory's order.
    QStringList names() const;
    bool contains(const QString &name) const { return index_.contains(name); }
    // The unpacked entry `name`; false with the reason when it is damaged,
    // packed in a way this reader does not read, or beyond the limits. An
    // entry that unpacks past the size the package declares for it is
    // damaged, and inflating stops one byte past that size.
    bool read(const QString &name, QByteArray *content, QString *error, ZipFailure *failure = nullptr);

private:
    struct Entry
    {
        QString name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint32 packed = 0;
        quint32 declared = 0;
        quint64 local = 0;
    };
    QByteArray zip_;
    ZipLimits limits_;
    QList<Entry> entries_;
    QHash<QString, qsizetype> index_;
    qint64 unpacked_ = 0;
};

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
