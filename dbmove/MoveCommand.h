#pragma once
// klubbix-move: moves the auction database between the embedded SQLite file
// and a database server, through the data source KlubbaV2 every program uses.
//
//   klubbix-move to-server <file>   the SQLite database <file> into the empty
//                                   server database of the data source
//   klubbix-move to-file <file>     the database of the data source (the
//                                   server's, or its SQLite file, also while
//                                   programs write to it) into the new SQLite
//                                   file <file>, as of one moment
//
// A move refuses while another program has the database open (the SQLite
// file's presence lock, the server's other sessions): that program would go
// on writing into the database left behind. The SQLite file of the data
// source is only copied by to-file, which stays allowed while programs run.

#include <QStringList>
#include <QTextStream>

namespace dbmove {

// Runs the command with its arguments (without the program name); what it
// did goes to `out`, what went wrong to `err`. 0 when done, 1 when the move
// failed or was refused, 2 for a command line it does not understand.
int RunMoveCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace dbmove
