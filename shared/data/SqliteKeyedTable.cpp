#include "shared/data/SqliteKeyedTable.h"

#include "shared/core/modLang.h"
#include "shared/core/Schema.h"

#include <QList>

#include <algorithm>

namespace {

// ---- SQLite's tokens, as far as a table's declaration needs them

enum class Kind { Word, Quoted, Text, Open, Close, Comma, Other };

struct Token {
    Kind kind;
    qsizetype start;
    qsizetype end; // one past the last character
    int depth;     // parentheses around it; an Open and its Close at the outer one
};

bool wordStart(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool digit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool wordPart(QChar c)
{
    return wordStart(c) || digit(c) || c == u'$';
}

// The tokens of `sql`, blanks and comments left out; false when a quote, a
// comment or a parenthesis does not close.
bool tokenize(const QString &sql, QList<Token> *tokens)
{
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 2;
            continue;
        }
        const qsizetype start = i;
        Kind kind = Kind::Other;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            for (++i;; ++i) {
                if (i >= n)
                    return false;
                if (sql[i] != close)
                    continue;
                // A quote doubled stands for itself; brackets have no such escape.
                if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            kind = c == u'\'' ? Kind::Text : Kind::Quoted;
        } else if (wordStart(c)) {
            while (i < n && wordPart(sql[i]))
                ++i;
            kind = Kind::Word;
        } else if (digit(c) || (c == u'.' && i + 1 < n && digit(sql[i + 1]))) {
            while (i < n && (wordPart(sql[i]) || sql[i] == u'.'))
                ++i;
        } else {
            ++i;
            kind = c == u'(' ? Kind::Open : c == u')' ? Kind::Close : c == u',' ? Kind::Comma : Kind::Other;
        }
        if (kind == Kind::Close && --depth < 0)
            return false;
        tokens->append({kind, start, i, depth});
        if (kind == Kind::Open)
            ++depth;
    }
    return depth == 0;
}

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// ---- The declaration: its items (columns, then table constraints) and
// options

// One item between the declaration's parentheses: its tokens, and its text
// from the separator before it to the one after it (comments and line ends
// included, so that a line comment at its end still ends there).
struct Item {
    int first = 0;
    int last = -1;
    qsizetype from = 0;
    qsizetype to = 0;
    bool constraint = false;
    QString name; // a column's, unquoted
};

class Declaration
{
public:
    explicit Declaration(QString sql) : sql_(std::move(sql)) {}

    // False when it is no ordinary table's declaration that can be read.
    bool read()
    {
        if (!tokenize(sql_, &tokens_) || tokens_.isEmpty() || !isWord(0, "CREATE"))
            return false;
        int i = 1;
        if (isWord(i, "TEMP") || isWord(i, "TEMPORARY"))
            ++i;
        if (!isWord(i, "TABLE"))
            return false; // a virtual table, among others
        int open = -1;
        for (int t = i + 1; t < tokens_.size() && open < 0; ++t) {
            if (tokens_[t].kind == Kind::Open)
                open = t;
            else if (isWord(t, "AS"))
                return false;
        }
        if (open < 0)
            return false;
        int close = -1;
        for (int t = open + 1; t < tokens_.size() && close < 0; ++t)
            if (tokens_[t].kind == Kind::Close && tokens_[t].depth == tokens_[open].depth)
                close = t;
        if (close < 0)
            return false;

        // The items, split at the commas of the outer parentheses.
        const int inner = tokens_[open].depth + 1;
        Item item;
        item.first = open + 1;
        item.from = tokens_[open].end;
        for (int t = open + 1; t <= close; ++t) {
            const bool ends = t == close || (tokens_[t].kind == Kind::Comma && tokens_[t].depth == inner);
            if (!ends)
                continue;
            item.last = t - 1;
            item.to = tokens_[t].start;
            if (item.last < item.first)
                return false;
            items_ << item;
            item = Item{};
            item.first = t + 1;
            item.from = tokens_[t].end;
        }
        for (Item &it : items_) {
            it.constraint = isWord(it.first, "CONSTRAINT") || isWord(it.first, "PRIMARY") ||
                isWord(it.first, "UNIQUE") || isWord(it.first, "CHECK") || isWord(it.first, "FOREIGN");
            if (!it.constraint) {
                if (tokens_[it.first].kind != Kind::Word && tokens_[it.first].kind != Kind::Quoted &&
                    tokens_[it.first].kind != Kind::Text)
                    return false;
                it.name = unquoted(it.first);
            }
        }
        // SQLite has every column before the first table constraint.
        bool constraints = false;
        for (const Item &it : std::as_const(items_)) {
            if (constraints && !it.constraint)
                return false;
            constraints = constraints || it.constraint;
        }

        // Options: WITHOUT ROWID, STRICT, apart by commas.
        for (int t = close + 1; t < tokens_.size(); ++t) {
            if (tokens_[t].kind == Kind::Comma)
                continue;
            if (isWord(t, "WITHOUT") && isWord(t + 1, "ROWID")) {
                withoutRowid_ = true;
                ++t;
            } else if (isWord(t, "STRICT")) {
                strict_ = true;
            } else {
                return false;
            }
        }
        return true;
    }

