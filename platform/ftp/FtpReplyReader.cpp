/*
 * Assembles FTP replies from control-connection bytes that may arrive in any pieces. feed splits
 * the bytes into lines at LF, keeps an unfinished line in line_ for the next call, and hands each
 * whole line to takeLine. takeLine either returns a one-line reply at once or gathers the lines of
 * a multi-line reply in openLines_ until its closing line. reset clears all of this shared state.
 */
#include "platform/ftp/FtpReplyReader.h"

namespace platform {
namespace {

// The code of a line that starts a reply ("ddd " or "ddd-", or "ddd" alone),
// 0 when the line starts none. Only 1xx to 5xx are reply codes.
int LeadingCode(const QByteArray &line, char *separator)
{
    // Shorter than three bytes cannot hold a code; an empty line gives 0 here.
    if (line.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9')
            return 0;
    // Only a first digit of 1 to 5 counts, so "600 x" and "099 x" give 0.
    if (line[0] < '1' || line[0] > '5')
        return 0;
    *separator = line.size() > 3 ? line[3] : ' ';
    if (*separator != ' ' && *separator != '-')
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

} // namespace

void FtpReplyReader::reset()
{
    line_.clear();
    cutting_ = false;
    openCode_ = 0;
    openLines_.clear();
    openBytes_ = 0;
}

QList<FtpReply> FtpReplyReader::feed(const QByteArray &bytes)
{
    QList<FtpReply> done;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', from);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        if (!cutting_) {
            // line_ never grows past kMaxLineBytes, so room is never negative. Once a line is cut,
            // cutting_ skips its remaining bytes up to the LF.
            const qsizetype room = kMaxLineBytes - line_.size();
            const qsizetype take = std::min(room, stop - from);
            line_.append(bytes.constData() + from, take);
            if (take < stop - from)
                cutting_ = true;
        }
        // No LF yet: the partial line stays in line_ until a later feed completes it.
        if (end < 0)
            break;
        QByteArray line = std::move(line_);
        line_.clear();
        cutting_ = false;
        // The CR of CR LF is stripped; a bare LF also ends a line.
        if (line.endsWith('\r'))
            line.chop(1);
        takeLine(std::move(line), done);
        from = end + 1;
    }
    return done;
}

void FtpReplyReader::takeLine(QByteArray line, QList<FtpReply> &done)
{
    char separator = ' ';
    const int code = LeadingCode(line, &separator);
    const QString text = QString::fromUtf8(line);

    if (openCode_ == 0) {
        // Lines outside a reply that start with no code are dropped and produce nothing.
        if (code == 0)
            return; // not a reply: noise between replies is dropped
        if (separator == ' ') {
            done.append({code, text});
            return;
        }
        openCode_ = code;
        openLines_ = {text};
        openBytes_ = line.size();
        return;
    }

    // A line past the byte limit is not stored, but it can still close the reply, so the closing
    // code is never missed.
    if (openBytes_ + line.size() <= kMaxReplyBytes) {
        openLines_.append(text);
        openBytes_ += line.size();
    }
    // A line with another code, or "ddd-" with the same code, is only text inside the open reply.
    if (code == openCode_ && separator == ' ') {
        done.append({openCode_, openLines_.join(QStringLiteral("\r\n"))});
        openCode_ = 0;
        openLines_.clear();
        openBytes_ = 0;
    }
}

} // namespace platform
