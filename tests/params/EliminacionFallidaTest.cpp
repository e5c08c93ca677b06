// A legal table's save removes the stored results its change leaves
// computed with the old values, in its own transaction: a result that
// cannot be removed takes the whole save back, so that no result of the
// old values outlives them.  The save shows no box of its own (the window
// tells the cause once) and says why.
#include <functional>
#include <string>

#include "TablasFixture.h"
#include "common/Msg.h"
#include "grid/GridModel.h"
#include "params/CalendarioFestivos.h"
#include "params/ComisionesAfp.h"
#include "params/ParamZonasMes.h"
#include "params/TramosAsigFamMes.h"
#include "params/ValoresMensuales.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

class EliminacionFallidaTest;

struct SaveDeTabla {
    const char* nombre;
    // Runs the save with the clerk's answers; its ok and error.
    std::function<std::pair<bool, std::string>(EliminacionFallidaTest&)> graba;
    const char* valor;  // a query (column N) of what the save would change
};

void PrintTo(const SaveDeTabla& s, std::ostream* os) { *os << s.nombre; }

class EliminacionFallidaTest : public TablasTest, public ::testing::WithParamInterface<SaveDeTabla> {
public:
    static std::vector<SaveDeTabla> Saves();
};

std::vector<SaveDeTabla> EliminacionFallidaTest::Saves() {
    using T = EliminacionFallidaTest;
    return {
        {"TramosAsigFam",
         [](T&) {
             FilasTramosAF t = LeeTramosAF(202405);
             t[1].monto = 21000;
             t[1].estado = 'U';
             const GrabacionTabla g = GrabaTramosAF(Payroll(), 202405, t);
             return std::make_pair(g.ok, g.error);
         },
         "SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"},
        {"Festivos",
         [](T&) {
             GridModel g;
             DiasCalendario dias{};
             PreparaCalendario(g);
             CargaCalendario(g, 2024, 5, dias);
             MarcaDia(g, dias[20].fila, dias[20].col, dias);
             const GrabacionFestivos r = GrabaCalendario(Payroll(), 202405, dias);
             return std::make_pair(r.ok, r.error);
         },
         "SELECT Count(*) as N FROM Festivos"},
        {"ComisionesAfp",
         [](T& t) {
             std::vector<FilaComisAfp> v = LeeComisAfp(202405);
             for (FilaComisAfp& f : v)
                 if (f.idAfp == t.capital) {
                     f.comision = 1.5;
                     f.estado = 'U';
                 }
             Sink().answers = {vbYes};
             const GrabacionTabla g = GrabaComisAfp(Payroll(), 202405, v, {});
             return std::make_pair(g.ok, g.error);
         },
         "SELECT Sum(Comision) * 10000 as N FROM ComisAFP WHERE AnoMes=202405"},
        {"ParamZonas",
         [](T& t) {
             std::vector<FilaParamZona> v = LeeParamZonas(202405);
             for (FilaParamZona& f : v)
                 if (f.idZona == t.arica) {
                     f.porc = 40;
                     f.estado = 'U';
                 }
             Sink().answers = {vbYes};
             const GrabacionTabla g = GrabaParamZonas(Payroll(), 202405, v, {});
             return std::make_pair(g.ok, g.error);
         },
         "SELECT Sum(Porc) * 100 as N FROM ParamZonas WHERE AnoMes=202405"},
        {"ValoresMensuales",
         [](T& t) {
             FilaValoresMes f;
             f.anoMes = 202405;
             f.lastDia = t.Dia(2024, 5, 31);
             f.estado = 'U';
             f.dia = "31 Mayo";
             f.uf = 37438.91;
             f.utm = 65443;
             f.imm = 500000;
             f.imm18 = 343249;
             f.factor = 1.002;
             f.cambiado = true;
             Sink().answers = {vbYes, vbNo};  // May's results go; no estimate of the brackets
             const GrabacionTabla g = GrabaValoresMes(Payroll(), {f});
             return std::make_pair(g.ok, g.error);
         },
         "SELECT IMM as N FROM UF WHERE AnoMes=202405"},
    };
}

TEST_P(EliminacionFallidaTest, UnResultadoQueNoSeEliminaDeshaceLaGrabacion) {
    const SaveDeTabla& s = GetParam();
    const double antes = Num(s.valor);
    RefuseWrites(DbSession.Db, "retiene", "Resumen", "DELETE", "", "resultado retenido");
    const auto [ok, error] = s.graba(*this);
    DropRefusal(DbSession.Db, "retiene", "Resumen");
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("resultado retenido"), std::string::npos) << error;
    for (const auto& c : Sink().shown) EXPECT_NE(c.style & 7, vbOKOnly) << c.text;  // questions alone
    EXPECT_EQ(Num(s.valor), antes);
    EXPECT_EQ(Resultados(), kTodos);
}

INSTANTIATE_TEST_SUITE_P(Saves, EliminacionFallidaTest, ::testing::ValuesIn(EliminacionFallidaTest::Saves()),
                         [](const ::testing::TestParamInfo<SaveDeTabla>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace qsr::test
