// The main window: which commands a user reaches with and without an open
// company, what a command does before and after its window (reminders,
// questions, reloads), commands whose window is not part of this version,
// and the opening of the database's only company at start.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <map>

#include "payroll/Privilegios.h"
#include "shell/ShellFixture.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmMain.h"
#include "ui/MenuComandos.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

class MenuTest : public ShellTest {
protected:
    // Clears each window registered through Registra and the ME_Open override, so later tests do
    // not see this test's replacements.
    void TearDown() override {
        for (const std::string& d : registrados_) SetAbreVentana(d, AbreVentanaFn());
        SetComandoMenu("ME_Open", {});
        ShellTest::TearDown();
    }

    // A window that only counts its openings and answers r.
    void Registra(const std::string& destino, int32_t r = 1) {
        registrados_.push_back(destino);
        SetAbreVentana(destino, [this, destino, r](QWidget*) {
            abiertas_.push_back(destino);
            return r;
        });
    }

    // A toolbar button is looked up first. Otherwise a key such as "MC_PlantillasDocs(1)" is split
    // into the action name and index 1. A missing action fails the expectation and counts as
    // disabled.
    bool Habilitado(FrmMain& m, const std::string& clave) {
        const size_t p = clave.find('(');
        if (QToolButton* b = m.Boton(clave)) return b->isEnabled();
        QAction* a = p == std::string::npos ? m.Accion(clave)
                                            : m.Accion(clave.substr(0, p), static_cast<int16_t>(std::stoi(clave.substr(p + 1))));
        EXPECT_NE(a, nullptr) << clave;
        return a != nullptr && a->isEnabled();
    }

    std::vector<std::string> registrados_;
    std::vector<std::string> abiertas_;
};

TEST_F(MenuTest, CommandsFollowTheOpenCompanyAndThePrivileges) {
    struct Caso {
        int32_t mask;
        bool abierta;
        std::vector<std::string> si;
        std::vector<std::string> no;
    };
    // These commands stay enabled under every mask, with or without an open company.
    const std::vector<std::string> siempre = {"ME_Open", "ME_ListEmp", "ME_Salir", "MC_Usuarios", "MM_UF", "bt_UF",
                                              "MC_PlantillasDocs(0)", "MH_Acerca", "ME_ImportEmpr"};
    // The cases show combined requirements: PrivIngRemu alone does not give MD_Sueldo without
    // PrivVerRemu, and PrivRrHh alone does not give MD_Empleados without PrivUsuarios. The
    // superuser with no company open gets only the company-level commands.
    const Caso casos[] = {
        {0, false, {},
         {"ME_New", "ME_Del", "ME_Mod", "ME_Cerrar", "ML__Empleados", "MP__Procesos", "MR__Reportes", "MCA_CCostosAdv",
          "MH_RrHh", "MM_TiposBono", "MC_PlantillasDocs(1)", "MH_Export", "bt_Empresa", "Bt_InfoMens", "bt_Empleados"}},
        {PrivEmpresas, false, {"ME_New", "ME_Del", "ME_Contab", "ME_EmpNR"}, {"ME_Mod", "ME_Config", "ME_Cerrar"}},
        {PrivEmpresas, true,
         {"ME_Mod", "ME_Cerrar", "ME_InfoMens", "ML__Empleados", "MD_BonosAdm", "MD_Empleados", "MM_TiposBono",
          "MC_PlantillasDocs(1)", "bt_Empresa", "Bt_InfoMens", "bt_Empleados", "MR_FecVenc", "MR_DJ1802",
          "MP_ExpData", "MP_ExpLRE", "MH_Export"},
         {"MD_Sueldo", "MD_FichaMensual", "MP_Preparar", "MP_ExpPrevired", "MR_LRemu", "MP_CierreMes", "MH_RrHh",
          "bt_Sueldos", "Bt_LibroRem", "Bt_ExpPrevired"}},
        {PrivIngRemu, true, {}, {"MD_FichaMensual", "MD_Sueldo", "bt_Sueldos", "bt_Bonos", "MP_Importar"}},
        {PrivVerRemu | PrivIngRemu, true,
         {"MD_FichaMensual", "MD_Sueldo", "MD_Licencias", "ML_Reliqus", "MD_PrtCertificados", "MP_Importar",
          "bt_Sueldos", "bt_Bonos", "Bt_Licencias"},
         {"MP_EmitirLiq", "MR_ResAFPIsapre"}},
        {PrivCierreMes, true, {"MP_CierreMes", "MP_ReOpenMes"}, {"MP_EmitirLiq"}},
        {PrivEmitirLiq | PrivReportes | PrivPrevired, true,
         {"MP_Preparar", "MP_EmitirLiq", "MP_ExpPrevired", "MP_ExpDT", "MR_LRemu", "MR_AnexoCaja", "bt_Preparar",
          "Bt_EmitirLiq", "Bt_LibroRem", "Bt_ResSueldos", "Bt_ExpPrevired"},
         {"MP_CierreMes"}},
        {PrivRrHh, true, {"MH_RrHh", "ML__Empleados"}, {"MD_Empleados", "bt_Empleados", "MCA_CCostosAdv"}},
        {PrivRrHh | PrivUsuarios, true, {"MH_RrHh", "MD_Empleados", "bt_Empleados", "MCA_CCostosAdv"}, {}},
        {kPrivSuperusuario, false, {"ME_New", "ME_Del"}, {"ME_Mod", "MR__Reportes", "MH_Export", "bt_Empresa"}},
    };
    FrmMain m;
    for (const Caso& c : casos) {
        SetPrivilegiosSesion(c.mask);
        m.HabilitaMenus(c.abierta);
        const std::string caso = "mask " + std::to_string(c.mask) + (c.abierta ? " open" : " closed");
        for (const std::string& k : siempre) EXPECT_TRUE(Habilitado(m, k)) << k << ", " << caso;
        for (const std::string& k : c.si) EXPECT_TRUE(Habilitado(m, k)) << k << ", " << caso;
        for (const std::string& k : c.no) EXPECT_FALSE(Habilitado(m, k)) << k << ", " << caso;
        EXPECT_EQ(m.Lb_Empresa->isVisibleTo(&m), c.abierta) << caso;
        EXPECT_EQ(m.Lb_Velmpay->isVisibleTo(&m), !c.abierta) << caso;
    }
    // The superuser with a company open reaches every command of the table.
    SetPrivilegiosSesion(kPrivSuperusuario);
    m.HabilitaMenus(true);
    for (const MenuDef& d : MenuTabla()) {
        // Items with Regla::Propia, and hidden items, are left out, since their enabled state is
        // not governed by the mask.
        const bool oculto = (d.flags & kOculto) != 0;  // a hidden action reads as disabled
        if ((d.tipo == MenuTipo::Item || d.tipo == MenuTipo::Menu) && d.regla != Regla::Propia && !oculto) {
            EXPECT_TRUE(m.Accion(d.nombre, d.indice)->isEnabled()) << d.nombre;
        }
    }
    for (const BotonDef& b : BotonTabla()) EXPECT_TRUE(m.Boton(b.nombre)->isEnabled()) << b.nombre;
}

