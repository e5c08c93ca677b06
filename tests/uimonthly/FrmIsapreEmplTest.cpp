// The health-plan window driven as a clerk would on the fixture company
// (monthly/EntradaMesFixture.h): the load with its FONASA correction and
// the remaining employees, the cell rules, the save under the month of the
// last search, the copy of the previous month kept or replaced, a save that
// fails as a whole, the read-only states, one employee from the salary
// card, the printout and the spreadsheet copy, the menu, and a picture.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cstdlib>

#include "common/MailLink.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/IsapreEmp.h"
#include "payroll/Privilegios.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/RegistroMensual.h"
#include "ui/shell/MenuTabla.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "uimonthly/GridMesPrueba.h"

namespace qsr::test {
namespace {

using FIsapreEmpl = FrmIsapreEmpl;

class FrmIsapreEmplTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
        beto = EmpleadoIsapre({"BRAVO", "LUNA", "BETO", 9876543}, kIdFonasa);
        for (const int32_t id : {ana, beto}) {
            Sueldo(id, kMes);
            Sueldo(id, kMesAnt);
        }
        idAna = Plan(ana, kMes, {.valorUf = 99.5});
        PlanPrueba fonasa;
        fonasa.idIsapre = kIdFonasa;
        fonasa.valorUf = 2.1;  // FONASA has no plan: a wrong stored value
        Plan(beto, kMes, fonasa);
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        EntradaMesTest::TearDown();
    }

    static FEd3Grid* G(const FIsapreEmpl& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    static bool Activo(const FIsapreEmpl& f, const char* nombre) { return Ctl<QWidget>(f, nombre)->isEnabled(); }
    static void OtroMes(FIsapreEmpl& f, int32_t mes) {
        QComboBox* cb = Ctl<QComboBox>(f, "cb_Mes");
        cb->setCurrentIndex(CbFindData(cb, mes));
    }
    double Valor(const std::string& campo, int32_t idEmpl, int32_t anoMes = kMes) {
        return Num("SELECT " + campo + " as N FROM IsapreEmp WHERE idEmpl=" + std::to_string(idEmpl) +
                   " AND AnoMes=" + std::to_string(anoMes));
    }
    bool Nulo(const std::string& campo, int32_t idEmpl) {
        return Cuenta("IsapreEmp", campo + " IS NULL AND AnoMes=" + std::to_string(kMes) +
                                       " AND idEmpl=" + std::to_string(idEmpl)) == 1;
    }

    std::string copiado;
    int32_t ana = 0;
    int32_t beto = 0;
    int32_t idAna = 0;
};

TEST_F(FrmIsapreEmplTest, CorrigeFonasaYGrabaBajoElMesDeLaUltimaBusqueda) {
    MesAbierto(202405);
    Resumen(beto, kMes);
    FIsapreEmpl f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Imposiciones en Salud");
    EXPECT_NE(Utf8(Ctl<QLabel>(f, "La_Info")->text()).find("porcentaje legal (7%)"), std::string::npos);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Se corrige valor cotización de Bravo Luna, Beto.");
    FEd3Grid* g = G(f);
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "2 ");
    EXPECT_EQ(g->TextMatrix(1, kIsEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(g->TextMatrix(1, kIsRut), "12.345.678-5");
    EXPECT_EQ(g->TextMatrix(1, kIsPlan), "99,5000");
    EXPECT_EQ(g->TextMatrix(2, kIsPlan), "0,0000");
    EXPECT_EQ(g->TextMatrix(2, kIsEstado), "U");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_GE(g->Rows(), 1 + 2 + 5);

    // May chosen, not searched: the grid takes no input, and "Aceptar"
    // saves the corrected row under April, the month it was loaded for.
    OtroMes(f, 5);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(g->CanEdit());
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Valor("ValorUF", beto), 0);
    EXPECT_EQ(Cuenta("IsapreEmp", "AnoMes=202405"), 0);
    // The stored result of the month is gone, told once.
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(beto)), 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("la información de Bravo Luna, Beto para Abril 2024"), std::string::npos);
}

