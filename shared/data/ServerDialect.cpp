// The server dialect (PostgreSQL): the common form read into the server's
// words, values bound as the server compares them as SQLite does, the write
// lock every writer takes, and what the upgrade makes on the server so that
// SQLite's functions and row numbers are there.

#include "shared/data/SqlDialect.h"

#include "platform/data/OdbcConnection.h"
#include "shared/core/modLang.h"
#include "shared/data/CommonSql.h"
#include "shared/data/DbResult.h"
#include "shared/data/Statement.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace {

// One fixed key for the write lock of every workstation.
constexpr const char *kWriteLockKey = "4715001";

// The server schema of our own that holds what the upgrade makes so that
// the server takes SQLite's statements: out of the way of anything else in
// the database, and apart from the tables' schema, so that the tables and
// the functions never trade places (a schema named as the role, as
// "klubbix" would be, would come first on the server's default search path).
constexpr const char *kSupportSchema = "klubbix_support";

// Where a server connection keeps what the cancel of its statement needs:
// the statement that cancels the session's, and the connection string of a
// new connection to the same server to run it on.
constexpr const char *kCancelProperty = "klubbixCancel";
constexpr const char *kCancelRouteProperty = "klubbixCancelRoute";

// The SQLSTATE `error` carries (failureOf); empty for an error that carries
// the driver's own number instead, or none.
QString sqlState(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code.size() != 5)
        return {};
    for (const QChar c : code)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return {};
    return code;
}

ServerWaits &serverWaits()
{
    static ServerWaits waits;
    return waits;
}

class ServerDialect final : public SqlDialect
{
public:
    SqlEngine engine() const override { return SqlEngine::Server; }

