#pragma once
// The numbers the publisher window shows about an upload, and the name of the
// database's temporary copy.

#include <QString>
#include <QTime>

namespace klubbixftp {

// "Filstorlek i kB: " followed by the size in thousands of bytes, to the
// nearest whole number, halves to the even one: 2500 bytes give 2, 3500 give 4.
QString FileSizeText(qint64 bytes);

// `done` of `total` in percent, to the nearest whole number (halves to the
// even one), never above 100; 0 when `total` is 0 or less.
int ProgressPercent(qint64 done, qint64 total);

// The temporary copy of the database file: its full path followed directly by
// the seconds since midnight of `now`, with their decimals in the system's
// number form ("…/KlubbaV2.mdb52341,53").
QString SnapshotName(const QString &databaseFile, QTime now);
// True when `path` has the form of such a copy of `databaseFile`, the "-2",
// "-3" … that a second copy in the same hundredth gets included.
bool IsSnapshotName(const QString &databaseFile, const QString &path);

} // namespace klubbixftp
