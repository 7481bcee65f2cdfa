/*
 * Sets the page cache through the dialect's statement; SmallPageCache shrinks it while alive and
 * restores the program's size afterwards, only on an open connection.
 */
#include "shared/data/PageCache.h"

#include "shared/data/Statement.h"

#include <utility>

bool SetPageCacheKiB(const QSqlDatabase &db, int kib)
{
    Statement query(db);
    const EngineSql statement = query.dialect().pageCacheStatement(kib);
    // An empty statement means the engine has no such setting, which counts as success.
    return statement.isEmpty() || query.run(statement);
}

SmallPageCache::SmallPageCache(QSqlDatabase db) : db_(std::move(db))
{
    if (db_.isOpen())
        SetPageCacheKiB(db_, kSmallPageCacheKiB);
}

SmallPageCache::~SmallPageCache()
{
    if (db_.isOpen())
        SetPageCacheKiB(db_, kProgramPageCacheKiB);
}
