// Writes the delivered database: an SQLite file holding the eight tables that
// come with the product, with their delivered columns, and one customer
// category. The schema upgrade of
// the main program adds the rest at its first start. An existing file is never
// touched.

#include "shared/core/Schema.h"
#include "shared/data/SqlDialect.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database file>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path target = argv[1];
    if (std::filesystem::exists(target))
        return 0;

    // The tables as every other table of an SQLite file is made (the
    // copies, the upgrade): by the SQLite dialect.
    std::string sql = "BEGIN;";
    for (const Schema::Table &table : Schema::Tables()) {
        if (table.origin != Schema::Origin::Delivered)
            continue;
        QList<ColumnDefinition> columns;
        for (const Schema::Column &column : table.columns)
            if (column.origin == Schema::Origin::Delivered)
                columns << SchemaColumnDefinition(column);
        if (std::string(table.name) == Schema::kKund)
            for (const char *legacy : Schema::LegacyKundColumns())
                columns << ColumnDefinition{QString::fromLatin1(legacy), QStringLiteral("TEXT"), 0, false, true, true};
        for (const EngineSql &create :
             SqlDialect::Sqlite().createTableStatements(QString::fromUtf8(table.name), columns))
            sql += create.text().toStdString() + ";";
    }
    for (const char *index : Schema::DeliveredIndexStatements())
        sql += std::string(index) + ";";
    for (const char *row : Schema::DeliveredRowStatements())
        sql += std::string(row) + ";";
    sql += "COMMIT;";

    const std::filesystem::path partial = target.string() + ".partial";
    std::filesystem::remove(partial);
    sqlite3 *db = nullptr;
    char *error = nullptr;
    if (sqlite3_open(partial.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "cannot write %s: %s\n", partial.c_str(), error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        sqlite3_close(db);
        std::filesystem::remove(partial);
        return 1;
    }
    sqlite3_close(db);
    std::filesystem::rename(partial, target);
    return 0;
}
