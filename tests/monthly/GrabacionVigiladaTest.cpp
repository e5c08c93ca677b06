// The one way a save writes rows a window loaded (GrabacionVigilada): the
// window keeps what its save stored, however the save wrote it, so that its
// next save goes through and another clerk's later change is still caught;
// a save left without its commit, or whose commit the database refused,
// leaves the rows and the window as they were; one whose commit's answer
// never came has the window's next save say that a change it finds may be
// the clerk's own, until a save that goes through or a load settles it; and
// the check costs one statement of the same text whatever the rows, with
// nothing read again after the writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "db/ConfirmacionIncierta.h"
#include "db/EsperaServidor.h"
#include "monthly/GrabaGrilla.h"
#include "monthly/MensualFixture.h"
#include "payroll/FilasCargadas.h"
#include "payroll/GrabacionVigilada.h"
#include "reliq/GrabaReliq.h"
#include "reliq/ListaReliq.h"

namespace qsr::test {
namespace {

bool Contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

class GrabacionVigiladaTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kMes);
        bonoJuan = Bono(juan, kMes, "Producción", 10000);
        bonoAna = Bono(ana, kMes, "Producción", 20000);
    }
    // The month's bonuses as a window loads them.
    FilasCargadas Carga() {
        FilasCargadas c("Bonos", "idBono");
        c.Toma("AnoMes=? AND idEmpresa=?", {DbValue(kMes), DbValue(EmpresaActual.idEmpresa)});
        return c;
    }
    // A save that checks the row and sets its amount through the guard:
    // the refusal's text, "" when it was stored.
    std::string GrabaMonto(FilasCargadas& c, int32_t bono, double monto) {
        try {
            GrabacionVigilada t(&c, {bono});
            if (t.Ejecuta("UPDATE Bonos SET Monto=? WHERE idBono=?", {DbValue(monto), DbValue(bono)}) != 1)
                return "no se escribió";
            t.Commit();
        } catch (const FilaCambiada& e) {
            return e.what();
        }
        return "";
    }
    double Monto(int32_t bono) { return Num("SELECT Monto as N FROM Bonos WHERE idBono=" + std::to_string(bono)); }
    // Another clerk, on a connection of their own, changes the row.
    void CambiaOtro(int32_t bono, const std::string& descrip) {
        const DbRef otra = OtraSesion();
        ASSERT_TRUE(otra);
        ComoOtro(otra, [&] {
            EXPECT_EQ(ExecSql(DbSession.Db, "UPDATE Bonos SET Descrip=? WHERE idBono=?",
                              {DbValue(descrip), DbValue(bono)}, false),
                      1);
        });
        otra->Close();
    }

    int32_t bonoJuan = 0, bonoAna = 0;
};

// However the first save wrote the row, the window's next save of it goes
// through, and another clerk's change after that is refused.
TEST_F(GrabacionVigiladaTest, LaVentanaSigueConLoQueGraboSuGrabacion) {
    struct Caso {
        const char* nombre;
        // The first save; the row it leaves for the next ones.
        std::function<int32_t(GrabacionVigilada& t)> graba;
    };
    const std::vector<Caso> casos = {
        {"una sentencia de la grabación",
         [&](GrabacionVigilada& t) {
             EXPECT_EQ(t.Ejecuta("UPDATE Bonos SET Monto=Monto+1 WHERE idBono=?", {DbValue(bonoJuan)}), 1);
             return bonoJuan;
         }},
        {"una fila agregada",
         [&](GrabacionVigilada& t) {
             return static_cast<int32_t>(t.Inserta(
                 "INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (?, ?, ?, 'Nuevo', 5000)",
                 "idBono", {DbValue(EmpresaActual.idEmpresa), DbValue(ana), DbValue(kMes)}));
         }},
        {"un paso propio, fuera de sus sentencias",
         [&](GrabacionVigilada&) {
             EXPECT_EQ(ExecSql(DbSession.Db, "UPDATE Bonos SET Cuota=3 WHERE idBono=?", {DbValue(bonoJuan)}, false), 1);
             return bonoJuan;
         }},
        {"un paso propio después de su sentencia",
         [&](GrabacionVigilada& t) {
             EXPECT_EQ(t.Ejecuta("UPDATE Bonos SET Monto=Monto+1 WHERE idBono=?", {DbValue(bonoJuan)}), 1);
             EXPECT_EQ(ExecSql(DbSession.Db, "UPDATE Bonos SET Cuota=4 WHERE idBono=?", {DbValue(bonoJuan)}, false), 1);
             t.Releer({bonoJuan});
             return bonoJuan;
         }},
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nombre);
        FilasCargadas cargadas = Carga();
        int32_t fila = 0;
        {
            GrabacionVigilada t(&cargadas, {bonoJuan});
            fila = c.graba(t);
            t.Commit();
        }
        ASSERT_GT(fila, 0);
        EXPECT_EQ(GrabaMonto(cargadas, fila, 7000), "");
        EXPECT_EQ(Monto(fila), 7000);
        CambiaOtro(fila, "Cambiado por otro " + std::to_string(i));
        EXPECT_TRUE(Contiene(GrabaMonto(cargadas, fila, 8000), "Otro usuario cambió")) << fila;
        EXPECT_EQ(Monto(fila), 7000);
    }
}

