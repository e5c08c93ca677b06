// The six human-resources registers over the grid model: load order and
// period, the row-above rule, the one-row-per-employee registers, the checks
// in order with visible rows counted, what a save leaves in the table, and
// each register's own rules (rest days, RUT and age, education levels).
#include "hr/RegistroRrHhDef.h"

#include <gtest/gtest.h>

#include "grid/GridRows.h"
#include "hr/FixtureRrHh.h"

namespace qsr::test {
namespace {

using Def = const RegistroRrHhDef&;

// The six register definitions that the looping tests run through, always in this order; each
// accessor returns a reference whose address is kept here.
std::vector<const RegistroRrHhDef*> Todos() {
    return {&RegAccidenteTrab(), &RegCapacitacion(),     &RegExamenMutual(),
            &RegGrupoFamiliar(), &RegHistorialEmpresa(), &RegNivelEstudios()};
}

// Fixture with one grid, g, that every Carga prepares again, so each register and case starts from
// its own layout.
class RegistroRrHhTest : public RrHhTest {
protected:
    void SetUp() override {
        RrHhTest::SetUp();
        // Date checks such as "posterior a hoy" compare against this fixed day, 15/06/2024.
        env.hoy = hoy;
        Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip) VALUES ('00', " + E() + ", 'Bodega')");
        // The highest id is taken as the cost centre just inserted, the only one the records and
        // Nueva use.
        ccBodega = static_cast<int32_t>(Num("SELECT Max(idCCosto) as N FROM CCostos"));
    }

    // A stored record whose period field (when the register has one) holds
    // periodo; the other fields as a save of a complete row would leave them.
    void Inserta(Def d, int32_t idEmpl, int32_t periodo, const std::string& extra = "x") {
        // Every table gets the employee and company columns; agrega appends a column and its value
        // in step, so both lists stay aligned.
        std::string campos = "IdEmpl, IdEmpresa";
        std::string valores = std::to_string(idEmpl) + ", " + E();
        const auto agrega = [&](const std::string& c, const std::string& v) {
            campos += ", " + c;
            valores += ", " + v;
        };
        switch (d.id) {
            case RegistroRrHh::AccidenteTrab:
                // The comma operator runs two agrega calls in one statement; the accident ends
                // three units after periodo, so the record already has an end.
                agrega("TipoAccidente", "1"), agrega("FechaTermino", std::to_string(periodo + 3));
                agrega("Patologia", "'" + extra + "'");
                break;
            case RegistroRrHh::Capacitacion:
                agrega("DescCurso", "'" + extra + "'"), agrega("Institucion", "'Sence'");
                break;
            case RegistroRrHh::ExamenMutual: agrega("TipoExamen", "'" + extra + "'"); break;
            case RegistroRrHh::GrupoFamiliar:
                agrega("RUTCarga", "'12345678'"), agrega("NombreCarga", "'" + extra + "'");
                agrega("FechaNacimiento", std::to_string(Dia(2010, 5, 4))), agrega("Sexo", "1");
                break;
            case RegistroRrHh::HistorialEmpresa:
                agrega("Cargo", "'" + extra + "'"), agrega("IdCCosto", std::to_string(ccBodega));
                break;
            case RegistroRrHh::NivelEstudios:
                agrega("NivelEstudios", "2"), agrega("Completo", "1"), agrega("UltCurso", "'" + extra + "'");
                break;
        }
        // Registers without a period field get no period column, so their records load whatever
        // the period asked for.
        if (d.campoPeriodo) agrega(d.campoPeriodo, std::to_string(periodo));
        Exec(std::string("INSERT INTO ") + d.tabla + " (" + campos + ") VALUES (" + valores + ")");
    }
    // Year registers load 2021..2024 and the others 01/03/2024 to hoy; with hoy 15/06/2024 a
    // record on 02/04/2024 is inside and 31/12/2023 outside, and for years 2023 is inside and 2010
    // outside.
    CargaRrHh Carga(Def d, int32_t idEmpl = 0, const std::string& busqueda = "") {
        PreparaRegistroRrHh(d, g);
        const bool anos = d.periodo == PeriodoRrHh::Ano;
        return CargaRegistroRrHh(Payroll(), d, g, idEmpl, anos ? 2021 : Dia(2024, 3, 1), anos ? 2024 : hoy,
                                 busqueda, hoy);
    }
    // A new row for the employee, filled the way the clerk fills it: every
    // cell through the edit rules.
    int32_t Nueva(Def d, int32_t idEmpl, const std::string& nombre, int32_t fila = -1) {
        // A negative fila means the first empty visible row, growing the grid when none is left.
        const int32_t r = fila >= 0 ? fila : PrimeraVacia();
        // The name goes first and carries the employee id as dato, since the other cells of the
        // row rely on it.
        Edita(d, r, kRegNombre, nombre, idEmpl);
        switch (d.id) {
            case RegistroRrHh::AccidenteTrab:
                // Each list cell gets its text together with its code: "Trabajo" is code 3, which
                // is what the table stores as TipoAccidente.
                Edita(d, r, acc::Tipo, "Trabajo", 3), Edita(d, r, acc::Clasif, "CTP", 1);
                // From 10/03 to 15/03 the row shows 5 days of rest.
                Edita(d, r, acc::Inicio, "10/03/2024"), Edita(d, r, acc::Termino, "15/03/2024");
                break;
            case RegistroRrHh::Capacitacion:
                Edita(d, r, cap::Desc, "Primeros auxilios"), Edita(d, r, cap::Institucion, "Achs");
                Edita(d, r, cap::Inicio, "05/03/2024");
                break;
            case RegistroRrHh::ExamenMutual:
                Edita(d, r, exa::Tipo, "Audiometría"), Edita(d, r, exa::Examen, "01/04/2024");
                break;
            case RegistroRrHh::GrupoFamiliar:
                Edita(d, r, fam::Rut, "12345678-5"), Edita(d, r, fam::Nombre, "Rosa Perez");
                Edita(d, r, fam::Nacim, "04/05/2010"), Edita(d, r, fam::Sexo, "F", 1);
                break;
            case RegistroRrHh::HistorialEmpresa:
                Edita(d, r, his::CCosto, "Bodega", ccBodega), Edita(d, r, his::Inicio, "01/02/2024");
                Edita(d, r, his::Cargo, "Bodeguero");
                break;
            case RegistroRrHh::NivelEstudios:
                // One toggle from the untouched cell sets "Si", which the table stores as Completo
                // 1.
                Edita(d, r, niv::Nivel, "Ed. Media", 2), Alterna(d, r, niv::Completo);
                break;
        }
        return r;
    }
    int32_t PrimeraVacia() {
        for (int32_t r = g.FixedRows(); r < g.Rows(); ++r)
            if (g.TextMatrix(r, kRegNombre).empty() && g.RowHeight(r) > 0) return r;
        g.SetRows(g.Rows() + 1);
        return g.Rows() - 1;
    }
    // An edit as the window runs it: the cell stores the text when taken.
    DespuesEdicionRrHh Edita(Def d, int32_t r, int32_t c, const std::string& texto, int32_t dato = -1) {
        std::string t = texto;
        DespuesEdicionRrHh res = DespuesDeEditarRrHh(d, g, r, c, t, dato, env);
        if (res.respuesta != 2) g.SetTextMatrix(r, c, t);
        return res;
    }
    // Alterna requires the before-edit rule to toggle the cell instead of opening an editor; the
    // tests read the new value straight from the grid.
    void Alterna(Def d, int32_t r, int32_t c) { EXPECT_TRUE(AntesDeEditarRrHh(d, g, r, c, env).alterna); }
    // The plan is built from the whole grid and run as one pass, so its statements are kept or
    // dropped together.
    ResultadoGrabacion Graba(Def d) { return GrabaPlan(Payroll(), PlanRegistroRrHh(Payroll(), d, g)); }
    int32_t Cuenta(Def d) { return static_cast<int32_t>(Num(std::string("SELECT Count(*) as N FROM ") + d.tabla)); }

