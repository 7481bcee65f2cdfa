#pragma once
// The customer card: a customer's register data as fourteen captioned lines
// (A1 to A14, "Kundnr: 7", "Attension: ...") in Times New Roman 8 with the
// page footer "Sida &P av &N", printed, shown or saved through the document
// output. An empty number gives the footer and the font only.

#include "platform/documents/DocumentOutput.h"

#include <QString>
#include <QStringList>

#include <optional>

// The card's workbook of the customer's row (SelectCustomerCard, DocumentData.h;
// nullopt for an empty number); nullopt with the reason in *error when the
// workbook cannot be made.
std::optional<Document> BuildCustomerCard(const QString &customerNumber, const std::optional<QStringList> &row,
                                          QString *error);

// The card printed (one copy), shown or saved; shows the reason of a failure
// (OK only). True when it went out.
bool WriteCustomerCard(const QString &customerNumber, const OutputRequest &output);
