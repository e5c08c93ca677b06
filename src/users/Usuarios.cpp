// Users and privileges without windows (see Usuarios.h).
#include "users/Usuarios.h"

#include "app/ComDb.h"
#include "common/Hash.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SchemaChanges.h"
#include "db/SqlBuilders.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

constexpr int32_t kPrivGenerales = PrivUsuarios | PrivEmpresas;

}  // namespace

std::string NombreNormal(const std::string& typed) { return LCase(TrimBlanks(typed)); }

bool NombreUsuarioValido(const std::string& nombre) {
    if (nombre.empty()) return false;
    for (const char c : nombre) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string ClaveGuardada(const std::string& clave) { return HashPassword(TrimBlanks(clave)); }

bool EsSuperusuario(const std::string& nombre) {
    return !NombreSuperusuario.empty() && NombreNormal(nombre) == LCase(NombreSuperusuario);
}

ResultadoClave ValidaLogin(const std::string& nombreTecleado, const std::string& clave,
                           SesionUsuarioRecord& sesion) {
    const std::string nombre = NombreNormal(nombreTecleado);
    // No stored name holds other characters, so such a name matches no user.
    if (!NombreUsuarioValido(nombre)) return ResultadoClave::NoExiste;

    RecordsetPtr rs = OpenRs(DbSession.Db,
                             "SELECT IdUsuario, Clave, idPerfil, Privilegios, FiltroEmpresa FROM Usuarios "
                             "WHERE Nombre = ?",
                             DbParams{nombre});
    if (!rs) return ResultadoClave::ErrorConsulta;
    if (rs->Eof()) {
        CloseRs(rs);
        return ResultadoClave::NoExiste;
    }
    const std::string guardada = rs->Value("Clave").Str();
    // A stored value that is not a password hash (an old numeric one) never
    // matches: the user must be given a new password.  The built-in user
    // without one (a company export's copy carries no password) logs in as
    // on a fresh installation, with this computer's initial password.
    const bool valida = guardada.empty() && EsSuperusuario(nombre)
                            ? TrimBlanks(clave) == SuperUserInitialPassword()
                            : VerifyPassword(TrimBlanks(clave), guardada);
    if (!valida) {
        CloseRs(rs);
        return ResultadoClave::ClaveIncorrecta;
    }
    SesionUsuarioRecord s = sesion;
    s.Nombre = nombre;
    s.idUsuario = rs->Value("IdUsuario").Int();
    if (!EsSuperusuario(nombre)) {
        s.Privilegios = rs->Value("Privilegios").Lng();
        s.RolPrivado = (s.Privilegios & PrivRolPrivado) == PrivRolPrivado;
        s.FiltroEmpresa = rs->Value("FiltroEmpresa").Int();
    } else {
        s.Privilegios = kPrivSuperusuario;
        s.RolPrivado = true;
        s.FiltroEmpresa = 0;
    }
    CloseRs(rs);
    sesion = s;
    return ResultadoClave::Ok;
}

void SetSesionUsuario(const SesionUsuarioRecord& sesion) { SesionUsuario = sesion; }

void SetPrivilegiosSesion(int32_t mask) {
    SesionUsuarioRecord s = SesionUsuario;
    s.Privilegios = mask;
    s.RolPrivado = (mask & PrivRolPrivado) == PrivRolPrivado;
    SetSesionUsuario(s);
}

bool LoadPrivEmpresaSesion(int32_t idEmpresa) { return LoadPrivEmpresa(Payroll(), idEmpresa); }

UsuarioRow LeeUsuario(int32_t idUsuario) {
    UsuarioRow row;
    Consulta q("SELECT Nombre, Clave, idPerfil, Privilegios, FiltroEmpresa FROM Usuarios WHERE idUsuario=" +
               std::to_string(idUsuario));
    if (q.Eof()) return row;
    row.existe = true;
    row.idUsuario = idUsuario;
    row.nombre = NombreNormal(q.Txt("Nombre"));
    row.privilegios = q.Lng("Privilegios");
    row.filtroEmpresa = q.Lng("FiltroEmpresa") != 0;
    return row;
}

int32_t IdUsuarioPorNombre(const std::string& nombre) {
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT IdUsuario FROM Usuarios WHERE Nombre = ?",
                             DbParams{NombreNormal(nombre)});
    if (!rs) return -1;
    const int32_t id = rs->Eof() ? 0 : rs->Value("IdUsuario").Lng();
    CloseRs(rs);
    return id;
}

