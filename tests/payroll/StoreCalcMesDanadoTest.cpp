// The month's run over a data file damaged on a later page of the month's
// salary rows: the run holds its boxes back while its transaction is open,
// yet the damage is told at once, before the program ends, saying that the
// run was not stored; nothing of it, nor of a run tried after, reaches the
// file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreEmpresaPrueba.h"
#include "app/FallaArchivo.h"
#include "payroll/CalcMes.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"

using namespace qsr;
using qsr::test::EmpresaPrueba;
using qsr::test::Sink;

namespace {

class CalcMesDanadoTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        ctx.empresa.AnoMes = 202404;
        Mes(202404);
        BeginTrans(DbSession.Db);
        for (int32_t id = 1; id <= 200; ++id) {
            Empleado(id);
            Sueldo(id, 202404);
            ids.push_back(id);
        }
        CommitTrans(DbSession.Db);
        path = DbSession.Db->Name();
        DbSession.Db->Close();
        ASSERT_GT(test::DanaPaginaTardia(path, "Sueldos"), 1);
        DbSession.Db = OpenDatabase(path);
        InstalaAvisoArchivoDanado();
        fin = std::make_unique<test::FinContado>();
        Sink().Clear();
    }
    void TearDown() override {
        fin.reset();
        FijaAvisoArchivoDanado(nullptr);
        EmpresaPrueba::TearDown();
    }

    std::vector<int32_t> ids;
    std::string path;
    std::unique_ptr<test::FinContado> fin;
};

}  // namespace

TEST_F(CalcMesDanadoTest, DamageMetMidRunIsToldAtOnceAndNothingIsStored) {
    const test::HuellaArchivo antes = test::Huella(path);
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, ids, "Emitir");
    // The damage's box at once, not held with the run's.
    test::CompruebaCajaDeDano(*fin, {.archivo = path, .perdido = true, .tabla = "Sueldos"});
    EXPECT_EQ(r.grabadas, 0);
    EXPECT_EQ(DbSession.Db->TransLevel(), 0);
    EXPECT_TRUE(test::Huella(path) == antes) << "the run wrote into the damaged file";

    // Had the program gone on, a run tried again reaches nothing either.
    Sink().Clear();
    const ResultadoCalcMes otra = CalcMesLiq(ctx, 202404, ids, "Emitir");
    EXPECT_EQ(otra.grabadas, 0);
    EXPECT_EQ(fin->veces, 1) << "told once";
    EXPECT_TRUE(test::Huella(path) == antes) << "a later run wrote into the damaged file";
}
