#include "shared/data/stores/AuctionReads.h"

#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

bool ReadAuctionDate(const QSqlDatabase &db, const QString &name, std::optional<QString> &date, QString *error)
{
    date.reset();
    QSqlQuery query(db);
    if (!ExecBound(query, QStringLiteral("SELECT datum FROM auktion WHERE namn = ?"), {name})) {
        if (error)
            *error = dbErrorText(query.lastError());
        return false;
    }
    if (query.next())
        date = query.value(0).toString();
    return true;
}
