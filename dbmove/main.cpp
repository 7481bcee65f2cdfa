// klubbix-move: see MoveCommand.h.

#include "dbmove/MoveCommand.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("klubbix-move"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return dbmove::RunMoveCommand(QCoreApplication::arguments().mid(1), out, err);
}
