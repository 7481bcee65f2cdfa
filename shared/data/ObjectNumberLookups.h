#pragma once
// The object-number questions that need the database: the largest number of
// an auction and whether a number is taken. The number rules themselves are
// in ObjectNumbers.h.

#include <QString>
#include <QtGlobal>

#include <optional>

// The largest object number of `auction`: nullopt when it has no objects.
// False in *ok (when given) when the query failed; *error then says why.
std::optional<double> LargestObjectNumber(const QString &auction, bool *ok = nullptr,
                                          QString *error = nullptr);
// How many objects of `auction` carry `number` (0 or 1 while numbers are kept
// unique within an auction); -1 when the query failed, *error then says why.
qint64 CountObjectsWithNumber(const QString &auction, double number, QString *error = nullptr);
