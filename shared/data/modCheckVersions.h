#pragma once
// The schema upgrade: brings the shared database up to the tables and columns
// this release of the programs uses. The main program runs it when its main
// window loads.

#include <QString>

// The running program's version: major, minor and revision in decimal without
// leading zeros, joined by "." ("4.1.27").
QString ProgramVersionText();

// Does nothing when SchemaVersion in the settings record (blanks around it
// ignored) is this program's version. Otherwise runs every step of the upgrade
// in one transaction. On success stores the version in SchemaVersion, writes
// the settings record and says so; when a step fails, rolls everything back,
// names the step and the reason in a message box and leaves SchemaVersion as
// it was, so the upgrade runs again at the next start. True when the database
// is current afterwards. With `programEnds` (the main program's start): when
// the upgrade fails and the programs cannot work on the database as it is
// (OpenDatabaseOlderThanThisRelease), the message says that the program
// ends, and *programEnds is set, so that the start says no more than that
// one reason; it stays false otherwise.
bool UpgradeDatabaseSchema(bool *programEnds = nullptr);

// Every step of the upgrade, in the transaction the caller holds (a write
// transaction on the shared connection): the delivered tables where missing,
// the steps, and what the engine needs to run the programs' statements. Says
// nothing itself: false with the failing step (empty when none was running)
// in *where and the reason in *why.
bool RunUpgradeSteps(QString *where, QString *why);
