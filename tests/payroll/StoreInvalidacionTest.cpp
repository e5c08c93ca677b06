// Invalidation of stored month results: what is deleted, what is only
// logged, the notice that tells of a deletion, the question on the snapshot
// and the re-liquidations left to be computed again.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "common/Clock.h"
#include "common/Log.h"
#include "payroll/DelLiq.h"
#include "payroll/LecturasMes.h"
#include "payroll/PayrollContext.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;

namespace {

class InvalidacionTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        ctx.empresa.AnoMes = 202405;
        lineasAntes_ = LineasLog();
    }
    void Resumen(int32_t mes) {
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (1," + std::to_string(mes) + ",3,1)");
    }
    void Hist(int32_t mes) {
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (1," + std::to_string(mes) + ",3,5)");
    }
    // A calculated re-liquidation paid in 202405 for 202401..202403, with its
    // three detail rows.
    void Reliq() {
        Exec("INSERT INTO Reliquidacion (IdReliq, IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, AnoMesTermino, Monto, "
             "FijoMes, DifIsapre, DifCCAF) VALUES (40, 1, 3, 202405, 202401, 202403, 90000, 30000, 700, 120)");
        for (int m = 202401; m <= 202403; ++m)
            Exec("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl) VALUES (40, 1, " + std::to_string(m) +
                 ", 3)");
    }
    double N(const std::string& tabla, const std::string& cond = "") {
        return Num("SELECT Count(*) as N FROM " + tabla + (cond.empty() ? "" : " WHERE " + cond));
    }
    int LineasLog() {
        const std::string t = ReadFileBytes(LogFilePath(Now()));
        int n = 0;
        for (size_t p = t.find("5553: "); p != std::string::npos; p = t.find("5553: ", p + 1)) ++n;
        return n;
    }
    std::string UltimaLinea() {
        const std::string t = ReadFileBytes(LogFilePath(Now()));
        const size_t p = t.rfind("5553: ");
        return p == std::string::npos ? "" : t.substr(p, t.find_first_of("\r\n", p) - p);
    }
    int lineasAntes_ = 0;
};

}  // namespace

