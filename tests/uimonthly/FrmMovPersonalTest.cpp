// The personnel movements window driven as a clerk would: the private roll
// hidden without the right, a deleted termination taking its legal cause in
// the same transaction, a closed month refusing the delete, rows of the
// leave window not edited here, dates proposed for the month, the Law
// 21.227 file read through the file chooser (CR LF and LF), the termination
// cause window, and the picture for review.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/Env.h"
#include "common/Fechas.h"
#include "monthly/AhorrosFixture.h"
#include "monthly/MovPersonalMes.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/DlgHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmMovPersonal.h"

namespace qsr::test {
namespace {

// Builds a 2024 date with the month defaulting to April, so Fecha(30) is 30 April 2024 and
// Fecha(4, 3) is 4 March 2024.
int32_t Fecha(int32_t d, int32_t m = 4) { return FechaYMD(2024, m, d); }

// Answers the Open box with one path and keeps what it was asked.
class Elector : public FileChooser {
public:
    std::string respuesta;
    // Keeps the last request. It stays default-constructed when Elige is never called, and the
    // March 2020 case below checks that through its empty DialogTitle.
    OpenDlgInfo pedido;
    std::string Elige(QWidget*, const OpenDlgInfo& info) override {
        pedido = info;
        return respuesta;
    }
};

class FrmMovPersonalTest : public AhorrosTest {
protected:
    // Clears the file chooser and the FrmCausalFin opener before the base teardown, so a hook
    // pointing at a test's locals, such as the Elector or the lambda's captures, does not outlive
    // that test.
    void TearDown() override {
        SetFileChooser(nullptr);
        SetAbreVentana("FrmCausalFin.FEdit", AbreVentanaArgsFn());
        AhorrosTest::TearDown();
    }
    // Ties a termination-cause row to a movement, always for April (kAbril).
    void Causa(int32_t idEmpl, int32_t idMov) {
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, AnoMes) VALUES (" + Emp() + ", " +
             std::to_string(idEmpl) + ", " + std::to_string(idMov) + ", " + std::to_string(kAbril) + ")");
    }
};

TEST_F(FrmMovPersonalTest, SinRolPrivadoYRetiroBorradoConSuCausal) {
    const int32_t retiro = Movimiento(juan, kAbril, 2, Fecha(30), Fecha(30));
    Causa(juan, retiro);
    Movimiento(privado, kAbril, 1, Fecha(1), 0);
    SinRolPrivado();
    // Opened on 15 April; the grid has two fixed rows, so row 2 is the first movement.
    FrmMovPersonal f(nullptr, 0, Fecha(15));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(g->TextMatrix(2, kMpTipo), "Retiro");
    EXPECT_EQ(g->TextMatrix(2, kMpDesde), "30/04/2024");
    EXPECT_TRUE(g->TextMatrix(3, 0).empty());  // Carla is on the private roll
    EXPECT_EQ(g->ColList(0)->findText(QStringLiteral("Reservada Díaz, Carla")), -1);
    g->SetRow(2);
    // Queues the Yes that answers the delete confirmation.
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    // The delete only marks the row "D"; nothing reaches the database until bt_Ok.
    ASSERT_EQ(g->TextMatrix(2, kMpEstado), "D");
    // With CausaFiniq's DELETE made to fail, the save gives 2 and rolls back the movement's delete
    // too, so both rows and Juan's April summary remain.
    Falla("CausaFiniq", "DELETE");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_EQ(Cuenta("MovPersonal", "idMovPersonal=" + std::to_string(retiro)), 1);
    EXPECT_EQ(Cuenta("CausaFiniq", "idMovPersonal=" + std::to_string(retiro)), 1);
    EXPECT_TRUE(HayResumen(juan, kAbril));
    Exec("DROP TRIGGER falla_CausaFiniq");
    // With the trigger dropped, the same pending delete saves: the movement, its cause and the
    // summary go, while Carla's movement stays.
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Cuenta("MovPersonal", "idMovPersonal=" + std::to_string(retiro)), 0);
    EXPECT_EQ(Cuenta("CausaFiniq", "1=1"), 0);
    EXPECT_EQ(Cuenta("MovPersonal", "1=1"), 1);  // Carla's stays
    EXPECT_FALSE(HayResumen(juan, kAbril));
}

