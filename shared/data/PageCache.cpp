#include "shared/data/PageCache.h"

#include "shared/data/SqlDialect.h"

#include <QSqlQuery>

#include <utility>

bool SetPageCacheKiB(const QSqlDatabase &db, int kib)
{
    const QString statement = PageCacheStatement(kib);
    if (statement.isEmpty())
        return true;
    QSqlQuery query(db);
    return query.exec(statement);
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