    // On the server a number, null or not, goes as its text: the server's
    // driver sends a number with its type, and the server has no comparison
    // of a text column with a number (SQLite converts); a text it types from
    // where the value stands.
    QVariant value(const QVariant &value) const override
    {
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
            return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                  : QVariant(QString::number(value.toLongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            // Shortest text that reads back as the same number.
            return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                  : QVariant(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        default: return value;
        }
    }
    QString quotedName(const QString &name) const override { return ServerQuotedName(name); }

    bool databaseIsAFile() const override { return false; }

    QString connectionAttributes() const override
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
        // lock first, ends like SQLite's; and a session that sits inside a
        // transaction without a word (its program stopped, its kernel still
        // answering the keepalives) is ended by the server, so that its locks
        // do not hold the other workstations.
        const ServerWaits &waits = serverWaits();
        const int silence = qMax(waits.silenceSeconds, 3);
        const int idle = silence / 3;
        const int interval = qMax(silence / 6, 1);
        attributes +=
            QStringLiteral(";pqopt={connect_timeout=%1 keepalives=1 keepalives_idle=%2 keepalives_interval=%3 "
                           "keepalives_count=4 tcp_user_timeout=%4 options='-c lock_timeout=%5 "
                           "-c idle_in_transaction_session_timeout=%6 "
                           "-c tcp_keepalives_idle=%2 -c tcp_keepalives_interval=%3 -c tcp_keepalives_count=4 "
                           "-c tcp_user_timeout=%4'}")
                .arg(waits.connectTimeOutSeconds())
                .arg(idle)
                .arg(interval)
                .arg(silence * 1000)
                .arg(waits.lockWaitMs)
                .arg(qMax(waits.idleInTransactionSeconds, 1) * 1000);
        return attributes;
    }

    // The statement's deadline: the lock wait and a margin, or long work's.
    // When it passes the session's statement is cancelled from a connection
    // of its own (the program's waits inside the driver), which the connect
    // time-out bounds; when the statement has not ended a second after that,
    // the connection is dropped.
    std::unique_ptr<StatementDeadline> watchStatement(const QSqlDriver *driver) const override
    {
        if (!driver || !driver->isOpen())
            return nullptr;
        const ServerWaits &waits = serverWaits();
        const std::chrono::milliseconds limit = LongServerWork::active()
            ? std::chrono::milliseconds(qint64(waits.longWorkSeconds) * 1000)
            : std::chrono::milliseconds(waits.lockWaitMs + waits.answerMarginMs);
        const std::chrono::milliseconds grace(waits.cancelGraceMs());
        return std::make_unique<StatementDeadline>(
            limit, grace, ConnectionSocketOf(driver),
            StatementCancel{driver->property(kCancelRouteProperty).toString(),
                            driver->property(kCancelProperty).toString()});
    }

    // The database and the connection speak UTF-8, the database's letter
    // rules know å, ä and ö, and the session finds SQLite's functions. Each
    // fault is said with its own cause and what mends it. The cancel of the
    // session's statement and the way to the server are noted for a
    // statement that does not end (watchStatement).
    QString connectionFault(const QSqlDatabase &db, const QString &) const override
    {
        // Nothing of an earlier connection's session.
        db.driver()->setProperty(kCancelProperty, QVariant());
        Statement query(db);
        if (!query.run(engineSql(QStringLiteral("SELECT current_setting('server_encoding'), "
                                                "current_setting('client_encoding'), upper('åäö'), datctype, "
                                                "pg_backend_pid() FROM pg_database "
                                                "WHERE datname = current_database()"))) ||
            !query.next())
            return dbErrorText(query.lastError());
        db.driver()->setProperty(kCancelProperty,
                                 QStringLiteral("SELECT pg_cancel_backend(%1)").arg(query.value(4).toLongLong()));
        // The connection's own connection string (DataSourceConnectionString).
        db.driver()->setProperty(kCancelRouteProperty, db.databaseName());
        const QString server = query.value(0).toString();
        const QString client = query.value(1).toString();
        if (server != QLatin1String("UTF8"))
            return Translate(QStringLiteral("Databasen på servern har teckenkodningen %1, inte UTF-8; svenska tecken "
                                            "skulle förvanskas. Skapa databasen med ENCODING 'UTF8'."))
                .arg(server);
        if (client != QLatin1String("UTF8"))
            return Translate(QStringLiteral("Förbindelsen med servern har teckenkodningen %1, inte UTF-8 (databasen "
                                            "är i UTF-8); svenska tecken skulle förvanskas. Ange drivrutinen "
                                            "PostgreSQL Unicode i datakällan och ingen annan teckenkodning för "
                                            "förbindelsen (client_encoding, PGCLIENTENCODING)."))
                .arg(client);
        if (query.value(2).toString() != QStringLiteral("ÅÄÖ"))
            return Translate(QStringLiteral("Databasen på servern har språkinställningen %1 (LC_CTYPE), där å, ä och ö "
                                            "inte blir Å, Ä och Ö med stor bokstav; sökningar skulle missa dem. Skapa "
                                            "databasen med LC_COLLATE och LC_CTYPE 'C.UTF-8' (createdb "
                                            "--locale=C.UTF-8 --template=template0)."))
                .arg(query.value(3).toString());
        if (!query.runEach(sessionStartStatements()))
            return dbErrorText(query.lastError());
        return {};
    }

    // The schema of our own that holds SQLite's functions is put at the end
    // of the search path, so that the programs' statements find them and
    // nobody else's SQL meets them; last, so that the tables stay in the
    // schema the role's own path names first.
    EngineSqlList sessionStartStatements() const override
    {
        return {engineSql(QStringLiteral("SELECT set_config('search_path', concat_ws(', ', "
                                         "nullif(current_setting('search_path'), ''), '%1'), false)")
                              .arg(QLatin1String(kSupportSchema)))};
    }

    // As wide characters, which the driver hands over whole whatever the
    // process's locale; it converts a narrow text into the locale's
    // character set and fails on å, ä and ö under a POSIX one.
    OdbcTextForm longTextForm() const override { return OdbcTextForm::Wide; }

    // With the SQLSTATE of the failure as its code: the server's and its
    // client library's words come in the language of the server's or the
    // workstation's locale, the SQLSTATE in none. The driver gives the
    // server's own SQLSTATE where the server reported the failure, and its
    // own where it found the failure itself (08S01 for a connection it lost).
    QSqlError failureOf(const QSqlQuery &failed) const override
    {
        const QSqlError failure = failed.lastError();
        const QString state = OdbcStatementState(failed);
        if (state.isEmpty())
            return failure;
        return QSqlError(failure.driverText(), failure.databaseText(), failure.type(), state);
    }

    bool isConnectionLost(const QSqlError &error) const override
    {
        // Class 08 is the connection's; the server ended the session (an
        // administrator, its own crash or shutdown, a session left idle inside
        // a transaction or idle too long).
        const QString state = sqlState(error);
        if (!state.isEmpty())
            return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
                state == QLatin1String("57P02") || state == QLatin1String("57P03") ||
                state == QLatin1String("25P03") || state == QLatin1String("57P05");
        // A failure that came with no SQLSTATE (not through a Statement): the
        // driver's own words, which no locale translates.
        static const char *const kLost[] = {
            "connection has been lost",
            "due to the connection lost",
            "connection dead",
        };
        const QString text = error.databaseText();
        return std::any_of(std::begin(kLost), std::end(kLost), [&text](const char *lost) {
            return text.contains(QLatin1String(lost), Qt::CaseInsensitive);
        });
    }

    // lock_not_available: the session's lock_timeout ended the wait.
    bool isLockWaitOver(const QSqlError &error) const override { return sqlState(error) == QLatin1String("55P03"); }

    // disk_full: a file of the database could not be made longer.
    bool isDiskFull(const QSqlError &error) const override { return sqlState(error) == QLatin1String("53100"); }
    // data_corrupted, index_corrupted, io_error.
    bool isDamaged(const QSqlError &error) const override
    {
        const QString state = sqlState(error);
        return state == QLatin1String("XX001") || state == QLatin1String("XX002") || state == QLatin1String("58030");
    }
    // undefined_table, undefined_column.
    bool isSchemaMissing(const QSqlError &error) const override
    {
        const QString state = sqlState(error);
        return state == QLatin1String("42P01") || state == QLatin1String("42703");
    }

    // unique_violation.
    bool isUniqueKeyRefusal(const QSqlError &failure) const override
    {
        return sqlState(failure) == QLatin1String("23505");
    }

    // A transaction that may write takes the write lock at its start, as
    // every writer does here: a writer that took it only at its first write
    // would hold the rows it wrote while it waits, and two such writers could
    // wait for each other.
    EngineSqlList beginStatements() const override { return beginWriteStatements(); }

    EngineSqlList beginWriteStatements() const override
    {
        // Every check-then-write of every workstation runs one at a time, as
        // SQLite's write lock makes them: the lock ends with the transaction,
        // or with the session of a workstation that died in it.
        return {engineSql(QStringLiteral("BEGIN")),
                engineSql(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(QLatin1String(kWriteLockKey)))};
    }

    EngineSqlList beginSnapshotStatements() const override
    {
        // Numbers as their shortest exact text: a copy keeps every double as
        // it is.
        return {engineSql(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")),
                engineSql(QStringLiteral("SET LOCAL extra_float_digits = 1"))};
    }

    // So that it takes the write lock first as every writer does here: a
    // test and a write in one statement ("insert unless the name is taken")
    // then see every other writer's work.
    bool writeTakesItsOwnTransaction() const override { return true; }

    EngineSql listRowsStatement(const QStringList &columns, const QString &from, QString *refusal) const override
    {
        // As list_row: null as the empty text, each value followed by the
        // unit separator, a separator inside a value as the record separator
        // and a letter (a text here holds no NUL). The aggregate takes the
        // rows in the order the inner statement sorted them (an aggregate
        // over a sorted subquery with no join keeps it). Each value and the
        // rows' source are read from the common form; only what joins them is
        // the server's own.
        QStringList values;
        for (const QString &column : columns) {
            const QString value = engineForm(column, refusal);
            if (value.isNull())
                return {};
            // Two replace() calls: the server's translate() costs twice as
            // much per value, a third of a long list's time. The record
            // separator first, since the second one writes it.
            values << QStringLiteral("replace(replace(coalesce((%1)::text, ''), chr(30), chr(30) || 'r'), chr(31), "
                                     "chr(30) || 'u')")
                          .arg(value);
        }
        values << QStringLiteral("''");
        // The rows' source read as the end of a statement: a FROM clause
        // alone is no statement.
        const QString head = QStringLiteral("SELECT 1 ");
        const QString rows = engineForm(head + QStringLiteral("FROM ") + from, refusal);
        if (rows.isNull())
            return {};
        return engineSql(QStringLiteral("SELECT count(*), string_agg(listed, chr(30) || chr(30)) FROM (SELECT "
                                        "concat_ws(chr(31), %1) AS listed %2) AS listed_rows")
                             .arg(values.join(QStringLiteral(", ")), rows.mid(head.size())));
    }

    EngineSql changeStampStatement() const override
    {
        return engineSql(QStringLiteral("SELECT stamp FROM klubbix_changes"));
    }

    // No: the trigram index (searchIndexStatements) finds every hit and
    // sorts them for any chunk, so the rest after the first chunk comes in
    // one statement.
    bool chunkedSearchPays() const override { return false; }

    EngineSql rowsAsJsonCursorStatement(const QString &cursor, const QString &table,
                                        const QStringList &columns) const override
    {
        QStringList names;
        for (const QString &column : columns)
            names << quotedName(column);
        return engineSql(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR SELECT json_build_array(%2)::text FROM %3 "
                                        "ORDER BY rowid")
                             .arg(cursor, names.join(QStringLiteral(", ")), quotedName(table)));
    }
    EngineSql fetchCursorStatement(const QString &cursor, int rows) const override
    {
        return engineSql(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(cursor));
    }
    EngineSql closeCursorStatement(const QString &cursor) const override
    {
        return engineSql(QStringLiteral("CLOSE %1").arg(cursor));
    }

    // Whole numbers stay 64-bit, REAL is double precision and a sized text
    // a varchar of that size.
    QString columnType(const QString &sqliteType, int size) const override
    {
        const QString type = sqliteType.toUpper();
        if (type == QLatin1String("INTEGER"))
            return QStringLiteral("bigint");
        if (type == QLatin1String("REAL"))
            return QStringLiteral("double precision");
        return size > 0 ? QStringLiteral("varchar(%1)").arg(size) : QStringLiteral("text");
    }

    // A counter row that statement triggers on `tables` bump once per
    // transaction for changeStampStatement; SQLite's typeof(), quote() of a
    // number, unicode(), LIKE of a whole number and CAST to a whole number
    // and to a real, in a schema of our own; and a row number for every table that
    // has none yet (a database of an earlier version), given in the order
    // the rows were stored. What an earlier version made in the tables' own
    // schema moves to ours.
    EngineSqlList engineSupportStatements(const QStringList &tables) const override
    {
        const QString schema = QLatin1String(kSupportSchema);
        const QString wholePartClamped =
            QStringLiteral("CASE WHEN v >= 9223372036854775807 THEN 9223372036854775807 WHEN v <= -9223372036854775808 "
                           "THEN -9223372036854775807 - 1 ELSE trunc(v)::bigint END");
        QStringList statements = {
            QStringLiteral("CREATE TABLE IF NOT EXISTS klubbix_changes (stamp bigint NOT NULL)"),
            QStringLiteral(
                "INSERT INTO klubbix_changes (stamp) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM klubbix_changes)"),
            // An earlier version made the functions below in the tables' schema,
            // where they changed how anyone's SQL there finds typeof(), quote()
            // and unicode(). They go (the number's ILIKE and the triggers with
            // the functions they call) and are made again in our own schema.
            QStringLiteral(
                "DO $$ DECLARE s text := quote_ident(current_schema()); BEGIN "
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
            QStringLiteral("SELECT set_config('search_path', '%1, ' || current_setting('search_path'), false)")
                .arg(schema),
            // Once per transaction, however many statements it runs (an import of
            // 10,000 rows changes the counter once): a setting of the transaction
            // tells that it counted already.
            QStringLiteral("CREATE OR REPLACE FUNCTION klubbix_count_change() RETURNS trigger LANGUAGE plpgsql AS "
                           "'BEGIN IF current_setting(''klubbix.counted'', true) IS DISTINCT FROM ''yes'' THEN "
                           "UPDATE klubbix_changes SET stamp = stamp + 1; "
                           "PERFORM set_config(''klubbix.counted'', ''yes'', true); END IF; RETURN NULL; END'"),
            // SQLite's typeof() for the statements that keep whole numbers
            // apart from texts in a column that may hold both there.
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION typeof(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS "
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
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION quote(v double precision) RETURNS text LANGUAGE sql IMMUTABLE AS "
                "'SELECT coalesce(v::text, ''NULL'')'"),
            // SQLite's CAST of a text to a whole number, which never fails: the
            // blanks in front (space, tab, line ends, vertical tab, form feed),
            // one sign and the digits that follow are read, the rest is left; no
            // digit is 0, and past the range of 64 bits the nearest end of it.
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION %1(v text) RETURNS bigint LANGUAGE sql IMMUTABLE AS "
                "'SELECT CASE WHEN digits IS NULL THEN NULL WHEN length(digits) > 19 THEN clamped "
                "WHEN digits::numeric > 9223372036854775807 THEN clamped ELSE (sign || digits)::bigint END "
                "FROM (SELECT part[1] AS sign, coalesce(nullif(ltrim(part[2], ''0''), ''''), ''0'') AS digits, "
                "CASE WHEN part[1] = ''-'' THEN -9223372036854775807 - 1 ELSE 9223372036854775807 END "
                "AS clamped FROM regexp_match(v, ''^[ \\t\\n\\v\\f\\r]*([-+]?)([0-9]*)'') AS part) AS text_read'")
                .arg(QLatin1String(kServerIntegerCast)),
            // Of a real (and of the server's exact numbers, such as a sum of
            // whole numbers): its whole part, past the range of 64 bits the
            // nearest end of it, where the server would round it or fail. A
            // whole number is itself; the server's other number types take the
            // nearest of these.
            QStringLiteral("CREATE OR REPLACE FUNCTION %1(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE "
                           "AS 'SELECT %2'")
                .arg(QLatin1String(kServerIntegerCast), wholePartClamped),
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION %1(v numeric) RETURNS bigint LANGUAGE sql IMMUTABLE AS 'SELECT %2'")
                .arg(QLatin1String(kServerIntegerCast), wholePartClamped),
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION %1(v bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS 'SELECT v'")
                .arg(QLatin1String(kServerIntegerCast)),
            // SQLite's CAST of a text to a real, which never fails either: after
            // the blanks in front, the longest beginning that reads as a number
            // (a sign, digits with a point, an exponent), 0 where none does;
            // beyond the range of a double the infinity of its sign, below its
            // smallest step 0. The number is read exactly first, so that a long
            // text of digits is rounded once, as SQLite rounds it. A number is
            // cast as the server casts it.
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION %1(v text) RETURNS double precision LANGUAGE sql IMMUTABLE AS "
                "'SELECT CASE WHEN v IS NULL THEN NULL WHEN mantissa = 0 OR magnitude < -325 THEN 0 "
                "WHEN magnitude > 308 THEN sign * ''Infinity''::double precision "
                "WHEN (mantissa || ''e'' || exponent)::numeric >= 1.797693134862315808e308 "
                "THEN sign * ''Infinity''::double precision "
                "WHEN (mantissa || ''e'' || exponent)::numeric < 2.4703282292062328e-324 THEN 0 "
                "ELSE sign * (mantissa || ''e'' || exponent)::numeric::double precision END "
                "FROM (SELECT sign, mantissa, exponent, floor(log(nullif(mantissa, 0))) + exponent AS magnitude "
                "FROM (SELECT CASE WHEN part[1] = ''-'' THEN -1 ELSE 1 END AS sign, "
                "(coalesce(nullif(part[2], ''''), ''0'') || ''.'' || coalesce(part[3], '''') || ''0'')::numeric "
                "AS mantissa, CASE WHEN part[5] IS NULL THEN 0 WHEN length(ltrim(part[5], ''0'')) > 6 "
                "THEN (part[4] || ''1000000'')::integer ELSE (part[4] || ''0'' || part[5])::integer END AS exponent "
                "FROM regexp_match(v, ''^[ \\t\\n\\v\\f\\r]*([-+]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([-+]?)([0-9]+))?'') "
                "AS part) AS text_read) AS number_read'")
                .arg(QLatin1String(kServerRealCast)),
            QStringLiteral("CREATE OR REPLACE FUNCTION %1(v double precision) RETURNS double precision LANGUAGE sql "
                           "IMMUTABLE AS 'SELECT v'")
                .arg(QLatin1String(kServerRealCast)),
            QStringLiteral("SELECT set_config('search_path', current_setting('klubbix.search_path'), false)"),
        };
        for (const QString &table : tables) {
            const QString name = quotedName(table);
            statements << QStringLiteral(
                              "CREATE OR REPLACE TRIGGER klubbix_changes AFTER INSERT OR UPDATE OR DELETE OR "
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
        return all(statements);
    }

    EngineSql engineSupportPresentStatement() const override
    {
        // Our schema's functions, each with every argument type it takes, the
        // unique keys, and no table without its row number.
        const QString integer = QLatin1String(kServerIntegerCast);
        const QString real = QLatin1String(kServerRealCast);
        const QStringList functions = {
            QStringLiteral("klubbix_count_change()"),       integer + QStringLiteral("(text)"),
            integer + QStringLiteral("(double precision)"), integer + QStringLiteral("(numeric)"),
            integer + QStringLiteral("(bigint)"),           real + QStringLiteral("(text)"),
            real + QStringLiteral("(double precision)")};
        QStringList present;
        for (const QString &function : functions)
            present
                << QStringLiteral("to_regprocedure('%1.%2') IS NOT NULL").arg(QLatin1String(kSupportSchema), function);
        return engineSql(
            QStringLiteral("SELECT %1 AND to_regclass('klubbix_auktion_namn') IS NOT NULL AND "
                           "to_regclass('klubbix_kund_kundnr') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_class c "
                           "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r' AND NOT EXISTS "
                           "(SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'rowid' AND NOT "
                           "a.attisdropped))")
                .arg(present.join(QStringLiteral(" AND "))));
    }

    // So that the object search's LIKE with a wildcard in front need not read
    // every description: a trigram index on the description, from the
    // server's own extension pg_trgm. A role that may not make the extension
    // (it lacks the right to create in the database, or the server lacks the
    // extension) leaves it unmade without failing, and the search then reads
    // every description as before; the index is made where the extension is
    // there, whoever made it.
    EngineSqlList searchIndexStatements() const override
    {
        // Out of the tables' schema, in the one of the server functions the
        // programs put last on their path, so that the extension's functions and
        // operators change nothing for anyone else's statements there. The
        // extension is a trusted one: the database's owner, or any role that may
        // create in the database, makes it without being a superuser.
        return all({
            QStringLiteral(
                "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm') THEN "
                "CREATE SCHEMA IF NOT EXISTS %1; CREATE EXTENSION pg_trgm SCHEMA %1; END IF; "
                "EXCEPTION WHEN insufficient_privilege OR undefined_file OR feature_not_supported THEN NULL; "
                "END $$")
                .arg(QLatin1String(kSupportSchema)),
            // Wherever the extension is: an administrator may have made it in
            // another schema.
            QStringLiteral(
                "DO $$ DECLARE s text; BEGIN SELECT n.nspname INTO s FROM pg_extension e JOIN pg_namespace n "
                "ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'; IF s IS NOT NULL THEN "
                "EXECUTE format('CREATE INDEX IF NOT EXISTS objekt_beskrivning_trigram ON objekt USING gin "
                "(beskrivning %I.gin_trgm_ops)', s); END IF; END $$"),
        });
    }

    // The auction's name as the programs compare it (letter case ignored)
    // and the customer number: a second line of defence behind the programs'
    // test under the write lock.
    QList<UniqueKey> uniqueKeys() const override
    {
        return {
            {engineSql(
                 QStringLiteral("SELECT string_agg(namn, ' / ' ORDER BY namn) FROM auktion WHERE namn IS NOT NULL "
                                "GROUP BY upper(namn) HAVING count(*) > 1 ORDER BY 1")),
             engineSql(
                 QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS klubbix_auktion_namn ON auktion (upper(namn))")),
             QStringLiteral("Flera auktioner har samma namn (stora och små bokstäver räknas lika). Ge dem olika namn "
                            "först:")},
            {engineSql(QStringLiteral(
                 "SELECT kundnr::text AS nummer FROM kund WHERE kundnr IS NOT NULL GROUP BY kundnr "
                 "HAVING count(*) > 1 ORDER BY kundnr")),
             engineSql(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS klubbix_kund_kundnr ON kund (kundnr)")),
             QStringLiteral("Flera kunder har samma kundnummer. Ge dem olika nummer först:")},
        };
    }

    // The row number every table has here never comes twice (an identity
    // column); the key is its unique index. A window finds the row it shows
    // by it, whatever the row's number has become, under the write lock, and
    // a save counts on one row at most.
    EngineSql rowKeyPresentStatement() const override
    {
        return engineSql(QStringLiteral(
            "SELECT EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND "
            "a.attnum = i.indkey[0] WHERE i.indrelid = to_regclass(quote_ident(current_schema()) || '.' || "
            "quote_ident(?)) AND i.indisunique AND i.indisvalid AND i.indnatts = 1 AND i.indpred IS NULL AND "
            "i.indexprs IS NULL AND a.attname = 'rowid')"));
    }
    // The index an earlier version made on the row number was not unique.
    EngineSqlList rowKeyStatements(const QString &table, const QStringList &, const QStringList &,
                                   QString *) const override
    {
        const QString index = QStringLiteral("klubbix_%1_rowid").arg(table.toLower());
        return all({QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_index WHERE indexrelid = to_regclass('%1') "
                                   "AND NOT indisunique) THEN DROP INDEX %2; END IF; END $$")
                        .arg(index, quotedName(index)),
                    QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (rowid)")
                        .arg(quotedName(index), quotedName(table))});
    }

    // A number given twice (the earlier index let an insert that gave the
    // number itself through): the rows by their auction and object number,
    // where the table has them, so that the house can tell a lot held twice.
    UniqueKey rowKeyUniqueness(const QString &table, const QStringList &columns) const override
    {
        const auto has = [&columns](const char *name) {
            return columns.contains(QLatin1String(name), Qt::CaseInsensitive);
        };
        const QString rows = has("auktionsnamn") && has("objektnr")
            ? QStringLiteral(" || ': ' || string_agg(coalesce(o.auktionsnamn, '') || ' ' || "
                             "coalesce(replace(o.objektnr::text, '.', ','), ''), ' / ' ORDER BY o.ctid)")
            : QString();
        return {engineSql(QStringLiteral("SELECT o.rowid::text%1 AS listed, o.rowid::text AS number FROM %2 o WHERE "
                                         "o.rowid IN (SELECT d.rowid FROM %2 d GROUP BY d.rowid HAVING count(*) > 1) "
                                         "GROUP BY o.rowid ORDER BY o.rowid")
                              .arg(rows, quotedName(table))),
                {},
                QStringLiteral("Flera rader i tabellen %1 har samma radnummer, som ska vara varje rads egen nyckel. "
                               "Ge dem nya radnummer först, till exempel med psql: UPDATE %1 SET rowid = DEFAULT "
                               "WHERE rowid IN (%2); Radnummer och rader:")};
    }

    EngineSql rowKeyHandedOutStatement() const override
    {
        return engineSql(QStringLiteral("SELECT pg_sequence_last_value(pg_get_serial_sequence(quote_ident(?), "
                                        "'rowid'))"));
    }
    // Marked as handed out (the sequence's least is 1), so that the greatest
    // is read back as such.
    EngineSqlList rowKeyCopyEndStatements(const QString &table, qint64 handedOut) const override
    {
        const QString name = quotedName(table);
        return all({QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), greatest(max(rowid), %2, 1)) "
                                   "FROM %3")
                        .arg(QString(name).replace(u'\'', QLatin1String("''")))
                        .arg(handedOut)
                        .arg(name)});
    }

    EngineSql analyzeTablesStatement(const QStringList &tables) const override
    {
        return tables.isEmpty() ? EngineSql() : engineSql(QStringLiteral("ANALYZE ") + quotedNames(tables));
    }

    EngineSql plannedRowsStatement(const QString &table) const override
    {
        return engineSql(
            QStringLiteral("SELECT reltuples::bigint FROM pg_class WHERE oid = '%1'::regclass").arg(quotedName(table)));
    }

    EngineSql compactTablesStatement(const QStringList &tables) const override
    {
        return tables.isEmpty() ? EngineSql() : engineSql(QStringLiteral("VACUUM (ANALYZE) ") + quotedNames(tables));
    }

    EngineSql tableNamesStatement() const override
    {
        return engineSql(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                        "current_schema() AND table_type = 'BASE TABLE'"));
    }

