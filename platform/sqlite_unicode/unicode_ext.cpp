// SQLite extension loaded by the data source on every connection. The
// programs compare names and descriptions the way the old database engine did:
// without regard to letter case, å ä ö included, whatever the process locale.
// SQLite's own upper(), lower() and LIKE fold only ASCII, so we replace them.

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <QString>
#include <QList>

namespace {

QString textArg(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(value));
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

template <QString (QString::*Convert)() const &>
void caseFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, (textArg(argv[0]).*Convert)());
}

// Matches folded code points: '%' any run, '_' one, `escape` makes the next
// pattern character literal.
bool likeMatch(const QList<uint> &pattern, qsizetype p, const QList<uint> &text, qsizetype t, uint escape)
{
    while (p < pattern.size()) {
        const uint c = pattern[p];
        if (c == '%' ) {
            while (p < pattern.size() && pattern[p] == '%')
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype start = t; start <= text.size(); ++start)
                if (likeMatch(pattern, p, text, start, escape))
                    return true;
            return false;
        }
        if (t == text.size())
            return false;
        if (c == '_') {
            ++p;
            ++t;
            continue;
        }
        uint literal = c;
        if (escape != 0 && c == escape) {
            if (++p == pattern.size())
                return false;
            literal = pattern[p];
        }
        if (literal != text[t])
            return false;
        ++p;
        ++t;
    }
    return t == text.size();
}

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    uint escape = 0;
    if (argc == 3) {
        const QList<uint> e = textArg(argv[2]).toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.first();
    }
    // like(pattern, text): SQLite passes the pattern first.
    const QList<uint> pattern = textArg(argv[0]).toCaseFolded().toUcs4();
    const QList<uint> text = textArg(argv[1]).toCaseFolded().toUcs4();
    sqlite3_result_int(context, likeMatch(pattern, 0, text, 0, escape) ? 1 : 0);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
sqlite3_klubbixunicode_init(sqlite3 *db, char **, const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function(db, "upper", 1, flags, nullptr, caseFunction<&QString::toUpper>,
                                     nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "lower", 1, flags, nullptr, caseFunction<&QString::toLower>,
                                     nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    return rc;
}

// The driver calls the default entry point when LoadExt names only the file.
extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3 *db, char **error, const sqlite3_api_routines *api)
{
    return sqlite3_klubbixunicode_init(db, error, api);
}
