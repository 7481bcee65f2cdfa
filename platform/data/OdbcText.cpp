#include "platform/data/OdbcText.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <cstring>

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

std::optional<QByteArray> ReadWholeUtf8(const QSqlQuery &query, int column, QSqlError *error)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    const bool odbc = query.driver() && qstrcmp(query.driver()->metaObject()->className(), "QODBCDriver") == 0;
    if (!odbc || handle.metaType() != QMetaType::fromType<SQLHANDLE>()) {
        // Not an ODBC statement: Qt's own reading is all there is.
        const QVariant value = query.value(column);
        if (value.isNull())
            return QByteArray();
        const QByteArray bytes = value.toString().toUtf8();
        return bytes.isNull() ? QByteArray("", 0) : bytes;
    }
    const SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());

    // As UTF-8, the form SQLite keeps texts in: the driver copies the bytes
    // as they are, straight into the one array returned, which grows once
    // to the length the driver reports after the first piece.
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    qsizetype filled = 0;
    bool anyPiece = false;
    for (;;) {
        SQLLEN length = 0;
        const qsizetype room = bytes.size() - filled;
        const SQLRETURN result = SQLGetData(statement, SQLUSMALLINT(column + 1), SQL_C_CHAR, bytes.data() + filled,
                                            SQLLEN(room), &length);
        if (result == SQL_NO_DATA)
            break; // the whole text was read by the calls before
        if (!SQL_SUCCEEDED(result)) {
            if (error)
                *error = statementError(statement);
            return std::nullopt;
        }
        if (length == SQL_NULL_DATA)
            return QByteArray();
        anyPiece = true;
        // A piece fills the room less its terminating zero when more
        // follows; `length` is then what was left before this piece, or
        // unknown.
        const bool more = result == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || qsizetype(length) >= room);
        const qsizetype piece = more ? room - 1 : qsizetype(length);
        filled += piece;
        if (!more)
            break;
        const qsizetype left = length == SQL_NO_TOTAL ? bytes.size() * 2 : qsizetype(length) - piece;
        bytes.resize(filled + left + 1);
    }
    if (!anyPiece)
        return QByteArray();
    // Empty, not null: the value was there.
    bytes.truncate(filled);
    return bytes;
}
