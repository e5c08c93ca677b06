// The company's branches (see Sucursales.h).
#include "params/Sucursales.h"

#include <cmath>

#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

constexpr const char* kMsgAvaluo = "El Rol de Avalúo debe ser del tipo NNNNN-NNN.";

// A number as the roll's parts are typed: digits with at most one decimal
// separator and a sign in front.
bool EsNumero(const std::string& s) {
    // Surrounding blanks are trimmed, but a blank inside the text fails the character test below.
    const std::string t = TrimBlanks(s);
    if (t.empty()) return false;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digito = false;
    bool separador = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digito = true;
        } else if ((c == ',' || c == '.') && !separador) {
            separador = true;
        } else {
            return false;
        }
    }
    // A sign or a separator with no digit, as "+" or ".", is not a number.
    return digito;
}

// A text column as stored: an empty text is kept as one blank.
DbValue Texto(const std::string& s) {
    const std::string t = TrimBlanks(s);
    // An empty or all-blank text is written as " " rather than as an empty string, and
    // LeeSucursales trims it back to "" when reading.
    return DbValue(t.empty() ? std::string(" ") : t);
}

// Only 1 (head office) and 2 (branch) count as a kind; 0 or any other value makes
// ChequeaSucursales refuse a new or changed row.
bool TieneTipo(int32_t tipo) { return tipo == 1 || tipo == 2; }

}  // namespace

std::vector<FilaSucursal> LeeSucursales(int32_t idEmpresa, FilasCargadas* cargadas) {
    std::vector<FilaSucursal> filas;
    // The snapshot of the company's stored rows replaces whatever cargadas held and is taken
    // before the list is read, so the save compares against the rows as they stood when loaded.
    if (cargadas) {
        *cargadas = FilasCargadas("Sucursales", "idSucursal");
        cargadas->Toma("idEmpresa=?", {DbValue(idEmpresa)});
    }
    // The INNER JOIN leaves out any branch whose CodComuna has no row in Comunas; the trailing
    // idSucursal keeps the order fixed when two branches share commune and name.
    for (Consulta q("SELECT s.idSucursal, s.Sucursal, s.CodComuna, s.RolAvaluo, s.RolPatente, s.Tipo, s.Vigente, "
                    "c.Comuna FROM Sucursales as s INNER JOIN Comunas as c ON s.CodComuna=c.CodComuna "
                    "WHERE s.idEmpresa=? ORDER BY c.Comuna, s.Sucursal, s.idSucursal",
                    DbParams{DbValue(idEmpresa)});
         !q.Eof(); q.MoveNext()) {
        FilaSucursal f;
        f.id = q.Lng("idSucursal");
        f.nombre = TrimBlanks(q.Txt("Sucursal"));
        f.codComuna = q.Lng("CodComuna");
        f.comuna = q.Txt("Comuna");
        f.tipo = q.Lng("Tipo");
        f.vigente = q.Lng("Vigente") != 0;
        f.rolAvaluo = TrimBlanks(q.Txt("RolAvaluo"));
        f.rolPatente = TrimBlanks(q.Txt("RolPatente"));
        // Registers the words by which the save's check names this row when another user has
        // changed it.
        if (cargadas) cargadas->Nombra(f.id, "la sucursal " + f.nombre);
        filas.push_back(std::move(f));
    }
    return filas;
}

std::string ChequeaRolAvaluo(std::string& texto) {
    // Only an empty text skips the checks; a text of blanks is expected to come trimmed, as
    // ChequeaSucursales passes it.
    if (texto.empty()) return std::string();
    const size_t guion = texto.find('-');
    // Only the first dash splits the text, so "1-2-3" leaves "2-3" as the second part and fails
    // the number test; a leading dash leaves no first part.
    if (guion == std::string::npos || guion == 0) return kMsgAvaluo;
    const std::string antes = texto.substr(0, guion);
    const std::string despues = texto.substr(guion + 1);
    if (!EsNumero(antes) || !EsNumero(despues))
        return "El Rol de Avalúo sólo debe tener números, debe ser del tipo NNNNN-NNN.";
    // Each part is rounded to a whole number before the range test, then written back zero-padded;
    // texto changes only when the roll is accepted. For example "0-5" gives a = 0 and is refused,
    // as is "100000-1".
    const double a = std::nearbyint(ValDbl(antes));
    const double b = std::nearbyint(ValDbl(despues));
    if (a >= 1 && a <= 99999 && b >= 1 && b <= 999) {
        texto = Format(a, "00000") + "-" + Format(b, "000");
        return std::string();
    }
    return kMsgAvaluo;
}

