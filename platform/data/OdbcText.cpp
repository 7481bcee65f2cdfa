#include "platform/data/OdbcText.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>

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

std::optional<QByteArray> ReadWholeTextUnits(const QSqlQuery &query, int column, QSqlError *error,
                                             OdbcTextForm form)
{
    const bool wide = form == OdbcTextForm::Wide;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    const bool odbc = query.driver() && qstrcmp(query.driver()->metaObject()->className(), "QODBCDriver") == 0;
    if (!odbc || handle.metaType() != QMetaType::fromType<SQLHANDLE>()) {
        // Not an ODBC statement: Qt's own reading is all there is.
        const QVariant value = query.value(column);
        if (value.isNull())
            return QByteArray();
        const QString text = value.toString();
        if (wide)
            return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
        const QByteArray bytes = text.toUtf8();
        return bytes.isNull() ? QByteArray("", 0) : bytes; // empty, not null
    }
    const SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());

    // The units go straight into the one array returned, which grows once to
    // the length the driver reports after the first piece. Lengths are in
    // bytes; a piece that fills the room leaves room for one terminating
    // unit.
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    const SQLSMALLINT type = wide ? SQL_C_WCHAR : SQL_C_CHAR;
    const qsizetype unit = wide ? qsizetype(sizeof(SQLWCHAR)) : 1;
    QByteArray units(256 * 1024, Qt::Uninitialized);
    qsizetype filled = 0;
    bool anyPiece = false;
    for (;;) {
        SQLLEN length = 0;
        const qsizetype room = units.size() - filled;
        const SQLRETURN result =
            SQLGetData(statement, SQLUSMALLINT(column + 1), type, units.data() + filled, SQLLEN(room), &length);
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
        // A piece fills the room less its terminating unit when more
        // follows; `length` is then what was left before this piece, or
        // unknown.
        const bool more =
            result == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || qsizetype(length) > room - unit);
        const qsizetype piece = more ? room - unit : qsizetype(length);
        filled += piece;
        if (!more)
            break;
        const qsizetype left = length == SQL_NO_TOTAL ? units.size() * 2 : qsizetype(length) - piece;
        units.resize(filled + left + unit);
    }
    if (!anyPiece)
        return QByteArray();
    // Empty, not null: the value was there.
    units.truncate(filled);
    return units;
}
