// A data file damaged part-way through one of its tables, as a failing
// disk leaves it: a reading of the table gives its first rows and meets the
// damage later, where the program has already begun to use what it read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbValue.h"

namespace qsr::test {

// Overwrites, with bytes no page of the engine holds, the leaf page of
// `tabla` found at `fraccion` of its leaves in the order of its key (never
// its first one); returns the page's number.  The file is closed by the
// program while it is damaged (the engine would keep its own copy of the
// page), and opened again afterwards.
int64_t DanaPaginaTardia(const std::string& archivo, const std::string& tabla, double fraccion = 0.75);

// Overwrites, with bytes no page of the engine holds, every page of the
// tables and indexes whose names `nombres` gives (a query on sqlite_master
// with its `params`); returns how many pages.  The file is closed by the
// program meanwhile, as for DanaPaginaTardia.
size_t DanaObjetos(const std::string& archivo, const std::string& nombres, const std::vector<DbValue>& params = {});

// The file's bytes and its time of last change, to tell that nothing
// reached it.
struct HuellaArchivo {
    std::string bytes;
    int64_t cambio = 0;  // nanoseconds
    bool operator==(const HuellaArchivo&) const = default;
};
HuellaArchivo Huella(const std::string& archivo);

}  // namespace qsr::test
