#include "shared/data/SqlDialect.h"

#include "platform/data/OdbcConnection.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>

namespace {

SqlEngine &currentEngine()
{
    static SqlEngine engine = SqlEngine::Sqlite;
    return engine;
}

// One fixed key for the write lock of every workstation.
constexpr const char *kWriteLockKey = "4715001";

// The server schema of our own that holds what the upgrade makes so that
// the server takes SQLite's statements: out of the way of anything else in
// the database, and apart from the tables' schema, so that the tables and
// the functions never trade places (a schema named as the role, as
// "klubbix" would be, would come first on the server's default search path).
constexpr const char *kSupportSchema = "klubbix_support";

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

QString quotedName(const QString &name)
{
    QString inner = name.toLower();
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

SqlEngine EngineOfDriver(const QString &driver)
{
    return driver.contains(QLatin1String("postgres"), Qt::CaseInsensitive) ||
                   driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive)
               ? SqlEngine::Server
               : SqlEngine::Sqlite;
}

SqlEngine CurrentEngine() { return currentEngine(); }
void SetCurrentEngine(SqlEngine engine) { currentEngine() = engine; }

QString EngineStatement(const QString &sql)
{
    return currentEngine() == SqlEngine::Server ? ServerStatement(sql) : sql;
}

QString ServerStatement(const QString &sql)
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
            out += quotedName(name);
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
                out += QLatin1String(kIntegerOfText) + u'(' + ServerStatement(integerCast.captured(1).trimmed()) + u')';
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
                out += quotedName(word);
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

QVariant EngineValue(const QVariant &value)
{
    if (currentEngine() == SqlEngine::Sqlite)
        return value;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::number(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        // Shortest text that reads back as the same number.
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    default:
        return value;
    }
}

QStringList SessionStartStatements()
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {};
    // Last: the tables stay in the schema the role's own path names first.
    return {QStringLiteral("SELECT set_config('search_path', concat_ws(', ', nullif(current_setting('search_path'), ''), "
                           "'%1'), false)")
                .arg(QLatin1String(kSupportSchema))};
}

namespace {

ServerWaits &serverWaits()
{
    static ServerWaits waits;
    return waits;
}

} // namespace

void SetServerWaits(const ServerWaits &waits) { serverWaits() = waits; }

QString ServerConnectionAttributes()
{
    // The driver puts the bound values into the statement's text itself and
    // sends it in one message, with the savepoint that keeps a failed
    // statement from undoing its transaction (as on SQLite). Prepared on the
    // server, each statement took three round trips instead (the savepoint,
    // the statement, and freeing its plan when the query is done with), which
    // made a write transaction of 30 rows several times slower.
    QString attributes = QStringLiteral("UseServerSidePrepare=0");
    // The driver's logs (Debian registers it with CommLog=1) would keep what
    // the programs send, names and addresses included, in a file anyone on
    // the computer can read.
    attributes += QStringLiteral(";CommLog=0;Debug=0");
    // The waits, handed to the server's client library as they are. A
    // silent server is noticed when what was sent stays unacknowledged for
    // the whole time (the user time-out), or, while a statement waits for
    // its answer, when the keepalives that begin after a third of it go
    // unanswered. The server is asked to do the same for its end of the
    // connection, so that the session of a workstation cut off inside a
    // transaction ends and lets go of its locks. The lock wait is a setting
    // of the session, so that every lock the server waits for, the write
    // lock first, ends like SQLite's.
    const ServerWaits &waits = serverWaits();
    const int silence = qMax(waits.silenceSeconds, 3);
    const int idle = silence / 3;
    const int interval = qMax(silence / 6, 1);
    attributes += QStringLiteral(";pqopt={connect_timeout=%1 keepalives=1 keepalives_idle=%2 keepalives_interval=%3 "
                                 "keepalives_count=4 tcp_user_timeout=%4 options='-c lock_timeout=%5 "
                                 "-c tcp_keepalives_idle=%2 -c tcp_keepalives_interval=%3 -c tcp_keepalives_count=4 "
                                 "-c tcp_user_timeout=%4'}")
                      .arg(qMax(waits.connectSeconds, 2))
                      .arg(idle)
                      .arg(interval)
                      .arg(silence * 1000)
                      .arg(waits.lockWaitMs);
    return attributes;
}

