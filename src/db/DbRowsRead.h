// Rows the engines have read from the results of their queries since the
// process began: a measure for tests and benches, which tell by it whether
// a result was read whole or only as far as its reader went.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qsr {

uint64_t DbRowsRead();
// The engines count what they read.
void DbCountRowsRead(size_t rows);

}  // namespace qsr
