// The institution list editor, cost centres, regions and alerts as the
// clerk uses them: codes typed into the lists, a refused row that leaves the
// table as it was with the window open, a cost centre without a code, two
// new communes of one name, a province without regions, and alerts of the
// private roll kept from a user without the privilege.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "VentanaParams.h"
#include "params/ListasInstituciones.h"
#include "ui/params/FrmAlertas.h"
#include "ui/params/FrmCCostos.h"
#include "ui/params/FrmListaInst.h"
#include "ui/params/FrmRegiones.h"

namespace qsr::test {
namespace {

// Fixture for the list windows; Fila finds a row by its column 0 text, so tests can reach stored
// entries without relying on their order.
class FrmListasTest : public EmpresaParamsTest {
protected:
    // Scans only data rows, from FixedRows up to Rows, so header text never matches; it returns
    // the first exact match in column 0, or -1 when no row holds the name.
    int32_t Fila(const QWidget& f, const std::string& nombre) {
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == nombre) return r;
        return -1;
    }
};

TEST_F(FrmListasTest, ListaDeAfp) {
    FrmListaInst f(nullptr, *BuscaLista("FrmListaAfp"));
    EXPECT_EQ(Utf8(f.windowTitle()), "Lista de A.F.P.");
    Foto(f, "FrmListaAfp");
    const int32_t nueva = FilaLibre(f);
    // The free row must lie past row 1, so the AFP list already holds stored rows for the
    // duplicate checks below to clash with.
    ASSERT_GT(nueva, 1);
    EXPECT_FALSE(Edita(f, nueva + 1, 0, "Muy Abajo"));  // rows fill from the top
    ASSERT_TRUE(Edita(f, nueva, 0, "Futuro"));
    ASSERT_TRUE(Edita(f, nueva, 3, "3"));
    // The Previred code column pads the typed "3" to two digits, which is what makes it clash with
    // Cuprum's 03.
    EXPECT_EQ(Celda(f, nueva, 3), "03");
    // Editing the new row sets its column 6 to "I".
    EXPECT_EQ(Celda(f, nueva, 6), "I");
    // Cuprum already is 03 at Previred: Aceptar stops on the lower row, writes
    // nothing of the rest and stays open.
    const int32_t capital = Fila(f, "Capital");
    ASSERT_GT(capital, 0);
    // An edit to a stored row, made before the refused save, so the test can show that the refusal
    // writes no row at all.
    ASSERT_TRUE(Edita(f, capital, 1, "Capital2.xls"));
    const int32_t antes = Int("SELECT Count(*) FROM AFP");
    Sink().Clear();
    // The save is refused on the Previred clash although the new row and Capital's file name are
    // otherwise valid.
    EXPECT_FALSE(f.SaveLista());
    EXPECT_EQ(Sink().Last(), "Dato repetido '03' en Cód. Previred. Si no lo usa puede dejarlo en blanco.");
    EXPECT_EQ(Int("SELECT Count(*) FROM AFP"), antes);
    // Capital's stored file name is untouched, so the refusal wrote none of the other rows.
    EXPECT_NE(Text("SELECT ArchPago FROM AFP WHERE AFP='Capital'"), "Capital2.xls");

    // DT codes 5 and 05 are one code.
    ASSERT_TRUE(Edita(f, nueva, 3, "40"));
    // Capital gets 5 and Futuro gets 05; the message quotes '05', the lower row's text, so the two
    // are compared as one code.
    ASSERT_TRUE(Edita(f, capital, 4, "5"));
    ASSERT_TRUE(Edita(f, nueva, 4, "05"));
    Sink().Clear();
    EXPECT_FALSE(f.SaveLista());
    EXPECT_EQ(Sink().Last(), "Dato repetido '05' en Cód. D.T.. Si no lo usa puede dejarlo en blanco.");
    // std::max picks the lower of the two clashing rows, whichever of the new row and Capital it
    // is.
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->Row(), std::max(nueva, capital));

