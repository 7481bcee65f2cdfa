#pragma once
// The customer card: a customer's register data as fourteen captioned lines
// (A1 to A14, "Kundnr: 7", "Attension: ...") in Times New Roman 8 with the
// page footer "Sida &P av &N", printed, shown or saved through the document
// output. An empty number gives the footer and the font only.

#include "platform/documents/DocumentOutput.h"

#include <QString>

#include <optional>

// The card's workbook; nullopt with the message to show in *error when the
// number names no customer or the database fails.
std::optional<Document> BuildCustomerCard(const QString &customerNumber, QString *error);

// The card printed (one copy), shown or saved; shows the reason of a failure
// (OK only). True when it went out.
bool WriteCustomerCard(const QString &customerNumber, const OutputRequest &output);