TEST_F(FrmMovPersonalTest, MesCerradoNoBorraYLicenciasNoSeEditan) {
    Movimiento(juan, kMarzo, 1, Fecha(4, 3), 0);
    // Takes only PrivMesCerrado away from the superuser. March then opens with every editing
    // button disabled and no cell that opens.
    Payroll().usuario.Privilegios = kPrivSuperusuario & ~PrivMesCerrado;
    {
        FrmMovPersonal f(nullptr, 0, Fecha(1, 3));
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        EXPECT_EQ(g->TextMatrix(2, kMpTipo), "Contratación a plazo indefinido");
        for (const char* b : {"bt_Del", "bt_Ok", "bt_Causal", "bt_Imp21227"})
            EXPECT_FALSE(Ctl<QPushButton>(f, b)->isEnabled()) << b;
        EXPECT_FALSE(AbreCelda(g, 2, kMpHasta));
    }
    Payroll().usuario.Privilegios = kPrivSuperusuario;
    // This TipoMov 3 movement, 2 to 5 April, cannot be edited here; its Hasta cell refuses with
    // the message pointing to the Licencias window.
    Movimiento(juan, kAbril, 3, Fecha(2), Fecha(5));
    FrmMovPersonal f(nullptr, 0, Fecha(15));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_FALSE(AbreCelda(g, 2, kMpHasta));
    EXPECT_EQ(Sink().Last(), "Debe usar la ventana de Licencias para modificar estos datos.");
    // A new row: the empty dates get the month's first and last day.
    ASSERT_TRUE(Elige(g, 3, kMpEmpleado, ana));
    ASSERT_TRUE(Elige(g, 3, kMpTipo, 7));
    // Opening Desde on the new row fills the text 01/04/2024 and the hidden kMpDiaDesde column
    // with the numeric date of 1 April.
    EXPECT_FALSE(AbreCelda(g, 3, kMpDesde));
    EXPECT_EQ(g->TextMatrix(3, kMpDesde), "01/04/2024");
    EXPECT_EQ(g->TextMatrix(3, kMpDiaDesde), std::to_string(Fecha(1)));
    // A short form such as "3-4-24" is accepted and rewritten as 03/04/2024.
    ASSERT_TRUE(Escribe(g, 3, kMpDesde, "3-4-24"));
    EXPECT_EQ(g->TextMatrix(3, kMpDesde), "03/04/2024");
    // An impossible date is refused and the cell keeps the date it held.
    for (const char* imposible : {"31/02/2024", "3/13/2024"}) {
        Sink().Clear();
        ASSERT_TRUE(Escribe(g, 3, kMpDesde, imposible));
        EXPECT_EQ(Sink().Last(), "Fecha inválida.") << imposible;
        EXPECT_EQ(g->TextMatrix(3, kMpDesde), "03/04/2024") << imposible;
        EXPECT_EQ(g->TextMatrix(3, kMpDiaDesde), std::to_string(Fecha(3))) << imposible;
    }
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    // The fixed-term contract without an end is warned about and saved.
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_NE(Sink().shown[0].text.find("Los Contratos a Plazo Fijo deberían tener fecha de término"),
              std::string::npos);
    // What is stored is the numeric date in kMpDiaDesde, so Desde equals Fecha(3).
    EXPECT_EQ(Num("SELECT Desde as N FROM MovPersonal WHERE TipoMov=7"), Fecha(3));
}

