#pragma once
// How the stores report a failure: a value, or the database error that kept
// it from being read or written. Windows show dbErrorText(result.error()).

#include <QSqlError>
#include <QString>

#include <optional>
#include <utility>

// The text a window shows for a database error: the driver's description,
// trimmed, or "Okänt databasfel" when the driver gave none. A connection to
// the database server that was cut, and a wait for another program's lock
// that ran out (on either engine), and a write the full disk of the database
// refused, each give one message in the user's language instead, whatever the
// driver said.
QString dbErrorText(const QSqlError &error);
// Why a database cannot be opened, in the user's language: a file that is
// no database (or a damaged one), a file another program keeps locked for
// the whole wait, a full disk; otherwise as dbErrorText, without Qt's note
// after the driver's words ("QODBC: Unable to connect"), which only says
// again, in English, that it failed.
QString dbReasonText(const QSqlError &error);

// The refusal of a text longer than its column holds, in the chosen language:
// "Texten är för lång för fältet <column> (högst <size> tecken)."
QString tooLongText(const QString &column, int size);

template <typename T>
class [[nodiscard]] DbResult
{
public:
    DbResult(T value) : value_(std::move(value)) {}
    DbResult(QSqlError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only on success.
    const T &value() const & { return *value_; }
    T &value() & { return *value_; }
    T &&value() && { return std::move(*value_); }
    const T &operator*() const & { return *value_; }
    T &operator*() & { return *value_; }
    const T *operator->() const { return &*value_; }
    T *operator->() { return &*value_; }

    // Only on failure.
    const QSqlError &error() const { return error_; }
    QString errorText() const { return dbErrorText(error_); }

private:
    std::optional<T> value_;
    QSqlError error_;
};

// A write that gives nothing back but whether it went through.
template <>
class [[nodiscard]] DbResult<void>
{
public:
    DbResult() = default;
    DbResult(QSqlError error) : ok_(false), error_(std::move(error)) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const QSqlError &error() const { return error_; }
    QString errorText() const { return dbErrorText(error_); }

private:
    bool ok_ = true;
    QSqlError error_;
};