    QList<Item> &items() { return items_; }
    bool withoutRowid() const { return withoutRowid_; }
    bool strict() const { return strict_; }
    const QString &sql() const { return sql_; }

    bool isWord(int t, const char *word) const
    {
        return t >= 0 && t < tokens_.size() && tokens_[t].kind == Kind::Word &&
            text(t).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    QString text(int t) const { return sql_.mid(tokens_[t].start, tokens_[t].end - tokens_[t].start); }
    const Token &token(int t) const { return tokens_[t]; }

    QString unquoted(int t) const
    {
        const QString whole = text(t);
        if (tokens_[t].kind == Kind::Word)
            return whole;
        const QChar quote = whole.front();
        const QString inside = whole.mid(1, whole.size() - 2);
        return quote == u'[' ? inside : QString(inside).replace(QString(2, quote), QString(quote));
    }

    // The first PRIMARY KEY among the item's own tokens (not inside its
    // parentheses); -1 when none.
    int primaryKey(const Item &item) const
    {
        const int depth = tokens_[item.first].depth;
        for (int t = item.first; t < item.last; ++t)
            if (tokens_[t].depth == depth && isWord(t, "PRIMARY") && isWord(t + 1, "KEY"))
                return t;
        return -1;
    }

    // The token after `t`'s closing parenthesis when `t` opens one; -1 when not.
    int afterParentheses(int t) const
    {
        if (t < 0 || t >= tokens_.size() || tokens_[t].kind != Kind::Open)
            return -1;
        for (int u = t + 1; u < tokens_.size(); ++u)
            if (tokens_[u].kind == Kind::Close && tokens_[u].depth == tokens_[t].depth)
                return u + 1;
        return -1;
    }

    // The last token of "ON CONFLICT x" at `t`, or t - 1 when there is none.
    int conflictClauseEnd(int t) const { return isWord(t, "ON") && isWord(t + 1, "CONFLICT") ? t + 2 : t - 1; }

private:
    QString sql_;
    QList<Token> tokens_;
    QList<Item> items_;
    bool withoutRowid_ = false;
    bool strict_ = false;
};

// A change to the declaration's text: [from, to) becomes `with`.
struct Edit {
    qsizetype from;
    qsizetype to;
    QString with;
};

QString itemText(const Declaration &d, const Item &item, QList<Edit> edits)
{
    QString text = d.sql().mid(item.from, item.to - item.from);
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.from > b.from; });
    for (const Edit &edit : std::as_const(edits))
        if (edit.from >= item.from && edit.to <= item.to)
            text.replace(edit.from - item.from, edit.to - edit.from, edit.with);
    return text;
}

