#include "shared/data/modCheckVersions.h"

#include "shared/core/modLang.h"
#include "platform/core/Notice.h"
#include "shared/core/Version.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"

#include <QSqlError>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

enum class Action { AddColumn, CreateTable, DropColumn, InsertDefaultRow };

// One step of the upgrade. Tables and columns are named as the step was first
// written; names are matched without regard to case and added columns are
// stored in upper case, so `kundnr` becomes KUNDNR.
struct UpgradeStep {
    Action action;
    const char *table;
    const char *column = "";
    const char *typeCode = "";
    int size = 0;
    bool required = false;
    bool allowZeroLength = true;
    const char *firstRowValue = "";
};

constexpr Action Add = Action::AddColumn;
constexpr Action Create = Action::CreateTable;
constexpr Action Drop = Action::DropColumn;

// Type codes as text, as the steps were written.
constexpr const char *Integer = "3";
constexpr const char *Long = "4";
constexpr const char *Double = "7";
constexpr const char *Date = "8";
constexpr const char *Text = "10";
constexpr const char *Memo = "12";

// The steps, in order; step n is kSteps[n - 1]. A table is created whole with
// the columns its add-column steps give it (SQLite cannot add a required
// column to a table with rows), so the placeholder column `temp` that the
// create and drop steps name never exists on a new table; the drop steps
// still remove one left by an older program.
constexpr UpgradeStep kSteps[] = {
    /*  1 */ {Add, "OBJEKT", "BESKRIVNING_EXTRA", Memo, 0},
    /*  2 */ {Add, "OBJEKT", "SKICK", Text, 100},
    /*  3 */ {Add, "OBJEKT", "REDOVISAD", Text, 5},
    /*  4 */ {Add, "AUKTION", "PUBLISH_ON_WWW", Text, 1, false, true, "1"},
    /*  5 */ {Add, "AUKTION", "FINISH", Text, 1, false, true, "1"},
    /*  6 */ {Add, "AUKTION", "ANBUDS_TXT", Text, 255},
    /*  7 */ {Add, "KUND", "PUBLISH_ON_WWW", Text, 1, false, true, "1"},
    /*  8 */ {Create, "kostnader", "temp"},
    /*  9 */ {Add, "KOSTNADER", "kundnr", Integer, 0, true},
    /* 10 */ {Add, "KOSTNADER", "auktionsnamn", Text, 250},
    /* 11 */ {Add, "KOSTNADER", "stadning", Text, 250},
    /* 12 */ {Add, "KOSTNADER", "forskott", Text, 250},
    /* 13 */ {Add, "KOSTNADER", "frakt", Text, 250},
    /* 14 */ {Add, "KOSTNADER", "kost1", Text, 250},
    /* 15 */ {Add, "KOSTNADER", "kost1_text", Text, 250},
    /* 16 */ {Add, "KOSTNADER", "kost2", Text, 250},
    /* 17 */ {Add, "KOSTNADER", "kost2_text", Text, 250},
    /* 18 */ {Add, "KOSTNADER", "kost3", Text, 250},
    /* 19 */ {Add, "KOSTNADER", "kost3_text", Text, 250},
    /* 20 */ {Drop, "kostnader", "temp"},
    /* 21 */ {Drop, "kund", "stadning"},
    /* 22 */ {Drop, "kund", "forskott"},
    /* 23 */ {Drop, "kund", "frakt"},
    /* 24 */ {Drop, "kund", "kost1"},
    /* 25 */ {Drop, "kund", "kost1_text"},
    /* 26 */ {Drop, "kund", "kost2"},
    /* 27 */ {Drop, "kund", "kost2_text"},
    /* 28 */ {Drop, "kund", "kost3"},
    /* 29 */ {Drop, "kund", "kost3_text"},
    /* 30 */ {Create, "språk", "temp"},
    /* 31 */ {Add, "SPRÅK", "LANG_1", Text, 255},
    /* 32 */ {Add, "SPRÅK", "LANG_2", Text, 255},
    /* 33 */ {Add, "SPRÅK", "LANG_3", Text, 255},
    /* 34 */ {Add, "SPRÅK", "LANG_4", Text, 255},
    /* 35 */ {Add, "SPRÅK", "LANG_5", Text, 255},
    /* 36 */ {Drop, "språk", "temp"},
    /* 37 */ {Create, "inställningar", "temp"},
    /* 38 */ {Add, "inställningar", "LANG_2_DEF", Text, 255},
    /* 39 */ {Add, "inställningar", "LANG_3_DEF", Text, 255},
    /* 40 */ {Add, "inställningar", "LANG_4_DEF", Text, 255},
    /* 41 */ {Add, "inställningar", "LANG_5_DEF", Text, 255},
    /* 42 */ {Action::InsertDefaultRow, "inställningar"},
    /* 43 */ {Drop, "inställningar", "temp"},
    /* 44 */ {Add, "objekt", "REDOVISAD", Text, 5},
    /* 45 */ {Add, "kund", "SEND_EMAIL", Text, 5},
    /* 46 */ {Add, "objekt", "BETALD_DATUM", Date, 20},
    /* 47 */ {Add, "objekt", "REDOVISAD_DATUM", Date, 20},
    /* 48 */ {Create, "UTGIFTER", "temp"},
    /* 49 */ {Add, "UTGIFTER", "AUKTIONSNAMN", Text, 255},
    /* 50 */ {Add, "UTGIFTER", "KUNDNR", Integer, 255},
    /* 51 */ {Add, "UTGIFTER", "SUMMA_UTBETALT", Text, 255, true, true, "0"},
    /* 52 */ {Add, "UTGIFTER", "DATUM", Date, 20, true},
    /* 53 */ {Add, "UTGIFTER", "BESKRIVNING", Text, 255, true},
    /* 54 */ {Add, "UTGIFTER", "TYP", Text, 255, true},
    /* 55 */ {Drop, "UTGIFTER", "temp"},
    /* 56 */ {Create, "INKOMSTER", "temp"},
    /* 57 */ {Add, "INKOMSTER", "AUKTIONSNAMN", Text, 255},
    /* 58 */ {Add, "INKOMSTER", "KUNDNR_KÖP", Integer, 0},
    /* 59 */ {Add, "INKOMSTER", "SUMMA_PRIS", Long, 0},
    /* 60 */ {Add, "INKOMSTER", "SUMMA_SLAG", Long, 0},
    /* 61 */ {Add, "INKOMSTER", "SUMMA_AVGIFT", Long, 0},
    /* 62 */ {Add, "INKOMSTER", "SUMMA_MOMS", Long, 0},
    /* 63 */ {Add, "INKOMSTER", "SUMMA_DDS", Long, 0},
    /* 64 */ {Add, "INKOMSTER", "TOTAL_SUMMA", Long, 0},
    /* 65 */ {Add, "INKOMSTER", "DATUM", Date, 20, true},
    /* 66 */ {Add, "INKOMSTER", "BESKRIVNING", Text, 255, true},
    /* 67 */ {Add, "INKOMSTER", "TYP", Text, 255, true},
    /* 68 */ {Drop, "INKOMSTER", "temp"},
    /* 69 */ {Add, "KUND", "LAND", Text, 50},
    /* 70 */ {Add, "KUND", "FRAKT_KOSTNAD", Text, 10},
    /* 71 */ {Add, "objekt", "KASSA", Text, 15},
    /* 72 */ {Add, "objekt", "KASSA_TOT_SUMMA", Long, 0},
    /* 73 */ {Add, "objekt", "START_PRICE", Text, 30},
    /* 74 */ {Add, "KOSTNADER", "PAYED_CATALOUGE", Text, 5},
    /* 75 */ {Add, "objekt", "CATEGORY", Text, 255},
    /* 76 */ {Add, "anbud", "ref_objektnummer", Double, 0},
    /* 77 */ {Add, "kostnader", "faktura_datum", Text, 255},
    /* 78 */ {Create, "TELEFON_BUD", "temp"},
    /* 79 */ {Add, "TELEFON_BUD", "KUNDNR", Long, 0, true},
    /* 80 */ {Add, "TELEFON_BUD", "OBJEKTNUMMER", Double, 0, true},
    /* 81 */ {Add, "TELEFON_BUD", "NOTERING", Text, 255, true},
    /* 82 */ {Add, "TELEFON_BUD", "AUKTIONSNAMN", Text, 255, true},
    /* 83 */ {Drop, "TELEFON_BUD", "temp"},
    // The lot each receipt line and each cash sale's payment row is for, by
    // its lasting key (Schema::kLotKey); rows written before stay without.
    /* 84 */ {Add, "kvitto", "OBJEKT_RAD", Long, 0},
    /* 85 */ {Add, "INKOMSTER", "OBJEKT_RAD", Long, 0},
};
static_assert(std::size(kSteps) == 85);

