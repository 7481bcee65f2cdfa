#pragma once
// The customer-number sheet: one page with the customer's number in large
// type in cell A1, to lay on the customer's lot of delivered objects.
// Printed, shown or saved through the document output.

#include "platform/documents/DocumentOutput.h"

#include <QString>

#include <optional>

// The sheet's workbook with `customerNumber` as given; nullopt with the
// reason in *error when the workbook could not be made.
std::optional<Document> BuildCustomerNumberSheet(const QString &customerNumber, QString *error);

// The sheet printed (one copy), shown or saved; shows the reason of a failure
// (OK only). True when it went out.
bool WriteCustomerNumberSheet(const QString &customerNumber, const OutputRequest &output);