    // 41 is unique, which clears the last clash.
    ASSERT_TRUE(Edita(f, nueva, 4, "41"));
    ASSERT_TRUE(f.SaveLista()) << Sink().Last();
    EXPECT_EQ(Int("SELECT Count(*) FROM AFP"), antes + 1);
    EXPECT_EQ(Text("SELECT CodPrevired FROM AFP WHERE AFP='Futuro'"), "40");
    // The earlier edit to Capital is written only now, with the successful save.
    EXPECT_EQ(Text("SELECT ArchPago FROM AFP WHERE AFP='Capital'"), "Capital2.xls");
}

TEST_F(FrmListasTest, BancosYZonas) {
    {
        // The inner scope destroys the banks window before the zones window opens.
        FrmListaInst f(nullptr, *BuscaLista("FrmListaBancos"));
        const int32_t r = FilaLibre(f);
        ASSERT_TRUE(Edita(f, r, 0, "Banco del Sur"));
        ASSERT_TRUE(Edita(f, r, 1, "12345"));
        // The SBIF code keeps four digits: typing 12345 leaves 2345.
        EXPECT_EQ(Celda(f, r, 1), "2345");
        ASSERT_TRUE(f.SaveLista()) << Sink().Last();
        EXPECT_EQ(Int("SELECT CodSBIF FROM Bancos WHERE Banco='Banco del Sur'"), 2345);
    }
    FrmListaInst f(nullptr, *BuscaLista("FrmListaZonas"));
    const int32_t r = FilaLibre(f);
    ASSERT_TRUE(Edita(f, r, 0, "Zona Austral de Magallanes"));
    Sink().Clear();
    // The 21-character name was accepted while typing and is refused only at save.
    EXPECT_FALSE(f.SaveLista());
    EXPECT_EQ(Sink().Last(), "El nombre 'Zona Austral de Magallanes' tiene más de 20 caracteres.");
    ASSERT_TRUE(Edita(f, r, 0, "Magallanes"));
    Sink().Clear();
    ASSERT_TRUE(f.SaveLista());
    // rfind at 0 is a prefix test; the zone save warns about this month's liquidations and still
    // succeeds.
    EXPECT_EQ(Sink().Last().rfind("Esta modificación puede afectar las liquidaciones emitidas para este mes.", 0), 0u);
    EXPECT_EQ(Int("SELECT Count(*) FROM Zonas WHERE Zona='Magallanes'"), 1);
}

TEST_F(FrmListasTest, SegurosCovidYPaises) {
    {
        FrmListaInst f(nullptr, *BuscaLista("FrmListaSegsCovid"));
        const int32_t r = FilaLibre(f);
        ASSERT_TRUE(Edita(f, r, 0, "Seguros de Prueba"));
        ASSERT_TRUE(Edita(f, r, 1, "0099"));
        // Leading zeros are dropped, so 0099 shows as 99 and is stored as the number 99.
        EXPECT_EQ(Celda(f, r, 1), "99");
        ASSERT_TRUE(f.SaveLista()) << Sink().Last();
        EXPECT_EQ(Int("SELECT CodPrevired FROM CiasCovid WHERE CiaCovid='Seguros de Prueba'"), 99);
    }
    {
        FrmListaInst f(nullptr, *BuscaLista("FrmListaPaises"));
        const int32_t r = FilaLibre(f);
        ASSERT_TRUE(Edita(f, r, 0, "Narnia"));
        Sink().Clear();
        // A country row without a code is refused at save.
        EXPECT_FALSE(f.SaveLista());
        EXPECT_EQ(Sink().Last(), "Falta el código del país 'Narnia'.");
        ASSERT_TRUE(Edita(f, r, 1, "nz"));
        // The country code is upper-cased as it is typed.
        EXPECT_EQ(Celda(f, r, 1), "NZ");
        ASSERT_TRUE(f.SaveLista()) << Sink().Last();
        EXPECT_EQ(Int("SELECT Count(*) FROM Paises WHERE Pais='Narnia' AND CodPais='NZ'"), 1);
    }
    // With only PrivVerRemu, both windows open read-only: Aceptar is disabled and Cerrar is not;
    // the message streamed after each check names the window.
    Payroll().usuario.Privilegios = PrivVerRemu;
    for (const char* v : {"FrmListaSegsCovid", "FrmListaPaises"}) {
        FrmListaInst f(nullptr, *BuscaLista(v));
        EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Aceptar")->isEnabled()) << v;
        EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Cerrar")->isEnabled()) << v;
    }
}

