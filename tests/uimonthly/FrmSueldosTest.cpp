// The salary-detail window driven as a clerk would on the fixture company
// (monthly/SueldosFixture.h): opening on the working month with the stored
// view options, editing cells, saving the LOADED month, the read-only
// states, the copy of the previous month, deletion, the mass change through
// its dialog, the spreadsheet copy, printing to PDF in landscape, the menu
// entry, and a picture for review.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/Cambios.h"
#include "app/EmpresaServicios.h"
#include "common/Ini.h"
#include "common/MailLink.h"
#include "common/Numbers.h"
#include "monthly/SueldosFixture.h"
#include "params/FuenteValores.h"
#include "payroll/TramosImpuesto.h"
#include "payroll/Privilegios.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DialogoEdicion.h"
#include "monthly/FichaSueldo.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/monthly/FrmModMasiv.h"
#include "ui/monthly/FrmSueldos.h"
#include "ui/monthly/RegistroMensual.h"
#include "ui/shell/MenuTabla.h"
#include "print/PdfText.h"
#include "services/PuertasRed.h"

namespace qsr::test {
namespace {

using FSueldos = FrmSueldos;

class FrmSueldosTest : public SueldosTest {
protected:
    void SetUp() override {
        SueldosTest::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
        beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543});
        SueldoPrueba a;
        a.base = 333'333;
        Sueldo(ana, kMes, a);
        SueldoPrueba b;
        b.base = -1;
        Sueldo(beto, kMes, b);
        Sueldo(ana, kMesAnt);
        Sueldo(beto, kMesAnt);
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        SueldosTest::TearDown();
    }

