// The server a bench is run against by hand: its connect text from
// QSR_BENCH_SERVER, or the first line of the file QSR_BENCH_SERVER_FILE
// names ("" for none: the bench runs on the embedded engine).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include <memory>
#include <unistd.h>

#include "EmpresaBench.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"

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

// A new database named base on the server (one left from before is dropped
// first), made a new common database and opened as the session's.
inline void CreaBaseServidor(const std::string& servidor, const std::string& base) {
    {
        DbRef admin = AbreServidor(servidor);
        admin->Execute("DROP DATABASE IF EXISTS " + base);
        admin->Execute("CREATE DATABASE " + base);
        admin->Close();
    }
    // The later dbname of a connect text is the one taken.
    DbSession.Db = AbreServidor(servidor + " dbname=" + base);
    NewServerDatabase(DbSession.Db, "");
    DbSession.Dialect = kDialectServer;
}

// Closes the session's database and drops base from the server; a drop
// that fails is told on stderr, naming the bench.
inline void BorraBaseServidor(const std::string& servidor, const std::string& base, const char* bench) {
    if (DbSession.Db) DbSession.Db->Close();
    DbSession.Db.reset();
    DbSession.Dialect = kDialectSqlite;
    try {
        DbRef admin = AbreServidor(servidor);
        admin->Execute("DROP DATABASE IF EXISTS " + base);
        admin->Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s left on the server: %s\n", bench, base.c_str(), e.what());
    }
}

// The database of a bench's company: a file of its own (BaseBench), or,
// when servidor names a server, a database of its own there (named after
// the bench, the process and sufijo), dropped at the end.
class BaseEmpresaBench {
public:
    BaseEmpresaBench(const char* nombre, const std::string& carpeta, const std::string& servidor,
                     const std::string& sufijo = "")
        : nombre_(nombre), servidor_(servidor) {
        if (servidor_.empty()) {
            archivo_ = std::make_unique<BaseBench>(nombre, carpeta, sufijo);
            return;
        }
        NombreBench() = nombre;
        SetMsgSink(&Sink());
        base_ = carpeta + "_" + std::to_string(::getpid()) + sufijo;
        for (char& c : base_)
            if (c == '-') c = '_';
        CreaBaseServidor(servidor_, base_);
    }
    ~BaseEmpresaBench() {
        if (base_.empty()) return;
        BorraBaseServidor(servidor_, base_, nombre_);
        SetMsgSink(nullptr);
    }
    BaseEmpresaBench(const BaseEmpresaBench&) = delete;
    BaseEmpresaBench& operator=(const BaseEmpresaBench&) = delete;

private:
    const char* nombre_;
    std::string servidor_, base_;
    std::unique_ptr<BaseBench> archivo_;
};

}  // namespace qsr::bench
