#include "shared/data/stores/ObjectStore.h"

#include "shared/core/Schema.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ListRows.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <array>
#include <variant>

namespace ObjectStore {
namespace {

using TextMember = QString ObjectRow::*;
using RealMember = std::optional<double> ObjectRow::*;
using WholeMember = std::optional<qint64> ObjectRow::*;
using Member = std::variant<TextMember, RealMember, WholeMember>;

struct Column
{
    const char *name;
    Member member;
};

// The one place where the columns of `objekt` are spelled, in stored order.
const std::array<Column, 23> kColumns = {{
    {"objektnr", &ObjectRow::number},
    {"beskrivning", &ObjectRow::description},
    {"kundnr_köp", &ObjectRow::buyer},
    {"kundnr_sälj", &ObjectRow::seller},
    {"pris", &ObjectRow::price},
    {"betald", &ObjectRow::paid},
    {"återköp", &ObjectRow::buyBack},
    {"typ", &ObjectRow::type},
    {"droitdesuit", &ObjectRow::droitDeSuite},
    {"utropspris", &ObjectRow::estimate},
    {"bevakningspris", &ObjectRow::reserve},
    {"top_bud", &ObjectRow::topBid},
    {"datum", &ObjectRow::date},
    {"auktionsnamn", &ObjectRow::auction},
    {"BESKRIVNING_EXTRA", &ObjectRow::extraDescription},
    {"SKICK", &ObjectRow::condition},
    {"REDOVISAD", &ObjectRow::accounted},
    {"BETALD_DATUM", &ObjectRow::paidDate},
    {"REDOVISAD_DATUM", &ObjectRow::accountedDate},
    {"KASSA", &ObjectRow::till},
    {"KASSA_TOT_SUMMA", &ObjectRow::tillTotal},
    {"START_PRICE", &ObjectRow::startPrice},
    {"CATEGORY", &ObjectRow::category},
}};

const Column &columnOf(Member member)
{
    for (const Column &column : kColumns)
        if (column.member == member)
            return column;
    Q_UNREACHABLE();
}

// A column as a statement names it: in lower case, since a word in capitals
// is a keyword there (the schema spells some columns in capitals).
QString nameOf(Member member)
{
    // The row's identity is no column of the table's own, but every
    // statement may name it.
    if (member == Member(&ObjectRow::rowId))
        return QString::fromLatin1(kRowIdentity);
    return QString::fromUtf8(columnOf(member).name).toLower();
}

QString table() { return QString::fromUtf8(Schema::kObjekt); }
QString bidTable() { return QString::fromUtf8(Schema::kAnbud); }

// The columns of the object number and of the auction, for the WHERE clauses.
QString number() { return nameOf(&ObjectRow::number); }
QString auction() { return nameOf(&ObjectRow::auction); }

// The columns a search hit shows.
const QList<Member> kSearchColumns = {&ObjectRow::number, &ObjectRow::description, &ObjectRow::auction,
                                      &ObjectRow::price,  &ObjectRow::seller,      &ObjectRow::buyer,
                                      &ObjectRow::date};
// The texts of an object-list row, read as one joined value after the number.
const QList<TextMember> kListTexts = {&ObjectRow::seller, &ObjectRow::description, &ObjectRow::category,
                                      &ObjectRow::buyer,  &ObjectRow::price,       &ObjectRow::paid,
                                      &ObjectRow::buyBack, &ObjectRow::type};
// The texts of the object sheet's columns (the Excel export), in its order.
const QList<TextMember> kSheetTexts = {
    &ObjectRow::description, &ObjectRow::price,     &ObjectRow::seller,           &ObjectRow::reserve,
    &ObjectRow::estimate,    &ObjectRow::droitDeSuite, &ObjectRow::type,          &ObjectRow::buyer,
    &ObjectRow::extraDescription, &ObjectRow::condition, &ObjectRow::startPrice, &ObjectRow::category};
// What the object view writes at the hammer, in the order bound.
const QList<Member> kHammerColumns = {
    &ObjectRow::type,    &ObjectRow::paid,         &ObjectRow::paidDate,  &ObjectRow::description,
    &ObjectRow::topBid,  &ObjectRow::price,        &ObjectRow::buyer,     &ObjectRow::seller,
    &ObjectRow::estimate, &ObjectRow::reserve,     &ObjectRow::buyBack,   &ObjectRow::droitDeSuite,
    &ObjectRow::date,    &ObjectRow::till,         &ObjectRow::tillTotal, &ObjectRow::startPrice,
    &ObjectRow::condition, &ObjectRow::category};

// What an object brought in from a sheet has, in the order bound.
const QList<Member> kImportColumns = {
    &ObjectRow::number,  &ObjectRow::description, &ObjectRow::buyer,        &ObjectRow::price,
    &ObjectRow::paid,    &ObjectRow::date,        &ObjectRow::auction,      &ObjectRow::seller,
    &ObjectRow::reserve, &ObjectRow::estimate,    &ObjectRow::droitDeSuite, &ObjectRow::buyBack,
    &ObjectRow::type,    &ObjectRow::extraDescription, &ObjectRow::condition, &ObjectRow::startPrice,
    &ObjectRow::category};

QList<Member> allColumns()
{
    QList<Member> members;
    for (const Column &column : kColumns)
        members << column.member;
    return members;
}

QString columnList(const QList<Member> &members)
{
    QStringList names;
    for (Member member : members)
        names << nameOf(member);
    return names.join(QStringLiteral(", "));
}

void setFrom(ObjectRow &row, Member member, const QVariant &value)
{
    std::visit(
        [&](auto m) {
            using Field = std::remove_reference_t<decltype(row.*m)>;
            if constexpr (std::is_same_v<Field, QString>)
                row.*m = value.isNull() ? QString() : value.toString();
            else if constexpr (std::is_same_v<Field, std::optional<double>>)
                row.*m = value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
            else
                row.*m = value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
        },
        member);
}

QVariant valueOf(const ObjectRow &row, Member member)
{
    return std::visit(
        [&](auto m) -> QVariant {
            using Field = std::remove_cvref_t<decltype(row.*m)>;
            if constexpr (std::is_same_v<Field, QString>)
                return (row.*m).isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(row.*m);
            else if constexpr (std::is_same_v<Field, std::optional<double>>)
                return row.*m ? QVariant(*(row.*m)) : QVariant(QMetaType::fromType<double>());
            else
                return row.*m ? QVariant(*(row.*m)) : QVariant(QMetaType::fromType<qint64>());
        },
        member);
}

ObjectRow rowFrom(const QSqlQuery &query, const QList<Member> &members)
{
    ObjectRow row;
    for (qsizetype i = 0; i < members.size(); ++i)
        setFrom(row, members[i], query.value(int(i)));
    return row;
}

// --- The statements ------------------------------------------------------------------

QString selectWhere(const QList<Member> &members, const QString &where)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columnList(members), table(), where);
}