QStringList BeginStatements()
{
    return currentEngine() == SqlEngine::Sqlite ? QStringList{QStringLiteral("BEGIN")} : BeginWriteStatements();
}

QStringList BeginWriteStatements()
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {QStringLiteral("BEGIN IMMEDIATE")};
    // Every check-then-write of every workstation runs one at a time, as
    // SQLite's write lock makes them: the lock ends with the transaction, or
    // with the session of a workstation that died in it.
    return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(QLatin1String(kWriteLockKey))};
}

QStringList BeginSnapshotStatements()
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {QStringLiteral("BEGIN")};
    // Numbers as their shortest exact text: a copy keeps every double as it is.
    return {QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"),
            QStringLiteral("SET LOCAL extra_float_digits = 1")};
}

bool IsConnectionLost(const QSqlError &error)
{
    // A driver that gives the SQLSTATE: class 08 is the connection's, 57P01
    // the server's ending of the session. The PostgreSQL driver gives its
    // own numbers and says it in words.
    const QString code = error.nativeErrorCode();
    if ((code.size() == 5 && code.startsWith(QLatin1String("08"))) || code == QLatin1String("57P01"))
        return true;
    static const char *const kLost[] = {
        "connection has been lost",       "due to the connection lost",    "connection dead",
        "server closed the connection",   "terminating connection",        "no connection to the server",
        "could not send data to server",  "could not receive data from server",
    };
    const QString text = error.databaseText();
    return std::any_of(std::begin(kLost), std::end(kLost),
                       [&text](const char *lost) { return text.contains(QLatin1String(lost), Qt::CaseInsensitive); });
}

bool IsLockWaitOver(const QSqlError &error)
{
    // SQLite's SQLITE_BUSY and SQLITE_LOCKED, the server's SQLSTATE 55P03
    // (where a driver gives it) and its words.
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    return code == QLatin1String("55P03") || text.contains(QLatin1String("database is locked")) ||
           text.contains(QLatin1String("database table is locked")) ||
           text.contains(QLatin1String("lock timeout"));
}

QString PageCacheStatement(int kib)
{
    return currentEngine() == SqlEngine::Sqlite ? QStringLiteral("PRAGMA cache_size = -%1").arg(kib) : QString();
}

QString AnalyzeTablesStatement(const QStringList &tables)
{
    if (currentEngine() == SqlEngine::Sqlite || tables.isEmpty())
        return {};
    QStringList names;
    for (const QString &table : tables)
        names << quotedName(table);
    return QStringLiteral("ANALYZE ") + names.join(QStringLiteral(", "));
}

QString ListRowsStatement(const QStringList &columns, const QString &from)
{
    if (currentEngine() == SqlEngine::Sqlite) {
        // The rows come to group_concat in the order of the inner statement:
        // an ORDER BY there keeps SQLite from merging the two.
        return QStringLiteral("SELECT group_concat(listed, char(30)) FROM (SELECT list_row(%1) AS listed FROM %2)")
            .arg(columns.join(QStringLiteral(", ")), from);
    }
    // As list_row: null as the empty text, a separator inside a value as a
    // blank. The aggregate takes the rows in the order the inner statement
    // sorted them (an aggregate over a sorted subquery with no join keeps
    // it). Written in SQLite's form like every statement: the connection
    // puts it in the server's.
    QStringList values;
    for (const QString &column : columns)
        // Two replace() calls: the server's translate() costs twice as much
        // per value, a third of a long list's time.
        values << QStringLiteral("replace(replace(coalesce((%1)::text, ''), chr(30), ' '), chr(31), ' ')").arg(column);
    return QStringLiteral("SELECT string_agg(listed, chr(30)) FROM (SELECT concat_ws(chr(31), %1) AS listed FROM %2) "
                          "AS listed_rows")
        .arg(values.join(QStringLiteral(", ")), from);
}

OdbcTextForm LongTextForm()
{
    return currentEngine() == SqlEngine::Sqlite ? OdbcTextForm::Utf8 : OdbcTextForm::Wide;
}

QString ChangeStampStatement()
{
    return currentEngine() == SqlEngine::Sqlite ? QStringLiteral("PRAGMA data_version")
                                                : QStringLiteral("SELECT stamp FROM klubbix_changes");
}

