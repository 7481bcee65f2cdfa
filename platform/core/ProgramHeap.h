#pragma once
// How the programs' heap gives memory back to the system. glibc's defaults
// give the top of the heap back as soon as 128 KiB of it are free, and map
// every block above 128 KiB from the system on its own: a payment that
// builds its receipt workbook, or a list of 100,000 objects, then pays for
// pages given back and faulted in again on every use (a quarter of a payment
// went to giving the heap's top back). The programs keep freed memory for
// their next use instead.

// Called first by every program's main(), and by the benchmarks that stand
// in for a program. Sets the allocator's thresholds only; calling it again
// changes nothing.
void ConfigureProgramHeap();
