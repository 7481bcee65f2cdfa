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
