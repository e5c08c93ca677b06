// One failure of a save, one box: the cut points a window's save is tried
// at (the check of the rows the window loaded, or a write) and how the
// statement fails there (the connection lost, the server not answering,
// another clerk's save holding the rows, a write the database refuses), and
// the check of the box the clerk reads: one, the window's, that says nothing
// was saved and names the cause once, never the database's box beside it.
// The failures but the refused write happen on the server alone.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "db/DbSession.h"
#include "payroll/SqlLiq.h"
#include "support/TestSupport.h"
#include "support/db/WriteFaults.h"
#include "support/pg/TestServer.h"

namespace qsr::test {

// How a statement of the save fails.
enum class Corte {
    Perdida,       // the server ends the session's connection as the statement goes
    SinRespuesta,  // the server's process stops answering: the wait ends at its time-out
    OtroGraba,     // another clerk's save, still open, holds the rows
    Rechazada,     // the database refuses the write (either engine)
};

// Where in the save it fails.
enum class Donde { Comprobacion, Escritura };

struct CasoCorte {
    const char* nombre;
    Corte corte;
    Donde donde;
    const char* causa;  // the cause's words, once in the box
    // The server's, where they are other: it tells a refusal in the
    // program's words, its own text going to the log.
    const char* causaServidor = nullptr;
};

inline const std::vector<CasoCorte>& CasosDeCorte() {
    static const std::vector<CasoCorte> casos = {
        {"conexión perdida al comprobar", Corte::Perdida, Donde::Comprobacion,
         "Se perdió la conexión con el servidor de datos"},
        {"servidor sin respuesta al comprobar", Corte::SinRespuesta, Donde::Comprobacion,
         "no respondió dentro de 2 segundos"},
        {"otro usuario graba las filas", Corte::OtroGraba, Donde::Comprobacion,
         "Otro usuario está grabando esos datos"},
        {"conexión perdida al escribir", Corte::Perdida, Donde::Escritura,
         "Se perdió la conexión con el servidor de datos"},
        {"escritura rechazada", Corte::Rechazada, Donde::Escritura, "falla inyectada",
         "Error del servidor de base de datos"},
    };
    return casos;
}

// What a save writes and how the cut finds it.
struct GrabacionDeTabla {
    std::string tabla;       // the table the window loaded and writes back
    std::string escritura;   // how the save's statement that writes it begins
    std::string operacion;   // that statement's kind, for the refused write
    std::string toca;        // another clerk's statement over the same rows
    // How the guard's check of the loaded rows begins; where empty, any
    // read of the table's rows by their keys is the check.
    std::string comprobacion;
};

// A save that writes its table back by UPDATE, checked by any read of its
// rows by their keys.
inline GrabacionDeTabla PorUpdate(const std::string& tabla) {
    return {tabla, "UPDATE " + tabla + " SET", "UPDATE", "UPDATE " + tabla + " SET idEmpresa = idEmpresa", ""};
}

inline bool EsDondeCorta(Donde d, const GrabacionDeTabla& g, const std::string& sql) {
    if (d == Donde::Escritura) return sql.rfind(g.escritura, 0) == 0;
    // The guard's check reads the rows of the table by their keys, locking
    // them on the server.
    if (!g.comprobacion.empty())
        return sql.rfind(g.comprobacion, 0) == 0 && sql.find("FOR UPDATE") != std::string::npos;
    return sql.find("FROM " + g.tabla + " WHERE") != std::string::npos &&
           (sql.find("FOR UPDATE") != std::string::npos || sql.find("json_each") != std::string::npos);
}

inline size_t VecesEn(const std::string& texto, const std::string& parte) {
    size_t n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + parte.size())) ++n;
    return n;
}

