// The shared connection: registering and opening the data source, the
// database folder, the two shared statements, closing, case folding through
// the connection and waiting for another program's write lock.

#include "platform/core/ProgramFolder.h"
#include "platform/data/OdbcDsn.h"
#include "platform/data/PresenceLock.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/FileProbes.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// True when somebody (this process included) holds the presence lock.
bool presenceHeld(const QString &databaseFolder)
{
    PresenceLock probe;
    return !probe.tryAcquireExclusive(databaseFolder + "/KlubbaV2.ldb");
}

QStringList column(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(gblConnection());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QStringList result;
    if (!query.exec())
        return {"error: " + query.lastError().text()};
    while (query.next())
        result << query.value(0).toString();
    return result;
}

} // namespace

class ConnectionTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        CloseDatabaseConnection();
        SetMessageHook({});
        env.reset();
    }

    void firstStartRegistersTheDataSourceAndOpens()
    {
        QVERIFY(!QFile::exists(env->home() + "/.odbc.ini"));
        QVERIFY(!OpenDatabaseConnection(kDataSourceName));
        QVERIFY(!IsDatabaseOpen());
        QVERIFY(!gblConnection().isValid());
        QCOMPARE(GetDatabaseName(), QString());
        QCOMPARE(GetDatabaseFolder(), QString());

        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), env->databaseFile()));
        QVERIFY(RegisterDataSource(kDataSourceName, env->databaseFolder()));
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "Database"), env->databaseFile());
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "NoCreat"), QString("1"));
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "Timeout"), QString::number(kBusyTimeoutMs));
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "LoadExt"), UnicodeExtensionPath());

        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QVERIFY(IsDatabaseOpen());
        QVERIFY(gblConnection().isOpen());
        QCOMPARE(GetDatabaseName(), QString("KlubbaV2"));
        QCOMPARE(GetDatabaseFilePath(), env->databaseFile());
        QCOMPARE(GetDatabaseFolder(), env->databaseFolder());
        QCOMPARE(column("SELECT count(*) FROM objekt"), QStringList{"0"});
        // While connected the program announces itself beside the file.
        QVERIFY(presenceHeld(env->databaseFolder()));
    }

    // A committed hammer price must survive a power cut: every commit is
    // synced (synchronous FULL = 2), also through a data source that an
    // earlier version registered without it.
    void commitsAreSyncedToTheDisk_data()
    {
        QTest::addColumn<QString>("registration");
        QTest::newRow("registered now") << "now";
        QTest::newRow("registered without the sync") << "earlier";
        QTest::newRow("sync NORMAL by hand") << "normal";
    }

    void commitsAreSyncedToTheDisk()
    {
        QFETCH(QString, registration);
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), env->databaseFile()));
        if (registration == "now") {
            QVERIFY(RegisterDataSource(kDataSourceName, env->databaseFolder()));
        } else {
            QVERIFY(env->writeDataSourceByHand(env->databaseFile()));
            if (registration == "normal")
                QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "SyncPragma", "NORMAL"));
        }
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QCOMPARE(column("PRAGMA synchronous"), QStringList{"2"});
        QCOMPARE(column("PRAGMA journal_mode"), QStringList{"wal"});
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "SyncPragma"), QString("FULL"));
        // The rest of the data source stays as it was.
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "Database"), env->databaseFile());
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "LoadExt"), UnicodeExtensionPath());
    }

    // Only a data source of the user's own is brought up to date: writing one
    // attribute for a name the user does not have would shadow a system data
    // source with an entry holding nothing else.
    void onlyAUserDataSourceIsUpdated()
    {
        QVERIFY(!SetUserDataSourceAttribute(kDataSourceName, "SyncPragma", "FULL"));
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "SyncPragma"), QString());
        QFile ini(env->home() + "/.odbc.ini");
        QVERIFY(!ini.exists() || (ini.open(QIODevice::ReadOnly) && !ini.readAll().contains("KlubbaV2")));
    }

    void deliveredTablesHaveTheirColumns()
    {
        QVERIFY(env->openFreshDatabase());
        int delivered = 0;
        for (const Schema::Table &table : Schema::Tables()) {
            if (table.origin != Schema::Origin::Delivered)
                continue;
            ++delivered;
            // Brackets: an unknown name is an error, never a text constant.
            QStringList names;
            for (const Schema::Column &c : table.columns)
                if (c.origin == Schema::Origin::Delivered)
                    names << '[' + QString::fromUtf8(c.name) + ']';
            const QString sql = "SELECT " + names.join(", ") + " FROM [" + QString::fromUtf8(table.name) + "]";
            QSqlQuery query(gblConnection());
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + " in " + sql));
        }
        QCOMPARE(delivered, 8);

        // Readers take these columns by position.
        ExecOrFail(QString::fromUtf8("INSERT INTO auktion (namn, momsPåAv, datum) VALUES ('Vår', '1', '2005-01-15')"));
        ExecOrFail("INSERT INTO objekt (beskrivning, objektnr) VALUES ('Stol', 12.5)");
        QSqlQuery query(gblConnection());
        QVERIFY(query.exec("SELECT * FROM auktion"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QString("2005-01-15"));
        QCOMPARE(query.value(1).toString(), QString::fromUtf8("Vår"));
        QCOMPARE(query.value(2).toString(), QString("1"));
        QVERIFY(query.exec("SELECT * FROM objekt"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toDouble(), 12.5);
        // Names are matched without regard to ASCII case.
        QVERIFY(query.exec("SELECT OBJEKTNR, Beskrivning FROM OBJEKT"));
    }

    void missingFileIsNotCreated()
    {
        QVERIFY(RegisterDataSource(kDataSourceName, env->databaseFolder()));
        QVERIFY(!OpenDatabaseConnection(kDataSourceName));
        QVERIFY(!QFile::exists(env->databaseFile()));
        QVERIFY(!presenceHeld(env->databaseFolder()));

        // The driver itself refuses too: nobody can create an empty database
        // by opening the data source.
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QODBC", "raw");
            raw.setDatabaseName(kDataSourceName);
            QVERIFY(!raw.open());
        }
        QSqlDatabase::removeDatabase("raw");
        QVERIFY(!QFile::exists(env->databaseFile()));
    }

    void fileThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("folder") << "folder";
        QTest::newRow("extension missing") << "extension";
    }

    void fileThatCannotBeOpened()
    {
        QFETCH(QString, kind);
        const QString file = env->databaseFile();
        QString extension = UnicodeExtensionPath();
        if (kind == "text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Kundlista 2005\r\nÅke;Öberg\r\n");
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else {
            QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), file));
            extension = env->root() + "/no-such-extension.so";
        }
        QVERIFY(env->writeDataSourceByHand(file, extension));

        QVERIFY(!OpenDatabaseConnection(kDataSourceName));
        QVERIFY(!IsDatabaseOpen());
        QVERIFY(!gblConnection().isValid());
        QVERIFY(!presenceHeld(env->databaseFolder()));
        QCOMPARE(LookupFirstValue("namn", "auktion"), QString());
    }

    // Every program starts this way. Only a first start (no data source)
    // registers the database of the program folder; a registered data source
    // whose file cannot be opened is left as it is, with the file and the
    // reason for the message: in the user's words, or the engine's own where
    // they are the only ones there are (a file that is no database), each
    // said once and without Qt's English note after them.
    void startUpConnection_data()
    {
        QTest::addColumn<QString>("registered"); // "" none, or the state of the file it names
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("reason");
        const QString notOurs = "Filen är ingen auktionsdatabas: %1. Ingenting har skrivits i den.";
        QTest::newRow("first start") << "" << true << "";
        QTest::newRow("shared file there") << "present" << true << "";
        QTest::newRow("shared file missing") << "missing" << false << "mappen eller filen finns inte";
        QTest::newRow("shared file of random bytes") << "random" << false << notOurs.arg("den är ingen SQLite-databas");
        QTest::newRow("shared file is a folder") << "folder" << false << "sökvägen är en mapp";
        QTest::newRow("shared file empty") << "empty" << false << notOurs.arg("den är tom");
        QTest::newRow("shared file of another program")
            << "foreign" << false
            << notOurs.arg("den har ingen av de tabeller som en auktionsdatabas har (objekt, auktion, kund, anbud, "
                           "kvitto, kategori, avtal, objekt_bilder)");
        QTest::newRow("no Database entry") << "unnamed" << false << "Datakällan KlubbaV2 anger ingen databasfil (Database=).";
    }

    void startUpConnection()
    {
        QFETCH(QString, registered);
        QFETCH(bool, connected);
        QFETCH(QString, reason);
        const QString programFolder = env->root() + "/prog";
        QVERIFY(QDir().mkpath(programFolder));
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), programFolder + "/KlubbaV2.mdb"));
        const QString shared = env->databaseFile();
        if (registered == "present") {
            QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), shared));
        } else if (registered == "random") {
            QFile f(shared);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 4096; ++i)
                f.putChar(char((i * 7919 + 13) % 251));
        } else if (registered == "folder") {
            QVERIFY(QDir().mkpath(shared));
        } else if (registered == "empty") {
            QFile f(shared);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (registered == "foreign") {
            QProcess sqlite;
            sqlite.start("sqlite3", {shared, "CREATE TABLE notes (id INTEGER, text TEXT); INSERT INTO notes VALUES (1, 'x');"});
            QVERIFY(sqlite.waitForFinished(30000) && sqlite.exitCode() == 0);
        }
        QByteArray before;
        if (QFile f(shared); f.open(QIODevice::ReadOnly))
            before = f.readAll();
        if (registered == "unnamed") {
            QFile ini(env->home() + "/.odbc.ini");
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[KlubbaV2]\nDriver=SQLite3\n");
        } else if (!registered.isEmpty()) {
            QVERIFY(env->writeDataSourceByHand(shared));
        }
        const QString named = ReadDataSourceAttribute(kDataSourceName, "Database");

        DatabaseOpenFailure why;
        QCOMPARE(ConnectAtStartUp(kDataSourceName, programFolder, &why), connected);
        if (connected) {
            QCOMPARE(GetDatabaseFolder(), registered.isEmpty() ? programFolder : env->databaseFolder());
            return;
        }
        QVERIFY(!IsDatabaseOpen());
        QVERIFY2(why.reason.contains(reason), qPrintable(why.reason));
        QCOMPARE(why.reason.count(QStringLiteral("auktionsdatabas:")),
                 registered == "empty" || registered == "foreign" || registered == "random");
        QVERIFY2(!why.reason.contains("QODBC") && !why.reason.contains("Unable to"), qPrintable(why.reason));
        QVERIFY(!why.folderNotWritable);
        QCOMPARE(why.file, registered == "unnamed" ? QString() : shared);
        const QString described = DescribeOpenFailure(why);
        QVERIFY(described.startsWith("\n\n" + why.file));
        QVERIFY(described.endsWith(why.reason));
        // The data source still names the shared file: nothing was redirected,
        // and nothing was written into a file that is not a database of ours.
        QCOMPARE(ReadDataSourceAttribute(kDataSourceName, "Database"), named);
        if (QFile f(shared); f.open(QIODevice::ReadOnly))
            QCOMPARE(f.readAll(), before);
        QVERIFY(!QFile::exists(shared + "-wal"));
    }

    // A database folder that cannot be written is reported as such, not as
    // the lock file that could not be made in it nor as the engine's
    // complaint about the file, whether or not the lock file is there.
    void readOnlyDatabaseFolder_data()
    {
        QTest::addColumn<bool>("lockFileThere");
        QTest::newRow("first use of the folder") << false;
        QTest::newRow("used before") << true;
    }

    void readOnlyDatabaseFolder()
    {
        auto mount = [](const QStringList &arguments, QString *why = nullptr) {
            QProcess process;
            process.start("mount", arguments);
            const bool ok = process.waitForFinished(30000) && process.exitCode() == 0;
            if (!ok && why)
                *why = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            return ok;
        };
        const QString folder = env->databaseFolder();
        QString why;
        if (!mount({"-t", "tmpfs", "-o", "size=4m", "klubbix-test", folder}, &why))
            QSKIP(qPrintable("cannot mount a small tmpfs here (" + why + ")"));
        const auto unmount = qScopeGuard([&] {
            CloseDatabaseConnection();
            QProcess::execute("umount", {folder});
        });
        QFETCH(bool, lockFileThere);
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), env->databaseFile()));
        QVERIFY(env->writeDataSourceByHand(env->databaseFile()));
        if (lockFileThere) {
            QVERIFY(OpenDatabaseConnection(kDataSourceName));
            CloseDatabaseConnection();
            QVERIFY(QFile::exists(folder + "/KlubbaV2.ldb"));
        }
        QVERIFY(mount({"-o", "remount,ro", folder}));

        DatabaseOpenFailure failure;
        QVERIFY(!ConnectAtStartUp(kDataSourceName, env->root(), &failure));
        QCOMPARE(failure.file, env->databaseFile());
        QCOMPARE(failure.reason,
                 "Det går inte att skriva i databasmappen " + folder + ": mappen ligger på en skrivskyddad enhet");
        QVERIFY(failure.folderNotWritable);
        QVERIFY(!IsDatabaseOpen());
    }

    void folderOfADataSourceRegisteredByHand()
    {
        const QString folder = env->root() + QString::fromUtf8("/Data åäö/Auktion 2005");
        const QString file = folder + "/Auktioner.sqlite";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), file));
        QVERIFY(env->writeDataSourceByHand(file));

        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QCOMPARE(GetDatabaseFolder(), folder);
        QCOMPARE(GetDatabaseFilePath(), file);
        QCOMPARE(GetDatabaseName(), QString("KlubbaV2"));
        ExecOrFail("DELETE FROM kategori"); // the delivered category
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES (?, ?)", {"A", "Antikhandlare"});
        QCOMPARE(LookupFirstValue("typ", "kategori"), QString("A"));
        // The presence lock lies beside the real file and is named after it,
        // so that every program using that file meets the same lock.
        QVERIFY(QFile::exists(folder + "/Auktioner.ldb"));
        QVERIFY(!PresenceLock().tryAcquireExclusive(folder + "/Auktioner.ldb"));

        // Pointing the data source elsewhere and opening again follows it.
        CloseDatabaseConnection();
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), env->databaseFile()));
        QVERIFY(RegisterDataSource(kDataSourceName, env->databaseFolder()));
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QCOMPARE(GetDatabaseFolder(), env->databaseFolder());
        // The delivered file's own category, not the "A" of the file above.
        QCOMPARE(LookupFirstValue("typ", "kategori"), QString("K"));
    }

    // The driver manager may answer the driver from a stale cache after the
    // file was edited by hand; the connection then either follows the new
    // entry or is refused, but never names one file while using another.
    void folderAndFileNeverDisagree()
    {
        const QString other = env->root() + "/other";
        QVERIFY(QDir().mkpath(other));
        QVERIFY(env->openFreshDatabase());
        ExecOrFail("INSERT INTO kategori (typ) VALUES ('first')");
        CloseDatabaseConnection();
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), other + "/KlubbaV2.mdb"));

        QFile ini(env->home() + "/.odbc.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll()).replace(env->databaseFolder(), other);
        ini.close();
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
        ini.close();

        if (OpenDatabaseConnection(kDataSourceName)) {
            QCOMPARE(GetDatabaseFolder(), other);
            QCOMPARE(LookupFirstValue("typ", "kategori"), QString());
        } else {
            QVERIFY(!IsDatabaseOpen());
            QVERIFY(!presenceHeld(other));
        }
    }

    // The lock file beside a shared database may belong to another user and
    // be read-only to us; connecting still announces our presence.
    void lockFileOfAnotherUser()
    {
        QVERIFY(env->openFreshDatabase());
        CloseDatabaseConnection();
        const QString lockFile = env->databaseFolder() + "/KlubbaV2.ldb";
        QVERIFY(QFile::exists(lockFile));
        QVERIFY(QFile::setPermissions(lockFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QVERIFY(presenceHeld(env->databaseFolder()));
    }

    void lookupFirstValue_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        const QStringList three{"Språk B", "Språk A", "Språk C"};
        QTest::newRow("empty table") << QStringList() << "beskrivning" << "kategori" << "";
        QTest::newRow("several rows: the first") << three << "beskrivning" << "kategori" << "Språk B";
        QTest::newRow("names in another case") << three << "BESKRIVNING" << "Kategori" << "Språk B";
        QTest::newRow("unknown table") << three << "beskrivning" << "kategorier" << "";
        QTest::newRow("unknown column") << three << "namn" << "kategori" << "";
        QTest::newRow("not a plain name") << three << "beskrivning FROM kategori --" << "kategori" << "";
    }

    void lookupFirstValue()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, columnName);
        QFETCH(QString, table);
        QFETCH(QString, expected);
        QVERIFY(env->openFreshDatabase());
        for (int i = 0; i < rows.size(); ++i)
            ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES (?, ?)", {QString::number(i), rows[i]});
        QCOMPARE(LookupFirstValue(columnName, table), expected);
        CloseDatabaseConnection();
        QCOMPARE(LookupFirstValue("beskrivning", "kategori"), QString());
    }

    void updateColumnWritesEveryRow()
    {
        QVERIFY(env->openFreshDatabase());
        for (const char *typ : {"A", "B", "C"})
            ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES (?, 'gammal')", {typ});

        // An apostrophe, quotes and a comment marker are stored as typed.
        const QString value = QString::fromUtf8("O'Brien's \"bästa\" -- kunder");
        QVERIFY(UpdateColumn("beskrivning", value, "kategori"));
        QCOMPARE(column("SELECT beskrivning FROM kategori"), QStringList({value, value, value}));
        QCOMPARE(column("SELECT typ FROM kategori ORDER BY typ"), QStringList({"A", "B", "C"}));

        QVERIFY(UpdateColumn("BESKRIVNING", "ny", "KATEGORI"));
        QCOMPARE(column("SELECT DISTINCT beskrivning FROM kategori"), QStringList{"ny"});
    }

    void updateColumnRefusals_data()
    {
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("table");
        QTest::newRow("unknown column") << "beskrivningen" << "kategori";
        QTest::newRow("unknown table") << "beskrivning" << "kategorier";
        QTest::newRow("not a plain name") << "beskrivning = 'x', typ" << "kategori";
    }

    void updateColumnRefusals()
    {
        QFETCH(QString, columnName);
        QFETCH(QString, table);
        QVERIFY(env->openFreshDatabase());
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('A', 'gammal'), ('B', 'gammal')");

        QVERIFY(!UpdateColumn(columnName, "ny", table));
        QCOMPARE(column("SELECT typ || '=' || beskrivning FROM kategori ORDER BY typ"),
                 QStringList({"A=gammal", "B=gammal"}));
        // Nothing is left half done: the connection writes on as before.
        QVERIFY(UpdateColumn("beskrivning", "ny", "kategori"));
        QCOMPARE(column("SELECT DISTINCT beskrivning FROM kategori"), QStringList{"ny"});

        CloseDatabaseConnection();
        QVERIFY(!UpdateColumn("beskrivning", "x", "kategori"));
    }

    void closingTwiceDoesNothing()
    {
        CloseDatabaseConnection(); // never opened
        QVERIFY(env->openFreshDatabase());
        CloseDatabaseConnection();
        CloseDatabaseConnection();
        QVERIFY(!IsDatabaseOpen());
        QVERIFY(!gblConnection().isValid());
        QCOMPARE(GetDatabaseName(), QString());
        QCOMPARE(GetDatabaseFolder(), QString());
        QCOMPARE(GetDatabaseFilePath(), QString());
        QVERIFY(!presenceHeld(env->databaseFolder()));
        QVERIFY(!QSqlDatabase::contains(kDataSourceName));

        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QCOMPARE(column("SELECT count(*) FROM kund"), QStringList{"0"});
    }

    void caseFoldingThroughTheConnection_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected");
        const QString select = QString::fromUtf8("SELECT förnamn FROM kund WHERE ");
        QTest::newRow("upper of literals") << QString::fromUtf8("SELECT upper('åke') = upper('ÅKE')")
                                           << QVariantList() << QStringList{"1"};
        QTest::newRow("lower") << QString::fromUtf8("SELECT lower('ÅÄÖ ÉÜ')") << QVariantList()
                               << QStringList{QString::fromUtf8("åäö éü")};
        QTest::newRow("upper with a bound value")
            << select + QString::fromUtf8("upper(förnamn) = upper(?) ORDER BY kundnr")
            << QVariantList{QString::fromUtf8("åKE")} << QStringList{QString::fromUtf8("Åke")};
        QTest::newRow("LIKE literal") << select + QString::fromUtf8("förnamn LIKE 'åk%' ORDER BY kundnr")
                                      << QVariantList() << QStringList{QString::fromUtf8("Åke")};
        QTest::newRow("LIKE bound") << select + QString::fromUtf8("förnamn LIKE ? ORDER BY kundnr")
                                    << QVariantList{QString::fromUtf8("%ö%")}
                                    << QStringList({QString::fromUtf8("Östen"), QString::fromUtf8("Björn")});
        QTest::newRow("LIKE bound, one character")
            << select + QString::fromUtf8("förnamn LIKE ? ORDER BY kundnr") << QVariantList{QString::fromUtf8("å_E")}
            << QStringList{QString::fromUtf8("Åke")};
        // A list row as one text: each value followed by the unit separator,
        // nulls empty, numbers as SQLite writes them, a separator inside a
        // value as the record separator and a letter, bound values as given.
        const QString us(QChar(0x1f));
        const QString rs(QChar(0x1e));
        QTest::newRow("list_row of a customer")
            << QString::fromUtf8("SELECT list_row(kundnr, förnamn, efternamn, 12.5, ?) FROM kund WHERE kundnr = 1")
            << QVariantList{QString::fromUtf8("a") + us + QString::fromUtf8("b") + rs}
            << QStringList{QString::fromUtf8("1") + us + QString::fromUtf8("Åke") + us + us + QString::fromUtf8("12.5") +
                           us + QString::fromUtf8("a") + rs + "u" + QString::fromUtf8("b") + rs + "r" + us};
        QTest::newRow("list_row of one value and of none")
            << QString::fromUtf8("SELECT list_row(förnamn) || '|' || list_row() FROM kund WHERE kundnr = 2")
            << QVariantList() << QStringList{QString::fromUtf8("Östen") + us + "|"};
    }

    void caseFoldingThroughTheConnection()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        QVERIFY(env->openFreshDatabase());
        ExecOrFail(QString::fromUtf8("INSERT INTO kund (kundnr, förnamn) VALUES (1, 'Åke'), (2, 'Östen'), "
                                     "(3, 'Björn'), (4, 'Ake')"));
        QCOMPARE(column(sql, values), expected);
    }

    // Another program holds a write transaction for a moment: our statement
    // waits for it instead of failing at once.
    void busyDatabaseIsWaitedFor_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("single statement") << false;
        QTest::newRow("UpdateColumn") << true;
    }

    void busyDatabaseIsWaitedFor()
    {
        QFETCH(bool, inTransaction);
        QVERIFY(env->openFreshDatabase());
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('A', 'före')");

        OtherProgramWriting writer(env->databaseFile(), "INSERT INTO kategori (typ, beskrivning) VALUES ('B', 'annan');",
                                   "1.5");
        QVERIFY2(writer.locked(), "the sqlite3 command-line program is needed");

        QElapsedTimer waited;
        waited.start();
        if (inTransaction) {
            QVERIFY(UpdateColumn("beskrivning", "efter", "kategori"));
        } else {
            ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('C', 'efter')");
        }
        const qint64 ms = waited.elapsed();
        QVERIFY(writer.finishedCleanly());
        QVERIFY2(ms >= 1000, qPrintable(QString("waited only %1 ms").arg(ms)));

        if (inTransaction)
            QCOMPARE(column("SELECT typ || beskrivning FROM kategori ORDER BY typ"),
                     QStringList({"Aefter", "Befter"}));
        else
            QCOMPARE(column("SELECT typ || beskrivning FROM kategori ORDER BY typ"),
                     QStringList({QString::fromUtf8("Aföre"), "Bannan", "Cefter"}));
    }

    // The guards begin, commit and roll back with the engine's statements;
    // whatever way a transaction ends, the connection is back in autocommit
    // mode: another program sees a plain statement's row at once, and the
    // next transaction begins and commits.
    void transactionsEndCleanAfterAnyFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason"); // in the guard's or the statement's error
        QTest::newRow("commit refused") << "commit" << "FOREIGN KEY";
        QTest::newRow("statement undid the transaction") << "statement" << "UNIQUE";
        QTest::newRow("statement failed") << "plain" << "UNIQUE";
    }

    void transactionsEndCleanAfterAnyFailure()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        QVERIFY(env->openFreshDatabase());
        ExecSqliteOrFail("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
        ExecSqliteOrFail("CREATE TABLE child (parent INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED)");
        ExecSqliteOrFail("CREATE TABLE once (v TEXT UNIQUE)");
        ExecOrFail("INSERT INTO once VALUES ('a')");
        ExecSqliteOrFail("PRAGMA foreign_keys = ON");
        {
            DbWriteTransaction transaction;
            QVERIFY(transaction.isActive());
            QSqlQuery query(gblConnection());
            QVERIFY(query.exec("INSERT INTO kategori (typ) VALUES ('lost')"));
            if (failure == "commit") {
                QVERIFY(query.exec("INSERT INTO child VALUES (1)"));
                QVERIFY(!transaction.commit());
                // The commit's own reason, never what the rollback after it said.
                QVERIFY2(transaction.lastError().text().contains(reason), qPrintable(transaction.lastError().text()));
                QVERIFY(!transaction.lastError().text().contains("rollback"));
            } else {
                // OR ROLLBACK: the engine itself ends the transaction, so the
                // guard's own rollback finds none.
                QVERIFY(!query.exec(failure == "statement" ? "INSERT OR ROLLBACK INTO once VALUES ('a')"
                                                           : "INSERT INTO once VALUES ('a')"));
                QVERIFY2(query.lastError().text().contains(reason), qPrintable(query.lastError().text()));
            }
        }
        ExecSqliteOrFail("PRAGMA foreign_keys = OFF");
        QCOMPARE(column("SELECT count(*) FROM kategori WHERE typ = 'lost'"), QStringList{"0"});

        ExecOrFail("INSERT INTO kategori (typ) VALUES ('plain')");
        QCOMPARE(SqliteProgram(env->databaseFile(), "SELECT group_concat(typ) FROM kategori"), QString("plain"));

        DbTransaction next;
        QVERIFY2(next.isActive(), qPrintable(next.lastError().text()));
        ExecOrFail("INSERT INTO kategori (typ) VALUES ('next')");
        QVERIFY2(next.commit(), qPrintable(next.lastError().text()));
        QCOMPARE(column("SELECT count(*) FROM kategori"), QStringList{"2"});
    }

    // The write transaction holds the write lock from its start: another
    // program cannot begin to write until it ends.
    void writeTransactionTakesTheLockAtItsStart()
    {
        QVERIFY(env->openFreshDatabase());
        auto otherWriter = [this] {
            QProcess other;
            other.start("sqlite3", {env->databaseFile(), "BEGIN IMMEDIATE; INSERT INTO kategori (typ) VALUES ('B'); COMMIT;"});
            other.waitForFinished(kHangLimitMs);
            return other.exitCode() == 0;
        };
        {
            DbWriteTransaction transaction;
            QVERIFY(transaction.isActive());
            QVERIFY(!otherWriter());
            QVERIFY(transaction.commit());
        }
        QVERIFY(otherWriter());
        {
            // A plain transaction takes it only with its first write.
            DbTransaction transaction;
            QVERIFY(transaction.isActive());
            QVERIFY(otherWriter());
        }
    }
};

QTEST_GUILESS_MAIN(ConnectionTest)
#include "test_connection.moc"
