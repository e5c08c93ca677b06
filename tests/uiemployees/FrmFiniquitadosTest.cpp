// The list of the month's terminated and hired employees and the
// proportional vacation view, driven as a clerk would: the list waits for
// "Buscar", goes stale with its filters, opens nothing for a hired-only
// row, copies and prints (to PDF, read back with pdftotext); the vacation
// view of 2 years and 6 months, its balance labels, and an unknown id.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "common/MailLink.h"
#include "employees/EmpleadosFixture.h"
#include "employees/Finiquitados.h"
#include "employees/MovPersonal.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "ui/employees/FrmFiniquitados.h"
#include "ui/employees/FrmVacaProp.h"
#include "ui/employees/RegistroEmpleados.h"
#include "print/PdfText.h"

namespace qsr::test {
namespace {

class FrmFiniquitadosTest : public EmpleadosTest {
protected:
    void SetUp() override {
        EmpleadosTest::SetUp();
        ana = Alta(11111111, "Ana", "Araya", Dia(2024, 5, 6), Dia(2024, 5, 28));
        beto = Alta(22222222, "Beto", "Bravo", Dia(2020, 1, 2), Dia(2024, 5, 31));
        carla = Alta(33333333, "Carla", "Castro", Dia(2024, 5, 2), 0);
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes, Finiquito)"
             " SELECT idEmpresa, idEmpl, idMovPersonal, 0, 19, AnoMes, 1500000 FROM MovPersonal WHERE TipoMov=2"
             " And idEmpl=" + std::to_string(beto));
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        EmpleadosTest::TearDown();
    }
    int32_t Alta(int32_t rut, const char* nombre, const char* paterno, int32_t ingreso, int32_t termino) {
        DatosEmpleado d = Juan();
        d.Rut = rut;
        d.Nombres = nombre;
        d.ApPaterno = paterno;
        d.FIngreso = ingreso;
        d.FTermino = termino;
        const int32_t id = Graba(d);
        if (termino > 0) RegMovPersonal(Payroll(), id, kMovRetiro, termino, termino);
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (" + Emp() + ", " +
             std::to_string(kMes) + ", " + std::to_string(id) + ", 750000)");
        return id;
    }
    static bool Activo(const QWidget& f, const char* b) { return Ctl<QPushButton>(f, b)->isEnabled(); }
    static int32_t Fila(const QWidget& f, int32_t id) {
        FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
        for (int32_t r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, kFdId) == std::to_string(id)) return r;
        return -1;
    }

    std::string copiado;
    int32_t ana = 0, beto = 0, carla = 0;
};

TEST_F(FrmFiniquitadosTest, EsperaBuscarYSeDesactualizaConLosFiltros) {
    FrmFiniquitados f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Lista de Empleados Finiquitados o Contratados del mes");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Mayo");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2024");
    EXPECT_TRUE(Ctl<QCheckBox>(f, "Ck_Finiq")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>(f, "Ck_Contrat")->isChecked());
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "bt_Finiquito"));
    EXPECT_FALSE(Activo(f, "bt_Prt"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(Fila(f, beto), -1);

    Ctl<QCheckBox>(f, "Ck_Finiq")->setChecked(false);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Sink().Last(), "Debe seleccionar Contratados o Finiquitados.");

    Ctl<QCheckBox>(f, "Ck_Finiq")->setChecked(true);
    Ctl<QCheckBox>(f, "Ck_Contrat")->setChecked(true);
    Pulsa(f, "bt_Buscar");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_N")->text()), "3");
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(Fila(f, beto), kFdCausal), "Art. 161 Inciso Segundo: Desahucio Escrito del Empleador");
    EXPECT_EQ(g->TextMatrix(Fila(f, beto), kFdFiniquito), "1.500.000");

    // A hired-only row opens no proposal.
    g->SetRow(Fila(f, carla));
    Sink().Clear();
    Pulsa(f, "bt_Finiquito");
    EXPECT_EQ(Sink().beeps, (std::vector<int32_t>{vbExclamation}));
    EXPECT_TRUE(Sink().shown.empty());

    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.rfind("Lista de Empleados Finiquitados o Contratados del mes\r\nMes: Mayo 2024\r\n"
                            "RUT\tNombre\tIngreso\tTérmino\tLíquido\tCausal Finiquito\tFiniquito\t\r\n",
                            0),
              0u)
        << copiado;

    // Another month: stale; nothing prints, copies or opens.
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(0);
    for (const char* b : {"bt_Prt", "Bt_CopyExcel", "bt_Finiquito"}) EXPECT_FALSE(Activo(f, b)) << b;
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_N")->text()), "0");
}

