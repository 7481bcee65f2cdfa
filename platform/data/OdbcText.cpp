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

    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16");
    QString text;
    std::vector<SQLWCHAR> buffer(64 * 1024);
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN result = SQLGetData(statement, SQLUSMALLINT(column + 1), SQL_C_WCHAR, buffer.data(),
                                            SQLLEN(buffer.size() * sizeof(SQLWCHAR)), &length);
        if (result == SQL_NO_DATA)
            return text; // the whole text was read by the calls before
        if (!SQL_SUCCEEDED(result)) {
            if (error)
                *error = statementError(statement);
            return std::nullopt;
        }
        if (length == SQL_NULL_DATA)
            return QString();
        // A piece fills the buffer less its terminating zero when more
        // follows; `length` is then what was left before this piece, or
        // unknown.
        const bool more = result == SQL_SUCCESS_WITH_INFO &&
                          (length == SQL_NO_TOTAL || size_t(length) >= buffer.size() * sizeof(SQLWCHAR));
        const size_t units = more ? buffer.size() - 1 : size_t(length) / sizeof(SQLWCHAR);
        if (text.isNull())
            text = QString(u""_qs);
        text.append(QStringView(reinterpret_cast<const char16_t *>(buffer.data()), qsizetype(units)));
        if (!more)
            return text;
        const size_t left = length == SQL_NO_TOTAL ? buffer.size() * 2 : size_t(length) / sizeof(SQLWCHAR) - units;
        buffer.assign(left + 1, 0);
    }
}
