#include "dbmove/MoveCommand.h"

#include "platform/data/OdbcDsn.h"
#include "shared/core/modLang.h"
#include "shared/data/SoleUse.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/SqliteCopy.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace dbmove {
namespace {

const QString kName = QString::fromLatin1(kDataSourceName);

// "<database> on the server <server>", as the data source names them.
QString serverDatabase()
{
    return Translate(QStringLiteral("databasen %1 på servern %2"))
        .arg(ReadDataSourceAttribute(kName, "Database"), ReadDataSourceAttribute(kName, "Servername"));
}

void report(QTextStream &out, const QString &heading, const QList<TableRowCount> &tables)
{
    out << heading << '\n';
    qint64 rows = 0;
    for (const TableRowCount &table : tables) {
        out << "  " << table.table << ": " << table.rows << '\n';
        rows += table.rows;
    }
    out << Translate(QStringLiteral("%1 tabeller, %2 rader.")).arg(tables.size()).arg(rows) << '\n';
    out.flush();
}

// What every refusal of a database in use ends with: what to do.
void sayEndThePrograms(QTextStream &err)
{
    err << ' '
        << Translate(QStringLiteral("Avsluta alla program som använder databasen (Klubbix, Customer, display, "
                                    "pageron och KlubbixFTP) på varje dator och kör sedan flytten igen. Ingenting "
                                    "har flyttats."))
        << '\n';
}

// The database of the open server connection is used by no other program
// (a program still connected would go on writing there, or wait there for
// a database that has moved); false after saying why.
bool noOtherSessions(QTextStream &err)
{
    const DbResult<qint64> others = OtherServerSessions();
    if (!others) {
        err << Translate(QStringLiteral("Det gick inte att se om andra program är anslutna till %1:"))
                   .arg(serverDatabase())
            << ' ' << others.errorText() << '\n';
        return false;
    }
    if (*others == 0)
        return true;
    err << Translate(QStringLiteral("Andra program är anslutna till %1 (anslutningar: %2)."))
               .arg(serverDatabase())
               .arg(*others);
    sayEndThePrograms(err);
    return false;
}

// Opens the data source, an empty server database too where `empty` may be
// (the one a move fills); false after saying why.
enum class Empty { Refused, Taken };
bool openDataSource(QTextStream &err, Empty empty)
{
    DatabaseOpenFailure why;
    if (!(empty == Empty::Taken ? OpenDatabaseConnection(kName, &why) : OpenFilledDatabase(kName, &why))) {
        err << Translate(QStringLiteral("Det gick inte att ansluta till databasen:")) << ' ' << why.file << ": "
            << why.reason << '\n';
        return false;
    }
    return true;
}

// Opens the data source, which must reach a server; false after saying why.
bool openServer(QTextStream &err)
{
    if (DialectOfDataSource(kName).databaseIsAFile()) {
        err << Translate(QStringLiteral("Datakällan %1 når ingen databasserver (Driver=%2). Skriv först serverns "
                                        "datakälla, som i README."))
                   .arg(kName, ReadDataSourceAttribute(kName, "Driver"))
            << '\n';
        return false;
    }
    return openDataSource(err, Empty::Taken);
}

int toServer(const QString &file, QTextStream &out, QTextStream &err)
{
    const QString source = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (!QFileInfo(source).isFile()) {
        err << Translate(QStringLiteral("Filen %1 finns inte.")).arg(source) << '\n';
        return 1;
    }
    // Another system's file is refused as every program refuses it, before
    // the server is touched.
    if (const QString refusal = NotAnAuctionDatabaseFile(source); !refusal.isEmpty()) {
        err << source << ": " << refusal << '\n';
        return 1;
    }
    if (!openServer(err))
        return 1;
    // The file is moved whole, or not at all while a program still writes
    // in it: what it wrote after the move would be in the file alone. Held
    // until the move is done, so that no program opens it meanwhile.
    PresenceLock soleUse;
    // The lock file the move made beside the file goes again, whatever
    // came of it.
    const auto leaveNothing = qScopeGuard([&soleUse] { soleUse.abandon(); });
    bool inUse = false;
    QString why;
    if (!TakeSoleUse(source, &soleUse, &inUse, &why)) {
        CloseDatabaseConnection();
        if (inUse) {
            err << Translate(QStringLiteral("%1 är öppen i ett annat program.")).arg(source);
            sayEndThePrograms(err);
        } else {
            err << source << ": " << why << '\n';
        }
        return 1;
    }
    if (!noOtherSessions(err)) {
        CloseDatabaseConnection();
        return 1;
    }
    QList<TableRowCount> copied;
    QString error;
    const bool moved = CopySqliteFileToServer(source, &copied, &error);
    const QString where = serverDatabase();
    if (!moved) {
        CloseDatabaseConnection();
        err << Translate(QStringLiteral("Flytten misslyckades; ingenting har ändrats i %1:")).arg(where) << ' ' << error
            << '\n';
        return 1;
    }
    // The server's figures for the tables just filled, so that its first
    // searches do not plan for empty tables. The move is done either way.
    QStringList tables;
    for (const TableRowCount &table : copied)
        tables << table.table;
    if (!AnalyzeTables(tables, &error))
        err << Translate(QStringLiteral("Servern kunde inte räkna om sin statistik över tabellerna (ANALYZE):")) << ' '
            << error << '\n';
    CloseDatabaseConnection();
    report(out, Translate(QStringLiteral("Flyttat från %1 till %2, i en transaktion, raderna räknade i varje tabell:"))
                    .arg(source, where),
           copied);
    return 0;
}

int toFile(const QString &file, QTextStream &out, QTextStream &err)
{
    const QString target = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (QFileInfo::exists(target)) {
        err << Translate(QStringLiteral("Filen %1 finns redan; flytten skriver bara en ny fil.")).arg(target) << '\n';
        return 1;
    }
    // From a server, or from the SQLite file the data source names, also
    // while programs write to it.
    if (!openDataSource(err, Empty::Refused))
        return 1;
    const bool fromFile = DialectOfDataSource(kName).databaseIsAFile();
    const QString source = fromFile ? GetDatabaseFilePath() : QString();
    const QString where = fromFile ? source : serverDatabase();
    // From a server the database moves back into a file, which a program
    // still connected would never write. The SQLite file itself is only
    // copied (it stays the programs' database), also while they write.
    if (!fromFile && !noOtherSessions(err)) {
        CloseDatabaseConnection();
        return 1;
    }
    CloseDatabaseConnection();
    // The backup's copy: one snapshot of the database, checked, the file
    // removed again when anything fails. As a backup it is written under a
    // name of its own and takes the name asked for only once whole, so that
    // a run killed half-way never leaves a file SQLite cannot open there
    // (what such a run left under the passing name goes first).
    const QString unfinished = target + QStringLiteral(".tmp");
    RemoveAbandonedCopy(unfinished);
    // The file of the data source stays where it is: it is copied, not moved.
    const QString failed = fromFile ? Translate(QStringLiteral("Kopieringen misslyckades; ingen fil har skrivits:"))
                                    : Translate(QStringLiteral("Flytten misslyckades; ingen fil har skrivits:"));
    DatabaseCopyFailure failure;
    HeldCopy copy;
    QString error;
    if (!SnapshotDataSource(kName, source, unfinished, &failure, &copy)) {
        err << failed << ' ' << failure.text << '\n';
        return 1;
    }
    if (!copy.keepAs(target, &error)) {
        err << failed << ' ' << target << ": " << error << '\n';
        return 1;
    }
    QList<TableRowCount> copied;
    if (!CountSqliteFileRows(target, &copied, &error)) {
        err << error << '\n';
        return 1;
    }
    report(out,
           (fromFile ? Translate(QStringLiteral("Kopierat från %1 till %2, raderna räknade i varje tabell:"))
                     : Translate(QStringLiteral("Flyttat från %1 till %2, raderna räknade i varje tabell:")))
               .arg(where, target),
           copied);
    return 0;
}

} // namespace

int RunMoveCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Every text in the language the workstations chose, the refusal of a
    // file that is no auction database included.
    UseTheDatabaseUsersLanguage(kName, TranslationRule::MainProgram);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("to-server"))
        return toServer(arguments[1], out, err);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("to-file"))
        return toFile(arguments[1], out, err);
    err << Translate(QStringLiteral("Användning: klubbix-move to-server <SQLite-fil> | to-file <ny SQLite-fil>")) << '\n'
        << Translate(QStringLiteral("Flyttar auktionsdatabasen mellan en SQLite-fil och den tomma databasen på "
                                    "servern som datakällan KlubbaV2 når."))
        << '\n';
    return 2;
}

} // namespace dbmove
