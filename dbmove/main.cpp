// klubbix-move: see MoveCommand.h.

#include "dbmove/MoveCommand.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("klubbix-move"));
    // The command says every failure itself, in the user's language, on the
    // screen that the programs' log lines would reach too: those stay for
    // the windowed programs' logs (QT_LOGGING_RULES brings them back here).
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return dbmove::RunMoveCommand(QCoreApplication::arguments().mid(1), out, err);
}
