#include "klubbix/customers/CustomerEditor.h"

#include "klubbix/main/Launcher.h"
#include "shared/core/CurrentAuction.h"

namespace klubbix {

QStringList CustomerEditorArguments(const QString &customerNumber, const QString &auction)
{
    // Each piece is its own argument and no shell sees them, so no character
    // of an auction name can start anything. Customer takes the second of
    // two arguments as the auction name whole, blanks and tabs included,
    // when the first is a customer number.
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
