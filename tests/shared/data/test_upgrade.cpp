#include "platform/ui/MessageBox.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

namespace {

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    bool operator==(const ColumnInfo &) const = default;
};

QList<ColumnInfo> columnsOf(const QString &table)
{
    QList<ColumnInfo> columns;
    QSqlQuery q(gblConnection());
    q.prepare("SELECT name, type, \"notnull\" FROM pragma_table_info(?)");
    q.addBindValue(table);
    if (!q.exec())
        qWarning() << q.lastError().text();
    while (q.next())
        columns.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0});
    return columns;
}

QStringList columnNamesOf(const QString &table)
{
    QStringList names;
    for (const ColumnInfo &c : columnsOf(table))
        names << c.name;
    return names;
}

// Not SQLite's own (sqlite_sequence).
QStringList tableNames()
{
    QStringList names;
    QSqlQuery q(gblConnection());
    q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Every table and column with its declared type, in stored order: the schema
// as the engine has it.
QString schemaDump()
{
    QString dump;
    for (const QString &table : tableNames()) {
        dump += table + ':';
        for (const ColumnInfo &c : columnsOf(table))
            dump += ' ' + c.name + ' ' + c.type + (c.notNull ? " NOT NULL" : "");
        dump += '\n';
    }
    return dump;
}

QVariantList column(const QString &sql)
{
    QVariantList values;
    QSqlQuery q(gblConnection());
    if (!q.exec(sql))
        qWarning() << q.lastError().text() << sql;
    while (q.next())
        values << q.value(0);
    return values;
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(gblConnection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// The objects' columns with their storage classes, for a house's own
// declaration of the table: those of the delivered file, or every column
// this version has.
QString objectColumns(bool everyColumn)
{
    QStringList declared;
    for (const Schema::Column &c : Schema::FindTable(Schema::kObjekt)->columns)
        if (everyColumn || c.origin == Schema::Origin::Delivered)
            declared << QString("\"%1\" %2").arg(QString::fromUtf8(c.name), QString::fromLatin1(c.type));
    return declared.join(", ");
}

// Every row of the objects as texts of every one of `columns`, in `order`.
QVariantList objectRows(const QStringList &columns, const QString &order)
{
    QStringList quoted;
    for (const QString &name : columns)
        quoted << "quote(\"" + QString(name).replace('"', "\"\"") + "\")";
    return column("SELECT " + quoted.join(" || '|' || ") + " FROM objekt ORDER BY " + order);
}

} // namespace

class UpgradeTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    QList<ShownMessage> shown;

    // A delivered database and an empty settings file, as at the first start.
    void freshStart()
    {
        QVERIFY(env.openFreshDatabase());
        QFile::remove(env.databaseFolder() + "/" + kSettingsFileName);
        QVERIFY(LoadSettings());
        QCOMPARE(gblSettings.SchemaVersion, QString());
        shown.clear();
    }

    QString storedSchemaVersion()
    {
        QFile file(env.databaseFolder() + "/" + kSettingsFileName);
        if (!file.open(QIODevice::ReadOnly))
            return "<no file>";
        return DecodeSettingsRecord(file.readAll()).SchemaVersion.trimmed();
    }

private Q_SLOTS:
    void init()
    {
        shown.clear();
        RecordMessages(shown);
    }
    void cleanup() { SetMessageHook({}); }

    void versionText() { QCOMPARE(ProgramVersionText(), QString("4.1.27")); }

    // The delivered database ends up exactly as the schema describes it: the
    // six new tables, the added columns with their types, sizes and required
    // flags, no `temp`, no legacy cost columns of `kund`.
    void deliveredDatabaseBecomesTheSchema()
    {
        freshStart();
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn, ort, frakt, kost1, kost3_text) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {7, "Åsa", "Öberg", "Malmö", "150", "20", "Transport"});
        ExecOrFail("INSERT INTO kund (kundnr, förnamn) VALUES (?, ?)", {8, "Per"});

        QVERIFY(UpgradeDatabaseSchema());

        QStringList expectedTables;
        for (const Schema::Table &table : Schema::Tables()) {
            expectedTables << QString::fromUtf8(table.name);
            QList<ColumnInfo> expected;
            for (const Schema::Column &c : table.columns) {
                const QString type = c.size > 0 ? QString("%1(%2)").arg(c.type).arg(c.size) : QString(c.type);
                expected.append({QString::fromUtf8(c.name), type, c.required});
            }
            if (table.lastingRowKey)
                expected.append({"rowid", "INTEGER", false});
            QCOMPARE(columnsOf(QString::fromUtf8(table.name)), expected);
        }
        expectedTables.sort();
        QStringList actualTables = tableNames();
        actualTables.sort();
        QCOMPARE(actualTables, expectedTables);

        // The rest of each customer is kept.
        QSqlQuery q(gblConnection());
        QVERIFY(q.exec("SELECT kundnr, förnamn, efternamn, ort FROM kund ORDER BY kundnr"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(q.value(1).toString(), QString("Åsa"));
        QCOMPARE(q.value(2).toString(), QString("Öberg"));
        QCOMPARE(q.value(3).toString(), QString("Malmö"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QString("Per"));
        QVERIFY(!q.next());

        // One default row of dictionary language names.
        QVERIFY(q.exec("SELECT LANG_2_DEF, LANG_3_DEF, LANG_4_DEF, LANG_5_DEF FROM inställningar"));
        QVERIFY(q.next());
        QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString()}),
                 QStringList({"Språk 1", "Språk2 ", "Språk 3", "Språk 4"}));
        QVERIFY(!q.next());

        QCOMPARE(gblSettings.SchemaVersion, QString("4.1.27"));
        QCOMPARE(storedSchemaVersion(), QString("4.1.27"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Databasen har uppdaterats utan problem!"));
        QCOMPARE(shown[0].icon, QMessageBox::Information);
        QCOMPARE(shown[0].title, QString());
    }

    // A database from before an index was added gets it: every index of the
    // delivered tables and of the tables the upgrade makes is made where it
    // is missing.
    void missingIndexesAreMade()
    {
        freshStart();
        static const QRegularExpression indexName("INDEX IF NOT EXISTS (\\S+) ON");
        QVariantList expected;
        for (const auto &statements : {Schema::DeliveredIndexStatements(), Schema::UpgradeIndexStatements()})
            for (const char *sql : statements)
                expected << indexName.match(QString::fromUtf8(sql)).captured(1);
        QCOMPARE(expected.size(),
                 qsizetype(Schema::DeliveredIndexStatements().size() + Schema::UpgradeIndexStatements().size()));
        for (const QVariant &index : column("SELECT name FROM sqlite_master WHERE type = 'index'"))
            ExecOrFail("DROP INDEX \"" + index.toString() + '"');

        QVERIFY(UpgradeDatabaseSchema());

        std::sort(expected.begin(), expected.end(),
                  [](const QVariant &a, const QVariant &b) { return a.toString() < b.toString(); });
        QCOMPARE(column("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"), expected);
    }

    // An older file's objects get their lasting key: each row keeps every
    // value and its number, the indexes and triggers (a house's own too) are
    // there again, a house's view still reads them, and no number is handed
    // out twice from then on, also not that of the newest object deleted.
    // The upgrade runs for it even where the settings say this version did
    // it.
    void objectsGetTheirLastingKey_data()
    {
        QTest::addColumn<bool>("sameVersion");
        QTest::newRow("the delivered file") << false;
        QTest::newRow("a file of this version before the key") << true;
    }
    void objectsGetTheirLastingKey()
    {
        QFETCH(bool, sameVersion);
        if (sameVersion) {
            // As an earlier build of this version left it: every column of
            // the upgrade with its limits, no key, no category index.
            QVERIFY(env.openUpgradedDatabase());
            init();
            const QString declared = column("SELECT sql FROM sqlite_master WHERE name = 'objekt'").value(0).toString();
            const QString key = ", \"rowid\" INTEGER PRIMARY KEY AUTOINCREMENT";
            QVERIFY2(declared.contains(key), qPrintable(declared));
            const QStringList columns = columnNamesOf("objekt").mid(0, 23);
            ExecSqliteOrFail("CREATE TABLE objekt_before " + QString(declared).remove(key).section(' ', 3));
            ExecSqliteOrFail(QString("INSERT INTO objekt_before SELECT \"%1\" FROM objekt").arg(columns.join("\", \"")));
            ExecSqliteOrFail("DROP TABLE objekt");
            ExecSqliteOrFail("ALTER TABLE objekt_before RENAME TO objekt");
            for (const char *index : Schema::DeliveredIndexStatements())
                ExecSqliteOrFail(QString::fromUtf8(index));
            gblSettings.SchemaVersion = ProgramVersionText();
        } else {
            freshStart();
        }
        QVERIFY(!RowKeysPresent(gblConnection()));
        const QString fill = "INSERT INTO objekt (objektnr, beskrivning, kundnr_köp, pris, auktionsnamn, datum) "
                             "VALUES (?, ?, ?, ?, ?, ?)";
        ExecOrFail(fill, {1.0, "Stol, åäö ÅÄÖ", "", "1 200", "Vår", QVariant()});
        ExecOrFail(fill, {2.5, QVariant(), "12", 500, "Vår", "2024-05-01 12:00:00"});
        ExecOrFail(fill, {3.0, QString("a") + QChar(30) + "b'\"\n", QVariant(), "0", "Höst", ""});
        ExecOrFail(fill, {4.0, "Matta", "", "0", "Vår", QVariant()});
        ExecOrFail("DELETE FROM objekt WHERE objektnr IN (2.5, 4)");
        ExecSqliteOrFail("CREATE INDEX husets_index ON objekt (beskrivning)");
        ExecSqliteOrFail("CREATE VIEW husets_vy AS SELECT objektnr, beskrivning FROM objekt WHERE auktionsnamn = 'Vår'");
        ExecSqliteOrFail("CREATE TRIGGER husets_trigger AFTER DELETE ON objekt BEGIN "
                         "INSERT INTO kategori (typ, beskrivning) VALUES ('raderat', old.beskrivning); END");
        const QStringList before = columnNamesOf("objekt");
        const auto rows = [&before] {
            QStringList quoted{"rowid"};
            for (const QString &name : before)
                quoted << "quote(\"" + name + "\")";
            return column("SELECT " + quoted.join(" || '|' || ") + " FROM objekt ORDER BY rowid");
        };
        const QVariantList stored = rows();
        QCOMPARE(stored.size(), 2);
        QVERIFY2(stored[0].toString().startsWith("1|1.0|'Stol, åäö ÅÄÖ'|''|NULL|'1 200'|"), qPrintable(stored[0].toString()));
        QVERIFY2(stored[1].toString().startsWith("3|3.0|"), qPrintable(stored[1].toString()));

        QVERIFY(UpgradeDatabaseSchema());

        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Databasen har uppdaterats utan problem!"));
        QVERIFY(RowKeysPresent(gblConnection()));
        QVERIFY(IndexesPresent());
        QCOMPARE(rows(), stored);
        QCOMPARE(QueryCount("SELECT count(*) FROM husets_vy"), qint64(1));
        QCOMPARE(columnNamesOf("objekt").last(), QString("rowid"));
        QCOMPARE(columnNamesOf("objekt").mid(0, before.size()), before);
        QCOMPARE(column("SELECT name FROM sqlite_master WHERE tbl_name = 'objekt' AND type <> 'table' ORDER BY name"),
                 (QVariantList{"husets_index", "husets_trigger", "objekt_auktion", "objekt_kategori", "objekt_kopare"}));
        // The trigger was made again, and not run by the making.
        ExecOrFail("DELETE FROM objekt WHERE objektnr = 3");
        QCOMPARE(QueryCount("SELECT count(*) FROM kategori WHERE typ = 'raderat'"), qint64(1));
        // The newest deleted (every object, in fact): the next one gets a
        // number above it, where SQLite alone would start again from 1.
        ExecOrFail("DELETE FROM objekt WHERE objektnr = 1");
        ExecOrFail(fill, {5.0, "Ny", "", "0", "Vår", QVariant()});
        QCOMPARE(QueryCount("SELECT rowid FROM objekt"), qint64(4));

        // Done once: the next start finds nothing to do.
        shown.clear();
        QVERIFY(UpgradeDatabaseSchema());
        QCOMPARE(shown.size(), 0);
    }

    // A house's own objects' table, as its own tools left it, gets the key
    // in the first upgrade: every row keeps every value and its number (an
    // integer primary key of its own is the row's number, and becomes the
    // key), what the table declared still holds, the house's index and view
    // are there again, no number is handed out twice from then on, and the
    // next start finds nothing to do.
    void aHousesOwnTableGetsTheKey_data()
    {
        QTest::addColumn<QString>("declared"); // %1: the objects' columns
        QTest::addColumn<bool>("everyColumn"); // the upgrade's columns among them
        QTest::addColumn<QString>("key");      // the key's column afterwards
        QTest::addColumn<bool>("renumbered");  // its rows had no numbers: 1, 2, ... in its key's order
        QTest::addColumn<QStringList>("refused"); // the last still refused, after the others
        const QString again = "INSERT INTO objekt (auktionsnamn, objektnr) VALUES ('Vår', 1)";
        QTest::newRow("a table constraint at the end")
            << "CREATE TABLE objekt (%1, UNIQUE(\"auktionsnamn\",\"objektnr\"))" << false << "rowid" << false
            << QStringList{again};
        QTest::newRow("its own integer primary key")
            << "CREATE TABLE objekt (%1, \"ID\" INTEGER PRIMARY KEY)" << false << "ID" << false << QStringList();
        QTest::newRow("its own integer key as a named table constraint")
            << "CREATE TABLE objekt (%1, id integer NOT NULL, CONSTRAINT nyckel PRIMARY KEY (id DESC) ON CONFLICT ABORT)"
            << false << "id" << false << QStringList{"INSERT INTO objekt (id, auktionsnamn) VALUES (1, 'X')"};
        QTest::newRow("a primary key on two columns")
            << "CREATE TABLE objekt (%1, PRIMARY KEY (auktionsnamn, objektnr))" << false << "rowid" << false
            << QStringList{again};
        QTest::newRow("an integer primary key that is not the row's number")
            << "CREATE TABLE objekt (%1, nr INTEGER PRIMARY KEY DESC)" << false << "rowid" << false
            << QStringList{"INSERT INTO objekt (nr, auktionsnamn) VALUES (5, 'X')",
                           "INSERT INTO objekt (nr, auktionsnamn) VALUES (5, 'Y')"};
        QTest::newRow("a table without row numbers")
            << "CREATE TABLE objekt (%1, PRIMARY KEY (auktionsnamn, objektnr)) WITHOUT ROWID" << false << "rowid"
            << true << QStringList{"INSERT INTO objekt (auktionsnamn, objektnr) VALUES (NULL, 7)"};
        QTest::newRow("a check, a foreign key, odd names, comments, strict")
            << "CREATE TABLE objekt ( -- the house's own (see\n %1, \"Märkt \"\"kolumn\"\"\" TEXT DEFAULT 'PRIMARY KEY', "
               "oid TEXT, _rowid_ TEXT, [Gammalt nr] INTEGER /* ) */, CHECK (pris <> 'fel'), "
               "FOREIGN KEY (kundnr_sälj) REFERENCES kund (kundnr) -- last\n) STRICT"
            << true << "rowid" << false << QStringList{"INSERT INTO objekt (auktionsnamn, pris) VALUES ('X', 'fel')"};
    }
    void aHousesOwnTableGetsTheKey()
    {
        QFETCH(QString, declared);
        QFETCH(bool, everyColumn);
        QFETCH(QString, key);
        QFETCH(bool, renumbered);
        QFETCH(QStringList, refused);
        freshStart();
        ExecSqliteOrFail("DROP TABLE objekt");
        ExecSqliteOrFail(declared.arg(objectColumns(everyColumn)));
        const QString fill = "INSERT INTO objekt (objektnr, beskrivning, kundnr_sälj, pris, auktionsnamn) "
                             "VALUES (?, ?, ?, ?, ?)";
        ExecOrFail(fill, {2.5, "Stol, åäö ÅÄÖ", "7", "1 200", "Vår"});
        ExecOrFail(fill, {1.0, QVariant(), "8", "0", "Vår"});
        ExecOrFail(fill, {4.0, QString("a") + QChar(30) + "b'\"\n", "9", "500", "Höst"});
        ExecOrFail(fill, {3.0, "Matta", "10", "0", "Vår"});
        ExecOrFail("DELETE FROM objekt WHERE objektnr = 4");
        ExecSqliteOrFail("CREATE INDEX husets_index ON objekt (beskrivning)");
        ExecSqliteOrFail("CREATE VIEW husets_vy AS SELECT * FROM objekt");
        const QStringList before = columnNamesOf("objekt");
        const QString order = renumbered ? "auktionsnamn, objektnr" : "rowid";
        const QVariantList stored = objectRows(before, order);
        const QVariantList numbers = renumbered ? QVariantList{1, 2, 3} : column("SELECT rowid FROM objekt ORDER BY rowid");
        QCOMPARE(stored.size(), 3);
        QVERIFY(!RowKeysPresent(gblConnection()));

        QVERIFY(UpgradeDatabaseSchema());

        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Databasen har uppdaterats utan problem!"));
        QVERIFY(RowKeysPresent(gblConnection()));
        QCOMPARE(objectRows(before, order), stored);
        QCOMPARE(column("SELECT \"" + key + "\" FROM objekt ORDER BY " + order), numbers);
        QCOMPARE(column("SELECT rowid FROM objekt ORDER BY " + order), numbers);
        // The upgrade's columns added after the house's, the key last.
        const QStringList after = columnNamesOf("objekt");
        QStringList added;
        for (const Schema::Column &c : Schema::FindTable(Schema::kObjekt)->columns)
            if (!everyColumn && c.origin == Schema::Origin::Upgrade)
                added << QString::fromUtf8(c.name);
        if (key == "rowid")
            added << key;
        QCOMPARE(after, before + added);
        QCOMPARE(QueryCount("SELECT count(*) FROM husets_vy"), qint64(3));
        QCOMPARE(column("SELECT name FROM sqlite_master WHERE name = 'husets_index'"), QVariantList{"husets_index"});
        for (qsizetype i = 0; i + 1 < refused.size(); ++i)
            ExecSqliteOrFail(refused[i]);
        if (!refused.isEmpty())
            QVERIFY2(!exec(refused.last()), qPrintable(refused.last()));
        // The newest deleted: the next one gets a number above it.
        const qint64 newest = QueryCount("SELECT max(rowid) FROM objekt");
        ExecOrFail("DELETE FROM objekt WHERE rowid = ?", {newest});
        ExecOrFail(fill, {5.0, "Ny", "11", "0", "Vår"});
        QCOMPARE(QueryCount("SELECT max(rowid) FROM objekt"), newest + 1);

        shown.clear();
        QVERIFY(UpgradeDatabaseSchema());
        QCOMPARE(shown.size(), 0);
    }

    // A table that cannot get the key as it is: one message names its shape
    // and what to do, and nothing is changed; done as it says, the next
    // start upgrades it.
    void aHousesTableThatCannotGetTheKey_data()
    {
        QTest::addColumn<QStringList>("cause");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("remedy");
        QTest::addColumn<QString>("kept"); // one row, before and after
        QTest::newRow("its own column named rowid")
            << QStringList{"DROP TABLE objekt", "CREATE TABLE objekt (" + objectColumns(false) + ", \"RowId\" TEXT)"}
            << "Tabellen objekt har en egen kolumn som heter RowId, det namn som programmen ger varje rads nyckel. "
               "Byt namn på kolumnen, till exempel med sqlite3: ALTER TABLE \"objekt\" RENAME COLUMN \"RowId\" TO "
               "\"eget_RowId\"; och starta programmet igen."
            << QStringList{"ALTER TABLE \"objekt\" RENAME COLUMN \"RowId\" TO \"eget_RowId\""}
            << "SELECT count(*) FROM objekt";
        // Dropping the old table would delete the bids with it.
        QTest::newRow("enforced foreign keys that point at it")
            << QStringList{"DROP TABLE objekt",
                           "CREATE TABLE objekt (" + objectColumns(false) + ")",
                           "CREATE UNIQUE INDEX husets_nyckel ON objekt (auktionsnamn, objektnr)",
                           "CREATE TABLE husets_bud (a TEXT, n REAL, FOREIGN KEY (a, n) REFERENCES "
                           "objekt (auktionsnamn, objektnr) ON DELETE CASCADE)",
                           "PRAGMA foreign_keys = ON"}
            << "Främmande nycklar i husets_bud pekar på tabellen objekt, och datakällan låter databasen kontrollera "
               "främmande nycklar (FKSupport=1)."
            << QStringList{"PRAGMA foreign_keys = OFF"} << "SELECT count(*) FROM husets_bud";
    }
    void aHousesTableThatCannotGetTheKey()
    {
        QFETCH(QStringList, cause);
        QFETCH(QString, said);
        QFETCH(QStringList, remedy);
        QFETCH(QString, kept);
        freshStart();
        for (const QString &sql : cause)
            ExecSqliteOrFail(sql);
        ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, auktionsnamn) VALUES (1, 'Stol', 'Vår')");
        if (!columnNamesOf("husets_bud").isEmpty())
            ExecOrFail("INSERT INTO husets_bud (a, n) VALUES ('Vår', 1)");
        QCOMPARE(QueryCount(kept), qint64(1));
        const QString schema = schemaDump();
        const QVariantList rows = objectRows(columnNamesOf("objekt"), "rowid");

        QVERIFY(!UpgradeDatabaseSchema());

        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QVERIFY2(shown[0].text.contains("Radnycklarna:\n" + said), qPrintable(shown[0].text));
        QCOMPARE(schemaDump(), schema);
        QCOMPARE(objectRows(columnNamesOf("objekt"), "rowid"), rows);
        QCOMPARE(QueryCount(kept), qint64(1));
        QCOMPARE(storedSchemaVersion(), QString());

        for (const QString &sql : remedy)
            ExecSqliteOrFail(sql);
        shown.clear();
        QVERIFY(UpgradeDatabaseSchema());
        QCOMPARE(shown.size(), 1);
        QVERIFY(RowKeysPresent(gblConnection()));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE beskrivning = 'Stol'"), qint64(1));
        QCOMPARE(QueryCount(kept), qint64(1));
    }

    // Only the first row (lowest rowid) gets "1"; an empty table is no error.
    void firstRowValues_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("no auction, no customer") << 0;
        QTest::newRow("one of each") << 1;
        QTest::newRow("three of each") << 3;
    }
    void firstRowValues()
    {
        QFETCH(int, rows);
        freshStart();
        // Inserted with descending names, so stored order differs from name order.
        for (int i = rows; i >= 1; --i) {
            ExecOrFail("INSERT INTO auktion (datum, namn) VALUES (?, ?)", {"2024-01-0" + QString::number(i), "A" + QString::number(i)});
            ExecOrFail("INSERT INTO kund (kundnr) VALUES (?)", {100 + i});
        }

        QVERIFY(UpgradeDatabaseSchema());

        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Information);
        const QVariantList publish = column("SELECT PUBLISH_ON_WWW FROM auktion ORDER BY rowid");
        const QVariantList finish = column("SELECT FINISH FROM auktion ORDER BY rowid");
        const QVariantList anbud = column("SELECT ANBUDS_TXT FROM auktion ORDER BY rowid");
        const QVariantList kund = column("SELECT PUBLISH_ON_WWW FROM kund ORDER BY rowid");
        QCOMPARE(publish.size(), rows);
        for (int r = 0; r < rows; ++r) {
            QCOMPARE(publish[r].isNull(), r > 0);
            QCOMPARE(finish[r].isNull(), r > 0);
            QCOMPARE(kund[r].isNull(), r > 0);
            QVERIFY(anbud[r].isNull());
        }
        if (rows > 0) {
            QCOMPARE(publish[0].toString(), QString("1"));
            QCOMPARE(finish[0].toString(), QString("1"));
            QCOMPARE(kund[0].toString(), QString("1"));
            QCOMPARE(column("SELECT namn FROM auktion WHERE FINISH = '1'"), QVariantList{"A" + QString::number(rows)});
        }
    }

    // The same version again does nothing at all; another version runs the
    // steps, which find their work done (the default row is not added twice).
    void secondRun_data()
    {
        QTest::addColumn<QString>("storedVersion");
        QTest::addColumn<bool>("runs");
        QTest::newRow("same version with blanks") << "  4.1.27  " << false;
        QTest::newRow("same version") << "4.1.27" << false;
        QTest::newRow("older version") << "4.1.25" << true;
    }
    void secondRun()
    {
        QFETCH(QString, storedVersion);
        QFETCH(bool, runs);
        QVERIFY(env.openUpgradedDatabase());
        init(); // openUpgradedDatabase leaves no hook
        ExecOrFail("UPDATE inställningar SET LANG_2_DEF = ?", {"Engelska"});
        ExecOrFail("INSERT INTO auktion (datum, namn) VALUES (?, ?)", {"2024-05-01", "Vår"});
        const QString before = schemaDump();

        gblSettings.SchemaVersion = storedVersion;
        QVERIFY(UpgradeDatabaseSchema());

        QCOMPARE(schemaDump(), before);
        QCOMPARE(column("SELECT LANG_2_DEF FROM inställningar"), QVariantList{"Engelska"});
        QCOMPARE(column("SELECT PUBLISH_ON_WWW FROM auktion"), QVariantList{QVariant()});
        QCOMPARE(shown.size(), runs ? 1 : 0);
        QCOMPARE(gblSettings.SchemaVersion, runs ? QString("4.1.27") : storedVersion);
    }

    // A step that really fails rolls the whole upgrade back, names the step and
    // its reason, stores no version and shows no success; once the cause is
    // gone the next run succeeds.
    void failingStep_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("remedy");
        QTest::addColumn<QString>("where");
        QTest::newRow("a view named kostnader")
            << "CREATE VIEW kostnader AS SELECT 1 AS x" << "DROP VIEW kostnader" << "Steg 8 (skapa tabellen kostnader)";
        QTest::newRow("legacy column of kund indexed")
            << "CREATE INDEX kund_frakt ON kund (frakt)" << "DROP INDEX kund_frakt"
            << "Steg 23 (ta bort kolumnen frakt ur tabellen kund)";
        QTest::newRow("a table in the way of the objects' key")
            << "CREATE TABLE klubbix_rowkey_objekt (x TEXT)" << "DROP TABLE klubbix_rowkey_objekt"
            << "Radnycklarna";
        QTest::newRow("required column added to a table with rows")
            << "CREATE TABLE UTGIFTER (AUKTIONSNAMN TEXT); INSERT INTO UTGIFTER VALUES ('X')"
            << "DELETE FROM UTGIFTER" << "Steg 51 (lägga till kolumnen SUMMA_UTBETALT i tabellen UTGIFTER)";
    }
    void failingStep()
    {
        QFETCH(QString, cause);
        QFETCH(QString, remedy);
        QFETCH(QString, where);
        freshStart();
        // An older file's or another tool's doing, in SQLite's own words.
        for (const QString &sql : cause.split("; "))
            ExecSqliteOrFail(sql);
        const QString before = schemaDump();

        QVERIFY(!UpgradeDatabaseSchema());

        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QVERIFY2(shown[0].text.contains(where + ":\n"), qPrintable(shown[0].text));
        QVERIFY(!shown[0].text.contains("utan problem"));
        const QString reason = shown[0].text.section(":\n", 1).trimmed();
        QVERIFY2(!reason.isEmpty(), qPrintable(shown[0].text));
        // Nothing half done: the steps before the failing one are undone too.
        QCOMPARE(schemaDump(), before);
        QVERIFY(columnNamesOf("kund").contains("kost3_text"));
        QCOMPARE(gblSettings.SchemaVersion, QString());
        QCOMPARE(storedSchemaVersion(), QString());

        for (const QString &sql : remedy.split("; "))
            ExecSqliteOrFail(sql);
        shown.clear();
        QVERIFY(UpgradeDatabaseSchema());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Databasen har uppdaterats utan problem!"));
        QVERIFY(!columnNamesOf("kund").contains("kost3_text"));
        QCOMPARE(storedSchemaVersion(), QString("4.1.27"));
    }

    // Names are matched without regard to case, Swedish letters included: a
    // column or table that exists in another case is used, not duplicated.
    void existingNamesInAnotherCase()
    {
        freshStart();
        ExecSqliteOrFail("ALTER TABLE objekt ADD COLUMN skick TEXT");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, skick) VALUES (?, ?, ?)", {1.0, "A", "Fint"});
        ExecSqliteOrFail("CREATE TABLE \"INSTÄLLNINGAR\" (lang_2_def TEXT)");
        ExecOrFail("INSERT INTO \"INSTÄLLNINGAR\" VALUES (?)", {"Engelska"});

        QVERIFY(UpgradeDatabaseSchema());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Information);

        const QList<ColumnInfo> objekt = columnsOf("objekt");
        const auto skick = std::find_if(objekt.cbegin(), objekt.cend(),
                                        [](const ColumnInfo &c) { return c.name.compare("SKICK", Qt::CaseInsensitive) == 0; });
        QVERIFY(skick != objekt.cend());
        QCOMPARE(skick->name, QString("skick"));
        QCOMPARE(skick->type, QString("TEXT"));
        QCOMPARE(std::count_if(objekt.cbegin(), objekt.cend(),
                               [](const ColumnInfo &c) { return c.name.compare("SKICK", Qt::CaseInsensitive) == 0; }),
                 1);
        QCOMPARE(column("SELECT skick FROM objekt"), QVariantList{"Fint"});

        QVERIFY(!tableNames().contains("inställningar"));
        QCOMPARE(columnNamesOf("INSTÄLLNINGAR"), QStringList({"lang_2_def", "LANG_3_DEF", "LANG_4_DEF", "LANG_5_DEF"}));
        // The table had a row: no default row is added.
        QCOMPARE(column("SELECT lang_2_def FROM \"INSTÄLLNINGAR\""), QVariantList{"Engelska"});
    }

    // A created table left incomplete by an older program (with its
    // placeholder column) is completed and loses `temp`.
    void incompleteCreatedTable()
    {
        freshStart();
        ExecSqliteOrFail("CREATE TABLE TELEFON_BUD (temp TEXT, KUNDNR INTEGER NOT NULL)");

        QVERIFY(UpgradeDatabaseSchema());

        QCOMPARE(columnsOf("TELEFON_BUD"), (QList<ColumnInfo>{{"KUNDNR", "INTEGER", true},
                                                               {"OBJEKTNUMMER", "REAL", true},
                                                               {"NOTERING", "TEXT(255)", true},
                                                               {"AUKTIONSNAMN", "TEXT(255)", true}}));
    }

    // The engine keeps to the sizes and required flags the upgrade declares.
    void declaredLimitsHold_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("accepted");
        const QString skick = "INSERT INTO objekt (objektnr, auktionsnamn, SKICK) VALUES (1, 'A', ?)";
        QTest::newRow("SKICK 100 characters") << skick << QVariantList{QString(100, u'å')} << true;
        QTest::newRow("SKICK 101 characters") << skick << QVariantList{QString(101, u'å')} << false;
        QTest::newRow("SKICK empty text") << skick << QVariantList{QString("")} << true;
        QTest::newRow("kostnader without KUNDNR")
            << "INSERT INTO kostnader (AUKTIONSNAMN) VALUES (?)" << QVariantList{"A"} << false;
        QTest::newRow("kostnader customer 40000")
            << "INSERT INTO kostnader (KUNDNR, AUKTIONSNAMN) VALUES (?, ?)" << QVariantList{40000, "A"} << true;
        const QString income = "INSERT INTO inkomster (AUKTIONSNAMN, DATUM, BESKRIVNING, TYP) VALUES (?, ?, ?, ?)";
        QTest::newRow("income complete") << income << QVariantList{"A", "2024-05-01 12:00:00", "", "Kontant"} << true;
        QTest::newRow("income without date") << income << QVariantList{"A", QVariant(), "x", "Kontant"} << false;
        QTest::newRow("auktion FINISH two characters")
            << "INSERT INTO auktion (namn, FINISH) VALUES ('A', ?)" << QVariantList{"10"} << false;
    }
    void declaredLimitsHold()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(bool, accepted);
        QVERIFY(env.openUpgradedDatabase());
        QCOMPARE(exec(sql, values), accepted);
    }

    // The helpers refuse names that are not plain, and define columns as asked.
    void helpers()
    {
        QVERIFY(env.openUpgradedDatabase());
        const QString before = schemaDump();
        QString error;
        QVERIFY(!AddFieldIfMissing("X", "10", 5, false, true, "", "kund; DROP TABLE objekt", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!AddFieldIfMissing("X TEXT, Y", "10", 5, false, true, "", "kund", &error));
        QVERIFY(!AddFieldIfMissing("X", "99", 5, false, true, "", "kund", &error));
        QVERIFY(!AddFieldIfMissing("X", "10", 256, false, true, "", "kund", &error));
        QVERIFY(!AddFieldIfMissing("X", "10", 5, false, true, "", "saknas", &error));
        QVERIFY(!DropColumn("kund", "ort\"; DROP TABLE objekt; --", &error));
        QCOMPARE(schemaDump(), before);

        // Missing work is no failure for DropColumn; existing work none for the others.
        QVERIFY(DropColumn("KUND", "saknas", &error));
        QVERIFY(DropColumn("saknas", "x", &error));
        QVERIFY(CreateTableIfMissing("Språk", {{"Z", "10", 5}}, &error));
        QCOMPARE(schemaDump(), before);

        // A text column that refuses the empty text.
        QVERIFY2(AddFieldIfMissing("kod", "10", 3, false, false, "", "kategori", &error), qPrintable(error));
        QCOMPARE(columnsOf("kategori").last(), (ColumnInfo{"KOD", "TEXT(3)", false}));
        QVERIFY(exec("INSERT INTO kategori (typ, KOD) VALUES ('a', ?)", {"abc"}));
        QVERIFY(exec("INSERT INTO kategori (typ, KOD) VALUES ('b', ?)", {QVariant()}));
        QVERIFY(!exec("INSERT INTO kategori (typ, KOD) VALUES ('c', ?)", {QString("")}));
    }

    void databaseVersion()
    {
        QVERIFY(env.openFreshDatabase());
        const QString version = GetDatabaseVersion();
        QVERIFY2(QRegularExpression("^3\\.\\d+\\.\\d+$").match(version).hasMatch(), qPrintable(version));
        CloseDatabaseConnection();
        QCOMPARE(GetDatabaseVersion(), QString("0"));
    }
};

QTEST_GUILESS_MAIN(UpgradeTest)
#include "test_upgrade.moc"
