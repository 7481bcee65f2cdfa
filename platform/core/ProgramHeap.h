#pragma once
// How the programs' heap takes memory from the system and gives it back.
// glibc's defaults give the top of the heap back as soon as 128 KiB of it
// are free, and map every block above 128 KiB from the system on its own: a
// payment that builds its receipt workbook, or a list of 100,000 objects,
// then pays on every use for pages given back and faulted in again (a
// quarter of a payment went to giving the heap's top back). And a page
// faulted in is dear on a virtual machine (about 25 µs here, 4 KiB at a
// time): touching the 40 MiB that a list of 100,000 rows needs cost 0.26 s
// in a new process and 7 ms once the memory was the program's.
//
// So the programs keep freed memory for their next use, and the first part
// of the heap is backed by 2 MiB pages where the system offers them
// (transparent huge pages on request): a new process then fills its first
// long list almost as fast as a later one (20 ms for those 40 MiB).

// Called first by every program's main(), and by the benchmarks that stand
// in for a program.
void ConfigureProgramHeap();

// The part of the heap set up for 2 MiB pages.
constexpr long kHugePageHeapBytes = 96L * 1024 * 1024;
