#include "platform/data/OdbcText.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <vector>

namespace {

// The driver's own description of the last failure on the statement, taken
// in wide characters, which no locale can spoil.
QSqlError statementError(SQLHANDLE statement)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &native, message,
                                      SQL_MAX_MESSAGE_LENGTH, &length)))
        return QSqlError(QString(), QString(), QSqlError::StatementError);
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    const qsizetype size = qBound(SQLSMALLINT(0), length, SQLSMALLINT(SQL_MAX_MESSAGE_LENGTH - 1));
    return QSqlError(QString::fromUtf16(reinterpret_cast<const char16_t *>(message), size), QString(),
                     QSqlError::StatementError, QString::number(native));
}

} // namespace

std::optional<QString> ReadWholeText(const QSqlQuery &query, int column, QSqlError *error, OdbcTextForm form)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    const bool odbc = query.driver() && qstrcmp(query.driver()->metaObject()->className(), "QODBCDriver") == 0;
    if (!odbc || handle.metaType() != QMetaType::fromType<SQLHANDLE>()) {
        // Not an ODBC statement: Qt's own reading is all there is.
        return query.value(column).toString();
    }
    const SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());

    // The text's code units are gathered and decoded once at the end: a
    // piece may end inside a character. Lengths are in bytes; a piece that
    // fills the buffer leaves room for one terminating unit.
    const bool wide = form == OdbcTextForm::Wide;
    const SQLSMALLINT type = wide ? SQL_C_WCHAR : SQL_C_CHAR;
    const size_t unit = wide ? sizeof(SQLWCHAR) : 1;
    QByteArray bytes;
    std::vector<char> buffer(256 * 1024);
    bool anyPiece = false;
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN result =
            SQLGetData(statement, SQLUSMALLINT(column + 1), type, buffer.data(), SQLLEN(buffer.size()), &length);
        if (result == SQL_NO_DATA)
            break; // the whole text was read by the calls before
        if (!SQL_SUCCEEDED(result)) {
            if (error)
                *error = statementError(statement);
            return std::nullopt;
        }
        if (length == SQL_NULL_DATA)
            return QString();
        anyPiece = true;
        // A piece fills the buffer less its terminating zero when more
        // follows; `length` is then what was left before this piece, or
        // unknown.
        const bool more = result == SQL_SUCCESS_WITH_INFO &&
                          (length == SQL_NO_TOTAL || size_t(length) > buffer.size() - unit);
        const size_t piece = more ? buffer.size() - unit : size_t(length);
        bytes.append(buffer.data(), qsizetype(piece));
        if (!more)
            break;
        const size_t left = length == SQL_NO_TOTAL ? buffer.size() * 2 : size_t(length) - piece;
        buffer.assign(left + unit, 0);
    }
    if (!anyPiece)
        return QString();
    QString text = wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                             bytes.size() / qsizetype(sizeof(char16_t)))
                        : QString::fromUtf8(bytes);
    // Empty, not null: the value was there.
    return text.isNull() ? QString(u""_qs) : text;
}
