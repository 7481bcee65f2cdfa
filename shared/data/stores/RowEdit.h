#pragma once
// A row written back by a window that loaded it a while ago, while other
// workstations may have written to it since. Only what the window's user
// changed is written (with what the save derives from it), and only where
// each of those columns still holds what the window loaded: a change another
// desk made to one of them is never overwritten unseen, and a change it made
// to any other column is never undone. A row deleted meanwhile is never
// written back to life.
//
// The check and the write are one statement (an UPDATE whose WHERE holds the
// loaded values), so a save that meets no other desk's change costs what a
// plain update costs; only a save that wrote nothing reads the row again to
// tell why. Run it inside the caller's transaction: on the server the write
// takes the write lock, and the reading that follows sees what the update saw.
// Whatever it then writes is guarded by the values that reading found, so a
// change made between the two (outside a transaction) is never overwritten.
//
// Values are compared as the windows see them: a null text and the empty
// text are the same (a window shows both as an empty box); a number is
// compared as a number.

#include "shared/data/DbResult.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// One column the save writes: the value the window loaded and the one it
// writes now.
struct ColumnEdit
{
    QString column; // as statements name it
    QVariant loaded;
    QVariant written;
    // Written only to tidy what the window shows, not typed by its user (an
    // empty amount written as 0, a default the window proposes): where
    // another workstation changed the column meanwhile, its value stays and
    // this edit is left out, instead of refusing the save.
    bool yields = false;
    // A claim, not a value (a paid mark): another workstation having stored
    // the very value this save writes is a collision all the same, for two
    // desks cannot both have taken the payment.
    bool claim = false;
};

using ColumnValue = QPair<QString, QVariant>;

// The row's own identity as statements name it: held once by every row, so
// a key of it alone never finds several (and is not counted for them).
inline constexpr char kRowIdentity[] = "rowid";

struct RowEdit
{
    QString table;              // quoted as statements name it (store_sql::table)
    QList<ColumnValue> key;     // the columns that find the row, each compared with "="
    QList<ColumnEdit> edits;    // written only where each column holds what was loaded
    QList<ColumnValue> stamps;  // written with the edits, never compared (the time of a change)
};

// A column another workstation changed since the window loaded it, with the
// value it holds now.
struct StaleColumn
{
    QString column;
    QVariant stored;
};

enum class RowEditOutcome {
    Written, // the edits and stamps are stored (nothing to write counts too)
    Stale,   // another workstation changed an edited column (one that does not
             // yield) to another value than this save writes, or a claim at
             // all: nothing written
    Gone,    // no row has the key: nothing written
    Several, // the key finds several rows (an older database): nothing
             // written
};

struct RowEditResult
{
    RowEditOutcome outcome = RowEditOutcome::Written;
    QList<StaleColumn> stale; // for Stale, in the order of the edits
    // For Written: the edited columns written, in the order of the edits (an
    // edit left out, yielding or already stored elsewhere, is not).
    QStringList written = {};
};

// Writes `edit` as the header says. With no edits and no stamps nothing is
// written, and only whether the row is still there is told (Written or Gone).
DbResult<RowEditResult> WriteRowEdit(const QSqlDatabase &db, const RowEdit &edit);

// Whether a window's loaded value and a stored one are the same to the user.
bool SameStoredValue(const QVariant &a, const QVariant &b);

// The edits of `edit` whose loaded and written values differ: what a window
// hands over when it compares whole rows.
QList<ColumnEdit> ChangedEdits(const QList<ColumnEdit> &edits);

// The statements WriteRowEdit runs for an edit of the columns `edited` of
// `table` found by `key`, each form once (for the stores' lists of
// statements): the update with every column loaded as a value and again as
// null, and the reading that tells why nothing was written. The columns of
// `edited` also in `numbers` hold numbers: loaded null, they are tested as a
// number is (a text column's empty form would not read on the server).
QStringList RowEditStatements(const QString &table, const QStringList &key, const QStringList &edited,
                              const QStringList &stamps, const QStringList &numbers = {});
