// The server a bench is run against by hand: its connect text from
// QSR_BENCH_SERVER, or the first line of the file QSR_BENCH_SERVER_FILE
// names ("" for none: the bench runs on the embedded engine).
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "db/DbSession.h"

namespace qsr::bench {

inline std::string Servidor() {
    if (const char* c = std::getenv("QSR_BENCH_SERVER")) return c;
    std::string linea;
    if (const char* f = std::getenv("QSR_BENCH_SERVER_FILE")) {
        std::ifstream in(f);
        std::getline(in, linea);
    }
    return linea;
}

inline DbRef AbreServidor(const std::string& connect) {
    DbOpenOptions options;
    options.connect = connect;
    return OpenDatabase(std::string(), options);
}

}  // namespace qsr::bench
