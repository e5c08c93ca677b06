// Two clerks on one database (two connections to the same file, or to the
// same server database).  While an import's question waits for the clerk,
// nothing of the file is held: the other clerk's save goes through at once
// (it would otherwise wait on the file's lock or on the server's rows, and
// fail).  A replace the clerk confirms is written only over the month's
// rows the question counted: when the other clerk changed them meanwhile,
// nothing is imported and the box says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "exchange/ImportFichas.h"
#include "exchange/ImportFixture.h"
#include "exchange/ImportMov.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

class ImportDosSesionesTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        otra = OtraSesion();
        ASSERT_TRUE(otra);
        // A save that would wait on a lock fails within a second.
        otra->Execute(OnServer() ? "SET lock_timeout = '1s'" : "PRAGMA busy_timeout = 1000", {});
    }
    void TearDown() override {
        if (otra) otra->Close();
        otra.reset();
        ImportTest::TearDown();
    }
    // The other clerk's statement, on that clerk's connection: true when it
    // was stored (false when it waited on a lock and failed).
    bool OtroGraba(const std::string& sql) {
        try {
            return otra->Execute(sql, {}) >= 1;
        } catch (const DbException&) {
            return false;
        }
    }
    // The month's advances, "descripción/monto", by employee and text.
    std::string Anticipos() {
        std::string s;
        for (Consulta q("SELECT Descrip, Monto FROM Anticipos WHERE AnoMes=? ORDER BY idEmpl, Descrip",
                        {DbValue(kMes)});
             !q.Eof(); q.MoveNext())
            s += (s.empty() ? "" : " ") + q.Txt("Descrip") + "/" + std::to_string(q.Lng("Monto"));
        return s;
    }

    DbRef otra;
};

// The month holds two advances ("viejo" 1) and both employees' stored
// payslips; the file has one good line and one refused, so the replace is
// asked.  While the question is up the other clerk saves; then the clerk
// answers.
TEST_F(ImportDosSesionesTest, LaPreguntaDelReemplazoNoDetieneAlOtro) {
    struct Caso {
        const char* nombre;
        std::function<std::string()> otro;  // the other clerk's save
        bool respuesta;
        std::string anticipos;  // the month's advances afterwards, Juan's first
        bool importado;
        bool cambiado;  // the box says the month changed meanwhile
    };
    const std::string mes = " WHERE AnoMes=" + std::to_string(kMes);
    const Caso casos[] = {
        {"No, after the other clerk changed an advance of the month",
         [&] { return "UPDATE Anticipos SET Monto=5" + mes + " AND idEmpl=" + Id(ana); }, false,
         "viejo/1 viejo/5", false, false},
        {"Yes, after the other clerk changed an advance of the month",
         [&] { return "UPDATE Anticipos SET Monto=5" + mes + " AND idEmpl=" + Id(ana); }, true,
         "viejo/1 viejo/5", false, true},
        {"Yes, after the other clerk added an advance to the month",
         [&] {
             return "INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Dia) VALUES (" + Emp() +
                    ", " + Id(ana) + ", " + std::to_string(kMes) + ", 'otro', 7, 1)";
         },
         true, "viejo/1 otro/7 viejo/1", false, true},
        {"Yes, after the other clerk saved a bonus",
         [&] { return "INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (" + Emp() + ", " +
                      Id(ana) + ", " + std::to_string(kMes) + ", 'bono', 9)"; },
         true, "nuevo/3", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Exec("DELETE FROM Anticipos");
        Exec("DELETE FROM Bonos");
        for (const int32_t id : {juan, ana})
            Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Dia) VALUES (" + Emp() + ", " +
                 Id(id) + ", " + std::to_string(kMes) + ", 'viejo', 1, 1)");
        Exec("DELETE FROM Resumen");
        Resumen(juan, kMes);
        Resumen(ana, kMes);
        nota.clear();
        int preguntas = 0;
        bool guardo = false;
        env.pregunta = [&](const std::string&) {
            ++preguntas;
            guardo = OtroGraba(c.otro());
            return c.respuesta;
        };
        const ResultadoLectura r = ImportMovFile(
            env, "Anticipos", Archivo("nuevo.txt", {J() + "\tnuevo\t3\t1", "11111111-1\tnadie\t1\t1"}), kMes, true);
        EXPECT_EQ(preguntas, 1);
        EXPECT_TRUE(guardo) << "the other clerk's save waited on the import and failed";
        EXPECT_EQ(Anticipos(), c.anticipos);
        EXPECT_EQ(r.importados, c.importado ? 1 : 0);
        EXPECT_EQ(r.mesIntacto, !c.importado);
        // Stored payslips go only with an import that was written.
        EXPECT_EQ(HayResumen(juan, kMes), !c.importado);
        EXPECT_EQ(HayResumen(ana, kMes), !c.importado);
        EXPECT_EQ(r.aviso.texto == MensajeMesCambiado(OpcionesLectura{.tipo = "Anticipos"}, kMes), c.cambiado)
            << r.aviso.texto;
        EXPECT_EQ(Cuenta("Bonos", "Descrip='bono'"), std::string(c.nombre).find("bonus") != std::string::npos ? 1 : 0);
        // The note tells the file's lines once, however often it was read.
        EXPECT_EQ(std::count(nota.begin(), nota.end(), "línea 2: No existe un empleado con el RUT 11111111-1."), 1);
    }
}

