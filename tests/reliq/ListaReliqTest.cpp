// The re-liquidation list grid without a window: loading (private roll,
// cost centre, kinds and empty results), the entry rules cell by cell, the
// checks before storing, the mass modification, the choice of the rows to
// calculate, the marks and the printed totals.
#include <gtest/gtest.h>

#include "FixtureReliq.h"
#include "reliq/GrabaReliq.h"
#include "reliq/ListaReliq.h"
#include "grid/GridRows.h"

namespace qsr::test {
namespace {

class ListaReliqTest : public FixtureReliq {
protected:
    void SetUp() override {
        FixtureReliq::SetUp();
        SetUpReliqGrid(grid);
        grid.SetHeight(3000);
    }
    int32_t Carga(int32_t idCCosto = -1, int32_t pago = kAbril) {
        return LoadReliqGrid(ctx(), DbSession.Db, pago, idCCosto, grid);
    }
    std::string T(int32_t r, int32_t c) const { return grid.TextMatrix(r, c); }
    // The clerk commits a cell: the editor the grid opens, then the commit.
    bool Edita(int32_t r, int32_t c, const std::string& valor, EleccionReliq e = {}, bool cerrado = false) {
        const EditorCeldaReliq ed = ReliqBeforeEdit(grid, r, c, cerrado, marca);
        if (ed.tipo == kReliqSinEditor) return false;
        std::string texto = valor;
        if (!ReliqAfterEdit(ctx(), grid, r, c, texto, 2024, kAbril, e)) return false;
        grid.SetTextMatrix(r, c, texto);
        return true;
    }
    // A new row typed in order.
    void Nueva(int32_t r, int32_t idEmpl, const std::string& nombre, const std::string& descrip, const std::string& monto,
               const std::string& desde, const std::string& hasta) {
        ASSERT_TRUE(Edita(r, kRqEmpleado, nombre, {idEmpl, 0}));
        ASSERT_TRUE(Edita(r, kRqDescrip, descrip));
        ASSERT_TRUE(Edita(r, kRqMonto, monto));
        ASSERT_TRUE(Edita(r, kRqDesde, desde)) << Sink().Last();
        ASSERT_TRUE(Edita(r, kRqHasta, hasta)) << Sink().Last();
    }
    GridModel grid;
    GridPicturePtr marca = std::make_shared<GridPicture>(GridPicture{"png", 150, 150});
};

TEST_F(ListaReliqTest, CargaOrdenadaSinRolPrivadoYConLosResultadosVacios) {
    Reliq(kBravo, kAbril, kFebrero, kMarzo, 300000, "Bono", 0);
    Reliq(kAraya, kAbril, kMarzo, kMarzo, 50000, "Segundo", 4);
    Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000, "Primero", 3);
    Reliq(kCastro, kAbril, kFebrero, kMarzo, 90000);
    Reliq(kAraya, kMarzo, kFebrero, kFebrero, 10000);  // paid in another month
    Exec("UPDATE Reliquidacion SET UTMsMes=1.54, FijoMes=100000, DifImpuesto=1300, DifAFP=21160, DifIsapre=14000,"
         " DifCCAF=2000, DifSegCesEmpl=1200, Saldo=162340, DifSISEmpr=2980, DifSegAcc=1860, DifSegCesEmpr=4800"
         " WHERE Descrip='Bono'");

