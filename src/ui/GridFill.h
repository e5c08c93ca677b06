// Filling a grid's data rows from a query of the open database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"

namespace qsr {

// Replaces the grid's data rows by the query's records, fields 0 to lastCol
// into columns 0 to lastCol (NULL leaves a cell empty), then pads the grid
// to its height.  fieldSizes receives each field's defined size (0 when not
// positive, at most 255).  A query that cannot be opened has already been
// reported: the grid is left empty, padded and drawing, and false returned.
// Drawing is switched back on whatever happens.
bool GridFillSql(const std::string& sql, GridModel& grid, int32_t lastCol, std::vector<uint8_t>& fieldSizes);

}  // namespace qsr
