// The family-allowance brackets window (linked limits, what accepting
// removes, the fetch refused while edits are pending) and the zone rebates
// window.
#include <QPushButton>

#include "EdicionPrueba.h"
#include "app/Cambios.h"
#include "common/Msg.h"
#include "params/TablasFixture.h"
#include "support/db/WriteFaults.h"
#include "ui/params/FrmAsigFam.h"
#include "ui/params/FrmParamZonas.h"

namespace qsr::test {
namespace {

using A = FrmAsigFam;
using Z = FrmParamZonas;
using AsigFamTest = TablasTest;

// Subscribes before the window opens, so the change notice sent when "Aceptar" stores the rows is
// caught; the final check expects exactly one notice, even though two rows change.
TEST_F(AsigFamTest, RentaHastaDelTramoDosLlenaRentaDesdeDelTres) {
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    A f;
    EXPECT_EQ(Celda(f, 1, A::kColTramo), "Primer Tramo (A)");
    EXPECT_EQ(Celda(f, 2, A::kColMonto), "12.475");
    EXPECT_EQ(Celda(f, 1, A::kColDesde), "");
    EXPECT_EQ(Celda(f, 4, A::kColHasta), "");
    // "Renta >" never opens, nor the last "Renta <=".
    EXPECT_FALSE(Edita(f, 3, A::kColDesde, "1"));
    EXPECT_FALSE(Edita(f, 4, A::kColHasta, "1"));

    // Typing 500000 as bracket 2's upper limit shows "500.000" with thousands dots and fills
    // bracket 3's lower limit with the same figure, so both rows are marked "U".
    ASSERT_TRUE(Edita(f, 2, A::kColHasta, "500000"));
    EXPECT_EQ(Celda(f, 2, A::kColHasta), "500.000");
    EXPECT_EQ(Celda(f, 3, A::kColDesde), "500.000");
    EXPECT_EQ(Celda(f, 2, A::kColEstado), "U");
    EXPECT_EQ(Celda(f, 3, A::kColEstado), "U");
    // "Buscar" is disabled while an edit is pending, so the month cannot be switched from under
    // it.
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Buscar")->isEnabled());
    ASSERT_EQ(Sink().shown.size(), 1u);  // the payslip warning, once

    // With edits pending "Obtener datos" is refused.
    Pulsa(f, "bt_Update");
    EXPECT_EQ(Sink().Last(), "Hay cambios sin grabar en los tramos. Presione Aceptar para grabarlos o Cancelar para "
                             "descartarlos antes de obtener los datos.");
    // After the refusal the stored limit is still the fixture's 787746.
    EXPECT_EQ(Num("SELECT RentaHasta as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=2"), 787746);

    // Both linked rows are written: bracket 2's upper limit and bracket 3's lower limit each read
    // 500000 afterwards.
    Pulsa(f, "bt_Aceptar");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT RentaHasta as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=2"), 500000);
    EXPECT_EQ(Num("SELECT RentaDesde as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=3"), 500000);
    // Only the results that carry an allowance, of both companies.
    EXPECT_EQ(Resultados(), "1:1 1:3");
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::TramosAsigFam});
}

