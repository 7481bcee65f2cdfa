#pragma once
// A second workstation's connection to the same data source, beside the
// program's own (the one the program has open, else KlubbaV2): what it sees
// and holds while the program works.

#include "shared/data/modAccessHandler.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

class OtherWorkstation
{
public:
    OtherWorkstation()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("other"));
        db.setDatabaseName(IsDatabaseOpen() ? GetDatabaseName() : QString::fromLatin1(kDataSourceName));
        opened_ = db.open();
    }
    ~OtherWorkstation()
    {
        QSqlDatabase::database(QStringLiteral("other"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;

    bool opened() const { return opened_; }
    QSqlDatabase db() const { return QSqlDatabase::database(QStringLiteral("other"), false); }
    // The first value of `sql`'s first row; invalid when it fails or finds none.
    QVariant value(const QString &sql) const
    {
        QSqlQuery query(db());
        if (!query.exec(sql) || !query.next())
            return QVariant();
        return query.value(0);
    }

private:
    bool opened_ = false;
};