// The countries' directorate code takes digits only, and the window links
// both code tables: the nationality codes and the country codes.
TEST_F(FrmListasTest, PaisesCodigoDTSoloDigitosYSusEnlaces) {
    FrmListaInst f(nullptr, *BuscaLista("FrmListaPaises"));
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    // Column 3 of the free row is the DT code cell whose keystrokes are filtered below.
    g->SetRow(FilaLibre(f));
    g->SetCol(3);
    // Each pair is a key and what remains of it after filtering: digits and 8 (backspace) pass,
    // while letters, '-', '.' and space become 0 and are dropped.
    const std::pair<int16_t, int16_t> teclas[] = {{'7', '7'}, {8, 8}, {'a', 0}, {'-', 0}, {'.', 0}, {' ', 0}};
    for (const auto& [tecla, queda] : teclas) {
        int16_t k = tecla;
        g->OnEditKeyPress(k);
        EXPECT_EQ(k, queda) << tecla;
    }
    QLabel* nac = Ctl<QLabel>(f, "la_CodNac");
    EXPECT_NE(Utf8(nac->text()).find("Códigos Nacionalidad"), std::string::npos);
    EXPECT_EQ(Utf8(nac->toolTip()), "Códigos Nacionalidad de la DT, página 25");
    QLabel* pais = Ctl<QLabel>(f, "la_CodPais");
    EXPECT_NE(Utf8(pais->text()).find("Códigos de Países"), std::string::npos);
    EXPECT_EQ(Utf8(pais->toolTip()), "Debe usar la columna ISO 2");
}

TEST_F(FrmListasTest, CentroDeCostoSinCodigo) {
    FrmCCostos f;
    EXPECT_FALSE(Edita(f, 2, FrmCCostos::kColCodigo, "X"));  // the row above has no code
    ASSERT_TRUE(Edita(f, 1, FrmCCostos::kColCodigo, "adm"));
    // Giving a row its first code marks it current with "si".
    EXPECT_EQ(Celda(f, 1, FrmCCostos::kColVig), "si");
    ASSERT_TRUE(Edita(f, 2, FrmCCostos::kColCodigo, "VTA"));
    EXPECT_FALSE(Edita(f, 2, FrmCCostos::kColCodigo, "ADM"));
    EXPECT_EQ(Sink().Last(), "Este Centro de Costo ya existe.");
    ASSERT_TRUE(Edita(f, 2, FrmCCostos::kColCodigo, ""));  // a code taken back
    ASSERT_TRUE(Edita(f, 2, FrmCCostos::kColDescrip, "Ventas"));
    Sink().Clear();
    // One row without a code stops the whole save: not even the valid 'adm' row is written.
    EXPECT_FALSE(f.SaveCCostos());
    EXPECT_EQ(Sink().Last().rfind("Falta el código del Centro de Costo 'Ventas'.", 0), 0u);
    EXPECT_EQ(Cuenta("CCostos", "idEmpresa=" + IdTxt()), 0);
    ASSERT_TRUE(Edita(f, 2, FrmCCostos::kColCodigo, "VTA"));
    ASSERT_TRUE(f.SaveCCostos()) << Sink().Last();
    EXPECT_EQ(Cuenta("CCostos", "idEmpresa=" + IdTxt() + " AND CCosto='adm' AND Vigente<>0"), 1);

    // A used cost centre stays.
    const int32_t id = Int("SELECT idCCosto FROM CCostos WHERE CCosto='adm'");
    // A salary row for 202201 refers to 'adm'; the refusal message renders that month as "Ene
    // 2022".
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, idCCosto) VALUES (" + IdTxt() + ", 1, 202201, " +
         std::to_string(id) + ")");
    // A new window loads the saved rows; row 1 is 'adm'.
    FrmCCostos g;
    Ctl<FEd3Grid>(g, "Grid")->SetRow(1);
    Pulsa(g, "bt_Del");
    EXPECT_EQ(Sink().Last(), "No es posible eliminar este Centro de Costo. Hay sueldos asociados en Ene 2022.");
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmCCostos h;
    // A viewer may still copy the grid to Excel but cannot save.
    EXPECT_FALSE(Ctl<QPushButton>(h, "bt_Aceptar")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(h, "Bt_CopyExcel")->isEnabled());
}

