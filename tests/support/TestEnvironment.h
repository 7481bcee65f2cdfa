#pragma once
#include <QString>
#include <QTemporaryDir>

// A private world for one test process: its own HOME (so ~/.odbc.ini is its
// own), a database folder holding a fresh copy of the delivered database, and
// the build's program folder (our SQLite extension, lang.sav).
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return dir_.path(); }
    QString home() const { return dir_.path() + "/home"; }
    QString databaseFolder() const { return dir_.path() + "/db"; }
    QString databaseFile() const { return databaseFolder() + "/KlubbaV2.mdb"; }

    // Copies the delivered database into the database folder (replacing one
    // there), registers the data source for it and opens the connection.
    // The copy's tables are empty: the delivered customer category is removed.
    bool openFreshDatabase();
    // openFreshDatabase, then the schema upgrade, so that all 14 tables are
    // there as the programs use them. The upgrade runs whatever SchemaVersion
    // held; afterwards gblSettings.SchemaVersion is this program's version (the
    // settings file is written only if the test loaded one). The upgrade's
    // message boxes are answered silently and no message hook is installed
    // afterwards: install your own after this call. False when it failed.
    bool openUpgradedDatabase();
    // Writes ~/.odbc.ini by hand, as an administrator would, with one data
    // source KlubbaV2 for `database` (not necessarily named after the data
    // source) and the given SQLite extension (ours when empty).
    bool writeDataSourceByHand(const QString &database, const QString &extension = {}) const;
    // Path of the delivered database in the build's program folder.
    static QString deliveredDatabase();

private:
    QTemporaryDir dir_;
};

// Runs a statement on the shared connection and fails the test when it fails.
void ExecOrFail(const QString &sql, const QVariantList &values = {});

// The first value of the first row a statement gives, as a number (a count);
// -1 when the statement fails or gives no row.
qint64 QueryCount(const QString &sql, const QVariantList &values = {});