// Every column and the row's identity.
QList<Member> columnsWithRowId() { return allColumns() << &ObjectRow::rowId; }

// Of objects that share a number (an older database may hold such), the one
// stored first; lists order by number and then by the order rows were stored.
QString objectStatement()
{
    return selectWhere(columnsWithRowId(),
                       QStringLiteral("%1 = ? AND %2 = ? ORDER BY rowid").arg(auction(), number()));
}

QString objectRowStatement()
{
    return selectWhere(columnsWithRowId(), QStringLiteral("%1 = ?").arg(nameOf(&ObjectRow::rowId)));
}

QString buyerObjectsStatement()
{
    return selectWhere(allColumns(), QStringLiteral("%1 = ? AND %2 = ? ORDER BY %3, rowid")
                                         .arg(auction(), nameOf(&ObjectRow::buyer), number()));
}

// The object view's save: the columns it may write (each checked against
// what the view loaded); the time of the change and the total to pay that
// goes with a price are stamped unchecked.
QList<Member> hammerEditColumns()
{
    QList<Member> members = kHammerColumns;
    members.removeAll(Member(&ObjectRow::date));
    members.removeAll(Member(&ObjectRow::tillTotal));
    return members;
}

// What the price the clerk gives is stored in, and what the total to pay is
// computed from: that price and the droit de suite the view loaded.
const QList<TextMember> kPriceColumns = {&ObjectRow::topBid, &ObjectRow::price, &ObjectRow::buyBack};
const QList<TextMember> kTotalSources = kPriceColumns + QList<TextMember>{&ObjectRow::droitDeSuite};
// What sells the lot, beside its paid mark.
const QList<TextMember> kSaleColumns = {&ObjectRow::price, &ObjectRow::topBid, &ObjectRow::buyBack, &ObjectRow::buyer};

QList<ColumnValue> objectKey(const ObjectRow &row)
{
    return {{auction(), row.auction}, {number(), valueOf(row, &ObjectRow::number)}};
}

// The row itself, whatever its number: a row read without its identity is
// found by none.
QList<ColumnValue> rowKey(const ObjectRow &row) { return {{nameOf(&ObjectRow::rowId), valueOf(row, &ObjectRow::rowId)}}; }

QStringList hammerEditStatements()
{
    QStringList edited;
    for (Member member : hammerEditColumns())
        edited << nameOf(member);
    const QStringList key{nameOf(&ObjectRow::rowId)};
    const QString date = nameOf(&ObjectRow::date);
    const QString total = nameOf(&ObjectRow::tillTotal);
    QStringList totalSources;
    for (TextMember member : kTotalSources)
        totalSources << nameOf(member);
    QStringList statements = RowEditStatements(table(), key, edited, {date}) +
                             RowEditStatements(table(), key, edited, {date, total}) +
                             RowEditStatements(table(), key, totalSources, {total});
    statements.removeDuplicates();
    return statements;
}

QStringList extraDescriptionStatements()
{
    return RowEditStatements(table(), {auction(), number()}, {nameOf(&ObjectRow::extraDescription)}, {});
}

// `rows` imported objects in one statement.
QString importStatement(qsizetype rows)
{
    const QString row = u'(' + store_sql::repeated(QStringLiteral("?"), kImportColumns.size()) + u')';
    return QStringLiteral("INSERT INTO %1(%2) VALUES %3")
        .arg(table(), columnList(kImportColumns), store_sql::repeated(row, rows));
}

QString largestStatement()
{
    return QStringLiteral("SELECT max(%1) FROM %2 WHERE %3 = ?").arg(number(), table(), auction());
}

QString countWithNumberStatement()
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(table(), auction(), number());
}

QString countStatement() { return QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table(), auction()); }

QString countPerAuctionStatement()
{
    return QStringLiteral("SELECT %1, count(*) FROM %2 GROUP BY %1").arg(auction(), table());
}

