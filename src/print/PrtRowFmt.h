// Per-row print formats of grid listings: a grid column headed ".FMT"
// holds, for each data row, one-letter codes that the grid printers read
// while they print the row (bold, underline, colour, rules above or below
// the row, the grid's own cell formatting).  The three printers read the
// codes in three slightly different ways, given by the dialect.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "grid/GridModel.h"

namespace qsr {

enum class PrtFmtDialect {
    Grid,    // the grid printer class: L T B U F C M and column ranges
    List,    // the grid-listing printer: L T B U C
    Scaled,  // the scaled listing printer: L T B S U C
};

struct PrtFmtRule {
    bool dashed = false;
    bool range = false;  // under grid columns first..last only
    int32_t first = 0;
    int32_t last = 0;
};

struct PrtRowFmt {
    bool bold = false;
    bool big = false;       // "S": bold in 10 points
    bool underline = false;
    bool cellFmt = false;   // "F": each cell in its own bold and colour
    bool color = false;     // "C" given
    uint32_t colorValue = 0;
    std::vector<PrtFmtRule> above;  // rules before the row, in order
    bool below = false;             // "M": a rule after the row
    PrtFmtRule belowRule;
};

PrtRowFmt ParsePrtRowFmt(std::string_view codes, PrtFmtDialect dialect);

// The format column of a grid: the last column whose row-0 text is ".FMT"
// (trimmed of blanks when trim); -1 when there is none.
int32_t FindFmtCol(const GridModel& grid, bool trim);

}  // namespace qsr