TEST_F(AsigFamTest, CerrarConTramosEscritosPreguntaSiGrabar) {
    const char* monto = "SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=2";
    {
        A f;
        f.show();
        ASSERT_TRUE(Edita(f, 2, A::kColMonto, "13000"));
        Sink().Clear();
        // The sink hands out answers in order; "Cancelar" to the save question keeps the window
        // and the typed 13.000.
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Celda(f, 2, A::kColMonto), "13.000");
        Sink().answers = {vbNo};
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    // "No" discarded the edit, so the stored amount is still 12475.
    EXPECT_EQ(Num(monto), 12475);
    {
        A f;
        f.show();
        ASSERT_TRUE(Edita(f, 2, A::kColMonto, "13000"));
        Sink().Clear();
        // With "Sí", even the "Cancelar" button stores the edit and ends the dialog as Accepted
        // rather than Rejected.
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_Cancelar");
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Num(monto), 13000);
    {
        // Nothing typed: it closes without a word.
        A f;
        f.show();
        Sink().Clear();
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

// "Obtener datos" stores the brackets and removes the results they make
// stale as one: when a result cannot be removed, the month keeps its
// brackets and results, and the clerk reads one box with the cause.
TEST_F(AsigFamTest, ObtenerDatosQueNoEliminaLosResultadosNoCambiaNada) {
    A f;
    EXPECT_EQ(Celda(f, 1, A::kColMonto), "20.328");
    // Deletes on Resumen fail with "resultado retenido" until DropRefusal removes the refusal
    // right after the click, so only the fetch meets it.
    RefuseWrites(DbSession.Db, "retiene", "Resumen", "DELETE", "", "resultado retenido");
    Sink().Clear();
    Sink().answers = {vbYes};  // no site answers: the estimate on the minimum income
    Pulsa(f, "bt_Update");
    DropRefusal(DbSession.Db, "retiene", "Resumen");
    std::vector<std::string> avisos;
    // Masking the style with 7 keeps its button bits, so only plain OK boxes count and the
    // answered estimate question is left out.
    for (const auto& c : Sink().shown)
        if ((c.style & 7) == vbOKOnly) avisos.push_back(c.text);
    ASSERT_EQ(avisos.size(), 1u) << Sink().Last();
    // rfind with position 0 is a starts-with check on the box text.
    EXPECT_EQ(avisos[0].rfind("No se actualizaron los tramos de asignación familiar.\r\n\r\n", 0), 0u) << avisos[0];
    EXPECT_NE(avisos[0].find("resultado retenido"), std::string::npos) << avisos[0];
    // All or nothing: the brackets, the results and the grid keep what they had before the click.
    EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202405 AND NumTramo=1"), 20328);
    EXPECT_EQ(Resultados(), kTodos);
    EXPECT_EQ(Celda(f, 1, A::kColMonto), "20.328");
}

TEST_F(AsigFamTest, UnMesVacioExigeTodosLosDatos) {
    A f;
    // Selects month 6, which has no brackets stored; the last check confirms 202406 is still
    // empty.
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 6);
    EXPECT_FALSE(Edita(f, 1, A::kColMonto, "1"));  // not searched yet
    Pulsa(f, "bt_Buscar");
    // An upper limit typed before the amount is refused, because columns must be filled in order.
    EXPECT_FALSE(Edita(f, 1, A::kColHasta, "400000"));
    EXPECT_EQ(Sink().Last(), "Ingrese los datos ordenadamente por columna.");
    ASSERT_TRUE(Edita(f, 1, A::kColMonto, "21243"));
    // A row typed into an empty month is marked "I", where edits of stored rows are marked "U".
    EXPECT_EQ(Celda(f, 1, A::kColEstado), "I");
    Sink().Clear();
    Pulsa(f, "bt_Aceptar");
    // With only one bracket filled, "Aceptar" is refused and nothing is written.
    EXPECT_EQ(Sink().Last(), "Debe completar los datos de todos los tramos.");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=202406"), 0);
}

TEST_F(AsigFamTest, SinPrivilegioNadaSeModifica) {
    SinPrivilegio(PrivMesCerrado);
    A f;
    EXPECT_FALSE(Edita(f, 1, A::kColMonto, "1"));
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Aceptar")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Update")->isEnabled());
}

using ZonasTest = TablasTest;

TEST_F(ZonasTest, UnPorcentajeEditadoAvisaYAlAceptarBorraLosDeEsaZona) {
    Z f;
    ASSERT_EQ(Celda(f, 1, Z::kColZona), "Arica");
    EXPECT_EQ(Celda(f, 1, Z::kColPorc), "50");
    EXPECT_EQ(Celda(f, 2, Z::kColTope), "450.000");
    // The zone another row shows is refused; a cap needs its percentage.
    EXPECT_FALSE(Edita(f, 2, Z::kColZona, "", arica));
    EXPECT_EQ(Sink().Last(), "Esta zona ya está en la lista.");
    EXPECT_FALSE(Edita(f, 3, Z::kColTope, "1"));
    EXPECT_EQ(Sink().Last(), "Debe ingresar ordenadamente por columna los datos");

    // A percentage edit gives its warning as soon as the cell takes it, before any save.
    ASSERT_TRUE(Edita(f, 1, Z::kColPorc, "40"));
    EXPECT_EQ(Sink().Last(), "Al Aceptar se eliminarán del Libro de Remuneraciones los cálculos de los empleados que "
                             "tengan esta Zona.");
    EXPECT_EQ(Celda(f, 1, Z::kColEstado), "U");
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The results lose "1:1" and keep "1:2 1:3".
    EXPECT_EQ(Resultados(), "1:2 1:3");
}

TEST_F(ZonasTest, CopiarSobreElMesYEliminarUnaFila) {
    Z f;
    Sink().answers = {vbYes};
    // "Sí" confirms the copy over the month's rows; copied rows come in marked "I" with no id.
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Celda(f, 1, Z::kColEstado), "I");
    EXPECT_EQ(Celda(f, 1, Z::kColId), "");
    // Selects the row "bt_Del" acts on, here Aysén.
    Ctl<FEd3Grid>(f, "Grid")->SetRow(2);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Sink().Last(), "¿Está seguro de eliminar los parámetros de la zona Aysén?");
    Sink().answers = {vbYes};
    // SaveZonas asks again before writing, answered "Sí".
    ASSERT_TRUE(f.SaveZonas());
    // Both stored rows replaced: Aysén is gone, Arica written anew.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ParamZonas WHERE AnoMes=202405"), 1);
    EXPECT_EQ(Resultados(), "1:3");
}

}  // namespace
}  // namespace qsr::test
