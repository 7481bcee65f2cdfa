#pragma once
// The import of a customer register from a workbook: one customer per row
// from row 1 down to the first empty A, columns A to R (number, attention,
// company, first and last name, address, postcode, town, personal number,
// telephone, mobile, work telephone, fax, e-mail, category, other, commission,
// hammer fee). Apostrophes are removed from every cell; a number already
// taken is replaced by the highest number + 1. All rows in one transaction:
// a run stores every row or none.

#include "klubbix/payments/ExcelFiles.h"

#include <QString>

namespace klubbix {

// True when the run was committed, with where it ended in *end (when
// given); false with the reason (naming the row) in *error, and nothing
// stored.
bool ImportCustomersFromExcel(const QString &path, QString *error, SheetImportEnd *end = nullptr);

// The customer sheet's first row, and the columns (A to R) each row is read from.
inline constexpr int kCustomerSheetFirstRow = 1;
inline constexpr int kCustomerSheetColumns = 18;

} // namespace klubbix