// The default language names of the dictionary ("Språk2 " is spelled so in
// every database that has one).
const QStringList kDefaultLanguageColumns = {"LANG_2_DEF", "LANG_3_DEF", "LANG_4_DEF", "LANG_5_DEF"};
const QStringList kDefaultLanguageNames = {QStringLiteral("Språk 1"), QStringLiteral("Språk2 "),
                                           QStringLiteral("Språk 3"), QStringLiteral("Språk 4")};

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The columns a created table gets: those of every add-column step on it, in
// step order.
QList<FieldDefinition> columnsOfCreatedTable(const QString &table)
{
    QList<FieldDefinition> columns;
    for (const UpgradeStep &step : kSteps) {
        if (step.action != Action::AddColumn || !sameName(QString::fromUtf8(step.table), table))
            continue;
        const QString name = QString::fromUtf8(step.column).toUpper();
        const bool seen = std::any_of(columns.cbegin(), columns.cend(),
                                      [&](const FieldDefinition &f) { return sameName(f.name, name); });
        if (!seen)
            columns.append({name, QString::fromLatin1(step.typeCode), step.size, step.required, step.allowZeroLength});
    }
    return columns;
}

bool runStep(const UpgradeStep &step, QString *error)
{
    const QString table = QString::fromUtf8(step.table);
    const QString column = QString::fromUtf8(step.column);
    switch (step.action) {
    case Action::AddColumn:
        return AddFieldIfMissing(column, QString::fromLatin1(step.typeCode), step.size, step.required,
                                 step.allowZeroLength, QString::fromUtf8(step.firstRowValue), table, error);
    case Action::CreateTable:
        return CreateTableIfMissing(table, columnsOfCreatedTable(table), error);
    case Action::DropColumn:
        return DropColumn(table, column, error);
    case Action::InsertDefaultRow:
        return InsertRowIfEmpty(table, kDefaultLanguageColumns, kDefaultLanguageNames, error);
    }
    return false;
}

