#include "shared/data/stores/ListRows.h"

#include "platform/core/Numbers.h"
#include "shared/core/modLang.h"
#include "shared/data/Statement.h"
#include "shared/data/StatementRecord.h"

#include <QSqlError>
#include <QStringDecoder>

#include <cstring>

namespace {

constexpr char16_t kRecordSeparator = 0x1e;
constexpr char16_t kUnitSeparator = 0x1f;

// The character a record separator and `letter` stand for inside a value;
// 0xFFFF for a letter that is no such pair.
constexpr char16_t escapedCharacter(char16_t letter)
{
    switch (letter) {
    case u'0': return 0;
    case u'r': return kRecordSeparator;
    case u'u': return kUnitSeparator;
    default: return 0xFFFF;
    }
}

// The list did not arrive whole: `read` rows came whole, the statement
// counted `rows`.
QSqlError notWhole(qint64 read, qint64 rows)
{
    return QSqlError(QString(),
                     Translate(QStringLiteral("Listan från databasen kom inte hel: databasen räknade %1 rader, %2 "
                                              "lästes hela."))
                         .arg(FormatAmount(rows), FormatAmount(read)),
                     QSqlError::StatementError);
}

// Where the row that starts at `from` ends (at its first record separator
// of two, or at `end`), and whether a character inside it travelled as a
// pair; nullptr when a record separator inside it is neither.
template <typename Unit, typename Find>
const Unit *rowEnd(const Unit *from, const Unit *end, Find find, bool *paired)
{
    *paired = false;
    for (;;) {
        const Unit *separator = find(from, end);
        if (!separator)
            return end;
        if (separator + 1 == end)
            return nullptr;
        if (separator[1] == Unit(kRecordSeparator))
            return separator;
        if (escapedCharacter(char16_t(separator[1])) == 0xFFFF)
            return nullptr;
        *paired = true;
        from = separator + 2;
    }
}

enum class Handed { Next, Stopped, Broken };

// Splits each row's text into its values, checks that they are all there,
// puts back what travelled as pairs and hands them on.
class RowTexts
{
public:
    RowTexts(qsizetype columns, const std::function<bool(const QList<QStringView> &texts)> &onRow)
        : columns_(columns), onRow_(onRow)
    {
        texts_.reserve(columns + 1);
    }

    Handed hand(QStringView row, bool paired)
    {
        texts_.clear();
        for (const QStringView text : row.tokenize(QChar(kUnitSeparator)))
            texts_ << text;
        // Every value ends with its separator: the last piece is the empty
        // one after the last value's.
        if (texts_.size() != columns_ + 1 || !texts_.last().isEmpty())
            return Handed::Broken;
        texts_.removeLast();
        if (paired) {
            whole_.clear();
            whole_.reserve(columns_);
            for (QStringView &text : texts_) {
                if (!text.contains(QChar(kRecordSeparator)))
                    continue;
                QString &unpaired = whole_.emplace_back();
                unpaired.reserve(text.size());
                for (qsizetype i = 0; i < text.size(); ++i) {
                    char16_t c = text[i].unicode();
                    if (c == kRecordSeparator) {
                        c = ++i < text.size() ? escapedCharacter(text[i].unicode()) : 0xFFFF;
                        if (c == 0xFFFF)
                            return Handed::Broken;
                    }
                    unpaired += QChar(c);
                }
                text = unpaired;
            }
        }
        ++handed_;
        return onRow_(texts_) ? Handed::Next : Handed::Stopped;
    }

    qint64 handed() const { return handed_; }

private:
    const qsizetype columns_;
    const std::function<bool(const QList<QStringView> &texts)> &onRow_;
    QList<QStringView> texts_;
    QList<QString> whole_; // the texts of a row that held pairs, as they were stored
    qint64 handed_ = 0;
};

// Every row of the list from `begin` to `end` handed to `texts`, each first
// made a text by `decode`: Next when all were, Stopped when the reader
// stopped, Broken at a row that is not whole.
template <typename Unit, typename Find, typename Decode>
Handed handRows(const Unit *begin, const Unit *end, Find find, Decode decode, RowTexts &texts)
{
    for (const Unit *next = begin;;) {
        bool paired = false;
        const Unit *last = rowEnd(next, end, find, &paired);
        if (!last)
            return Handed::Broken;
        if (const Handed handed = texts.hand(decode(next, last), paired); handed != Handed::Next)
            return handed;
        if (last == end)
            return Handed::Next;
        next = last + 2;
    }
}

} // namespace

DbResult<qint64> SplitListRows(QByteArrayView list, OdbcTextForm form, qint64 rows, qsizetype columns,
                               const std::function<bool(const QList<QStringView> &texts)> &onRow)
{
    // No rows: the aggregate gives null.
    if (list.isNull())
        return rows == 0 ? DbResult<qint64>(qint64(0)) : DbResult<qint64>(notWhole(0, rows));

    RowTexts texts(columns, onRow);
    Handed handed = Handed::Broken;
    if (form == OdbcTextForm::Wide) {
        const auto *begin = reinterpret_cast<const char16_t *>(list.data());
        const char16_t *end = begin + list.size() / qsizetype(sizeof(char16_t));
        const auto find = [](const char16_t *from, const char16_t *to) -> const char16_t * {
            const qsizetype at = QStringView(from, to).indexOf(QChar(kRecordSeparator));
            return at < 0 ? nullptr : from + at;
        };
        handed = handRows(begin, end, find,
                          [](const char16_t *from, const char16_t *to) { return QStringView(from, to); }, texts);
    } else {
        // UTF-8: each row is decoded on its own into one text used again for
        // the next, so the list never exists a second time as UTF-16, which
        // for a long list was as much memory again as its rows in the grid.
        // The separators and the letters after them are single bytes that
        // never occur inside a UTF-8 letter.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString row;
        const auto find = [](const char *from, const char *to) {
            return static_cast<const char *>(std::memchr(from, kRecordSeparator, size_t(to - from)));
        };
        const auto decode = [&](const char *from, const char *to) {
            const QByteArrayView bytes(from, to - from);
            row.resize(bytes.size()); // room enough: a letter takes no fewer bytes than UTF-16 units
            row.truncate(utf8.appendToBuffer(row.data(), bytes) - row.constData());
            return QStringView(row);
        };
        handed = handRows(list.data(), list.data() + list.size(), find, decode, texts);
    }
    // A reader that stopped has what it asked for; otherwise every row
    // counted must have come.
    if (handed == Handed::Broken || (handed == Handed::Next && texts.handed() != rows))
        return notWhole(texts.handed(), rows);
    return texts.handed();
}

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
    // The count first, as Qt reads a number (one it cannot read counts no
    // rows, and a list then fails), then the list straight from the
    // statement.
    const qint64 rows = query.value(0).toLongLong();
    const OdbcTextForm form = query.dialect().longTextForm();
    QSqlError error;
    const std::optional<QByteArray> list = ReadWholeTextUnits(query.query(), 1, &error, form);
    if (!list)
        return error;
    return SplitListRows(list->isNull() ? QByteArrayView() : QByteArrayView(*list), form, rows, columns.size(), onRow);
}

QString ListRowsSelect(const QStringList &columns, const QString &from)
{
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
}