    // From the catalogue itself: the information schema lists only the
    // columns the role may use, so that a table could seem to lack columns it
    // has.
    EngineSql columnNamesStatement() const override
    {
        return engineSql(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = "
                                        "to_regclass(quote_ident(current_schema()) || '.' || quote_ident(?)) AND "
                                        "attnum > 0 AND NOT attisdropped ORDER BY attnum"));
    }

    EngineSql indexNamesStatement() const override
    {
        return engineSql(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"));
    }

    // In any schema but the server's own and ours (a name outside the schema
    // our tables are in as "schema.name").
    EngineSql otherSystemsTablesStatement() const override
    {
        return engineSql(
            QStringLiteral("SELECT CASE WHEN n.oid = current_schema()::regnamespace THEN c.relname "
                           "ELSE n.nspname || '.' || c.relname END FROM pg_class c JOIN pg_namespace n ON "
                           "n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN "
                           "('pg_catalog', 'information_schema', '%1') AND left(n.nspname, 3) <> 'pg_' ORDER BY 1")
                .arg(QLatin1String(kSupportSchema)));
    }

    EngineSql databaseSizeStatement() const override
    {
        return engineSql(QStringLiteral("SELECT pg_database_size(current_database())"));
    }

    // Every other client's session on the database, whatever role it logs
    // in as. A role that is neither a superuser nor a member of
    // pg_read_all_stats (the workstations' role) sees the session of another
    // role with its database and role, but not its kind (null): such a
    // session counts. The server's own workers (autovacuum) log in as no
    // role and are no one.
    EngineSql otherConnectionsStatement() const override
    {
        return engineSql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                        "pid <> pg_backend_pid() AND usesysid IS NOT NULL AND (backend_type = "
                                        "'client backend' OR backend_type IS NULL)"));
    }

    EngineSql versionStatement() const override { return engineSql(QStringLiteral("SHOW server_version")); }