TEST_F(FrmIsapreEmplTest, EditaCeldasYPreguntaPorLaIsapreDeLaFicha) {
    const int32_t dora = EmpleadoIsapre({"DIAZ", "ROJAS", "DORA", 11222333}, kIsapreConsalud);
    Sueldo(dora, kMes);
    Sink().answers = {vbOK, vbNo};  // the FONASA correction; do not add the remaining employees
    FIsapreEmpl f;
    EXPECT_NE(Sink().Last().find("agregue el resto de los empleados activos"), std::string::npos);
    FEd3Grid* g = G(f);
    Sink().Clear();
    ASSERT_TRUE(EditaCelda(f, 1, kIsPlan, "100"));
    EXPECT_EQ(g->TextMatrix(1, kIsPlan), "100");
    EXPECT_EQ(Sink().Last(), "El valor es mayor que 100, se asume que el plan es en pesos.");
    ASSERT_TRUE(EditaCelda(f, 1, kIsPlan, "99,5"));
    EXPECT_EQ(g->TextMatrix(1, kIsPlan), "99,5000");
    EXPECT_EQ(g->TextMatrix(1, kIsEstado), "U");
    EXPECT_FALSE(Activo(f, "cb_Mes"));  // the month stays from the first edit on
    EXPECT_TRUE(Activo(f, "Cb_CCosto"));
    ASSERT_TRUE(EditaCelda(f, 1, kIsGes, "0,5"));
    EXPECT_EQ(g->TextMatrix(1, kIsNomTipoGes), "U.F.");
    ASSERT_TRUE(EditaCelda(f, 1, kIsAdic, "150"));
    EXPECT_EQ(g->TextMatrix(1, kIsNomMonAdic), " $ ");
    // FONASA chosen: no GES, no additional amount, the plan at 0 and closed.
    ASSERT_TRUE(EditaCelda(f, 1, kIsIsapre, "Fonasa"));
    EXPECT_EQ(g->TextMatrix(1, kIsPlan), "0,0000");
    for (const int32_t c : {kIsGes, kIsNomTipoGes, kIsTipoValor, kIsAdic, kIsNomMonAdic, kIsMonAdic})
        EXPECT_EQ(g->TextMatrix(1, c), "") << c;
    EXPECT_FALSE(EditaCelda(f, 1, kIsPlan, "2"));

    // A new row: an employee shown already is refused; Dora comes with her
    // record's insurer, and 2,5 additional is in UF.
    Sink().Clear();
    EXPECT_FALSE(EditaCelda(f, 3, kIsEmpleado, "Araya Soto, Ana"));
    EXPECT_EQ(Sink().Last(), "Ya existe este empleado en la lista");
    ASSERT_TRUE(EditaCelda(f, 3, kIsEmpleado, "Diaz Rojas, Dora"));
    EXPECT_EQ(g->TextMatrix(3, kIsRut), "11.222.333-9");
    EXPECT_EQ(g->TextMatrix(3, kIsIsapre), "Consalud");
    EXPECT_EQ(g->TextMatrix(3, kIsEstado), "I");
    EXPECT_FALSE(EditaCelda(f, 4, kIsEmpleado, "Bravo Luna, Beto"));  // Dora has no plan yet
    ASSERT_TRUE(EditaCelda(f, 3, kIsAdic, "2,5"));
    EXPECT_EQ(g->TextMatrix(3, kIsNomMonAdic), "U.F.");
    EXPECT_EQ(g->TextMatrix(3, kIsAdic), "2,5000");

    // "Aceptar": Ana's insurer is not her record's, asked about; then
    // Dora's plan is missing.
    Sink().Clear();
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(Sink().Last(), "La Isapre de 'Araya Soto, Ana', no corresponde a la indicada en su ficha, que es "
                             "'Banmédica'.\r\n¿ Está seguro que para este mes es la correcta ?");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), kIsPlan);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Debe ingresar valor UF para Diaz Rojas, Dora");
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), kIsPlan);
    ASSERT_TRUE(EditaCelda(f, 3, kIsPlan, "1,2"));
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Valor("idIsapre", ana), kIdFonasa);
    EXPECT_EQ(Valor("ValorUF", ana), 0);
    EXPECT_TRUE(Nulo("AdicSalud", ana));
    EXPECT_TRUE(Nulo("Valor", ana));
    EXPECT_DOUBLE_EQ(Valor("ValorUF", dora), 1.2);
    EXPECT_EQ(Valor("AdicSalud", dora), 2.5);
    EXPECT_EQ(Valor("monAdicSalud", dora), 3);
    EXPECT_EQ(Txt("SELECT NumContrato FROM IsapreEmp WHERE idEmpl=" + std::to_string(dora)), " ");
}

