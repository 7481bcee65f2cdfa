#pragma once
// The main program never edits a customer itself: every window that opens a
// customer, or a new one, starts the Customer program for one customer number
// and the open auction, and goes on at once without waiting for it.

#include <QString>
#include <QStringList>

class QWidget;

namespace klubbix {

// The arguments Customer is started with: the customer number exactly as the
// caller gives it, then, when an auction is open, its name as one argument,
// blanks and all. With no auction open the number stands alone.
QStringList CustomerEditorArguments(const QString &customerNumber, const QString &auction);

// Starts Customer from the program folder for `customerNumber` and
// gblCurrentAuction. When it cannot be started the user is told so
// ("Programmet kund inte startas. ...", critical icon) and false is returned;
// the calling window stays as it was either way.
bool StartCustomerEditor(const QString &customerNumber, QWidget *parent = nullptr);

} // namespace klubbix
