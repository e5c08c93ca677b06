// Pictures of the employee windows for review, not compared: each tab of the
// employee record and the two lists, written as PNG files into the folder
// that QSR_CAPTURAS names (skipped without it).  Run under Xvfb with the
// xcb platform to see the real widgets:
//   QSR_CAPTURAS=/tmp/capturas QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./qsr_test_uiemployees --gtest_filter='Capturas*'
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPixmap>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>

#include "employees/EmpleadosFixture.h"
#include "employees/FiniquitoFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/employees/FrmCausalFin.h"
#include "ui/employees/FrmCertificados.h"
#include "ui/employees/FrmEmpleado.h"
#include "ui/employees/FrmFiniquitados.h"
#include "ui/employees/FrmFiniquito.h"
#include "ui/employees/FrmListaEmpl.h"
#include "ui/employees/FrmVacaProp.h"

namespace qsr::test {
namespace {

class CapturasTest : public EmpleadosTest {};

void Guarda(QWidget& w, const std::filesystem::path& archivo) {
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QStr(archivo.string())));
}

TEST_F(CapturasTest, VentanasDeEmpleados) {
    const char* dir = std::getenv("QSR_CAPTURAS");
    if (!dir) GTEST_SKIP() << "QSR_CAPTURAS no indica una carpeta";
    std::filesystem::create_directories(dir);
    DatosEmpleado d = Juan();
    d.Codigo = "A1";
    d.Tel = "+56 2 2345 6789";
    d.email = "juan.perez@correo.cl";
    d.Direc = "Av. Libertador Bernardo O'Higgins";
    d.DirecNro = "1449";
    d.CodRegion = 13;
    d.CodCiudad = 131;
    d.CodComuna = 13123;
    d.Obs = "Turno de mañana";
    d.TasaIndemTE = 0.0411;
    const int32_t id = Graba(d);
    const char* nombres[][3] = {{"Ana", "Ñúñez", "Lagos"}, {"Pedro", "Soto", "Rojas"}, {"Eva", "Zapata", "Vera"},
                                {"Luis", "González", "Muñoz"}, {"María José", "Fernández", "Díaz"}};
    int32_t rut = 7654321;
    for (const auto& n : nombres) {
        DatosEmpleado e = Juan();
        e.Rut = rut;
        rut -= 1111111;
        e.Nombres = n[0];
        e.ApPaterno = n[1];
        e.ApMaterno = n[2];
        Graba(e);
    }

    FrmEmpleado f(nullptr, FrmEmpleado::kEditar, id);
    auto* tabs = Ctl<QTabWidget>(f, "Tab_Empl");
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        Guarda(f, std::filesystem::path(dir) / ("FrmEmpleado_tab" + std::to_string(t) + ".png"));
    }
    f.hide();
    FrmListaEmpl l;
    Guarda(l, std::filesystem::path(dir) / "FrmListaEmpl.png");
    l.hide();
    FrmCertificados c;
    Guarda(c, std::filesystem::path(dir) / "FrmCertificados.png");
}

class CapturasFiniquitoTest : public FiniquitoTest {};

// The proposal after a correction (bold, label shown), the causes grid, the
// month's list and the vacation view.
TEST_F(CapturasFiniquitoTest, VentanasDeTerminaciones) {
    const char* dir = std::getenv("QSR_CAPTURAS");
    if (!dir) GTEST_SKIP() << "QSR_CAPTURAS no indica una carpeta";
    std::filesystem::create_directories(dir);
    Causa(kCausalNecesidades, Dia(2021, 9, 1));
    FrmFiniquito f(nullptr, idEmpl);
    auto* ck = Ctl<QCheckBox>(f, "ck_Variable");
    ck->click();
    ck->click();
    Pulsa(f, "bt_Calc");
    const int32_t r = f.RowOfCode(kFqColac);
    std::string t = "35000";
    f.Grid_AfterEdit(r, FrmFiniquito::kColValor, t);
    Ctl<FEd3Grid>(f, "Grid")->SetTextMatrix(r, FrmFiniquito::kColValor, t);
    Guarda(f, std::filesystem::path(dir) / "FrmFiniquito.png");
    f.hide();

    // A second termination movement without a cause yet.
    Exec("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (" + Emp() + ", " + Id() +
         ", 201812, 2, " + std::to_string(Dia(2018, 12, 31)) + ", " + std::to_string(Dia(2018, 12, 31)) + ")");
    FrmCausalFin c(nullptr, kRetiro, idEmpl);
    Guarda(c, std::filesystem::path(dir) / "FrmCausalFin.png");
    c.hide();

    Exec("UPDATE Resumen SET AnoMes=202405 WHERE AnoMes=202111");
    Exec("UPDATE Empleados SET FTermino=" + std::to_string(Dia(2024, 5, 20)) + " WHERE idEmpl=" + Id());
    FrmFiniquitados l;
    Ctl<QCheckBox>(l, "Ck_Contrat")->setChecked(true);
    Pulsa(l, "bt_Buscar");
    Guarda(l, std::filesystem::path(dir) / "FrmFiniquitados.png");
    l.hide();

    FrmVacaProp v(nullptr, idEmpl, Dia(2021, 9, 15));
    Guarda(v, std::filesystem::path(dir) / "FrmVacaProp.png");
}

}  // namespace
}  // namespace qsr::test
