#pragma once
// The size of SQLite's page cache on the shared connection.

#include "shared/data/modAccessHandler.h"

#include <QSqlDatabase>

// The program's page cache: SQLite's own 2 MiB would read every page of a
// big customer register or auction from the file again on each keystroke;
// 64 MiB holds the tables of any house.
inline constexpr int kProgramPageCacheKiB = 64 * 1024;
// SQLite's own default.
inline constexpr int kSmallPageCacheKiB = 2000;

// Sets the connection's page cache to `kib` KiB; false when the engine
// refused.
bool SetPageCacheKiB(const QSqlDatabase &db, int kib);

// While it lives, the connection keeps SQLite's small default page cache
// instead of the program's 64 MiB; afterwards the big one again. One pass
// over a whole big index into an empty cache costs fresh memory for every
// page it reads, which a small cache reuses: the auction list's object counts
// at start-up. Shrinking the cache drops what it held, so it is meant for a
// cache that holds nothing yet.
class SmallPageCache
{
public:
    explicit SmallPageCache(QSqlDatabase db = gblConnection());
    ~SmallPageCache();
    SmallPageCache(const SmallPageCache &) = delete;
    SmallPageCache &operator=(const SmallPageCache &) = delete;

private:
    QSqlDatabase db_;
};
