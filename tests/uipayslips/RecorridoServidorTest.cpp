// A clerk's month on the shared server, through the windows: log in as the
// built-in user, the main window opens the office's only company, the
// payslip window computes the month and shows one payslip.  With
// QSR_CAPTURAS naming a folder, each step is saved there as a picture.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "VentanaEmisionFixture.h"
#include "common/Clock.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "ui/payslips/FrmEmitirLiq.h"
#include "ui/shell/FrmLogin.h"
#include "ui/shell/FrmMain.h"
#include "users/Usuarios.h"

namespace qsr::test {
namespace {

class OnServerRecorridoTest : public VentanaEmision {};

TEST_F(OnServerRecorridoTest, IngresaAbreLaEmpresaYCalculaElMes) {
    // The office's company, as registered by its clerk.
    Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, Direccion, DirecNro, DirecOfi, CodRegion, CodComuna, "
         "Telefono, AnoMes) VALUES (1, '76543210', 'Comercial Los Aromos Ltda.', 'Av. Providencia', '1234', '501', "
         "13, 13123, '+56 2 2345 6789', 202405)");
    // The office's own password for the built-in user.
    ASSERT_GE(ExecSql(DbSession.Db, "UPDATE Usuarios SET Clave = ? WHERE Nombre = 'gerentex'",
                      DbParams{HashPassword("Of1cina", 1000)}, false), 0);
    SetVmCheckVer([](QWidget*, bool, const std::string&, const std::string&) { return true; });
    {
        FrmLogin f;
        f.tx_Nombre->setText("gerentex");
        f.Tx_Clave->setText("Of1cina");
        f.Ck_Version->setChecked(false);
        f.show();
        Captura(f, "servidor-1-ingreso");
        f.bt_OK->click();
        ASSERT_EQ(LoginResult, kLoginOk) << Sink().Last();
    }
    SetVmCheckVer({});
    EXPECT_EQ(SesionUsuario.Nombre, "gerentex");

    // The backup was advised today.  A program past its first minute (a
    // test program run whole, slowed by others beside it) would otherwise
    // advise it at the main window's activation, in a window of its own
    // that nobody here answers.
    WriteIni(IniFile, "Config", "MsgBackup", std::to_string(static_cast<int32_t>(Today())));

    // One company in the database: the main window opens it at its month.
    Payroll().empresa = EmpresaActualRecord{};
    FrmMain main;
    main.Load();
    main.show();
    ASSERT_EQ(EmpresaActual.idEmpresa, 1) << ::testing::PrintToString(Textos());
    EXPECT_EQ(main.lb_AnoMes->text(), "Mayo 2024");
    Captura(main, "servidor-2-empresa-abierta");

    // The month computed from the payslip window: the four active employees
    // with a base salary (Bruno left, Daniel has none).
    bool calculado = false;
    AlAbrir([&](QWidget& w) {
        auto* lista = Ctl<QListWidget>(w, "Ls_Empl");
        ASSERT_EQ(lista->count(), 6);
        lista->clearSelection();
        for (int i = 0; i < lista->count(); ++i)
            if (!lista->item(i)->text().contains(QStringLiteral("Diaz Gomez")) &&
                !lista->item(i)->text().contains(QStringLiteral("Bravo Diaz")))
                lista->item(i)->setSelected(true);
        Sink().answers = {vbYes};
        Pulsa(w, "Bt_GenLiq");
        calculado = Sink().Last() == "Recuerde que debe imprimir las liquidaciones generadas.";
        Captura(w, "servidor-3-liquidaciones-calculadas");
        Pulsa(w, "bt_Cerrar");
    });
    main.Comando("MP_EmitirLiq");
    EXPECT_TRUE(calculado) << Sink().Last();

    // Stored on the server: the four with a base salary of 1.000.000 net
    // 818.200 each (AFP 10,58 %, health 7 %, unemployment 0,6 %, no tax).
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen WHERE idEmpresa=1 And AnoMes=202405"), 4);
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen WHERE Liquido=818200"), 4);
    EXPECT_EQ(Resumen(elena, "Liquido"), kLiquido);
    main.close();
}

}  // namespace
}  // namespace qsr::test