// The categories of all auctions: the distinct values walked in order along
// the category index, each the least one above the last, so that the list
// costs a step per category rather than a read of every object (SELECT
// DISTINCT reads them all). The same list, in the same order.
QString categoriesStatement()
{
    const QString category = nameOf(&ObjectRow::category);
    return QStringLiteral("WITH RECURSIVE categories(%1) AS (SELECT min(%1) FROM %2 UNION ALL SELECT (SELECT "
                          "min(%1) FROM %2 WHERE %1 > categories.%1) FROM categories WHERE categories.%1 IS NOT "
                          "NULL) SELECT %1 FROM categories WHERE %1 IS NOT NULL ORDER BY %1")
        .arg(category, table());
}

QString descriptionsStatement()
{
    const QString description = nameOf(&ObjectRow::description);
    return QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(description, table());
}

QString findStatement(Neighbour which)
{
    QString condition;
    switch (which) {
    case Neighbour::Previous: condition = QStringLiteral("%1 < ? ORDER BY %1 DESC, rowid DESC"); break;
    case Neighbour::Next: condition = QStringLiteral("%1 > ? ORDER BY %1 ASC, rowid"); break;
    case Neighbour::Exact: condition = QStringLiteral("%1 = ? ORDER BY rowid"); break;
    }
    return selectWhere({&ObjectRow::number, &ObjectRow::type},
                       auction() + QStringLiteral(" = ? AND ") + condition.arg(number()) + QStringLiteral(" LIMIT 1"));
}

// A list row: the number first, then the texts, read with the list's other
// rows as one value (ListRows.h), so that a list of 100,000 objects opens in
// a blink.
QStringList listColumns()
{
    QStringList columns{number()};
    for (TextMember member : kListTexts)
        columns << nameOf(member);
    return columns;
}

// One object's list row (a save rewrites it).
QString oneListRowFrom()
{
    return QStringLiteral("%1 WHERE %2 = ? AND %3 = ? ORDER BY rowid").arg(table(), auction(), number());
}

// A row read as one joined value: the number, then `members`' texts.
ObjectRow joinedRowFrom(const QList<TextMember> &members, const QList<QStringView> &texts)
{
    ObjectRow row;
    // The number in SQLite's text form (or quote()'s, which says NULL); no
    // number stored, no number.
    const QStringView number = texts.value(0);
    if (!number.isEmpty() && number != QLatin1String("NULL"))
        row.number = number.toDouble();
    // Empty, not null: a joined row has every text, a null one included.
    for (qsizetype i = 0; i < members.size(); ++i)
        row.*members[i] = texts.value(i + 1).isEmpty() ? QStringLiteral("") : texts.value(i + 1).toString();
    return row;
}

ObjectRow listRowFrom(const QList<QStringView> &texts) { return joinedRowFrom(kListTexts, texts); }

// The sheet's number is written whole, as the database holds it.
QStringList sheetColumns()
{
    QStringList columns{QStringLiteral("quote(%1)").arg(number())};
    for (TextMember member : kSheetTexts)
        columns << nameOf(member);
    return columns;
}

QString sheetFrom() { return QStringLiteral("%1 WHERE %2 = ? ORDER BY %3, rowid").arg(table(), auction(), number()); }


QString bidObjectsStatement()
{
    return QStringLiteral("SELECT DISTINCT objektnummer FROM %1 WHERE auktionsnamn = ?").arg(bidTable());
}

QString hasBidsStatement()
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE auktionsnamn = ? AND objektnummer = ?").arg(bidTable());
}

// The search reads its hits in chunks along the index of auction and object
// number, each chunk starting after the last hit of the one before (the row
// id settles ties), so that the first hits show long before the whole table
// has been scanned and a stop takes effect between chunks.
enum class SearchChunk {
    First, // the first `rows` hits
    After, // `rows` hits after a key: ... > (key)
    Rest,  // every hit after the first `rows` (after a key holding a null)
};

// Small first so that the first hits come at once, then larger so that a long
// listing does not pay a statement per few rows.
constexpr qint64 kFirstSearchChunk = 50;
constexpr qint64 kLargestSearchChunk = 3200;

// `rows` is a count of our own, written into the statement as a number.
QString searchStatement(bool oneAuction, SearchChunk chunk, qint64 rows)
{
    // Our SQLite extension's LIKE compares letter by letter regardless of
    // case, å ä ö included: the description needs no upper() of its own,
    // which would cost half the search.
    const QString description = nameOf(&ObjectRow::description);
    QString filter = oneAuction ? QStringLiteral("%1 = ? AND %2 LIKE ?").arg(auction(), description)
                                : QStringLiteral("%1 LIKE ?").arg(description);
    // Within one auction the key is the number and the row id: the index then
    // starts each chunk where the last one ended.
    const QString key = oneAuction ? QStringLiteral("%1, rowid").arg(number())
                                   : QStringLiteral("%1, %2, rowid").arg(auction(), number());
    if (chunk == SearchChunk::After)
        filter += QStringLiteral(" AND (%1) > (%2)").arg(key, oneAuction ? QStringLiteral("?, ?") : QStringLiteral("?, ?, ?"));
    const QString tail = (chunk == SearchChunk::Rest ? QStringLiteral(" LIMIT -1 OFFSET %1") : QStringLiteral(" LIMIT %1"))
                             .arg(rows);
    return QStringLiteral("SELECT %1, rowid FROM %2 WHERE %3 ORDER BY %4%5")
        .arg(columnList(kSearchColumns), table(), filter, key, tail);
}

