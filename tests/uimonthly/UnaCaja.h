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

inline bool EsDondeCorta(Donde d, const std::string& tabla, const std::string& sql) {
    if (d == Donde::Escritura) return sql.rfind("UPDATE " + tabla + " SET", 0) == 0;
    // The guard's check reads the rows of the table by their keys.
    return sql.find("FROM " + tabla + " WHERE") != std::string::npos &&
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
    // tabla: the table the window loaded and saves.
    Cortador(const ServerDb* servidor, const CasoCorte& c, std::string tabla)
        : servidor_(servidor), caso_(c), tabla_(std::move(tabla)) {
        if (caso_.corte == Corte::Rechazada) {
            RefuseWrites(DbSession.Db, "falla_" + tabla_, tabla_, "UPDATE", "", "falla inyectada");
            return;
        }
        pid_ = static_cast<pid_t>(LeeNumero("SELECT pg_backend_pid() as N", "N"));
        SetSqlTrace([this](const std::string& sql) {
            if (!hecho_ && EsDondeCorta(caso_.donde, tabla_, sql)) Corta();
        });
    }
    ~Cortador() {
        SetSqlTrace({});
        if (pid_ > 0) ::kill(pid_, SIGCONT);
        if (otra_) {
            otra_->Rollback();
            otra_->Close();
        }
        if (caso_.corte == Corte::Rechazada) DropRefusal(DbSession.Db, "falla_" + tabla_, tabla_);
    }
    Cortador(const Cortador&) = delete;
    Cortador& operator=(const Cortador&) = delete;
    bool Hecho() const { return hecho_ || caso_.corte == Corte::Rechazada; }

private:
    void Corta() {
        hecho_ = true;
        const std::string pid = std::to_string(pid_);
        if (caso_.corte == Corte::SinRespuesta) {
            ::kill(pid_, SIGSTOP);
        } else if (caso_.corte == Corte::Perdida) {
            ServerExec(servidor_->Connect(), {"SELECT pg_terminate_backend(" + pid + ")"});
            const std::string vivo = "SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid;
            for (int i = 0; i < 100 && ServerValue(servidor_->Connect(), vivo) != "0"; ++i) ::usleep(50000);
        } else {
            DbOpenOptions opt;
            opt.connect = servidor_->Connect();
            otra_ = OpenDatabase("", opt);
            otra_->BeginTrans();
            otra_->Execute("UPDATE " + tabla_ + " SET idEmpresa = idEmpresa", {});
        }
    }

    const ServerDb* servidor_;
    CasoCorte caso_;
    std::string tabla_;
    pid_t pid_ = 0;
    bool hecho_ = false;
    DbRef otra_;
};

// The box of the save: one, the window's, with the cause once and no
// statement or list of the database's.
inline void UnaCaja(const char* noGrabado, const CasoCorte& c) {
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    const std::string caja = Sink().Last();
    EXPECT_EQ(caja.rfind(noGrabado, 0), 0u) << caja;
    const bool servidor = DbDialect(DbSession.Db) == kDialectServer;
    EXPECT_EQ(VecesEn(caja, servidor && c.causaServidor ? c.causaServidor : c.causa), 1u) << caja;
    EXPECT_EQ(VecesEn(caja, "no se guardó ningún cambio"), 1u) << caja;
    for (const char* no : {"\t", "[", "Error 3", "SELECT", "UPDATE", "ERROR", "CONTEXT"})
        EXPECT_EQ(caja.find(no), std::string::npos) << no << ": " << caja;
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
