// Start-up wiring of the services (see ServiciosInstalados.h).
#include "services/ServiciosInstalados.h"

#include "app/AppState.h"
#include "app/EmpresaServicios.h"
#include "net/crypto/Rijndael.h"
#include "net/http/ClienteHttp.h"
#include "payroll/ConfigLoaders.h"
#include "services/ExtInfo.h"
#include "services/Feriados.h"
#include "services/MailAccount.h"
#include "services/PuertasRed.h"

namespace qsr {

StartupHooks InstalaServicios(StartupHooks hooks) {
    ServiciosEmpresa().GetFeriados = [](std::vector<int32_t>& fechas, int32_t ano, int32_t mes, bool forzar) {
        std::vector<RegFeriado> tabla(101);
        const int16_t n = GetFeriados(tabla, ano, mes, forzar);
        fechas.clear();
        for (int16_t i = 0; i < n; ++i) fechas.push_back(tabla[static_cast<size_t>(i)].Fecha);
        return static_cast<int32_t>(n);
    };

    // The page reader and the old mail-password cipher come from the
    // internet services, handed in here and only here (tests hand in their
    // own, before, and keep them).
    if (!PuertasRed().ReadPage)
        PuertasRed().ReadPage = [](const std::string& host, const std::string& path, int32_t timeOutMs) {
            return ReadPage(host, path, timeOutMs);
        };
    if (!PuertasRed().DecryptString)
        PuertasRed().DecryptString = [](const std::string& hex, const std::string& key) {
            return CRijndael::DecryptString(hex, key);
        };

    if (!hooks.sistema.GetExtInfoDefault) hooks.sistema.GetExtInfoDefault = [] { LlenaExtInfoPrograma(); };
    // The user's [Config] settings, over the desktop's program for RTF
    // documents.
    if (!hooks.sistema.LoadCfgIni)
        hooks.sistema.LoadCfgIni = [] {
            ExtInfo rtf;
            GetExtInfoDefault(".rtf", rtf);
            LoadCfgIni(AsocRtf{rtf.Ext, rtf.OpenCmd, rtf.DdeOpenExec, rtf.Found});
        };
    if (!hooks.LoadMailAccount)
        hooks.LoadMailAccount = [] { CargaCuentaUsuario(SesionUsuario.idUsuario, SesionUsuario.Nombre); };
    return hooks;
}

}  // namespace qsr