// The object list is read in the same way, in chunks along the index, each
// chunk one joined value (ListRows.h): an auction of 100,000 objects then
// never builds one value of megabytes, which on a cold cache cost more than
// the read, and its first rows come at once. The key's number is read whole
// with quote(), the row id last.
constexpr qint64 kFirstListChunk = 500;
constexpr qint64 kLargestListChunk = 8000;

QStringList listChunkColumns()
{
    return listColumns() << QStringLiteral("quote(%1)").arg(number()) << nameOf(&ObjectRow::rowId);
}

// `rows` is a count of our own, written into the statement as a number.
QString listChunkFrom(SearchChunk chunk, qint64 rows)
{
    const QString after = chunk == SearchChunk::After ? QStringLiteral(" AND (%1, rowid) > (?, ?)").arg(number())
                                                      : QString();
    const QString tail = (chunk == SearchChunk::Rest ? QStringLiteral(" LIMIT -1 OFFSET %1") : QStringLiteral(" LIMIT %1"))
                             .arg(rows);
    return QStringLiteral("%1 WHERE %2 = ?%3 ORDER BY %4, rowid%5").arg(table(), auction(), after, number(), tail);
}

// What a new object typed in the object window has, in the order bound.
const QList<Member> kNewObjectColumns = {
    &ObjectRow::number,   &ObjectRow::description, &ObjectRow::buyer,        &ObjectRow::price,
    &ObjectRow::paid,     &ObjectRow::date,        &ObjectRow::auction,      &ObjectRow::seller,
    &ObjectRow::estimate, &ObjectRow::reserve,     &ObjectRow::droitDeSuite, &ObjectRow::buyBack,
    &ObjectRow::type,     &ObjectRow::topBid,      &ObjectRow::startPrice,   &ObjectRow::category,
    &ObjectRow::condition};

QString insertStatement(const QList<Member> &members)
{
    QStringList marks;
    for (qsizetype i = 0; i < members.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table(), columnList(members), marks.join(QStringLiteral(", ")));
}

QString bidOnlyDecisionStatement()
{
    return QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = 'Nej' WHERE %5 = ? AND %6 = ?")
        .arg(table(), nameOf(&ObjectRow::buyer), nameOf(&ObjectRow::price), nameOf(&ObjectRow::paid), number(),
             auction());
}

QString proposeDescriptionStatement()
{
    return selectWhere({&ObjectRow::description},
                       QStringLiteral("%1 LIKE ? ESCAPE '\\' AND %2 = ?").arg(nameOf(&ObjectRow::description), auction()));
}

QString deleteObjectStatement()
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(table(), auction(), number());
}

QString deleteBidsStatement()
{
    return QStringLiteral("DELETE FROM %1 WHERE auktionsnamn = ? AND objektnummer = ?").arg(bidTable());
}

QString renumberStatement()
{
    return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?").arg(table(), number(), auction());
}

QString renumberBidsStatement()
{
    return QStringLiteral("UPDATE %1 SET objektnummer = ? WHERE auktionsnamn = ? AND objektnummer = ?").arg(bidTable());
}

// --- Running them --------------------------------------------------------------------

// The rows of a statement that reads `members`, all of them.
DbResult<QList<ObjectRow>> readRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                    const QList<Member> &members)
{
    Statement query(db);
    if (!query.run(sql, values))
        return query.lastError();
    QList<ObjectRow> rows;
    while (query.next())
        rows << rowFrom(query.query(), members);
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

// The first row of a statement that reads `members`; nullopt when none.
DbResult<std::optional<ObjectRow>> readFirst(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                             const QList<Member> &members)
{
    Statement query(db);
    if (!query.run(sql, values))
        return query.lastError();
    if (!query.next()) {
        if (query.lastError().isValid())
            return query.lastError();
        return std::optional<ObjectRow>();
    }
    return std::optional<ObjectRow>(rowFrom(query.query(), members));
}

// The value of the single row of a count or a maximum.
DbResult<QVariant> readValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    Statement query(db);
    if (!query.run(sql, values) || !query.next())
        return query.lastError();
    return query.value(0);
}

DbResult<qint64> readCount(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    DbResult<QVariant> value = readValue(db, sql, values);
    if (!value)
        return value.error();
    return value->toLongLong();
}

// Runs a writing statement; gives the number of rows it changed.
DbResult<qint64> write(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    Statement query(db);
    if (!query.run(sql, values))
        return query.lastError();
    return qint64(query.numRowsAffected());
}


} // namespace

DbResult<std::optional<ObjectRow>> ReadObject(const QSqlDatabase &db, const QString &auction, double number)
{
    return readFirst(db, objectStatement(), {auction, number}, columnsWithRowId());
}

DbResult<std::optional<ObjectRow>> ReadObjectRow(const QSqlDatabase &db, qint64 rowId)
{
    return readFirst(db, objectRowStatement(), {rowId}, columnsWithRowId());
}