// Cost centres typed and not saved are not dropped by closing the window:
// the title bar asks, and Sí runs Aceptar's checks and save.
TEST_F(FrmListasTest, CentrosDeCostoAlCerrarPregunta) {
    FrmCCostos f;
    // The window must be shown for close() and isVisible() to reflect the question's answer.
    f.show();
    ASSERT_TRUE(Edita(f, 1, FrmCCostos::kColCodigo, "ADM"));
    ASSERT_TRUE(Edita(f, 1, FrmCCostos::kColDescrip, "Administración"));
    Sink().Clear();
    // Each queued answer is consumed by one question box; Cancel leaves the window open.
    Sink().answers = {vbCancel};
    f.close();
    EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
    EXPECT_TRUE(f.isVisible());
    Sink().answers = {vbYes};
    // Sí saves the typed row before the window closes.
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Cuenta("CCostos", "idEmpresa=" + IdTxt() + " AND CCosto='ADM'"), 1);
}

TEST_F(FrmListasTest, ComunasRepetidasYProvinciaSinRegion) {
    FrmRegiones f;
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Tipo")->currentText()), "Comunas");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Provinc")->currentText()), "(todas)");
    const int32_t r = FilaLibre(f);
    ASSERT_GT(r, 1);
    Sink().Clear();
    // With "(todas)" selected, no province can be given to a new commune, so the row is refused
    // while typing.
    EXPECT_FALSE(Edita(f, r, 0, "Villa Nueva"));
    EXPECT_EQ(Sink().Last(), "Para agregar una comuna primero debe seleccionar la provincia.");

    // Index 1 selects a single province, which new rows then take.
    Ctl<QComboBox>(f, "cb_Provinc")->setCurrentIndex(1);
    const int32_t n = FilaLibre(f);
    const int32_t antes = Int("SELECT Count(*) FROM Comunas");
    ASSERT_TRUE(Edita(f, n, 0, "Villa Nueva"));
    ASSERT_TRUE(Edita(f, n, 1, "99001"));
    // This name differs from the row above only in case.
    ASSERT_TRUE(Edita(f, n + 1, 0, "villa nueva"));
    ASSERT_TRUE(Edita(f, n + 1, 1, "99002"));
    Sink().Clear();
    EXPECT_FALSE(f.SaveGrid());
    // The unsaved rows are compared without regard to case, and the message names both rows with
    // their codes.
    EXPECT_EQ(Sink().Last(), "La Comuna 'Villa Nueva' (código 99001) está repetida con 'villa nueva' (código 99002).");
    EXPECT_EQ(Int("SELECT Count(*) FROM Comunas"), antes);
    ASSERT_TRUE(Edita(f, n + 1, 0, "Villa Alta"));
    ASSERT_TRUE(f.SaveGrid()) << Sink().Last();
    // Once the names differ, both new communes are inserted.
    EXPECT_EQ(Int("SELECT Count(*) FROM Comunas"), antes + 2);
    // A stored commune's name is refused at once.
    const std::string santiago = Text("SELECT Comuna FROM Comunas WHERE CodComuna=13101");
    EXPECT_FALSE(Edita(f, n + 2, 0, santiago));
    EXPECT_EQ(Sink().Last(), "La Comuna está repetida con nombre '" + santiago + "' y código 13101");
    // Closing with nothing pending asks nothing.
    Sink().Clear();
    Pulsa(f, "bt_Close");
    // shown is empty: after the save nothing is pending, and no box of any kind appears.
    EXPECT_TRUE(Sink().shown.empty());

    Exec("DELETE FROM Regiones");
    FrmRegiones g;
    // Index 1 of cb_Tipo edits cities, as the message and the Ciudades count below show; with no
    // regions left, its region list is empty.
    Ctl<QComboBox>(g, "cb_Tipo")->setCurrentIndex(1);
    EXPECT_EQ(Ctl<QComboBox>(g, "cb_Region")->count(), 0);
    ASSERT_TRUE(Edita(g, 1, 0, "Provincia Nueva"));
    ASSERT_TRUE(Edita(g, 1, 1, "999"));
    Sink().Clear();
    EXPECT_FALSE(g.SaveGrid());
    EXPECT_EQ(Sink().Last(), "Falta la región de la Ciudad 'Provincia Nueva'.");
    EXPECT_EQ(Int("SELECT Count(*) FROM Ciudades WHERE CodCiudad=999"), 0);
    // Pending edits: closing asks, and No keeps the window.
    Sink().answers = {vbNo};
    Pulsa(g, "bt_Close");
    // With edits pending, closing asks this question before anything else.
    EXPECT_EQ(Sink().Last(), "Hay modificaciones no guardadas.\r\n¿ Desea salir sin guardar ?");
}

