// Users of the program and their privileges, without windows: the login
// check that builds the session of the logged-in user, the reading and
// saving of user rows and of per-company privilege rows, the deletion of a
// user, and the copy of the session's privileges into the payroll context
// (through which every privilege test of the program runs).
//
// Passwords are kept only as salted slow hashes (common/Hash.h) of the
// password trimmed of blanks; names are stored trimmed and in lower case, so
// a name matches in any case while a password must match exactly.  Typed
// names reach SQL only as bound values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/AppState.h"

namespace qsr {

// Longest name and password the boxes take.
inline constexpr int32_t kLargoUsuario = 15;

// A name as it is stored and compared: trimmed, lower case.
std::string NombreNormal(const std::string& typed);
// Only a to z, digits, "_" and "-" (what the name box lets through), not empty.
bool NombreUsuarioValido(const std::string& nombre);
// The stored form of a password (the typed text trimmed of blanks).
std::string ClaveGuardada(const std::string& clave);

enum class ResultadoClave : uint8_t {
    Ok,
    NoExiste,         // no user of that name (or a name no user can have)
    ClaveIncorrecta,  // the user exists, the password does not match
    ErrorConsulta,    // the query failed (the database layer reported it)
};

// Checks the typed name and password against Usuarios.  On Ok, sesion gets
// the user: id, name (trimmed, lower case), mask and company filter; the
// built-in superuser gets every privilege and no company filter.  sesion is
// left untouched otherwise.  A user without a stored password never gets
// in, but for the built-in superuser, whose password is then the initial
// one of a fresh installation (SuperUserInitialPassword).
ResultadoClave ValidaLogin(const std::string& nombreTecleado, const std::string& clave,
                           SesionUsuarioRecord& sesion);

// Makes the session the program's logged-in user and hands its privileges
// to the payroll context.
void SetSesionUsuario(const SesionUsuarioRecord& sesion);
// The private-roll right follows the mask.
void SetPrivilegiosSesion(int32_t mask);
// Narrows the logged-in user's privileges to the company (per-company
// privileges only); false when the user has no access to it.
bool LoadPrivEmpresaSesion(int32_t idEmpresa);

// ---- user rows ----
struct UsuarioRow {
    bool existe = false;
    int32_t idUsuario = 0;
    std::string nombre;     // trimmed, lower case
    int32_t privilegios = 0;
    bool filtroEmpresa = false;
};
UsuarioRow LeeUsuario(int32_t idUsuario);
// Id of the user of that (normalised) name; 0 when none, -1 when the query failed.
int32_t IdUsuarioPorNombre(const std::string& nombre);
// Whether the name is the built-in superuser's, without regard to case.
bool EsSuperusuario(const std::string& nombre);

struct PrivEmpresaRow {
    bool existe = false;
    bool acceso = false;
    int32_t privilegios = 0;
    std::string ccostos;
};
// The user's row for the company; existe false without one.  Throws
// QsrError when the query fails.
PrivEmpresaRow LeePrivEmpresa(int32_t idUsuario, int32_t idEmpresa);

// Writes (access on) or deletes (access off) the user's row for the
// company.  The cost centres, rebuilt from their numbers, are written on a
// new row always and on an existing one only with escribeCCostos.  False
// after the database layer's message when a statement fails.
bool AplicaPrivEmpresa(int32_t idUsuario, int32_t idEmpresa, bool acceso, int32_t privilegios,
                       const std::string& ccostos, bool escribeCCostos);

// What the user editor saves.
struct UsuarioGrabar {
    int32_t idUsuario = -1;       // -1: a new user
    std::string nombre;           // as typed
    std::string nombreCargado;    // the name the edited row had (edit only)
    bool cambiaClave = false;
    std::string clave;
    int32_t privilegios = 0;      // the ticks of both lists
    bool filtroEmpresa = false;
};
enum class ResultadoGrabar : uint8_t {
    Ok,
    Duplicado,   // "Este usuario ya existe." was shown
    NoCreado,    // "Error al crear el usuario." was shown, with its cause
    Fallo,       // the save failed: "No se pudo grabar el usuario …" was shown, with its cause
    Incierto,    // the commit's answer never came (the row may be stored);
                 // its own words were shown
};
// Saves the user row in one transaction: a new row, name, mask, company
// filter and, when asked, the password; with the company filter off the
// user's per-company rows are deleted.  With the filter on, only the two
// general bits of the mask are taken from the editor: the other bits of the
// stored mask are kept, so a company's privileges shown in the editor never
// become the user's general ones.  ademas, when given, writes what goes
// with the row (the per-company privileges) inside the same transaction and
// gets the user's id; false from it undoes everything.  idUsuario receives
// the new id.  Nothing is stored unless everything is.  When the user is
// the logged-in one, his session takes the saved general privileges (after
// a commit whose answer never came, those his row holds then).
ResultadoGrabar GrabaUsuario(UsuarioGrabar& datos, const std::function<bool(int32_t idUsuario)>& ademas = {});

// Deletes the user and his mail account (not his per-company rows), with
// the log line; refuses the built-in superuser.  False when refused or
// when a statement failed (told once, after the rollback, with its cause),
// and after a commit whose answer never came (told in its own words alone:
// the user may have been deleted).
bool EliminaUsuario(int32_t idUsuario, const std::string& nombre);

}  // namespace qsr
