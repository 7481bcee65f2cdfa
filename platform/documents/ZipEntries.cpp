#include "platform/documents/ZipEntries.h"

#include <zlib.h>

namespace {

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

bool Inflate(const QByteArray &in, quint32 size, QByteArray *out)
{
    out->resize(size);
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out->data());
    s.avail_out = uInt(size);
    const int result = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    return result == Z_STREAM_END && s.total_out == size;
}

bool Deflate(const QByteArray &in, QByteArray *out)
{
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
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

QByteArray WriteZipEntries(const QList<QPair<QString, QByteArray>> &entries, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    if (entries.size() > 0xffff)
        return fail(QStringLiteral("too many entries for a zip package"));
    // A fixed time stamp (1980-01-01 00:00): the content is what matters.
    const quint32 dosTime = 0, dosDate = (0 << 9) | (1 << 5) | 1;
    QByteArray zip;
    QByteArray directory;
    for (const auto &[name, content] : entries) {
        const QByteArray utf8Name = name.toUtf8();
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
        QByteArray packed;
        quint16 method = 8;
        if (!Deflate(content, &packed))
            return fail(QStringLiteral("the zip entry %1 could not be compressed").arg(name));
        if (packed.size() >= content.size()) {
            packed = content;
            method = 0;
        }
        if (quint64(zip.size()) + quint64(packed.size()) + 30 + quint64(utf8Name.size()) > 0xffffffffULL)
            return fail(QStringLiteral("the zip package is too large"));
        const quint32 offset = quint32(zip.size());
        // Local header; bit 11: the name is UTF-8.
        Put32(&zip, 0x04034b50);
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
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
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

bool ReadZipEntries(const QByteArray &zip, QHash<QString, QByteArray> *entries, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The end-of-central-directory record, searched from the end (a comment may follow it).
    qsizetype end = -1;
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at) {
        if (U32(zip, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail(QStringLiteral("no .xlsx workbook (not a zip package)"));
    const quint16 count = U16(zip, end + 10);
    qsizetype at = U32(zip, end + 16);
    for (int i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || U32(zip, at) != 0x02014b50)
            return fail(QStringLiteral("damaged zip package"));
        const quint16 method = U16(zip, at + 10);
        const quint32 crc = U32(zip, at + 16);
        const quint32 packed = U32(zip, at + 20);
        const quint32 size = U32(zip, at + 24);
        const quint16 nameLength = U16(zip, at + 28);
        const quint16 extraLength = U16(zip, at + 30);
        const quint16 commentLength = U16(zip, at + 32);
        const quint32 local = U32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;

        if (local + 30 > quint64(zip.size()) || U32(zip, local) != 0x04034b50)
            return fail(QStringLiteral("damaged zip entry %1").arg(name));
        const qsizetype data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
        if (data + qsizetype(packed) > zip.size())
            return fail(QStringLiteral("damaged zip entry %1").arg(name));
        const QByteArray raw = zip.mid(data, packed);
        QByteArray content;
        if (method == 0)
            content = raw;
        else if (method != 8 || !Inflate(raw, size, &content))
            return fail(QStringLiteral("damaged zip entry %1").arg(name));
        if (crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())) != crc)
            return fail(QStringLiteral("damaged zip entry %1").arg(name));
        entries->insert(name, content);
    }
    return true;
}