    static FEd3Grid* G(const FSueldos& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    static bool Activo(const FSueldos& f, const char* nombre) { return Ctl<QWidget>(f, nombre)->isEnabled(); }

    // The clerk edits a cell as the grid lets him: false when no editor opened
    // or the value was refused.
    static bool Edita(FSueldos& f, int32_t r, int32_t c, const std::string& valor) {
        int32_t kind = kEditNone;
        f.Grid_BeforeEdit(r, c, kind);
        if (kind == kEditNone) return false;
        std::string texto = valor;
        if (kind == kEditList) {
            QComboBox* lista = G(f)->ColList(c);
            lista->setCurrentIndex(lista->findText(QStr(valor)));
            texto = Utf8(lista->currentText());
        }
        int16_t cancel = 1;
        f.Grid_AfterEdit(r, c, texto, cancel);
        if (cancel > 1) return false;
        G(f)->SetTextMatrix(r, c, texto);
        return true;
    }
    static void OtroMes(FSueldos& f, int32_t mes) {
        QComboBox* cb = Ctl<QComboBox>(f, "cb_Mes");
        cb->setCurrentIndex(CbFindData(cb, mes));
    }
    std::string Mes(int32_t anoMes) const { return " AND AnoMes=" + std::to_string(anoMes); }

    std::string copiado;
    int32_t ana = 0;
    int32_t beto = 0;
};

TEST_F(FrmSueldosTest, AbreElMesDeTrabajoConLasOpcionesDeVista) {
    FSueldos f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Detalle de Sueldos - Comercial los Robles Ltda.");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Abril");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2024");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "2 ");
    FEd3Grid* g = G(f);
    EXPECT_EQ(g->TextMatrix(2, kSuEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(g->TextMatrix(3, kSuSueldoBase), "-1,00");
    // Blank rows follow an open month.
    EXPECT_GE(g->Rows(), 2 + 2 + 5);
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    for (const char* b : {"bt_Ok", "Bt_Copy", "bt_Del", "Bt_ModMasiv", "bt_Prt", "Bt_CopyExcel"})
        EXPECT_TRUE(Activo(f, b)) << b;
    // The default options of a company opened for the first time.
    EXPECT_EQ(g->ColWidth(kSuMinAtrasos), 800);
    EXPECT_EQ(g->ColWidth(kSuHorasExt100), 800);
    EXPECT_EQ(g->ColWidth(kSuNOtrasHrsExt), 0);
    EXPECT_EQ(g->ColWidth(kSuOtrasHrsExt), 0);
    EXPECT_EQ(g->TextMatrix(0, kSuOtrasHrsExt), "");
    EXPECT_EQ(g->ColWidth(kSuDiasSemana), 700);
    EXPECT_EQ(g->ColWidth(kSuZona), 800);
    EXPECT_EQ(g->ColWidth(kSuCCosto), 900);
    EXPECT_EQ(g->ColWidth(kSuSucursal), 900);
    EXPECT_EQ(g->FixedCols(), 0);
    EXPECT_EQ(g->ColWidth(kSuBono), 0);  // PRTLIQ 1: no bonus columns
    const std::string seccion = "Opt-Su-76111222";
    EXPECT_EQ(ReadIni(IniFile, seccion, "VerOtrasHorasExtra", "?"), "0");
    EXPECT_EQ(ReadIni(IniFile, seccion, "VerZona", "?"), "1");

    // "Otras Horas Extra" shows both columns at 900, stored at once.
    EXPECT_FALSE(Ctl<QFrame>(f, "Fr_OptVista")->isVisibleTo(&f));
    Pulsa(f, "Bt_OptVista");
    EXPECT_TRUE(Ctl<QFrame>(f, "Fr_OptVista")->isVisibleTo(&f));
    Ctl<QCheckBox>(f, "Ch_VerOtrasHorasExtra")->setChecked(true);
    EXPECT_EQ(g->ColWidth(kSuNOtrasHrsExt), 900);
    EXPECT_EQ(g->ColWidth(kSuOtrasHrsExt), 900);
    EXPECT_EQ(g->TextMatrix(0, kSuNOtrasHrsExt), "Cant. Otras");
    EXPECT_EQ(ReadIni(IniFile, seccion, "VerOtrasHorasExtra", "?"), "1");
    EXPECT_EQ(OpcVer.VerOtrasHorasExtra, 1);
    Ctl<QCheckBox>(f, "Ch_FixNombre")->setChecked(true);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(ReadIni(IniFile, seccion, "FixNombre", "?"), "1");
    Pulsa(f, "Bt_CerarOpt");
    EXPECT_FALSE(Ctl<QFrame>(f, "Fr_OptVista")->isVisibleTo(&f));
    // Read back at the next opening.
    FSueldos otra;
    EXPECT_EQ(G(otra)->ColWidth(kSuNOtrasHrsExt), 900);
    EXPECT_TRUE(Ctl<QCheckBox>(otra, "Ch_VerOtrasHorasExtra")->isChecked());
}

TEST_F(FrmSueldosTest, EditaComoElOficinistaYGrabaElMesCargado) {
    Resumen(ana, kMes);
    Resumen(beto, kMes);
    const int32_t carla = Empleado({"CASTRO", "DÍAZ", "CARLA", 11222333});
    FSueldos f;
    FEd3Grid* g = G(f);
    Sink().Clear();
    // A new row: the employee first, then the values.
    EXPECT_FALSE(Edita(f, 5, kSuEmpleado, "Castro Díaz, Carla"));  // the row above is empty
    EXPECT_FALSE(Edita(f, 4, kSuSueldoBase, "1"));
    EXPECT_EQ(Sink().Last(), "Debe ingresar ordenadamente por columna los datos");
    EXPECT_FALSE(Edita(f, 4, kSuEmpleado, "Araya Soto, Ana"));
    EXPECT_EQ(Sink().Last(), "Ya existe este empleado en la fila 1.");
    ASSERT_TRUE(Edita(f, 4, kSuEmpleado, "Castro Díaz, Carla"));
    EXPECT_EQ(g->TextMatrix(4, kSuRut), "11.222.333-9");
    EXPECT_EQ(g->TextMatrix(4, kSuEstado), "I");
    ASSERT_TRUE(Edita(f, 4, kSuSueldoBase, "25"));
    EXPECT_EQ(g->TextMatrix(4, kSuSueldoBase), "25,00");
    EXPECT_EQ(Sink().Last(), "El valor es menor que 3000, se asume que el sueldo es en UF.");
    Sink().answers = {vbNo};
    EXPECT_FALSE(Edita(f, 4, kSuHorasSem, "46"));
    ASSERT_TRUE(Edita(f, 4, kSuZona, "(no aplica)"));
    EXPECT_EQ(g->TextMatrix(4, kSuIdZona), "-1");
    // A stored row: the employee cannot change; an edit marks it.
    EXPECT_FALSE(Edita(f, 2, kSuEmpleado, "Castro Díaz, Carla"));
    EXPECT_EQ(Sink().Last(),
              "No puede cambiar el empleado de un dato ya generado, elimínelo y agregue el nuevo empleado.");
    ASSERT_TRUE(Edita(f, 2, kSuColac, "45000"));
    EXPECT_EQ(g->TextMatrix(2, kSuColac), "45.000");
    EXPECT_EQ(g->TextMatrix(2, kSuEstado), "U");
    // Toggles before June 2021 do not exist; April 2024 has them.
    int32_t kind = 0;
    f.Grid_BeforeEdit(2, kSuAfpFcs, kind);
    EXPECT_EQ(g->TextMatrix(2, kSuAfpFcs), "Si");
    // The month stays from the first edit on.
    EXPECT_FALSE(Activo(f, "cb_Mes"));
    EXPECT_FALSE(Activo(f, "Cb_CCosto"));
    EXPECT_FALSE(Activo(f, "Bt_Copy"));

    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::TramosAsigFam});
    EXPECT_EQ(Num("SELECT Colac as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) + Mes(kMes)), 45'000);
    EXPECT_EQ(Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(carla) + Mes(kMes)), 25);
    EXPECT_EQ(Num("SELECT AFP_FCS as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) + Mes(kMes)), 1);
    // One notice for the save: Ana's result went, Beto's (not saved) stays.
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("la información de Araya Soto, Ana para Abril 2024"), std::string::npos);
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(beto)), 1);
}

