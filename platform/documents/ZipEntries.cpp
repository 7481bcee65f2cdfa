/*
 * Reads and writes zip packages, with zlib doing raw deflate. WriteZipEntries lays out, in order,
 * each entry's local header and data, then the central directory, then the end record.
 * ZipPackage::open parses only the central directory into entries_ and index_. read then finds
 * each entry's local header, checks bounds, method and size limits, and unpacks the entry, which
 * must match the declared size and CRC. unpacked_ counts every byte read since open, so the
 * package limit covers all reads together.
 */
#include "platform/documents/ZipEntries.h"

#include "platform/core/PlatformText.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Little-endian read at `at`; each caller checks beforehand that the four bytes lie inside d.
quint32 U32(const QByteArray &d, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(d.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 U16(const QByteArray &d, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(d.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Inflates `in` into *out, never past `declared` bytes (the size the package
// gives for the entry): one byte more and the entry is damaged, whatever it
// would unpack to. The first buffer is at most as large as deflate can
// expand the packed bytes (about 1032 to 1), so a declared size that lies
// upwards costs no memory either.
bool Inflate(const QByteArray &in, qint64 declared, QByteArray *out)
{
    // A negative window size means raw deflate with no zlib header, which is how zip entries store
    // their data.
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    // One byte past the declared size tells an entry that holds more.
    const qint64 limit = declared + 1;
    // Packed 10 bytes and declared 100: limit 101, so the buffer is min(101, 11344) = 101. If the
    // declared size is 4 GiB, it is 11344. The max with 1 still gives a zero-size entry room for
    // the extra byte that detects surplus data.
    out->resize(std::max<qint64>(1, std::min(limit, qint64(in.size()) * 1032 + 1024)));
    qint64 used = 0;
    bool ok = false;
    for (;;) {
        // The buffer is full: grow it by doubling up to limit; once limit is reached, the entry
        // holds too much.
        if (used == out->size()) {
            if (used >= limit)
                break;
            out->resize(std::min(used * 2, limit));
        }
        s.next_out = reinterpret_cast<Bytef *>(out->data() + used);
        // avail_out is a uInt, so each call gets at most 1 GiB of room.
        s.avail_out = uInt(std::min<qint64>(out->size() - used, qint64(1) << 30));
        const uInt room = s.avail_out;
        const int result = inflate(&s, Z_NO_FLUSH);
        used += room - s.avail_out;
        if (used > declared)
            break;
        if (result == Z_STREAM_END) {
            ok = true;
            break;
        }
        // Z_BUF_ERROR with output room left: the packed data ended early.
        if ((result != Z_OK && result != Z_BUF_ERROR) || (result == Z_BUF_ERROR && s.avail_out > 0))
            break;
    }
    inflateEnd(&s);
    // Only a complete stream keeps its bytes; on failure out is left empty.
    if (ok)
        out->resize(used);
    else
        out->clear();
    return ok;
}

bool Deflate(const QByteArray &in, QByteArray *out)
{
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives the worst case, so one Z_FINISH call must end the stream; any other
    // result counts as failure.
    out->resize(qsizetype(deflateBound(&s, uLong(in.size()))));
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out->data());
    s.avail_out = uInt(out->size());
    const int result = deflate(&s, Z_FINISH);
    const uLong written = s.total_out;
    deflateEnd(&s);
    if (result != Z_STREAM_END)
        return false;
    out->resize(qsizetype(written));
    return true;
}

// Writes only the low 16 bits of v, least significant byte first.
void Put16(QByteArray *d, quint32 v)
{
    d->append(char(v & 0xff));
    d->append(char((v >> 8) & 0xff));
}
void Put32(QByteArray *d, quint32 v)
{
    Put16(d, v & 0xffff);
    Put16(d, v >> 16);
}

} // namespace

// Entries are written in list order, names as given. The central directory is built alongside the
// data and appended after all of it, followed by the end record.
QByteArray WriteZipEntries(const QList<QPair<QString, QByteArray>> &entries, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    // The end record holds the entry count in 16 bits.
    if (entries.size() > 0xffff)
        return fail(QStringLiteral("too many entries for a zip package"));
    // A fixed time stamp (1980-01-01 00:00): the content is what matters.
    const quint32 dosTime = 0, dosDate = (0 << 9) | (1 << 5) | 1;
    QByteArray zip;
    QByteArray directory;
    for (const auto &[name, content] : entries) {
        const QByteArray utf8Name = name.toUtf8();
        // The CRC covers the unpacked content, as the headers require.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
        QByteArray packed;
        quint16 method = 8;
        if (!Deflate(content, &packed))
            return fail(QStringLiteral("the zip entry %1 could not be compressed").arg(name));
        // When deflate does not shrink the content (a tiny or already-packed part), the entry is
        // stored instead, with method 0.
        if (packed.size() >= content.size()) {
            packed = content;
            method = 0;
        }
        // Offsets and sizes are 32-bit fields, so a package whose next local header and data would
        // pass 0xffffffff is refused.
        if (quint64(zip.size()) + quint64(packed.size()) + 30 + quint64(utf8Name.size()) > 0xffffffffULL)
            return fail(QStringLiteral("the zip package is too large"));
        // The central record points back to this local header.
        const quint32 offset = quint32(zip.size());
        // Local header; bit 11: the name is UTF-8.
        Put32(&zip, 0x04034b50);
        // Version needed to extract: 2.0, enough for deflate.
        Put16(&zip, 20);
        Put16(&zip, 1 << 11);
        Put16(&zip, method);
        Put16(&zip, dosTime);
        Put16(&zip, dosDate);
        Put32(&zip, crc);
        Put32(&zip, quint32(packed.size()));
        Put32(&zip, quint32(content.size()));
        Put16(&zip, quint32(utf8Name.size()));
        Put16(&zip, 0);
        zip += utf8Name;
        zip += packed;

        // The central record repeats the local fields, adding "version made by" and the local
        // header's offset.
        Put32(&directory, 0x02014b50);
        Put16(&directory, 20);
        Put16(&directory, 20);
        Put16(&directory, 1 << 11);
        Put16(&directory, method);
        Put16(&directory, dosTime);
        Put16(&directory, dosDate);
        Put32(&directory, crc);
        Put32(&directory, quint32(packed.size()));
        Put32(&directory, quint32(content.size()));
        Put16(&directory, quint32(utf8Name.size()));
        Put16(&directory, 0); // extra
        Put16(&directory, 0); // comment
        Put16(&directory, 0); // disk
        Put16(&directory, 0); // internal attributes
        Put32(&directory, 0); // external attributes
        Put32(&directory, offset);
        directory += utf8Name;
    }
    // The directory starts where the last entry's data ends.
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
    // End record: disk numbers 0, the entry count for this disk and in total, the directory's size
    // and offset, and an empty comment.
    Put32(&zip, 0x06054b50);
    Put16(&zip, 0);
    Put16(&zip, 0);
    Put16(&zip, quint32(entries.size()));
    Put16(&zip, quint32(entries.size()));
    Put32(&zip, quint32(directory.size()));
    Put32(&zip, directoryOffset);
    Put16(&zip, 0);
    return zip;
}

// Uses the largest unit that divides exactly. 2097152 gives "2 MiB", 1572864 gives "1536 KiB",
// 1500 gives "1500 B".
QString ZipSizeText(qint64 bytes)
{
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return QString::number(bytes >> 20) + QStringLiteral(" MiB");
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QString::number(bytes >> 10) + QStringLiteral(" KiB");
    return QString::number(bytes) + QStringLiteral(" B");
}

// Resets all state, unpacked_ included, then reads only the end record and the central directory;
// no local header or data is touched here. Any failure clears the entries and reports Damaged.
bool ZipPackage::open(const QByteArray &zip, QString *error, const ZipLimits &limits, ZipFailure *failure)
{
    zip_ = zip;
    limits_ = limits;
    entries_.clear();
    index_.clear();
    unpacked_ = 0;
    const QString noDirectory = Worded(PlatformText::ZipDirectoryDamaged);
    const auto fail = [&] {
        entries_.clear();
        index_.clear();
        if (error)
            *error = noDirectory;
        if (failure)
            *failure = ZipFailure::Damaged;
        return false;
    };
    const auto size = quint64(zip.size());
    // The end-of-central-directory record, searched from the end (a comment may follow it).
    qsizetype end = -1;
    // The end record is 22 bytes and may be followed by a comment of up to 65535 bytes, so the
    // search goes back no further. A buffer under 22 bytes finds nothing.
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at) {
        if (U32(zip, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail();
    // Offset 10 holds the total entry count; offset 16 holds the directory's start.
    const quint16 count = U16(zip, end + 10);
    quint64 at = U32(zip, end + 16);
    for (int i = 0; i < count; ++i) {
        // Each central record has 46 fixed bytes, starting with its signature.
        if (at + 46 > size || U32(zip, qsizetype(at)) != 0x02014b50)
            return fail();
        const auto field = qsizetype(at);
        Entry entry;
        entry.flags = U16(zip, field + 8);
        entry.method = U16(zip, field + 10);
        entry.crc = U32(zip, field + 16);
        entry.packed = U32(zip, field + 20);
        entry.declared = U32(zip, field + 24);
        const quint16 nameLength = U16(zip, field + 28);
        const quint16 extraLength = U16(zip, field + 30);
        const quint16 commentLength = U16(zip, field + 32);
        // Offset 42 holds the local header's offset; read checks it later.
        entry.local = U32(zip, field + 42);
        if (at + 46 + nameLength > size)
            return fail();
        entry.name = QString::fromUtf8(zip.mid(field + 46, nameLength));
        // The next record's bound check rejects a position pushed past the end by these lengths.
        at += 46 + quint64(nameLength) + extraLength + commentLength;
        // A name given twice: the later entry is the one read.
        index_.insert(entry.name, entries_.size());
        entries_.append(entry);
    }
    if (failure)
        *failure = ZipFailure::None;
    return true;
}

QStringList ZipPackage::names() const
{
    QStringList all;
    for (const Entry &entry : entries_)
        all << entry.name;
    return all;
}

// Data starts after the local header's own name and extra fields, which may differ in length from
// the central record's. The limits, method and integrity checks all come before content is filled.
bool ZipPackage::read(const QString &name, QByteArray *content, QString *error, ZipFailure *failure)
{
    content->clear();
    const auto fail = [&](ZipFailure kind, const QString &reason) {
        if (error)
            *error = reason;
        if (failure)
            *failure = kind;
        return false;
    };
    const auto damaged = [&] {
        return fail(ZipFailure::Damaged, Worded(PlatformText::ZipPartDamaged).arg(name));
    };
    const auto found = index_.constFind(name);
    if (found == index_.cend())
        return damaged();
    const Entry &entry = entries_[*found];
    const auto size = quint64(zip_.size());
    if (entry.local + 30 > size || U32(zip_, qsizetype(entry.local)) != 0x04034b50)
        return damaged();
    const quint64 data =
        entry.local + 30 + U16(zip_, qsizetype(entry.local) + 26) + U16(zip_, qsizetype(entry.local) + 28);
    if (data + entry.packed > size)
        return damaged();
    // Encrypted entries (bit 0) and other methods than stored and deflated.
    if ((entry.flags & 1) || (entry.method != 0 && entry.method != 8))
        return fail(ZipFailure::Unsupported,
                    Worded(PlatformText::ZipPartPackedUnreadably).arg(name));
    // The entry's own limit, or the package's when less of it is left; a
    // declared size beyond them is refused before any work.
    const qint64 room = std::min(limits_.entry, limits_.package - unpacked_);
    // A stored entry is copied as its packed bytes, so those count too. Example: entry limit 10
    // MiB, package limit 50 MiB, 45 MiB already read. room is 5 MiB, and an 8 MiB entry is refused
    // with the package message, being within the entry limit.
    const qint64 claimed = std::max<qint64>(entry.declared, entry.method == 0 ? entry.packed : 0);
    if (claimed > room)
        return fail(ZipFailure::TooLarge,
                    claimed > limits_.entry
                        ? Worded(PlatformText::ZipPartLargerThan).arg(name, ZipSizeText(limits_.entry))
                        : Worded(PlatformText::ZipPackageLargerThan)
                              .arg(ZipSizeText(limits_.package)));
    // The packed bytes in place; a stored entry is copied out whole.
    const QByteArray raw = QByteArray::fromRawData(zip_.constData() + data, qsizetype(entry.packed));
    QByteArray unpacked;
    // The stored bytes are copied so that content does not point into zip_.
    if (entry.method == 0)
        unpacked = QByteArray(raw.constData(), raw.size());
    else if (!Inflate(raw, entry.declared, &unpacked))
        return damaged();
    // Size and CRC must both match the central record. A stored entry whose packed size differs
    // from its declared size fails here.
    if (unpacked.size() != qint64(entry.declared) ||
        crc32(0, reinterpret_cast<const Bytef *>(unpacked.constData()), uInt(unpacked.size())) != entry.crc)
        return damaged();
    // Only successful reads count toward the package total.
    unpacked_ += unpacked.size();
    content->swap(unpacked);
    if (failure)
        *failure = ZipFailure::None;
    return true;
}

// Reads every distinct name once, under one set of limits. entries is cleared first and filled
// only on full success, so any failure leaves it empty.
bool ReadZipEntries(const QByteArray &zip, QHash<QString, QByteArray> *entries, QString *error,
                    const ZipLimits &limits, ZipFailure *failure)
{
    entries->clear();
    ZipPackage package;
    if (!package.open(zip, error, limits, failure))
        return false;
    QHash<QString, QByteArray> read;
    for (const QString &name : package.names()) {
        // A repeated name has already been read through index_, which points at its later entry.
        if (read.contains(name))
            continue;
        QByteArray content;
        if (!package.read(name, &content, error, failure))
            return false;
        read.insert(name, content);
    }
    entries->swap(read);
    return true;
}
