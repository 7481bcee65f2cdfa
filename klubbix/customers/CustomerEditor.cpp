#include "klubbix/customers/CustomerEditor.h"

#include "klubbix/main/Launcher.h"
#include "shared/core/CurrentAuction.h"

namespace klubbix {

QStringList CustomerEditorArguments(const QString &customerNumber, const QString &auction)
{
    // Each piece is its own argument: an auction name with blanks (or any
    // other character) arrives whole, and a customer number typed with a
    // blank cannot spill into the auction name.
    QStringList arguments{customerNumber};
    if (!auction.isEmpty())
        arguments << auction;
    return arguments;
}

bool StartCustomerEditor(const QString &customerNumber, QWidget *parent)
{
    return LaunchProgram(QStringLiteral("Customer"), CustomerEditorArguments(customerNumber, gblCurrentAuction),
                         parent);
}

} // namespace klubbix