std::string ChequeaRolPatente(std::string& texto) {
    // Upper case is applied before the test, so texto comes back changed even when it is refused.
    texto = UCase(texto);
    const size_t guion = texto.find('-');
    // p is where the part after the first dash starts, 0 with no dash. p equal to the size means a
    // trailing dash ("AB-") or, with no dash, an empty text; p equal to 1 means a leading dash
    // ("-12"). Only the first dash's position is tested: "AB-12" passes.
    const size_t p = guion == std::string::npos ? 0 : guion + 1;
    bool valido = p != texto.size() && p != 1;
    for (size_t i = 0; valido && i < texto.size(); ++i) {
        const char c = texto[i];
        valido = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    }
    return valido ? std::string()
                  : "El Rol de Patente sólo debe tener letras o números y debe ser del tipo XXXX-XXXX.";
}

ChequeoSucursales ChequeaSucursales(const std::vector<FilaSucursal>& filas) {
    ChequeoSucursales res;
    // Marks the refusal, appends its warning after any notices already gathered and returns a copy
    // of the whole result, so the first refusal ends the check.
    auto rechaza = [&res](int32_t fila, CampoSucursal campo, TipoAviso tipo, std::string texto) {
        res.ok = false;
        res.fila = fila;
        res.campo = campo;
        res.avisos.push_back({tipo, std::move(texto)});
        return res;
    };
    const int32_t n = static_cast<int32_t>(filas.size());
    int32_t matrices = 0;
    for (int32_t r = 0; r < n; ++r) {
        const FilaSucursal& f = filas[static_cast<size_t>(r)];
        // Head offices are counted over every row, deleted and untouched ones too, and the refusal
        // points at the second one found.
        if (f.tipo == 1 && ++matrices > 1)
            return rechaza(r, CampoSucursal::Tipo, TipoAviso::Informacion, "Debe haber sólo una casa matriz.");
        // Deleted and untouched rows go no further than the head-office count, though they still
        // take part in other rows' name comparison.
        if (f.estado != 'I' && f.estado != 'U') continue;
        const std::string nombre = TrimBlanks(f.nombre);
        if (nombre.empty() || !TieneTipo(f.tipo))
            return rechaza(r, CampoSucursal::Nombre, TipoAviso::Advertencia,
                           "Falta el nombre de la sucursal y/o el tipo.");
        // Rolls are checked on copies: the normalized forms the checks write back are not kept in
        // the rows.
        std::string avaluo = TrimBlanks(f.rolAvaluo);
        if (std::string m = ChequeaRolAvaluo(avaluo); !m.empty())
            return rechaza(r, CampoSucursal::RolAvaluo, TipoAviso::Advertencia, m);
        std::string patente = TrimBlanks(f.rolPatente);
        if (std::string m = ChequeaRolPatente(patente); !m.empty())
            return rechaza(r, CampoSucursal::RolPatente, TipoAviso::Advertencia, m);
        // The repetition tests compare the rolls as typed, trimmed and without regard to case.
        const std::string av = TrimBlanks(f.rolAvaluo);
        const std::string pt = TrimBlanks(f.rolPatente);
        // Every other row is compared whatever its estado, and a repeated name is refused at its
        // first match.
        for (int32_t o = 0; o < n; ++o) {
            if (o == r) continue;
            const FilaSucursal& otra = filas[static_cast<size_t>(o)];
            if (LCase(TrimBlanks(otra.nombre)) == LCase(nombre))
                return rechaza(r, CampoSucursal::Nombre, TipoAviso::Advertencia,
                               "La sucursal '" + nombre + "' está repetida.");
            // A repeated roll only informs: two branches may share a property.
            if (!av.empty() && LCase(TrimBlanks(otra.rolAvaluo)) == LCase(av))
                res.avisos.push_back({TipoAviso::Informacion, "El Rol de Avalúo '" + av + "' está repetido."});
            // Each new or changed row adds its own notice for each matching row, so two such rows
            // sharing a roll yield two notices.
            if (!pt.empty() && LCase(TrimBlanks(otra.rolPatente)) == LCase(pt))
                res.avisos.push_back({TipoAviso::Informacion, "El Rol de Patente '" + pt + "' está repetido."});
        }
    }
    // Tested only after every row has passed, so a missing head office is refused last and points
    // at no row.
    if (matrices == 0)
        return rechaza(-1, CampoSucursal::Ninguno, TipoAviso::Informacion, "Debe haber al menos una casa matriz.");
    return res;
}