TEST_F(FrmIsapreEmplTest, CerrarConPlanesEditadosPreguntaSiGrabar) {
    // FONASA stored right: the window opens without changes of its own.
    Exec("UPDATE IsapreEmp SET ValorUF=0 WHERE idEmpl=" + std::to_string(beto));
    {
        FIsapreEmpl f;
        f.show();
        ASSERT_TRUE(EditaCelda(f, 1, kIsPlan, "80"));
        Sink().Clear();
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(G(f)->TextMatrix(1, kIsPlan), "80,0000");
        Sink().answers = {vbNo};
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_DOUBLE_EQ(Valor("ValorUF", ana), 99.5);
    {
        FIsapreEmpl f;
        f.show();
        ASSERT_TRUE(EditaCelda(f, 1, kIsPlan, "80"));
        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Cerrar");
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_DOUBLE_EQ(Valor("ValorUF", ana), 80);
    {
        // Nothing edited: it closes without a word.
        FIsapreEmpl f;
        f.show();
        Sink().Clear();
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

TEST_F(FrmIsapreEmplTest, CopiaConservandoElMesReinsertaLoGuardadoYDescartaLoDemas) {
    const int32_t elena = EmpleadoIsapre({"ESPINOZA", "VERA", "ELENA", 13444555}, kIsapreConsalud);
    Sueldo(elena, kMesAnt);
    Plan(ana, kMesAnt, {.valorUf = 2});
    PlanPrueba fonasa;
    fonasa.idIsapre = kIdFonasa;
    fonasa.valorUf = 0;
    Plan(beto, kMesAnt, fonasa);
    Plan(elena, kMesAnt, {.idIsapre = kIsapreConsalud, .valorUf = 4});
    FIsapreEmpl f;
    FEd3Grid* g = G(f);
    // Beto's row deleted before the copy stays deleted.
    g->Select(2, 0, 2, 0);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(g->RowHeight(2), 0);
    Sink().Clear();
    Sink().answers = {vbYes, vbYes};  // go on; keep this month's rows
    Pulsa(f, "Bt_Copy");
    EXPECT_NE(Sink().shown.at(1).text.find("mantener los datos de este mes"), std::string::npos);
    EXPECT_EQ(g->TextMatrix(1, kIsPlan), "99,5000");
    EXPECT_EQ(g->TextMatrix(1, kIsEstado), "I");
    EXPECT_EQ(g->TextMatrix(2, kIsEstado), "D");
    EXPECT_EQ(g->TextMatrix(3, kIsEmpleado), "Espinoza Vera, Elena");
    EXPECT_EQ(g->TextMatrix(3, kIsEstado), "I");
    EXPECT_FALSE(Activo(f, "cb_Ano"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Cuenta("IsapreEmp", "AnoMes=" + std::to_string(kMes)), 2);
    EXPECT_EQ(Valor("ValorUF", ana), 99.5);  // kept, not March's 2
    EXPECT_NE(Valor("idIsapreEmp", ana), idAna);  // stored again
    EXPECT_EQ(Valor("ValorUF", elena), 4);
    EXPECT_EQ(Cuenta("IsapreEmp", "idEmpl=" + std::to_string(beto) + " AND AnoMes=" + std::to_string(kMes)), 0);
}

TEST_F(FrmIsapreEmplTest, CopiaReemplazandoElMesYCopiaRepetida) {
    Plan(ana, kMesAnt, {.valorUf = 2});
    FIsapreEmpl f;
    Sink().answers = {vbYes, vbNo, vbNo};  // go on; replace this month's rows; no remaining employees
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(G(f)->TextMatrix(1, kIsPlan), "2,0000");
    EXPECT_EQ(G(f)->TextMatrix(2, kIsEmpleado), "");
    // A second copy keeps the first one's list: April's stored rows still go.
    Sink().answers = {vbYes, vbNo};
    Pulsa(f, "Bt_Copy");
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Cuenta("IsapreEmp", "AnoMes=" + std::to_string(kMes)), 1);
    EXPECT_EQ(Valor("ValorUF", ana), 2);
    // Nothing in the previous month of this company: nothing to copy, even
    // when another company has rows there.
    Exec("DELETE FROM IsapreEmp WHERE AnoMes=" + std::to_string(kMesAnt));
    Plan(ana, kMesAnt, {}, idEmp_ + 100);
    FIsapreEmpl otra;
    Sink().Clear();
    Pulsa(otra, "Bt_Copy");
    EXPECT_EQ(Sink().Last(), "No existen datos en el mes anterior para copiar.");
}

TEST_F(FrmIsapreEmplTest, UnaFallaNoCambiaNadaYNombraLaFila) {
    const int32_t carla = EmpleadoIsapre({"CASTRO", "DIAZ", "CARLA", 11222333}, kIsapreConsalud);
    Sueldo(carla, kMes);
    Sink().answers = {vbOK, vbNo};  // the FONASA correction; Carla is entered by hand
    FIsapreEmpl f;
    ASSERT_TRUE(EditaCelda(f, 1, kIsPlan, "5"));
    ASSERT_TRUE(EditaCelda(f, 3, kIsEmpleado, "Castro Diaz, Carla"));
    ASSERT_TRUE(EditaCelda(f, 3, kIsPlan, "1"));
    // Meanwhile someone else stored Carla's plan of the month.
    Plan(carla, kMes, {.idIsapre = kIsapreConsalud, .valorUf = 7});
    const std::string antes = VolcadoIsapre();
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    // One box, the save's, with the cause.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind("No se pudo grabar la fila de Castro Diaz, Carla; no se guardó ningún cambio.\r\n\r\n"
                                  "Los cambios no se realizaron porque crearían valores duplicados en el índice o "
                                  "la clave principal.",
                                  0),
              0u)
        << Sink().Last();
    EXPECT_EQ(VolcadoIsapre(), antes);
    EXPECT_EQ(G(f)->TextMatrix(1, kIsEstado), "U");  // still to be saved
    EXPECT_EQ(G(f)->Row(), 3);
}

// Another clerk changed a plan after the search: the whole save is
// refused, names the employee and selects the row.
TEST_F(FrmIsapreEmplTest, OtroUsuarioCambioUnPlan) {
    Sink().answers = {vbOK};  // the FONASA correction
    FIsapreEmpl f;
    ASSERT_TRUE(EditaCelda(f, 1, kIsPlan, "5"));
    Exec("UPDATE IsapreEmp SET ValorUf=7 WHERE idIsapreEmp=" + std::to_string(idAna));
    const std::string antes = VolcadoIsapre();
    Sink().Clear();
    G(f)->SetRow(2);
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_NE(Sink().Last().find("No se pudieron grabar las cotizaciones de salud; no se guardó ningún cambio.\r\n\r\n"
                                 "Otro usuario cambió los datos de Ana Araya Soto (RUT 12.345.678-5)"),
              std::string::npos)
        << Sink().Last();
    EXPECT_EQ(VolcadoIsapre(), antes);
    EXPECT_EQ(G(f)->TextMatrix(1, kIsEstado), "U");
    EXPECT_EQ(G(f)->Row(), 1);
}

TEST_F(FrmIsapreEmplTest, SinPrivilegioOMesCerradoSoloMira) {
    Payroll().usuario.Privilegios = PrivVerRemu;
    {
        FIsapreEmpl f;
        for (const char* b : {"bt_Ok", "Bt_Copy", "bt_Del", "bt_Buscar"}) EXPECT_FALSE(Activo(f, b)) << b;
        for (const char* b : {"bt_Prt", "Bt_CopyExcel", "bt_Cerrar", "cb_Mes"}) EXPECT_TRUE(Activo(f, b)) << b;
        EXPECT_FALSE(G(f)->CanEdit());
    }
    Payroll().usuario.Privilegios = kPrivSuperusuario;
    Exec("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=" + std::to_string(kMes));
    Sink().answers = {vbNo};  // do not edit the closed month
    FIsapreEmpl f;
    EXPECT_FALSE(EditaCelda(f, 1, kIsPlan, "1"));
    EXPECT_GE(G(f)->Rows(), 3);
    Sink().Clear();
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Sink().Last(), "No puede copiar porcentajes anteriores al mes actual, ya fueron utilizados en algún "
                             "proceso o no se ha creado período.");
    G(f)->Select(1, 0, 1, 0);
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Sink().Last(), "No puede eliminar imposición isapre, porque ya han sido utilizados para la emisión de "
                             "sueldos o el período aún no ha sido creado.");
}