QString cannotRead(const QString &table, const QString &declaration)
{
    constexpr qsizetype kShown = 200;
    const QString shown = declaration.size() > kShown ? declaration.left(kShown) + QStringLiteral("…") : declaration;
    return Translate(QStringLiteral("Tabellen %1 kan inte få en egen nyckel för varje rad: dess definition går inte "
                                    "att läsa som en vanlig tabells (%2). Gör om den till en vanlig tabell med samma "
                                    "kolumner och rader och starta programmet igen."))
        .arg(table, shown);
}

} // namespace

bool MakeSqliteKeyedTable(const QString &table, const QStringList &columns, const SqliteTableFacts &facts,
                          const QString &passing, const QString &keyClause, SqliteKeyedTable *made, QString *refusal)
{
    const auto unreadable = [&] {
        *refusal = cannotRead(table, facts.declaration);
        return false;
    };
    Declaration d(facts.declaration);
    if (columns.isEmpty() || !d.read())
        return unreadable();
    QList<Item> &items = d.items();
    const QString key = QString::fromUtf8(Schema::kRowKey);

    // A column of the house's own under the key's name: the programs would
    // reach that column, not the key.
    for (const Item &item : std::as_const(items)) {
        if (item.constraint || item.name.compare(key, Qt::CaseInsensitive) != 0 ||
            (!facts.ownKey.isEmpty() && item.name.compare(facts.ownKey, Qt::CaseInsensitive) == 0))
            continue;
        *refusal = Translate(QStringLiteral("Tabellen %1 har en egen kolumn som heter %2, det namn som programmen ger "
                                            "varje rads nyckel. Byt namn på kolumnen, till exempel med sqlite3: "
                                            "ALTER TABLE \"%1\" RENAME COLUMN \"%2\" TO \"eget_%2\"; och starta "
                                            "programmet igen."))
                       .arg(table, item.name);
        return false;
    }
    // Dropping the old table deletes its rows first where foreign keys are
    // enforced, and with them what refers to them (ON DELETE CASCADE).
    if (!facts.enforcedForeign.isEmpty()) {
        *refusal = Translate(QStringLiteral("Främmande nycklar i %2 pekar på tabellen %1, och datakällan låter "
                                            "databasen kontrollera främmande nycklar (FKSupport=1). Tabellen %1 kan "
                                            "bara få en nyckel för varje rad medan den kontrollen är avstängd: sätt "
                                            "FKSupport=0 i datakällan, starta programmet en gång och sätt sedan "
                                            "tillbaka FKSupport=1."))
                       .arg(table, facts.enforcedForeign.join(QStringLiteral(", ")));
        return false;
    }

    // The table's own primary key: of a column, or a table constraint.
    int keyItem = -1;
    int keyToken = -1;
    for (qsizetype i = 0; i < items.size() && keyItem < 0; ++i) {
        if (const int t = d.primaryKey(items[i]); t >= 0) {
            keyItem = int(i);
            keyToken = t;
        }
    }
    QList<QList<Edit>> edits(items.size());
    QStringList added;  // table constraints to add
    QList<int> dropped; // items left out
    QString order;      // the rows' order where they have no numbers
    const bool ownKey = !facts.ownKey.isEmpty();
    if (ownKey && (d.withoutRowid() || keyItem < 0))
        return unreadable();

    if (keyItem >= 0) {
        Item &item = items[keyItem];
        const int afterKey = keyToken + 2;
        if (!item.constraint) {
            // "PRIMARY KEY [ASC|DESC] [ON CONFLICT x] [AUTOINCREMENT]" of a column.
            const bool direction = d.isWord(afterKey, "ASC") || d.isWord(afterKey, "DESC");
            const int conflict = afterKey + (direction ? 1 : 0);
            const int conflictEnd = d.conflictClauseEnd(conflict);
            if (ownKey) {
                if (item.name.compare(facts.ownKey, Qt::CaseInsensitive) != 0)
                    return unreadable();
                if (!d.isWord(conflictEnd + 1, "AUTOINCREMENT"))
                    edits[keyItem] << Edit{d.token(conflictEnd).end, d.token(conflictEnd).end,
                                           QStringLiteral(" AUTOINCREMENT")};
            } else {
                const int last = direction ? afterKey : afterKey - 1;
                edits[keyItem] << Edit{d.token(keyToken).start, d.token(last).end,
                                       d.withoutRowid() ? QStringLiteral("NOT NULL UNIQUE") : QStringLiteral("UNIQUE")};
                order = quoted(item.name) + (d.isWord(afterKey, "DESC") ? QStringLiteral(" DESC") : QString());
            }
        } else {
            // "[CONSTRAINT name] PRIMARY KEY (columns) [ON CONFLICT x]".
            const int open = afterKey;
            const int afterList = d.afterParentheses(open);
            if (afterList < 0)
                return unreadable();
            const int conflictEnd = d.conflictClauseEnd(afterList);
            QStringList keyColumns;
            for (int t = open + 1; t < afterList - 1; ++t)
                if (t == open + 1 ||
                    (d.token(t - 1).kind == Kind::Comma && d.token(t - 1).depth == d.token(open).depth + 1))
                    keyColumns << d.unquoted(t);
            if (ownKey) {
                if (keyColumns.size() != 1 || keyColumns[0].compare(facts.ownKey, Qt::CaseInsensitive) != 0)
                    return unreadable();
                const auto column = std::find_if(items.begin(), items.end(), [&](const Item &it) {
                    return !it.constraint && it.name.compare(facts.ownKey, Qt::CaseInsensitive) == 0;
                });
                if (column == items.end())
                    return unreadable();
                // The same key declared with its column, the only place
                // AUTOINCREMENT may stand (a direction there would make it
                // no longer the row's number).
                QString clause = QStringLiteral(" ");
                if (item.first < keyToken)
                    clause +=
                        d.sql().mid(d.token(item.first).start, d.token(keyToken - 1).end - d.token(item.first).start) +
                        u' ';
                clause += QStringLiteral("PRIMARY KEY");
                if (conflictEnd >= afterList)
                    clause += u' ' +
                        d.sql().mid(d.token(afterList).start, d.token(conflictEnd).end - d.token(afterList).start);
                clause += QStringLiteral(" AUTOINCREMENT");
                const int at = column->last;
                edits[int(column - items.begin())] << Edit{d.token(at).end, d.token(at).end, clause};
                dropped << keyItem;
            } else {
                edits[keyItem] << Edit{d.token(keyToken).start, d.token(keyToken + 1).end, QStringLiteral("UNIQUE")};
                order = d.sql().mid(d.token(open).end, d.token(afterList - 1).start - d.token(open).end).trimmed();
                if (d.withoutRowid()) {
                    QStringList required;
                    for (const QString &column : std::as_const(keyColumns))
                        required << quoted(column) + QStringLiteral(" IS NOT NULL");
                    added << QStringLiteral(" CHECK (%1)").arg(required.join(QStringLiteral(" AND ")));
                }
            }
        }
    }
    if (d.withoutRowid() && order.isEmpty())
        return unreadable();

    QStringList parts;
    bool keyPlaced = ownKey;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (dropped.contains(int(i)))
            continue;
        if (items[i].constraint && !keyPlaced) {
            parts << u' ' + keyClause;
            keyPlaced = true;
        }
        parts << itemText(d, items[i], edits[i]);
    }
    if (!keyPlaced)
        parts << u' ' + keyClause;
    parts << added;
    made->create = QStringLiteral("CREATE TABLE %1 (%2)%3")
                       .arg(passing, parts.join(u','), d.strict() ? QStringLiteral(" STRICT") : QString());

    QStringList names;
    for (const QString &column : columns)
        names << quoted(column);
    const QString list = names.join(QStringLiteral(", "));
    if (ownKey)
        // The key is one of the columns, its numbers copied with them.
        made->copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(passing, list, quoted(table));
    else if (d.withoutRowid())
        // No numbers to keep: the key numbers the rows in the order of the
        // table's own key, as the table stored them.
        made->copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                         .arg(passing, list, quoted(table), order);
    else
        made->copy = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %2, rowid FROM %4")
                         .arg(passing, list, quoted(key), quoted(table));
    return true;
}
