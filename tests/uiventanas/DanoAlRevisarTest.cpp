// The table a save reads before its transaction goes bad while the clerk
// works: the save's first read (one of its checks, a row it looks up to
// write or ask about) meets the damage before anything is written.  The
// save was on its way all the same: the program's box says that it was
// not stored, and nothing reaches the file.  One case per save.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "costcentres/ArbolCCostos.h"
#include "costcentres/ModCCostosAdv.h"
#include "db/DbEngine.h"
#include "employees/ListaEmpl.h"
#include "hr/AdicEmpl.h"
#include "monthly/AhorrosFixture.h"
#include "services/MailAccount.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"
#include "support/TestSupport.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/costcentres/FrmCCostoAdv.h"
#include "ui/costcentres/FrmNivMaxCCostosAdv.h"
#include "ui/costcentres/FrmTrCCostosAdv.h"
#include "ui/exchange/FrmImpEmpresa.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmPorcAPVC.h"
#include "ui/monthly/FrmPorcAfilVoluntario.h"
#include "ui/monthly/FrmPorcCuenta2.h"
#include "ui/monthly/FrmTiposBono.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmMantUsuario.h"
#include "uimonthly/EdicionGrilla.h"
#include "users/Usuarios.h"

namespace qsr::test {

class DanoAlRevisar;

// One save: how the clerk gets to it and makes it, calling Dana on the
// table its first read meets right before the click that saves.
struct CasoDanoAlRevisar {
    std::string nombre;
    std::string tabla;
    std::function<void(DanoAlRevisar&)> graba;
};

void PrintTo(const CasoDanoAlRevisar& c, std::ostream* os) { *os << c.nombre; }

class DanoAlRevisar : public AhorrosTest, public ::testing::WithParamInterface<CasoDanoAlRevisar> {
public:
    static std::vector<CasoDanoAlRevisar> Casos();

protected:
    void TearDown() override {
        fin_.reset();
        IniCCostosAdv();
        AhorrosTest::TearDown();
    }

    // Every page of the table and of its indexes overwritten with bytes no
    // page of the engine holds, the file closed meanwhile and opened again;
    // the boxes and the program's end are counted from here.
    void Dana(const std::string& tabla) {
        CloseObj(DbSession.Db);
        ASSERT_GT(DanaObjetos(ComPath(), "SELECT name FROM sqlite_master WHERE tbl_name=? COLLATE NOCASE",
                              {DbValue(tabla)}),
                  0u)
            << tabla;
        ASSERT_TRUE(OpenComDb()) << Sink().Last();
        antes_ = Huella(ComPath());
        Sink().Clear();
        fin_.emplace();
    }

    // The cost centres NORTE with NORTE UNO and NORTE DOS under it, two levels.
    void Centros() {
        IniCCostosAdv();
        Exec("UPDATE Empresas SET NivMaxCCostosAdv=2 WHERE IdEmpresa=" + Emp());
        LoadCfgCCostosAdv(Payroll());
        for (const char* c : {"'0100', 1, 'NORTE', ' '", "'0101', 2, 'NORTE UNO', 'N1'", "'0102', 2, 'NORTE DOS', 'N2'"})
            Exec("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nivel, Descripcion, Nombre, Estado) VALUES (" +
                 Emp() + ", 0, " + c + ", 1)");
        Exec("UPDATE CCostosAdv SET idPadre=(SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo='0100') WHERE Nivel=2");
    }

    std::optional<FinContado> fin_;
    HuellaArchivo antes_;
};

namespace {

using Ap = FrmPorcAPVC;
using Cu = FrmPorcCuenta2;
using Vo = FrmPorcAfilVoluntario;
using Tb = FrmTiposBono;

// The employee of a new row of an HR grid, picked from its list by a piece
// of the name shown.
void EligeEmpleadoRrHh(FrmAdicEmpl& f, int32_t fila, const std::string& nombre) {
    int32_t kind = 0;
    f.Grid_BeforeEdit(fila, kAdicNombre, kind);
    ASSERT_EQ(kind, kEditList);
    QComboBox* lista = Ctl<FEd3Grid>(f, "Grid")->ColList(kAdicNombre);
    const int i = lista->findText(QStr(nombre), Qt::MatchContains);
    ASSERT_GE(i, 0) << nombre;
    lista->setCurrentIndex(i);
    std::string texto = Utf8(lista->itemText(i));
    int16_t cancel = 1;
    f.Grid_AfterEdit(fila, kAdicNombre, texto, cancel);
    ASSERT_EQ(cancel, 1) << Sink().Last();
    Ctl<FEd3Grid>(f, "Grid")->SetTextMatrix(fila, kAdicNombre, texto);
}

// The types of bonus with a stored one whose LRE item the clerk changes:
// its open months' payslips are looked for to make them stale.
void TipoBonoCambiado(const std::function<void(FrmTiposBono&)>& graba) {
    FrmTiposBono f;
    ASSERT_TRUE(Elige(Ctl<FEd3Grid>(f, "Grid"), 1, Tb::kColLre, 2104)) << Sink().Last();
    ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, Tb::kColEstado), "U");
    graba(f);
}

}  // namespace