    // The grid that every load, edit, check and save in a test works on.
    GridModel g;
    const int32_t hoy = Dia(2024, 6, 15);
    // Passed to every edit rule and check; tests change hoy and validaRut in it.
    EntornoRrHh env;
    int32_t ccBodega = 0;
};

// All employees: the period's records by surname (the private roll only
// for a user with that right); one employee: all his records.
TEST_F(RegistroRrHhTest, CargaOrdenPeriodoYRolPrivado) {
    // Four records per register: Juan, Carla and Pedro inside the period, Ana outside it, so
    // registers with a period show 3 rows and the others 4, sorted by surname.
    for (const RegistroRrHhDef* d : Todos()) {
        const bool anos = d->periodo == PeriodoRrHh::Ano;
        const int32_t dentro = anos ? 2023 : Dia(2024, 4, 2);
        const int32_t fuera = anos ? 2010 : Dia(2023, 12, 31);
        Inserta(*d, juan, dentro);
        Inserta(*d, ana, fuera);
        Inserta(*d, carla, dentro);
        Inserta(*d, pedro, dentro);
        // The right is set before loading, so Carla's record is counted.
        Payroll().usuario.RolPrivado = true;
        CargaRrHh c = Carga(*d);
        ASSERT_TRUE(c.ok) << d->caption << ": " << c.error;
        const bool conPeriodo = d->periodo != PeriodoRrHh::Ninguno;
        EXPECT_EQ(c.filas, conPeriodo ? 3 : 4) << d->caption;
        EXPECT_EQ(Columna(g, kRegNombre), conPeriodo
                                              ? "Diaz Fuentes, Carla|Munoz Rojas, Pedro|Perez Soto, Juan"
                                              : "Diaz Fuentes, Carla|Munoz Rojas, Pedro|Perez Soto, Juan|Vera Lagos, Ana")
            << d->caption;
        // A search word narrows the load to a single row.
        EXPECT_EQ(Carga(*d, 0, "per").filas, 1) << d->caption;
        // Without the right Carla drops out, leaving 2 rows or 3, and loading Carla alone gives
        // nothing.
        SinRolPrivado();
        EXPECT_EQ(Carga(*d).filas, conPeriodo ? 2 : 3) << d->caption;
        EXPECT_EQ(Carga(*d, carla).filas, 0) << d->caption;
        // Loading one employee ignores the period, so Ana's record outside it still shows.
        c = Carga(*d, ana);
        EXPECT_EQ(c.filas, 1) << d->caption;
        EXPECT_EQ(g.TextMatrix(g.FixedRows(), kRegNombre), "Vera Lagos, Ana") << d->caption;
    }
}

TEST_F(RegistroRrHhTest, FilaAnteriorIncompletaYEmpleadoRepetido) {
    for (const RegistroRrHhDef* d : Todos()) {
        Carga(*d);
        // The first data row has no row above it, so its name editor always opens.
        const int32_t r0 = g.FixedRows();
        // The first data row is never blocked.
        AntesEdicionRrHh a = AntesDeEditarRrHh(*d, g, r0, kRegNombre, env);
        EXPECT_EQ(a.editor.tipo, kEditorLista) << d->caption;
        Edita(*d, r0, kRegNombre, "Perez Soto, Juan", juan);
        // A row with only its name is incomplete, so the row below it is refused with
        // kMsgAnteriorIncompleto and no editor.
        a = AntesDeEditarRrHh(*d, g, r0 + 1, kRegNombre, env);
        EXPECT_EQ(a.editor.tipo, kEditorNinguno) << d->caption;
        EXPECT_EQ(a.mensaje, kMsgAnteriorIncompleto) << d->caption;
        // Once Nueva completes the first row, the row below it opens again.
        Nueva(*d, juan, "Perez Soto, Juan", r0);
        a = AntesDeEditarRrHh(*d, g, r0 + 1, kRegNombre, env);
        EXPECT_EQ(a.editor.tipo, kEditorLista) << d->caption << " " << a.mensaje;
        // The same employee twice: only where one row per employee is kept.
        const DespuesEdicionRrHh e = Edita(*d, r0 + 1, kRegNombre, "Perez Soto, Juan", juan);
        // Only the accident and examen registers refuse a second row for the same employee:
        // respuesta 2, kMsgEmpleadoRepetido, and no "I" mark; the others take the row as new.
        const bool unoPorEmpleado =
            d->id == RegistroRrHh::AccidenteTrab || d->id == RegistroRrHh::ExamenMutual;
        EXPECT_EQ(e.respuesta, unoPorEmpleado ? 2 : 1) << d->caption;
        EXPECT_EQ(e.mensaje, unoPorEmpleado ? kMsgEmpleadoRepetido : "") << d->caption;
        EXPECT_EQ(g.TextMatrix(r0 + 1, d->ColEstado()), unoPorEmpleado ? "" : "I") << d->caption;
    }
}

// Another employee of Juan's name is another employee: where one row per
// employee is kept, he is taken beside Juan, and Juan himself is still
// refused.
TEST_F(RegistroRrHhTest, UnHomonimoNoEsElEmpleadoRepetido) {
    // Same name, other RUT: the employee is told apart by the id passed as dato, not by the text
    // shown.
    const int32_t otroJuan = Empleado("PEREZ", "SOTO", "JUAN", 15678901, false);
    for (const RegistroRrHhDef* d : Todos()) {
        if (!d->unoPorEmpleado) continue;
        Carga(*d);
        const int32_t r0 = g.FixedRows();
        Nueva(*d, juan, "Perez Soto, Juan", r0);
        // At least two rows below the first must exist for the two edits that follow.
        g.SetRows(std::max(g.Rows(), r0 + 3));
        const DespuesEdicionRrHh e = Edita(*d, r0 + 1, kRegNombre, "Perez Soto, Juan", otroJuan);
        EXPECT_EQ(e.respuesta, 1) << d->caption;
        EXPECT_EQ(e.mensaje, "") << d->caption;
        // The id column takes the dato, so the new row belongs to the namesake.
        EXPECT_EQ(g.TextMatrix(r0 + 1, kRegIdEmpl), std::to_string(otroJuan)) << d->caption;
        const DespuesEdicionRrHh otra = Edita(*d, r0 + 2, kRegNombre, "Perez Soto, Juan", juan);
        EXPECT_EQ(otra.respuesta, 2) << d->caption;
        EXPECT_EQ(otra.mensaje, kMsgEmpleadoRepetido) << d->caption;
    }
}

// Each register's checks in order; the record number counts visible rows,
// so a deleted row above does not shift it.
TEST_F(RegistroRrHhTest, ChequeosEnOrden) {
    // For each case three rows are built, a deleted one for Ana and complete ones for Juan and
    // Pedro, and one cell of Pedro's row is spoiled; the check must name Pedro's row, the failing
    // column and the message.
    struct Caso {
        const RegistroRrHhDef& d;
        int32_t col;
        const char* texto;  // typed into col
        int32_t colFalla;   // -1: passes
        const char* mensaje;
    };
    // 31/02/2024 is no date, so the start counts as missing; 04/03 is a day before the start Nueva
    // set; 16/06 is a day after hoy; a family start of 03/05/2010 is a day before the birth;
    // colFalla can differ from col, as when an empty end fails at the start.
    const Caso casos[] = {
        {RegAccidenteTrab(), acc::Tipo, " ", acc::Tipo, " falta ingresar el tipo de accidente."},
        {RegAccidenteTrab(), acc::Clasif, " ", acc::Clasif, " falta ingresar la clasificación del accidente."},
        {RegAccidenteTrab(), acc::Termino, "", acc::Inicio, " el periodo de reposo está incompleto."},
        {RegAccidenteTrab(), acc::Alta, "01/01/2024", -1, ""},
        {RegCapacitacion(), cap::Desc, "", cap::Desc, " falta ingresar la descripción de la capacitación."},
        {RegCapacitacion(), cap::Institucion, " ", cap::Institucion, " falta ingresar la institución educativa."},
        {RegCapacitacion(), cap::Inicio, "31/02/2024", cap::Inicio, " falta ingresar la fecha de inicio."},
        {RegCapacitacion(), cap::Termino, "04/03/2024", cap::Inicio,
         " la fecha de término es anterior a la fecha de inicio."},
        {RegCapacitacion(), cap::Termino, "05/03/2024", -1, ""},
        {RegExamenMutual(), exa::Tipo, " ", exa::Tipo, " falta ingresar el tipo de exámen."},
        {RegExamenMutual(), exa::Examen, "", exa::Examen, " falta ingresar la fecha del examen."},
        {RegExamenMutual(), exa::Examen, "16/06/2024", exa::Examen, " la fecha del exámen es posterior a hoy."},
        {RegExamenMutual(), exa::Examen, "15/06/2024", -1, ""},
        {RegGrupoFamiliar(), fam::Rut, "12345678-4", fam::Rut, " el RUT de la carga es inválido."},
        {RegGrupoFamiliar(), fam::Nombre, "", fam::Nombre, " falta ingresar el nombre de la carga."},
        {RegGrupoFamiliar(), fam::Nacim, "16/06/2024", fam::Nacim, " la fecha de nacimiento es posterior a hoy."},
        {RegGrupoFamiliar(), fam::Nacim, "15/06/2024", -1, ""},
        {RegGrupoFamiliar(), fam::Inicio, "03/05/2010", fam::Inicio,
         " la fecha de inicio es anterior a la fecha de nacimiento."},
        {RegGrupoFamiliar(), fam::Termino, "01/01/2010", -1, ""},  // no start date: nothing to compare
        {RegHistorialEmpresa(), his::Inicio, "", his::Inicio, " falta ingresar la fecha de inicio."},
        {RegHistorialEmpresa(), his::Termino, "31/01/2024", his::Inicio,
         " la fecha de término es anterior a la fecha de inicio."},
        {RegHistorialEmpresa(), his::Cargo, " ", his::Cargo, " falta ingresar el cargo."},
        {RegNivelEstudios(), niv::Nivel, " ", niv::Nivel, " falta ingresar el nivel de estudios."},
        {RegNivelEstudios(), niv::AnoTermino, "2019", -1, ""},
    };
    for (const Caso& c : casos) {
        Carga(c.d);
        const int32_t borrada = Nueva(c.d, ana, "Vera Lagos, Ana");
        // With a stored id the deleted row is kept in the grid and marked, not removed, which is
        // what makes the visible-row count matter.
        g.SetTextMatrix(borrada, kRegId, "99");
        GridRowDel(g, borrada, "D", kRegId, c.d.ColEstado(), true);
        Nueva(c.d, juan, "Perez Soto, Juan");
        // Juan is record 1 and Pedro record 2, so every message begins "En el registro 2".
        const int32_t r = Nueva(c.d, pedro, "Munoz Rojas, Pedro");
        // A blank accident type is given code 0; the other cells pass no dato.
        Edita(c.d, r, c.col, c.texto, c.col == acc::Tipo && c.d.id == RegistroRrHh::AccidenteTrab ? 0 : -1);
        const FallaRrHh f = ChequeaRegistroRrHh(c.d, g, env);
        if (c.colFalla < 0) {
            EXPECT_FALSE(f.Hay()) << c.d.caption << " " << c.col << ": " << f.mensaje;
            continue;
        }
        ASSERT_TRUE(f.Hay()) << c.d.caption << " " << c.col;
        EXPECT_EQ(f.fila, r) << c.mensaje;
        EXPECT_EQ(f.col, c.colFalla) << c.mensaje;
        EXPECT_EQ(f.mensaje, std::string("En el registro 2") + c.mensaje);
    }
}

// Common accidents need no classification; the other kinds do.  The
// family charge registered with the Caja needs its start date.  The
// education's completion mark is missing only while never touched.
TEST_F(RegistroRrHhTest, ChequeosQueDependenDeOtraCelda) {
    Def a = RegAccidenteTrab();
    Carga(a);
    int32_t r = Nueva(a, juan, "Perez Soto, Juan");
    // The classification is blanked first; type "Común", code 1, then makes the blank acceptable.
    Edita(a, r, acc::Clasif, " ", 0);
    Edita(a, r, acc::Tipo, "Común", 1);
    EXPECT_FALSE(ChequeaRegistroRrHh(a, g, env).Hay());

    Def f = RegGrupoFamiliar();
    Carga(f);
    r = Nueva(f, juan, "Perez Soto, Juan");
    // "Si" in the Caja cell makes the start date required; a second toggle gives "No" and drops
    // that need.
    Alterna(f, r, fam::Caja);
    EXPECT_EQ(g.TextMatrix(r, fam::Caja), "Si");
    EXPECT_EQ(ChequeaRegistroRrHh(f, g, env).mensaje, "En el registro 1 falta ingresar la fecha de inicio.");
    Alterna(f, r, fam::Caja);
    EXPECT_EQ(g.TextMatrix(r, fam::Caja), "No");
    EXPECT_FALSE(ChequeaRegistroRrHh(f, g, env).Hay());

    Def n = RegNivelEstudios();
    Carga(n);
    // The row is filled by hand so Completo stays untouched, which fails until the first toggle;
    // after that "Si", "No" and even the blank pass.
    r = PrimeraVacia();
    Edita(n, r, kRegNombre, "Perez Soto, Juan", juan);
    Edita(n, r, niv::Nivel, "Ed. Básica", 1);
    EXPECT_EQ(ChequeaRegistroRrHh(n, g, env).mensaje,
              "En el registro 1 falta indicar si los estudios han sido completados o no.");
    for (const char* esperado : {"Si", "No", " "}) {
        Alterna(n, r, niv::Completo);
        EXPECT_EQ(g.TextMatrix(r, niv::Completo), esperado);
        EXPECT_FALSE(ChequeaRegistroRrHh(n, g, env).Hay()) << esperado;
    }
}

// Insert, update and delete in one pass, for every register: the table
// ends with exactly what the grid shows.
TEST_F(RegistroRrHhTest, InsertaActualizaYBorra) {
    // Two stored rows, Ana's deleted, Pedro's added and Juan's long text changed: one delete, one
    // update and one insert, leaving 2 rows in the table.
    for (const RegistroRrHhDef* d : Todos()) {
        const bool anos = d->periodo == PeriodoRrHh::Ano;
        const int32_t dentro = anos ? 2023 : Dia(2024, 4, 2);
        Inserta(*d, juan, dentro, "uno");
        Inserta(*d, ana, dentro, "dos");
        ASSERT_EQ(Carga(*d).filas, 2) << d->caption;
        const int32_t fJuan = g.FixedRows(), fAna = fJuan + 1;
        const int32_t idJuan = std::stoi(g.TextMatrix(fJuan, kRegId));
        GridRowDel(g, fAna, "D", kRegId, d->ColEstado(), true);
        const int32_t nueva = Nueva(*d, pedro, "Munoz Rojas, Pedro");
        // colLarga is the register's long text column; its field is read back to show the blanks
        // around the typed text were trimmed.
        const int32_t colTexto = d->colLarga;
        Edita(*d, fJuan, colTexto, "  cambiado  ");
        ASSERT_FALSE(ChequeaRegistroRrHh(*d, g, env).Hay()) << d->caption << ChequeaRegistroRrHh(*d, g, env).mensaje;
        // The row state column reads "U" for the changed stored row and "I" for the new one.
        EXPECT_EQ(g.TextMatrix(fJuan, d->ColEstado()), "U");
        EXPECT_EQ(g.TextMatrix(nueva, d->ColEstado()), "I");
        const ResultadoGrabacion res = Graba(*d);
        ASSERT_TRUE(res.ok) << d->caption << ": " << res.error;
        EXPECT_EQ(res.sentencias, 3) << d->caption;
        EXPECT_EQ(Cuenta(*d), 2) << d->caption;
        const ColRrHh* c = d->Col(colTexto);
        EXPECT_EQ(Txt(std::string("SELECT ") + c->campo + " FROM " + d->tabla + " WHERE Id=" + std::to_string(idJuan)),
                  "cambiado")
            << d->caption;
        EXPECT_EQ(Num(std::string("SELECT Count(*) as N FROM ") + d->tabla + " WHERE idEmpl=" + std::to_string(pedro) +
                      " And IdEmpresa=" + E()),
                  1)
            << d->caption;
    }
    // What the new rows stored, field by field, worked out from what was typed.
    EXPECT_EQ(Num("SELECT DiasReposo as N FROM RH_AccidenteTrabajo WHERE idEmpl=" + std::to_string(pedro)), 5);
    EXPECT_EQ(Num("SELECT TipoAccidente as N FROM RH_AccidenteTrabajo WHERE idEmpl=" + std::to_string(pedro)), 3);
    EXPECT_EQ(Num("SELECT FechaInicio as N FROM RH_AccidenteTrabajo WHERE idEmpl=" + std::to_string(pedro)),
              Dia(2024, 3, 10));
    // Cells never typed are stored as zero (FechaAlta, Sence, FechaVenc) or, for Carrera, as a
    // single blank.
    EXPECT_EQ(Num("SELECT FechaAlta as N FROM RH_AccidenteTrabajo WHERE idEmpl=" + std::to_string(pedro)), 0);
    EXPECT_EQ(Num("SELECT Sence as N FROM RH_Capacitacion WHERE idEmpl=" + std::to_string(pedro)), 0);
    EXPECT_EQ(Num("SELECT FechaVenc as N FROM RH_ExamenMutual WHERE idEmpl=" + std::to_string(pedro)), 0);
    // The RUT typed as "12345678-5" is stored without its check digit.
    EXPECT_EQ(Txt("SELECT RUTCarga FROM RH_GrupoFamiliar WHERE idEmpl=" + std::to_string(pedro)), "12345678");
    EXPECT_EQ(Num("SELECT Sexo as N FROM RH_GrupoFamiliar WHERE idEmpl=" + std::to_string(pedro)), 1);
    EXPECT_EQ(Num("SELECT IdCCosto as N FROM RH_HistorialEmpresa WHERE idEmpl=" + std::to_string(pedro)), ccBodega);
    EXPECT_EQ(Num("SELECT Completo as N FROM RH_NivelEstudios WHERE idEmpl=" + std::to_string(pedro)), 1);
    EXPECT_EQ(Txt("SELECT Carrera FROM RH_NivelEstudios WHERE idEmpl=" + std::to_string(pedro)), " ");
}

// Start 10/03, end 15/03: 5 days of rest (the end day not counted); an end
// before the start is refused and leaves the row as it was.
TEST_F(RegistroRrHhTest, AccidenteDiasDeReposo) {
    Def d = RegAccidenteTrab();
    Carga(d);
    const int32_t r = Nueva(d, juan, "Perez Soto, Juan");
    // 5 days, the end day not counted; a new end of "31-3-24" is normalised and gives 31 - 10 = 21
    // days.
    EXPECT_EQ(g.TextMatrix(r, acc::Reposo), "5");
    Edita(d, r, acc::Termino, "31-3-24");
    EXPECT_EQ(g.TextMatrix(r, acc::Termino), "31/03/2024");
    EXPECT_EQ(g.TextMatrix(r, acc::Reposo), "21");
    // A start after the end is refused with respuesta 2, so the start text, its hidden day column
    // and the rest stay as before.
    const DespuesEdicionRrHh e = Edita(d, r, acc::Inicio, "01/04/2024");
    EXPECT_EQ(e.respuesta, 2);
    EXPECT_EQ(e.mensaje, kMsgFechasAccidente);
    EXPECT_EQ(g.TextMatrix(r, acc::Inicio), "10/03/2024");
    EXPECT_EQ(g.TextMatrix(r, acc::DiaInicio), std::to_string(Dia(2024, 3, 10)));
    EXPECT_EQ(g.TextMatrix(r, acc::Reposo), "21");
    // An empty start makes the rest 0, and the check reports the rest period as incomplete.
    Edita(d, r, acc::Inicio, "");
    EXPECT_EQ(g.TextMatrix(r, acc::Reposo), "0");
    EXPECT_EQ(ChequeaRegistroRrHh(d, g, env).mensaje, "En el registro 1 el periodo de reposo está incompleto.");
}

// A blanked date is stored as no date, not as the day it had.
TEST_F(RegistroRrHhTest, FechaBorradaGrabaCero) {
    Def d = RegExamenMutual();
    Exec("INSERT INTO RH_ExamenMutual (IdEmpl, IdEmpresa, TipoExamen, FechaExamen, FechaVenc, MedProteccion) VALUES (" +
         std::to_string(juan) + ", " + E() + ", 'Audiometria', " + std::to_string(Dia(2024, 4, 1)) + ", " +
         std::to_string(Dia(2025, 4, 1)) + ", ' ')");
    ASSERT_EQ(Carga(d, juan).filas, 1);
    const int32_t r = g.FixedRows();
    EXPECT_EQ(g.TextMatrix(r, exa::Venc), "01/04/2025");
    // Blanking the cell also empties its hidden day column, which the save stores as 0; the exam
    // date stays.
    Edita(d, r, exa::Venc, "  ");
    EXPECT_EQ(g.TextMatrix(r, exa::DiaVenc), "");
    ASSERT_TRUE(Graba(d).ok);
    EXPECT_EQ(Num("SELECT FechaVenc as N FROM RH_ExamenMutual"), 0);
    EXPECT_EQ(Num("SELECT FechaExamen as N FROM RH_ExamenMutual"), Dia(2024, 4, 1));
}

TEST_F(RegistroRrHhTest, GrupoFamiliarRutYEdad) {
    Def d = RegGrupoFamiliar();
    Carga(d);
    const int32_t r = Nueva(d, juan, "Perez Soto, Juan");
    struct Caso {
        const char* tecleado;
        bool validaRut;
        int16_t respuesta;
        const char* queda;
    };
    // With validaRut on, a wrong check digit, "0-0" and the empty text are refused with 4 and stay
    // as typed; with it off, "12345678-4" is formatted like a valid one and "0-0" is still
    // refused; "7654321k" becomes "7.654.321-K".
    const Caso casos[] = {
        {"12345678-5", true, 1, "12.345.678-5"},  {"12.345.678-5", true, 1, "12.345.678-5"},
        {"0-0", true, 4, "0-0"},                  {"12345678-4", true, 4, "12345678-4"},
        {"", true, 4, ""},                        {"12345678-4", false, 1, "12.345.678-4"},
        {"0-0", false, 4, "0-0"},                 {"7654321k", false, 1, "7.654.321-K"},
    };
    for (const Caso& c : casos) {
        env.validaRut = c.validaRut;
        const DespuesEdicionRrHh e = Edita(d, r, fam::Rut, c.tecleado);
        EXPECT_EQ(e.respuesta, c.respuesta) << c.tecleado;
        EXPECT_EQ(e.mensaje, c.respuesta == 4 ? kMsgRutInvalido : "") << c.tecleado;
        EXPECT_EQ(g.TextMatrix(r, fam::Rut), c.queda) << c.tecleado;
        // An invalid RUT never reaches the table as "0".
        EXPECT_EQ(ChequeaRegistroRrHh(d, g, env).Hay(), c.respuesta != 1) << c.tecleado;
    }
    env.validaRut = true;
    Edita(d, r, fam::Rut, "12345678-5");
    ASSERT_TRUE(Graba(d).ok);
    // The table keeps the bare number; reloading formats it again and works out the age against
    // hoy.
    EXPECT_EQ(Txt("SELECT RUTCarga FROM RH_GrupoFamiliar"), "12345678");
    ASSERT_EQ(Carga(d).filas, 1);
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), fam::Rut), "12.345.678-5");
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), fam::Edad), "14");  // 04/05/2010 on 15/06/2024

    // Completed years: born 31/12 of last year is 0 on 1 January.
    EXPECT_EQ(EdadRrHh(Dia(2023, 12, 31), Dia(2024, 1, 1)), "0");
    EXPECT_EQ(EdadRrHh(Dia(2023, 12, 31), Dia(2024, 12, 30)), "0");
    EXPECT_EQ(EdadRrHh(Dia(2023, 12, 31), Dia(2024, 12, 31)), "1");
    // Born 29/02/2020, the first birthday is not reached on 28/02/2021.
    EXPECT_EQ(EdadRrHh(Dia(2020, 2, 29), Dia(2021, 2, 28)), "0");
    // No birth date gives no age.
    EXPECT_EQ(EdadRrHh(0, Dia(2024, 1, 1)), "");
    // Editing the birth date works out the age against the environment's day, here 01/01/2024.
    env.hoy = Dia(2024, 1, 1);
    Edita(d, g.FixedRows(), fam::Nacim, "31/12/2023");
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), fam::Edad), "0");

    // An end before the start warns but keeps both dates.
    Edita(d, g.FixedRows(), fam::Inicio, "01/03/2024");
    // An end before the start answers 1, keeps the text, warns with kMsgTerminoAnterior and points
    // the selection at the end cell.
    const DespuesEdicionRrHh e = Edita(d, g.FixedRows(), fam::Termino, "01/02/2024");
    EXPECT_EQ(e.respuesta, 1);
    EXPECT_EQ(e.mensaje, kMsgTerminoAnterior);
    EXPECT_EQ(e.colSelecciona, fam::Termino);
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), fam::Termino), "01/02/2024");
}