QString describe(const UpgradeStep &step)
{
    const QString table = QString::fromUtf8(step.table);
    const QString column = QString::fromUtf8(step.column);
    switch (step.action) {
    case Action::AddColumn:
        return QStringLiteral("lägga till kolumnen %1 i tabellen %2").arg(column.toUpper(), table);
    case Action::CreateTable:
        return QStringLiteral("skapa tabellen %1").arg(table);
    case Action::DropColumn:
        return QStringLiteral("ta bort kolumnen %1 ur tabellen %2").arg(column, table);
    case Action::InsertDefaultRow:
        return QStringLiteral("lägga in språknamnen i tabellen %1").arg(table);
    }
    return {};
}

void reportFailure(const QString &where, const QString &why, bool programEnds)
{
    QString text = Translate(QStringLiteral("Databasen kunde inte uppdateras. Ingenting har ändrats, och "
                                            "uppdateringen görs om nästa gång programmet startar."));
    text += QStringLiteral("\n\n");
    if (!where.isEmpty())
        text += where + QStringLiteral(":\n");
    text += why;
    if (programEnds)
        text += QStringLiteral("\n\n") +
            Translate(QStringLiteral("Programmet kan inte arbeta med databasen som den är och avslutas därför."));
    Notify(text, NoticeIcon::Critical);
}

QString connectionError(const DbTransaction &transaction)
{
    if (!IsDatabaseOpen())
        return Translate(QStringLiteral("Ingen förbindelse med databasen."));
    return dbErrorText(transaction.lastError());
}

} // namespace

QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

bool RunUpgradeSteps(QString *where, QString *why)
{
    where->clear();
    // Indexes made on tables that may hold many rows.
    const LongServerWork longWork;
    // A new server database is empty: the delivered tables come first.
    if (!CreateDeliveredTablesIfMissing(why))
        return false;
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        if (!runStep(kSteps[i], why)) {
            *where = Translate(QStringLiteral("Steg %1 (%2)")).arg(i + 1).arg(describe(kSteps[i]));
            return false;
        }
    }
    // The indexes of the tables the steps made (the delivered tables got
    // theirs with them).
    if (!CreateUpgradeIndexesIfMissing(why)) {
        *where = Translate(QStringLiteral("Indexen"));
        return false;
    }
    if (!CreateEngineSupport(why))
        return false;
    if (!CreateRowKeysIfMissing(why)) {
        *where = Translate(QStringLiteral("Radnycklarna"));
        return false;
    }
    return CreateUniqueKeys(why);
}

bool UpgradeDatabaseSchema(bool *programEnds)
{
    if (programEnds)
        *programEnds = false;
    const QString version = ProgramVersionText();
    // A settings file that says the schema is done, beside a new and empty
    // server database or one an earlier version made (on the server, or
    // before the lasting row keys and the last indexes), still gets its
    // tables made or brought up to date.
    if (gblSettings.SchemaVersion.trimmed() == version && DeliveredTablesPresent() && EngineSupportPresent() &&
        RowKeysPresent(gblConnection()) && IndexesPresent())
        return true;

    // All steps in one transaction (SQLite's DDL is transactional): the first
    // step that really fails rolls back the whole upgrade.
    QString where;
    QString why;
    bool upgraded = false;
    {
        // It reads the tables and columns there are before it changes them.
        DbWriteTransaction transaction;
        if (!transaction.isActive()) {
            why = connectionError(transaction);
        } else if (!RunUpgradeSteps(&where, &why)) {
            transaction.rollback();
        } else if (!transaction.commit()) {
            where.clear();
            why = connectionError(transaction);
        } else {
            upgraded = true;
        }
    }
    if (!upgraded) {
        // Judged once the upgrade is undone, on the database as it stays.
        const bool ends = programEnds && !OpenDatabaseOlderThanThisRelease().isEmpty();
        reportFailure(where, why, ends);
        if (programEnds)
            *programEnds = ends;
        return false;
    }

    gblSettings.SchemaVersion = version;
    SaveSettings();
    Notify(Translate(QStringLiteral("Databasen har uppdaterats utan problem!")), NoticeIcon::Information);
    return true;
}
