#pragma once
// Assembles the replies of an FTP server from the bytes of its control
// connection: "ddd text" is a reply of one line, "ddd-text" opens one of several
// lines that ends at the first line starting "ddd " with the same code. Bytes
// may arrive in any pieces. A line longer than kMaxLineBytes is cut there and a
// reply's text stops growing at kMaxReplyBytes, so a hostile server cannot make
// the reader hold more than that.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

struct FtpReply {
    int code = 0;
    // The reply's lines as the server sent them, code included, joined by CR LF.
    QString text;
};

class FtpReplyReader
{
public:
    static constexpr qsizetype kMaxLineBytes = 4096;
    static constexpr qsizetype kMaxReplyBytes = 64 * 1024;

    // The replies completed by these bytes, in order.
    QList<FtpReply> feed(const QByteArray &bytes);
    // Forgets a half-read line or reply (a new connection).
    void reset();

private:
    void takeLine(QByteArray line, QList<FtpReply> &done);

    QByteArray line_;
    bool cutting_ = false; // the current line passed kMaxLineBytes: drop up to its end
    int openCode_ = 0;     // code of the reply of several lines being read, 0 when none
    QStringList openLines_;
    qsizetype openBytes_ = 0;
};

} // namespace platform