// The level opens its own cells and empties the others.
TEST_F(RegistroRrHhTest, NivelEstudiosCeldasDelNivel) {
    Def d = RegNivelEstudios();
    Carga(d);
    const int32_t r = Nueva(d, juan, "Perez Soto, Juan");
    // "Ed. Media", code 2, opens only the last course cell, a 15-character text.
    EXPECT_EQ(g.TextMatrix(r, niv::CodNivel), "2");
    g.SetTextMatrix(r, niv::Carrera, "Contabilidad");
    EXPECT_EQ(AntesDeEditarRrHh(d, g, r, niv::UltCurso, env).editor, (EditorCelda{kEditorTexto, 15}));
    // Trying a closed cell empties it, as with the career typed by hand just above.
    EXPECT_EQ(AntesDeEditarRrHh(d, g, r, niv::Carrera, env).editor.tipo, kEditorNinguno);
    EXPECT_EQ(g.TextMatrix(r, niv::Carrera), "");
    EXPECT_EQ(AntesDeEditarRrHh(d, g, r, niv::Anos, env).editor.tipo, kEditorNinguno);
    Edita(d, r, niv::UltCurso, "4to medio");
    // Code 3 opens the career cell (80 characters) and the years cell (2) and closes the last
    // course cell.
    Edita(d, r, niv::Nivel, "Ed. Superior", 3);
    EXPECT_EQ(AntesDeEditarRrHh(d, g, r, niv::Carrera, env).editor, (EditorCelda{kEditorTexto, 80}));
    EXPECT_EQ(AntesDeEditarRrHh(d, g, r, niv::Anos, env).editor, (EditorCelda{kEditorTexto, 2}));
    EXPECT_EQ(g.TextMatrix(r, niv::UltCurso), "4to medio");  // emptied only when its edit is tried
    EXPECT_EQ(AntesDeEditarRrHh(d, g, r, niv::UltCurso, env).editor.tipo, kEditorNinguno);
    EXPECT_EQ(g.TextMatrix(r, niv::UltCurso), "");
}

