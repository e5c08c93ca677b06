// The complementary employee data grid: load, editing rules, checks and the
// save in one transaction, over a company of four employees.
#include "hr/AdicEmpl.h"

#include <gtest/gtest.h>

#include "grid/GridRows.h"
#include "hr/FixtureRrHh.h"
#include "hr/ListasRrHh.h"

namespace qsr::test {
namespace {

// Fixture for the complementary-data grid over the four-employee company, with a visa list whose
// codes the load turns into their texts.
class AdicEmplTest : public RrHhTest {
protected:
    void SetUp() override {
        RrHhTest::SetUp();
        PreparaGrillaAdicEmpl(g);
        // Code 0 has an empty text; the round trip shows code 2 loading as "Sujeta a contrato".
        visas.items = {{"", 0}, {"Temporaria", 1}, {"Sujeta a contrato", 2}};
    }
    // Loads all employees' rows, or only idEmpl's when it is nonzero, narrowed by busqueda; filas
    // is the number of rows loaded.
    CargaRrHh Carga(const std::string& busqueda = "", int32_t idEmpl = 0) {
        return CargaAdicEmpl(Payroll(), g, idEmpl, busqueda, visas);
    }
    // Builds the save plan from the grid and runs it. With unEmpleado, the observations come from
    // obs, trimmed, instead of the grid's column.
    ResultadoGrabacion Graba(bool unEmpleado = false, const std::string& obs = "") {
        return GrabaPlan(Payroll(), PlanAdicEmpl(Payroll(), g, unEmpleado, obs));
    }
    // A new row for an employee as the grid's pickers leave it.
    int32_t Nueva(int32_t idEmpl, const std::string& nombre) {
        const int32_t r = g.Rows();
        g.SetRows(r + 1);
        g.SetTextMatrix(r, kAdicIdEmpl, std::to_string(idEmpl));
        g.SetTextMatrix(r, kAdicNombre, nombre);
        // On this row, which has no id set, the "U" mark reads back as "I", so the plan inserts
        // it.
        GridRowDel(g, r, "U", kAdicId, kAdicEstado);
        return r;
    }
    // Returns the first data row holding idEmpl, comparing the id as text, or -1 when no row holds
    // it.
    int32_t FilaDe(int32_t idEmpl) const {
        for (int32_t r = g.FixedRows(); r < g.Rows(); ++r)
            if (g.TextMatrix(r, kAdicIdEmpl) == std::to_string(idEmpl)) return r;
        return -1;
    }
    void Cambia(int32_t r, int32_t col, const std::string& texto) {
        g.SetTextMatrix(r, col, texto);
        // Re-marks the row after every edit; a new row keeps state "I", while a loaded row turns
        // to "U", as UnaFallaDejaLaTablaIntacta checks.
        GridRowDel(g, r, "U", kAdicId, kAdicEstado);
    }
    std::string Guardado(const std::string& campo, int32_t idEmpl) {
        // campo is pasted into the SQL unquoted, so only column names are passed.
        return Txt("SELECT " + campo + " FROM RH_AdicEmpl WHERE idEmpresa=" + E() +
                   " And idEmpl=" + std::to_string(idEmpl));
    }

