#pragma once
// Office letters: a copy of a letter template (.docx or .xlsx) with the
// address marker replaced by the customer's address block, written into the
// program folder under a name of its own and opened with the desktop.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace customer {

// The text in a template that the address block replaces.
inline constexpr char kAddressMarker[] = "DoNotRemoveThisAddresslineJustMoveIt";

// A template path holding ".doc" (lower case, anywhere) makes a word
// processor letter; any other a workbook letter.
bool IsWordTemplate(const QString &templatePath);

// The six lines: attention, company, first name + " " + surname, street
// address (its own line breaks kept), postal code + " " + town, country.
QStringList AddressBlock(const QString &attention, const QString &company, const QString &firstName,
                         const QString &surname, const QString &address, const QString &postalCode,
                         const QString &town, const QString &country);

// The .docx with every marker replaced: each line becomes a paragraph of its
// own, in the look of the marker's paragraph and first run. The marker is
// found also where the word processor has split it across runs. nullopt
// with the reason when the package or its document cannot be read, or the
// template holds no marker.
std::optional<QByteArray> FillWordLetter(const QByteArray &docx, const QStringList &lines, QString *error);

// The .xlsx with the marker replaced, ignoring case, in every cell of the
// first worksheet that holds it; the lines are joined by line feeds.
std::optional<QByteArray> FillWorkbookLetter(const QByteArray &xlsx, const QStringList &lines, QString *error);

// Reads the template, fills it and writes the copy into `folder` as
// "TempOffice-<n>.docx" or ".xlsx" with the smallest n >= 1 that names no
// file yet, so that a letter still open elsewhere is never overwritten. The
// copy's path, or nullopt with a message the window shows.
std::optional<QString> MakeOfficeLetter(const QString &templatePath, const QStringList &lines,
                                        const QString &folder, QString *error);

} // namespace customer
