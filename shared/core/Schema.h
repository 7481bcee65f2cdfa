#pragma once
// The one place where the tables and columns of the shared database are
// spelled. SQLite folds only ASCII letters in names, so `kundnr_köp` and
// `KUNDNR_KÖP` are different names there: every statement uses the spelling
// given here.
//
// Eight tables come with the delivered database file; the schema upgrade
// creates the other six and adds columns to five delivered ones. Which is
// which is recorded per column, so the delivered file, the upgrade and the
// tests all read one description.

#include <span>
#include <string>

namespace Schema {

enum class Origin { Delivered, Upgrade };

// Storage classes as declared to SQLite. Sizes are the maximum text lengths the
// upgrade declares (0 = no limit); required columns are NOT NULL.
struct Column {
    const char *name;
    const char *type; // "TEXT", "INTEGER", "REAL"
    int size;
    bool required;
    Origin origin;
};

struct Table {
    const char *name;
    Origin origin;
    std::span<const Column> columns;
    // The rows carry a key the engine never hands out again (kRowKey): a
    // window that shows a row writes it back by that key, and a row deleted
    // meanwhile then stays gone, whatever was added since. The upgrade gives
    // an existing table the key; it is no column of the list above.
    bool lastingRowKey = false;
};

// The lasting key's column. It is the row's own number on both engines
// (SQLite's rowid, which a column of that name declared INTEGER PRIMARY KEY
// AUTOINCREMENT stands for; the server's identity column `rowid`).
inline constexpr const char *kRowKey = "rowid";

// The column of `kvitto` and `inkomster` that names the lot a receipt line or
// a cash sale's payment row is for, by the lot's lasting key (kRowKey of
// `objekt`): the lot is found so whatever its number, words or buyer become.
// Null in the rows of earlier releases and in a payment of several lots.
inline constexpr const char *kLotKey = "OBJEKT_RAD";

// All 14 tables as the upgrade leaves them, columns in stored order.
std::span<const Table> Tables();
const Table *FindTable(const char *name);

// The nine cost columns of `kund` that the delivered file has and the upgrade
// drops.
std::span<const char *const> LegacyKundColumns();


// The indexes the delivered database has (statements that leave an existing
// index alone). The upgrade makes them where they are missing, on either
// engine.
std::span<const char *const> DeliveredIndexStatements();
// The indexes of the tables the upgrade creates and of the columns it adds,
// made by the upgrade where they are missing.
std::span<const char *const> UpgradeIndexStatements();

// The rows the delivered database comes with: one customer category, since
// every customer needs one and categories are made from the main window,
// which is hidden while an auction is open (a fresh install can then save
// its first customer).
std::span<const char *const> DeliveredRowStatements();

// Table names in their one spelling.
inline constexpr const char *kObjekt = "objekt";
inline constexpr const char *kAuktion = "auktion";
inline constexpr const char *kKund = "kund";
inline constexpr const char *kAnbud = "anbud";
inline constexpr const char *kKvitto = "kvitto";
inline constexpr const char *kKategori = "kategori";
inline constexpr const char *kAvtal = "avtal";
inline constexpr const char *kObjektBilder = "objekt_bilder";
inline constexpr const char *kKostnader = "kostnader";
inline constexpr const char *kSprak = "språk";
inline constexpr const char *kInstallningar = "inställningar";
inline constexpr const char *kUtgifter = "UTGIFTER";
inline constexpr const char *kInkomster = "INKOMSTER";
inline constexpr const char *kTelefonBud = "TELEFON_BUD";

} // namespace Schema
