/*
 * Keeps an SQLite file opened directly through the sqlite3 library, as a URI with immutable=1 when
 * read-only access is asked for. run and exec check ok() first, and every failure goes through
 * setFailure, which stores the extended error code with message()'s text in failure_.
 */
#include "shared/data/SqliteFile.h"

#include "shared/data/SqliteCopy.h"
#include "shared/data/modAccessHandler.h"

#include <QFile>

#include <sqlite3.h>

namespace connection {

SqliteFile::SqliteFile(const QString &path, int flags, Access access)
{
    QByteArray name = QFile::encodeName(path);
    if (access == Access::Immutable) {
        // Only a URI carries the parameter; the path's bytes are escaped in it.
        name = "file:" + name.toPercentEncoding("/") + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    // sqlite3_open_v2 can hand back a handle even when opening fails, so message() can still read
    // SQLite's reason from it.
    if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK)
        setFailure();
    else
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

// sqlite3_close accepts a null handle, so this also covers an open that gave none.
SqliteFile::~SqliteFile() { sqlite3_close(db_); }

bool SqliteFile::run(const char *sql, const QString &parameter, QString *firstValue)
{
    if (!ok())
        return false;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        setFailure();
        return false;
    }
    const QByteArray utf8 = parameter.toUtf8();
    // A null parameter binds nothing, which leaves a ? in sql as NULL.
    if (!parameter.isNull())
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && firstValue)
        *firstValue = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // Only the first row's first column is kept; the remaining rows are stepped through so the
    // statement reaches SQLITE_DONE.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        setFailure();
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

bool SqliteFile::exec(const QString &sql, QString *error)
{
    if (ok() && sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (ok())
        setFailure();
    if (error)
        *error = failure_.text + QStringLiteral(" (") + sql.left(80) + u')';
    return false;
}

QString SqliteFile::message() const
{
    return db_ ? SqliteFailureText(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)))
               : QStringLiteral("cannot open database");
}

void SqliteFile::setFailure()
{
    // With no handle there is no error code to read, so SQLITE_NOMEM is stored.
    failure_ = Failure{db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM, message()};
}

} // namespace connection