// Every outside source fails as an unreachable server would, and counts
// what it is asked.
class SinRed : public FuenteValoresLegales, public FuenteTramosAF {
public:
    int32_t pedidos = 0;
    double WsParam(const std::string&, int32_t, int32_t) override { return ++pedidos, -7777; }
    int16_t SiiUTM(int32_t, UtmMeses&) override { return ++pedidos, kSiiSinDireccion; }
    int16_t SiiUF(int32_t, UfDias&) override { return ++pedidos, kSiiSinDireccion; }
    int16_t SiiFactores(int32_t, FactoresMes&) override { return ++pedidos, kSiiSinDireccion; }
    bool RentasMin(int32_t, int32_t&, int32_t&, const std::string&) override { return ++pedidos, false; }
    bool TasasAFP(int32_t, std::vector<TasaAfpWeb>&, const std::string&) override { return ++pedidos, false; }
    bool Previred_AsigFam(int32_t, TramosAF&, const std::string&, bool) override { return ++pedidos, false; }
    bool Suseso_AsigFam(int32_t, TramosAF&, const std::string&, bool) override { return ++pedidos, false; }
};

TEST_F(FrmSueldosTest, SinRedYSinLosValoresDelMesAbreALaPrimera) {
    // April lacks its UF, UTM, minimum incomes and family-allowance brackets.
    Exec("DELETE FROM UF WHERE AnoMes=" + std::to_string(kMes));
    Exec("DELETE FROM TramosAsigFam WHERE AnoMes=" + std::to_string(kMes));
    SinRed red;
    SetFuenteValores(&red);
    FuenteTramosAF* tramosAntes = Payroll().fuenteTramosAF;
    Payroll().fuenteTramosAF = &red;
    ServiciosEmpresaRecord& svc = ServiciosEmpresa();
    svc.GetWsParam = [&red](const std::string&, int32_t, int32_t) { return ++red.pedidos, -7777.0; };
    svc.Previred_RentasMin = [&red](int32_t, double&, double&) { return ++red.pedidos, false; };
    svc.Previred_TasasAFP = [&red](int32_t, std::vector<TasaAFPPrevired>&) { return ++red.pedidos, false; };
    svc.GetFeriados = [&red](std::vector<int32_t>&, int32_t, int32_t, bool) { return ++red.pedidos, -1; };
    auto leerAntes = PuertasRed().ReadPage;
    PuertasRed().ReadPage = [&red](const std::string&, const std::string&, int32_t) {
        ++red.pedidos;
        return std::string();
    };
    Sink().Clear();
    {
        FSueldos f;
        // Loaded at once: the month's rows, the grid open for typing.
        EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Abril");
        EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "2 ");
        EXPECT_EQ(G(f)->TextMatrix(2, kSuEmpleado), "Araya Soto, Ana");
        EXPECT_FALSE(Activo(f, "bt_Buscar"));
        EXPECT_TRUE(Activo(f, "bt_Ok"));
        f.show();
        EXPECT_TRUE(f.isVisible());
    }
    // Opening a window fetches nothing, so no failure can stop it or be said.
    EXPECT_EQ(red.pedidos, 0);
    for (const auto& m : Sink().shown)
        for (const char* palabra : {"Internet", "conexión", "servidor", "Server", "Firewall"})
            EXPECT_EQ(m.text.find(palabra), std::string::npos) << m.text;
    SetFuenteValores(nullptr);
    Payroll().fuenteTramosAF = tramosAntes;
    svc = ServiciosEmpresaRecord{};
    PuertasRed().ReadPage = leerAntes;
}

