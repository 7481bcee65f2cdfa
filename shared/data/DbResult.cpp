#include "shared/data/DbResult.h"

#include "shared/core/modLang.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"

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
