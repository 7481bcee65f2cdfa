#include "shared/core/Schema.h"

#include <cstring>

namespace Schema {
namespace {
constexpr Origin D = Origin::Delivered;
constexpr Origin U = Origin::Upgrade;

constexpr Column kObjektColumns[] = {
    {"objektnr", "REAL", 0, false, D},
    {"beskrivning", "TEXT", 0, false, D},
    {"kundnr_köp", "TEXT", 0, false, D},
    {"kundnr_sälj", "TEXT", 0, false, D},
    {"pris", "TEXT", 0, false, D},
    {"betald", "TEXT", 0, false, D},
    {"återköp", "TEXT", 0, false, D},
    {"typ", "TEXT", 0, false, D},
    {"droitdesuit", "TEXT", 0, false, D},
    {"utropspris", "TEXT", 0, false, D},
    {"bevakningspris", "TEXT", 0, false, D},
    {"top_bud", "TEXT", 0, false, D},
    {"datum", "TEXT", 0, false, D},
    {"auktionsnamn", "TEXT", 0, false, D},
    {"BESKRIVNING_EXTRA", "TEXT", 0, false, U},
    {"SKICK", "TEXT", 100, false, U},
    {"REDOVISAD", "TEXT", 5, false, U},
    {"BETALD_DATUM", "TEXT", 20, false, U},
    {"REDOVISAD_DATUM", "TEXT", 20, false, U},
    {"KASSA", "TEXT", 15, false, U},
    {"KASSA_TOT_SUMMA", "INTEGER", 0, false, U},
    {"START_PRICE", "TEXT", 30, false, U},
    {"CATEGORY", "TEXT", 255, false, U},
};

constexpr Column kAuktionColumns[] = {
    {"datum", "TEXT", 0, false, D},
    {"namn", "TEXT", 0, false, D},
    {"momsPåAv", "TEXT", 0, false, D},
    {"kopareavgift", "TEXT", 0, false, D},
    {"moms", "TEXT", 0, false, D},
    {"slagavgift", "TEXT", 0, false, D},
    {"PUBLISH_ON_WWW", "TEXT", 1, false, U},
    {"FINISH", "TEXT", 1, false, U},
    {"ANBUDS_TXT", "TEXT", 255, false, U},
};

constexpr Column kKundColumns[] = {
    {"kundnr", "INTEGER", 0, false, D},
    {"attension", "TEXT", 0, false, D},
    {"datum", "TEXT", 0, false, D},
    {"företagsnamn", "TEXT", 0, false, D},
    {"förnamn", "TEXT", 0, false, D},
    {"efternamn", "TEXT", 0, false, D},
    {"adress", "TEXT", 0, false, D},
    {"postnr", "TEXT", 0, false, D},
    {"ort", "TEXT", 0, false, D},
    {"personnr", "TEXT", 0, false, D},
    {"telefonnr", "TEXT", 0, false, D},
    {"mobilnr", "TEXT", 0, false, D},
    {"telearb", "TEXT", 0, false, D},
    {"faxnr", "TEXT", 0, false, D},
    {"epost", "TEXT", 0, false, D},
    {"kundtyp", "TEXT", 0, false, D},
    {"ovrigt", "TEXT", 0, false, D},
    {"PROVISION", "TEXT", 0, false, D},
    {"SLAGAVGIFT", "TEXT", 0, false, D},
    {"PUBLISH_ON_WWW", "TEXT", 1, false, U},
    {"SEND_EMAIL", "TEXT", 5, false, U},
    {"LAND", "TEXT", 50, false, U},
    {"FRAKT_KOSTNAD", "TEXT", 10, false, U},
};

constexpr Column kAnbudColumns[] = {
    {"kundnr", "TEXT", 0, false, D},
    {"objektnummer", "REAL", 0, false, D},
    {"pris", "TEXT", 0, false, D},
    {"auktionsnamn", "TEXT", 0, false, D},
    {"REF_OBJEKTNUMMER", "REAL", 0, false, U},
};

constexpr Column kKvittoColumns[] = {
    {"kvittonr", "INTEGER", 0, false, D},
    {"datum", "TEXT", 0, false, D},
    {"tid", "TEXT", 0, false, D},
    {"auktionsnamn", "TEXT", 0, false, D},
    {"kundnr_köp", "TEXT", 0, false, D},
    {"kundnr_sälj", "TEXT", 0, false, D},
    {"txt", "TEXT", 0, false, D},
    {"OBJEKT_RAD", "INTEGER", 0, false, U},
};

constexpr Column kKategoriColumns[] = {
    {"typ", "TEXT", 0, false, D},
    {"beskrivning", "TEXT", 0, false, D},
};

// Agreements are only counted; the columns are the delivered file's own.
constexpr Column kAvtalColumns[] = {
    {"kundnr", "INTEGER", 0, false, D},
    {"auktionsnamn", "TEXT", 0, false, D},
    {"datum", "TEXT", 0, false, D},
    {"beskrivning", "TEXT", 0, false, D},
};

constexpr Column kObjektBilderColumns[] = {
    {"auktionsnamn", "TEXT", 0, false, D},
    {"objektnr", "TEXT", 0, false, D},
    {"path", "TEXT", 0, false, D},
};

constexpr Column kKostnaderColumns[] = {
    {"KUNDNR", "INTEGER", 0, true, U},
    {"AUKTIONSNAMN", "TEXT", 250, false, U},
    {"STADNING", "TEXT", 250, false, U},
    {"FORSKOTT", "TEXT", 250, false, U},
    {"FRAKT", "TEXT", 250, false, U},
    {"KOST1", "TEXT", 250, false, U},
    {"KOST1_TEXT", "TEXT", 250, false, U},
    {"KOST2", "TEXT", 250, false, U},
    {"KOST2_TEXT", "TEXT", 250, false, U},
    {"KOST3", "TEXT", 250, false, U},
    {"KOST3_TEXT", "TEXT", 250, false, U},
    {"PAYED_CATALOUGE", "TEXT", 5, false, U},
    {"FAKTURA_DATUM", "TEXT", 255, false, U},
};

constexpr Column kSprakColumns[] = {
    {"LANG_1", "TEXT", 255, false, U}, {"LANG_2", "TEXT", 255, false, U}, {"LANG_3", "TEXT", 255, false, U},
    {"LANG_4", "TEXT", 255, false, U}, {"LANG_5", "TEXT", 255, false, U},
};

constexpr Column kInstallningarColumns[] = {
    {"LANG_2_DEF", "TEXT", 255, false, U},
    {"LANG_3_DEF", "TEXT", 255, false, U},
    {"LANG_4_DEF", "TEXT", 255, false, U},
    {"LANG_5_DEF", "TEXT", 255, false, U},
};

constexpr Column kUtgifterColumns[] = {
    {"AUKTIONSNAMN", "TEXT", 255, false, U}, {"KUNDNR", "INTEGER", 0, false, U},
    {"SUMMA_UTBETALT", "TEXT", 255, true, U}, {"DATUM", "TEXT", 20, true, U},
    {"BESKRIVNING", "TEXT", 255, true, U},    {"TYP", "TEXT", 255, true, U},
};

constexpr Column kInkomsterColumns[] = {
    {"AUKTIONSNAMN", "TEXT", 255, false, U}, {"KUNDNR_KÖP", "INTEGER", 0, false, U},
    {"SUMMA_PRIS", "INTEGER", 0, false, U},   {"SUMMA_SLAG", "INTEGER", 0, false, U},
    {"SUMMA_AVGIFT", "INTEGER", 0, false, U}, {"SUMMA_MOMS", "INTEGER", 0, false, U},
    {"SUMMA_DDS", "INTEGER", 0, false, U},    {"TOTAL_SUMMA", "INTEGER", 0, false, U},
    {"DATUM", "TEXT", 20, true, U},           {"BESKRIVNING", "TEXT", 255, true, U},
    {"TYP", "TEXT", 255, true, U},           {"OBJEKT_RAD", "INTEGER", 0, false, U},
};

constexpr Column kTelefonBudColumns[] = {
    {"KUNDNR", "INTEGER", 0, true, U},
    {"OBJEKTNUMMER", "REAL", 0, true, U},
    {"NOTERING", "TEXT", 255, true, U},
    {"AUKTIONSNAMN", "TEXT", 255, true, U},
};

constexpr Table kTables[] = {
    {kObjekt, D, kObjektColumns, true},
    {kAuktion, D, kAuktionColumns},
    {kKund, D, kKundColumns},
    {kAnbud, D, kAnbudColumns},
    {kKvitto, D, kKvittoColumns},
    {kKategori, D, kKategoriColumns},
    {kAvtal, D, kAvtalColumns},
    {kObjektBilder, D, kObjektBilderColumns},
    {kKostnader, U, kKostnaderColumns},
    {kSprak, U, kSprakColumns},
    {kInstallningar, U, kInstallningarColumns},
    {kUtgifter, U, kUtgifterColumns},
    {kInkomster, U, kInkomsterColumns},
    {kTelefonBud, U, kTelefonBudColumns},
};

constexpr const char *kLegacyKund[] = {"stadning", "forskott", "frakt",      "kost1",     "kost1_text",
                                       "kost2",    "kost2_text", "kost3",    "kost3_text"};
} // namespace

std::span<const Table> Tables() { return kTables; }

const Table *FindTable(const char *name)
{
    for (const Table &t : kTables)
        if (std::strcmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

std::span<const char *const> LegacyKundColumns() { return kLegacyKund; }

std::span<const char *const> DeliveredIndexStatements()
{
    static constexpr const char *kIndexes[] = {
        // The programs look objects and bids up by auction and number all the time.
        "CREATE INDEX IF NOT EXISTS objekt_auktion ON objekt (auktionsnamn, objektnr)",
        "CREATE INDEX IF NOT EXISTS anbud_auktion ON anbud (auktionsnamn, objektnummer)",
        "CREATE INDEX IF NOT EXISTS kvitto_auktion ON kvitto (auktionsnamn)",
        // What the desk and the registration look up under the write lock,
        // so that every other workstation's wait does not grow with the
        // house's history: a buyer's objects in the auction, in number order
        // (not the whole auction); the greatest receipt number (not every
        // receipt line ever written); a customer by number, and the greatest
        // one; a customer's bids in the auction. The buyer and the customer
        // come first, so that a read of a whole auction keeps the index that
        // gives it in number order.
        "CREATE INDEX IF NOT EXISTS objekt_kopare ON objekt (kundnr_köp, auktionsnamn, objektnr)",
        "CREATE INDEX IF NOT EXISTS kvitto_kvittonr ON kvitto (kvittonr)",
        "CREATE INDEX IF NOT EXISTS kund_kundnummer ON kund (kundnr)",
        "CREATE INDEX IF NOT EXISTS anbud_kund ON anbud (kundnr, auktionsnamn, objektnummer)",
    };
    return kIndexes;
}

std::span<const char *const> UpgradeIndexStatements()
{
    static constexpr const char *kIndexes[] = {
        // A customer's costs and invoice date in an auction; the telephone
        // bids on an object.
        "CREATE INDEX IF NOT EXISTS kostnader_kund ON kostnader (auktionsnamn, kundnr)",
        "CREATE INDEX IF NOT EXISTS telefon_bud_objekt ON telefon_bud (auktionsnamn, objektnummer)",
        // Whether an object's cash sale is booked, read under the write lock
        // before a cash receipt books it: by the lot's key, and a row of an
        // earlier release (which has none) by its words.
        "CREATE INDEX IF NOT EXISTS inkomster_beskrivning ON inkomster (auktionsnamn, beskrivning)",
        "CREATE INDEX IF NOT EXISTS inkomster_objekt_rad ON inkomster (objekt_rad)",
        // The receipts a lot was sold or paid under, read by its key under
        // the write lock.
        "CREATE INDEX IF NOT EXISTS kvitto_objekt_rad ON kvitto (objekt_rad)",
        // The categories of all auctions, which every object view reads as
        // it loads a lot: walked from one value to the next, so that the list
        // costs what its distinct values cost, not what every object does.
        "CREATE INDEX IF NOT EXISTS objekt_kategori ON objekt (category)",
    };
    return kIndexes;
}

std::span<const char *const> DeliveredRowStatements()
{
    static constexpr const char *kRows[] = {
        "INSERT INTO kategori (typ, beskrivning) VALUES ('K', 'Kund')",
    };
    return kRows;
}

} // namespace Schema
