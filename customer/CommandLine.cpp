/*
 * Works out the auction name from the program's arguments. Two arguments with a numeric first give
 * the second whole; any other list is joined into one line, split into at most ten words, and
 * words 2 onward are joined again.
 */
#include "customer/CommandLine.h"

#include <algorithm>

namespace customer {

QString CommandLineText(const QStringList &arguments) { return arguments.join(u' '); }

QStringList GetCommandLineArgs(const QString &commandLine, int maximum)
{
    // Slot 0 stays empty so that words count from 1; there is room for `maximum` words plus that
    // slot, and qMax keeps the size from going negative.
    QStringList words(qMax(maximum, 0) + 1);
    int count = 0;
    bool inside = false;
    for (const QChar c : commandLine) {
        if (c == u' ' || c == u'\t') {
            inside = false;
            continue;
        }
        if (!inside) {
            if (count >= maximum)
                break;
            ++count;
            inside = true;
        }
        words[count] += c;
    }
    // Drops the unused slots. For "12 Spring sale" the list becomes "", "12", "Spring", "sale":
    // count is 3, so the size is 4.
    words.resize(count + 1);
    return words;
}

QString AuctionNameOf(const QStringList &commandLineArgs)
{
    QStringList words;
    for (qsizetype i = 2; i < commandLineArgs.size(); ++i)
        words << commandLineArgs[i].trimmed();
    return words.join(u' ').trimmed();
}

QString AuctionNameFromArguments(const QStringList &arguments)
{
    const auto isCustomerNumber = [](const QString &text) {
        return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
    };
    if (arguments.size() == 2 && isCustomerNumber(arguments[0]) && !arguments[1].trimmed().isEmpty())
        return arguments[1];
    return AuctionNameOf(GetCommandLineArgs(CommandLineText(arguments)));
}

} // namespace customer
