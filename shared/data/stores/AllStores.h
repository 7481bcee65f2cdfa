#pragma once
// Every store of the data library with the statements it runs, so that one
// test can prepare them all against the upgraded schema: a misspelt table or
// column fails there, not in a window. A new store adds itself here.

#include <QList>
#include <QString>
#include <QStringList>

struct StoreStatements
{
    QString store;
    QStringList statements;
};

QList<StoreStatements> AllStoreStatements();

// The statements run inside the write lock, store by store: every other
// workstation waits while one runs, so each must find its rows through an
// index, never by reading a table or a whole auction (the statement test
// checks each one's plan on both engines). A statement that joins a write
// transaction joins this list through its store's WriteLockStatements().
QList<StoreStatements> AllWriteLockStatements();