TEST_F(FrmListasTest, AlertasSinRolPrivado) {
    Empleado(1, "Perez");
    // Employee 2 is created with the third argument true, and its alert is the one kept from this
    // user.
    Empleado(2, "Reservado", true);
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + IdTxt() + ", 202202, 2, 'Privada')");
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + IdTxt() + ", 202202, 0, 'Todos')");
    Payroll().usuario.RolPrivado = false;
    FrmAlertas f;
    // Row 1 is the company-wide alert (idEmpl 0); the private alert is not listed, so row 2 is the
    // free row.
    EXPECT_EQ(Celda(f, 1, FrmAlertas::kColNombre), "(todos)");
    EXPECT_EQ(Celda(f, 2, FrmAlertas::kColNombre), "");
    QComboBox* lista = Ctl<FEd3Grid>(f, "Grid")->ColList(FrmAlertas::kColNombre);
    EXPECT_EQ(lista->count(), 2);  // "(todos)" and the one employee the user may see
    // Employee 2 is also missing from the name list.
    EXPECT_LT(CbFindData(lista, 2), 0);

    // The final argument picks list item data 1, Perez, for the free row.
    ASSERT_TRUE(Edita(f, 2, FrmAlertas::kColNombre, "", 1));
    Sink().Clear();
    EXPECT_FALSE(f.SaveAlertas());
    EXPECT_EQ(Sink().Last(), "Debe ingresar un mensaje para " + Celda(f, 2, FrmAlertas::kColNombre));
    ASSERT_TRUE(Edita(f, 2, FrmAlertas::kColMensaje, "Revisar bono"));
    ASSERT_TRUE(f.SaveAlertas()) << Sink().Last();
    // Three alerts: the two seeded, including the hidden private one, which stays in the database,
    // plus the new one.
    EXPECT_EQ(Cuenta("Alertas", "idEmpresa=" + IdTxt()), 3);
    EXPECT_EQ(Cuenta("Alertas", "idEmpresa=" + IdTxt() + " AND idEmpl=1 AND Mensaje='Revisar bono'"), 1);
}

// Seeds an employee, an alert and a cost centre so the captured windows show rows; each window
// gets its own scope and is destroyed before the next opens.
TEST_F(FrmListasTest, Capturas) {
    Empleado(1, "Perez");
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + IdTxt() + ", 202202, 0, 'Revisar "
         "asignación familiar')");
    Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + IdTxt() + ", 'ADM.01', "
         "'Administración', 1)");
    {
        FrmCCostos f;
        Foto(f, "FrmCCostos");
    }
    {
        FrmRegiones f;
        Foto(f, "FrmRegiones");
    }
    {
        FrmAlertas f;
        Foto(f, "FrmAlertas");
    }
    FrmListaInst f(nullptr, *BuscaLista("FrmListaIsapre"));
    Foto(f, "FrmListaIsapre");
}

}  // namespace
}  // namespace qsr::test
