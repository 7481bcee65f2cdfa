#include "shared/data/stores/ListRows.h"

#include "platform/data/OdbcText.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr QChar kRecordSeparator(0x1e);
constexpr QChar kUnitSeparator(0x1f);

} // namespace

DbResult<qint64> ReadListRows(const QSqlDatabase &db, const QStringList &columns, const QString &from,
                              const QVariantList &values,
                              const std::function<bool(const QList<QStringView> &texts)> &onRow)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!ExecBound(query, ListRowsStatement(columns, from), values))
        return query.lastError();
    if (!query.next())
        return query.lastError().isValid() ? DbResult<qint64>(query.lastError()) : DbResult<qint64>(0);
    QSqlError error;
    const std::optional<QString> value = ReadWholeText(query, 0, &error, LongTextForm());
    if (!value)
        return error;
    // No rows: group_concat gives null.
    if (value->isNull())
        return qint64(0);
    const QString &all = *value;
    QList<QStringView> texts;
    texts.reserve(columns.size());
    qint64 handed = 0;
    for (const QStringView row : QStringView(all).tokenize(kRecordSeparator)) {
        texts.clear();
        for (const QStringView text : row.tokenize(kUnitSeparator))
            texts << text;
        // A row always has every column.
        while (texts.size() < columns.size())
            texts << QStringView();
        ++handed;
        if (!onRow(texts))
            break;
    }
    return handed;
}
