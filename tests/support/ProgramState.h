#pragma once
// Program-wide state between tests: one reset that every test's init() can
// call, and small guards that undo a temporary change on every way out of a
// test function, a failed comparison included.

#include <QString>

#include <utility>

// Puts back what a program has before it opens anything: no open auction or
// object, the settings record in memory empty (the schema version kept, as it
// belongs to the test's database), translation off in Swedish with an empty
// table and the main program's rule, the build's program folder, no program-end
// handler. The database connection, the object log and the message hook are
// left as they are: the test environment and the message fixture own them.
void ResetProgramState();

// Sets `variable` to `value` until the guard goes out of scope.
template <typename T>
class [[nodiscard]] Temporarily
{
public:
    Temporarily(T &variable, T value) : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    ~Temporarily() { variable_ = std::move(saved_); }
    Temporarily(const Temporarily &) = delete;
    Temporarily &operator=(const Temporarily &) = delete;

private:
    T &variable_;
    T saved_;
};

// Makes `folder` the program folder until the guard goes out of scope.
class [[nodiscard]] TemporaryProgramFolder
{
public:
    explicit TemporaryProgramFolder(const QString &folder);
    ~TemporaryProgramFolder();
    TemporaryProgramFolder(const TemporaryProgramFolder &) = delete;
    TemporaryProgramFolder &operator=(const TemporaryProgramFolder &) = delete;

private:
    QString saved_;
};