RowEdit HammerEdit(const ObjectRow &loaded, const ObjectRow &wanted, const QList<QString ObjectRow::*> &held)
{
    RowEdit edit;
    edit.table = table();
    edit.key = rowKey(loaded);
    const QString paid = nameOf(&ObjectRow::paid);
    auto isHeld = [&](Member member) {
        return std::any_of(held.cbegin(), held.cend(), [&](QString ObjectRow::*m) { return Member(m) == member; });
    };
    auto written = [&](Member member) {
        return isHeld(member) || !SameStoredValue(valueOf(loaded, member), valueOf(wanted, member));
    };
    // The sale's fields go together: a save that sells the lot otherwise
    // (its price, buyer or buy-back) checks the paid mark too, so that a lot
    // another workstation marked paid or unpaid meanwhile is not sold on
    // unseen; and a save that marks it paid or unpaid checks what sold it,
    // so that no lot is marked paid (or booked) at a price or to a buyer
    // another workstation put there since the clerk saw it.
    auto isSaleColumn = [](Member member) {
        return std::any_of(kSaleColumns.cbegin(), kSaleColumns.cend(),
                           [&](TextMember m) { return Member(m) == member; });
    };
    const bool sold = std::any_of(kSaleColumns.cbegin(), kSaleColumns.cend(), [&](TextMember m) { return written(m); });
    const bool paidWritten = written(Member(&ObjectRow::paid));
    bool priceWritten = false;
    for (Member member : hammerEditColumns()) {
        ColumnEdit column{nameOf(member), valueOf(loaded, member), valueOf(wanted, member)};
        if (!written(member) && !(sold && member == Member(&ObjectRow::paid)) &&
            !(paidWritten && isSaleColumn(member)))
            continue;
        // Two desks cannot both have taken the payment.
        column.claim = column.column == paid && wanted.paid == QLatin1String("Ja");
        priceWritten = priceWritten || std::any_of(kPriceColumns.cbegin(), kPriceColumns.cend(),
                                                   [&](TextMember price) { return Member(price) == member; });
        edit.edits << column;
    }
    edit.stamps = {{nameOf(&ObjectRow::date), valueOf(wanted, &ObjectRow::date)}};
    if (priceWritten)
        edit.stamps << ColumnValue{nameOf(&ObjectRow::tillTotal), valueOf(wanted, &ObjectRow::tillTotal)};
    return edit;
}

std::optional<RowEdit> DerivedTotalEdit(const RowEdit &hammer, const ObjectRow &loaded, const ObjectRow &wanted)
{
    const QString total = nameOf(&ObjectRow::tillTotal);
    const bool stamped = std::any_of(hammer.stamps.cbegin(), hammer.stamps.cend(),
                                     [&](const ColumnValue &stamp) { return stamp.first == total; });
    if (stamped || SameStoredValue(valueOf(loaded, &ObjectRow::tillTotal), valueOf(wanted, &ObjectRow::tillTotal)))
        return std::nullopt;
    RowEdit edit;
    edit.table = table();
    edit.key = rowKey(loaded);
    // Each source written as it was loaded: a change another workstation
    // made to one of them refuses this edit. The total itself is derived,
    // never compared: whatever it holds (another number, the empty text, a
    // text from an older file) it takes the one computed from its sources.
    for (TextMember source : kTotalSources)
        edit.edits << ColumnEdit{nameOf(source), valueOf(loaded, source), valueOf(loaded, source)};
    edit.stamps = {{total, valueOf(wanted, &ObjectRow::tillTotal)}};
    return edit;
}

QString ColumnName(QString ObjectRow::*member) { return nameOf(member); }
QString ColumnName(std::optional<qint64> ObjectRow::*member) { return nameOf(member); }

DbResult<void> InsertObject(const QSqlDatabase &db, const ObjectRow &row)
{
    ObjectInserter inserter(db);
    if (const DbResult<void> inserted = inserter.insert(row); !inserted)
        return inserted;
    return inserter.finish();
}

ObjectInserter::ObjectInserter(const QSqlDatabase &db) : db_(db) {}

DbResult<void> ObjectInserter::insert(const ObjectRow &row)
{
    for (Member member : kImportColumns)
        pending_ << valueOf(row, member);
    if (++rows_ < store_sql::kRowsPerStatement)
        return {};
    return finish();
}

DbResult<void> ObjectInserter::finish()
{
    if (rows_ == 0)
        return {};
    Statement query(db_);
    const bool written = query.run(importStatement(rows_), pending_);
    pending_.clear();
    rows_ = 0;
    if (!written)
        return query.lastError();
    return {};
}

DbResult<QList<ObjectRow>> ReadSheetObjects(const QSqlDatabase &db, const QString &auction)
{
    QList<ObjectRow> rows;
    const DbResult<qint64> read = ReadListRows(db, sheetColumns(), sheetFrom(), {auction},
                                               [&rows](const QList<QStringView> &texts) {
                                                   rows.append(joinedRowFrom(kSheetTexts, texts));
                                                   return true;
                                               });
    if (!read)
        return read.error();
    return rows;
}

DbResult<QList<ObjectRow>> ReadBuyerObjects(const QSqlDatabase &db, const QString &auction, const QString &buyer)
{
    return readRows(db, buyerObjectsStatement(), {auction, buyer}, allColumns());
}

DbResult<std::optional<double>> LargestObjectNumber(const QSqlDatabase &db, const QString &auction)
{
    DbResult<QVariant> value = readValue(db, largestStatement(), {auction});
    if (!value)
        return value.error();
    return value->isNull() ? std::nullopt : std::optional<double>(value->toDouble());
}

DbResult<qint64> CountObjectsWithNumber(const QSqlDatabase &db, const QString &auction, double number)
{
    return readCount(db, countWithNumberStatement(), {auction, number});
}

