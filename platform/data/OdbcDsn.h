#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The small layer over unixODBC's installer library that the data-source
// registration needs: write a user data source and read its attributes back.
using DsnAttributes = QList<QPair<QString, QString>>;

// Registers (or rewrites) the user data source `name` for `driver` in the
// user's ~/.odbc.ini with the attributes in order. False when the installer
// refuses, with its message in *error when given.
bool WriteUserDataSource(const QString &name, const QString &driver, const DsnAttributes &attributes,
                         QString *error = nullptr);

// One attribute of a data source (user first, then system); empty when the
// data source or the attribute is not there.
QString ReadDataSourceAttribute(const QString &name, const QString &attribute);

// The ODBC connection string that opens the data source `name` with the
// driver the data source names now, then `attributes` ("Key=value;...",
// which stand in for the data source's own). The driver manager looks a data
// source's driver up in a copy of the data sources of its own, which keeps
// an answer for about 20 seconds whatever the file says meanwhile and which
// nothing outside it can empty: a data source moved from the file to the
// server in that time would open with SQLite's driver and the server's
// attributes. Named first, the driver is the one the file names; the driver
// reads the rest of the data source itself.
QString DataSourceConnectionString(const QString &name, const QString &attributes = {});

// Sets one attribute of the user data source `name`, which must exist: a data
// source the user does not have (a system one included) is left alone rather
// than shadowed by a user entry holding only this attribute. False when there
// is no such user data source or the installer refuses (message in *error).
bool SetUserDataSourceAttribute(const QString &name, const QString &attribute, const QString &value,
                                QString *error = nullptr);
