#pragma once
// The command line of the Customer program: the customer number, then the
// auction name. The main program starts it with the number and the auction
// name as arguments of their own; other command lines are read as one line
// of words.

#include <QString>
#include <QStringList>

namespace customer {

// The line the arguments after the program's own path make, joined with one
// blank between them.
QString CommandLineText(const QStringList &arguments);

// The words of the line: runs of blanks and tabs separate them, blanks at the
// ends are ignored, there is no quoting, and at most `maximum` words are taken
// (the rest of the line is ignored). Element 0 is always empty; elements 1 to
// n hold the words in order.
QStringList GetCommandLineArgs(const QString &commandLine, int maximum = 10);

// The auction part of such a list: words 2 to n joined with one blank; empty
// when there is no second word.
QString AuctionNameOf(const QStringList &commandLineArgs);

// The auction name of the program's arguments. In the form the main program
// starts it with, exactly two arguments of which the first is a customer
// number, the second is the auction name whole: blanks and tabs inside it
// stay as they are, so that the name is the auction's own. Any other command
// line is split into words as above.
QString AuctionNameFromArguments(const QStringList &arguments);

} // namespace customer
