// The save pass of the monthly entry grids: the marked rows of a grid, one
// transaction for the whole pass with the stale payslips, and the copy's
// queue of replaced rows.
#include "monthly/GrabaGrilla.h"

#include "monthly/Bonos.h"
#include "monthly/MensualFixture.h"
#include "grid/GridModel.h"
#include "payroll/FallaGrabacion.h"

namespace qsr::test {
namespace {

class GrabaGrillaTest : public MensualTest {};

TEST_F(GrabaGrillaTest, FilasMarcadasLeenEstadoClaveYEmpleado) {
    GridModel g;
    g.SetCols(5);  // name, amount, idEmpl, key, state
    g.SetRows(6);
    const auto fila = [&](int32_t r, const char* nombre, const char* empl, const char* clave, const char* estado) {
        g.SetTextMatrix(r, 0, nombre);
        g.SetTextMatrix(r, 2, empl);
        g.SetTextMatrix(r, 3, clave);
        g.SetTextMatrix(r, 4, estado);
    };
    fila(1, "Pérez Soto, Juan", "17", "", "I");
    fila(2, "Vera Lagos, Ana", "23", "40", "");   // stored, unchanged
    fila(3, "Vera Lagos, Ana", "23", "41", "D");  // stored, deleted
    fila(4, "", "", "", "I");                      // no employee: skipped
    fila(5, "Pérez Soto, Juan", "17", "", "D");   // new and deleted: never stored
    const std::vector<FilaMarcada> v = FilasMarcadas(g, 2, 3, 4);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].fila, 1);
    EXPECT_EQ(v[0].estado, 'I');
    EXPECT_EQ(v[0].idEmpl, 17);
    EXPECT_EQ(v[1].estado, 'D');
    EXPECT_EQ(v[1].clave, 41);
    EXPECT_EQ(v[1].nombre, "Vera Lagos, Ana");
}

// Everything or nothing: a failing row rolls back the rows before it, the
// queued deletion and the payslip invalidation.
TEST_F(GrabaGrillaTest, UnaFallaDejaLaTablaComoEstaba) {
    const int32_t viejo = Bono(juan, kMes, "Antiguo", 1000);
    Resumen(juan, kMes);
    ColaReemplazo cola;
    cola.Agrega(viejo);
    PlanGrabacion plan;
    plan.origen = "Bonos No Centralizados";
    AgregaBorradoCola(plan, "Bonos", "idBono", cola, kMes, EmpresaActual.idEmpresa);
    LineaBono b;
    b.idEmpl = juan;
    b.Descrip = "Nuevo";
    b.TipoValor = 2;
    b.Monto = 5000;
    b.Imponible = 1;
    SentenciaGrilla s = InsertaBono(EmpresaActual.idEmpresa, kMes, b);
    s.invalida.push_back({juan, kMes, "Pérez Soto, Juan"});
    plan.sentencias.push_back(s);
    b.Descrip = "Falla";
    SentenciaGrilla f = InsertaBono(EmpresaActual.idEmpresa, kMes, b);
    f.fila = 7;
    plan.sentencias.push_back(f);
    Falla("Bonos", "INSERT", "NEW.Descrip='Falla'");

    const ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.filaError, 7);
    EXPECT_EQ(Lista("SELECT Descrip FROM Bonos"), "Antiguo");
    EXPECT_TRUE(HayResumen(juan, kMes));

    // Without the failing row: the old line goes, the new one stays and the
    // stored payslip is gone (told once).
    SinFalla("Bonos");
    plan.sentencias.pop_back();
    Sink().Clear();
    const ResultadoGrabacion ok = GrabaPlan(Payroll(), plan);
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.sentencias, 2);
    EXPECT_EQ(Lista("SELECT Descrip FROM Bonos"), "Nuevo");
    EXPECT_FALSE(HayResumen(juan, kMes));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("Se eliminó del Libro de Remuneraciones"), std::string::npos);
}

TEST_F(GrabaGrillaTest, UnaActualizacionQueNoEncuentraSuFilaFalla) {
    LineaBono b;
    b.idEmpl = juan;
    b.Descrip = "X";
    PlanGrabacion plan;
    plan.sentencias.push_back(ActualizaBono(EmpresaActual.idEmpresa, 999, b));
    const ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(MensajeFallaGrabacion("los bonos", r).find("no se guardó ningún cambio"), std::string::npos);
}

TEST_F(GrabaGrillaTest, LaColaGuardaNumerosSinRepetir) {
    ColaReemplazo c;
    c.Agrega(5);
    c.Agrega(0);
    c.Agrega(9);
    c.Agrega(5);
    EXPECT_EQ(c.Lista(), "5,9");
    c.Limpia();
    EXPECT_TRUE(c.Vacia());
    PlanGrabacion plan;
    AgregaBorradoCola(plan, "Bonos", "idBono", c, kMes, 1);
    EXPECT_TRUE(plan.sentencias.empty());
}

}  // namespace
}  // namespace qsr::test
