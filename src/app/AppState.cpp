// The process-wide state of a run (see AppState.h).
#include "app/AppState.h"

#include "common/Log.h"

namespace qsr {

namespace {
// Bound by address at compile time, so the names below are usable from the
// first line the program runs.
Sesion gSesion;
// The company the log lines are written for when not the open one; 0: the open one.
int32_t gEmpresaDelLog = 0;
}  // namespace

Sesion& SesionPrograma() { return gSesion; }
EmpresaActualRecord& EmpresaActual = gSesion.empresa;
SesionUsuarioRecord& SesionUsuario = gSesion.usuario;
EmpConfigRecord& EmpConfig = gSesion.opciones;
int32_t& FechaDb = gSesion.FechaDb;
int16_t LoginResult = kLoginNone;
int16_t& ResultadoLogin = LoginResult;
std::string UsuarioAdmin;
std::string& NombreSuperusuario = UsuarioAdmin;
bool EmprSeparadas = false;
std::string NRDir;
std::string CodProducto;
std::string LogosDir;
std::string ImportDir;
std::string HelpFile;

void InstallLogContext() {
    SetLogContextProvider([] {
        LogContext ctx;
        ctx.user = SesionUsuario.Nombre;
        ctx.idEmpresa = gEmpresaDelLog != 0 ? gEmpresaDelLog : EmpresaActual.idEmpresa;
        return ctx;
    });
}

LogDeEmpresa::LogDeEmpresa(int32_t idEmpresa) : anterior_(gEmpresaDelLog) { gEmpresaDelLog = idEmpresa; }

LogDeEmpresa::~LogDeEmpresa() { gEmpresaDelLog = anterior_; }

}  // namespace qsr
