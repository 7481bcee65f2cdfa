// Another system's database named by the data source by mistake (an SQLite
// file, or a database on the server holding tables of its own, or a file
// with a `kund` table of its own, or a file that is no SQLite database at
// all: a house's old Access file, random bytes, or an SQLite header with
// nothing readable behind it): every program and klubbix-move refuses it
// with its own message before anything is written into it, the reason in the
// user's language and words and said once, and ends with a status that is
// not 0 (the FTP publisher keeps its window for another try). The file keeps
// its every byte and gets nothing beside it (no WAL, no lock file), also
// when it is in WAL mode and belongs to another user, who can still write it
// afterwards; the server database keeps its tables and rows.

#include "platform/ui/MessageBox.h"
#include "tests/support/FileProbes.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>
#include <tuple>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kDatabaseFailure = QStringLiteral(
    "Det gick inte ansluta till databasen efter ODBC-kopplig skapats. Programmet kommer därför att avslutas.");

// The other system's database: tables of its own, none of ours, or (on the
// file alone) a `kund` table of its own beside them, its user's language
// English; or a file SQLite cannot read: an Access database, random bytes,
// the header of an SQLite file and nothing readable behind it.
enum class Foreign { OwnTables, OwnKund, AccessFile, RandomBytes, DamagedSqlite };

// Bytes that look like nothing (the same in every run).
QByteArray Noise(int size)
{
    QByteArray bytes;
    quint32 x = 2463534242u;
    while (bytes.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(char(x & 0xff));
    }
    return bytes;
}

// The file of `kind` (one SQLite cannot read) at `file`.
bool WriteUnreadableFile(Foreign kind, const QString &file)
{
    QByteArray bytes = Noise(8192);
    if (kind == Foreign::AccessFile)
        bytes.replace(0, 20, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    if (kind == Foreign::DamagedSqlite) {
        // SQLite's header with a page size no SQLite file has, in the
        // journal mode of old (neither the write-ahead log nor a reader
        // that could make files beside it).
        bytes.replace(0, 20, QByteArray("SQLite format 3\x00\x00\x03\x01\x01", 20));
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The other system's own user, and a workstation user who is neither that
// user nor the test's, when the test may run as others.
const passwd *OtherUser() { return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr; }
const passwd *Clerk() { return ::geteuid() == 0 ? ::getpwnam("daemon") : nullptr; }

// `program` with `arguments` run as `user` with the test's data source, to
// its end: its exit code and what it said.
std::pair<int, QString> RunAs(const passwd *user, const TestEnvironment &env, const QString &program,
                              const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), env.home());
    environment.insert(QStringLiteral("ODBCINI"), env.home() + QStringLiteral("/.odbc.ini"));
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(user->pw_uid),
                                                   QStringLiteral("--regid=%1").arg(user->pw_gid),
                                                   QStringLiteral("--clear-groups"), program} +
                                           arguments);
    if (!p.waitForFinished(kHangLimitMs))
        return {-1, QStringLiteral("did not end")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// `sql` run by the sqlite3 program as `user`: its output, or its complaint.
QString SqliteProgramAs(const passwd *user, const QString &file, const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QString::fromLocal8Bit(user->pw_name),
                                         QStringLiteral("--"), QStringLiteral("sqlite3"), file, sql});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "failed: " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

Q_DECLARE_METATYPE(Foreign)

class ForeignDatabaseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;

    // Everything the server database holds that a program could have
    // written: its schemas, its relations (tables, indexes, sequences,
    // views), its functions and the other system's rows.
    QString serverState() const
    {
        QStringList state;
        for (const char *statement :
             {"SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_temp%' "
              "AND nspname NOT LIKE 'pg\\_toast\\_temp%'",
              "SELECT string_agg(n.nspname || '.' || c.relname || ':' || c.relkind::text, ',' ORDER BY n.nspname, c.relname) "
              "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname NOT IN ('pg_catalog', "
              "'information_schema', 'pg_toast') AND n.nspname NOT LIKE 'pg\\_temp%'",
              "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname NOT IN "
              "('pg_catalog', 'information_schema')",
              "SELECT string_agg(id::text || '=' || name, ',' ORDER BY id) FROM customers"})
            state << env_->queryServer(QString::fromUtf8(statement));
        return state.join(u'|');
    }