QStringList EngineSupportStatements(const QStringList &tables)
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {};
    const QString schema = QLatin1String(kSupportSchema);
    QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS klubbix_changes (stamp bigint NOT NULL)"),
        QStringLiteral("INSERT INTO klubbix_changes (stamp) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM klubbix_changes)"),
        // An earlier version made the functions below in the tables' schema,
        // where they changed how anyone's SQL there finds typeof(), quote()
        // and unicode(). They go (the number's ILIKE and the triggers with
        // the functions they call) and are made again in our own schema.
        QStringLiteral("DO $$ DECLARE s text := quote_ident(current_schema()); BEGIN "
                       "EXECUTE format('DROP FUNCTION IF EXISTS %1$s.typeof(anyelement), %1$s.unicode(text), "
                       "%1$s.unicode(bigint), %1$s.klubbix_number_ilike(bigint, text), %1$s.quote(double precision), "
                       "%1$s.klubbix_count_change(), %1$s.klubbix_integer(text) CASCADE', s); END $$"),
        QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema),
        // From here to where the path is put back, whatever is made lands in
        // our schema: the first on the search path is where the server
        // creates what a statement does not place itself. Set for the
        // session, not the transaction, so that a statement run on its own
        // keeps it too; a transaction that fails takes it back.
        QStringLiteral("SELECT set_config('klubbix.search_path', current_setting('search_path'), false)"),
        QStringLiteral("SELECT set_config('search_path', '%1, ' || current_setting('search_path'), false)").arg(schema),
        // Once per transaction, however many statements it runs (an import of
        // 10,000 rows changes the counter once): a setting of the transaction
        // tells that it counted already.
        QStringLiteral("CREATE OR REPLACE FUNCTION klubbix_count_change() RETURNS trigger LANGUAGE plpgsql AS "
                       "'BEGIN IF current_setting(''klubbix.counted'', true) IS DISTINCT FROM ''yes'' THEN "
                       "UPDATE klubbix_changes SET stamp = stamp + 1; "
                       "PERFORM set_config(''klubbix.counted'', ''yes'', true); END IF; RETURN NULL; END'"),
        // SQLite's typeof() for the statements that keep whole numbers
        // apart from texts in a column that may hold both there.
        QStringLiteral("CREATE OR REPLACE FUNCTION typeof(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS "
                       "'SELECT CASE WHEN v IS NULL THEN ''null'' "
                       "WHEN pg_typeof(v) IN (''bigint''::regtype, ''integer''::regtype, ''smallint''::regtype) "
                       "THEN ''integer'' "
                       "WHEN pg_typeof(v) IN (''double precision''::regtype, ''real''::regtype, ''numeric''::regtype) "
                       "THEN ''real'' ELSE ''text'' END'"),
        // SQLite's unicode(): the code point of the first character, null for
        // an empty text; of a number, of its text's first character.
        QStringLiteral("CREATE OR REPLACE FUNCTION unicode(v text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
                       "'SELECT nullif(ascii(v), 0)'"),
        QStringLiteral("CREATE OR REPLACE FUNCTION unicode(v bigint) RETURNS integer LANGUAGE sql IMMUTABLE AS "
                       "'SELECT ascii(v::text)'"),
        // SQLite's LIKE of a whole number compares its text; the server has
        // no ILIKE for a number.
        QStringLiteral("CREATE OR REPLACE FUNCTION klubbix_number_ilike(v bigint, pattern text) RETURNS boolean "
                       "LANGUAGE sql IMMUTABLE AS 'SELECT v::text ILIKE pattern'"),
        QStringLiteral("DO 'BEGIN IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = ''~~*'' AND "
                       "oprleft = ''bigint''::regtype AND oprright = ''text''::regtype AND "
                       "oprnamespace = current_schema()::regnamespace) THEN "
                       "CREATE OPERATOR ~~* (LEFTARG = bigint, RIGHTARG = text, FUNCTION = klubbix_number_ilike); "
                       "END IF; END'"),
        // SQLite's quote() of a number: its text whole (the server's float
        // text gives the stored number back), NULL as the word.
        QStringLiteral("CREATE OR REPLACE FUNCTION quote(v double precision) RETURNS text LANGUAGE sql IMMUTABLE AS "
                       "'SELECT coalesce(v::text, ''NULL'')'"),
        // SQLite's CAST of a text to a whole number, which never fails: the
        // blanks in front (space, tab, line ends, vertical tab, form feed),
        // one sign and the digits that follow are read, the rest is left; no
        // digit is 0, and past the range of 64 bits the nearest end of it.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1(v text) RETURNS bigint LANGUAGE sql IMMUTABLE AS "
                       "'SELECT CASE WHEN digits IS NULL THEN NULL WHEN length(digits) > 19 THEN clamped "
                       "WHEN digits::numeric > 9223372036854775807 THEN clamped ELSE (sign || digits)::bigint END "
                       "FROM (SELECT part[1] AS sign, coalesce(nullif(ltrim(part[2], ''0''), ''''), ''0'') AS digits, "
                       "CASE WHEN part[1] = ''-'' THEN -9223372036854775807 - 1 ELSE 9223372036854775807 END "
                       "AS clamped FROM regexp_match(v, ''^[ \\t\\n\\v\\f\\r]*([-+]?)([0-9]*)'') AS part) AS text_read'")
            .arg(QLatin1String(kIntegerOfText)),
        QStringLiteral("SELECT set_config('search_path', current_setting('klubbix.search_path'), false)"),
    };
    for (const QString &table : tables) {
        const QString name = quotedName(table);
        statements << QStringLiteral("CREATE OR REPLACE TRIGGER klubbix_changes AFTER INSERT OR UPDATE OR DELETE OR "
                                     "TRUNCATE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION %2.klubbix_count_change()")
                          .arg(name, schema);
    }
    // SQLite's rowid for every table of an earlier version that has none:
    // numbered in the order the rows are stored (which "rowid" meant there),
    // then counted on from the last.
    statements << QStringLiteral(
        "DO $$ DECLARE t regclass; next bigint; BEGIN "
        "FOR t IN SELECT c.oid FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
        "AND c.relkind = 'r' AND NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid "
        "AND a.attname = 'rowid' AND NOT a.attisdropped) LOOP "
        "EXECUTE format('ALTER TABLE %1$s ADD COLUMN rowid bigint', t); "
        "EXECUTE format('UPDATE %1$s AS r SET rowid = n.number FROM (SELECT ctid AS place, "
        "row_number() OVER (ORDER BY ctid) AS number FROM %1$s) AS n WHERE r.ctid = n.place', t); "
        "EXECUTE format('SELECT count(*) + 1 FROM %1$s', t) INTO next; "
        "EXECUTE format('ALTER TABLE %1$s ALTER COLUMN rowid SET NOT NULL, "
        "ALTER COLUMN rowid ADD GENERATED ALWAYS AS IDENTITY (START WITH %2$s)', t, next); "
        "END LOOP; END $$");
    return statements;
}

