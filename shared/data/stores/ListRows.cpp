#include "shared/data/stores/ListRows.h"

#include "platform/data/OdbcText.h"
#include "shared/data/Statement.h"
#include "shared/data/StatementRecord.h"

#include <QSqlError>
#include <QStringDecoder>

#include <cstring>

namespace {

constexpr char16_t kRecordSeparator = 0x1e;
constexpr QChar kUnitSeparator(0x1f);

} // namespace

DbResult<qint64> ReadListRows(const QSqlDatabase &db, const QStringList &columns, const QString &from,
                              const QVariantList &values,
                              const std::function<bool(const QList<QStringView> &texts)> &onRow)
{
    Statement query(db);
    QString refusal;
    const EngineSql sql = query.dialect().listRowsStatement(columns, from, &refusal);
    if (!refusal.isEmpty())
        return QSqlError(QString(), refusal, QSqlError::StatementError);
    if (!query.run(sql, values))
        return query.lastError();
    RecordRanListRows(columns, from);
    if (!query.next())
        return query.lastError().isValid() ? DbResult<qint64>(query.lastError()) : DbResult<qint64>(0);
    const OdbcTextForm form = query.dialect().longTextForm();
    QSqlError error;
    const std::optional<QByteArray> value = ReadWholeTextUnits(query.query(), 0, &error, form);
    if (!value)
        return error;
    // No rows: group_concat gives null.
    if (value->isNull())
        return qint64(0);

    QList<QStringView> texts;
    texts.reserve(columns.size());
    qint64 handed = 0;
    auto handRow = [&](QStringView row) {
        texts.clear();
        for (const QStringView text : row.tokenize(kUnitSeparator))
            texts << text;
        // A row always has every column.
        while (texts.size() < columns.size())
            texts << QStringView();
        ++handed;
        return onRow(texts);
    };

    if (form == OdbcTextForm::Wide) {
        const QStringView all(reinterpret_cast<const char16_t *>(value->constData()),
                              value->size() / qsizetype(sizeof(char16_t)));
        for (const QStringView row : all.tokenize(QChar(kRecordSeparator))) {
            if (!handRow(row))
                break;
        }
        return handed;
    }

    // UTF-8: each row is decoded on its own into one text used again for the
    // next, so the list never exists a second time as UTF-16, which for a
    // long list was as much memory again as its rows in the grid. The
    // separators are single bytes that never occur inside a UTF-8 letter.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString row;
    const char *const end = value->constData() + value->size();
    for (const char *next = value->constData();;) {
        const char *rowEnd = static_cast<const char *>(std::memchr(next, kRecordSeparator, size_t(end - next)));
        const bool last = !rowEnd;
        if (last)
            rowEnd = end;
        const QByteArrayView bytes(next, rowEnd - next);
        row.resize(bytes.size()); // room enough: a letter takes no fewer bytes than UTF-16 units
        row.truncate(utf8.appendToBuffer(row.data(), bytes) - row.constData());
        if (!handRow(row) || last)
            break;
        next = rowEnd + 1;
    }
    return handed;
}

QString ListRowsSelect(const QStringList &columns, const QString &from)
{
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
}