protected:
    QString formOf(const QString &, const QString &serverForm) const override { return serverForm; }

    // The identity is made GENERATED ALWAYS: only an insert that says so
    // gives it values.
    QString rowKeyInsertForm(const QString &engineInsert) const override
    {
        const QString values = QStringLiteral(" VALUES ");
        const qsizetype at = engineInsert.indexOf(values, 0, Qt::CaseInsensitive);
        return at < 0 ? engineInsert
                      : engineInsert.left(at) + QStringLiteral(" overriding system value") + engineInsert.mid(at);
    }

    // The row number before the first row: SQLite's rowid, the order in
    // which the rows were added, which an update leaves as it is (a database
    // moved to the server keeps its file's order).
    EngineSqlList afterCreateTableStatements(const QString &table) const override
    {
        return {engineSql(QStringLiteral("ALTER TABLE %1 ADD COLUMN rowid bigint GENERATED ALWAYS AS IDENTITY")
                              .arg(quotedName(table)))};
    }

private:
    static EngineSqlList all(const QStringList &statements)
    {
        EngineSqlList out;
        out.reserve(statements.size());
        for (const QString &statement : statements)
            out << engineSql(statement);
        return out;
    }
    QString quotedNames(const QStringList &names) const
    {
        QStringList quoted;
        for (const QString &name : names)
            quoted << quotedName(name);
        return quoted.join(QStringLiteral(", "));
    }
};

} // namespace

void SetServerWaits(const ServerWaits &waits)
{
    serverWaits() = waits;
}
const SqlDialect &SqlDialect::Server()
{
    static const ServerDialect dialect;
    return dialect;
}
