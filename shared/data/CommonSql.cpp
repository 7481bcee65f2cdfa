#include "shared/data/CommonSql.h"

#include "shared/core/Schema.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <iterator>

namespace {

// The SQL words of the programs' statements, all read alike by SQLite 3.40
// and PostgreSQL 15 (with LEFT, INNER and BETWEEN, their plain siblings). A
// word written in capitals must be one of these, a type below, a function
// called or a name of the schema (schemaNames): a keyword missing here is
// refused, never taken for a name. Words
// the two engines read differently stay out: TRUE and FALSE (numbers in
// SQLite, a type of their own on the server), COLLATE (the collations differ
// by name), and what only a column definition needs (DEFAULT, PRIMARY KEY,
// CHECK, ADD): a column definition needs a type, which each engine spells its
// own way.
constexpr const char *kKeywords[] = {
    "SELECT", "DISTINCT", "FROM",   "WHERE",  "AND",    "OR",     "NOT",       "NULL",   "IS",    "IN",    "BETWEEN",
    "LIKE",   "ESCAPE",   "EXISTS", "AS",     "JOIN",   "LEFT",   "INNER",     "ON",     "GROUP", "BY",    "HAVING",
    "ORDER",  "ASC",      "DESC",   "LIMIT",  "OFFSET", "CASE",   "WHEN",      "THEN",   "ELSE",  "END",   "CAST",
    "INSERT", "INTO",     "VALUES", "UPDATE", "SET",    "DELETE", "CREATE",    "UNIQUE", "INDEX", "TABLE", "IF",
    "ALTER",  "DROP",     "COLUMN", "RENAME", "TO",     "WITH",   "RECURSIVE", "UNION",  "ALL",
};

// The types, allowed only as the type of CAST(expression AS type), and how
// the server writes that cast around its expression.
struct CastType {
    const char *name;
    const char *serverFunction; // the server's function of the expression, or
    const char *serverType;     // the server's cast of it to this type
};
constexpr CastType kCastTypes[] = {
    // SQLite's casts to numbers never fail ('12a' is 12, '' 0, a real beyond
    // 64 bits the nearest end) where the server's would fail the statement
    // or round: the upgrade makes the server functions that read a text, a
    // whole number and a real as SQLite does.
    {"INTEGER", kServerIntegerCast, nullptr},
    {"REAL", kServerRealCast, nullptr},
    {"TEXT", nullptr, "text"},
};

// SQLite's functions the programs call and their names on the server.
struct Function {
    const char *name;
    const char *server;
};
constexpr Function kFunctions[] = {
    {"char", "chr"},
    {"ifnull", "coalesce"},
    {"instr", "strpos"},
    {"group_concat", "string_agg"},
    {"coalesce", "coalesce"},
    {"nullif", "nullif"},
    {"lower", "lower"},
    {"upper", "upper"},
    {"length", "length"},
    {"substr", "substr"},
    {"trim", "trim"},
    {"ltrim", "ltrim"},
    {"rtrim", "rtrim"},
    {"replace", "replace"},
    {"count", "count"},
    {"max", "max"},
    {"min", "min"},
    {"sum", "sum"},
    {"avg", "avg"},
    // Made on the server by the upgrade, as SQLite has them.
    {"typeof", "typeof"},
    {"quote", "quote"},
    {"unicode", "unicode"},
};

// Both engines fold only ASCII letters in keywords and function names.
QString asciiFolded(QStringView word, bool toUpper)
{
    QString folded = word.toString();
    for (QChar &c : folded) {
        const char16_t u = c.unicode();
        if (toUpper && u >= u'a' && u <= u'z')
            c = QChar(u - 32);
        else if (!toUpper && u >= u'A' && u <= u'Z')
            c = QChar(u + 32);
    }
    return folded;
}

const QSet<QString> &keywords()
{
    static const QSet<QString> set = [] {
        QSet<QString> words;
        for (const char *word : kKeywords)
            words.insert(QLatin1String(word));
        return words;
    }();
    return set;
}

// The names of the schema's tables and columns, in capitals: the upgrade
// stores the names of the columns it adds in capitals, and a statement may
// name them as they are stored. A word in capitals is one of these or a
// keyword; anything else in capitals is refused.
const QSet<QString> &schemaNames()
{
    static const QSet<QString> set = [] {
        QSet<QString> names;
        auto add = [&names](const char *name) { names.insert(asciiFolded(QString::fromUtf8(name), true)); };
        for (const Schema::Table &table : Schema::Tables()) {
            add(table.name);
            for (const Schema::Column &column : table.columns)
                add(column.name);
        }
        for (const char *legacy : Schema::LegacyKundColumns())
            add(legacy);
        return names;
    }();
    return set;
}

// The entries of `table` by their names.
template <typename Entry, std::size_t N> QHash<QString, int> byName(const Entry (&table)[N])
{
    QHash<QString, int> names;
    for (int i = 0; i < int(N); ++i)
        names.insert(QLatin1String(table[i].name), i);
    return names;
}

// The entry of kCastTypes named `upper`, -1 for none.
int castType(const QString &upper)
{
    static const QHash<QString, int> types = byName(kCastTypes);
    return types.value(upper, -1);
}

// The entry of kFunctions named `lower`, -1 for none.
int function(const QString &lower)
{
    static const QHash<QString, int> functions = byName(kFunctions);
    return functions.value(lower, -1);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isWordPart(QChar c)
{
    return c.isLetter() || isDigit(c) || c == u'_';
}

enum class Kind {
    Blank,
    Text,
    QuotedName, // "…" or […]
    Number,
    Parameter,
    Symbol,
    Keyword,
    Type,     // entry: of kCastTypes
    Function, // entry: of kFunctions
    Name,     // a bare word with a lower-case letter
};

struct Token {
    Kind kind;
    qsizetype start;
    qsizetype size;
    int entry = -1;
};

// One statement read: first into tokens, each word classified by how it is
// written, then written out in the server's form.
class Reader
{
public:
    explicit Reader(const QString &sql) : sql_(sql), n_(sql.size()) {}

    CommonSqlReading read()
    {
        CommonSqlReading reading;
        const bool understood = lex() && write();
        // A write may follow a WITH; SQLite takes none inside a subquery, so
        // a write's keyword anywhere makes the statement a write.
        reading.writes = std::any_of(tokens_.cbegin(), tokens_.cend(), [this](const Token &t) {
            if (t.kind != Kind::Keyword)
                return false;
            const QStringView word = text(t);
            return word == u"INSERT" || word == u"UPDATE" || word == u"DELETE";
        });
        if (understood)
            reading.serverForm = out_;
        else
            reading.refusal = refusal_;
        return reading;
    }

private:
    const QString &sql_;
    const qsizetype n_;
    QList<Token> tokens_;
    // The token of the ")" that closes each "(", -1 for none.
    QList<qsizetype> closing_;
    QString out_;
    QString refusal_;

    bool refuse(const QString &what, qsizetype at)
    {
        // The statement from there on one line, as a log shows it.
        constexpr qsizetype kShown = 40;
        QString shown = sql_.mid(at, kShown);
        for (QChar &c : shown)
            if (isBlank(c))
                c = u' ';
        if (at + kShown < n_)
            shown += u'…';
        refusal_ = QStringLiteral("%1 at %2: %3").arg(what, QString::number(at), shown);
        return false;
    }

    QStringView text(const Token &t) const { return QStringView(sql_).sliced(t.start, t.size); }
    QStringView text(qsizetype i) const { return text(tokens_[i]); }
    bool isKeyword(qsizetype i, QStringView word) const
    {
        return i >= 0 && i < tokens_.size() && tokens_[i].kind == Kind::Keyword && text(i) == word;
    }
    bool isSymbol(qsizetype i, QStringView symbol) const
    {
        return i >= 0 && i < tokens_.size() && tokens_[i].kind == Kind::Symbol && text(i) == symbol;
    }
    // The first token after `i` that is not a blank; past the end when none.
    qsizetype nextSolid(qsizetype i) const
    {
        ++i;
        while (i < tokens_.size() && tokens_[i].kind == Kind::Blank)
            ++i;
        return i;
    }

    void add(Kind kind, qsizetype start, qsizetype end, int entry = -1)
    {
        tokens_.append({kind, start, end - start, entry});
    }

    // The end of the quoted token at `i` that `close` ends (doubled inside,
    // where `doubled`, it is one character); -1 when it never ends.
    qsizetype quotedEnd(qsizetype i, QChar close, bool doubled) const
    {
        for (qsizetype j = i + 1; j < n_; ++j) {
            if (sql_[j] != close)
                continue;
            if (doubled && j + 1 < n_ && sql_[j + 1] == close) {
                ++j;
                continue;
            }
            return j + 1;
        }
        return -1;
    }

    bool lex()
    {
        tokens_.reserve(n_ / 4 + 4);
        qsizetype i = 0;
        while (i < n_) {
            const QChar c = sql_[i];
            const QChar next = i + 1 < n_ ? sql_[i + 1] : QChar();
            const qsizetype start = i;
            if (isBlank(c)) {
                while (i < n_ && isBlank(sql_[i]))
                    ++i;
                add(Kind::Blank, start, i);
            } else if (c == u'\'') {
                i = quotedEnd(start, c, true);
                if (i < 0)
                    return refuse(QStringLiteral("unterminated text"), start);
                add(Kind::Text, start, i);
            } else if (c == u'"' || c == u'[') {
                i = c == u'"' ? quotedEnd(start, c, true) : quotedEnd(start, u']', false);
                if (i < 0)
                    return refuse(QStringLiteral("unterminated quoted name"), start);
                if (i == start + 2)
                    return refuse(QStringLiteral("empty quoted name"), start);
                add(Kind::QuotedName, start, i);
            } else if (isDigit(c)) {
                if (!lexNumber(i))
                    return false;
            } else if (c == u'?') {
                if (isDigit(next))
                    return refuse(QStringLiteral("numbered parameter (write a plain ?)"), start);
                add(Kind::Parameter, start, ++i);
            } else if ((c == u'x' || c == u'X') && next == u'\'') {
                return refuse(QStringLiteral("blob literal (bind the bytes as a value)"), start);
            } else if (isWordStart(c)) {
                if (!lexWord(i))
                    return false;
            } else if (!lexSymbol(i)) {
                return false;
            }
        }
        if (nextSolid(-1) >= tokens_.size())
            return refuse(QStringLiteral("empty statement"), 0);
        return true;
    }

    // digits[.[digits]][(e|E)[+-]digits], not followed by a letter. The
    // point without digits after it ("1.") is a number on both engines too.
    bool lexNumber(qsizetype &i)
    {
        const qsizetype start = i;
        const auto digits = [&] {
            while (i < n_ && isDigit(sql_[i]))
                ++i;
        };
        digits();
        if (i < n_ && sql_[i] == u'.') {
            ++i;
            digits();
        }
        if (i < n_ && (sql_[i] == u'e' || sql_[i] == u'E')) {
            qsizetype k = i + 1;
            if (k < n_ && (sql_[k] == u'+' || sql_[k] == u'-'))
                ++k;
            if (k < n_ && isDigit(sql_[k])) {
                i = k;
                digits();
            }
        }
        if (i < n_ && isWordStart(sql_[i]))
            return refuse(QStringLiteral("number followed by a letter"), start);
        add(Kind::Number, start, i);
        return true;
    }

    // A bare word, classified by how it is written.
    bool lexWord(qsizetype &i)
    {
        const qsizetype start = i;
        while (i < n_ && isWordPart(sql_[i]))
            ++i;
        if (i < n_ && sql_[i] == u'$')
            return refuse(QStringLiteral("$ inside a name"), i);
        const QStringView word = QStringView(sql_).sliced(start, i - start);
        qsizetype after = i;
        while (after < n_ && isBlank(sql_[after]))
            ++after;
        const bool called = after < n_ && sql_[after] == u'(';
        const bool hasLower = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLower(); });
        const QString upper = asciiFolded(word, true);
        const bool keyword = keywords().contains(upper);
        const int type = castType(upper);
        const int known = called ? function(asciiFolded(word, false)) : -1;
        if (!hasLower) {
            if (keyword)
                add(Kind::Keyword, start, i);
            else if (type >= 0)
                add(Kind::Type, start, i, type);
            else if (known >= 0)
                add(Kind::Function, start, i, known);
            else if (schemaNames().contains(upper))
                add(Kind::Name, start, i);
            else
                return refuse(QStringLiteral("unknown keyword %1").arg(word), start);
            return true;
        }
        if (keyword || type >= 0)
            return refuse(QStringLiteral("keyword in lower case: write it in capitals, or a name in quotes"), start);
        // A table's name followed by its column list is no call, nor is a
        // named subquery's (WITH RECURSIVE n(i) AS …).
        const qsizetype before = lastSolid();
        const bool tableName = isKeyword(before, u"INTO") || isKeyword(before, u"TABLE") ||
            isKeyword(before, u"WITH") || isKeyword(before, u"RECURSIVE") || (isKeyword(before, u"ON") && known < 0);
        if (called && !tableName) {
            if (known < 0)
                return refuse(QStringLiteral("unknown function %1").arg(word), start);
            add(Kind::Function, start, i, known);
        } else {
            add(Kind::Name, start, i);
        }
        return true;
    }

