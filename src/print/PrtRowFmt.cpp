// Reading of the ".FMT" row codes of grid listings.
#include "print/PrtRowFmt.h"

#include <cmath>
#include <string>

#include "common/Numbers.h"
#include "common/Texto.h"

namespace qsr {

namespace {

// NaN fails both comparisons, so it gives 0, as does any value outside the int32 range. Other
// values are rounded by std::nearbyint in the current rounding mode, which rounds halves to even
// by default.
int32_t Whole(double v) {
    if (!(v > -2147483648.0 && v < 2147483647.0)) return 0;
    return static_cast<int32_t>(std::nearbyint(v));
}

// "(a,b)" from the "(" on; without a comma both are 0.
PrtFmtRule RangeRule(std::string_view s) {
    // s begins at "(". For "(2,5)" the first number is read from "2" and the last from "5)", which
    // is everything after the comma, left to Val.
    PrtFmtRule r;
    r.range = true;
    const auto k = s.find(',');
    if (k != std::string_view::npos) {
        r.first = Whole(Val(std::string(s.substr(1, k - 1))));
        r.last = Whole(Val(std::string(s.substr(k + 1))));
    }
    return r;
}

}  // namespace

// Codes are read left to right. A "C" ends the scan, and the rest is read as the colour number. In
// the Grid dialect "L(" also ends the scan with a range rule, so in List or Scaled "L(1,3)" is a
// plain rule and the rest is ignored. Example, Grid: "BL(1,3)" gives bold and one rule over
// columns 1 to 3.
PrtRowFmt ParsePrtRowFmt(std::string_view codes, PrtFmtDialect dialect) {
    PrtRowFmt f;
    const bool grid = dialect == PrtFmtDialect::Grid;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char c = codes[i];
        if (c == 'L') {
            if (grid && i + 1 < codes.size() && codes[i + 1] == '(') {
                f.above.push_back(RangeRule(codes.substr(i + 1)));
                break;
            }
            f.above.push_back(PrtFmtRule{});
        } else if (c == 'T') {
            PrtFmtRule r;
            r.dashed = true;
            f.above.push_back(r);
        } else if (c == 'B') {
            f.bold = true;
        } else if (c == 'S' && dialect == PrtFmtDialect::Scaled) {
            f.bold = true;
            f.big = true;
        } else if (c == 'U') {
            f.underline = true;
        } else if (c == 'F' && grid) {
            f.cellFmt = true;
        } else if (c == 'C') {
            f.color = true;
            const double v = Val(std::string(codes.substr(i + 1)));
            f.colorValue = static_cast<uint32_t>(Whole(v));
            break;
        }
    }
    if (grid) {
        // "M" is searched for apart from the loop, so it counts even after a "C" or "L(" that
        // stopped the scan; only its first occurrence is used.
        const auto m = codes.find('M');
        if (m != std::string_view::npos) {
            f.below = true;
            if (m + 1 < codes.size() && codes[m + 1] == '(') f.belowRule = RangeRule(codes.substr(m + 1));
        }
    }
    return f;
}

// No rows gives -1. The loop keeps overwriting col, so with two ".FMT" headings the later column
// wins.
int32_t FindFmtCol(const GridModel& grid, bool trim) {
    int32_t col = -1;
    if (grid.Rows() < 1) return col;
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        const std::string& t = grid.TextMatrix(0, c);
        if ((trim ? TrimBlanks(t) : t) == ".FMT") col = c;
    }
    return col;
}

}  // namespace qsr