    GridModel g;
    ItemsLista visas;
};

TEST_F(AdicEmplTest, IdaYVueltaDeUnaFila) {
    ASSERT_TRUE(Carga().ok);
    const int32_t r = Nueva(juan, "Perez Soto, Juan");
    // Codes go into the code columns; after reload, the display columns show the texts: marital
    // code 2 is "Casado", size 4 is "L", blood 7 is "O (4) +".
    Cambia(r, kAdicCodEstCivil, "2");
    Cambia(r, kAdicCalzado, "7");
    Cambia(r, kAdicCodTalla, "4");
    Cambia(r, kAdicCodSangre, "7");
    Cambia(r, kAdicAlergico, "Si");
    Cambia(r, kAdicCodVisa, "2");
    Cambia(r, kAdicPais, "Perú");
    Cambia(r, kAdicPasaporte, "AB123456");
    ASSERT_EQ(g.TextMatrix(r, kAdicEstado), "I");
    const ResultadoGrabacion res = Graba();
    ASSERT_TRUE(res.ok) << res.error;
    // One statement: the single inserted row.
    EXPECT_EQ(res.sentencias, 1);

    ASSERT_EQ(Carga().filas, 1);
    const int32_t f = g.FixedRows();
    EXPECT_EQ(g.TextMatrix(f, kAdicNombre), "Perez Soto, Juan");
    EXPECT_EQ(g.TextMatrix(f, kAdicEstCivil), "Casado");
    EXPECT_EQ(g.TextMatrix(f, kAdicCalzado), "7");
    EXPECT_EQ(g.TextMatrix(f, kAdicTalla), "L");
    EXPECT_EQ(g.TextMatrix(f, kAdicSangre), "O (4) +");
    EXPECT_EQ(g.TextMatrix(f, kAdicAlergico), "Si");
    EXPECT_EQ(g.TextMatrix(f, kAdicDestacado), "No");  // never touched: stored 0
    EXPECT_EQ(g.TextMatrix(f, kAdicVisa), "Sujeta a contrato");
    EXPECT_EQ(g.TextMatrix(f, kAdicPais), "Perú");
    EXPECT_EQ(g.TextMatrix(f, kAdicPasaporte), "AB123456");
    EXPECT_EQ(g.TextMatrix(f, kAdicEstado), "");

    // "Alérgico" Si -> No -> blank -> Si, each step saved: the blank stores 0.
    const struct {
        const char* celda;
        const char* guardado;
    } pasos[] = {{"No", "0"}, {" ", "0"}, {"Si", "1"}};
    std::string celda = g.TextMatrix(f, kAdicAlergico);
    for (const auto& p : pasos) {
        // CicloSiNoRh steps "Si" to "No" to " " and back to "Si"; each step is saved and read
        // back, so the blank is stored as 0, the same as "No".
        celda = CicloSiNoRh(celda);
        ASSERT_EQ(celda, p.celda);
        Cambia(f, kAdicAlergico, celda);
        ASSERT_TRUE(Graba().ok);
        EXPECT_EQ(Guardado("Alergico", juan), p.guardado) << p.celda;
    }
    // A stored blank comes back as "No".
    Cambia(f, kAdicAlergico, " ");
    ASSERT_TRUE(Graba().ok);
    ASSERT_EQ(Carga().filas, 1);
    EXPECT_EQ(g.TextMatrix(f, kAdicAlergico), "No");
}

TEST_F(AdicEmplTest, TextosCortadosYCodigosFueraDeLista) {
    ASSERT_TRUE(Carga().ok);
    const int32_t r = Nueva(ana, "Vera Lagos, Ana");
    // The country is trimmed before it is cut: the stored text starts at 'R' and ends at the cut
    // after "de ", 25 characters including that trailing space.
    Cambia(r, kAdicPais, "  República Bolivariana de Venezuela  ");
    Cambia(r, kAdicPasaporte, "1234567890123456789");
    Cambia(r, kAdicObs, std::string(120, 'x'));
    ASSERT_TRUE(Graba().ok);
    EXPECT_EQ(Guardado("Pais", ana), "República Bolivariana de ");  // the first 25 characters
    // The 19 digits are cut to the first 15.
    EXPECT_EQ(Guardado("Pasaporte", ana), "123456789012345");
    EXPECT_EQ(Guardado("Obs", ana), std::string(100, 'x'));

    // Codes no list knows show blank; the load does not fail on them.
    Exec("UPDATE RH_AdicEmpl SET EstadoCivil=9, TallaRopa=7, GrupoSangre=12, Alergico=5, TipoVisa=8");
    const CargaRrHh c = Carga();
    ASSERT_TRUE(c.ok) << c.error;
    const int32_t f = g.FixedRows();
    EXPECT_EQ(g.TextMatrix(f, kAdicEstCivil), "");
    EXPECT_EQ(g.TextMatrix(f, kAdicTalla), "");
    EXPECT_EQ(g.TextMatrix(f, kAdicSangre), "");
    // The Si/No column shows " " rather than "" for an unknown code, the same text CicloSiNoRh
    // uses for a blank.
    EXPECT_EQ(g.TextMatrix(f, kAdicAlergico), " ");
    EXPECT_EQ(g.TextMatrix(f, kAdicVisa), "");
}

TEST_F(AdicEmplTest, RolPrivadoYBusqueda) {
    for (int32_t id : {juan, ana, pedro, carla})
        Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil) VALUES (" + std::to_string(id) + ", " + E() +
             ", 1)");
    // With the private-roll right all four rows load, ordered by name; without it Carla, the
    // private-roll employee, is left out, even when she is asked for by id.
    ASSERT_EQ(Carga().filas, 4);
    EXPECT_EQ(Columna(g, kAdicNombre), "Diaz Fuentes, Carla|Munoz Rojas, Pedro|Perez Soto, Juan|Vera Lagos, Ana");
    SinRolPrivado();
    ASSERT_EQ(Carga().filas, 3);
    EXPECT_EQ(Columna(g, kAdicNombre), "Munoz Rojas, Pedro|Perez Soto, Juan|Vera Lagos, Ana");
    EXPECT_EQ(Carga("", carla).filas, 0);
    // Every word anywhere in the name; quotes stay text.
    EXPECT_EQ(Carga("soto jua").filas, 1);
    EXPECT_EQ(Columna(g, kAdicNombre), "Perez Soto, Juan");
    EXPECT_EQ(Carga("soto ana").filas, 0);
    // The apostrophe does not break the query: the load succeeds and simply finds no rows.
    const CargaRrHh c = Carga("O'Higgins");
    EXPECT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.filas, 0);
}