TEST_F(FrmIsapreEmplTest, DesdeLaFichaUnSoloEmpleado) {
    const int32_t carla = EmpleadoIsapre({"CASTRO", "DIAZ", "CARLA", 11222333}, kIsapreConsalud);
    Sueldo(carla, kMes);
    FIsapreEmpl f(nullptr, carla, kMes);
    EXPECT_TRUE(Sink().shown.empty());  // no remaining-employees question
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "0 ");
    QComboBox* lista = G(f)->ColList(kIsEmpleado);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(Utf8(lista->itemText(0)), "Castro Diaz, Carla");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Abril");
}

TEST_F(FrmIsapreEmplTest, ImprimeYCopiaConElMes) {
    const std::filesystem::path pdf = dir_ / "salud.pdf";
    ImprimeEnPdf(pdf);
    FIsapreEmpl f;
    Sink().answers = {vbYes, vbYes};  // wider than the page: go on
    Pulsa(f, "bt_Prt");
    const std::vector<std::string> paginas = PdfPages(pdf);
    ASSERT_FALSE(paginas.empty());
    EXPECT_NE(paginas[0].find("Imposiciones en Salud"), std::string::npos) << paginas[0];
    EXPECT_NE(paginas[0].find("Abril 2024"), std::string::npos);
    EXPECT_NE(paginas[0].find("Araya Soto, Ana"), std::string::npos);
    EXPECT_NE(paginas[0].find("99,5000"), std::string::npos);
    if (const char* dir = std::getenv("QSR_CAPTURAS")) {
        std::error_code ec;
        std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "FrmIsapreEmpl.pdf",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.rfind("Imposiciones en Salud\r\nCOMERCIAL LOS ROBLES LTDA.\r\nMes: \tAbril 2024\r\n"
                            "C. Costo: \t(todos)\r\n",
                            0),
              0u)
        << copiado;
    EXPECT_NE(copiado.find("Araya Soto, Ana\t12.345.678-5\t"), std::string::npos);
}