TEST_F(FrmSueldosTest, SueldoNegativoSoloConLosCodigosDelMes) {
    FSueldos f;
    FEd3Grid* g = G(f);
    Sink().Clear();
    EXPECT_FALSE(Edita(f, 2, kSuSueldoBase, "-1.000.000"));
    EXPECT_EQ(Sink().Last(), kMsgSueldoNegativo);
    for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("se asume que el sueldo es en UF"), std::string::npos);
    // The stored salary stays (in its editing form) and nothing is marked.
    EXPECT_EQ(ValDbl(g->TextMatrix(2, kSuSueldoBase)), 333'333);
    EXPECT_EQ(g->TextMatrix(2, kSuEstado), "");
    // -1 and -2 stand for the minimum income and the pension cap.
    ASSERT_TRUE(Edita(f, 2, kSuSueldoBase, "-2"));
    EXPECT_EQ(g->TextMatrix(2, kSuSueldoBase), "-2,00");
}

// A figure typed wrong in a cell is refused: the stored value stays, the
// row is not marked, and no salary in UF is assumed of it.
TEST_F(FrmSueldosTest, UnaCifraMalEscritaSeRechaza) {
    FSueldos f;
    FEd3Grid* g = G(f);
    const struct {
        int32_t col;
        const char* escrito;
    } casos[] = {{kSuSueldoBase, "8500,,7"}, {kSuSueldoBase, "1.2.3,4,5"}, {kSuColac, "12-3"},
                 {kSuHorasExt, "1:3:0,,5"}, {kSuHorasSem, "4,,5"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        const double antes = ValDbl(g->TextMatrix(2, c.col));
        Sink().Clear();
        EXPECT_FALSE(Edita(f, 2, c.col, c.escrito));
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("se asume que el sueldo es en UF"), std::string::npos);
        // What was there stays (in its editing form).
        EXPECT_EQ(ValDbl(g->TextMatrix(2, c.col)), antes);
        EXPECT_EQ(g->TextMatrix(2, kSuEstado), "");
    }
}

