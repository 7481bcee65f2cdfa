#include "platform/data/OdbcText.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

namespace {

// The driver's own description of the last failure on the statement.
QSqlError statementError(SQLHANDLE statement)
{
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, message, sizeof message,
                                     &length)))
        return QSqlError(QString(), QString(), QSqlError::StatementError);
    return QSqlError(QString::fromUtf8(reinterpret_cast<const char *>(message)), QString(),
                     QSqlError::StatementError, QString::number(native));
}

} // namespace

std::optional<QString> ReadWholeText(const QSqlQuery &query, int column, QSqlError *error)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    const bool odbc = query.driver() && qstrcmp(query.driver()->metaObject()->className(), "QODBCDriver") == 0;
    if (!odbc || handle.metaType() != QMetaType::fromType<SQLHANDLE>()) {
        // Not an ODBC statement: Qt's own reading is all there is.
        return query.value(column).toString();
    }
    const SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());

    // As UTF-8, the form SQLite keeps texts in: the driver copies the bytes
    // as they are, and they are decoded once at the end (a piece may end
    // inside a character).
    QByteArray bytes;
    std::vector<char> buffer(256 * 1024);
    bool anyPiece = false;
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN result = SQLGetData(statement, SQLUSMALLINT(column + 1), SQL_C_CHAR, buffer.data(),
                                            SQLLEN(buffer.size()), &length);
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
                          (length == SQL_NO_TOTAL || size_t(length) >= buffer.size());
        const size_t piece = more ? buffer.size() - 1 : size_t(length);
        bytes.append(buffer.data(), qsizetype(piece));
        if (!more)
            break;
        const size_t left = length == SQL_NO_TOTAL ? buffer.size() * 2 : size_t(length) - piece;
        buffer.assign(left + 1, 0);
    }
    if (!anyPiece)
        return QString();
    QString text = QString::fromUtf8(bytes);
    // Empty, not null: the value was there.
    return text.isNull() ? QString(u""_qs) : text;
}