// A stored record that another user deleted fails the update of row 2 of
// 3: nothing of the pass is kept, and the failing row is named.
TEST_F(RegistroRrHhTest, FallaEnLaSegundaFilaNoDejaNada) {
    // Three records saved with "antes"; each row is then edited to "despues", and the second row's
    // record is deleted behind the grid.
    Def d = RegCapacitacion();
    for (int32_t id : {juan, pedro, ana}) Inserta(d, id, Dia(2024, 4, 2), "antes");
    ASSERT_EQ(Carga(d).filas, 3);
    for (int32_t r = g.FixedRows(); r < g.FixedRows() + 3; ++r) Edita(d, r, cap::Desc, "despues");
    const int32_t segunda = g.FixedRows() + 1;
    Exec("DELETE FROM RH_Capacitacion WHERE Id=" + g.TextMatrix(segunda, kRegId));
    const ResultadoGrabacion res = Graba(d);
    // The update of that row fails, the whole pass is dropped, filaError names the row, and the
    // two remaining records still read "antes".
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.filaError, segunda);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_Capacitacion WHERE DescCurso='antes'"), 2);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_Capacitacion WHERE DescCurso='despues'"), 0);
}

// Texts are cut to their fields; suggestions come from this company only.
TEST_F(RegistroRrHhTest, TextosYSugerencias) {
    Def d = RegHistorialEmpresa();
    Carga(d);
    const int32_t r = Nueva(d, juan, "Perez Soto, Juan");
    // The trailing blanks are trimmed and the 40 characters are cut to the field's 30.
    Edita(d, r, his::Obra, std::string(40, 'o') + "  ");
    EXPECT_EQ(g.TextMatrix(r, his::Obra), std::string(30, 'o'));
    ASSERT_TRUE(Graba(d).ok);
    // The other company's cargo is never suggested; the saved "Bodeguero" and Ana's "BODEGUERO"
    // give a single suggestion.
    Exec("INSERT INTO RH_HistorialEmpresa (IdEmpl, IdEmpresa, Cargo) VALUES (1, " + E() + "+1000, 'GERENTE')");
    Exec("INSERT INTO RH_HistorialEmpresa (IdEmpl, IdEmpresa, Cargo) VALUES (" + std::to_string(ana) + ", " + E() +
         ", 'BODEGUERO')");
    EXPECT_EQ(SugerenciasRrHh(Payroll(), d, his::Cargo), (std::vector<std::string>{"Bodeguero"}));
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip) VALUES ('01', " + E() + ", 'Ventas')");
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip) VALUES ('01', " + E() + "+1000, 'Otra')");
    // Only this company's cost centres appear, Bodega and Ventas.
    const ItemsLista cc = ItemsCCostosRrHh(Payroll());
    ASSERT_EQ(cc.items.size(), 2u);
    EXPECT_EQ(cc.items[0].texto, "Bodega");
    EXPECT_EQ(cc.items[1].texto, "Ventas");
    // A search word with a quote reaches the query as a value.
    EXPECT_TRUE(Carga(d, 0, "o'higgins").ok);
}

