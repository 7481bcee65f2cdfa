#include "platform/core/ProgramHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMiB = 1024 * 1024;
constexpr std::uintptr_t kHugePage = 2 * kMiB;

// Grows the heap by kHugePageHeapBytes in blocks the heap can give, asks for
// 2 MiB pages over them and frees them again: they stay the heap's free top
// (below the trim threshold), and the lists and workbooks that take them
// later fault them in 2 MiB at a time. Only where the blocks lie in the
// heap's own range, one after another (the heap may have had to move).
void adviseHugePagesForHeapTop()
{
    constexpr size_t kBlock = 32 * kMiB - 64 * 1024; // below the mapping threshold
    void *blocks[kHugePageHeapBytes / (32 * kMiB)] = {};
    for (void *&block : blocks)
        block = std::malloc(kBlock);
    const auto start = reinterpret_cast<std::uintptr_t>(blocks[0]);
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = heapEnd & ~(kHugePage - 1);
    bool inHeap = start != 0 && heapEnd > start && heapEnd - start < std::uintptr_t(2 * kHugePageHeapBytes);
    for (void *block : blocks) {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        inHeap = inHeap && at >= start && at < heapEnd;
    }
    if (inHeap && end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    for (void *block : blocks)
        std::free(block);
}

} // namespace

void ConfigureProgramHeap()
{
    // Free memory at the heap's top is kept up to this much: a list closed
    // and opened again, or the next receipt, reuses it without a system call.
    mallopt(M_TRIM_THRESHOLD, 128 * kMiB);
    // The heap grows in steps of this much more than asked for, so that a
    // long list being filled does not move the heap's end row by row.
    mallopt(M_TOP_PAD, 16 * kMiB);
    // Blocks up to this size (a list's rows read as one text, a workbook's
    // parts) come from the heap and go back to it, instead of being mapped
    // from the system on their own and unmapped when freed. Setting it also
    // keeps glibc from moving the thresholds by itself. 32 MiB is the
    // largest glibc accepts on 64-bit systems.
    mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
    static const bool advised = (adviseHugePagesForHeapTop(), true);
    (void)advised;
}