// A save of many rows (a month's grid) writes them plainly and reads them
// again in one statement before its commit: the window keeps them as
// stored all the same, a deleted one forgotten.
TEST_F(GrabacionVigiladaTest, UnaGrabacionDeMuchasFilasLasLeeAlConfirmar) {
    std::vector<int64_t> bonos{bonoJuan, bonoAna};
    for (int i = 0; i < 70; ++i) bonos.push_back(Bono(i % 2 ? juan : ana, kMes, "Turno", 1000 + i));
    FilasCargadas cargadas = Carga();
    std::vector<std::string> sentencias;
    SetSqlTrace([&](const std::string& sql) { sentencias.push_back(sql); });
    {
        GrabacionVigilada t(&cargadas, bonos);
        for (size_t i = 1; i < bonos.size(); ++i)
            EXPECT_EQ(t.Ejecuta("UPDATE Bonos SET Monto=Monto+1 WHERE idBono=?", {DbValue(bonos[i])}), 1);
        EXPECT_EQ(t.Ejecuta("DELETE FROM Bonos WHERE idBono=?", {DbValue(bonos[0])}), 1);
        t.Commit();
    }
    SetSqlTrace({});
    // The check, the writes, the reading again.
    EXPECT_EQ(sentencias.size(), bonos.size() + 2);
    EXPECT_FALSE(Contiene(sentencias[1], "RETURNING"));
    EXPECT_FALSE(cargadas.Tiene(bonos[0]));
    for (size_t i : {size_t{1}, bonos.size() - 1}) {
        EXPECT_EQ(GrabaMonto(cargadas, static_cast<int32_t>(bonos[i]), 9000), "") << i;
        CambiaOtro(static_cast<int32_t>(bonos[i]), "Cambiado por otro");
        EXPECT_TRUE(Contiene(GrabaMonto(cargadas, static_cast<int32_t>(bonos[i]), 9100), "Otro usuario cambió")) << i;
    }
}

// A save that ends without its commit (an error, a refusal, a return)
// stores nothing and leaves the window as it was: its rows are still those
// loaded, so the next save goes through and a deleted row it wrote is
// still watched.
TEST_F(GrabacionVigiladaTest, SinConfirmarNoQuedaNadaNiCambiaLaVentana) {
    FilasCargadas cargadas = Carga();
    {
        GrabacionVigilada t(&cargadas, {bonoJuan, bonoAna});
        EXPECT_EQ(t.Ejecuta("UPDATE Bonos SET Monto=1 WHERE idBono=?", {DbValue(bonoJuan)}), 1);
        EXPECT_EQ(t.Ejecuta("DELETE FROM Bonos WHERE idBono=?", {DbValue(bonoAna)}), 1);
    }
    EXPECT_EQ(Monto(bonoJuan), 10000);
    EXPECT_EQ(Monto(bonoAna), 20000);
    EXPECT_TRUE(cargadas.Tiene(bonoAna));
    EXPECT_EQ(GrabaMonto(cargadas, bonoJuan, 11000), "");
    CambiaOtro(bonoAna, "Cambiado por otro");
    EXPECT_TRUE(Contiene(GrabaMonto(cargadas, bonoAna, 21000), "Otro usuario cambió"));
}