QStringList SearchIndexStatements()
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {};
    // Out of the tables' schema, in the one of the server functions the
    // programs put last on their path, so that the extension's functions and
    // operators change nothing for anyone else's statements there. The
    // extension is a trusted one: the database's owner, or any role that may
    // create in the database, makes it without being a superuser.
    return {
        QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm') THEN "
                       "CREATE SCHEMA IF NOT EXISTS %1; CREATE EXTENSION pg_trgm SCHEMA %1; END IF; "
                       "EXCEPTION WHEN insufficient_privilege OR undefined_file OR feature_not_supported THEN NULL; "
                       "END $$")
            .arg(QLatin1String(kSupportSchema)),
        // Wherever the extension is: an administrator may have made it in
        // another schema.
        QStringLiteral("DO $$ DECLARE s text; BEGIN SELECT n.nspname INTO s FROM pg_extension e JOIN pg_namespace n "
                       "ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'; IF s IS NOT NULL THEN "
                       "EXECUTE format('CREATE INDEX IF NOT EXISTS objekt_beskrivning_trigram ON objekt USING gin "
                       "(beskrivning %I.gin_trgm_ops)', s); END IF; END $$"),
    };
}

bool ChunkedSearchPays() { return currentEngine() == SqlEngine::Sqlite; }

