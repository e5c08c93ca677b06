// The C library's keeping of freed memory, set once where a process starts
// (the program's main, the test and measurement programs'), before its
// first large piece of work.
#pragma once

namespace qsr {

// Results are read a block of rows at a time, and the large pieces of work
// built from them (a report's grid, a month's save) free what they built
// when they end and build it again the next time.  The C library gives the
// freed memory at the top of the heap back to the system as soon as it
// passes 128 KB, unless it has seen large blocks freed, and every page given
// back is faulted in and zeroed again on the next run.  The process keeps
// up to 64 MB, and takes blocks under 32 MB from the heap: the limits the
// library moves to by itself once it has seen blocks that large freed.
// Nothing on a C library without those settings.
void ConservaMemoriaLiberada();

}  // namespace qsr
