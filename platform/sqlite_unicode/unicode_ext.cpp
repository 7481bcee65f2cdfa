// SQLite extension loaded by the data source on every connection. The
// programs compare names and descriptions the way the old database engine did:
// without regard to letter case, å ä ö included, whatever the process locale.
// SQLite's own upper(), lower() and LIKE fold only ASCII, so we replace them.
// It also joins the values of a list row into one text (list_row).

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <QList>
#include <QString>

#include <memory>
#include <vector>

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

// Decodes UTF-8 into case-folded code points. Malformed bytes stand for
// themselves, so nothing is ever dropped from a comparison.
void foldUtf8(sqlite3_value *value, std::vector<char32_t> &out)
{
    // Text first, then its length: the order SQLite asks for.
    const unsigned char *bytes = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    out.clear();
    out.reserve(size_t(size));
    for (int i = 0; i < size;) {
        const unsigned char b = bytes[i];
        char32_t cp = b;
        int length = 1;
        if (b >= 0xC0 && b < 0xE0 && i + 1 < size) {
            cp = char32_t(b & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            length = 2;
        } else if (b >= 0xE0 && b < 0xF0 && i + 2 < size) {
            cp = char32_t(b & 0x0F) << 12 | char32_t(bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
            length = 3;
        } else if (b >= 0xF0 && i + 3 < size) {
            cp = char32_t(b & 0x07) << 18 | char32_t(bytes[i + 1] & 0x3F) << 12 |
                 char32_t(bytes[i + 2] & 0x3F) << 6 | (bytes[i + 3] & 0x3F);
            length = 4;
        }
        out.push_back(cp < 0x80 ? char32_t(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp)
                                : char32_t(QChar::toCaseFolded(uint(cp))));
        i += length;
    }
}

// Matches folded code points: '%' any run, '_' one, `escape` makes the next
// pattern character literal.
bool likeMatch(const std::vector<char32_t> &pattern, size_t p, const std::vector<char32_t> &text, size_t t,
               char32_t escape)
{
    while (p < pattern.size()) {
        const char32_t c = pattern[p];
        if (c == '%') {
            while (p < pattern.size() && pattern[p] == '%')
                ++p;
            if (p == pattern.size())
                return true;
            for (size_t start = t; start <= text.size(); ++start)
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
        char32_t literal = c;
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

void deletePattern(void *pattern) { delete static_cast<std::vector<char32_t> *>(pattern); }

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const QList<uint> e = textArg(argv[2]).toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = char32_t(QChar::toCaseFolded(e.first()));
    }
    // like(pattern, text): SQLite passes the pattern first. The pattern is
    // the same for every row of a statement, so it is folded once and kept.
    auto *pattern = static_cast<std::vector<char32_t> *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        auto folded = std::make_unique<std::vector<char32_t>>();
        foldUtf8(argv[0], *folded);
        pattern = folded.release();
        sqlite3_set_auxdata(context, 0, pattern, deletePattern);
        // SQLite may drop the kept copy at once; ask again for the live one.
        pattern = static_cast<std::vector<char32_t> *>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            std::vector<char32_t> once;
            foldUtf8(argv[0], once);
            thread_local std::vector<char32_t> text;
            foldUtf8(argv[1], text);
            sqlite3_result_int(context, likeMatch(once, 0, text, 0, escape) ? 1 : 0);
            return;
        }
    }
    thread_local std::vector<char32_t> text;
    foldUtf8(argv[1], text);
    sqlite3_result_int(context, likeMatch(*pattern, 0, text, 0, escape) ? 1 : 0);
}

// list_row(a, b, ...): one row of a list as one text, each value followed by
// the unit separator (character 31). A null gives the empty text, a number
// SQLite's text form of it, a blob its bytes. Every byte of a value is kept:
// the three a list cannot carry as they are go as two, the record separator
// (30, which joins rows) and then a letter: a NUL (which the ODBC driver
// takes for the end of the whole list) as 30 '0', a record separator as 30
// 'r' and a unit separator as 30 'u' (ListRows.h reads them back). A long
// list is read through ODBC, whose cost is per value fetched, and a row built
// here costs one allocation instead of the dozens an expression of replace()
// and || makes.
void listRowFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    constexpr char kRecordSeparator = 0x1e;
    constexpr char kUnitSeparator = 0x1f;
    sqlite3_int64 total = argc;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        // Text first, then its length: the order SQLite asks for.
        if (!sqlite3_value_text(argv[i])) {
            sqlite3_result_error_nomem(context);
            return;
        }
        // Room for every byte written as two.
        total += 2 * sqlite3_int64(sqlite3_value_bytes(argv[i]));
    }
    auto *out = static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(total) + 1));
    if (!out) {
        sqlite3_result_error_nomem(context);
        return;
    }
    char *end = out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL) {
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
            const int size = sqlite3_value_bytes(argv[i]);
            for (int b = 0; b < size; ++b) {
                const char c = bytes[b];
                if (static_cast<unsigned char>(c) <= kUnitSeparator && (c == 0 || c >= kRecordSeparator)) {
                    *end++ = kRecordSeparator;
                    *end++ = c == 0 ? '0' : c == kRecordSeparator ? 'r' : 'u';
                } else {
                    *end++ = c;
                }
            }
        }
        *end++ = kUnitSeparator;
    }
    *end = 0;
    sqlite3_result_text64(context, out, sqlite3_uint64(end - out), sqlite3_free, SQLITE_UTF8);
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
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "list_row", -1, flags, nullptr, listRowFunction, nullptr, nullptr);
    return rc;
}

// The driver calls the default entry point when LoadExt names only the file.
extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3 *db, char **error, const sqlite3_api_routines *api)
{
    return sqlite3_klubbixunicode_init(db, error, api);
}