QList<UniqueKey> UniqueKeys()
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {};
    return {
        {QStringLiteral("SELECT string_agg(namn, ' / ' ORDER BY namn) FROM auktion WHERE namn IS NOT NULL "
                        "GROUP BY upper(namn) HAVING count(*) > 1 ORDER BY 1"),
         QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS klubbix_auktion_namn ON auktion (upper(namn))"),
         QStringLiteral("Flera auktioner har samma namn (stora och små bokstäver räknas lika). Ge dem olika namn "
                        "först:")},
        {QStringLiteral("SELECT kundnr::text FROM kund WHERE kundnr IS NOT NULL GROUP BY kundnr HAVING count(*) > 1 "
                        "ORDER BY kundnr"),
         QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS klubbix_kund_kundnr ON kund (kundnr)"),
         QStringLiteral("Flera kunder har samma kundnummer. Ge dem olika nummer först:")},
    };
}

bool IsUniqueKeyRefusal(const QSqlQuery &failed)
{
    // The server's SQLSTATE for a value a unique index holds already.
    return currentEngine() == SqlEngine::Server && OdbcStatementState(failed) == QLatin1String("23505");
}

QString EngineSupportPresentStatement()
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {};
    // Our schema's functions, the unique keys, and no table without its row
    // number.
    return QStringLiteral("SELECT (SELECT count(DISTINCT p.proname) FROM pg_proc p JOIN pg_namespace n ON n.oid = "
                          "p.pronamespace WHERE p.proname IN ('klubbix_count_change', '%2') AND n.nspname = '%1') = 2 "
                          "AND to_regclass('klubbix_auktion_namn') IS NOT NULL AND to_regclass('klubbix_kund_kundnr') "
                          "IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_class c "
                          "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r' AND NOT EXISTS "
                          "(SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'rowid' AND NOT "
                          "a.attisdropped))")
        .arg(QLatin1String(kSupportSchema), QLatin1String(kIntegerOfText));
}

QString AddRowNumberStatement(const QString &table)
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {};
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN rowid bigint GENERATED ALWAYS AS IDENTITY").arg(quotedName(table));
}

QString TableNamesStatement()
{
    return currentEngine() == SqlEngine::Sqlite
               ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")
               : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                "current_schema() AND table_type = 'BASE TABLE'");
}

QString AllServerTablesStatement()
{
    if (currentEngine() == SqlEngine::Sqlite)
        return {};
    return QStringLiteral("SELECT CASE WHEN n.oid = current_schema()::regnamespace THEN c.relname "
                          "ELSE n.nspname || '.' || c.relname END FROM pg_class c JOIN pg_namespace n ON "
                          "n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN "
                          "('pg_catalog', 'information_schema', '%1') AND left(n.nspname, 3) <> 'pg_' ORDER BY 1")
        .arg(QLatin1String(kSupportSchema));
}

QString ColumnNamesStatement()
{
    return currentEngine() == SqlEngine::Sqlite
               ? QStringLiteral("SELECT name FROM pragma_table_info(?)")
               : QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                "current_schema() AND table_name = ? ORDER BY ordinal_position");
}

QString DatabaseSizeStatement()
{
    return currentEngine() == SqlEngine::Sqlite ? QString()
                                                : QStringLiteral("SELECT pg_database_size(current_database())");
}

QString OtherConnectionsStatement()
{
    // Client sessions only: the server's own workers (autovacuum) are no one.
    return currentEngine() == SqlEngine::Sqlite
               ? QString()
               : QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                "pid <> pg_backend_pid() AND backend_type = 'client backend'");
}

QString CompactTablesStatement(const QStringList &tables)
{
    if (currentEngine() == SqlEngine::Sqlite || tables.isEmpty())
        return {};
    QStringList names;
    for (const QString &table : tables)
        names << quotedName(table);
    return QStringLiteral("VACUUM (ANALYZE) ") + names.join(QStringLiteral(", "));
}

QString EngineVersionStatement()
{
    return currentEngine() == SqlEngine::Sqlite ? QStringLiteral("SELECT sqlite_version()")
                                                : QStringLiteral("SHOW server_version");
}

QString ColumnType(const QString &sqliteType, int size)
{
    const QString type = sqliteType.toUpper();
    if (currentEngine() == SqlEngine::Sqlite)
        return size > 0 ? QStringLiteral("%1(%2)").arg(type).arg(size) : type;
    if (type == QLatin1String("INTEGER"))
        return QStringLiteral("bigint");
    if (type == QLatin1String("REAL"))
        return QStringLiteral("double precision");
    return size > 0 ? QStringLiteral("varchar(%1)").arg(size) : QStringLiteral("text");
}
