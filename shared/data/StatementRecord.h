#pragma once
// A record of the statements the programs ran, for the test that prepares
// each of them on the database server: while the environment variable
// KLUBBIX_STATEMENT_RECORD names a folder, every statement in the common form
// that ran without a failure is written down once per process, into a file of
// the process's own in that folder (RecordFileOfThisProcess), one JSON object
// a line: {"sql": …}, or for a list's rows (ListRows.h) {"columns": […],
// "from": …}. Without the variable nothing is written.

#include <QString>
#include <QStringList>

inline constexpr const char *kStatementRecordVariable = "KLUBBIX_STATEMENT_RECORD";

// The name of this process's file in the record:
// "statements-<program>-<pid>.jsonl".
QString RecordFileOfThisProcess();

void RecordRanStatement(const QString &common);
void RecordRanListRows(const QStringList &columns, const QString &from);

// While one lives, what its thread runs is not recorded: the tests' own rows
// and checks (their support's helpers), which no program runs.
class UnrecordedStatements
{
public:
    UnrecordedStatements();
    ~UnrecordedStatements();
    UnrecordedStatements(const UnrecordedStatements &) = delete;
    UnrecordedStatements &operator=(const UnrecordedStatements &) = delete;
};
