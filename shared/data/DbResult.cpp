#include "shared/data/DbResult.h"

#include "shared/core/modLang.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"

namespace {

// The engine's own words under the program's, for whoever looks after the
// computer: which table, which file.
QString engineWords(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? QString() : QStringLiteral("\n\n(") + text + u')';
}

} // namespace

QString dbErrorText(const QSqlError &error)
{
    // A cut connection in words a clerk can act on, not the driver's own
    // ("terminating connection due to administrator command", or "function
    // sequence error" for a statement on the cut connection).
    if (IsConnectionLost(error) || DatabaseConnectionLost())
        return Translate(QStringLiteral("Förbindelsen med databasservern bröts. Det som inte hann sparas är inte sparat; "
                                        "försök igen när servern svarar."));
    // Another workstation held the lock for the whole wait (a workstation
    // frozen inside a save, a long save elsewhere): nothing of this one is
    // done.
    if (IsLockWaitOver(error))
        return Translate(QStringLiteral("Databasen var upptagen av en annan arbetsplats för länge. Det som inte hann "
                                        "sparas är inte sparat; försök igen om en stund."));
    // The disk that holds the database is full: nothing of this write is
    // stored, and the clerk can do something about it.
    if (IsDiskFull(error))
        return Translate(QStringLiteral("Disken där databasen ligger är full. Det som inte hann sparas är inte "
                                        "sparat; gör plats på disken och försök igen."));
    // The file or the disk under it is damaged: no retry helps, someone must
    // look at the computer (or restore a backup).
    if (IsDamaged(error))
        return Translate(QStringLiteral("Databasen kunde inte läsas eller skrivas: filen eller disken där den "
                                        "ligger är skadad. Det som inte hann sparas är inte sparat; be den som "
                                        "sköter datorn att se över disken, eller läs tillbaka en säkerhetskopia.")) +
            engineWords(error);
    // A table or column the programs need is not there (removed, or a
    // database the upgrade has not reached).
    if (IsSchemaMissing(error))
        return Translate(QStringLiteral("Databasen saknar en tabell eller kolumn som programmen behöver. Det som "
                                        "inte hann sparas är inte sparat; starta Klubbix, som uppdaterar databasen, "
                                        "och försök igen.")) +
            engineWords(error);
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Okänt databasfel") : text;
}

QString dbReasonText(const QSqlError &error)
{
    // Why a database cannot be opened, where the engine's own words would be
    // all the user reads: a file that is no database, one another program
    // keeps locked, a disk without room.
    if (IsNotADatabase(error))
        return Translate(QStringLiteral("Filen är ingen databas som programmen kan läsa: den är ingen SQLite-databas, "
                                        "eller så är den skadad."));
    if (IsLockWaitOver(error))
        return Translate(QStringLiteral("Databasen är låst av ett annat program, som inte släppte den under hela "
                                        "väntetiden. Försök igen när det programmet är klart."));
    if (IsDiskFull(error))
        return Translate(
            QStringLiteral("Disken där databasen ligger är full. Gör plats på disken och försök igen."));
    return dbErrorText(QSqlError(QString(), error.databaseText(), error.type(), error.nativeErrorCode()));
}

QString tooLongText(const QString &column, int size)
{
    return Translate(QStringLiteral("Texten är för lång för fältet %1 (högst %2 tecken).")).arg(column).arg(size);
}