PrivEmpresaRow LeePrivEmpresa(int32_t idUsuario, int32_t idEmpresa) {
    PrivEmpresaRow row;
    Consulta q("SELECT TieneAccesoEmpresa, Privilegios, CCostos FROM PrivEmpresa WHERE IdUsuario = " +
               std::to_string(idUsuario) + " AND IdEmpresa = " + std::to_string(idEmpresa));
    if (q.Eof()) return row;
    row.existe = true;
    row.acceso = q.Lng("TieneAccesoEmpresa") != 0;
    row.privilegios = q.Lng("Privilegios");
    row.ccostos = q.Txt("CCostos");
    return row;
}

bool AplicaPrivEmpresa(int32_t idUsuario, int32_t idEmpresa, bool acceso, int32_t privilegios,
                       const std::string& ccostos, bool escribeCCostos) {
    const std::string clave = " WHERE IdUsuario = " + std::to_string(idUsuario) +
                              " AND IdEmpresa = " + std::to_string(idEmpresa);
    // The save is on its way from the look for the company's row.
    const GuardadoEnCurso enCurso(DbSession.Db);
    if (!acceso) return DeleteJoin(DbSession.Db, "PrivEmpresa", clave, true) >= 0;

    // Only numbers reach the statement: the list is rebuilt from them, and an
    // empty list (every cost centre allowed) is stored as the empty text.
    const std::string lista = ListaCCostosUsuario(ccostos);
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT Privilegios FROM PrivEmpresa " + clave);
    if (!rs) return false;
    const bool existe = !rs->Eof();
    CloseRs(rs);
    int32_t n;
    if (!existe) {
        n = ExecSql(DbSession.Db,
                    "INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, TieneAccesoEmpresa, Privilegios, CCostos) "
                    "VALUES (?, ?, 1, ?, ?)",
                    DbParams{idUsuario, idEmpresa, privilegios, lista});
    } else if (escribeCCostos) {
        n = ExecSql(DbSession.Db,
                    "UPDATE PrivEmpresa SET TieneAccesoEmpresa = 1, Privilegios = ?, CCostos = ?" + clave,
                    DbParams{privilegios, lista});
    } else {
        n = ExecSql(DbSession.Db, "UPDATE PrivEmpresa SET TieneAccesoEmpresa = 1, Privilegios = ?" + clave,
                    DbParams{privilegios});
    }
    return n >= 0;
}

namespace {

// The logged-in user's session takes the privileges his row holds (mask,
// with the company filter filtro).
void SesionTomaPrivilegios(int32_t mask, bool filtro) {
    // With per-company privileges the open company's narrowing stays:
    // only the general bits change now.
    if (SesionUsuario.FiltroEmpresa != 0 && filtro) {
        SetPrivilegiosSesion((SesionUsuario.Privilegios & ~kPrivGenerales) | (mask & kPrivGenerales));
    } else {
        SetPrivilegiosSesion(mask);
    }
}

}  // namespace

