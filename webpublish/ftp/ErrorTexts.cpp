/*
 * Turns the error numbers the FTP control reports into English text, using one fixed table for
 * socket errors and one for internet errors. Both public functions pass their table and the number
 * to one shared lookup. That lookup falls back to "Unknown Error" when the table has no entry.
 * Each table is a function-local static, built on the first call of its function and only read
 * after that. The texts are string literals, so their pointers stay valid for the whole program.
 */
#include "webpublish/ftp/ErrorTexts.h"

#include <QHash>

namespace klubbixftp {
namespace {

// Finds `number` with one hash lookup and converts the stored text as Latin-1, where each byte
// becomes one character. The texts are plain ASCII, so the result reads exactly as written in the
// table.
QString Lookup(const QHash<qint32, const char *> &table, qint32 number)
{
    const auto found = table.constFind(number);
    // A miss yields "Unknown Error" instead of an empty string, so callers can always print the
    // result without checking for a missing entry.
    return found == table.cend() ? QStringLiteral("Unknown Error") : QString::fromLatin1(*found);
}

} // namespace

// The table keys are qint32 and `reported` is converted to that type for the lookup. The keys
// follow the header's rule of the Windows Sockets number less 10000, so a reported 61 reads
// "Connection refused" and -10000 reads "No Error".
QString SocketErrorText(int reported)
{
    // The language runs this initialisation exactly once, even when two threads make the first
    // call at the same time. Every later call only reads the table.
    static const QHash<qint32, const char *> table = {
        {-10000, "No Error"},
        {4, "Interrupted system call"},
        {9, "Bad file number"},
        {13, "Permission denied"},
        {14, "Bad address"},
        {22, "Invalid argument"},
        {24, "Too many open files"},
        {35, "Operation would block"},
        {36, "Operation now in progress"},
        {37, "Operation already in progress"},
        {38, "Socket operation on non-socket"},
        {39, "Destination address required"},
        {40, "Message too long"},
        {41, "Protocol wrong type for socket"},
        {42, "Bad protocol option"},
        {43, "Protocol not supported"},
        {44, "Socket type not supported"},
        {45, "Operation not supported on socket"},
        {46, "Protocol family not supported"},
        {47, "Address family not supported by protocol family"},
        {48, "Address already in use"},
        {49, "Can't assign requested address"},
        {50, "Network is down"},
        {51, "Network is unreachable"},
        {52, "Net dropped connection or reset"},
        {53, "Software caused connection abort"},
        {54, "Connection reset by peer"},
        {55, "No buffer space available"},
        {56, "Socket is already connected"},
        {57, "Socket is not connected"},
        {58, "Can't send after socket shutdown"},
        {59, "Too many references, can't splice"},
        {60, "Connection timed out"},
        {61, "Connection refused"},
        {62, "Too many levels of symbolic links"},
        {63, "File name too long"},
        {64, "Host is down"},
        {65, "No Route to Host"},
        {66, "Directory not empty"},
        {67, "Too many processes"},
        {68, "Too many users"},
        {69, "Disc Quota Exceeded"},
        {70, "Stale NFS file handle"},
        {71, "Too many levels of remote in path"},
        {91, "Network SubSystem is unavailable"},
        {92, "WINSOCK DLL Version out of range"},
        {93, "Successful WSASTARTUP not yet performed"},
        {1001, "Host not found"},
        {1002, "Non-Authoritative Host not found"},
        {1003, "Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
        {1004, "Valid name, no data record of requested type *OR* No address, look for MX record"},
    };
    // A socket number outside the table, such as 100, reads "Unknown Error". clsFTP puts "WSAError
    // - " in front of whatever this returns.
    return Lookup(table, reported);
}

// The keys are the control's own internet error numbers, kept as the control reports them with
// nothing subtracted. The two entries 80 and 87 sit below the 12000 range used by the rest.
QString InternetErrorText(qint32 number)
{
    // Several entries hold only a constant's name instead of a sentence, and a few texts end in a
    // blank. Callers receive these texts unchanged, trailing blank included.
    static const QHash<qint32, const char *> table = {
        {80, "File Exists"},
        {87, "Bad or Missing Parameter"},
        {12001, "No more handles could be generated at this time."},
        {12002, "The request has timed out."},
        {12003, "An extended error was returned from the server. This is typically a string or buffer containing a verbose error message. Call InternetGetLastResponseInfo to retrieve the error text."},
        {12004, "An internal error has occurred. "},
        {12005, "The URL is invalid."},
        {12006, "The URL scheme could not be recognized, or is not supported. "},
        {12007, "The server name could not be resolved."},
        {12008, "The requested protocol could not be located. "},
        {12009, "A request to InternetQueryOption or InternetSetOption specified an invalid option value."},
        {12010, "The length of an option supplied to InternetQueryOption or InternetSetOption is incorrect for the type of option specified."},
        {12011, "The request option can not be set, only queried. "},
        {12012, "The Win32 Internet function support is being shut down or unloaded."},
        {12013, "The request to connect and log on to an FTP server could not be completed because the supplied user name is incorrect."},
        {12014, "The request to connect and log on to an FTP server could not be completed because the supplied password is incorrect."},
        {12015, "The request to connect to and log on to an FTP server failed. "},
        {12016, "The requested operation is invalid."},
        {12017, "The operation was canceled, usually because the handle on which the request was operating was closed before the operation completed."},
        {12018, "The type of handle supplied is incorrect for this operation."},
        {12019, "The requested operation cannot be carried out because the handle supplied is not in the correct state."},
        {12020, "The request cannot be made via a proxy."},
        {12021, "A required registry value could not be located."},
        {12022, "A required registry value was located but is an incorrect type or has an invalid value."},
        {12023, "Direct network access cannot be made at this time."},
        {12024, "An asynchronous request could not be made because a zero context value was supplied."},
        {12025, "An asynchronous request could not be made because a callback function has not been set."},
        {12026, "The required operation could not be completed because one or more requests are pending."},
        {12027, "The format of the request is invalid."},
        {12028, "The requested item could not be located."},
        {12029, "The attempt to connect to the server failed."},
        {12030, "The connection with the server has been terminated."},
        {12031, "The connection with the server has been reset."},
        {12032, "Calls for the Win32 Internet function to redo the request."},
        {12033, "ERROR_INTERNET_PROXY_REQUEST"},
        {12034, "ERROR_INTERNET_NEED_UI"},
        {12036, "The request failed because the handle already exists."},
        {12037, "ERROR_INTERNET_SEC_CERT_DATE_INVALID"},
        {12038, "ERROR_INTERNET_SEC_CERT_CN_INVALID"},
        {12039, "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR"},
        {12040, "ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR"},
        {12041, "Indicates that the content is not entirely secure. Some of the content being viewed may have come from unsecured servers."},
        {12042, "ERROR_INTERNET_CHG_POST_IS_NON_SECURE"},
        {12043, "ERROR_INTERNET_POST_IS_NON_SECURE"},
        {12044, "ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED"},
        {12045, "ERROR_INTERNET_INVALID_CA"},
        {12046, "Client authorization is not set up on this computer"},
        {12047, "ERROR_INTERNET_ASYNC_THREAD_FAILED"},
        {12048, "ERROR_INTERNET_REDIRECT_SCHEME_CHANGE"},
        {12110, "An FTP operation is already in progress on this connection."},
        {12111, "The FTP operation was not completed because the session was aborted."},
    };
    // A number the table lacks reads "Unknown Error". clsFTP::sGetLastError puts "InternetError -
    // " in front of the result.
    return Lookup(table, number);
}

} // namespace klubbixftp
