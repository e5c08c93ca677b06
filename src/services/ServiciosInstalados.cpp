// Start-up wiring of the services (see ServiciosInstalados.h).
#include "services/ServiciosInstalados.h"

#include "app/AppState.h"
#include "app/EmpresaServicios.h"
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

    // ---- The internet services' doors ----
    // The page reader and the old mail-password cipher live in the internet
    // services' module; once it is part of the program they are handed in
    // here, and only here:
    //     PuertasRed().ReadPage = ReadPage;                      (net/http/ClienteHttp.h)
    //     PuertasRed().DecryptString = CRijndael::DecryptString; (net/crypto/Rijndael.h)
    // Until then the holidays answer "not obtained" and a password stored by
    // an earlier version loads empty.

    if (!hooks.sistema.GetExtInfoDefault) hooks.sistema.GetExtInfoDefault = [] { LlenaExtInfoPrograma(); };
    if (!hooks.LoadMailAccount)
        hooks.LoadMailAccount = [] { CargaCuentaUsuario(SesionUsuario.idUsuario, SesionUsuario.Nombre); };
    return hooks;
}

}  // namespace qsr
