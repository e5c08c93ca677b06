// The process-wide state of a run (see AppState.h).
#include "app/AppState.h"

#include "common/Log.h"

namespace qsr {

EmpresaActualRecord EmpresaActual;
SesionUsuarioRecord SesionUsuario;
int16_t LoginResult = kLoginNone;
int16_t& ResultadoLogin = LoginResult;
std::string UsuarioAdmin;
std::string& NombreSuperusuario = UsuarioAdmin;
bool EmprSeparadas = false;
int32_t FechaDb = 0;
std::string NRDir;
std::string CodProducto;
std::string LogosDir;
std::string ImportDir;
std::string HelpFile;

void InstallLogContext() {
    SetLogContextProvider([] {
        LogContext ctx;
        ctx.user = SesionUsuario.Nombre;
        ctx.idEmpresa = EmpresaActual.idEmpresa;
        return ctx;
    });
}

}  // namespace qsr