// The first question ("Ya hay N registros ...") counts the month's rows with
// nothing held; the other clerk saves while it waits, then the clerk says
// Yes.  The replace writes only over the rows the question counted: a
// month the other clerk changed is left as that clerk saved it, nothing of
// the file goes in, and the box says why.
TEST_F(ImportDosSesionesTest, LaPrimeraPreguntaDelReemplazoNoPisaLoQueOtroGuardo) {
    struct Caso {
        const char* nombre;
        std::string otro;       // the other clerk's save ("" none)
        std::string anticipos;  // the month's advances afterwards, Juan's first
        bool importado;
    };
    const std::string mes = std::to_string(kMes);
    const Caso casos[] = {
        {"the other clerk changed an advance of the month",
         "UPDATE Anticipos SET Monto=5 WHERE AnoMes=" + mes + " AND idEmpl=" + Id(ana), "viejo/1 viejo/5", false},
        {"the other clerk added an advance to the month",
         "INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Dia) VALUES (" + Emp() + ", " + Id(ana) +
             ", " + mes + ", 'otro', 7, 1)",
         "viejo/1 otro/7 viejo/1", false},
        {"the other clerk deleted an advance of the month",
         "DELETE FROM Anticipos WHERE AnoMes=" + mes + " AND idEmpl=" + Id(ana), "viejo/1", false},
        {"the other clerk saved a bonus", "INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (" +
                                              Emp() + ", " + Id(ana) + ", " + mes + ", 'bono', 9)",
         "nuevo/3 nuevo/4", true},
        {"nobody saved anything", "", "nuevo/3 nuevo/4", true},
    };
    const std::string archivo = Archivo("nuevo.txt", {J() + "\tnuevo\t3\t1", A() + "\tnuevo\t4\t1"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Exec("DELETE FROM Anticipos");
        Exec("DELETE FROM Bonos");
        for (const int32_t id : {juan, ana})
            Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Dia) VALUES (" + Emp() + ", " +
                 Id(id) + ", " + mes + ", 'viejo', 1, 1)");
        Exec("DELETE FROM Resumen");
        Resumen(juan, kMes);
        Resumen(ana, kMes);
        nota.clear();

        // The window asks "Ya hay 2 registros ..." with the month taken.
        env.mesPreguntado = TomaMesPreguntado(env.ctx, "Anticipos", kMes);
        EXPECT_EQ(env.mesPreguntado->filas, 2);
        if (!c.otro.empty()) EXPECT_TRUE(OtroGraba(c.otro)) << "the other clerk's save waited on the question";
        int preguntas = 0;
        env.pregunta = [&](const std::string&) {
            ++preguntas;
            return true;
        };
        const ResultadoLectura r = ImportMovFile(env, "Anticipos", archivo, kMes, true);
        EXPECT_EQ(preguntas, 0);
        EXPECT_FALSE(env.mesPreguntado.has_value());
        EXPECT_EQ(Anticipos(), c.anticipos);
        EXPECT_EQ(r.importados, c.importado ? 2 : 0);
        EXPECT_EQ(r.mesIntacto, !c.importado);
        EXPECT_EQ(r.aviso.texto == MensajeMesCambiado(OpcionesLectura{.tipo = "Anticipos"}, kMes), !c.importado)
            << r.aviso.texto;
        // Stored payslips go only with an import that was written.
        EXPECT_EQ(HayResumen(juan, kMes), !c.importado);
        EXPECT_EQ(HayResumen(ana, kMes), !c.importado);
        if (!c.importado) EXPECT_EQ(nota, std::vector<std::string>{"Registros Importados: 0 de 2"});
    }
}

// The vacation file asks about a long period while it reads; the line
// before it is already written by then.
TEST_F(ImportDosSesionesTest, LaPreguntaDeUnaLineaNoDetieneAlOtro) {
    EmpresaActual.MinAnoMes = 202201;
    bool guardo = false;
    std::vector<std::string> preguntas;
    env.pregunta = [&](const std::string& s) {
        preguntas.push_back(s);
        guardo = OtroGraba("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (" + Emp() + ", " +
                           Id(ana) + ", " + std::to_string(kMes) + ", 'bono', 9)");
        return true;
    };
    const ResultadoLectura r = ImportVacaciones(
        env, Archivo("Vacaciones.txt", {A() + "\t04/03/2024\t05/03/2024", J() + "\t01/04/2023\t01/06/2023"}));
    const std::string pregunta = "Línea 2: Para el RUT 12345678-5 el período es de 62 días.\r\n¿ Está correcto ?";
    EXPECT_EQ(preguntas, std::vector<std::string>{pregunta});
    EXPECT_TRUE(guardo) << "the other clerk's save waited on the import and failed";
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(Cuenta("DiasLibres", "Tipo=1"), 4);
    EXPECT_EQ(Cuenta("Bonos", "Descrip='bono'"), 1);
}

}  // namespace
}  // namespace qsr::test
