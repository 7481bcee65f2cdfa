#pragma once
// The English texts of the error numbers the FTP control reports: socket
// errors as the Windows Sockets number less 10000 (-10000: no error), internet
// errors by their own numbers. A number neither table knows reads
// "Unknown Error".

#include <QString>

namespace klubbixftp {

QString SocketErrorText(int reported);
QString InternetErrorText(qint32 number);

} // namespace klubbixftp
