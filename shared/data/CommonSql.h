#pragma once
// The common form: the one way the programs write a statement. SQLite runs
// it as it stands; the server runs the form made from it here, by rule, so
// that a statement means the same on both engines or is refused on both
// (SQLite's tests included). A word's kind shows in how it is written:
// keywords in capitals, names with a lower-case letter, in quotes ("…" or
// […]) or as the schema stores them (the upgrade's columns in capitals),
// functions in either case followed by "(". Texts are '…', values are
// bound with a plain "?"; INTEGER, REAL and TEXT stand only in
// CAST(expression AS type). No comments, no blob literals, none of either
// engine's extras (::, :name, $1, backticks, ==), one statement without ";".
// Whatever the reader does not know is refused with the place it stands at.

#include <QString>

// What reading a statement written in the common form gives.
struct CommonSqlReading {
    // Empty when every token is one the form knows; otherwise what was not
    // understood and where ("unknown keyword FOO at 23: …", the place counted
    // in characters from 0, then the statement from there), for a developer.
    QString refusal;
    // The server's form of the statement; empty when refused.
    QString serverForm;
    // True when the statement holds INSERT, UPDATE or DELETE anywhere (after
    // a WITH too), so that it takes the write lock on the server.
    bool writes = false;
};

CommonSqlReading ReadCommonSql(const QString &sql);

// The server's functions that read a value as SQLite's CAST(x AS INTEGER)
// and CAST(x AS REAL) do, whatever its type (the upgrade makes them; see
// ServerDialect.cpp).
inline constexpr const char *kServerIntegerCast = "klubbix_integer";
inline constexpr const char *kServerRealCast = "klubbix_real";

// `name` quoted for a statement in the common form, whatever its letters: in
// brackets, which SQLite reads only as a name (in double quotes a name it
// does not know would silently be read as a text), or in double quotes when
// it holds a bracket itself. The one way the programs quote a name.
QString CommonName(const QString &name);
inline QString CommonName(const char *name)
{
    return CommonName(QString::fromUtf8(name));
}

// A name quoted as the server keeps it: folded to lower case (all letters,
// å ä ö too, since the server folds only ASCII) and in double quotes, a
// double quote inside doubled.
QString ServerQuotedName(const QString &name);