TEST_F(FrmFiniquitadosTest, ImprimeLaListaEnPdf) {
    const std::string pdf = (dir_ / "finiquitados.pdf").string();
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        p.setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    PrtEncabEmpresa();
    FrmFiniquitados f;
    // Nothing listed yet: only the beep.
    Pulsa(f, "bt_Prt");
    Ctl<QCheckBox>(f, "Ck_Contrat")->setChecked(true);
    Pulsa(f, "bt_Buscar");
    Sink().Clear();
    Pulsa(f, "bt_Prt");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_TRUE(Sink().beeps.empty());
    const std::string texto = PdfText(pdf);
    for (const char* s : {"Lista de Empleados Finiquitados o Contratados del mes",
                          "Contratados y Finiquitados - Mes: Mayo 2024", "Comercial Andes Ltda.", "Bravo Soto, Beto",
                          "22.222.222-2", "1.500.000"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // Kept for review with the screenshots when a folder is named.
    if (const char* dir = std::getenv("QSR_CAPTURAS"))
        std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "FrmFiniquitados.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST(RegistroTerminaciones, NombresDeLasVentanas) {
    RegistraVentanasEmpleados();
    for (const char* v : {"FrmFiniquitados", "FrmFiniquito.FEdit", "FrmFiniquito.FView", "FrmCausalFin.FEdit",
                          "FrmVacaProp.FView"})
        EXPECT_TRUE(HayVentana(v)) << v;
}

class FrmVacaPropTest : public EmpleadosTest {
protected:
    static std::string T(const QWidget& f, const char* caja) { return Utf8(Ctl<QLineEdit>(f, caja)->text()); }
    static std::string L(const QWidget& f, const char* etiqueta) { return Utf8(Ctl<QLabel>(f, etiqueta)->text()); }
};

// Hired 1 January 2019, last day 1 July 2021: 2 years and 6 months to 30
// June and a day, 15 x (30 + 1/30) / 12 = 37,5417 -> 37,54 days, 38
// working days laid from Friday 2 July 2021 over 16 weekend days and the
// holiday of Friday 16 July to Wednesday 25 August: 55 calendar days less
// the 0,46 rounded up.
TEST_F(FrmVacaPropTest, DosAnosYSeisMeses) {
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2021, 7, 1)) + " AND " +
         std::to_string(Dia(2021, 9, 30)));
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2021, 7, 16)) + ")");
    DatosEmpleado d = Juan();
    d.FIngreso = Dia(2019, 1, 1);
    const int32_t id = Graba(d);
    // The termination date typed in the record, not yet saved.
    FrmVacaProp f(nullptr, id, Dia(2021, 7, 1));
    EXPECT_EQ(Utf8(f.windowTitle()), "Vacaciones Proporcionales");
    EXPECT_EQ(T(f, "tx_FInicio"), "1 Ene 2019");
    EXPECT_EQ(T(f, "tx_FTermino"), "1 Jul 2021");
    EXPECT_EQ(T(f, "tx_nDev"), "37,54");
    EXPECT_EQ(T(f, "tx_nProg"), "0");
    EXPECT_EQ(T(f, "tx_nPrev"), "0");
    EXPECT_EQ(T(f, "tx_nUsados"), "0,00");
    EXPECT_EQ(T(f, "tx_Saldo"), "37,54");
    EXPECT_EQ(L(f, "la_Saldo"), " a favor");
    EXPECT_EQ(T(f, "tx_nPagar"), "54,54");
    EXPECT_EQ(L(f, "la_Fest"), "(Incluye 1 festivos y 16 sáb/dom)");

    // 40 days taken before the system: 2,46 against, nothing to pay.
    Exec("UPDATE Empleados SET VacaUsadas=40 WHERE idEmpl=" + std::to_string(id));
    FrmVacaProp g(nullptr, id, Dia(2021, 7, 1));
    EXPECT_EQ(T(g, "tx_Saldo"), "-2,46");
    EXPECT_EQ(L(g, "la_Saldo"), " en contra");
    EXPECT_EQ(T(g, "tx_nPagar"), "");
    EXPECT_EQ(L(g, "la_Fest"), "");

    // An id without an employee shows nothing at all.
    FrmVacaProp h(nullptr, id + 100, Dia(2021, 7, 1));
    for (const char* c : {"tx_Nombre", "tx_FInicio", "tx_nDev", "tx_Saldo", "tx_nPagar"}) EXPECT_EQ(T(h, c), "") << c;
}

// Hired 1 July 2023, last day 30 June 2024: a year, 15 working days laid
// from Monday 1 July 2024.  With no holiday stored for 2024 only the
// weekends are skipped (1-5, 8-12 and 15-19 July: 19 calendar days), and
// the window says the year has none; with Tuesday 16 July stored, 1-5,
// 8-12, 15, 17-19 and 22 July: 22 days, and no note.
TEST_F(FrmVacaPropTest, AnoSinFeriadosRegistrados) {
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2024, 1, 1)) + " AND " +
         std::to_string(Dia(2024, 12, 31)));
    DatosEmpleado d = Juan();
    d.FIngreso = Dia(2023, 7, 1);
    const int32_t id = Graba(d);
    FrmVacaProp f(nullptr, id, Dia(2024, 6, 30));
    EXPECT_EQ(T(f, "tx_nDev"), "15,00");
    EXPECT_EQ(T(f, "tx_nPagar"), "19,00");
    const QLabel* nota = Ctl<QLabel>(f, "la_SinFest");
    EXPECT_FALSE(nota->isHidden());
    EXPECT_EQ(L(f, "la_SinFest"), "No hay feriados registrados para el año 2024: los días a pagar no descuentan sus "
                                  "festivos. Ingréselos en el calendario de feriados.");

    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 7, 16)) + ")");
    FrmVacaProp g(nullptr, id, Dia(2024, 6, 30));
    EXPECT_EQ(T(g, "tx_nPagar"), "22,00");
    EXPECT_TRUE(Ctl<QLabel>(g, "la_SinFest")->isHidden());
    EXPECT_EQ(L(g, "la_SinFest"), "");
}

}  // namespace
}  // namespace qsr::test