// The statements a pass sends beyond its own: the check alone, one
// statement with the same text for one row or three, and nothing read
// again after the writes (the rows come back with the writes).  On the
// server a text the session has not run is prepared first, a round trip
// or more each time.
TEST_F(GrabacionVigiladaTest, LaComprobacionEsUnaSentenciaDeTextoFijo) {
    const int32_t otroJuan = Bono(juan, kMes, "Turno", 3000);
    FilasCargadas cargadas = Carga();
    std::vector<std::string> leidas;
    size_t total = 0;
    const auto pasada = [&](const std::vector<int32_t>& bonos, double monto) {
        PlanGrabacion plan;
        plan.origen = "Bonos";
        plan.cargadas = &cargadas;
        for (int32_t b : bonos) {
            SentenciaGrilla s;
            s.sql = "UPDATE Bonos SET Monto=? WHERE idBono=?";
            s.params = {DbValue(monto), DbValue(b)};
            s.filasEsperadas = 1;
            plan.sentencias.push_back(s);
            plan.vigiladas.push_back({b, -1});
        }
        leidas.clear();
        total = 0;
        SetSqlTrace([&](const std::string& sql) {
            ++total;
            if (Contiene(sql, "FROM Bonos")) leidas.push_back(sql);
        });
        const ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
        SetSqlTrace({});
        EXPECT_TRUE(r.ok) << r.error;
    };
    pasada({bonoJuan}, 11000);
    ASSERT_EQ(leidas.size(), 1u);
    const std::string una = leidas[0];
    EXPECT_EQ(total, 2u);
    pasada({bonoJuan, bonoAna, otroJuan}, 12000);
    ASSERT_EQ(leidas.size(), 1u);
    EXPECT_EQ(leidas[0], una);
    EXPECT_EQ(total, 4u);
    // What the passes stored is what the window holds: a third goes through.
    pasada({bonoAna, otroJuan}, 13000);
    EXPECT_EQ(Monto(otroJuan), 13000);
}

// Re-liquidations covering their own payment month: saving one of Juan's
// removes the month's stored result, and with it the Caja difference of
// each of his re-liquidations that cover the month, shown rows the save did
// not write among them.  The window's next save of another of them is its
// own, not another clerk's.
TEST_F(GrabacionVigiladaTest, ReliquidacionesQueElBorradoDelMesReinicia) {
    for (const char* d : {"Bono A", "Bono B"})
        Exec("INSERT INTO Reliquidacion (IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, AnoMesTermino, Descrip, Monto, "
             "ImpTrib, DifCCAF) VALUES (" +
             Emp() + ", " + std::to_string(juan) + ", " + std::to_string(kMes) + ", " + std::to_string(kMes - 2) +
             ", " + std::to_string(kMes) + ", '" + d + "', 100000, 1, 1500)");
    Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (" + Emp() + ", " + std::to_string(kMes) +
         ", " + std::to_string(juan) + ", 400000)");
    GridModel g;
    FilasCargadas cargadas;
    SetUpReliqGrid(g);
    g.SetHeight(3000);
    ASSERT_EQ(LoadReliqGrid(Payroll(), DbSession.Db, kMes, -1, g, &cargadas), 2);
    const auto cambia = [&](int32_t fila, const std::string& descrip) {
        g.SetTextMatrix(fila, kRqDescrip, descrip);
        g.SetTextMatrix(fila, kRqEstado, "U");
        Sink().Clear();
        return SaveReliqGrid(Payroll(), g, kMes, "Reliquidaciones", false, &cargadas);
    };
    ASSERT_TRUE(cambia(kFilaDatosReliq, "Bono A2")) << Sink().Last();
    EXPECT_EQ(Num("SELECT count(*) as N FROM Reliquidacion WHERE DifCCAF IS NULL"), 2);
    EXPECT_TRUE(cambia(kFilaDatosReliq + 1, "Bono B2")) << Sink().Last();
    EXPECT_EQ(Txt("SELECT Descrip FROM Reliquidacion WHERE Descrip LIKE 'Bono B%'"), "Bono B2");
}

