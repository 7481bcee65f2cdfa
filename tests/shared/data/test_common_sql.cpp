/*
 * Checks ReadCommonSql, which takes one statement in the shared SQL form and returns the server's
 * form of it, whether it writes, or a refusal text. serverForm_data pairs each input with the
 * exact server text and write flag expected. refused_data pairs each input with a fragment that
 * the refusal must contain. serverQuotedName checks the name-quoting helper on its own, and
 * schemaStatements passes every statement from three of Schema's lists through the reader, so a
 * schema statement that the reader refuses fails here. No database is opened; each row stands
 * alone.
 */
#include "shared/core/Schema.h"
#include "shared/data/CommonSql.h"

#include <QTest>

class CommonSqlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverForm_data()
    {
        QTest::addColumn<QString>("common");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("writes");
        // Every name is folded to lower case, whatever its alphabet (Ö to ö, Ё to ё), and put in
        // double quotes. Bracketed and already quoted names lose their old quoting, keywords
        // become lower case and each bound ? stays as it is.
        QTest::newRow("names folded and quoted, any alphabet")
            << "SELECT kundnr_KÖP, \"Återköp\", [ObjektNr], Ärende, _x1, Ёлка FROM objekt WHERE auktionsnamn = ?"
            << "select \"kundnr_köp\", \"återköp\", \"objektnr\", \"ärende\", \"_x1\", \"ёлка\" from \"objekt\" "
               "where \"auktionsnamn\" = ?"
            << false;
        // A doubled quote inside a quoted name stays doubled. A quote inside brackets is doubled
        // once the name moves into double quotes, so [c"D] becomes "c""d".
        QTest::newRow("quotes inside quoted names") << "SELECT \"a\"\"B\", [c\"D] FROM t"
                                                    << "select \"a\"\"b\", \"c\"\"d\" from \"t\"" << false;
        QTest::newRow("names in capitals as the schema stores them")
            << "INSERT INTO TELEFON_BUD (KUNDNR, NOTERING) VALUES (?, ?)"
            << "insert into \"telefon_bud\" (\"kundnr\", \"notering\") values (?, ?)" << true;
        // The name a WITH defines and its column list are quoted like table and column names.
        QTest::newRow("a named subquery")
            << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT i FROM n"
            << "with recursive \"n\"(\"i\") as (select 1 union all select \"i\" + 1 from \"n\" where \"i\" < ?) "
               "select \"i\" from \"n\""
            << false;
        // The contents of a text literal pass through unchanged, even a comment marker, parameter,
        // bracket, backtick or keyword that the reader would refuse or rewrite outside a text.
        QTest::newRow("texts untouched") << "SELECT 'Å''s \"X\" [y] -- /* ; ? :n $1 `b` KUNDNR select' FROM t"
                                         << "select 'Å''s \"X\" [y] -- /* ; ? :n $1 `b` KUNDNR select' from \"t\""
                                         << false;
        // Some functions are renamed: group_concat to string_agg, char to chr, ifnull to coalesce,
        // instr to strpos. Others are only lower-cased, and the blank in "Max (z)" is kept.
        QTest::newRow("functions by the server's names")
            << "SELECT group_concat(x, char(30)), ifnull(y, ''), instr(a, 'b'), COUNT(*), Max (z), SUM(n) FROM t"
            << "select string_agg(\"x\", chr(30)), coalesce(\"y\", ''), strpos(\"a\", 'b'), count(*), max (\"z\"), "
               "sum(\"n\") from \"t\""
            << false;
        // typeof, quote and unicode keep their names; the expected output leaves them unchanged.
        QTest::newRow("functions the upgrade makes")
            << "SELECT CASE WHEN typeof(a) = 'integer' THEN quote(a) ELSE unicode(b) END FROM t"
            << "select case when typeof(\"a\") = 'integer' then quote(\"a\") else unicode(\"b\") end from \"t\""
            << false;
        // LIKE becomes ilike, and an ESCAPE the statement gives is kept as written.
        QTest::newRow("like with its escape character")
            << "SELECT a FROM t WHERE upper(a) LIKE ? ESCAPE '\\'"
            << "select \"a\" from \"t\" where upper(\"a\") ilike ? escape '\\'" << false;
        // Without an ESCAPE, escape '' is added right after the pattern. "NOT LIKE?\t" shows a
        // blank inserted before the ? and the tab kept after the added clause; the two blanks in
        // "LIKE  ?" stay.
        QTest::newRow("like of a bound pattern, not like")
            << "SELECT a FROM t WHERE a LIKE ? AND b NOT LIKE?\tAND c LIKE  ? ESCAPE '!'"
            << "select \"a\" from \"t\" where \"a\" ilike ? escape '' and \"b\" not ilike ? escape ''\tand \"c\" "
               "ilike  ? escape '!'"
            << false;
        QTest::newRow("like of a text, a backslash plain")
            << "SELECT a FROM t WHERE a LIKE 'x%' OR a LIKE 'a\\_%'"
            << "select \"a\" from \"t\" where \"a\" ilike 'x%' escape '' or \"a\" ilike 'a\\_%' escape ''" << false;
        // A pattern made of values joined by || is wrapped in parentheses so that the escape
        // clause applies to the whole joined value; the given ESCAPE '!' follows the closing
        // parenthesis.
        QTest::newRow("like of values joined by ||")
            << "SELECT a FROM t WHERE a LIKE ? || '%' AND b LIKE '%' || lower(?) || t.c ESCAPE '!' ORDER BY a"
            << "select \"a\" from \"t\" where \"a\" ilike (? || '%') escape '' and \"b\" ilike ('%' || lower(?) || "
               "\"t\".\"c\") escape '!' order by \"a\""
            << false;
        // A function call or a cast as the pattern is wrapped in parentheses too, also inside a
        // CASE.
        QTest::newRow("like of a function's value, in a case")
            << "SELECT CASE WHEN a NOT LIKE lower(?) THEN 1 END, b LIKE CAST(? AS TEXT) FROM t"
            << "select case when \"a\" not ilike (lower(?)) escape '' then 1 end, \"b\" ilike (cast(? as text)) escape "
               "'' "
               "from \"t\""
            << false;
        // LIMIT -1, with or without a blank after the minus, becomes limit all, both in a subquery
        // and at the end; the OFFSET after it is kept.
        QTest::newRow("no limit")
            << "SELECT a FROM (SELECT a FROM t LIMIT - 1) AS u ORDER BY a DESC LIMIT -1 OFFSET 5"
            << "select \"a\" from (select \"a\" from \"t\" limit all) as \"u\" order by \"a\" desc limit all offset 5"
            << false;
        // Any other limit is kept as written, including a bound offset.
        QTest::newRow("limits kept") << "SELECT a FROM t LIMIT 10 OFFSET ?"
                                     << "select \"a\" from \"t\" limit 10 offset ?" << false;
        // Casts to REAL and INTEGER become calls to klubbix_real and klubbix_integer; a cast to
        // TEXT stays a cast. The blanks inside the parentheses of "CAST( c AS TEXT )" are dropped.
        QTest::newRow("each cast")
            << "SELECT CAST(a AS REAL), CAST (b AS INTEGER), CAST( c AS TEXT ) FROM t"
            << "select klubbix_real(\"a\"), klubbix_integer(\"b\"), cast(\"c\" as text) from \"t\"" << false;
        // Nested casts are each rewritten in turn: the outer INTEGER cast's argument keeps the
        // inner TEXT cast, and CAST(CAST(b AS INTEGER) AS REAL) becomes two nested calls.
        QTest::newRow("nested casts")
            << "SELECT CAST(CAST(a AS TEXT) || 'x' AS INTEGER) FROM t WHERE CAST(CAST(b AS INTEGER) AS REAL) > 1"
            << "select klubbix_integer(cast(\"a\" as text) || 'x') from \"t\" where "
               "klubbix_real(klubbix_integer(\"b\")) > 1"
            << false;
        // The reader finds the cast's AS and closing parenthesis only outside texts, so the text
        // '1) AS INTEGER' is not taken for the cast's end.
        QTest::newRow("a cast's text holding its end")
            << "SELECT CAST( ifnull(a, '1) AS INTEGER') AS INTEGER ) FROM t ORDER BY CAST(c AS INTEGER)"
            << "select klubbix_integer(coalesce(\"a\", '1) AS INTEGER')) from \"t\" order by klubbix_integer(\"c\")"
            << false;
        // The AS of "max(n) AS m" lies one parenthesis deeper than the cast's own AS, so it stays
        // part of the subquery as an alias.
        QTest::newRow("AS inside a cast's parentheses")
            << "SELECT CAST((SELECT max(n) AS m FROM t) AS INTEGER)"
            << "select klubbix_integer((select max(\"n\") as \"m\" from \"t\"))" << false;
        // rowid is quoted like any other column name.
        QTest::newRow("rowid is a name") << "SELECT rowid FROM t WHERE (a, rowid) > (?, ?)"
                                         << "select \"rowid\" from \"t\" where (\"a\", \"rowid\") > (?, ?)" << false;
        QTest::newRow("index on a table's columns")
            << "CREATE INDEX IF NOT EXISTS objekt_köpare ON objekt (kundnr_köp, auktionsnamn)"
            << "create index if not exists \"objekt_köpare\" on \"objekt\" (\"kundnr_köp\", \"auktionsnamn\")" << false;
        QTest::newRow("index on a function")
            << "CREATE UNIQUE INDEX a_namn ON auktion(upper(namn))"
            << "create unique index \"a_namn\" on \"auktion\"(upper(\"namn\"))" << false;
        // The write flag is true for INSERT, UPDATE and DELETE rows and false for SELECT and
        // CREATE INDEX rows.
        QTest::newRow("insert") << "INSERT INTO t (a, b) VALUES (?, ?), (?, 'x')"
                                << "insert into \"t\" (\"a\", \"b\") values (?, ?), (?, 'x')" << true;
        QTest::newRow("insert, columns right after the table") << "INSERT INTO kund(kundnr) VALUES (?)"
                                                               << "insert into \"kund\"(\"kundnr\") values (?)" << true;
        QTest::newRow("update") << "UPDATE t SET a = a + 1 WHERE b IS NOT NULL"
                                << "update \"t\" set \"a\" = \"a\" + 1 where \"b\" is not null" << true;
        // The leading newline and blank are kept, and the statement still counts as a write.
        QTest::newRow("delete") << "\n DELETE FROM t WHERE a IN (SELECT b FROM u)"
                                << "\n delete from \"t\" where \"a\" in (select \"b\" from \"u\")" << true;
        // A write is recognised after a WITH clause, not only at the start of the statement.
        QTest::newRow("a write after WITH")
            << "WITH d AS (SELECT b FROM u) DELETE FROM t WHERE a IN (SELECT b FROM d)"
            << "with \"d\" as (select \"b\" from \"u\") delete from \"t\" where \"a\" in (select \"b\" from \"d\")"
            << true;
        QTest::newRow("an insert of what a WITH reads")
            << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO t (a) SELECT i "
               "FROM n"
            << "with recursive \"n\"(\"i\") as (select 1 union all select \"i\" + 1 from \"n\" where \"i\" < ?) insert "
               "into \"t\" (\"a\") select \"i\" from \"n\""
            << true;
        // Table aliases are quoted like names, and k.* keeps its star unquoted.
        QTest::newRow("qualified names, join")
            << "SELECT o.objektnr, k.* FROM objekt o JOIN kund k ON k.kundnr = o.kundnr_köp AND upper(k.x) = ?"
            << "select \"o\".\"objektnr\", \"k\".* from \"objekt\" \"o\" join \"kund\" \"k\" on \"k\".\"kundnr\" = "
               "\"o\".\"kundnr_köp\" and upper(\"k\".\"x\") = ?"
            << false;
        // Numbers keep their written form, the capital E of 2E-4 included; operators pass through
        // as they are.
        QTest::newRow("numbers and symbols")
            << "SELECT 1.5e3, 2E-4, 7, 0.25, 3., a % 2, a || b, a <> b, a != b, a <= b, a >= b, -a * b / 2 FROM t"
            << "select 1.5e3, 2E-4, 7, 0.25, 3., \"a\" % 2, \"a\" || \"b\", \"a\" <> \"b\", \"a\" != \"b\", "
               "\"a\" <= \"b\", \"a\" >= \"b\", -\"a\" * \"b\" / 2 from \"t\""
            << false;
        // The tabs, carriage return and runs of blanks between words are kept exactly.
        QTest::newRow("blanks kept") << "SELECT\ta,\r\n  b   FROM t"
                                     << "select\t\"a\",\r\n  \"b\"   from \"t\"" << false;
    }
    // The refusal is checked first so that a failing row prints the reader's reason instead of a
    // bare mismatch.
    void serverForm()
    {
        QFETCH(QString, common);
        QFETCH(QString, server);
        QFETCH(bool, writes);
        const CommonSqlReading reading = ReadCommonSql(common);
        QVERIFY2(reading.refusal.isEmpty(), qPrintable(reading.refusal));
        QCOMPARE(reading.serverForm, server);
        QCOMPARE(reading.writes, writes);
    }

    // The reason column is only a fragment, matched with contains, so rows can pin just the word,
    // the position or the quoted rest.
    void refused_data()
    {
        QTest::addColumn<QString>("common");
        QTest::addColumn<QString>("reason");
        // Positions count characters from zero: "--" starts at 9 in "SELECT a -- ", and the rest
        // of the statement is quoted with its newline shown as a blank.
        QTest::newRow("line comment") << "SELECT a -- the buyer's objects\nFROM t"
                                      << "comment -- at 9: -- the buyer's objects FROM t";
        QTest::newRow("block comment") << "SELECT a /* the buyer's */ FROM t"
                                       << "comment /* */";
        QTest::newRow("blob literal") << "SELECT a FROM t WHERE b = x'00'"
                                      << "blob literal";
        QTest::newRow("backtick") << "SELECT `a` FROM t"
                                  << "backtick";
        QTest::newRow("named parameter") << "SELECT a FROM t WHERE b = :namn"
                                         << ":name parameter";
        QTest::newRow("server cast") << "SELECT a::text FROM t"
                                     << "::";
        QTest::newRow("server parameter") << "SELECT a FROM t WHERE b = $1"
                                          << "$ (the server's";
        // A $ joined to a name is refused on its own terms, and 8 is its offset in "SELECT a$b".
        QTest::newRow("$ in a word") << "SELECT a$b FROM t"
                                     << "$ inside a name at 8";
        QTest::newRow("numbered parameter") << "SELECT a FROM t WHERE b = ?1"
                                            << "numbered parameter";
        QTest::newRow("two statements") << "DELETE FROM t; DROP TABLE t"
                                        << "; (one statement";
        QTest::newRow("==") << "SELECT a FROM t WHERE b == 1"
                            << "== (write =)";
        QTest::newRow("! alone") << "SELECT a FROM t WHERE !b"
                                 << "! (write NOT";
        QTest::newRow("| alone") << "SELECT a | b FROM t"
                                 << "| alone";
        QTest::newRow("@") << "SELECT a FROM t WHERE b = @b"
                           << "@ (write ?)";
        QTest::newRow("backslash") << "SELECT a FROM t WHERE b = \\"
                                   << "\\ outside a text";
        QTest::newRow("unknown character") << QString::fromUtf8("SELECT a\u00a0FROM t") << "unknown character U+00A0";
        // An unknown capital word is reported with its offset (7) and the rest of the statement
        // after it.
        QTest::newRow("unknown keyword") << "SELECT KUNDNUMMER FROM kund"
                                         << "unknown keyword KUNDNUMMER at 7: KUNDNUMMER FROM kund";
        // A capital word that is not a known keyword is refused as an unknown keyword whether or
        // not a parenthesis follows; COUNT is accepted only when called, as in the function row
        // above.
        QTest::newRow("keyword in capitals called, not a function") << "SELECT IIF(a, 1, 2) FROM t"
                                                                    << "unknown keyword IIF";
        QTest::newRow("function written in capitals, not called") << "SELECT COUNT FROM t"
                                                                  << "unknown keyword COUNT";
        // An unknown call written in lower case is reported as an unknown function instead.
        QTest::newRow("unknown function") << "SELECT printf('%d', a) FROM t"
                                          << "unknown function printf";
        // A keyword in lower case is refused; the message tells the writer to use capitals or to
        // quote the word as a name, and "from" is at 9.
        QTest::newRow("keyword in lower case")
            << "SELECT a from t"
            << "keyword in lower case: write it in capitals, or a name in quotes at 9";
        // Type words follow the same rule as keywords: "as" and "Integer" are refused.
        QTest::newRow("type in lower case") << "SELECT CAST(a as  Integer) FROM t"
                                            << "keyword in lower case: write it in capitals";
        // REAL and TEXT are accepted only inside a CAST, so a column type in CREATE TABLE is
        // refused too.
        QTest::newRow("REAL outside a cast") << "SELECT a FROM t WHERE typeof(a) = REAL"
                                             << "REAL outside CAST";
        QTest::newRow("type of a column") << "CREATE TABLE t (a TEXT(20))"
                                          << "TEXT outside CAST";
        QTest::newRow("cast without a type") << "SELECT CAST(a) FROM t"
                                             << "CAST without AS INTEGER, REAL or TEXT";
        // NUMERIC is not a known keyword at all, so it fails before the cast's type check.
        QTest::newRow("cast to another type") << "SELECT CAST(a AS NUMERIC) FROM t"
                                              << "unknown keyword NUMERIC";
        QTest::newRow("cast not closed") << "SELECT CAST(a AS INTEGER FROM t"
                                         << "CAST without its closing parenthesis";
        QTest::newRow("cast without an expression") << "SELECT CAST( AS TEXT) FROM t"
                                                    << "CAST without an expression";
        // A pattern followed by an operator that the engines read apart is refused, and the
        // position given is that of LIKE (24).
        QTest::newRow("like of a sum") << "SELECT a FROM t WHERE a LIKE ? + 1"
                                       << "LIKE pattern followed by what the engines read apart at 24";
        QTest::newRow("like compared") << "SELECT a FROM t WHERE a LIKE ? || b = c"
                                       << "LIKE pattern followed by what the engines read apart";
        // The pattern must start with a value: a minus sign, the end of the statement and a
        // dangling || are all refused.
        QTest::newRow("like of a negative value") << "SELECT a FROM t WHERE a LIKE -?"
                                                  << "LIKE pattern not a value";
        QTest::newRow("like of nothing") << "SELECT a FROM t WHERE a LIKE"
                                         << "LIKE pattern not a value";
        QTest::newRow("like of values ending in ||") << "SELECT a FROM t WHERE a LIKE ? || "
                                                     << "LIKE pattern not a value";
        // The position of an unterminated text is that of its opening quote (7); the doubled quote
        // inside does not end it.
        QTest::newRow("unterminated text") << "SELECT 'it''s FROM t"
                                           << "unterminated text at 7";
        QTest::newRow("unterminated name") << "SELECT \"a FROM t"
                                           << "unterminated quoted name";
        QTest::newRow("unterminated bracket") << "SELECT [a FROM t"
                                              << "unterminated quoted name";
        QTest::newRow("empty name") << "SELECT [] FROM t"
                                    << "empty quoted name";
        // Digits followed directly by a letter are refused, which also refuses hexadecimal
        // literals.
        QTest::newRow("number with letters") << "SELECT 12abc FROM t"
                                             << "number followed by a letter";
        QTest::newRow("hexadecimal number") << "SELECT 0x1F FROM t"
                                            << "number followed by a letter";
        // Only blanks and line ends count as an empty statement.
        QTest::newRow("empty") << " \r\n"
                               << "empty statement";
    }
    // A refused statement also yields no server form.
    void refused()
    {
        QFETCH(QString, common);
        QFETCH(QString, reason);
        const CommonSqlReading reading = ReadCommonSql(common);
        QVERIFY2(reading.refusal.contains(reason), qPrintable(reading.refusal));
        QVERIFY(reading.serverForm.isEmpty());
    }

    // ServerQuotedName lower-cases letters outside ASCII too (Å to å) and doubles a quote inside
    // the name.
    void serverQuotedName()
    {
        QCOMPARE(ServerQuotedName("KUNDNR_KÖP"), QString("\"kundnr_köp\""));
        QCOMPARE(ServerQuotedName("Å\"Ä"), QString("\"å\"\"ä\""));
        QCOMPARE(ServerQuotedName("inställningar"), QString("\"inställningar\""));
    }

    // The statements the upgrade runs on either engine: each must be read.
    void schemaStatements_data()
    {
        // Each row is named by the statement's own text, so a failure shows which schema statement
        // the reader refused.
        QTest::addColumn<QString>("statement");
        for (const auto &statements :
             {Schema::DeliveredIndexStatements(), Schema::UpgradeIndexStatements(), Schema::DeliveredRowStatements()})
            for (const char *statement : statements)
                QTest::newRow(statement) << QString::fromUtf8(statement);
    }
    // Only acceptance and a non-empty server form are checked here, not the exact server text.
    void schemaStatements()
    {
        QFETCH(QString, statement);
        const CommonSqlReading reading = ReadCommonSql(statement);
        QVERIFY2(reading.refusal.isEmpty(), qPrintable(reading.refusal));
        QVERIFY(!reading.serverForm.isEmpty());
    }
};

// The tests need no graphical application object, so the main function starts the test without
// one.
QTEST_GUILESS_MAIN(CommonSqlTest)
#include "test_common_sql.moc"
