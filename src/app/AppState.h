// The process-wide state of a run: the open company, the logged-in user, the
// outcome of the login, the layout of the data files, the database's date
// and the fixed paths and names set at start-up.  One user-interface thread
// reads and writes them; they live until the program ends.
#pragma once

#include <cstdint>
#include <string>

#include "app/EmpConfig.h"

namespace qsr {

// The open company.  idEmpresa 0: no company is open.
struct EmpresaActualRecord {
    int32_t idEmpresa = 0;
    int32_t Rut = 0;             // RUT number without check digit
    std::string RazonSoc;        // company name
    std::string Giro;            // line of business
    std::string Direccion;       // street, number and office joined by blanks
    int32_t CodComuna = 0;
    std::string Comuna;
    std::string Ciudad;
    uint8_t CodRegion = 0;
    std::string Region;
    std::string Telefono;
    std::string Fax;
    std::string Email;
    std::string Web;
    int32_t RutRep = 0;          // legal representative's RUT number
    std::string NomRep;          // legal representative's name
    int32_t AnoMes = 0;          // working month, 0 while none is set
    int32_t MinAnoMes = 0;       // the company's first and last month
    int32_t MaxAnoMes = 0;
    std::string xdtConvenio;
    std::string CtaBanco;
    std::string DirLiquidaciones;  // the company's payslip folder
};

// The logged-in user.  idUsuario -1 and an empty name until a login succeeds.
struct SesionUsuarioRecord {
    int16_t idUsuario = -1;
    std::string Nombre;          // as typed, trimmed and in lower case
    int32_t Privilegios = 0;     // privilege mask
    bool RolPrivado = false;     // may see the private roll (bit 0x1000)
    int16_t FiltroEmpresa = 0;   // non-zero: privileges come per company
    std::string CCostos;         // allowed cost centres of the open company, "" = all
};

// The records of one session: the open company, the logged-in user, the
// company's options and the open database's date.  The program has one
// (SesionPrograma), which the names below and the engine's context refer
// to; tests and batch runs bind sessions of their own.  Nothing holds a
// copy of these records: whoever changes one changes it for every reader.
struct Sesion {
    EmpresaActualRecord empresa;
    SesionUsuarioRecord usuario;
    EmpConfigRecord opciones;
    // The open database's date as a whole day number: the program's working
    // "today", taken when the common database or a company file is opened.
    int32_t FechaDb = 0;
};
Sesion& SesionPrograma();

// The program session's records under the names the windows use.
extern EmpresaActualRecord& EmpresaActual;
extern SesionUsuarioRecord& SesionUsuario;
extern int32_t& FechaDb;

// Outcome of the login window: 1 a user logged in, 2 none.
enum : int16_t { kLoginOk = 1, kLoginNone = 2 };
extern int16_t LoginResult;
extern int16_t& ResultadoLogin;

// Name of the built-in superuser (set by the system initialisation).
extern std::string UsuarioAdmin;
extern std::string& NombreSuperusuario;

// Whether each company's data live in a file of their own; read once at
// start-up from the common database and fixed for the run.
extern bool EmprSeparadas;

// Paths and names fixed at start-up.
extern std::string NRDir;        // the folder that holds the program folder
extern std::string CodProducto;  // product code (goes into the payslip PDF owner password)
extern std::string LogosDir;     // logos and signature pictures
extern std::string ImportDir;    // files to import
extern std::string HelpFile;     // the help file every help call opens

// Makes every log line carry the logged-in user's name and the open
// company's id.
void InstallLogContext();

// While it lives, log lines carry this company's id instead of the open
// one's: what is done to a company that is not (or not yet) the open one,
// such as its creation, is recorded under that company.
class LogDeEmpresa {
public:
    explicit LogDeEmpresa(int32_t idEmpresa);
    ~LogDeEmpresa();
    LogDeEmpresa(const LogDeEmpresa&) = delete;
    LogDeEmpresa& operator=(const LogDeEmpresa&) = delete;

private:
    int32_t anterior_;
};

}  // namespace qsr
