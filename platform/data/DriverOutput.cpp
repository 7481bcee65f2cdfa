/*
 * Points standard error at an anonymous memory file while the object lives; finish() restores the
 * saved descriptor, reads the file back, repeats its bytes on the real standard error and returns
 * them.
 */
#include "platform/data/DriverOutput.h"

#include <QByteArray>

#include <cstdio>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

CapturedStandardError::CapturedStandardError()
{
    // Without this, output stdio still buffers would land in the capture instead of the real
    // standard error.
    std::fflush(stderr);
    captured_ = ::memfd_create("klubbix-driver-output", MFD_CLOEXEC);
    if (captured_ < 0)
        return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0 || ::dup2(captured_, STDERR_FILENO) < 0) {
        if (saved_ >= 0)
            ::close(saved_);
        ::close(captured_);
        // Nothing is redirected then, and finish() returns empty.
        saved_ = captured_ = -1;
    }
}

CapturedStandardError::~CapturedStandardError() { finish(); }

QString CapturedStandardError::finish()
{
    if (captured_ < 0)
        return {};
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    QByteArray written;
    // Rewinds first, since the writes left the offset at the end.
    if (::lseek(captured_, 0, SEEK_SET) == 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(captured_, buffer, sizeof buffer)) > 0;)
            written.append(buffer, n);
    }
    ::close(captured_);
    saved_ = captured_ = -1;
    for (qsizetype done = 0; done < written.size();) {
        const ssize_t n = ::write(STDERR_FILENO, written.constData() + done, size_t(written.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    return QString::fromLocal8Bit(written).trimmed();
}