DbResult<qint64> CountObjects(const QSqlDatabase &db, const QString &auction)
{
    return readCount(db, countStatement(), {auction});
}

DbResult<QStringList> ReadCategories(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(categoriesStatement()))
        return query.lastError();
    QStringList categories;
    while (query.next())
        categories << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    return categories;
}

DbResult<QStringList> ReadDistinctDescriptions(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(descriptionsStatement()))
        return query.lastError();
    QStringList descriptions;
    while (query.next())
        descriptions << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    return descriptions;
}

DbResult<std::optional<ObjectRow>> FindObject(const QSqlDatabase &db, const QString &auction, double from,
                                             Neighbour which)
{
    return readFirst(db, findStatement(which), {auction, from}, {&ObjectRow::number, &ObjectRow::type});
}

DbResult<qint64> ForEachListRow(const QSqlDatabase &db, const QString &auction,
                                const std::function<bool(const ObjectRow &)> &onRow)
{
    qint64 handed = 0;
    qint64 chunkRows = kFirstListChunk;
    QVariantList lastKey; // the exact number and the row id of a chunk's last row
    SearchChunk chunk = SearchChunk::First;
    const int keyColumn = int(listColumns().size());
    for (;;) {
        QVariantList values{auction};
        if (chunk == SearchChunk::After)
            values += lastKey;
        qint64 inChunk = 0;
        bool stopped = false;
        const qint64 rows = chunk == SearchChunk::Rest ? handed : chunkRows;
        const DbResult<qint64> read =
            ReadListRows(db, listChunkColumns(), listChunkFrom(chunk, rows), values, [&](const QList<QStringView> &texts) {
                ++handed;
                ++inChunk;
                if (!onRow(listRowFrom(texts))) {
                    stopped = true;
                    return false;
                }
                if (inChunk == chunkRows && chunk != SearchChunk::Rest) {
                    // quote() writes the number whole (a text of 15 digits
                    // may not give the stored number back); NULL has none.
                    const QStringView number = texts.value(keyColumn);
                    lastKey = {number == QLatin1String("NULL") ? QVariant() : QVariant(number.toDouble()),
                               QVariant(texts.value(keyColumn + 1).toLongLong())};
                }
                return true;
            });
        if (!read)
            return read.error();
        if (stopped || chunk == SearchChunk::Rest || inChunk < chunkRows)
            return handed;
        // A null number compares as nothing: the rest by position then.
        chunk = lastKey.value(0).isNull() ? SearchChunk::Rest : SearchChunk::After;
        chunkRows = std::min(chunkRows * 4, kLargestListChunk);
    }
}

DbResult<std::optional<ObjectRow>> ReadListRow(const QSqlDatabase &db, const QString &auction, double number)
{
    std::optional<ObjectRow> found;
    const DbResult<qint64> read = ReadListRows(db, listColumns(), oneListRowFrom(), {auction, number},
                                               [&found](const QList<QStringView> &texts) {
                                                   found = listRowFrom(texts);
                                                   return false;
                                               });
    if (!read)
        return read.error();
    return found;
}

DbResult<QHash<QString, qint64>> CountObjectsPerAuction(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(countPerAuctionStatement()))
        return query.lastError();
    QHash<QString, qint64> counts;
    while (query.next())
        if (!query.value(0).isNull())
            counts.insert(query.value(0).toString(), query.value(1).toLongLong());
    if (query.lastError().isValid())
        return query.lastError();
    return counts;
}

DbResult<QSet<double>> ObjectsWithAdvanceBids(const QSqlDatabase &db, const QString &auction)
{
    Statement query(db);
    if (!query.run(bidObjectsStatement(), {auction}))
        return query.lastError();
    QSet<double> numbers;
    while (query.next())
        if (!query.value(0).isNull())
            numbers.insert(query.value(0).toDouble());
    if (query.lastError().isValid())
        return query.lastError();
    return numbers;
}

DbResult<bool> HasAdvanceBids(const QSqlDatabase &db, const QString &auction, double number)
{
    DbResult<qint64> count = readCount(db, hasBidsStatement(), {auction, number});
    if (!count)
        return count.error();
    return *count > 0;
}

DbResult<qint64> SearchDescriptions(const QSqlDatabase &db, const std::optional<QString> &auction,
                                    const QString &pattern, const std::function<bool(const ObjectRow &)> &onHit)
{
    const QVariantList filter = auction ? QVariantList{*auction, pattern} : QVariantList{pattern};
    const int keyColumn = int(kSearchColumns.size()); // the row id, after the shown columns

    qint64 handed = 0;
    qint64 chunkRows = kFirstSearchChunk;
    QVariantList lastKey; // auction (all auctions only), number and row id of the last hit
    SearchChunk chunk = SearchChunk::First;
    for (;;) {
        QVariantList values = filter;
        if (chunk == SearchChunk::After)
            values += lastKey;
        Statement query(db);
        const qint64 rows = chunk == SearchChunk::Rest ? handed : chunkRows;
        if (!query.run(searchStatement(auction.has_value(), chunk, rows), values))
            return query.lastError();
        qint64 inChunk = 0;
        while (query.next()) {
            ++handed;
            ++inChunk;
            if (!onHit(rowFrom(query.query(), kSearchColumns)))
                return handed;
            if (inChunk == chunkRows && chunk != SearchChunk::Rest) {
                lastKey.clear();
                if (!auction)
                    lastKey << query.value(2);
                lastKey << query.value(0) << query.value(keyColumn);
            }
        }
        if (query.lastError().isValid())
            return query.lastError();
        if (chunk == SearchChunk::Rest || inChunk < chunkRows)
            return handed; // the last chunk came short: no more hits
        // A null in the key compares as nothing: the rest by position then,
        // as on an engine where every chunk costs the whole search.
        const bool nullKey = std::any_of(lastKey.cbegin(), lastKey.cend(), [](const QVariant &v) { return v.isNull(); });
        chunk = nullKey || !DialectOf(db).chunkedSearchPays() ? SearchChunk::Rest : SearchChunk::After;
        chunkRows = std::min(chunkRows * 4, kLargestSearchChunk);
    }
}