TEST_F(FrmSueldosTest, CerrarConFilasEditadasPreguntaSiGrabar) {
    {
        FSueldos f;
        f.show();
        ASSERT_TRUE(Edita(f, 2, kSuColac, "45000"));
        Sink().Clear();
        Sink().answers = {vbCancel};
        Pulsa(f, "bt_Cerrar");
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(G(f)->TextMatrix(2, kSuColac), "45.000");
        Sink().answers = {vbNo};
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(Num("SELECT Colac as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) + Mes(kMes)), 0);
    }
    {
        FSueldos f;
        f.show();
        ASSERT_TRUE(Edita(f, 2, kSuColac, "45000"));
        Sink().Clear();
        Sink().answers = {vbYes};
        f.close();
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(Num("SELECT Colac as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) + Mes(kMes)), 45'000);
    }
    {
        // Nothing edited: it closes without a word.
        FSueldos f;
        f.show();
        Sink().Clear();
        Pulsa(f, "bt_Cerrar");
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

// Shift+A on a salary of 1.000.000: the letter opens nothing and beeps;
// Enter then opens the figure and Enter closes it, 1.000.000 still, and
// that is what "Aceptar" stores.
TEST_F(FrmSueldosTest, UnaLetraRechazadaNoBorraElSueldo) {
    Exec("UPDATE Sueldos SET SueldoBase=1000000 WHERE idEmpl=" + std::to_string(ana) + Mes(kMes));
    FSueldos f;
    f.show();
    FEd3Grid* g = G(f);
    ASSERT_EQ(g->TextMatrix(2, kSuSueldoBase), "1.000.000");
    QApplication::setActiveWindow(&f);
    g->setFocus();
    g->SetRow(2);
    g->SetCol(kSuSueldoBase);
    Sink().Clear();
    QTest::keyClick(g, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(Sink().beeps.size(), 1u);
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_TRUE(g->IsEditing());
    EXPECT_EQ(Utf8(g->TextEditor()->text()), "1000000");
    const auto foto = [&f](const char* nombre) {
        if (const char* dir = std::getenv("QSR_CAPTURAS")) {
            QApplication::processEvents();
            f.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + QString::fromLatin1(nombre));
        }
    };
    foto("FrmSueldos-letra-rechazada.png");
    QTest::keyClick(g->TextEditor(), Qt::Key_Return);
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->TextMatrix(2, kSuSueldoBase), "1.000.000");
    foto("FrmSueldos-letra-rechazada-enter.png");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) + Mes(kMes)), 1'000'000);
}

TEST_F(FrmSueldosTest, OtroMesSinBuscarNoRecibeNadaDeLaGrabacion) {
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES (" + E() + ", 202405, 0, 0)");
    FSueldos f;
    // Another month chosen: the rows stay, the grid takes no input.
    OtroMes(f, 5);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_FALSE(G(f)->CanEdit());
    EXPECT_EQ(G(f)->TextMatrix(2, kSuEmpleado), "Araya Soto, Ana");
    OtroMes(f, 4);
    Pulsa(f, "bt_Buscar");
    ASSERT_TRUE(G(f)->CanEdit());
    ASSERT_TRUE(Edita(f, 2, kSuColac, "12345"));
    // Even when the selector moves behind the edit, "Aceptar" writes April.
    OtroMes(f, 5);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Cuenta("Sueldos", "1=1" + Mes(202405)), 0);
    EXPECT_EQ(Num("SELECT Colac as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) + Mes(kMes)), 12'345);
}

TEST_F(FrmSueldosTest, SinPrivilegioOMesCerradoSoloMira) {
    Payroll().usuario.Privilegios = PrivVerRemu;
    {
        FSueldos f;
        for (const char* b : {"bt_Ok", "Bt_Copy", "bt_Del", "Bt_ModMasiv"}) EXPECT_FALSE(Activo(f, b)) << b;
        for (const char* b : {"bt_Prt", "Bt_CopyExcel", "bt_Cerrar"}) EXPECT_TRUE(Activo(f, b)) << b;
        EXPECT_FALSE(G(f)->CanEdit());
    }
    Payroll().usuario.Privilegios = kPrivSuperusuario;
    Exec("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=" + std::to_string(kMes));
    Sink().Clear();
    Sink().answers = {vbNo};  // do not edit the closed month
    FSueldos f;
    EXPECT_NE(Sink().shown.front().text.find("Este mes ya está cerrado"), std::string::npos);
    for (const char* b : {"bt_Ok", "Bt_Copy", "bt_Del", "Bt_ModMasiv"}) EXPECT_FALSE(Activo(f, b)) << b;
    Sink().Clear();
    EXPECT_FALSE(Edita(f, 2, kSuColac, "1"));
    EXPECT_EQ(Sink().Last(), "No puede modificar sueldos, porque ya han sido utilizados para la emisión de sueldos "
                             "o el período aún no ha sido creado.");
}

TEST_F(FrmSueldosTest, CopiaDelMesAnterior) {
    Payroll().opciones.DiasAdm = 3;
    const std::string antes = Volcado();
    {
        FSueldos f;
        Sink().Clear();
        Sink().answers = {vbCancel};
        Pulsa(f, "Bt_Copy");
        EXPECT_NE(Sink().Last().find("¿Desea reemplazar los sueldos ya ingresados?"), std::string::npos);
        EXPECT_EQ(G(f)->TextMatrix(2, kSuEstado), "");
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_Copy");
        EXPECT_EQ(G(f)->TextMatrix(2, kSuSueldoBase), "500.000");
        EXPECT_EQ(G(f)->TextMatrix(2, kSuEstado), "I");
        EXPECT_EQ(G(f)->TextMatrix(2, kSuDiasLicenc), "3");
        EXPECT_FALSE(Activo(f, "cb_Mes"));
        // "Cancelar" drops the copy once the clerk says not to save it.
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Cerrar");
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Volcado(), antes);
    // With one cost centre chosen the copy is refused.
    const int32_t cc = CCosto("VTA", "Ventas");
    FSueldos f;
    QComboBox* filtro = Ctl<QComboBox>(f, "Cb_CCosto");
    filtro->setCurrentIndex(CbFindData(filtro, cc));
    Pulsa(f, "bt_Buscar");
    Sink().Clear();
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Sink().Last(), "Esta acción sólo se puede realizar al seleccionar '(todos)' en C. Costos.");
    // All, replacing, then saved: the March figures replace April's.
    filtro->setCurrentIndex(CbFindData(filtro, -1));
    Pulsa(f, "bt_Buscar");
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Copy");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Cuenta("Sueldos", "SueldoBase=500000 AND DiasLicenc=3" + Mes(kMes)), 2);
}

TEST_F(FrmSueldosTest, EliminaLaFilaAlAceptar) {
    Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl) VALUES (" + E() + ", " + std::to_string(kMes) + ", " +
         std::to_string(ana) + ")");
    Resumen(ana, kMes);
    FSueldos f;
    G(f)->Select(2, 0, 2, 0);
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Sink().shown.front().text.rfind("Ya se generó la liquidación de \r\nAraya Soto, Ana.", 0), 0u);
    EXPECT_EQ(G(f)->RowHeight(2), 0);
    EXPECT_FALSE(Activo(f, "cb_Ano"));
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(ana) + Mes(kMes)), 0);
    EXPECT_EQ(Cuenta("EmplHist", "idEmpl=" + std::to_string(ana)), 0);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(beto) + Mes(kMes)), 1);
}