// A commit the database refuses (a check it makes only then: here a
// deferred foreign key) stores nothing and leaves the window with the rows
// it loaded: the same edit saved again goes through, not refused as
// another user's change.
TEST_F(GrabacionVigiladaTest, UnaConfirmacionRechazadaDejaLaVentanaComoEstaba) {
    const std::string tabla =
        "CREATE TABLE AlConfirmar (idBono INTEGER REFERENCES Bonos (idBono) DEFERRABLE INITIALLY DEFERRED)";
    if (server_) {
        ServerExec(server_->Connect(), {tabla});
    } else {
        Exec(tabla);
        Exec("PRAGMA foreign_keys = ON");
    }
    FilasCargadas cargadas = Carga();
    std::string error;
    try {
        GrabacionVigilada t(&cargadas, {bonoJuan});
        EXPECT_EQ(t.Ejecuta("UPDATE Bonos SET Monto=? WHERE idBono=?", {DbValue(15000), DbValue(bonoJuan)}), 1);
        EXPECT_EQ(ExecSql(DbSession.Db, "INSERT INTO AlConfirmar (idBono) VALUES (?)", {DbValue(-1)}, false), 1);
        t.Commit();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!server_) Exec("PRAGMA foreign_keys = OFF");
    EXPECT_FALSE(error.empty()) << "the commit was not refused";
    EXPECT_EQ(Monto(bonoJuan), 10000);
    EXPECT_EQ(GrabaMonto(cargadas, bonoJuan, 15000), "");
    EXPECT_EQ(Monto(bonoJuan), 15000);
}