TEST_F(RegistroRrHhTest, AnchosImpresos) {
    const std::vector<int32_t> a(16, 1000);
    // With the flag set, a Patologia width of 8000 prints as 6000; with it clear the column prints
    // at 0.
    EXPECT_EQ(AnchosImpresionRrHh(RegAccidenteTrab(), {0, 0, 3000, 900, 0, 900, 0, 1000, 0, 1000, 0, 1000, 0, 900,
                                                       8000, 0}, true)[acc::Patologia],
              6000);
    EXPECT_EQ(AnchosImpresionRrHh(RegAccidenteTrab(), a, false)[acc::Patologia], 0);
    // Widths shown by the cases: 3000 becomes 2610 in the history register and 2700 in the family
    // one.
    EXPECT_EQ(AnchosImpresionRrHh(RegHistorialEmpresa(), {3000, 0}, true), (std::vector<int32_t>{2610, 0}));
    EXPECT_EQ(AnchosImpresionRrHh(RegGrupoFamiliar(), {3000}, true), (std::vector<int32_t>{2700}));
    // In the examen register 3000 becomes 2700, 2800 becomes 2500 and 8000 becomes 4800, while
    // 1050 and the zeros stay as they are.
    const std::vector<int32_t> e = AnchosImpresionRrHh(RegExamenMutual(), {0, 0, 3000, 2800, 0, 1050, 0, 1050, 8000, 0},
                                                       false);
    EXPECT_EQ(e, (std::vector<int32_t>{0, 0, 2700, 2500, 0, 1050, 0, 1050, 4800, 0}));
}

}  // namespace
}  // namespace qsr::test