TEST_F(InvalidacionTest, NothingStoredMeansNothingDoneOrSaid) {
    Resumen(202402);  // another month
    DelLiqEmpl(ctx, "Sueldos", 1, 3, 202403, "Sr. ANA ROJAS", {.avisa = true, .pideRecalculo = true});
    EXPECT_EQ(N("Resumen"), 1);
    EXPECT_EQ(LineasLog(), lineasAntes_);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(InvalidacionTest, OnlyASnapshotIsLoggedAndKept) {
    Hist(202403);
    DelLiqEmpl(ctx, "Sueldos", 1, 3, 202403, "Sr. ANA ROJAS",
               {.avisa = true, .pideRecalculo = true, .preguntaMantener = true});
    EXPECT_EQ(N("EmplHist"), 1);
    EXPECT_EQ(LineasLog(), lineasAntes_ + 1);
    EXPECT_EQ(UltimaLinea(), "5553: Modificación de datos - Sueldos, AnoMes: 202403, idEmpresa: 1, "
                             "idEmpl:Sr. Ana Rojas (3), inReliq:False, inResum:False");
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(InvalidacionTest, ResultAndCoveringReliquidationAreDeletedAndTold) {
    Resumen(202402);
    Hist(202402);
    Reliq();
    DelLiqEmpl(ctx, "Licencias Médicas", 1, 3, 202402, "Sr. ANA ROJAS", {.avisa = true, .pideRecalculo = true});

    EXPECT_EQ(N("Resumen"), 0);
    EXPECT_EQ(N("EmplHist"), 1);
    // Only the month's detail row goes; the re-liquidation is left to be
    // computed again by its payment month.
    EXPECT_EQ(N("DetReliq"), 2);
    EXPECT_EQ(N("DetReliq", "AnoMes=202402"), 0);
    EXPECT_EQ(N("Reliquidacion", "DifCCAF IS NULL"), 1);
    EXPECT_EQ(Num("SELECT DifIsapre as N FROM Reliquidacion"), 700);

    EXPECT_EQ(UltimaLinea(), "5553: Modificación de datos - Licencias Médicas, AnoMes: 202402, idEmpresa: 1, "
                             "idEmpl:Sr. Ana Rojas (3), inReliq:True, inResum:True");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text,
              "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones y las Reliquidaciones, la información de "
              "Sr. ANA ROJAS para Febrero 2024.\r\n\r\nDebe volver a calcular las Reliquidaciones y a emitir la "
              "Liquidación.");
    EXPECT_EQ(Sink().shown[0].style, vbExclamation);
}

// Inside a month's run the re-liquidations come from the run's reading of
// the employee's block and are compared here: the same answer as the
// database's BETWEEN, empty months included.
TEST_F(InvalidacionTest, TheRunTellsACoveringReliquidationAsTheDatabaseDoes) {
    struct Caso {
        const char* inicio;
        const char* termino;
        bool cubre;
    } casos[] = {
        {"202401", "202403", true},  {"202402", "202402", true},  {"202403", "202404", false},
        {"202312", "202401", false}, {"202401", "NULL", false},   {"NULL", "202403", false},
    };
    Hist(202402);
    for (const Caso& c : casos) {
        const std::string caso = std::string(c.inicio) + ".." + c.termino;
        Exec("DELETE FROM Reliquidacion");
        Exec(std::string("INSERT INTO Reliquidacion (IdReliq, IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, "
                         "AnoMesTermino, DifCCAF) VALUES (50, 1, 3, 202405, ") + c.inicio + ", " + c.termino + ", 5)");
        LecturasMes lecturas(1, 202402, {3});
        ctx.lecturas = &lecturas;
        lecturas.Empleado(0);
        DelLiqEmpl(ctx, "Emitir", 1, 3, 202402, "Sr. ANA ROJAS", {.pideRecalculo = true});
        ctx.lecturas = nullptr;
        EXPECT_NE(UltimaLinea().find(c.cubre ? "inReliq:True" : "inReliq:False"), std::string::npos) << caso;
        EXPECT_EQ(N("Reliquidacion", "DifCCAF IS NULL"), c.cubre ? 1 : 0) << caso;
    }
}

TEST_F(InvalidacionTest, NoticeNamesOnlyWhatWasDeleted) {
    // The result alone, no recompute sentence.
    Resumen(202404);
    DelLiqEmpl(ctx, "Bonos", 1, 3, 202404, "Sr. ANA ROJAS", {.avisa = true});
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de Sr. ANA "
                             "ROJAS para Abril 2024.");

    // A covering re-liquidation without a detail row of the month and no
    // result: nothing deleted, nothing said, but the re-liquidation must be
    // computed again.
    Sink().Clear();
    Exec("INSERT INTO Reliquidacion (IdReliq, IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, AnoMesTermino, Monto, FijoMes, "
         "DifCCAF) VALUES (41, 1, 3, 202405, 202403, 202404, 10000, 5000, 50)");
    DelLiqEmpl(ctx, "Bonos", 1, 3, 202404, "Sr. ANA ROJAS", {.avisa = true, .pideRecalculo = true});
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(N("Reliquidacion", "IdReliq=41 And DifCCAF IS NULL"), 1);
    EXPECT_EQ(LineasLog(), lineasAntes_ + 2);

    // Without the message flag the deletion is silent.
    Resumen(202404);
    DelLiqEmpl(ctx, "Importar", 1, 3, 202404, "Sr. ANA ROJAS", {.pideRecalculo = true});
    EXPECT_EQ(N("Resumen"), 0);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(InvalidacionTest, IssueRunAsksWhetherToKeepThePastMonthsSettings) {
    struct Caso {
        int16_t respuesta;
        double snapshots;
    };
    for (const Caso c : {Caso{vbYes, 1}, Caso{vbNo, 0}}) {
        Exec("DELETE FROM EmplHist");
        Resumen(202402);
        Hist(202402);
        Sink().Clear();
        Sink().answers.push_back(c.respuesta);
        DelLiqEmpl(ctx, "FrmEmitirLiq", 1, 3, 202402, "Sr. ANA ROJAS", {.avisa = true, .preguntaMantener = true});
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().shown[0].text, "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de "
                                        "Sr. ANA ROJAS para Febrero 2024.\r\n\r\n¿Desea mantener los parámetros con "
                                        "que se hizo el cálculo?");
        EXPECT_EQ(Sink().shown[0].style, vbYesNo | vbExclamation);
        EXPECT_EQ(N("EmplHist"), c.snapshots);
        EXPECT_EQ(N("Resumen"), 0);
    }

    // The working month is recomputed silently and keeps its snapshot.
    Resumen(202405);
    Hist(202405);
    Sink().Clear();
    DelLiqEmpl(ctx, "FrmEmitirLiq", 1, 3, 202405, "Sr. ANA ROJAS", {.preguntaMantener = true});
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(N("Resumen", "AnoMes=202405"), 0);
    EXPECT_EQ(N("EmplHist", "AnoMes=202405"), 1);
}

// Inside a transaction the deletion is not stored yet: nothing is logged or
// told, the result carries both, and the caller publishes them after its
// commit.
TEST_F(InvalidacionTest, InsideATransactionTheCallerPublishesAfterTheCommit) {
    Resumen(202404);
    PendientesDelLiq pendientes;
    {
        DbTransaction t(DbSession.Db);
        const ResultadoDelLiq r =
            DelLiqEmpl(ctx, "Bonos", 1, 3, 202404, "Sr. ANA ROJAS", {.avisa = true, .pideRecalculo = true});
        EXPECT_TRUE(r.avisoPendiente);
        EXPECT_EQ(r.registro, "5553: Modificación de datos - Bonos, AnoMes: 202404, idEmpresa: 1, "
                              "idEmpl:Sr. Ana Rojas (3), inReliq:False, inResum:True");
        pendientes.Agrega(r);
        t.Commit();
    }
    EXPECT_EQ(N("Resumen"), 0);
    EXPECT_EQ(LineasLog(), lineasAntes_);
    EXPECT_TRUE(Sink().shown.empty());
    pendientes.Publica();
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de Sr. ANA "
                             "ROJAS para Abril 2024.\r\n\r\nDebe volver a emitir la Liquidación.");
    EXPECT_EQ(LineasLog(), lineasAntes_ + 1);
    EXPECT_TRUE(pendientes.Vacio());

    // Without avisa the notice is the caller's to word: only the line waits.
    Resumen(202404);
    {
        DbTransaction t(DbSession.Db);
        const ResultadoDelLiq r = DelLiqEmpl(ctx, "Importar", 1, 3, 202404, "Sr. ANA ROJAS", {});
        EXPECT_FALSE(r.avisoPendiente);
        EXPECT_FALSE(r.aviso.empty());
        EXPECT_FALSE(r.registro.empty());
        t.Commit();
    }
    EXPECT_EQ(Sink().shown.size(), 1u);
}