ResultadoGrabar GrabaUsuario(UsuarioGrabar& datos, const std::function<bool(int32_t idUsuario)>& ademas) {
    const std::string nombre = NombreNormal(datos.nombre);
    const bool nuevo = datos.idUsuario < 0;
    const bool super = EsSuperusuario(nombre);
    // The save is on its way from the look for another user of the name.
    GuardadoEnCurso enCurso(DbSession.Db);

    const int32_t existente = IdUsuarioPorNombre(nombre);
    if (existente < 0) return ResultadoGrabar::Fallo;
    if (existente > 0 && (nuevo || nombre != NombreNormal(datos.nombreCargado))) {
        MsgLog("Este usuario ya existe.", vbExclamation);
        return ResultadoGrabar::Duplicado;
    }

    int32_t mask = super ? kPrivSuperusuario : datos.privilegios;
    const bool filtro = datos.filtroEmpresa && !super;
    if (filtro) {
        int32_t guardada = 0;
        if (!nuevo) {
            const UsuarioRow actual = LeeUsuario(datos.idUsuario);
            guardada = actual.privilegios;
        }
        mask = (datos.privilegios & kPrivGenerales) | (guardada & ~kPrivGenerales);
    }

    // A failed statement shows no box of its own while the save writes: the
    // save tells it once, after the rollback, with its cause.
    GuardadoQueAvisa avisa;
    bool noCreado = false;
    try {
        DbTransaction tr(DbSession.Db);
        int32_t id = datos.idUsuario;
        if (nuevo) {
            id = TbAddNew(DbSession.Db, "Usuarios", "idUsuario");
            if (id < 1) {
                noCreado = true;
                throw QsrError(DbSession.LastErr, DbSession.LastErrText);
            }
        }
        std::string sql = "UPDATE Usuarios SET Nombre = ?, Privilegios = ?, FiltroEmpresa = ?";
        DbParams params{nombre, mask, filtro ? 1 : 0};
        // A new user always gets a password (the editor ticks the box).
        if (datos.cambiaClave || nuevo) {
            sql += ", Clave = ?";
            params.emplace_back(ClaveGuardada(datos.clave));
        }
        sql += " WHERE IdUsuario = ?";
        params.emplace_back(id);
        // No row changed and no failure: the user is not there any more.
        if (ExecSql(DbSession.Db, sql, params, true) < 1) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        if (!filtro && DeleteJoin(DbSession.Db, "PrivEmpresa", " WHERE IdUsuario = " + std::to_string(id), true) < 0)
            throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        if (ademas && !ademas(id)) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        tr.Commit();
        enCurso.Termina();
        datos.idUsuario = id;
    } catch (const std::exception& e) {
        enCurso.Termina();
        if (!EsConfirmacionIncierta(e)) {
            const std::string causa = avisa.Callo()        ? avisa.Frase()
                                      : ErrNumberOf(e) != 0 ? FraseFalla(ErrNumberOf(e), e.what())
                                                            : std::string();
            const std::string texto =
                noCreado ? "Error al crear el usuario." : "No se pudo grabar el usuario " + nombre + ".";
            MsgLog(causa.empty() ? texto : texto + "\r\n\r\n" + causa, vbExclamation);
            return noCreado ? ResultadoGrabar::NoCreado : ResultadoGrabar::Fallo;
        }
        // Whether the row was stored is not known: the logged-in user's
        // session takes the privileges his row holds now (as they were
        // when it cannot be read), so that it agrees with the next login;
        // the clerk is told only that nobody knows.
        if (!nuevo && nombre == SesionUsuario.Nombre) {
            UsuarioRow guardado;
            try {
                guardado = LeeUsuario(datos.idUsuario);
            } catch (const std::exception& l) {
                WriteLog("GrabaUsuario: " + std::string(l.what()));
            }
            if (guardado.existe && guardado.nombre == nombre)
                SesionTomaPrivilegios(guardado.privilegios, guardado.filtroEmpresa && !super);
        }
        Informa({TipoAviso::Advertencia, e.what()});
        return ResultadoGrabar::Incierto;
    }

    if (nombre == SesionUsuario.Nombre) SesionTomaPrivilegios(mask, filtro);
    return ResultadoGrabar::Ok;
}

bool EliminaUsuario(int32_t idUsuario, const std::string& nombre) {
    if (EsSuperusuario(nombre)) {
        MsgLog("No se puede eliminar el usuario " + nombre + ".", vbExclamation);
        return false;
    }
    // A failed statement shows no box while the rows are held: the failure
    // is told once, after the rollback, with its cause.
    GuardadoQueAvisa avisa;
    try {
        DbTransaction tr(DbSession.Db);
        WriteLog("Se elimina el usuario '" + nombre + "'");
        if (DeleteJoin(DbSession.Db, "Usuarios", " WHERE IdUsuario = " + std::to_string(idUsuario), true) < 0 ||
            DeleteJoin(DbSession.Db, "Email", " WHERE IdUser = " + std::to_string(idUsuario), true) < 0)
            throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        tr.Commit();
    } catch (const std::exception& e) {
        // A commit whose answer never came: its own words alone.
        if (EsConfirmacionIncierta(e))
            Informa({TipoAviso::Advertencia, e.what()});
        else
            MsgLog(MensajeFallaGrabacion("No se pudo eliminar el usuario " + nombre + "; no se eliminó ningún dato.",
                                         avisa.Frase(e)),
                   vbExclamation);
        return false;
    }
    return true;
}

}  // namespace qsr
