// The program's own context as the payslip windows see it, set from a
// test's database fixture and put back afterwards: the open company
// "Comercial Los Aromos Ltda." (RUT 76.543.210-3) with the fixture's
// options and database date, its payslip folder, the ini file and the
// logos folder in the test's temporary folder, and a superuser who may see
// the private roll.
#pragma once

#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "common/Ini.h"
#include "common/MailLink.h"
#include "payroll/Privilegios.h"
#include "services/MailAccount.h"
#include "support/qtmain/Controles.h"
#include "ui/PrtPrinter.h"

namespace qsr::test {

class ContextoVentanas {
public:
    // The company works anoMes; what the windows copy to the clipboard lands
    // in copiado.
    void Abre(const PayrollContext& ctx, const std::filesystem::path& dir, int32_t anoMes, std::string& copiado) {
        PayrollContext& p = Payroll();
        p.empresa = EmpresaActualRecord{};
        p.empresa.idEmpresa = 1;
        p.empresa.Rut = 76543210;
        p.empresa.RazonSoc = "Comercial Los Aromos Ltda.";
        p.empresa.Direccion = "Av. Providencia 1234";
        p.empresa.Comuna = "Providencia";
        p.empresa.Ciudad = "Santiago";
        p.empresa.AnoMes = anoMes;
        p.empresa.DirLiquidaciones = (dir / "Liquidaciones" / "76543210").string();
        p.opciones = ctx.opciones;
        p.FechaDb = ctx.FechaDb;
        p.usuario = SesionUsuarioRecord{};
        p.usuario.Privilegios = kPrivSuperusuario;
        p.usuario.RolPrivado = true;
        p.gMesEmpr = MesEmpr{};
        p.gLiq = RegLiquidacion{};
        ini_ = IniFile;
        IniFile = (dir / "QsRemu.ini").string();
        logos_ = LogosDir;
        LogosDir = (dir / "Logos").string();
        SetClipboardWriter([&copiado](const std::string& t) { copiado = t; });
    }

    void Cierra() {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        LogosDir = logos_;
        PayrollContext& p = Payroll();
        p.empresa = EmpresaActualRecord{};
        p.usuario = SesionUsuarioRecord{};
        p.opciones = EmpConfigRecord{};
        p.gLiq = RegLiquidacion{};
        p.gMesEmpr = MesEmpr{};
        IniFile = ini_;
        UserMailAccount = MailAccount{};
    }

private:
    std::string logos_;
    std::string ini_;
};

// The user's mail account "oficina@empresa.cl" on a local server at puerto,
// trusting the test authority cafile, with password clave and no copy to
// the sender.
inline void CuentaOficina(int32_t puerto, const std::string& cafile, const std::string& clave) {
    WriteIni(IniFile, "email", std::string("cafile"), cafile);
    WriteIni(IniFile, "email", std::string("timeout"), std::string("10"));
    UserMailAccount.idUser = 1;
    UserMailAccount.Smtp = "127.0.0.1";
    UserMailAccount.Port = puerto;
    UserMailAccount.Account = "oficina@empresa.cl";
    UserMailAccount.Password = clave;
    UserMailAccount.eFrom = "oficina@empresa.cl";
    UserMailAccount.nFrom = "Oficina";
    UserMailAccount.Copy = false;
}

}  // namespace qsr::test