TEST_F(MenuTest, TableBuildsEveryControlAndHidesTheUnusedOnes) {
    FrmMain m;
    m.Load();
    for (const MenuDef& d : MenuTabla()) {
        // Every Item, Menu and Sub entry of the table becomes an action whose objectName is the
        // table's name.
        if (d.tipo != MenuTipo::Item && d.tipo != MenuTipo::Menu && d.tipo != MenuTipo::Sub) continue;
        QAction* a = m.Accion(d.nombre, d.indice);
        ASSERT_NE(a, nullptr) << d.nombre;
        EXPECT_EQ(Utf8(a->objectName()), d.nombre);
    }
    // Each toolbar button must run an item that exists in the menu table.
    for (const BotonDef& b : BotonTabla()) EXPECT_NE(BuscaMenuDef(b.item), nullptr) << b.nombre << " runs " << b.item;
    for (const char* oculto : {"ME_ImportEmprAcc", "MP_ImportTratos", "MP_ExpCAndes", "MP_ExpCAraucana", "MR_DifGratif",
                               "MH_Test"}) {
        EXPECT_FALSE(m.Accion(oculto)->isVisible()) << oculto;
    }
    EXPECT_FALSE(m.Accion("M_Test", 1)->isVisible());
    EXPECT_EQ(m.Accion("MH_Help")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Utf8(m.windowTitle()), "QsRemu");
}

TEST_F(MenuTest, CommandWithoutItsWindowSaysSoAndRegisteredOnesOpen) {
    Login("gerentex", kClaveSuper);
    FrmMain m;
    m.HabilitaMenus(true);
    // Setting the company directly is enough here, because commands read only the enabled state
    // set by HabilitaMenus.
    EmpresaActual.idEmpresa = 1;  // reached only through the enabled state

    m.Comando("MM_AFP");
    ASSERT_EQ(Sink().shown.size(), 1u);
    // A command whose window is not registered shows its caption followed by kMsgNoDisponible.
    EXPECT_EQ(Sink().Last(), std::string("A.F.P\r\n\r\n") + kMsgNoDisponible);

    // A toolbar button runs its item's command, reminders and all.
    EmpConfig.PrtLiq = 0;
    Registra("FrmBonos");
    Registra("FrmBonosCentr");
    Sink().Clear();
    m.Comando("MD_Bonos");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("tipo Extendida"), std::string::npos);
    m.Boton("bt_Bonos")->click();  // the centralised bonuses: no reminder
    EXPECT_EQ(Sink().shown.size(), 1u);
    EmpConfig.PrtLiq = 1;
    m.Comando("MD_Bonos");
    EXPECT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(abiertas_, (std::vector<std::string>{"FrmBonos", "FrmBonosCentr", "FrmBonos"}));

    // Spreadsheet forms open only on Yes.
    Registra("FrmPlanillaAFP");
    abiertas_.clear();
    // Answers are queued: No leaves the spreadsheet form unopened, and Yes opens it.
    Sink().answers.push_back(vbNo);
    m.Comando("MR_PlanAFP");
    EXPECT_TRUE(abiertas_.empty());
    Sink().answers.push_back(vbYes);
    m.Comando("MR_PlanAFP");
    EXPECT_EQ(abiertas_.size(), 1u);

    // Without a mutual the annex of the public insurer opens instead.
    Registra("FrmAnexoMutual");
    Registra("FrmAnexoINP");
    abiertas_.clear();
    // With idMutual 0 the public insurer's annex opens instead, along with a notice.
    Payroll().gMesEmpr.idMutual = 0;
    m.Comando("MR_AnexoMutual");
    EXPECT_EQ(abiertas_, std::vector<std::string>{"FrmAnexoINP"});
    EXPECT_NE(Sink().Last().find("no tiene Mutual"), std::string::npos);

    // Deleting companies needs every company closed.
    Registra("FrmListaEmpr.FDel");
    abiertas_.clear();
    // A company is open, so the delete command refuses before opening anything.
    m.Comando("ME_Del");
    EXPECT_EQ(Sink().Last(), "Para usar la opción eliminar no debe haber empresas abiertas.");
    EXPECT_TRUE(abiertas_.empty());

    // A whole command registered by another module replaces the default.
    int llamadas = 0;
    SetComandoMenu("ME_Open", [&](FrmMain&, int16_t) { ++llamadas; });
    m.Comando("ME_Open");
    EXPECT_EQ(llamadas, 1);

    // A disabled item does nothing.
    SetPrivilegiosSesion(0);
    m.HabilitaMenus(true);
    abiertas_.clear();
    m.Comando("MD_Bonos");
    EXPECT_TRUE(abiertas_.empty());
}

