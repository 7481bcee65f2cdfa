#pragma once
// The database at the start of every program with windows: the one way each
// says why it cannot use the database (another system's file, one not set
// up, none at all), in the user's language (UseTheDatabaseUsersLanguage in
// modFilSparning.h, switched on before the opening), before it ends with a
// non-zero status.
//
// Only the main program sets the database up (see ConnectAtStartUp in
// modAccessHandler.h); Customer and pageron work on it as the main program
// left it, and where it has not set it up for this release they say so and
// change nothing (OpenDatabaseAsSetUp).

#include <QString>

class QWidget;
struct DatabaseOpenFailure;

// Shows why the database cannot be used in a critical box (its parent
// `parent`): the program's own `words` and `title`, as its caller translated
// them, then the file and the reason (DescribeOpenFailure).
void ShowWhyNoDatabase(const QString &words, const DatabaseOpenFailure &failure, QWidget *parent = nullptr,
                       const QString &title = {});

// For Customer and pageron: UseTheDatabaseUsersLanguage, then opens the
// database as the main program set it up (OpenSetUpDatabase). When it
// cannot be opened, shows why (ShowWhyNoDatabase) and returns false: the
// program then ends without having registered a data source or written or
// made any file beside the database.
bool OpenDatabaseAsSetUp(QWidget *parent = nullptr);