bool PuedeEditarSucursales(const PayrollContext& ctx) { return TienePriv(ctx, PrivDatosBasicos); }

// Returns the AnoMes of the first row the query yields; with no ORDER BY, which month is told when
// several match is up to the database.
int32_t MesConSueldos(int32_t idEmpresa, int32_t idSucursal) {
    Consulta q("SELECT AnoMes FROM Sueldos WHERE idEmpresa=? And idSucursal=?",
               DbParams{DbValue(idEmpresa), DbValue(idSucursal)});
    return q.Eof() ? 0 : q.Lng("AnoMes");
}

bool GrabaSucursales(const PayrollContext& ctx, const DbRef& db, int32_t idEmpresa,
                     const std::vector<FilaSucursal>& filas, FilasCargadas* cargadas, std::string* causa) {
    // Without the privilege nothing is tried and causa is left untouched.
    if (!PuedeEditarSucursales(ctx)) return false;
    const DbValue empresa(idEmpresa);
    std::vector<int64_t> claves;
    // Only changed or deleted rows with a stored id are keys for the guard to compare with the
    // rows cargadas kept.
    for (const FilaSucursal& f : filas)
        if ((f.estado == 'U' || f.estado == 'D') && f.id > 0) claves.push_back(f.id);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves, db);
        // Two branches of a company never share a name.
        for (const FilaSucursal& f : filas)
            if (f.estado == 'I' || f.estado == 'U')
                t.CompruebaNueva("idEmpresa=? And Sucursal=?", {empresa, Texto(f.nombre)},
                                 "la sucursal " + TrimBlanks(f.nombre));
        // Every name check runs before the first write, so a clash with a name another user stored
        // stops the save before any statement.
        for (const FilaSucursal& f : filas) {
            const DbValue vigente(f.vigente ? 1 : 0);
            const DbValue comuna(f.codComuna);
            const DbValue tipo(f.tipo);
            const DbValue id(f.id);
            // Untouched rows run no statement and leave n at 0.
            int32_t n = 0;
            if (f.estado == 'I') {
                n = t.Ejecuta("INSERT INTO Sucursales ( idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, "
                              "Vigente ) VALUES (?, ?, ?, ?, ?, ?, ?)",
                              DbParams{empresa, Texto(f.nombre), comuna, Texto(f.rolAvaluo), Texto(f.rolPatente), tipo,
                                       vigente});
            } else if (f.estado == 'U') {
                n = t.Ejecuta("UPDATE Sucursales SET Sucursal=?, CodComuna=?, RolAvaluo=?, RolPatente=?, Tipo=?, "
                              "Vigente=? WHERE idEmpresa=? And idSucursal=?",
                              DbParams{Texto(f.nombre), comuna, Texto(f.rolAvaluo), Texto(f.rolPatente), tipo, vigente,
                                       empresa, id});
            } else if (f.estado == 'D') {
                n = t.Ejecuta("DELETE FROM Sucursales WHERE idEmpresa=? And idSucursal=?", DbParams{empresa, id});
            }
            // A negative count is turned into an exception carrying the session's last error, so
            // the catch below handles it like any other failure.
            if (n < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        }
        t.Commit();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        // CausaFallaGrabacion gives no cause for a refusal or a commit of unknown outcome, which
        // are rethrown; any other failure is recorded by SetErr and reported as false.
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        SetErr(e);
        if (causa) *causa = porque;
        return false;
    }
    return true;
}

}  // namespace qsr