std::vector<CasoDanoAlRevisar> DanoAlRevisar::Casos() {
    using T = DanoAlRevisar;
    const auto id = [](int32_t n) { return std::to_string(n); };
    return {
        // The savings windows' checks read the month's stored rows.
        {"AhorroColectivo", "APVCEmp",
         [](T& t) {
             t.Apvc(t.juan, kMes, t.PrimerApv(), 2, 1000, 1000);
             FrmPorcAPVC f(nullptr, 0, 5, 2024);
             ASSERT_TRUE(Escribe(Ctl<FEd3Grid>(f, "Grid"), 1, Ap::kColValorEmpleado, "2000"));
             t.Dana("APVCEmp");
             Pulsa(f, "bt_Ok");
         }},
        {"Cuenta2", "Cuenta2Emp",
         [](T& t) {
             t.Cuenta2(t.juan, kMes, t.idAfp, 1, 1.5);
             FrmPorcCuenta2 f(nullptr, 0, 5, 2024);
             ASSERT_TRUE(Escribe(Ctl<FEd3Grid>(f, "Grid"), 1, Cu::kColContrato, "C-1"));
             t.Dana("Cuenta2Emp");
             Pulsa(f, "bt_Ok");
         }},
        {"AfiliadoVoluntario", "AfiliadoVoluntario",
         [id](T& t) {
             t.Exec("UPDATE Empleados SET RutAfVol='5555555', NombresAfVol='María', ApPaternoAfVol='Lagos', "
                    "ApMaternoAfVol='Mena', AfVolActivo=1 WHERE idEmpl=" + id(t.juan));
             FrmPorcAfilVoluntario f(nullptr, 0, 5, 2024);
             auto* g = Ctl<FEd3Grid>(f, "Grid");
             ASSERT_TRUE(Elige(g, 1, Vo::kColEmpleado, t.juan));
             ASSERT_TRUE(Elige(g, 1, Vo::kColAfp, t.idAfp));
             ASSERT_TRUE(Elige(g, 1, Vo::kColTipo, 1));
             ASSERT_TRUE(Escribe(g, 1, Vo::kColCapital, "5"));
             t.Dana("AfiliadoVoluntario");
             Pulsa(f, "bt_Ok");
         }},
        // The monthly entry frame's save, through "Aceptar" and alone.
        {"TiposDeBono", "BonosAdm",
         [](T& t) {
             t.BonoAdm(t.juan, kMes, t.TipoBono("C1", "Colación extra"), 1000);
             TipoBonoCambiado([&t](FrmTiposBono& f) {
                 t.Dana("BonosAdm");
                 Pulsa(f, "bt_Ok");
             });
         }},
        {"TiposDeBonoSinRevision", "BonosAdm",
         [](T& t) {
             t.BonoAdm(t.juan, kMes, t.TipoBono("C1", "Colación extra"), 1000);
             TipoBonoCambiado([&t](FrmTiposBono& f) {
                 t.Dana("BonosAdm");
                 f.SaveGrid();
             });
         }},
        // The salary card with the Covid insurance: its last payment is read.
        {"FichaSueldo", "Resumen",
         [](T& t) {
             t.Ficha(t.juan, kMes, 500000);
             FrmFichaSueldo f(nullptr, t.juan);
             Pulsa(f, "bt_Buscar");
             Ctl<QCheckBox>(f, "ck_SegCovid")->setChecked(true);
             Ctl<QLineEdit>(f, "Tx_SueldoBase")->setText(QStringLiteral("520.000"));
             SetDataChanged(Ctl<QLineEdit>(f, "Tx_SueldoBase"), true);
             t.Dana("Resumen");
             Pulsa(f, "bt_Ok");
         }},
        // An HR grid: an employee added is looked for among the stored rows.
        {"AdicionalesRrHh", "RH_AdicEmpl",
         [id](T& t) {
             t.Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil, NroCalzado, Alergico, PersonalDestacado)"
                    " VALUES (" + id(t.juan) + ", " + t.Emp() + ", 1, 40, 0, 0)");
             FrmAdicEmpl f(nullptr, 0);
             const int32_t fila = Ctl<FEd3Grid>(f, "Grid")->FixedRows() + 1;
             ASSERT_NO_FATAL_FAILURE(EligeEmpleadoRrHh(f, fila, "Vera Lagos"));
             ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(fila, kAdicEstado), "I");
             t.Dana("RH_AdicEmpl");
             Pulsa(f, "bt_Ok");
         }},
        // The advanced cost centres: a new one with a short name, a removal
        // and the maximum level.
        {"NuevoCCosto", "CCostosAdv",
         [](T& t) {
             t.Centros();
             RegCCostoAdv r;
             r.Codigo = "*";
             r.Nivel = 1;
             FrmCCostoAdv e(nullptr, 1, r);
             Ctl<QLineEdit>(e, "Tx_Descripcion")->setText(QStringLiteral("SUR"));
             Ctl<QLineEdit>(e, "Tx_NombreCorto")->setText(QStringLiteral("S"));
             t.Dana("CCostosAdv");
             Pulsa(e, "bt_Ok");
         }},
        {"EliminaCCosto", "CCostosAdv",
         [](T& t) {
             t.Centros();
             FrmTrCCostosAdv f(nullptr, FrmTrCCostosAdv::kEditor, false, true);
             QStandardItem* raiz = f.modelo->item(0);
             ASSERT_NE(raiz, nullptr);
             ASSERT_EQ(raiz->rowCount(), 1);
             f.Selecciona(raiz->child(0));
             t.Dana("CCostosAdv");
             Sink().answers = {vbYes};
             Pulsa(f, "Bt_Del");
         }},
        {"NivelMaximoCCostos", "CCostosAdv",
         [](T& t) {
             t.Centros();
             FrmNivMaxCCostosAdv n;
             Ctl<QLineEdit>(n, "Tx_NivMax")->setText(QStringLiteral("3"));
             t.Dana("CCostosAdv");
             Pulsa(n, "bt_Ok");
         }},
        // A new company and a new user: another of the RUT or the name.
        {"NuevaEmpresa", "Empresas",
         [](T& t) {
             FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
             Ctl<QLineEdit>(f, "tx_Rut")->setText(QStringLiteral("71234567-5"));
             Ctl<QLineEdit>(f, "Tx_Razon")->setText(QStringLiteral("Comercial Sur Ltda."));
             t.Dana("Empresas");
             Pulsa(f, "bt_Aceptar");
         }},
        {"NuevoUsuario", "Usuarios",
         [](T& t) {
             FrmMantUsuario f(nullptr, FrmMantUsuario::kNuevo, -1);
             Ctl<QLineEdit>(f, "Tx_Usuario")->setText(QStringLiteral("CARLA"));
             t.Dana("Usuarios");
             Pulsa(f, "bt_OK");
         }},
        // Saves of one row that look for it first.
        {"PrivilegiosDeEmpresa", "PrivEmpresa",
         [](T& t) {
             t.Dana("PrivEmpresa");
             AplicaPrivEmpresa(1, EmpresaActual.idEmpresa, true, 0, "", true);
         }},
        {"CuentaDeCorreo", "Email",
         [](T& t) {
             t.Dana("Email");
             MailAccount a;
             a.idUser = 1;
             a.eFrom = "pagos@andes.cl";
             SaveMailDb(a);
         }},
        {"DuplicaEmpleado", "Empleados",
         [](T& t) {
             t.Dana("Empleados");
             std::string codigo;
             DuplicaEmpleado(Payroll(), DbSession.Db, t.juan, codigo);
         }},
        // The companies' import: each line's company from its RUT's look-up.
        {"ImportaEmpresas", "Empresas",
         [](T& t) {
             const std::string ruta = t.DataDir() + "Empresas.txt";
             std::ofstream(ruta) << "71.234.567-5\tComercial Sur Ltda.\t2024-05" << std::string(13, '\t')
                                 << "ISL\t0.95\r\n";
             FrmImpEmpresa f;
             t.Dana("Empresas");
             f.ImportEmpresas(ruta);
         }},
    };
}

// The damage's box, first and alone, says the save was not stored; the
// file is as the damage left it.
TEST_P(DanoAlRevisar, ElDanoEnLaPrimeraLecturaDiceQueNoSeGrabo) {
    if (OnServer()) GTEST_SKIP() << "a server database is no file to be damaged";
    const CasoDanoAlRevisar& c = GetParam();
    // The program ends after the box; here, where it goes on, the failure
    // may go on out of the save.
    try {
        c.graba(*this);
    } catch (const std::exception&) {
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fin_) << "the case never damaged its table";
    CompruebaCajaDeDano(*fin_, {.archivo = ComPath(), .perdido = true, .tabla = c.tabla});
    EXPECT_TRUE(Huella(ComPath()) == antes_) << "the file changed";
}

INSTANTIATE_TEST_SUITE_P(Grabaciones, DanoAlRevisar, ::testing::ValuesIn(DanoAlRevisar::Casos()),
                         [](const ::testing::TestParamInfo<CasoDanoAlRevisar>& i) { return i.param.nombre; });

}  // namespace qsr::test
