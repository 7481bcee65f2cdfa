#include "platform/core/ProgramHeap.h"

#include <QFile>
#include <QStringList>
#include <QTest>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMiB = 1024 * 1024;

// The block in use, as the program would use it: written, and handed to the
// allocator, so that the compiler keeps it.
void *use(size_t bytes)
{
    void *block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    if (malloc_usable_size(block) < bytes)
        std::abort();
    return block;
}

} // namespace

class ProgramHeapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After the programs' start-up setting, a block of a few MiB (a list's
    // rows read as one text) comes from the heap rather than being mapped on
    // its own, and memory freed at the heap's top stays for the next use
    // (glibc by itself maps blocks above 128 KiB and gives back its top
    // beyond 128 KiB).
    void freedMemoryStaysForTheNextUse()
    {
        ConfigureProgramHeap();

        const size_t mappedBefore = mallinfo2().hblkhd;
        void *big = use(4 * kMiB);
        QCOMPARE(mallinfo2().hblkhd, mappedBefore);
        std::free(big);

        std::vector<void *> blocks;
        for (int i = 0; i < 4096; ++i)
            blocks.push_back(use(4096));
        const size_t heap = mallinfo2().arena;
        for (void *block : blocks)
            std::free(block);
        QVERIFY(mallinfo2().arena >= heap);
        QVERIFY(mallinfo2().fordblks >= 16 * kMiB);
    }

    // The memory the first long list takes is set up for 2 MiB pages: the
    // heap's region holding it carries the request ("hg" among its flags).
    void firstListMemoryAsksForLargePages()
    {
        if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            QSKIP("this system has no transparent huge pages");
        ConfigureProgramHeap();
        std::vector<void *> rows;
        for (int i = 0; i < 4096; ++i)
            rows.push_back(use(2048));
        QVERIFY(regionFlags(rows.back()).contains(QStringLiteral("hg")));
        for (void *row : rows)
            std::free(row);
    }

private:
    // The VmFlags of the memory region holding `address`.
    static QStringList regionFlags(const void *address)
    {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        if (!maps.open(QIODevice::ReadOnly))
            return {};
        const auto at = reinterpret_cast<quintptr>(address);
        bool inside = false;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            if (line.startsWith("VmFlags:")) {
                if (inside)
                    return QString::fromLatin1(line.mid(8)).split(u' ', Qt::SkipEmptyParts);
                continue;
            }
            // A region opens with "start-end perms ...", in hexadecimal.
            const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
            bool isStart = false;
            bool isEnd = false;
            const quintptr start = range.size() == 2 ? range[0].toULongLong(&isStart, 16) : 0;
            const quintptr end = range.size() == 2 ? range[1].toULongLong(&isEnd, 16) : 0;
            if (isStart && isEnd)
                inside = at >= start && at < end;
        }
        return {};
    }
};

QTEST_GUILESS_MAIN(ProgramHeapTest)
#include "test_program_heap.moc"
