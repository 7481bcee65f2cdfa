#pragma once
// The database at the start of a program other than the main one (Customer,
// pageron). Only the main program sets the database up (see
// ConnectAtStartUp in modAccessHandler.h); these programs work on it as the
// main program left it, and where it has not set it up for this release they
// say so and change nothing.

class QWidget;

// Switches translation on in the user's language: that of the settings record
// beside the database the data source names, read without writing anything,
// or Swedish when there is none to read (no data source, no settings file
// yet). Then opens the database as the main program set it up
// (OpenSetUpDatabase). When it cannot be opened, shows why as a critical
// message (its parent `parent`) and returns false: the program then ends
// without having registered a data source or written or made any file beside
// the database.
bool OpenDatabaseAsSetUp(QWidget *parent = nullptr);
