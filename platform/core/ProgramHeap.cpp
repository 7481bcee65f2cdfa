#include "platform/core/ProgramHeap.h"

#include <malloc.h>

void ConfigureProgramHeap()
{
    constexpr int kMiB = 1024 * 1024;
    // Free memory at the heap's top is kept up to this much: a list closed
    // and opened again, or the next receipt, reuses it without a system call.
    mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
    // The heap grows in steps of this much more than asked for, so that a
    // long list being filled does not move the heap's end row by row.
    mallopt(M_TOP_PAD, 16 * kMiB);
    // Blocks up to this size (a list's rows read as one text, a workbook's
    // parts) come from the heap and go back to it, instead of being mapped
    // from the system on their own and unmapped when freed. Setting it also
    // keeps glibc from moving the thresholds by itself. 32 MiB is the
    // largest glibc accepts on 64-bit systems.
    mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
}