// A new row for an employee that already has one (hidden by the search, or
// twice in the grid) is refused before anything is written.
TEST_F(AdicEmplTest, SegundaFilaDelMismoEmpleadoRechazada) {
    Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil) VALUES (" + std::to_string(juan) + ", " + E() +
         ", 1)");
    // The search "Vera" hides Juan's stored row from the grid, yet the check still finds it and
    // names both the employee and the search in its message.
    ASSERT_EQ(Carga("Vera").filas, 0);
    const int32_t r = Nueva(juan, "Perez Soto, Juan");
    FallaRrHh f = ChequeaAdicEmpl(Payroll(), g);
    ASSERT_TRUE(f.Hay());
    EXPECT_EQ(f.fila, r);
    EXPECT_NE(f.mensaje.find("Perez Soto, Juan"), std::string::npos) << f.mensaje;
    EXPECT_NE(f.mensaje.find("búsqueda"), std::string::npos) << f.mensaje;

    // Cutting back to the fixed rows starts the next part with an empty grid.
    g.SetRows(g.FixedRows());
    Nueva(ana, "Vera Lagos, Ana");
    const int32_t r2 = Nueva(ana, "Vera Lagos, Ana");
    f = ChequeaAdicEmpl(Payroll(), g);
    ASSERT_TRUE(f.Hay());
    EXPECT_EQ(f.mensaje, kMsgEmpleadoRepetido);
    // Either duplicate may be the one reported, so the test checks only that the reported row is
    // not below the second.
    EXPECT_LE(f.fila, r2);

    // The database keeps its one-row-per-employee key all the same.
    g.SetRows(g.FixedRows());
    Nueva(juan, "Perez Soto, Juan");
    // Here the check is skipped, so the save itself fails on the database key and writes nothing;
    // only the row inserted at the start remains.
    EXPECT_FALSE(Graba().ok);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AdicEmpl"), 1);
}

TEST_F(AdicEmplTest, BorrarYAgregarDeNuevoEnUnaPasada) {
    Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil) VALUES (" + std::to_string(juan) + ", " + E() +
         ", 1)");
    ASSERT_EQ(Carga().filas, 1);
    // The stored row is marked deleted and a new one is added for the same employee; the check
    // passes and the save ends with one row holding code 3, so the delete takes effect before the
    // insert meets the key.
    GridRowDel(g, g.FixedRows(), "D", kAdicId, kAdicEstado);
    const int32_t r = Nueva(juan, "Perez Soto, Juan");
    Cambia(r, kAdicCodEstCivil, "3");
    EXPECT_FALSE(ChequeaAdicEmpl(Payroll(), g).Hay());
    ASSERT_TRUE(Graba().ok);
    EXPECT_EQ(Guardado("EstadoCivil", juan), "3");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AdicEmpl"), 1);
}