TEST_F(FrmMovPersonalTest, ImportaLaLey21227ConCrLfOLf) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qsr_l21227";
    std::filesystem::create_directories(dir);
    // The company RUT names the folder of the proposed file:
    // WorkDir/Import/76123456/L21227_202404.txt for April 2024.
    EmpresaActual.Rut = 76123456;
    for (const char* fin : {"\r\n", "\n"}) {
        // Each pass starts from an empty MovPersonal, so rows from the CR LF pass do not count in
        // the LF pass.
        Exec("DELETE FROM MovPersonal");
        const std::string archivo = (dir / "movimientos.txt").string();
        {
            // Binary mode writes the line ending exactly as given, so the CR LF pass really has CR
            // LF.
            std::ofstream o(archivo, std::ios::binary);
            o << "# Ley 21.227" << fin << "12.345.678-5\t13\t1\t15\t0\t500000\t100\t1.5\t350000" << fin
              << "9.876.543-3\t15\t01/04/2024\t30\t50\t10000" << fin << "9.876.543-3\t15\t1\t30\t20\t10.000" << fin;
        }
        Elector elector;
        elector.respuesta = archivo;
        SetFileChooser(&elector);
        FrmMovPersonal f(nullptr, 0, Fecha(15));
        Sink().Clear();
        Pulsa(f, "bt_Imp21227");
        EXPECT_EQ(elector.pedido.DialogTitle, "Datos para Ley 21.227");
        EXPECT_EQ(elector.pedido.FileName, QelEnv.WorkDir + "/Import/76123456/L21227_202404.txt");
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), "Línea 4: el valor '10.000' de la columna 6 no es un número.");
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        EXPECT_EQ(g->TextMatrix(2, kMpEmpleado), "Pérez Soto, Juan");
        EXPECT_EQ(g->TextMatrix(2, kMpEstado), "I");
        EXPECT_EQ(g->TextMatrix(2, kMpImponible), "500.000");
        EXPECT_EQ(g->TextMatrix(3, kMpTipo), "Reducción de jornada laboral, Ley 21227");
        EXPECT_EQ(g->TextMatrix(3, kMpHasta), "30/04/2024");
        EXPECT_TRUE(g->TextMatrix(4, kMpEmpleado).empty());
        Pulsa(f, "bt_Ok");
        ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
        EXPECT_EQ(Num("SELECT PagoAFC21227 as N FROM MovPersonal WHERE TipoMov=13"), 350000);
        EXPECT_DOUBLE_EQ(Num("SELECT PRenta21227 as N FROM MovPersonal WHERE TipoMov=13"), 1);
        EXPECT_NEAR(Num("SELECT PlanUF21227 as N FROM MovPersonal WHERE TipoMov=13"), 1.5, 1e-6);
        // The 50 of the file is stored as 0.5.
        EXPECT_NEAR(Num("SELECT Reduc21227 as N FROM MovPersonal WHERE TipoMov=15"), 0.5, 1e-6);
        EXPECT_EQ(Num("SELECT ImponPactado as N FROM MovPersonal WHERE TipoMov=15"), 10000);
        EXPECT_EQ(Num("SELECT Hasta as N FROM MovPersonal WHERE TipoMov=15"), Fecha(30));
    }
    std::filesystem::remove_all(dir);
    // No Law 21.227 movements before April 2020: refused before the file.
    Elector elector;
    SetFileChooser(&elector);
    MesEmpresa(202003);
    // March 2020 is before April 2020, so the import refuses before the chooser is asked, and
    // pedido stays empty.
    FrmMovPersonal f(nullptr, 0, FechaYMD(2020, 3, 1));
    Pulsa(f, "bt_Imp21227");
    EXPECT_TRUE(elector.pedido.DialogTitle.empty());
    EXPECT_EQ(Sink().Last(),
              "Los movimientos de la Ley 21.227 rigen desde Abril de 2020; no se pueden importar para Marzo de 2020.");
}

TEST_F(FrmMovPersonalTest, CausalDeTerminoYFoto) {
    ArgsVentana pedido;
    int32_t veces = 0;
    // Replaces the cause window: it records the arguments and the number of openings, and returns
    // 2.
    SetAbreVentana("FrmCausalFin.FEdit", [&](QWidget*, const ArgsVentana& a) {
        pedido = a;
        ++veces;
        return 2;
    });
    Movimiento(juan, kAbril, 2, Fecha(30), Fecha(30));
    Movimiento(ana, kAbril, 15, Fecha(1), Fecha(30));
    // Shows the display formats: Reduc21227 0.3 appears as "30", ImponPactado as "450.000", and
    // PlanUF21227 1.25 as "1,2500".
    Exec("UPDATE MovPersonal SET Reduc21227=0.3, ImponPactado=450000, PlanUF21227=1.25 WHERE TipoMov=15");
    FrmMovPersonal f(nullptr, 0, Fecha(15));
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(3, kMpReduc), "30");
    EXPECT_EQ(g->TextMatrix(3, kMpImponible), "450.000");
    EXPECT_EQ(g->TextMatrix(3, kMpPlanUF), "1,2500");
    g->SetRow(3);
    // Row 3 is Ana's TipoMov 15 movement, so the cause window is refused; row 2, Juan's
    // termination, opens it once.
    Pulsa(f, "bt_Causal");
    EXPECT_EQ(Sink().Last(), "Debe seleccionar un movimiento de tipo Finiquito/ Retiro.");
    g->SetRow(2);
    Pulsa(f, "bt_Causal");
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(pedido.idEmpl, juan);
    EXPECT_EQ(pedido.anoMes, kAbril);
    // Shown and processed before the grab so the window is painted; the picture is saved only when
    // QSR_CAPTURAS is set.
    f.show();
    QApplication::processEvents();
    const QPixmap foto = f.grab();
    ASSERT_FALSE(foto.isNull());
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        EXPECT_TRUE(foto.save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmMovPersonal.png")));
    }
    // With changes pending the grid is saved first, and the window closes.
    ASSERT_TRUE(Escribe(g, 3, kMpPlanUF, "2"));
    g->SetRow(2);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Causal");
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(veces, 2);
    EXPECT_NEAR(Num("SELECT PlanUF21227 as N FROM MovPersonal WHERE TipoMov=15"), 2, 1e-6);
}

}  // namespace
}  // namespace qsr::test