TEST_F(FrmIsapreEmplTest, ElMenuYLaFichaAbrenLasVentanas) {
    RegistraVentanasMensual();
    const std::pair<const char*, const char*> menus[] = {
        {"MD_DetIsapre", "FrmIsapreEmpl"}, {"MD_Asistencia", "FrmAsistencia"}, {"MD_HrsDomingo", "FrmDomingo"}};
    for (const auto& [item, destino] : menus) {
        const MenuDef* d = BuscaMenuDef(item, -1);
        ASSERT_NE(d, nullptr) << item;
        EXPECT_STREQ(d->destino, destino);
        EXPECT_EQ(d->priv & PrivIngRemu, PrivIngRemu) << item;
        EXPECT_TRUE(HayVentana(destino)) << destino;
    }
    EXPECT_TRUE(HayVentana("FrmIsapreEmpl.FEdit"));
    EXPECT_TRUE(HayVentana("FrmDomingo.FEdit"));
}

// A month with no plan yet, as in a new company: the clerk opens the first
// row's employee cell with the keyboard, picks from the list that drops
// down, types the plan over the Isapre's row and saves it.
TEST_F(FrmIsapreEmplTest, PlanTecleadoEnElMesVacioSeGraba) {
    Exec("DELETE FROM IsapreEmp");
    Exec("DELETE FROM Sueldos WHERE AnoMes=" + std::to_string(kMesAnt));
    Sink().Clear();
    FIsapreEmpl f;
    FEd3Grid* g = G(f);
    ASSERT_EQ(g->TextMatrix(1, kIsEmpleado), "");
    ASSERT_TRUE(CeldaConElFoco(f, g, 1, kIsEmpleado));
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_EQ(g->EditKind(), kEditList);
    QWidget* lista = QApplication::activePopupWidget();
    ASSERT_NE(lista, nullptr) << "la lista de empleados no se desplegó";
    ASSERT_EQ(g->ColList(kIsEmpleado)->count(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(g->IsEditing());
    EXPECT_EQ(g->TextMatrix(1, kIsEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(g->TextMatrix(1, kIsIsapre), "Banmédica");
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(g->Col(), kIsPlan);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    ASSERT_TRUE(g->IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, kIsPlan), "4,0000");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Valor("ValorUF", ana), 4);
    EXPECT_EQ(Valor("idIsapre", ana), kIsapreBanmedica);
}

// An employee no longer active keeps his stored plan for the month: his row
// shows, but the list holds only the active ones.  F2 drops the list down
// on no item; Enter, to leave the cell as it is, takes nobody, and
// "Aceptar" stores his plan as it was, nothing for the list's first
// employee.
TEST_F(FrmIsapreEmplTest, EnterEnLaListaSinElEmpleadoDejaSuPlan) {
    Exec("UPDATE IsapreEmp SET ValorUF=0 WHERE idEmpl=" + std::to_string(beto));  // FONASA stored right
    const int32_t abel = EmpleadoIsapre({"ALVAREZ", "PINTO", "ABEL", 8765432}, kIsapreConsalud);
    Sueldo(abel, kMes);
    EmpleadoPrueba c{"CASTRO", "MENA", "CARLOS", 7654321};
    c.activo = false;
    const int32_t carlos = EmpleadoIsapre(c, kIsapreConsalud);
    Sueldo(carlos, kMes);
    Plan(carlos, kMes, {.idIsapre = kIsapreConsalud, .valorUf = 4.25});
    const std::string antes = VolcadoIsapre();
    Sink().Clear();
    Sink().answers = {vbNo};  // Abel has no plan: not added
    FIsapreEmpl f;
    FEd3Grid* g = G(f);
    int32_t fila = -1;
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, kIsIdEmpl) == std::to_string(carlos)) fila = r;
    ASSERT_GE(fila, 0) << "la fila de Carlos no se muestra";
    const std::string nombre = g->TextMatrix(fila, kIsEmpleado);
    ASSERT_TRUE(CeldaConElFoco(f, g, fila, kIsEmpleado));
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_EQ(g->EditKind(), kEditList);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista de empleados no se desplegó";
    EXPECT_EQ(g->ColList(kIsEmpleado)->currentIndex(), -1);
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmIsapreEmplSinItem.png")));
        EXPECT_TRUE(QApplication::activePopupWidget()->grab().save(QString::fromLocal8Bit(capturas) +
                                                                   QStringLiteral("/FrmIsapreEmplSinItemLista.png")));
    }
    QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(g->TextMatrix(fila, kIsEmpleado), nombre);
    EXPECT_EQ(g->TextMatrix(fila, kIsIdEmpl), std::to_string(carlos));
    EXPECT_EQ(g->TextMatrix(fila, kIsEstado), "");
    Sink().Clear();
    Sink().answers = {vbYes, vbYes, vbYes, vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(VolcadoIsapre(), antes);
    EXPECT_DOUBLE_EQ(Valor("ValorUF", carlos), 4.25);
    EXPECT_EQ(Cuenta("IsapreEmp", "idEmpl=" + std::to_string(abel)), 0);
}