DbResult<qint64> WriteBidOnlyDecision(const QSqlDatabase &db, const QString &auction, double number,
                                      const QString &buyer, const QString &price)
{
    return write(db, bidOnlyDecisionStatement(), {buyer, price, number, auction});
}

DbResult<RowEditResult> SetExtraDescription(const QSqlDatabase &db, const QString &auction, double number,
                                            const QString &loaded, const QString &text)
{
    ObjectRow object;
    object.auction = auction;
    object.number = number;
    RowEdit edit;
    edit.table = table();
    edit.key = objectKey(object);
    edit.edits = ChangedEdits({{nameOf(&ObjectRow::extraDescription), loaded, text}});
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    const DbResult<RowEditResult> written = WriteRowEdit(db, edit);
    if (!written)
        return written.error();
    // Anything else is rolled back by the guard.
    if (written->outcome == RowEditOutcome::Written && !transaction.commit())
        return transaction.lastError();
    return *written;
}

DbResult<std::optional<QString>> ProposeDescription(const QSqlDatabase &db, const QString &auction,
                                                    const QString &pattern)
{
    const DbResult<std::optional<ObjectRow>> first =
        readFirst(db, proposeDescriptionStatement(), {pattern, auction}, {&ObjectRow::description});
    if (!first)
        return first.error();
    if (!first->has_value())
        return std::optional<QString>();
    return std::optional<QString>((*first)->description);
}

DbResult<NewObjectOutcome> AddNewObject(const QSqlDatabase &db, const ObjectRow &row)
{
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    const DbResult<qint64> taken = CountObjectsWithNumber(db, row.auction, row.number.value_or(0));
    if (!taken)
        return taken.error();
    if (*taken != 0)
        return NewObjectOutcome::NumberTaken;
    QVariantList values;
    for (Member member : kNewObjectColumns)
        values << valueOf(row, member);
    const DbResult<qint64> inserted = write(db, insertStatement(kNewObjectColumns), values);
    if (!inserted)
        return inserted.error();
    // The insert's own result tells whether this object arrived: counting
    // all objects would also count other workstations' rows.
    if (*inserted != 1)
        return NewObjectOutcome::NotStored;
    if (!transaction.commit())
        return transaction.lastError();
    return NewObjectOutcome::Stored;
}

DbResult<DeleteOutcome> DeleteObjectWithBids(const QSqlDatabase &db, const QString &auction, double number)
{
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    const DbResult<qint64> objects = write(db, deleteObjectStatement(), {auction, number});
    if (!objects)
        return objects.error();
    // One row was meant; several objects share the number. Not committed:
    // the guard rolls the deletion back.
    if (*objects > 1)
        return DeleteOutcome::SeveralObjects;
    if (const DbResult<qint64> bids = write(db, deleteBidsStatement(), {auction, number}); !bids)
        return bids.error();
    if (!transaction.commit())
        return transaction.lastError();
    return DeleteOutcome::Deleted;
}

DbResult<RenumberOutcome> RenumberObject(const QSqlDatabase &db, const QString &auction, double oldNumber,
                                         double newNumber)
{
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    // The object's own present number counts as taken as well.
    const DbResult<qint64> taken = CountObjectsWithNumber(db, auction, newNumber);
    if (!taken)
        return taken.error();
    if (*taken != 0)
        return RenumberOutcome::NumberTaken;

    const DbResult<qint64> moved = write(db, renumberStatement(), {newNumber, auction, oldNumber});
    if (!moved)
        return moved.error();
    // Nothing to move: the object was deleted or renumbered meanwhile. Its
    // bids (if any are left) must not move to a number no object carries.
    if (*moved == 0)
        return RenumberOutcome::ObjectMissing;
    // One object was meant; the guard undoes the change to all of them.
    if (*moved > 1)
        return RenumberOutcome::SeveralObjects;

    if (const DbResult<qint64> bids = write(db, renumberBidsStatement(), {newNumber, auction, oldNumber}); !bids)
        return bids.error();
    if (!transaction.commit())
        return transaction.lastError();
    return RenumberOutcome::Done;
}

QStringList ColumnNames()
{
    QStringList names;
    for (const Column &column : kColumns)
        names << QString::fromUtf8(column.name);
    return names;
}

QVariantList ColumnValues(const ObjectRow &row)
{
    QVariantList values;
    for (const Column &column : kColumns)
        values << valueOf(row, column.member);
    return values;
}

} // namespace ObjectStore

// --- The auction-room screens ---------------------------------------------------------