TEST_F(FrmSueldosTest, ModificacionMasivaPorSuDialogo) {
    FSueldos f;
    std::string info;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        info = Utf8(Ctl<QLineEdit>(*d, "tx_Info")->text());
        Ctl<QLineEdit>(*d, "Tx_Valor")->setText(QStringLiteral("5"));
        Pulsa(*d, "bt_Ok");
    });
    Sink().Clear();
    Pulsa(f, "Bt_ModMasiv");
    EXPECT_EQ(info, "Abril 2024");
    EXPECT_EQ(G(f)->TextMatrix(2, kSuSueldoBase), "350.000");
    EXPECT_EQ(G(f)->TextMatrix(3, kSuSueldoBase), "-1,00");
    EXPECT_EQ(G(f)->TextMatrix(2, kSuEstado), "U");
    EXPECT_EQ(G(f)->TextMatrix(3, kSuEstado), "");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("Bravo Luna, Beto"), std::string::npos);
    EXPECT_FALSE(Activo(f, "cb_Mes"));
    EXPECT_FALSE(Activo(f, "Bt_Copy"));

    // A zero is refused in the dialog; cancelling changes nothing.
    std::string aviso;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        Pulsa(*d, "bt_Ok");
        aviso = Sink().Last();
        Pulsa(*d, "bt_Cancel");
    });
    Pulsa(f, "Bt_ModMasiv");
    EXPECT_EQ(aviso, "Ingrese un valor distinto de cero.");
    EXPECT_EQ(G(f)->TextMatrix(2, kSuSueldoBase), "350.000");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) + Mes(kMes)), 350'000);
}