    qsizetype lastSolid() const
    {
        qsizetype i = tokens_.size() - 1;
        while (i >= 0 && tokens_[i].kind == Kind::Blank)
            --i;
        return i;
    }

    bool lexSymbol(qsizetype &i)
    {
        const qsizetype start = i;
        const QChar next = i + 1 < n_ ? sql_[i + 1] : QChar();
        qsizetype size = 1;
        switch (sql_[i].unicode()) {
        case u'(':
        case u')':
        case u',':
        case u'.':
        case u'*':
        case u'+':
        case u'%': break;
        case u'-':
            if (next == u'-')
                return refuse(QStringLiteral("comment --"), start);
            break;
        case u'/':
            if (next == u'*')
                return refuse(QStringLiteral("comment /* */"), start);
            break;
        case u'<': size = next == u'=' || next == u'>' ? 2 : 1; break;
        case u'>': size = next == u'=' ? 2 : 1; break;
        case u'=':
            if (next == u'=')
                return refuse(QStringLiteral("== (write =)"), start);
            break;
        case u'!':
            if (next != u'=')
                return refuse(QStringLiteral("! (write NOT or <>)"), start);
            size = 2;
            break;
        case u'|':
            if (next != u'|')
                return refuse(QStringLiteral("| alone (|| joins texts)"), start);
            size = 2;
            break;
        case u':':
            return refuse(next == u':' ? QStringLiteral(":: (write CAST(… AS type))")
                                       : QStringLiteral(":name parameter (write ?)"),
                          start);
        case u'$': return refuse(QStringLiteral("$ (the server's parameters and quotes; write ? or '…')"), start);
        case u'@':
        case u'#': return refuse(QStringLiteral("%1 (write ?)").arg(sql_[i]), start);
        case u'`': return refuse(QStringLiteral("backtick (quote a name with \"…\")"), start);
        case u';': return refuse(QStringLiteral("; (one statement, without ;)"), start);
        case u'&':
        case u'~':
        case u'^':
        case u'{':
        case u'}':
        case u'\\': return refuse(QStringLiteral("%1 outside a text").arg(sql_[i]), start);
        default:
            return refuse(QStringLiteral("unknown character U+%1")
                              .arg(QString::number(sql_[i].unicode(), 16).toUpper().rightJustified(4, u'0')),
                          start);
        }
        i += size;
        add(Kind::Symbol, start, i);
        return true;
    }