private Q_SLOTS:
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void everyProgramRefusesIt_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("wal"); // the file in WAL mode, and another user's where the test can make it so
        QTest::addColumn<Foreign>("foreign");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("words");
        const QString display = QStringLiteral(
            "Hittar inte Klubbix-databas. Installera Klubbix och prova igen. Programmet kommer nu att avslutas.");
        const QString ftp = QStringLiteral("Det gick inte att öppna datakällan KlubbaV2 eller dess databas.");
        const QString englishFailure =
            QStringLiteral("Could not connect to the database after the ODBC data source was created. The program "
                           "will therefore close.");
        for (const auto &[server, wal, foreign] :
             {std::tuple(false, false, Foreign::OwnTables), std::tuple(false, true, Foreign::OwnTables),
              std::tuple(true, false, Foreign::OwnTables), std::tuple(false, false, Foreign::OwnKund),
              std::tuple(false, false, Foreign::AccessFile), std::tuple(false, false, Foreign::RandomBytes),
              std::tuple(false, false, Foreign::DamagedSqlite)}) {
            const char *engine = foreign == Foreign::OwnKund   ? "SQLite with its own kund, English"
                : foreign == Foreign::AccessFile              ? "an Access file"
                : foreign == Foreign::RandomBytes             ? "random bytes"
                : foreign == Foreign::DamagedSqlite           ? "an SQLite header and nothing readable"
                : server                                      ? "server"
                : wal                                         ? "SQLite in WAL mode"
                                                              : "SQLite";
            const bool unreadable = foreign == Foreign::AccessFile || foreign == Foreign::RandomBytes ||
                foreign == Foreign::DamagedSqlite;
            const bool english = foreign == Foreign::OwnKund;
            QTest::addRow("%s: Klubbix", engine)
                << server << wal << foreign << "Klubbix" << QStringList()
                << (english ? englishFailure : kDatabaseFailure);
            QTest::addRow("%s: Customer", engine) << server << wal << foreign << "Customer" << QStringList{"1", "Vår"}
                                                  << (english ? englishFailure : kDatabaseFailure);
            QTest::addRow("%s: pageron", engine) << server << wal << foreign << "pageron" << QStringList()
                                                 << (english ? englishFailure : kDatabaseFailure);
            QTest::addRow("%s: display", engine)
                << server << wal << foreign << "display" << QStringList()
                << (english ? QStringLiteral("Cannot find the Klubbix database. Install Klubbix and try again. The "
                                             "program will now close.")
                            : display);
            // The publisher speaks Swedish only.
            QTest::addRow("%s: KlubbixFTP", engine) << server << wal << foreign << "KlubbixFTP" << QStringList() << ftp;
            // On the file: the file to move (a file SQLite cannot read: the
            // data source's, to copy); on the server: the database to write
            // into a new file. The file argument is filled in below.
            const bool fromDataSource = server || unreadable;
            QTest::addRow("%s: klubbix-move", engine)
                << server << wal << foreign << "klubbix-move"
                << QStringList{fromDataSource ? "to-file" : "to-server"}
                << (fromDataSource ? QStringLiteral("Det gick inte att ansluta till databasen:") : QStringLiteral(": "));
        }
    }

    void everyProgramRefusesIt()
    {
        QFETCH(bool, server);
        QFETCH(bool, wal);
        QFETCH(Foreign, foreign);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, words);
        const bool command = program == QLatin1String("klubbix-move");

        // The other system's database, as the user made it.
        const QString file = env_->databaseFolder() + QStringLiteral("/other.db");
        QString before;
        QString reason;
        if (server) {
            USE_SERVER_DATA_SOURCE(*env_);
            QCOMPARE(env_->runOnServerDatabase(QStringLiteral(
                         "CREATE TABLE customers (id integer, name text); INSERT INTO customers VALUES (1, 'Åsa'), "
                         "(2, 'Bo')")),
                     QString());
            before = serverState();
            QVERIFY2(before.contains(QStringLiteral("public.customers:r")), qPrintable(before));
            reason = QStringLiteral("Databasen %1 på servern är ingen auktionsdatabas: den har tabeller, men ingen av "
                                    "dem som en auktionsdatabas har")
                         .arg(env_->serverDatabase());
        } else if (foreign == Foreign::OwnKund) {
            QCOMPARE(SqliteProgram(file, QStringLiteral("CREATE TABLE customers(id); CREATE TABLE kund (kundnr INTEGER, "
                                                        "namn TEXT, epost TEXT); INSERT INTO kund VALUES (1, 'Åsa', "
                                                        "'asa@example.se');")),
                     QString());
            QVERIFY(env_->writeDataSourceByHand(file));
            SettingsRecord settings;
            settings.LanguageIndex = 2;
            WriteSettingsFile(env_->databaseFolder(), settings);
            // klubbix-move names the file and the columns it lacks as well.
            reason = QStringLiteral("The file is not an auction database: the table kund lacks the columns attension, "
                                    "datum, företagsnamn, förnamn, efternamn, adress, postnr, ort, personnr, "
                                    "telefonnr, mobilnr, telearb, faxnr, kundtyp, ovrigt, PROVISION, SLAGAVGIFT, which "
                                    "it has in an auction database (its columns: kundnr, namn, epost). Nothing has "
                                    "been written into it.");
            if (program == QLatin1String("KlubbixFTP"))
                reason = QStringLiteral("Filen är ingen auktionsdatabas: tabellen kund saknar kolumnerna attension, "
                                        "datum, företagsnamn, förnamn, efternamn, adress, postnr, ort, personnr, "
                                        "telefonnr, mobilnr, telearb, faxnr, kundtyp, ovrigt, PROVISION, SLAGAVGIFT, "
                                        "som den har i en auktionsdatabas (dess kolumner: kundnr, namn, epost). "
                                        "Ingenting har skrivits i den.");
        } else if (foreign != Foreign::OwnTables) {
            QVERIFY(WriteUnreadableFile(foreign, file));
            QVERIFY(env_->writeDataSourceByHand(file));
            reason = foreign == Foreign::AccessFile
                ? QStringLiteral("Filen är ingen auktionsdatabas: den är en Access-databas, inte en SQLite-databas som "
                                 "programmen använder. Ingenting har skrivits i den.")
                : foreign == Foreign::RandomBytes
                ? QStringLiteral("Filen är ingen auktionsdatabas: den är ingen SQLite-databas. Ingenting har skrivits "
                                 "i den.")
                : QStringLiteral("Filen är ingen databas som programmen kan läsa: den är ingen SQLite-databas, eller "
                                 "så är den skadad.");
        } else {
            const QString made = SqliteProgram(
                file, (wal ? QStringLiteral("PRAGMA journal_mode = WAL; ") : QString()) +
                          QStringLiteral("CREATE TABLE customers(id); INSERT INTO customers VALUES (1), (2);"));
            QCOMPARE(made, wal ? QStringLiteral("wal") : QString());
            QVERIFY(env_->writeDataSourceByHand(file));
            reason = QStringLiteral("Filen är ingen auktionsdatabas: den har ingen av de tabeller som en "
                                    "auktionsdatabas har (objekt, auktion, kund, anbud, kvitto, kategori, avtal, "
                                    "objekt_bilder). Ingenting har skrivits i den.");
        }
        // The other system's file is its own user's, in a folder every
        // workstation user may write in; klubbix-move is run by one of them.
        // Whatever it made beside the file would be that user's, which the
        // other system's user could not write.
        const passwd *other = wal ? OtherUser() : nullptr;
        const passwd *clerk = other && command ? Clerk() : nullptr;
        if (other) {
            QVERIFY(QFile::setPermissions(env_->root(), QFile::permissions(env_->root()) | QFile::ExeOther));
            for (const QString &path : {env_->databaseFolder(), file})
                QVERIFY(::chown(QFile::encodeName(path).constData(), other->pw_uid, other->pw_gid) == 0);
            QVERIFY(QFile::setPermissions(env_->databaseFolder(), QFile::Permissions(0x7777)));
        }
        const QMap<QString, QByteArray> folderBefore = FolderState(env_->databaseFolder());
        if (!server)
            QVERIFY(folderBefore.contains(QStringLiteral("other.db")));
        const QString target = env_->root() + QStringLiteral("/moved.mdb");
        if (command)
            arguments << (arguments.constFirst() == QLatin1String("to-file") ? target : file);

        const TestProgramFolder folder(env_->root(), false, {program});
        int exitCode = -1;
        QString trace;
        if (clerk) {
            std::tie(exitCode, trace) = RunAs(clerk, *env_, folder.file(program), arguments);
        } else {
            RunningProgram started(*env_, folder, program, arguments);
            // The refusal comes at once: the limits are only against a hang.
            QElapsedTimer clock;
            clock.start();
            if (command || program != QLatin1String("KlubbixFTP")) {
                QVERIFY(started.process.waitForFinished(kHangLimitMs));
                exitCode = started.process.exitCode();
            } else {
                // The publisher's window stays open for another try.
                while (!started.trace().contains(QStringLiteral("\nBUTTONS ")) && clock.elapsed() < kHangLimitMs &&
                       started.process.state() != QProcess::NotRunning)
                    started.process.waitForReadyRead(100);
            }
            trace = started.trace();
        }
        // Nothing beside it (no WAL, no lock file, no settings file), and no
        // file changed.
        QCOMPARE(FolderState(env_->databaseFolder()), folderBefore);
        if (server) {
            QCOMPARE(serverState(), before);
        } else if (other) {
            // Its own user still writes it as before.
            QCOMPARE(SqliteProgramAs(other, file,
                                     QStringLiteral("INSERT INTO customers VALUES (3); PRAGMA journal_mode;")),
                     QStringLiteral("wal"));
        } else if (foreign == Foreign::OwnTables || foreign == Foreign::OwnKund) {
            QCOMPARE(SqliteProgram(file, QStringLiteral("PRAGMA journal_mode")),
                     wal ? QStringLiteral("wal") : QStringLiteral("delete"));
        }

        if (command) {
            QCOMPARE(exitCode, 1);
            QVERIFY2(trace.contains(words), qPrintable(trace));
            QVERIFY(!QFile::exists(target));
        } else {
            QVERIFY2(trace.contains(QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical)) + words),
                     qPrintable(trace));
            QVERIFY2(!trace.contains(QStringLiteral("WINDOW")) || program == QLatin1String("KlubbixFTP"),
                     qPrintable(trace));
            // Whoever started it learns that it could not run.
            if (program != QLatin1String("KlubbixFTP"))
                QVERIFY2(exitCode != 0, qPrintable(trace));
        }
        QVERIFY2(trace.contains(reason), qPrintable(trace));
        // Said once and in the user's words: in the message (the log lines
        // before it are the program's own), or on the command's screen.
        const QString said = command ? trace : trace.mid(trace.indexOf(QStringLiteral("MSGBOX ")));
        const QString notOurs = reason.startsWith(QLatin1String("The file")) ? QStringLiteral("not an auction database")
            : foreign == Foreign::DamagedSqlite ? QStringLiteral("ingen databas som programmen kan läsa")
                                                : QStringLiteral("ingen auktionsdatabas");
        QCOMPARE(said.count(notOurs), 1);
        QVERIFY2(!said.contains(QStringLiteral("Cannot open")) && !said.contains(QStringLiteral("QODBC")) &&
                     !said.contains(QStringLiteral("[SQLite]")),
                 qPrintable(said));
        if (command && !server)
            QVERIFY2(trace.contains(file + QStringLiteral(": ") + reason), qPrintable(trace));
    }
};

QTEST_GUILESS_MAIN(ForeignDatabaseTest)
#include "test_foreign_database_pg.moc"
