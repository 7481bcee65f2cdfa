#include "shared/data/stores/CustomerRegisterReads.h"

#include "shared/core/Schema.h"
#include "shared/data/stores/ListRows.h"
#include "shared/data/stores/StoreSql.h"

#include <QMultiHash>
#include <QSqlError>

namespace CustomerRegisterReads {
namespace {

using store_sql::table;

// The columns of the duplicate search, in DuplicateField order.
const char *const kDuplicateColumns[kDuplicateFields] = {"förnamn", "efternamn", "telefonnr", "adress",
                                                         "personnr"};

QString customers() { return table(Schema::kKund); }

QString existsStatement() { return "SELECT count(*) FROM " + customers() + " WHERE kundnr = ?"; }
// The maximum comes back as text so that no driver narrows it to 32 bits.
QString highestStatement()
{
    return "SELECT CAST(max(kundnr) AS TEXT) FROM " + customers() + " WHERE typeof(kundnr) = 'integer'";
}
QString candidatesStatement()
{
    QString sql = QStringLiteral("SELECT kundnr");
    for (const char *column : kDuplicateColumns)
        sql += QStringLiteral(", ") + QString::fromUtf8(column);
    return sql + " FROM " + customers() + " ORDER BY kundnr";
}
// The code points whose case folding is the same as that of `c`, `c`
// included: "å" gives å, Å and the angstrom sign, "k" gives k, K and the
// kelvin sign. The folding is Qt's, which the database's LIKE uses too.
QList<char32_t> caseVariants(char32_t c)
{
    // Folded code point -> the other code points that fold to it, worked out
    // once. Letters with case end in plane 1 (the last are Adlam's, at
    // U+1E900): the planes above hold none, so the table is built from the
    // first two planes, a tenth of the work of all seventeen.
    static const QMultiHash<char32_t, char32_t> unfolded = [] {
        QMultiHash<char32_t, char32_t> map;
        for (char32_t code = 0; code <= 0x1FFFF; ++code) {
            if (code >= 0xD800 && code <= 0xDFFF)
                continue;
            const char32_t folded = QChar::toCaseFolded(code);
            if (folded != code)
                map.insert(folded, code);
        }
        return map;
    }();
    const char32_t folded = QChar::toCaseFolded(c);
    QList<char32_t> variants{folded};
    for (auto it = unfolded.constFind(folded); it != unfolded.cend() && it.key() == folded; ++it)
        variants << it.value();
    return variants;
}

QString matchStatement(int field)
{
    return "SELECT kundnr FROM " + customers() + " WHERE " + QString::fromUtf8(kDuplicateColumns[field]) +
           " LIKE ? AND kundnr <> ?";
}

} // namespace

DbResult<bool> CustomerExists(const QSqlDatabase &db, qint64 number)
{
    DbResult<qint64> count = store_sql::readCount(db, existsStatement(), {number});
    if (!count)
        return count.error();
    return *count != 0;
}

DbResult<std::optional<qint64>> HighestCustomerNumber(const QSqlDatabase &db)
{
    DbResult<QVariant> value = store_sql::readValue(db, highestStatement(), {});
    if (!value)
        return value.error();
    if (value->isNull())
        return std::optional<qint64>();
    return std::optional<qint64>(value->toString().toLongLong());
}

DbResult<QList<DuplicateCandidate>> ReadDuplicateCandidates(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(candidatesStatement()))
        return query.lastError();
    QList<DuplicateCandidate> rows;
    while (query.next()) {
        DuplicateCandidate row;
        row.number = query.value(0);
        for (int i = 0; i < kDuplicateFields; ++i)
            row.values[size_t(i)] = query.value(i + 1).toString();
        rows << row;
    }
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

DuplicateLookup::DuplicateLookup(const QSqlDatabase &db)
    : queries_{Statement(db), Statement(db), Statement(db), Statement(db), Statement(db)}
{
    for (int i = 0; i < kDuplicateFields && !failure_; ++i) {
        Statement &query = queries_[size_t(i)];
        if (!query.prepare(matchStatement(i)))
            failure_ = query.lastError();
    }
}

DbResult<void> DuplicateLookup::prepared() const
{
    if (failure_)
        return *failure_;
    return {};
}

DbResult<QStringList> DuplicateLookup::others(DuplicateField field, const QString &value, const QVariant &number)
{
    if (failure_)
        return *failure_;
    Statement &query = queries_[size_t(field)];
    if (!query.run({u'%' + value + u'%', number}))
        return query.lastError();
    QStringList numbers;
    while (query.next())
        numbers << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    query.finish();
    return numbers;
}

CustomerCondition BeginsWithCondition(const QString &column, const QString &typed)
{
    CustomerCondition condition;
    const QList<uint> codes = typed.toUcs4();
    if (!codes.isEmpty() && codes.first() != u'%' && codes.first() != u'_') {
        QList<char32_t> firsts = caseVariants(char32_t(codes.first()));
        // The LIKE reads a stored text without a leading byte-order mark.
        firsts << char32_t(0xFEFF);
        QStringList marks;
        for (char32_t first : std::as_const(firsts)) {
            marks << QStringLiteral("?");
            condition.values << qint64(first);
        }
        // As CASE, not AND: an engine that orders a condition's parts by
        // their cost (the server does, and takes its LIKE for the cheaper)
        // still tests the first character first.
        condition.sql = QStringLiteral("CASE WHEN unicode(%1) IN (%2) THEN %1 LIKE ? END")
                            .arg(column, marks.join(QStringLiteral(", ")));
    } else {
        condition.sql = column + QStringLiteral(" LIKE ?");
    }
    condition.values << typed + u'%';
    return condition;
}

QStringList Statements()
{
    QStringList statements{existsStatement(), highestStatement(), candidatesStatement()};
    for (int i = 0; i < kDuplicateFields; ++i)
        statements << matchStatement(i);
    // The quick search may search any column of the register, numbers and
    // texts alike, and lists its rows as one value. A column is named in
    // lower case, as a statement names it (a word in capitals is a keyword).
    for (const Schema::Column &column : Schema::FindTable(Schema::kKund)->columns) {
        const QString name = QString::fromUtf8(column.name).toLower();
        statements << ListRowsSelect({QStringLiteral("kundnr"), name},
                                     customers() + " WHERE " + BeginsWithCondition(name, QStringLiteral("å")).sql);
    }
    return statements;
}

} // namespace CustomerRegisterReads