    ASSERT_EQ(Carga(), 3);
    EXPECT_EQ(T(2, kRqEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(T(2, kRqRut), "11.111.111-1");
    EXPECT_EQ(T(2, kRqDescrip), "Primero");
    EXPECT_EQ(T(2, kRqTipo), "Tribut");
    EXPECT_EQ(T(2, kRqDesde), "Feb 2024");
    EXPECT_EQ(T(2, kRqInicio), "202402");
    EXPECT_EQ(T(3, kRqDescrip), "Segundo");
    EXPECT_EQ(T(3, kRqTipo), "Impon.");
    // A stored kind 0 is kind 1; a row not calculated shows empty CCAF and
    // 3 % cells and 0 elsewhere.
    EXPECT_EQ(T(4, kRqEmpleado), "Bravo Lagos, Bruno");
    EXPECT_EQ(T(4, kRqImpTrib), "1");
    EXPECT_EQ(T(4, kRqTipo), "Imp. y Trib.");
    EXPECT_EQ(T(4, kRqMonto), "300.000");
    EXPECT_EQ(T(4, kRqUtmMes), "1,54");
    EXPECT_EQ(T(4, kRqDifSalud), "12.000");
    EXPECT_EQ(T(4, kRqDifCcaf), "2.000");
    EXPECT_EQ(T(4, kRqDifRetenc), "");
    EXPECT_EQ(T(4, kRqSaldo), "162.340");
    EXPECT_EQ(T(4, kRqDifSis), "2.980");
    EXPECT_EQ(T(4, kRqDifSegCesEmpr), "4.800");
    EXPECT_EQ(T(2, kRqDifCcaf), "");
    EXPECT_EQ(T(2, kRqDifImpto), "0");
    EXPECT_EQ(T(2, kRqEstado), "");
    EXPECT_TRUE(T(5, kRqEmpleado).empty());
    EXPECT_GE(grid.Rows(), 8);

    // The private roll for a user who may see it; a cost centre by the
    // salary row of the payment month.
    ctx().usuario.RolPrivado = true;
    EXPECT_EQ(Carga(), 4);
    EXPECT_EQ(Carga(ope), 1);
    Exec("DELETE FROM Sueldos WHERE idEmpl=2 And AnoMes=202404");
    EXPECT_EQ(Carga(ope), 0);
    EXPECT_EQ(Carga(-2), 1);
    EXPECT_EQ(Carga(), 4);
    EXPECT_EQ(Carga(-1, 202405), 0);
}

TEST_F(ListaReliqTest, MesesIngresados) {
    Carga();
    struct Caso {
        int32_t col;
        const char* texto;
        const char* muestra;  // nullptr: refused
        const char* aviso;
    } casos[] = {
        {kRqDesde, "04/2022", "Abr 2022", ""},  // 24 months back
        {kRqDesde, "03/2022", nullptr, "El mes ingresado 03/2022 es muy antiguo.\r\nDebe ingresar mm/aaaa"},
        {kRqDesde, "04/2024", nullptr,
         "El mes ingresado 04/2024 debe ser anterior al mes de reliquidación.\r\nDebe ingresar mm/aaaa"},
        {kRqDesde, "", nullptr, "Debe ingresar un mes de inicio (mm/aaaa)."},
        {kRqDesde, "xx", nullptr, "El mes ingresado 12/1899 es muy antiguo.\r\nDebe ingresar mm/aaaa"},
        {kRqDesde, "3", "Mar 2024", ""},
        {kRqDesde, "0", "Dic 2023", ""},
        {kRqDesde, "3-2023", "Mar 2023", ""},
        {kRqDesde, "02/2024", "Feb 2024", ""},
        {kRqHasta, "01/2024", nullptr,
         "El mes ingresado 01/2024 debe ser igual o posterior al mes inicial.\r\nDebe ingresar mm/aaaa"},
        {kRqHasta, "", nullptr, "Debe ingresar un mes de término (mm/aaaa)."},
        {kRqHasta, "04/2024", "Abr 2024", ""},  // the payment month itself
        {kRqHasta, "2", "Feb 2024", ""},
    };
    ASSERT_TRUE(Edita(2, kRqEmpleado, "Araya Soto, Ana", {kAraya, 0}));
    ASSERT_TRUE(Edita(2, kRqDescrip, "Reajuste"));
    ASSERT_TRUE(Edita(2, kRqMonto, "100000"));
    for (const Caso& c : casos) {
        Sink().Clear();
        const int32_t clave = c.col == kRqDesde ? kRqInicio : kRqTermino;
        const std::string antes = T(2, clave);
        EXPECT_EQ(Edita(2, c.col, c.texto), c.muestra != nullptr) << c.texto;
        if (c.muestra)
            EXPECT_EQ(T(2, c.col), c.muestra) << c.texto;
        else
            EXPECT_EQ(T(2, clave), antes) << c.texto;
        EXPECT_EQ(Sink().Last(), c.aviso) << c.texto;
    }
    EXPECT_EQ(T(2, kRqInicio), "202402");
    EXPECT_EQ(T(2, kRqTermino), "202402");
    // The editor shows the month as typed: mm/yyyy.
    EXPECT_EQ(ReliqBeforeEdit(grid, 2, kRqDesde, false, marca).largo, 7);
    EXPECT_EQ(T(2, kRqDesde), "02/2024");
}

TEST_F(ListaReliqTest, ReglasDeEdicion) {
    Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000);
    Exec("UPDATE Reliquidacion SET UTMsMes=1.54, FijoMes=100000, DifIsapre=14000, DifCCAF=NULL, Saldo=162340");
    Carga();

    // Closed month, RUT and results: no editor.
    EXPECT_EQ(ReliqBeforeEdit(grid, 2, kRqDescrip, true, marca).tipo, kReliqSinEditor);
    EXPECT_EQ(ReliqBeforeEdit(grid, 2, kRqRut, false, marca).tipo, kReliqSinEditor);
    // The employee of a stored row cannot change.
    EXPECT_EQ(ReliqBeforeEdit(grid, 2, kRqEmpleado, false, marca).tipo, kReliqSinEditor);
    EXPECT_EQ(Sink().Last(),
              "No puede cambiar el empleado de un dato ya generado, elimínelo y agregue el nuevo empleado.");
    // The amount opens as a plain number; the kind as its list.
    EXPECT_EQ(ReliqBeforeEdit(grid, 2, kRqMonto, false, marca).tipo, kReliqEditorTexto);
    EXPECT_EQ(T(2, kRqMonto), "200000");
    EXPECT_EQ(ReliqBeforeEdit(grid, 2, kRqTipo, false, marca).tipo, kReliqEditorLista);
    // A new row: its employee first, then column by column.
    Sink().Clear();
    EXPECT_EQ(ReliqBeforeEdit(grid, 3, kRqDescrip, false, marca).tipo, kReliqSinEditor);
    EXPECT_EQ(Sink().Last(), "Debe ingresar ordenadamente por columna los datos: primero Empleado.");
    EXPECT_EQ(ReliqBeforeEdit(grid, 3, kRqEmpleado, false, marca).tipo, kReliqEditorLista);
    EXPECT_EQ(ReliqBeforeEdit(grid, 4, kRqEmpleado, false, marca).tipo, kReliqSinEditor);

    // The description alone keeps the results and the row unmarked.
    ASSERT_TRUE(Edita(2, kRqDescrip, "  Reajuste IPC "));
    EXPECT_EQ(T(2, kRqDescrip), "Reajuste IPC");
    EXPECT_EQ(T(2, kRqEstado), "U");
    EXPECT_EQ(T(2, kRqCambio), "");
    EXPECT_EQ(T(2, kRqSaldo), "162.340");
    // The kind changes the row: results emptied, marked.
    ASSERT_TRUE(Edita(2, kRqTipo, "Impon.", {0, kTipoImpon}));
    EXPECT_EQ(T(2, kRqImpTrib), "4");
    EXPECT_EQ(T(2, kRqCambio), "M");
    EXPECT_EQ(T(2, kRqSaldo), "");
    EXPECT_EQ(T(2, kRqUtmMes), "");

    // A new row: choosing the employee gives kind 1, the RUT and the mark.
    ASSERT_TRUE(Edita(3, kRqEmpleado, "Bravo Lagos, Bruno", {kBravo, 0}));
    EXPECT_EQ(T(3, kRqRut), "22.222.222-2");
    EXPECT_EQ(T(3, kRqTipo), "Imp. y Trib.");
    EXPECT_EQ(T(3, kRqImpTrib), "1");
    EXPECT_EQ(T(3, kRqCambio), "M");
    EXPECT_EQ(T(3, kRqEstado), "I");
    ASSERT_TRUE(Edita(3, kRqDescrip, "Bono"));
    ASSERT_TRUE(Edita(3, kRqMonto, "1234567"));
    EXPECT_EQ(T(3, kRqMonto), "1.234.567");

    // Deleting: hidden and kept for the save; a row without employee not.
    const int32_t filas = grid.Rows();
    EXPECT_TRUE(BorraFilaReliq(grid, 3));
    EXPECT_EQ(T(3, kRqEstado), "D");
    EXPECT_EQ(grid.RowHeight(3), 0);
    EXPECT_EQ(grid.Rows(), filas + 1);
    EXPECT_FALSE(BorraFilaReliq(grid, 5));
}

// A cell out of order opens nothing, and the warning names the first empty
// column of the row, where the clerk has to go on.
TEST_F(ListaReliqTest, FueraDeOrdenNombraLaColumnaPorLlenar) {
    Carga();
    const struct {
        int32_t col;
        const char* descrip;  // typed into the row before col is tried
        const char* primero;
    } casos[] = {
        {kRqDescrip, nullptr, "Empleado"},
        {kRqMonto, nullptr, "Descripción"},
        {kRqHasta, nullptr, "Descripción"},
        {kRqTipo, "Aumento retroactivo", "Monto"},
    };
    for (const auto& c : casos) {
        if (c.col != kRqDescrip && T(2, kRqEmpleado).empty())
            ASSERT_TRUE(Edita(2, kRqEmpleado, "Bravo Lagos, Bruno", {kBravo, 0}));
        if (c.descrip) ASSERT_TRUE(Edita(2, kRqDescrip, c.descrip));
        Sink().Clear();
        EXPECT_EQ(ReliqBeforeEdit(grid, 2, c.col, false, marca).tipo, kReliqSinEditor) << c.col;
        EXPECT_EQ(Sink().Last(),
                  std::string("Debe ingresar ordenadamente por columna los datos: primero ") + c.primero + ".")
            << c.col;
    }
}

TEST_F(ListaReliqTest, ChequeosAntesDeGrabar) {
    Carga();
    Nueva(2, kAraya, "Araya Soto, Ana", "Reajuste", "100000", "02/2024", "03/2024");
    EXPECT_TRUE(ValidaReliqGrid(grid, kAbril));
    struct Caso {
        int32_t col;
        const char* valor;
        const char* aviso;
        int32_t celda;
    } casos[] = {
        {kRqDescrip, "", "Debe ingresar una descripción", kRqDescrip},
        {kRqMonto, "", "Debe ingresar un monto.", kRqMonto},
        {kRqMonto, "0", "Debe ingresar un monto.", kRqMonto},
        {kRqDesde, " ", "Falta ingresar el mes de inicio (mm/aaaa).", kRqDesde},
        {kRqHasta, "", "Falta ingresar el mes de término (mm/aaaa).", kRqHasta},
        {kRqInicio, "202203", "El mes de inicio es muy antiguo.", kRqDesde},
        {kRqTermino, "202401", "El mes de término es anterior al inicio.", kRqHasta},
        {kRqTermino, "202405", "El mes de término no puede ser posterior al mes de pago.", kRqHasta},
    };
    for (const Caso& c : casos) {
        const std::string antes = T(2, c.col);
        grid.SetTextMatrix(2, c.col, c.valor);
        Sink().Clear();
        EXPECT_FALSE(ValidaReliqGrid(grid, kAbril)) << c.aviso;
        EXPECT_EQ(Sink().Last(), c.aviso);
        EXPECT_EQ(grid.Row(), 2);
        EXPECT_EQ(grid.Col(), c.celda) << c.aviso;
        grid.SetTextMatrix(2, c.col, antes);
    }
    // 24 months back and the payment month as its end pass; a deleted row
    // is not looked at.
    grid.SetTextMatrix(2, kRqInicio, "202204");
    grid.SetTextMatrix(2, kRqTermino, "202404");
    EXPECT_TRUE(ValidaReliqGrid(grid, kAbril));
    grid.SetTextMatrix(2, kRqMonto, "");
    grid.SetTextMatrix(2, kRqEstado, "D");
    EXPECT_TRUE(ValidaReliqGrid(grid, kAbril));
}

TEST_F(ListaReliqTest, ModificacionMasiva) {
    struct Caso {
        ModMasiva m;
        const char* aviso;
    } casos[] = {
        {{0, "Bono", kFebrero, kMarzo}, "Ingrese un monto a aplicar."},
        {{1000, "Bono", 0, kMarzo}, "Debe ingresar el mes de inicio y mes de término."},
        {{1000, "Bono", kMarzo, kFebrero}, "El orden de los meses es incorrecto."},
        {{1000, "Bono", kFebrero, 202405}, "El mes final debe ser anterior o igual al mes de reliquidación."},
        {{1000, "  ", kFebrero, kMarzo}, "Ingrese una descripción."},
        {{1000, "Bono", kFebrero, kAbril}, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(ChkModMasiva(c.m, kAbril), c.aviso);

    Reliq(kBravo, kAbril, kFebrero, kMarzo, 5000);
    Carga();
    const ModMasiva m{150000, " Convenio colectivo ", kEnero, kMarzo};
    ASSERT_EQ(AplicaModMasiva(ctx(), grid, m, {{kAraya, "Araya Soto, Ana"}, {kDiaz, "Díaz Fuentes, Diego"}}), 2);
    EXPECT_EQ(T(2, kRqIdReliq).empty(), false);  // the stored row stays first
    EXPECT_EQ(T(3, kRqEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(T(4, kRqEmpleado), "Díaz Fuentes, Diego");
    EXPECT_EQ(T(4, kRqRut), "44.444.444-4");
    EXPECT_EQ(T(4, kRqDescrip), "Convenio colectivo");
    EXPECT_EQ(T(4, kRqMonto), "150.000");
    EXPECT_EQ(T(4, kRqDesde), "Ene 2024");
    EXPECT_EQ(T(4, kRqTermino), "202403");
    EXPECT_EQ(T(4, kRqCambio), "M");
    EXPECT_EQ(T(4, kRqEstado), "I");
    EXPECT_TRUE(T(5, kRqEmpleado).empty());
    // They pass the same checks and are stored with kind 1.
    ASSERT_TRUE(SaveReliqGrid(ctx(), grid, kAbril, "Reliquidaciones", false)) << Sink().Last();
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE Descrip='Convenio colectivo' And ImpTrib=1"), 2);
}

TEST_F(ListaReliqTest, FilasQueSeCalculan) {
    // Araya has two rows, both calculated; the later one follows a changed
    // earlier one.  Bravo's row is calculated and unchanged; Díaz's is not
    // calculated.
    const int32_t a1 = Reliq(kAraya, kAbril, kFebrero, kFebrero, 10000);
    const int32_t a2 = Reliq(kAraya, kAbril, kMarzo, kMarzo, 20000);
    const int32_t b = Reliq(kBravo, kAbril, kFebrero, kMarzo, 30000);
    const int32_t d = Reliq(kDiaz, kAbril, kFebrero, kMarzo, 40000);
    Exec("UPDATE Reliquidacion SET FijoMes=1, DifCCAF=0 WHERE IdEmpl<>4");
    Carga();
    grid.SetTextMatrix(2, kRqCambio, "M");
    std::vector<int32_t> enviadas;
    auto registra = [&](PayrollContext&, int32_t id, int32_t, bool, const std::string&) {
        enviadas.push_back(id);
        return id != a2;
    };
    EXPECT_EQ(CalcReliqGrid(ctx(), grid, false, registra), 3);
    EXPECT_EQ(enviadas, (std::vector<int32_t>{a1, a2, d}));
    // An accepted row loses its mark; a refused one keeps it.
    EXPECT_EQ(T(2, kRqCambio), "");
    grid.SetTextMatrix(3, kRqCambio, "M");
    enviadas.clear();
    CalcReliqGrid(ctx(), grid, false, registra);
    EXPECT_EQ(enviadas, (std::vector<int32_t>{a2, d}));
    EXPECT_EQ(T(3, kRqCambio), "M");
    (void)b;

    // The real calculation: both of Araya's rows, in start order; Díaz has
    // no salary in April, which the clerk accepts.
    Sink().Clear();
    Sink().answers = {vbYes};
    grid.SetTextMatrix(2, kRqCambio, "M");
    CalcReliqGrid(ctx(), grid, true);
    for (int32_t id : {a1, a2}) EXPECT_GT(Col("Reliquidacion", "FijoMes", "IdReliq=" + std::to_string(id)), 1);
    EXPECT_EQ(Col("Reliquidacion", "FijoMes", "IdReliq=" + std::to_string(a2)), 20000);
    EXPECT_EQ(Col("Reliquidacion", "FijoMes", "IdReliq=" + std::to_string(b)), 1);
    EXPECT_EQ(Col("Reliquidacion", "FijoMes", "IdReliq=" + std::to_string(d)), 20000);
}

TEST_F(ListaReliqTest, MarcasYTotales) {
    Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000);
    Reliq(kBravo, kAbril, kFebrero, kMarzo, 100000);
    Exec("UPDATE Reliquidacion SET FijoMes=50000, DifCCAF=0, DifImpuesto=1000, DifSISEmpr=300 WHERE IdEmpl=1");
    Exec("UPDATE Reliquidacion SET DifImpuesto=500, DifSISEmpr=200 WHERE IdEmpl=2");
    Carga();
    // Only a calculated row is marked.
    ReliqBeforeEdit(grid, 2, kRqMarca, false, marca);
    ReliqBeforeEdit(grid, 3, kRqMarca, false, marca);
    EXPECT_TRUE(FilaMarcadaReliq(grid, 2));
    EXPECT_FALSE(FilaMarcadaReliq(grid, 3));
    ReliqBeforeEdit(grid, 2, kRqMarca, false, marca);
    EXPECT_FALSE(FilaMarcadaReliq(grid, 2));
    MarcaTodasReliq(grid, marca);
    EXPECT_TRUE(FilaMarcadaReliq(grid, 1));
    EXPECT_TRUE(FilaMarcadaReliq(grid, 2));
    EXPECT_FALSE(FilaMarcadaReliq(grid, 3));
    MarcaTodasReliq(grid, marca);
    EXPECT_FALSE(FilaMarcadaReliq(grid, 1));
    EXPECT_FALSE(FilaMarcadaReliq(grid, 2));

    // The totals count a row deleted in the grid too.
    BorraFilaReliq(grid, 3);
    const std::vector<std::string> t = TotalesReliq(grid);
    ASSERT_EQ(t.size(), size_t(kColsReliq));
    EXPECT_EQ(t[kRqEmpleado], "Totales");
    EXPECT_EQ(t[kRqDifImpto], "1.500");
    EXPECT_EQ(t[kRqDifSis], "500");
    EXPECT_EQ(t[kRqDifAfp], "0");
    EXPECT_EQ(t[kRqMonto], "");
}

}  // namespace
}  // namespace qsr::test