// A failing statement rolls back the statements before it and names its row.
TEST_F(AdicEmplTest, UnaFallaDejaLaTablaIntacta) {
    for (int32_t id : {juan, ana})
        Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil) VALUES (" + std::to_string(id) + ", " + E() +
             ", 1)");
    ASSERT_EQ(Carga().filas, 2);
    const int32_t fAna = FilaDe(ana);
    const int32_t fJuan = FilaDe(juan);
    Cambia(fAna, kAdicCodEstCivil, "2");
    Cambia(fJuan, kAdicCodEstCivil, "4");
    Nueva(pedro, "Munoz Rojas, Pedro");
    // Another user deleted Juan's row meanwhile: his update changes nothing.
    Exec("DELETE FROM RH_AdicEmpl WHERE idEmpl=" + std::to_string(juan));
    const ResultadoGrabacion res = Graba();
    EXPECT_FALSE(res.ok);
    // The save is one transaction: Ana's update rolls back to 1 and Pedro's insert is undone,
    // leaving only Ana's row; filaError points at Juan's row, whose update found nothing.
    EXPECT_EQ(res.filaError, fJuan);
    EXPECT_EQ(Guardado("EstadoCivil", ana), "1");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AdicEmpl"), 1);
    EXPECT_EQ(g.TextMatrix(fAna, kAdicEstado), "U");  // the grid keeps its row states
}

TEST_F(AdicEmplTest, UnEmpleadoTomaLasObservacionesDelCuadro) {
    ASSERT_EQ(Carga("", pedro).filas, 0);
    const int32_t r = Nueva(pedro, "Munoz Rojas, Pedro");
    g.SetTextMatrix(r, kAdicObs, "de la grilla");
    // Only the trimmed text of the box is saved; the grid's "de la grilla" is ignored.
    ASSERT_TRUE(Graba(true, "  Usa lentes  ").ok);
    EXPECT_EQ(Guardado("Obs", pedro), "Usa lentes");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AdicEmpl"), 1);
}

TEST_F(AdicEmplTest, EditoresDeCelda) {
    Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa) VALUES (" + std::to_string(juan) + ", " + E() + ")");
    ASSERT_EQ(Carga().filas, 1);
    const int32_t guardada = g.FixedRows();
    g.SetRows(guardada + 3);
    const int32_t nueva = guardada + 1;  // below a filled row
    const int32_t tras = guardada + 2;   // below a blank row
    struct Caso {
        int32_t fila, col;
        bool unEmpleado;
        EditorCelda editor;
    };
    // The name column opens a list only on the first new row below the filled rows, and not when
    // editing a single employee. Other columns open only once an employee is chosen. The Si/No
    // column and the code columns open no editor. The text lengths match the lengths the save cuts
    // to: 25, 15 and 100.
    const Caso casos[] = {
        {guardada, kAdicNombre, false, {}},  // a stored row keeps its employee
        {nueva, kAdicNombre, false, {kEditorLista, 0}},
        {tras, kAdicNombre, false, {}},      // rows fill top down
        {nueva, kAdicPais, false, {}},       // no employee chosen yet
        {guardada, kAdicNombre, true, {}},
        {guardada, kAdicPais, false, {kEditorCombo, 25}},
        {guardada, kAdicPasaporte, false, {kEditorTexto, 15}},
        {guardada, kAdicEstCivil, false, {kEditorLista, 0}},
        {guardada, kAdicCalzado, false, {kEditorTexto, 2}},
        {guardada, kAdicObs, false, {kEditorTexto, 100}},
        {guardada, kAdicAlergico, false, {}},
        {guardada, kAdicCodTalla, false, {}},
        {0, kAdicNombre, false, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EditorAdicEmpl(g, c.fila, c.col, c.unEmpleado), c.editor) << c.fila << "," << c.col;
}

TEST_F(AdicEmplTest, SoloConAmbosPrivilegios) {
    struct Caso {
        int32_t priv;
        bool edita;
    };
    // Editing needs both bits 0x2000 and 0x0010; either bit alone, or none, is refused, and
    // further set bits do not matter.
    const Caso casos[] = {{0x2010, true}, {0x2000, false}, {0x0010, false}, {0x3FFF, true}, {0, false}};
    for (const Caso& c : casos) {
        Payroll().usuario.Privilegios = c.priv;
        EXPECT_EQ(PuedeEditarRrHh(Payroll()), c.edita) << c.priv;
    }
}

}  // namespace
}  // namespace qsr::test