// A save whose commit's answer never came (on the server): whether it was
// stored nobody knows, so the window's next save that finds a row changed
// (one that save wrote, or added, or a new key taken) says that the stored
// values may be the clerk's own, never another user's, and nothing is
// written.  Where it was not stored the next save goes through, and a new
// load forgets it.
TEST_F(GrabacionVigiladaTest, TrasUnaConfirmacionSinRespuestaElCambioPuedeSerPropio) {
    if (!server_) GTEST_SKIP() << "only the server leaves a commit without its answer";
    enum class Corte {
        Guardada,    // the backend, held before the COMMIT, stores it once let go; the clerk stopped the wait
        NoGuardada,  // the server ended the connection before the COMMIT reached it
    };
    const auto valor = [this](const std::string& sql) { return ServerValue(server_->Connect(), sql); };
    const auto montoJuan = [&] { return valor("SELECT monto FROM bonos WHERE idbono = " + std::to_string(bonoJuan)); };
    const auto nuevos = [&] { return valor("SELECT count(*) FROM bonos WHERE descrip = 'Nuevo'"); };
    const auto nuevaDeAna = [this](FilasCargadas& c) -> std::string {
        try {
            GrabacionVigilada t(&c, {});
            t.CompruebaNueva("idEmpl=? AND Descrip=?", {DbValue(ana), DbValue("Nuevo")}, "el bono Nuevo de Ana");
            t.Commit();
        } catch (const FilaCambiada& e) {
            return e.what();
        }
        return "";
    };
    const std::string agregaAna = "INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (?, ?, ?, 'Nuevo', 5000)";
    struct Caso {
        const char* nombre;
        Corte corte;
        std::vector<int32_t*> vigiladas;                  // the rows the uncertain save checks
        std::function<void(GrabacionVigilada&)> graba;    // its writes
        std::function<bool()> guardada;                   // the server shows it stored
        std::function<std::string(FilasCargadas&)> siguiente;  // the next save: its refusal, "" stored
        std::string rechazo;                              // how that refusal begins; "" none
    };
    const std::string juanRut = "los datos de Juan Pérez Soto (RUT 12.345.678-5)";
    const std::vector<Caso> casos = {
        {"la misma fila", Corte::Guardada, {&bonoJuan},
         [&](GrabacionVigilada& t) {
             t.Escribe("UPDATE Bonos SET Monto=15000 WHERE idBono=?", {DbValue(bonoJuan)});
         },
         [&] { return montoJuan() == "15000"; },
         [&](FilasCargadas& c) { return GrabaMonto(c, bonoJuan, 16000); },
         "Se cambiaron " + juanRut + " después de que esta ventana los cargó."},
        {"otra fila de la ventana", Corte::Guardada, {&bonoJuan},
         [&](GrabacionVigilada& t) {
             t.Escribe("UPDATE Bonos SET Monto=15000 WHERE idBono=?", {DbValue(bonoJuan)});
         },
         [&] { return montoJuan() == "15000"; },
         [&](FilasCargadas& c) { return GrabaMonto(c, bonoAna, 26000); },
         "Se cambiaron " + juanRut + " después de que esta ventana los cargó."},
        {"una fila agregada", Corte::Guardada, {},
         [&](GrabacionVigilada& t) {
             EXPECT_GT(t.Inserta(agregaAna, "idBono", {DbValue(EmpresaActual.idEmpresa), DbValue(ana), DbValue(kMes)}), 0);
         },
         [&] { return nuevos() == "1"; },
         [&](FilasCargadas& c) { return GrabaMonto(c, bonoJuan, 16000); },
         "Se agregaron los datos de Ana Vera Lagos (RUT "},
        {"una clave nueva tomada", Corte::Guardada, {},
         [&](GrabacionVigilada&) {
             EXPECT_EQ(ExecSql(DbSession.Db, agregaAna,
                               {DbValue(EmpresaActual.idEmpresa), DbValue(ana), DbValue(kMes)}, false),
                       1);
         },
         [&] { return nuevos() == "1"; }, nuevaDeAna,
         "Se agregó el bono Nuevo de Ana después de que esta ventana cargó los datos."},
        {"no quedó grabada", Corte::NoGuardada, {&bonoJuan},
         [&](GrabacionVigilada& t) {
             t.Escribe("UPDATE Bonos SET Monto=15000 WHERE idBono=?", {DbValue(bonoJuan)});
         },
         nullptr, [&](FilasCargadas& c) { return GrabaMonto(c, bonoJuan, 16000); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Exec("DELETE FROM Bonos");
        bonoJuan = Bono(juan, kMes, "Producción", 10000);
        bonoAna = Bono(ana, kMes, "Producción", 20000);
        FilasCargadas cargadas = Carga();
        const pid_t pid = static_cast<pid_t>(Num("SELECT pg_backend_pid() as N"));
        ASSERT_GT(pid, 0);
        struct Sigue {
            pid_t pid;
            ~Sigue() {
                ::kill(pid, SIGCONT);
                FijaEsperaServidor({});
            }
        } sigue{pid};
        std::string incierta;
        try {
            std::vector<int64_t> vigiladas;
            for (const int32_t* b : c.vigiladas) vigiladas.push_back(*b);
            GrabacionVigilada t(&cargadas, vigiladas);
            c.graba(t);
            if (c.corte == Corte::Guardada) {
                ASSERT_EQ(::kill(pid, SIGSTOP), 0);
                // The clerk stops the wait for the answer.
                FijaEsperaServidor([](const EsperaServidor& e) { return e.termina; });
            } else {
                ASSERT_TRUE(TerminaSesion(server_->Connect(), pid));
            }
            t.Commit();
            ADD_FAILURE() << "a commit without its answer was taken for done";
        } catch (const std::exception& e) {
            EXPECT_TRUE(EsConfirmacionIncierta(e)) << e.what();
            incierta = e.what();
        }
        ASSERT_NE(incierta.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << incierta;
        ::kill(pid, SIGCONT);
        FijaEsperaServidor({});
        if (c.guardada) {
            bool guardada = false;
            // A minute at most: the backend, let go, commits at once on an idle machine.
            for (int i = 0; i < 1200 && !(guardada = c.guardada()); ++i) ::usleep(50000);
            ASSERT_TRUE(guardada) << "the held backend did not store the save";
        }
        const std::string montoAntes = montoJuan();
        const std::string rechazo = c.siguiente(cargadas);
        if (c.rechazo.empty()) {
            EXPECT_EQ(rechazo, "");
            EXPECT_EQ(montoJuan(), "16000");
            continue;
        }
        EXPECT_EQ(rechazo.rfind(c.rechazo, 0), 0u) << rechazo;
        EXPECT_NE(rechazo.find("Puede haberlo hecho su propia grabación anterior, de la que no se supo si quedó "
                               "grabada: los valores guardados pueden ser los suyos."),
                  std::string::npos)
            << rechazo;
        EXPECT_EQ(rechazo.find("tro usuario"), std::string::npos) << rechazo;
        EXPECT_EQ(montoJuan(), montoAntes);
        // Loaded again, the window's save goes through.
        cargadas.Toma("AnoMes=? AND idEmpresa=?", {DbValue(kMes), DbValue(EmpresaActual.idEmpresa)});
        EXPECT_EQ(c.siguiente(cargadas), "");
    }
}

// A save whose commit's answer never came and that the server did not store:
// a later save whose check finds unchanged a row it changed, and that goes
// through, settles it, as a new load does; another clerk's change after that
// is told as another user's.  One that only added rows cannot be settled so
// (the row it added may yet be stored) and stays in doubt until a load.
TEST_F(GrabacionVigiladaTest, UnaGrabacionQuePasaAsientaLaQueQuedoEnDuda) {
    if (!server_) GTEST_SKIP() << "only the server leaves a commit without its answer";
    const auto valor = [this](const std::string& sql) { return ServerValue(server_->Connect(), sql); };
    const std::string agregaAna =
        "INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (?, ?, ?, 'Nuevo', 5000)";
    struct Caso {
        const char* nombre;
        std::vector<int32_t*> vigiladas;                // the rows the save in doubt checks
        std::function<void(GrabacionVigilada&)> graba;  // its writes
        std::function<void(FilasCargadas&)> despues;    // what the window does next, stored
        bool propia;                                    // a change is still told as maybe the clerk's own
    };
    const auto subeJuan = [&](GrabacionVigilada& t) {
        t.Escribe("UPDATE Bonos SET Monto=15000 WHERE idBono=?", {DbValue(bonoJuan)});
    };
    const std::vector<Caso> casos = {
        {"la misma fila grabada", {&bonoJuan}, subeJuan,
         [&](FilasCargadas& c) { EXPECT_EQ(GrabaMonto(c, bonoJuan, 16000), ""); }, false},
        {"otra fila grabada", {&bonoJuan}, subeJuan,
         [&](FilasCargadas& c) { EXPECT_EQ(GrabaMonto(c, bonoAna, 26000), ""); }, false},
        {"una fila borrada", {&bonoJuan},
         [&](GrabacionVigilada& t) { t.Escribe("DELETE FROM Bonos WHERE idBono=?", {DbValue(bonoJuan)}); },
         [&](FilasCargadas& c) { EXPECT_EQ(GrabaMonto(c, bonoAna, 26000), ""); }, false},
        {"cargada de nuevo", {&bonoJuan}, subeJuan,
         [&](FilasCargadas& c) {
             c.Toma("AnoMes=? AND idEmpresa=?", {DbValue(kMes), DbValue(EmpresaActual.idEmpresa)});
         },
         false},
        {"solo agregó una fila", {},
         [&](GrabacionVigilada& t) {
             EXPECT_GT(t.Inserta(agregaAna, "idBono", {DbValue(EmpresaActual.idEmpresa), DbValue(ana), DbValue(kMes)}),
                       0);
         },
         [&](FilasCargadas& c) { EXPECT_EQ(GrabaMonto(c, bonoAna, 26000), ""); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Exec("DELETE FROM Bonos");
        bonoJuan = Bono(juan, kMes, "Producción", 10000);
        bonoAna = Bono(ana, kMes, "Producción", 20000);
        FilasCargadas cargadas = Carga();
        // The server ends the session before the COMMIT reaches it.
        const int64_t pid = static_cast<int64_t>(Num("SELECT pg_backend_pid() as N"));
        ASSERT_GT(pid, 0);
        std::string incierta;
        try {
            std::vector<int64_t> vigiladas;
            for (const int32_t* b : c.vigiladas) vigiladas.push_back(*b);
            GrabacionVigilada t(&cargadas, vigiladas);
            c.graba(t);
            ASSERT_TRUE(TerminaSesion(server_->Connect(), pid));
            t.Commit();
            ADD_FAILURE() << "a commit without its answer was taken for done";
        } catch (const std::exception& e) {
            incierta = e.what();
        }
        ASSERT_NE(incierta.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << incierta;
        ASSERT_EQ(valor("SELECT count(*) FROM Bonos WHERE descrip = 'Nuevo'"), "0");

        c.despues(cargadas);
        CambiaOtro(bonoJuan, "Cambiado por otro");
        const std::string rechazo = GrabaMonto(cargadas, bonoJuan, 17000);
        if (c.propia) {
            EXPECT_NE(rechazo.find("Puede haberlo hecho su propia grabación anterior"), std::string::npos) << rechazo;
            continue;
        }
        EXPECT_EQ(rechazo.rfind("Otro usuario cambió los datos de Juan Pérez Soto (RUT 12.345.678-5) después de que "
                                "esta ventana los cargó;",
                                0),
                  0u)
            << rechazo;
        EXPECT_EQ(rechazo.find("propia grabación"), std::string::npos) << rechazo;
    }
}

}  // namespace
}  // namespace qsr::test