// Makes the statement of the save fail as the case says; put back when it
// goes.  On the server the session's own connection has a statement
// time-out of 1 second (the wait is given up after 2).
class Cortador {
public:
    // tabla: the table the window loaded and saves by UPDATE.
    Cortador(const ServerDb* servidor, const CasoCorte& c, const std::string& tabla)
        : Cortador(servidor, c, PorUpdate(tabla)) {}
    Cortador(const ServerDb* servidor, const CasoCorte& c, GrabacionDeTabla g)
        : servidor_(servidor), caso_(c), g_(std::move(g)) {
        if (caso_.corte == Corte::Rechazada) {
            RefuseWrites(DbSession.Db, Falla(), g_.tabla, g_.operacion, "", "falla inyectada");
            return;
        }
        pid_ = static_cast<pid_t>(LeeNumero("SELECT pg_backend_pid() as N", "N"));
        SetSqlTrace([this](const std::string& sql) {
            if (!hecho_ && EsDondeCorta(caso_.donde, g_, sql)) Corta();
        });
    }
    ~Cortador() {
        SetSqlTrace({});
        if (pid_ > 0) ::kill(pid_, SIGCONT);
        if (otra_) {
            otra_->Rollback();
            otra_->Close();
        }
        if (caso_.corte == Corte::Rechazada) DropRefusal(DbSession.Db, Falla(), g_.tabla);
    }
    Cortador(const Cortador&) = delete;
    Cortador& operator=(const Cortador&) = delete;
    bool Hecho() const { return hecho_ || caso_.corte == Corte::Rechazada; }

private:
    std::string Falla() const { return "falla_" + g_.tabla; }
    void Corta() {
        hecho_ = true;
        if (caso_.corte == Corte::SinRespuesta) {
            ::kill(pid_, SIGSTOP);
        } else if (caso_.corte == Corte::Perdida) {
            EXPECT_TRUE(TerminaSesion(servidor_->Connect(), pid_));
        } else {
            DbOpenOptions opt;
            opt.connect = servidor_->Connect();
            otra_ = OpenDatabase("", opt);
            otra_->BeginTrans();
            otra_->Execute(g_.toca, {});
        }
    }

    const ServerDb* servidor_;
    CasoCorte caso_;
    GrabacionDeTabla g_;
    pid_t pid_ = 0;
    bool hecho_ = false;
    DbRef otra_;
};

// The window's box of the save: it begins as the window says, names the
// cause once and shows no statement or list of the database's.
inline void CajaDelCorte(const std::string& caja, const char* noGrabado, const CasoCorte& c) {
    EXPECT_EQ(caja.rfind(noGrabado, 0), 0u) << caja;
    const bool servidor = DbDialect(DbSession.Db) == kDialectServer;
    EXPECT_EQ(VecesEn(caja, servidor && c.causaServidor ? c.causaServidor : c.causa), 1u) << caja;
    for (const char* no : {"\t", "[", "Error 3", "SELECT", "UPDATE", "DELETE", "INSERT", "ERROR", "CONTEXT"})
        EXPECT_EQ(caja.find(no), std::string::npos) << no << ": " << caja;
}

// The box of the save: one, the window's, that says once that nothing was
// saved.
inline void UnaCaja(const char* noGrabado, const CasoCorte& c) {
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    const std::string caja = Sink().Last();
    CajaDelCorte(caja, noGrabado, c);
    EXPECT_EQ(VecesEn(caja, "no se guardó ningún cambio"), 1u) << caja;
}

// The session's connection on the server with a statement time-out, for the
// window's save to wait on (see Cortador); put back at the end.
class ConPlazo {
public:
    explicit ConPlazo(const ServerDb* servidor) {
        if (!servidor) return;
        DbOpenOptions opt;
        opt.connect = servidor->Connect() + " options='-c statement_timeout=1s'";
        antes_ = DbSession.Db;
        DbSession.Db = OpenDatabase("", opt);
    }
    ~ConPlazo() {
        if (!antes_) return;
        DbSession.Db->Close();
        DbSession.Db = antes_;
    }
    ConPlazo(const ConPlazo&) = delete;
    ConPlazo& operator=(const ConPlazo&) = delete;

private:
    DbRef antes_;
};

}  // namespace qsr::test