// Two employees of one name, only one of them with a plan: "p" typed on
// his closed employee cell drops the list down on his own item, which the
// "p" begins, so it stays highlighted, not his namesake's; Enter is no
// edit, and "Aceptar" stores the plan as it was, under its own employee.
// So does a "p" typed again after Escape closed the list: it drops the list
// down anew, never picks in the list closed.  And so does "perez", typed
// without its accent on the row of Pérez beside his namesake Perez.
TEST_F(FrmIsapreEmplTest, UnaLetraSobreElEmpleadoDeLaFilaLoConserva) {
    Exec("UPDATE IsapreEmp SET ValorUF=0 WHERE idEmpl=" + std::to_string(beto));  // FONASA stored right
    const int32_t juan1 = EmpleadoIsapre({"PEREZ", "SOTO", "JUAN", 15678901}, kIsapreConsalud);
    const int32_t juan2 = EmpleadoIsapre({"PEREZ", "SOTO", "JUAN", 16789012}, kIsapreConsalud);
    Sueldo(juan1, kMes);
    Sueldo(juan2, kMes);
    const struct {
        const char* caso;
        int32_t juan;
        const char* paterno;  // his surname
        const char* teclas;   // "<" Escape
    } casos[] = {
        {"el primero", juan1, "PEREZ", "p"},
        {"el segundo", juan2, "PEREZ", "p"},
        {"el primero, p, Escape y p", juan1, "PEREZ", "p<p"},
        {"Pérez, junto a Perez, y perez", juan1, "PÉREZ", "perez"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int32_t juan = c.juan;
        const std::string ambos = "(" + std::to_string(juan1) + ", " + std::to_string(juan2) + ")";
        Exec("UPDATE Empleados SET ApPaterno='PEREZ' WHERE idEmpl IN " + ambos);
        Exec("UPDATE Empleados SET ApPaterno='" + std::string(c.paterno) + "' WHERE idEmpl=" + std::to_string(juan));
        Exec("DELETE FROM IsapreEmp WHERE idEmpl IN " + ambos);
        Plan(juan, kMes, {.idIsapre = kIsapreConsalud, .valorUf = 4.25});
        const std::string antes = VolcadoIsapre();
        Sink().Clear();
        Sink().answers = {vbNo};  // his namesake has no plan: not added
        FIsapreEmpl f;
        FEd3Grid* g = G(f);
        int32_t fila = -1;
        for (int32_t r = g->FixedRows(); r < g->Rows(); ++r) {
            ASSERT_NE(g->TextMatrix(r, kIsIdEmpl), std::to_string(juan == juan1 ? juan2 : juan1));
            if (g->TextMatrix(r, kIsIdEmpl) == std::to_string(juan)) fila = r;
        }
        ASSERT_GE(fila, 0) << "la fila de Juan no se muestra";
        ASSERT_EQ(g->TextMatrix(fila, kIsEmpleado),
                  std::string(c.paterno) == "PEREZ" ? "Perez Soto, Juan" : "Pérez Soto, Juan");
        ASSERT_TRUE(CeldaConElFoco(f, g, fila, kIsEmpleado));
        for (const char* t = c.teclas; *t; ++t) {
            if (*t == '<')
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Escape);
            else
                QTest::keyClick(DondeVaLaTecla(), *t);
        }
        ASSERT_EQ(g->EditKind(), kEditList);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista de empleados no se desplegó";
        QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
        EXPECT_FALSE(g->IsEditing());
        EXPECT_EQ(g->TextMatrix(fila, kIsIdEmpl), std::to_string(juan));
        EXPECT_EQ(g->TextMatrix(fila, kIsEstado), "");
        Sink().Clear();
        Pulsa(f, "bt_Ok");
        EXPECT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        EXPECT_EQ(VolcadoIsapre(), antes);
    }
}

}  // namespace
}  // namespace qsr::test
