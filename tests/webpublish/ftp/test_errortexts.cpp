/*
 * Checks the two functions that turn a socket error number or an internet error number into a
 * text. texts_data lists rows, each with a flag that picks the table, the number and the exact
 * text expected, and texts runs the picked function on each row. Numbers that a table does not
 * hold are expected to give "Unknown Error": gaps, zero, negatives, the unreduced 10061 and the
 * other table's numbers. tableSizes scans wide ranges of numbers and pins how many have a text of
 * their own.
 */
#include "webpublish/ftp/ErrorTexts.h"

#include <QTest>

using namespace klubbixftp;

class ErrorTextsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<bool>("socket");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");

        QTest::newRow("socket: no error") << true << -10000 << "No Error";
        QTest::newRow("socket: first row") << true << 4 << "Interrupted system call";
        QTest::newRow("socket: refused") << true << 61 << "Connection refused";
        QTest::newRow("socket: timed out") << true << 60 << "Connection timed out";
        QTest::newRow("socket: apostrophe") << true << 49 << "Can't assign requested address";
        QTest::newRow("socket: host not found") << true << 1001 << "Host not found";
        QTest::newRow("socket: last row") << true << 1004
                                          << "Valid name, no data record of requested type *OR* No address, look "
                                             "for MX record";
        // 10061 must not fall back to the text of 61, because the socket table answers only to the
        // numbers it lists.
        QTest::newRow("socket: unreduced number") << true << 10061 << "Unknown Error";
        QTest::newRow("socket: gap in the table") << true << 5 << "Unknown Error";
        QTest::newRow("socket: zero") << true << 0 << "Unknown Error";

        QTest::newRow("internet: file exists") << false << 80 << "File Exists";
        QTest::newRow("internet: bad parameter") << false << 87 << "Bad or Missing Parameter";
        QTest::newRow("internet: cannot connect") << false << 12029 << "The attempt to connect to the server failed.";
        // These rows compare exactly, so the trailing blank belongs to each text; trimming the
        // table's texts would make them fail.
        QTest::newRow("internet: 12004 ends in a blank") << false << 12004 << "An internal error has occurred. ";
        QTest::newRow("internet: 12006 ends in a blank")
            << false << 12006 << "The URL scheme could not be recognized, or is not supported. ";
        QTest::newRow("internet: 12008 ends in a blank")
            << false << 12008 << "The requested protocol could not be located. ";
        QTest::newRow("internet: 12011 ends in a blank")
            << false << 12011 << "The request option can not be set, only queried. ";
        QTest::newRow("internet: 12015 ends in a blank")
            << false << 12015 << "The request to connect to and log on to an FTP server failed. ";
        // For some numbers the text is the symbolic error name itself, not a sentence.
        QTest::newRow("internet: symbolic name as text") << false << 12033 << "ERROR_INTERNET_PROXY_REQUEST";
        QTest::newRow("internet: last symbolic") << false << 12048 << "ERROR_INTERNET_REDIRECT_SCHEME_CHANGE";
        QTest::newRow("internet: transfer in progress")
            << false << 12110 << "An FTP operation is already in progress on this connection.";
        QTest::newRow("internet: dropped")
            << false << 12111 << "The FTP operation was not completed because the session was aborted.";
        QTest::newRow("internet: 12035 is not in the table") << false << 12035 << "Unknown Error";
        // 61 is in the socket table but not in the internet table, so the two lookups must not
        // share entries.
        QTest::newRow("internet: socket number") << false << 61 << "Unknown Error";
        QTest::newRow("internet: negative") << false << -1 << "Unknown Error";
    }
    void texts()
    {
        QFETCH(bool, socket);
        QFETCH(int, number);
        QFETCH(QString, text);
        // The flag only chooses the function; the result is compared as a whole QString, with
        // blanks included.
        QCOMPARE(socket ? SocketErrorText(number) : InternetErrorText(number), text);
    }

    void tableSizes()
    {
        // 51 socket rows (with "No Error") and 51 internet rows: count the
        // numbers that have a text of their own.
        int socketRows = 0;
        // The ranges must enclose every listed number: -10000 for "No Error" up to 1004 for
        // sockets, and up to 12111 for internet. A row outside a range would go uncounted and the
        // total of 51 would come up short.
        for (int n = -10000; n <= 2000; ++n)
            socketRows += SocketErrorText(n) != "Unknown Error";
        QCOMPARE(socketRows, 51);
        int internetRows = 0;
        for (int n = 0; n <= 13000; ++n)
            internetRows += InternetErrorText(n) != "Unknown Error";
        QCOMPARE(internetRows, 51);
    }
};

QTEST_GUILESS_MAIN(ErrorTextsTest)
#include "test_errortexts.moc"
