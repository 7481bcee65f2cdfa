#include "tests/support/TestEnvironment.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <odbcinst.h>

TestEnvironment::TestEnvironment()
{
    QDir(dir_.path()).mkpath("home");
    QDir(dir_.path()).mkpath("db");
    qputenv("HOME", QFile::encodeName(home()));
    // unixODBC finds the user's data sources through the password database,
    // not HOME; ODBCINI points it at this test's own file.
    qputenv("ODBCINI", QFile::encodeName(home() + "/.odbc.ini"));
    SetProgramFolder(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR));
}

TestEnvironment::~TestEnvironment() { CloseDatabaseConnection(); }

QString TestEnvironment::deliveredDatabase() { return QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/KlubbaV2.mdb"); }

bool TestEnvironment::openFreshDatabase()
{
    CloseDatabaseConnection();
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(databaseFile() + suffix);
    if (!QFile::copy(deliveredDatabase(), databaseFile()))
        return false;
    QFile(databaseFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!RegisterDataSource(kDataSourceName, databaseFolder()) || !OpenDatabaseConnection(kDataSourceName))
        return false;
    // Tests start from empty tables: the customer category the product
    // delivers is tested on the delivered file itself.
    QSqlQuery empty(gblConnection());
    return empty.exec(QStringLiteral("DELETE FROM kategori"));
}

bool TestEnvironment::writeDataSourceByHand(const QString &database, const QString &extension) const
{
    QFile ini(home() + "/.odbc.ini");
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text = "[KlubbaV2]\nDriver=SQLite3\nDatabase=" + database +
                         "\nLoadExt=" + (extension.isEmpty() ? UnicodeExtensionPath() : extension) +
                         "\nTimeout=30000\nJournalMode=WAL\nNoCreat=1\n";
    if (ini.write(text.toUtf8()) <= 0)
        return false;
    ini.close();
    // The driver manager answers look-ups of data sources from a cache that
    // only an installer write empties; one to a scratch file does that
    // without touching the file written here.
    const QByteArray scratch = QFile::encodeName(root() + "/scratch.ini");
    return SQLWritePrivateProfileString("scratch", "written", "1", scratch.constData());
}

bool TestEnvironment::openUpgradedDatabase()
{
    if (!openFreshDatabase())
        return false;
    gblSettings.SchemaVersion.clear();
    SetMessageHook([](const ShownMessage &) { return QMessageBox::Ok; });
    const bool upgraded = UpgradeDatabaseSchema();
    SetMessageHook({});
    return upgraded;
}

void ExecOrFail(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(gblConnection());
    QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text() + " in " + sql));
    for (const QVariant &v : values)
        query.addBindValue(v);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text() + " in " + sql));
}

qint64 QueryCount(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(gblConnection());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toLongLong();
}
