// Writes the delivered database: an SQLite file holding the eight tables that
// come with the product, with their delivered columns, and one customer
// category. The schema upgrade of
// the main program adds the rest at its first start. An existing file is never
// touched.

#include "shared/core/Schema.h"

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

    std::string sql = "BEGIN;";
    for (const Schema::Table &table : Schema::Tables()) {
        if (table.origin != Schema::Origin::Delivered)
            continue;
        sql += "CREATE TABLE \"" + std::string(table.name) + "\" (";
        bool first = true;
        for (const Schema::Column &column : table.columns) {
            if (column.origin != Schema::Origin::Delivered)
                continue;
            sql += (first ? "" : ", ") + Schema::SqliteColumnDefinition(column);
            first = false;
        }
        if (std::string(table.name) == Schema::kKund)
            for (const char *legacy : Schema::LegacyKundColumns())
                sql += ", \"" + std::string(legacy) + "\" TEXT";
        sql += ");";
    }
    for (const char *index : Schema::DeliveredIndexStatements())
        sql += std::string(index) + ";";
    // Every customer needs a category, and categories are made from the main
    // window, which is hidden while an auction is open: with one delivered,
    // a fresh install can save its first customer.
    sql += "INSERT INTO \"" + std::string(Schema::kKategori) + "\" (typ, beskrivning) VALUES ('K', 'Kund');"
           "COMMIT;";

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