    bool write()
    {
        closing_.fill(-1, tokens_.size());
        QList<qsizetype> open;
        for (qsizetype i = 0; i < tokens_.size(); ++i) {
            if (isSymbol(i, u"("))
                open.append(i);
            else if (isSymbol(i, u")") && !open.isEmpty())
                closing_[open.takeLast()] = i;
        }
        out_.reserve(n_ + n_ / 4);
        return writeRange(0, tokens_.size());
    }

    bool writeRange(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const Token &t = tokens_[i];
            switch (t.kind) {
            case Kind::QuotedName: {
                QString name = text(t).sliced(1, t.size - 2).toString();
                if (sql_[t.start] == u'"')
                    name.replace(QLatin1String("\"\""), QLatin1String("\""));
                out_ += ServerQuotedName(name);
                break;
            }
            case Kind::Name: out_ += ServerQuotedName(text(t).toString()); break;
            case Kind::Function: out_ += QLatin1String(kFunctions[t.entry].server); break;
            case Kind::Type: return refuse(QStringLiteral("%1 outside CAST(… AS %1)").arg(text(t)), t.start);
            case Kind::Keyword:
                if (isKeyword(i, u"CAST")) {
                    if (!writeCast(i))
                        return false;
                } else if (isKeyword(i, u"LIKE")) {
                    if (!writeLike(i))
                        return false;
                } else if (isKeyword(i, u"LIMIT")) {
                    writeLimit(i);
                } else {
                    out_ += text(t).toString().toLower();
                }
                break;
            default: out_ += text(t); break;
            }
        }
        return true;
    }

    // The blanks between two tokens as they are, or one where there are none.
    void writeBlanksBetween(qsizetype from, qsizetype to)
    {
        if (to == from + 1)
            out_ += u' ';
        for (qsizetype k = from + 1; k < to; ++k)
            out_ += text(k);
    }

    // CAST(expression AS type), the expression read by the same rules; `i`
    // ends on its ")".
    bool writeCast(qsizetype &i)
    {
        const qsizetype at = tokens_[i].start;
        const qsizetype open = nextSolid(i);
        if (!isSymbol(open, u"("))
            return refuse(QStringLiteral("CAST without ("), at);
        const qsizetype close = closing_[open];
        if (close < 0)
            return refuse(QStringLiteral("CAST without its closing parenthesis"), at);
        qsizetype as = open + 1;
        while (as < close && !isKeyword(as, u"AS"))
            as = isSymbol(as, u"(") ? closing_[as] + 1 : as + 1;
        const qsizetype type = nextSolid(as);
        if (as >= close || type >= close || tokens_[type].kind != Kind::Type || nextSolid(type) != close)
            return refuse(QStringLiteral("CAST without AS INTEGER, REAL or TEXT before its )"), at);
        qsizetype from = open + 1;
        qsizetype to = as;
        while (from < to && tokens_[from].kind == Kind::Blank)
            ++from;
        while (to > from && tokens_[to - 1].kind == Kind::Blank)
            --to;
        if (from == to)
            return refuse(QStringLiteral("CAST without an expression"), at);
        const CastType &cast = kCastTypes[tokens_[type].entry];
        out_ += cast.serverFunction ? QLatin1String(cast.serverFunction) : QLatin1String("cast");
        out_ += u'(';
        if (!writeRange(from, to))
            return false;
        if (cast.serverType)
            out_ += QLatin1String(" as ") + QLatin1String(cast.serverType);
        out_ += u')';
        i = close;
        return true;
    }

    // SQLite's LIKE (with our extension's case folding) ignores letter case,
    // as the server's ILIKE does. SQLite's has no escape character unless the
    // statement names one, the server's a backslash: a pattern with no ESCAPE
    // gets the empty one, so that a backslash (typed or in a text) is a plain
    // character there too. The pattern is read as values joined by ||, which
    // both engines bind tighter than LIKE, and put in parentheses unless it is
    // one value: ESCAPE takes the value right after it, so "? || '%' ESCAPE
    // ''" would be read "? || ('%' ESCAPE '')". Whatever else may stand
    // around LIKE (the engines rank the other operators around it apart) is
    // refused.
    bool writeLike(qsizetype &i)
    {
        const qsizetype at = tokens_[i].start;
        const qsizetype first = nextSolid(i);
        qsizetype last = -1;
        qsizetype after = first;
        while (true) {
            last = valueEnd(after);
            if (last < 0)
                return refuse(QStringLiteral("LIKE pattern not a value or values joined by ||"), at);
            after = nextSolid(last);
            if (!isSymbol(after, u"||"))
                break;
            after = nextSolid(after);
        }
        if (!endsLikePattern(after))
            return refuse(QStringLiteral("LIKE pattern followed by what the engines read apart"), at);
        out_ += QLatin1String("ilike");
        writeBlanksBetween(i, first);
        const bool lone = first == last;
        if (!lone)
            out_ += u'(';
        if (!writeRange(first, last + 1))
            return false;
        if (!lone)
            out_ += u')';
        if (!isKeyword(after, u"ESCAPE"))
            out_ += QLatin1String(" escape ''");
        i = last;
        return true;
    }

    // The last token of the one value that begins at `i` (a bound value, a
    // text, a number, a name, a function's or a cast's value, an expression
    // in parentheses); -1 when none begins there.
    qsizetype valueEnd(qsizetype i) const
    {
        if (i >= tokens_.size())
            return -1;
        switch (tokens_[i].kind) {
        case Kind::Parameter:
        case Kind::Text:
        case Kind::Number: return i;
        case Kind::Name:
        case Kind::QuotedName: {
            qsizetype end = i;
            while (isSymbol(nextSolid(end), u".")) {
                const qsizetype part = nextSolid(nextSolid(end));
                if (part >= tokens_.size() ||
                    (tokens_[part].kind != Kind::Name && tokens_[part].kind != Kind::QuotedName))
                    return -1;
                end = part;
            }
            return end;
        }
        case Kind::Function:
        case Kind::Keyword: {
            if (tokens_[i].kind == Kind::Keyword && !isKeyword(i, u"CAST"))
                return -1;
            const qsizetype open = nextSolid(i);
            return isSymbol(open, u"(") ? closing_[open] : -1;
        }
        case Kind::Symbol: return isSymbol(i, u"(") ? closing_[i] : -1;
        default: return -1;
        }
    }

    // Whether the token at `i` ends a LIKE's pattern alike on both engines.
    bool endsLikePattern(qsizetype i) const
    {
        if (i >= tokens_.size() || isSymbol(i, u")") || isSymbol(i, u","))
            return true;
        static const QStringView kEnds[] = {u"AND",  u"OR", u"ESCAPE", u"THEN",  u"ELSE",  u"END",  u"WHEN",
                                            u"FROM", u"AS", u"ORDER",  u"GROUP", u"LIMIT", u"UNION"};
        return std::any_of(std::begin(kEnds), std::end(kEnds), [&](QStringView word) { return isKeyword(i, word); });
    }

    // SQLite's "no limit" before an OFFSET, LIMIT -1, is the server's LIMIT ALL.
    void writeLimit(qsizetype &i)
    {
        out_ += QLatin1String("limit");
        const qsizetype minus = nextSolid(i);
        const qsizetype one = nextSolid(minus);
        if (!isSymbol(minus, u"-") || one >= tokens_.size() || tokens_[one].kind != Kind::Number || text(one) != u"1")
            return;
        writeBlanksBetween(i, minus);
        out_ += QLatin1String("all");
        i = one;
    }
};

} // namespace

CommonSqlReading ReadCommonSql(const QString &sql)
{
    return Reader(sql).read();
}

QString CommonName(const QString &name)
{
    if (!name.contains(u']'))
        return u'[' + name + u']';
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString ServerQuotedName(const QString &name)
{
    QString inner = name.toLower();
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}
