// Temporary reader of the common form (replaced by the tokenizer).
#include "shared/data/CommonSql.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// SQLite's functions that the server knows by another name.
QString serverFunction(const QString &name)
{
    if (name == QLatin1String("char"))
        return QStringLiteral("chr");
    if (name == QLatin1String("ifnull"))
        return QStringLiteral("coalesce");
    if (name == QLatin1String("instr"))
        return QStringLiteral("strpos");
    if (name == QLatin1String("group_concat"))
        return QStringLiteral("string_agg");
    return name;
}

// The place of the ")" that closes the "(" at `open`, past texts in quotes;
// -1 when there is none.
qsizetype closingParenthesis(const QString &sql, qsizetype open)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The function the upgrade makes for SQLite's CAST of a text to a whole number.
constexpr const char *kIntegerOfText = "klubbix_integer";


QString serverStatement(const QString &sql);
} // namespace

QString ServerQuotedName(const QString &name)
{
    QString inner = name.toLower();
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

namespace {
QString serverStatement(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + sql.size() / 4);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Words that are keywords, not names, where they stand.
    static const QStringList keywords = {
        QStringLiteral("select"), QStringLiteral("from"),   QStringLiteral("where"),  QStringLiteral("and"),
        QStringLiteral("or"),     QStringLiteral("not"),    QStringLiteral("null"),   QStringLiteral("is"),
        QStringLiteral("in"),     QStringLiteral("like"),   QStringLiteral("escape"), QStringLiteral("as"),
        QStringLiteral("on"),     QStringLiteral("join"),   QStringLiteral("left"),   QStringLiteral("inner"),
        QStringLiteral("outer"),  QStringLiteral("cross"),  QStringLiteral("group"),  QStringLiteral("order"),
        QStringLiteral("by"),     QStringLiteral("having"), QStringLiteral("limit"),  QStringLiteral("offset"),
        QStringLiteral("asc"),    QStringLiteral("desc"),   QStringLiteral("insert"), QStringLiteral("into"),
        QStringLiteral("values"), QStringLiteral("update"), QStringLiteral("set"),    QStringLiteral("delete"),
        QStringLiteral("create"), QStringLiteral("table"),  QStringLiteral("alter"),  QStringLiteral("add"),
        QStringLiteral("column"), QStringLiteral("drop"),   QStringLiteral("index"),  QStringLiteral("case"),
        QStringLiteral("when"),   QStringLiteral("then"),   QStringLiteral("else"),   QStringLiteral("end"),
        QStringLiteral("distinct"), QStringLiteral("union"), QStringLiteral("all"),   QStringLiteral("exists"),
        QStringLiteral("between"), QStringLiteral("cast"),  QStringLiteral("check"),  QStringLiteral("primary"),
        QStringLiteral("key"),    QStringLiteral("unique"), QStringLiteral("default"), QStringLiteral("true"),
        QStringLiteral("false"),  QStringLiteral("with"),   QStringLiteral("collate"), QStringLiteral("using"),
        QStringLiteral("begin"),  QStringLiteral("commit"), QStringLiteral("rollback"), QStringLiteral("if"),
        QStringLiteral("integer"), QStringLiteral("real"),  QStringLiteral("text"),   QStringLiteral("varchar"),
        QStringLiteral("bigint"), QStringLiteral("double"), QStringLiteral("precision"), QStringLiteral("filter"),
        QStringLiteral("over"),   QStringLiteral("partition"), QStringLiteral("returning"), QStringLiteral("nulls"),
        QStringLiteral("first"),  QStringLiteral("last"),   QStringLiteral("glob"),   QStringLiteral("for"),
        QStringLiteral("coalesce"), QStringLiteral("ilike"), QStringLiteral("similar"), QStringLiteral("to"),
        QStringLiteral("recursive"), QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("count"),
        QStringLiteral("current_date"), QStringLiteral("current_timestamp"), QStringLiteral("interval"),
        QStringLiteral("row_number"), QStringLiteral("chr"), QStringLiteral("translate"), QStringLiteral("concat_ws"),
        QStringLiteral("string_agg"), QStringLiteral("lower"), QStringLiteral("upper"), QStringLiteral("length"),
        QStringLiteral("substr"), QStringLiteral("max"), QStringLiteral("min"), QStringLiteral("sum"),
        QStringLiteral("avg"), QStringLiteral("abs"), QStringLiteral("round"), QStringLiteral("trim"),
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // A text; '' inside it is one quote.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'"' || c == u'[') {
            const QChar close = c == u'"' ? u'"' : u']';
            qsizetype j = i + 1;
            QString name;
            while (j < n) {
                if (sql[j] == close) {
                    if (close == u'"' && j + 1 < n && sql[j + 1] == u'"') {
                        name += u'"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += sql[j++];
            }
            out += ServerQuotedName(name);
            i = j + 1;
        } else if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && isNamePart(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i).toLower();
            qsizetype k = j;
            while (k < n && sql[k].isSpace())
                ++k;
            const bool call = k < n && sql[k] == u'(';
            const bool afterDot = !out.isEmpty() && out.back() == u'.';
            static const QRegularExpression toInteger(QStringLiteral("^(.*)\\sas\\s+integer\\s*$"),
                                                      QRegularExpression::CaseInsensitiveOption |
                                                          QRegularExpression::DotMatchesEverythingOption);
            const qsizetype close = call && word == QLatin1String("cast") ? closingParenthesis(sql, k) : -1;
            const QRegularExpressionMatch integerCast =
                close < 0 ? QRegularExpressionMatch() : toInteger.match(sql.mid(k + 1, close - k - 1));
            if (integerCast.hasMatch()) {
                out += QLatin1String(kIntegerOfText) + u'(' + serverStatement(integerCast.captured(1).trimmed()) + u')';
                j = close + 1;
            } else if (call && !afterDot)
                out += serverFunction(word);
            else if (word == QLatin1String("real"))
                out += QStringLiteral("double precision");
            else if (word == QLatin1String("integer"))
                out += QStringLiteral("bigint");
            else if (word == QLatin1String("limit") && QStringView(sql).mid(k).startsWith(QLatin1String("-1"))) {
                // SQLite's "no limit" before an OFFSET.
                out += QStringLiteral("limit all");
                j = k + 2;
            } else if (word == QLatin1String("like")) {
                // SQLite's LIKE (with our extension's, letter by letter)
                // ignores letter case; the server's ILIKE does that. SQLite's
                // has no escape character unless the statement names one,
                // the server's takes a backslash: a pattern bound whole gets
                // none, so that a typed backslash is a plain character there
                // too.
                out += QStringLiteral("ilike");
                if (k < n && sql[k] == u'?') {
                    qsizetype after = k + 1;
                    while (after < n && sql[after].isSpace())
                        ++after;
                    if (!QStringView(sql).mid(after).startsWith(QLatin1String("escape"), Qt::CaseInsensitive)) {
                        out += QStringLiteral(" ? escape ''");
                        j = k + 1;
                    }
                }
            } else if (keywords.contains(word))
                out += word;
            else
                out += ServerQuotedName(word);
            i = j;
        } else if (c.isDigit()) {
            // A number, with a decimal point or exponent: never a name.
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'.'))
                ++j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}


} // namespace

CommonSqlReading ReadCommonSql(const QString &sql)
{
    static const QRegularExpression write(QStringLiteral("^\\s*(insert|update|delete)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return {QString(), serverStatement(sql), write.match(sql).hasMatch()};
}