TEST(FrmModMasivTest, LaClaseVigenteAlAceptarDecideComoSeLeeElValor) {
    struct Paso {
        const char* valor;
        int32_t tipoFinal;
        bool centros;
    };
    const Paso pasos[] = {{"5", 2, false}, {"5", 1, false}, {"", 1, true}};
    const double esperado[] = {5, 0.05, 0};
    for (size_t i = 0; i < 3; ++i) {
        const Paso& p = pasos[i];
        QTimer::singleShot(0, [&p] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(Utf8(Ctl<QLineEdit>(*d, "tx_Info")->text()), "Marzo 2021");
            auto* tipo = Ctl<QComboBox>(*d, "cb_Tipo");
            tipo->setCurrentIndex(p.tipoFinal == 1 ? 1 : 0);  // the other kind first
            Ctl<QLineEdit>(*d, "Tx_Valor")->setText(QStr(p.valor));
            tipo->setCurrentIndex(CbFindData(tipo, p.tipoFinal));
            if (p.centros) Ctl<QAbstractButton>(*d, "op_Mod_1")->click();
            Pulsa(*d, "bt_Ok");
        });
        int16_t campo = 0, tipo = 0;
        double valor = 0;
        EXPECT_EQ(FrmModMasiv::ModMasiv(nullptr, 202103, campo, tipo, valor), 1) << i;
        EXPECT_EQ(campo, p.centros ? 4 : 1) << i;
        if (!p.centros) {
            EXPECT_EQ(tipo, p.tipoFinal) << i;
            EXPECT_DOUBLE_EQ(valor, esperado[i]) << i;
        }
    }
}

// A value that is no number is refused when the box is left (and kept as
// typed when the box is entered again) and when "Aceptar" is pressed with
// the focus still in the box; the number typed over it is taken.
TEST(FrmModMasivTest, UnValorQueNoEsNumeroSeRechaza) {
    QTimer::singleShot(0, [] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        QLineEdit* caja = Ctl<QLineEdit>(*d, "Tx_Valor");
        EscribeEnCaja(*d, caja, "5,,5");
        Sink().Clear();
        Ctl<QComboBox>(*d, "cb_Tipo")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        caja->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Utf8(caja->text()), "5,,5");

        Sink().Clear();
        Pulsa(*d, "bt_Ok");
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Utf8(caja->text()), "5,,5");
        EXPECT_EQ(d->focusWidget(), caja);

        EscribeEnCaja(*d, caja, "5");
        Pulsa(*d, "bt_Ok");
    });
    int16_t campo = 0, tipo = 0;
    double valor = 0;
    ASSERT_EQ(FrmModMasiv::ModMasiv(nullptr, 202103, campo, tipo, valor), 1);
    EXPECT_EQ(campo, 1);
    EXPECT_EQ(tipo, 1);
    EXPECT_DOUBLE_EQ(valor, 0.05);  // 5% of the base salary
}