TEST_F(MenuTest, OnlyCompanyOpensAtStartWithTheUsersCompanyRights) {
    const int32_t emp = AddCompany("76123456", "COMERCIAL LOS ANDES LTDA");
    const int32_t luis = AddUser("luis", "x", PrivEmpresas | PrivRolPrivado | PrivReportes, 1);
    // The company row gives VerRemu, IngRemu and Usuarios, with centre list "4, 7". The result
    // keeps the user's PrivEmpresas, drops PrivUsuarios, PrivReportes and RolPrivado, and stores
    // the list without its space.
    AddPrivEmpresa(luis, emp, PrivVerRemu | PrivIngRemu | PrivUsuarios, "4, 7");
    Login("luis", "x");

    FrmMain m;
    m.Load();
    ASSERT_EQ(EmpresaActual.idEmpresa, emp);
    EXPECT_EQ(EmpresaActual.AnoMes, 202403);
    // The company row replaces every bit above the two general ones, which
    // stay the user's own.
    EXPECT_EQ(SesionUsuario.Privilegios, PrivEmpresas | PrivVerRemu | PrivIngRemu);
    EXPECT_FALSE(SesionUsuario.RolPrivado);
    EXPECT_EQ(SesionUsuario.CCostos, "4,7");
    EXPECT_EQ(Payroll().usuario.CCostos, "4,7");
    EXPECT_EQ(Payroll().empresa.idEmpresa, emp);
    // The name is shown in title case with "los" kept lower case, and AnoMes 202403 shows as
    // "Marzo 2024".
    EXPECT_EQ(Utf8(m.windowTitle()), "QsRemu - Comercial los Andes Ltda");
    EXPECT_EQ(Utf8(m.Lb_Empresa->text()), "Comercial los Andes Ltda");
    EXPECT_EQ(Utf8(m.lb_AnoMes->text()), "Marzo 2024");
    EXPECT_EQ(Utf8(m.Lb_RUT[1]->text()), "76.123.456-0");
    EXPECT_TRUE(m.Accion("MD_Sueldo")->isEnabled());
    EXPECT_FALSE(m.Accion("MR_LRemu")->isEnabled());

    // Closing the company clears EmpresaActual, restores the plain title, and reopens the common
    // database.
    m.Comando("ME_Cerrar");
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
    EXPECT_EQ(Utf8(m.windowTitle()), "QsRemu");
    EXPECT_FALSE(m.Lb_Empresa->isVisibleTo(&m));
    EXPECT_FALSE(m.Accion("ML__Empleados")->isEnabled());
    EXPECT_TRUE(DbSession.Db != nullptr);  // the common database is open again
}

TEST_F(MenuTest, OnlyCompanyStaysClosedForAUserWithoutAccess) {
    AddCompany("76123456", "COMERCIAL LOS ANDES LTDA");
    AddUser("ana", "x", PrivEmpresas, 1);
    Login("ana", "x");
    FrmMain m;
    m.Load();
    // A single company is not opened for a user without a company row, and a message explains why.
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
    EXPECT_EQ(Sink().Last(), "Este usuario no tiene acceso a esta empresa.");
    EXPECT_FALSE(m.Accion("ML__Empleados")->isEnabled());

    // With two companies nothing is opened, whoever logs in.
    AddCompany("77000000", "OTRA EMPRESA S.A.");
    Login("gerentex", kClaveSuper);
    Sink().Clear();
    FrmMain m2;
    m2.Load();
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
    EXPECT_TRUE(Sink().shown.empty());
}

}  // namespace
}  // namespace qsr::test