namespace ObjectStore {
namespace {

// The screens follow the running auction several times a second: each read
// takes only the columns its screen shows.
const QList<Member> kToSellColumns = {&ObjectRow::number,       &ObjectRow::description, &ObjectRow::estimate,
                                      &ObjectRow::droitDeSuite, &ObjectRow::reserve,     &ObjectRow::startPrice};
const QList<Member> kOrdinaryColumns = {&ObjectRow::number,    &ObjectRow::description, &ObjectRow::price,
                                        &ObjectRow::reserve,   &ObjectRow::estimate,    &ObjectRow::droitDeSuite,
                                        &ObjectRow::startPrice};
const QList<Member> kPageColumns = {&ObjectRow::number, &ObjectRow::buyer, &ObjectRow::description, &ObjectRow::price,
                                    &ObjectRow::buyBack};

QString toSellStatement()
{
    return selectWhere(kToSellColumns,
                       QStringLiteral("%1 = ? AND %2 = '0' AND %3 = 'V' AND %4 = '0' ORDER BY %5 ASC, rowid LIMIT ?")
                           .arg(auction(), nameOf(&ObjectRow::price), nameOf(&ObjectRow::type),
                                nameOf(&ObjectRow::buyBack), number()));
}

QString ordinaryStatement()
{
    return selectWhere(kOrdinaryColumns, QStringLiteral("%1 = 'V' AND %2 = ? AND %3 = ? ORDER BY rowid")
                                             .arg(nameOf(&ObjectRow::type), auction(), number()));
}

QString pageStatement()
{
    return selectWhere(kPageColumns,
                       QStringLiteral("%1 = ? ORDER BY %2 ASC, rowid LIMIT ? OFFSET ?").arg(auction(), number()));
}

QString numbersStatement()
{
    return selectWhere({&ObjectRow::number}, QStringLiteral("%1 = ? ORDER BY %2 ASC, rowid").arg(auction(), number()));
}

} // namespace

DbResult<QList<ObjectRow>> ReadObjectsToSell(const QSqlDatabase &db, const QString &auction, int limit)
{
    return readRows(db, toSellStatement(), {auction, limit}, kToSellColumns);
}

DbResult<std::optional<ObjectRow>> ReadOrdinaryObject(const QSqlDatabase &db, const QString &auction, double number)
{
    return readFirst(db, ordinaryStatement(), {auction, number}, kOrdinaryColumns);
}

DbResult<QList<ObjectRow>> ReadObjectsPage(const QSqlDatabase &db, const QString &auction, int offset, int limit)
{
    return readRows(db, pageStatement(), {auction, limit, offset}, kPageColumns);
}

DbResult<QList<double>> ReadObjectNumbers(const QSqlDatabase &db, const QString &auction)
{
    Statement query(db);
    if (!query.run(numbersStatement(), {auction}))
        return query.lastError();
    QList<double> numbers;
    while (query.next())
        numbers << query.value(0).toDouble();
    if (query.lastError().isValid())
        return query.lastError();
    return numbers;
}

QStringList Statements()
{
    return QStringList{objectStatement(), objectRowStatement()} + hammerEditStatements() + extraDescriptionStatements() +
           QStringList{importStatement(1),
                      importStatement(store_sql::kRowsPerStatement),
                      ListRowsSelect(sheetColumns(), sheetFrom()),
                      buyerObjectsStatement(),
                      largestStatement(),
                      countWithNumberStatement(),
                      countStatement(),
                      countPerAuctionStatement(),
                      categoriesStatement(),
                      descriptionsStatement(),
                      findStatement(Neighbour::Previous),
                      findStatement(Neighbour::Next),
                      findStatement(Neighbour::Exact),
                      ListRowsSelect(listColumns(), oneListRowFrom()),
                      ListRowsSelect(listChunkColumns(), listChunkFrom(SearchChunk::First, kFirstListChunk)),
                      ListRowsSelect(listChunkColumns(), listChunkFrom(SearchChunk::After, kFirstListChunk)),
                      ListRowsSelect(listChunkColumns(), listChunkFrom(SearchChunk::Rest, kFirstListChunk)),
                      bidObjectsStatement(),
                      hasBidsStatement(),
                      searchStatement(false, SearchChunk::First, kFirstSearchChunk),
                      searchStatement(false, SearchChunk::After, kFirstSearchChunk),
                      searchStatement(false, SearchChunk::Rest, kFirstSearchChunk),
                      searchStatement(true, SearchChunk::First, kFirstSearchChunk),
                      searchStatement(true, SearchChunk::After, kFirstSearchChunk),
                      searchStatement(true, SearchChunk::Rest, kFirstSearchChunk),
                      bidOnlyDecisionStatement(),
                      proposeDescriptionStatement(),
                      insertStatement(kNewObjectColumns),
                      deleteObjectStatement(),
                      deleteBidsStatement(),
                      renumberStatement(),
                      renumberBidsStatement(),
                      toSellStatement(),
                      ordinaryStatement(),
                      pageStatement(),
                      numbersStatement()};
}

QStringList WriteLockStatements()
{
    return hammerEditStatements() + extraDescriptionStatements() +
           QStringList{objectRowStatement(),
                      importStatement(1),
                      importStatement(store_sql::kRowsPerStatement),
                      countWithNumberStatement(),
                      findStatement(Neighbour::Exact),
                      bidOnlyDecisionStatement(),
                      insertStatement(kNewObjectColumns),
                      deleteObjectStatement(),
                      deleteBidsStatement(),
                      renumberStatement(),
                      renumberBidsStatement()};
}

} // namespace ObjectStore