TEST_F(FrmSueldosTest, CopiaParaPlanillaSinColumnasOcultas) {
    FSueldos f;
    Pulsa(f, "Bt_CopyExcel");
    ASSERT_FALSE(copiado.empty());
    EXPECT_EQ(copiado.rfind("Detalle de Sueldos - Comercial los Robles Ltda.\r\nCOMERCIAL LOS ROBLES LTDA.\r\n"
                            "Mes: \tAbril 2024\r\nC. Costo: \t(todos)\r\n",
                            0),
              0u);
    EXPECT_NE(copiado.find("Araya Soto, Ana\t12.345.678-5\t"), std::string::npos);
    EXPECT_EQ(copiado.find("Cant. Otras"), std::string::npos);
    EXPECT_EQ(copiado.find("Valor Otras"), std::string::npos);
}

// The width and height of a PNG file's picture.
std::pair<uint32_t, uint32_t> TamanoPng(const std::filesystem::path& png) {
    const std::string b = ReadFileBytes(png);
    if (b.size() < 24) return {0, 0};
    auto be = [&b](size_t i) {
        return (uint32_t(uint8_t(b[i])) << 24) | (uint32_t(uint8_t(b[i + 1])) << 16) |
               (uint32_t(uint8_t(b[i + 2])) << 8) | uint32_t(uint8_t(b[i + 3]));
    };
    return {be(16), be(20)};
}

TEST_F(FrmSueldosTest, ImprimeApaisadoSinColumnasOcultas) {
    const std::filesystem::path pdf = dir_ / "sueldos.pdf";
    SetPrintDialogHook([&pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf.string()));
        p.setPageOrientation(QPageLayout::Portrait);
        return int(QDialog::Accepted);
    });
    FSueldos f;
    Sink().Clear();
    Sink().answers = {vbYes, vbYes};  // wider than the page: on with the name repeated
    Pulsa(f, "bt_Prt");
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("Detalle de Sueldos - Comercial los Robles Ltda."), std::string::npos) << texto;
    EXPECT_NE(texto.find("Abril 2024"), std::string::npos);
    EXPECT_NE(texto.find("Araya Soto, Ana"), std::string::npos);
    EXPECT_NE(texto.find("333.333"), std::string::npos);
    EXPECT_EQ(texto.find("Cant. Otras"), std::string::npos);
    EXPECT_EQ(texto.find("Valor Otras"), std::string::npos);
    // Landscape pages; the printer is back to portrait afterwards.
    ExecCmd(std::vector<std::string>{"pdftoppm", "-png", "-r", "20", "-f", "1", "-l", "1", pdf.string(),
                                     (dir_ / "pagina").string()},
            0, -1, 0);
    std::filesystem::path png;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
        if (e.path().extension() == ".png") png = e.path();
    ASSERT_FALSE(png.empty());
    const auto [ancho, alto] = TamanoPng(png);
    EXPECT_GT(ancho, alto);
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    if (const char* dir = std::getenv("QSR_CAPTURAS")) {
        std::error_code ec;
        std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "FrmSueldos.pdf",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }

    // An empty month prints nothing and opens no dialog.
    int dialogos = 0;
    SetPrintDialogHook([&dialogos](QPrinter&, bool) {
        ++dialogos;
        return int(QDialog::Rejected);
    });
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES (" + E() + ", 202405, 0, 0)");
    OtroMes(f, 5);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "0 ");
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(dialogos, 0);
}

TEST_F(FrmSueldosTest, ElMenuAbreLaVentana) {
    RegistraVentanasMensual();
    const MenuDef* d = BuscaMenuDef("MD_Sueldo", -1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->destino, "FrmSueldos");
    EXPECT_TRUE(HayVentana("FrmSueldos"));
}

}  // namespace
}  // namespace qsr::test
