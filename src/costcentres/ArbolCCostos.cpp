// The cost-centre tree's operations (see ArbolCCostos.h).
#include "costcentres/ArbolCCostos.h"

#include <exception>

#include "common/Log.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/Recordset.h"
#include "db/SqlBuilders.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

// Returns the first field of the first row as a number, and 0 both when the query fails to open
// and when it returns no row, so callers cannot tell those cases apart.
int32_t Entero(const std::string& sql, const DbParams& params) {
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, params, true);
    if (!rs || rs->Eof()) return 0;
    return rs->Fields(0).Value().Lng();
}

// Reads the row by column name, so any query that selects kColumnas' fields will do; the three
// text fields come back trimmed.
NodoCCosto NodoDe(const Recordset& rs) {
    NodoCCosto n;
    n.id = rs.Value("IdCCostoAdv").Lng();
    n.codigo = TrimBlanks(rs.Value("Codigo").Str());
    n.nombre = TrimBlanks(rs.Value("Nombre").Str());
    n.descripcion = TrimBlanks(rs.Value("Descripcion").Str());
    n.nivel = static_cast<int16_t>(rs.Value("Nivel").Lng());
    n.idPadre = rs.Value("idPadre").Lng();
    n.estado = rs.Value("Estado").Lng();
    return n;
}

// Shared by HijosCCosto and LeeCCosto, so that NodoDe finds every column it reads by name.
constexpr const char* kColumnas = "SELECT IdCCostoAdv, Codigo, Nombre, Descripcion, Nivel, idPadre, Estado FROM CCostosAdv";

// Runs statements in one transaction; false (rolled back) at the first
// failure, with r.mensaje the change's own message and the cause after it.
// A commit whose answer never came gives false too, with its own words
// alone in r.mensaje (r.incierta).
template <class F>
bool EnTransaccion(ResultadoCCosto& r, const std::string& propio, F&& cuerpo) {
    // The cause goes on its own line after the change's message, and only when there is one; it
    // always returns false so the body can return it directly.
    const auto falla = [&](const std::string& error) {
        r.mensaje = propio;
        if (!error.empty()) r.mensaje += "\r\n" + error;
        return false;
    };
    // A failed statement or query shows no box while the rows are held:
    // the message names its cause once, in the program's words.
    GuardadoQueAvisa avisa;
    try {
        DbTransaction t(DbSession.Db);
        if (!cuerpo()) {
            // Picks the cause in order: a failure GuardadoQueAvisa caught, then the session's last
            // error text, else nothing, which leaves only the change's own message.
            const std::string causa = avisa.Callo()                   ? avisa.Frase()
                                      : DbSession.LastErrText.empty() ? std::string()
                                                                      : FraseFalla(DbSession.LastErr,
                                                                                   DbSession.LastErrText);
            return falla(causa);
        }
        // Reached only after every statement of the body succeeded; returning false or throwing
        // before it leaves t uncommitted.
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        // Any other exception is an ordinary failure, worded by GuardadoQueAvisa like a failed
        // statement.
        if (!EsConfirmacionIncierta(e)) return falla(avisa.Frase(e));
        r.incierta = true;
        r.mensaje = e.what();
        return false;
    }
}

}  // namespace

std::vector<NodoCCosto> HijosCCosto(const PayrollContext& ctx, int16_t nivelPadre, int32_t idPadre) {
    std::vector<NodoCCosto> hijos;
    // Children sit one level below the parent with its id as IdPadre, so the root (0, 0) reads
    // level 1 with IdPadre 0. The order is the first search field, then the id so that ties keep a
    // fixed order.
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             std::string(kColumnas) + " WHERE Nivel = ? AND IdPadre = ? AND idEmpresa=? ORDER BY " +
                                 CCAdv().CamposBusqCCAdv[0] + ",IdCCostoAdv",
                             {DbValue(nivelPadre + 1), DbValue(idPadre), DbValue(ctx.empresa.idEmpresa)});
    // A query that fails to open gives an empty list, the same as a leaf.
    for (; rs && !rs->Eof(); rs->MoveNext()) hijos.push_back(NodoDe(*rs));
    return hijos;
}

bool LeeCCosto(int32_t id, NodoCCosto& nodo) {
    // Looks the id up without the company filter.
    RecordsetPtr rs = OpenRs(DbSession.Db, std::string(kColumnas) + " WHERE IdCCostoAdv=?", {DbValue(id)});
    if (!rs || rs->Eof()) return false;
    nodo = NodoDe(*rs);
    return true;
}

std::string TextoNodoCCosto(const std::string& descripcion, const std::string& nombre, int16_t nivel,
                            bool verNombreCorto) {
    const std::string corto = TrimBlanks(nombre);
    // Only centres at the current maximum level show the short name. For example, nombre " VTA "
    // at level 5 of 5 gives "[VTA] Ventas".
    if (nivel == CCAdv().NivMaxCCAdv && verNombreCorto && !corto.empty())
        return "[" + corto + "] " + descripcion;
    return descripcion;
}

std::vector<std::string> BuscaCCostos(const PayrollContext& ctx, BusquedaCCosto tipo, const std::string& texto) {
    std::string cond;
    DbParams p;
    switch (tipo) {
        case BusquedaCCosto::Codigo: {
            // The typed code is padded with zeros and cut to the full length of the layout. At
            // maximum level 5, "01-03" becomes "0103000000", so it finds that centre itself and
            // not its subtree; longer input loses its tail.
            std::string c = UnmaskCodCCosto(texto) + std::string(15, '0');
            c.resize(static_cast<size_t>(LargoCodCCosto()));
            cond = "Codigo=?";
            p.emplace_back(c);
            break;
        }
        case BusquedaCCosto::Nombre:
            cond = "Nombre=?";
            // An exact match on the trimmed text.
            p.emplace_back(TrimBlanks(texto));
            break;
        case BusquedaCCosto::Descripcion:
            // SqlLike escapes the words it writes.
            cond = SqlLike(DbSession.Db, texto, "Descripcion", 3);
            break;
    }
    // The company id is bound last because its placeholder follows the condition; for a
    // description search it is the only bound value.
    p.emplace_back(ctx.empresa.idEmpresa);
    std::vector<std::string> codigos;
    RecordsetPtr rs =
        OpenRs(DbSession.Db, "SELECT Codigo FROM CCostosAdv WHERE " + cond + " AND idEmpresa=? ORDER BY Codigo", p);
    for (; rs && !rs->Eof(); rs->MoveNext()) codigos.push_back(TrimBlanks(rs->Value("Codigo").Str()));
    return codigos;
}

bool TieneEmpleadosCCosto(int32_t idCCostoAdv) {
    RecordsetPtr rs =
        OpenRs(DbSession.Db, "SELECT IdEmpl FROM EmplCCostosAdv WHERE IdCCostoAdv=? LIMIT 1", {DbValue(idCCostoAdv)});
    // LIMIT 1 only asks whether a row exists, whatever the month or company.
    return rs && !rs->Eof();
}

std::string ValidaCCosto(const PayrollContext& ctx, const RegCCostoAdv& reg) {
    if (TrimBlanks(reg.Descripcion).empty()) return "Falta ingresar la descripción de la cuenta.";
    const std::string corto = TrimBlanks(reg.Nombre);
    if (!corto.empty()) {
        // The search covers only the open company, and the record's own row is skipped so that
        // saving an unchanged name passes. A new record has IdCCostoAdv 0, so any centre holding
        // the name refuses it.
        RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT IdCCostoAdv FROM CCostosAdv WHERE Nombre = ? AND idEmpresa=?",
                                 {DbValue(corto), DbValue(ctx.empresa.idEmpresa)});
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            if (rs->Value("IdCCostoAdv").Lng() != reg.IdCCostoAdv)
                return "Este nombre corto ya existe para otro centro de costo avanzado.";
        }
    }
    return std::string();
}

ResultadoCCosto GrabaCCosto(const PayrollContext& ctx, RegCCostoAdv& reg, bool nuevo) {
    ResultadoCCosto r;
    const std::string codigo = UnmaskCodCCosto(reg.Codigo);
    // An empty short name is stored as one space, any other upper-cased; the record gets it back
    // trimmed at the end, so the editor sees "" again.
    const DbValue nombre(TrimBlanks(reg.Nombre).empty() ? std::string(" ") : UCase(TrimBlanks(reg.Nombre)));
    const DbValue descripcion(TrimBlanks(reg.Descripcion));
    const int32_t emp = ctx.empresa.idEmpresa;
    if (nuevo) {
        if (codigo.empty()) {
            r.mensaje = "Error al crear Centro de Costo";
            return r;
        }
        // Another user may have taken the proposed code: that centre is his.
        if (Entero("SELECT Count(*) FROM CCostosAdv WHERE Codigo=? AND idEmpresa=?", {DbValue(codigo), DbValue(emp)}) >
            0) {
            RegCCostoAdv padre = reg;
            NodoCCosto p;
            // The proposal needs the parent's stored code, or "*" for the root or a parent that
            // can no longer be read; the copy keeps reg's Nivel and idPadre for NextCodCCostoAdv.
            padre.Codigo = reg.idPadre != 0 && LeeCCosto(reg.idPadre, p) ? p.codigo : "*";
            r.codigoPropuesto = NextCodCCostoAdv(ctx, padre);
            r.mensaje = "El código " + MaskCodCCosto(codigo) +
                        " fue tomado por otro usuario mientras se ingresaba este centro de costo.";
            if (!r.codigoPropuesto.empty()) r.mensaje += " Se propone el código " + r.codigoPropuesto + ".";
            return r;
        }
        int32_t nuevoId = 0;
        // The insert must touch exactly one row; the new id is then read back by code and company,
        // which the count above found free, and an id of 0 fails and rolls the insert back.
        const bool ok = EnTransaccion(r, "Error al crear Centro de Costo", [&] {
            if (ExecSql(DbSession.Db,
                        "INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nombre, Descripcion, Nivel, Estado) "
                        "VALUES (?,?,?,?,?,?,1)",
                        {DbValue(emp), DbValue(reg.idPadre), DbValue(codigo), nombre, descripcion, DbValue(reg.Nivel)},
                        false) != 1)
                return false;
            nuevoId = Entero("SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo=? AND idEmpresa=?",
                             {DbValue(codigo), DbValue(emp)});
            return nuevoId > 0;
        });
        // EnTransaccion has already filled r.mensaje (and r.incierta).
        if (!ok) return r;
        reg.IdCCostoAdv = nuevoId;
        r.filas = 1;
    } else {
        // Only the name and description change, and Estado goes back to 1; code, level and parent
        // stay.
        const int32_t n = ExecSql(DbSession.Db,
                                  "UPDATE CCostosAdv SET Nombre=?, Descripcion=?, Estado=1 WHERE IdCCostoAdv=? "
                                  "AND idEmpresa=?",
                                  {nombre, descripcion, DbValue(reg.IdCCostoAdv), DbValue(emp)}, false);
        // A negative count is a database error; 0 means that no row of this id belongs to the open
        // company.
        if (n != 1) {
            r.mensaje = n < 0 ? "No se pudo grabar el centro de costo.\r\n" + DbSession.LastErrText
                              : "El centro de costo ya no existe.";
            return r;
        }
        r.filas = 1;
    }
    // The record takes the stored forms: the masked code, the trimmed name (the one-space
    // placeholder turns back into "") and the trimmed description.
    reg.Codigo = MaskCodCCosto(codigo);
    reg.Nombre = TrimBlanks(nombre.Str());
    reg.Descripcion = descripcion.Str();
    r.ok = true;
    return r;
}

ChequeoBorrado ChequeaBorradoCCosto(const PayrollContext& ctx, int32_t id, int16_t nivel) {
    ChequeoBorrado c;
    // A centre at the maximum level cannot have children, so for it hijos stays 0 and is not
    // queried.
    if (nivel < CCAdv().NivMaxCCAdv)
        c.hijos = Entero("SELECT Count(idPadre) as Hijos FROM CCostosAdv WHERE idPadre=?", {DbValue(id)});
    // Children block the delete only when the company has any share rows at all. With none, the
    // centre's own shares are still checked below, and hijos is left for the caller's question,
    // e.g. hijos 3 and rechazo "".
    if (c.hijos > 0 &&
        Entero("SELECT Count(*) as n FROM EmplCCostosAdv WHERE idEmpresa=?", {DbValue(ctx.empresa.idEmpresa)}) > 0) {
        c.rechazo = "Para eliminar un centro de costo que no es de último nivel, debe antes eliminar los centros de "
                    "costo que están bajo ella.";
        return c;
    }
    if (Entero("SELECT Count(*) as n FROM EmplCCostosAdv WHERE IdCCostoAdv=?", {DbValue(id)}) > 0)
        c.rechazo = "No se puede eliminar este centro de costo. Existen empleados asociados a éste.";
    return c;
}

ResultadoCCosto BorraRamaCCosto(const PayrollContext& ctx, int32_t id) {
    ResultadoCCosto r;
    // The code is read again by id, so a centre deleted meanwhile gives "" and nothing is touched.
    const std::string codigo = GetCodCCostoAdv(id);
    const CondicionSql cond = SqlSubArbolCCosto(MaskCodCCosto(codigo));
    if (TrimBlanks(codigo).empty() || cond.prefijo.empty()) {
        r.mensaje = "El centro de costo ya no existe; no se eliminó nada.";
        return r;
    }
    // Bound in the order of the placeholders: the subtree prefix first, then the company.
    DbParams p = cond.params;
    p.emplace_back(ctx.empresa.idEmpresa);
    // Every code starting with the prefix goes, so the centre and all its descendants; a count of
    // 0 still counts as success.
    r.ok = EnTransaccion(r, "No se pudo eliminar el centro de costo.", [&] {
        r.filas = ExecSql(DbSession.Db,
                          DeleteJoinSql(SessionDialect(), "CCostosAdv", " WHERE" + cond.sql + " AND idEmpresa=?"), p,
                          false);
        return r.filas >= 0;
    });
    return r;
}

ResultadoCCosto MueveCCosto(const PayrollContext& ctx, const std::string& codigoS, const std::string& codigoO,
                            int16_t nivel) {
    ResultadoCCosto r;
    const EstadoCCostosAdv& e = CCAdv();
    int32_t n = 0;
    // n is the number of digits of the levels down to nivel; with the fixed two-digit levels,
    // nivel 2 gives 4.
    for (int i = 1; i <= nivel && i <= 5; ++i) n += e.LenNivCCAdv[i];
    const std::string s = UnmaskCodCCosto(codigoS);
    const std::string o = UnmaskCodCCosto(codigoO);
    // Refused when the level is below 1 or either code is shorter than the prefix it needs.
    if (nivel < 1 || n <= 0 || s.size() < static_cast<size_t>(n) || o.size() < static_cast<size_t>(n)) {
        r.mensaje = "No es posible mover este centro de costo.";
        return r;
    }
    // The prefixes that pick out the two subtrees: with nivel 2, S "0102000000" and O "0105000000"
    // give ps "0102" and po "0105".
    const std::string ps = s.substr(0, n);
    const std::string po = o.substr(0, n);
    const int16_t d = SessionDialect();
    const DbValue emp(ctx.empresa.idEmpresa);
    // The "$" mark keeps every code unique while the two subtrees trade places.
    // A prefix is bound as text: the server cannot tell a bare parameter's
    // type inside Concat.
    const std::string prefijo = "CAST(? AS VARCHAR)";
    r.ok = EnTransaccion(r, "No se pudo mover el centro de costo; no se cambió nada.", [&] {
        // Step 1 marks O's subtree: "0105030000" becomes "$0105030000", so no code of O still
        // starts with po.
        int32_t k = ExecSql(DbSession.Db,
                            "UPDATE CCostosAdv SET Codigo = " + SqlConcat(d, "'$'", "Codigo") + " WHERE " +
                                SqlLeft("Codigo", n, d) + " = ? AND idEmpresa=?",
                            {DbValue(po), emp}, false);
        if (k < 0) return false;
        // Step 2 moves S's subtree onto po: "0102070000" becomes "0105070000". The prefix
        // placeholder sits in SET before the WHERE's, so po is bound first.
        k = ExecSql(DbSession.Db,
                    "UPDATE CCostosAdv SET Codigo = " +
                        SqlConcat(d, prefijo, "substr(Codigo, " + std::to_string(n + 1) + ")") +
                        " WHERE " + SqlLeft("Codigo", n, d) + " = ? AND idEmpresa=?",
                    {DbValue(po), DbValue(ps), emp}, false);
        if (k < 0) return false;
        r.filas = k;
        // Step 3 matches "$" plus po, drops those n+1 characters and puts ps in front:
        // "$0105030000" becomes "0102030000". r.filas counts steps 2 and 3; only Codigo changes,
        // while parents and levels stay.
        k = ExecSql(DbSession.Db,
                    "UPDATE CCostosAdv SET Codigo = " +
                        SqlConcat(d, prefijo, "substr(Codigo, " + std::to_string(n + 2) + ")") +
                        " WHERE " + SqlLeft("Codigo", n + 1, d) + " = ? AND idEmpresa=?",
                    {DbValue(ps), DbValue("$" + po), emp}, false);
        if (k < 0) return false;
        r.filas += k;
        return true;
    });
    return r;
}

ChequeoNivMax ChequeaNivMax(const PayrollContext& ctx, int32_t n) {
    ChequeoNivMax c;
    // Levels of 6 or more are refused first, then 0 and below, before any query.
    if (n >= 6) {
        c.rechazo = "El nivel máximo permitido es 5.";
        return c;
    }
    if (n <= 0) {
        c.rechazo = "Nivel máximo inválido. ";
        return c;
    }
    const DbValue emp(ctx.empresa.idEmpresa);
    c.nivelUsado = Entero("SELECT Max(Nivel) FROM CCostosAdv WHERE IdEmpresa = ?", {emp});
    // Counts only share rows that join to a centre of the company.
    c.hayParticipaciones =
        Entero("SELECT Count(*) FROM EmplCCostosAdv INNER JOIN CCostosAdv ON EmplCCostosAdv.IdEmpresa = "
               "CCostosAdv.IdEmpresa And EmplCCostosAdv.IdCCostoAdv = CCostosAdv.IdCCostoAdv WHERE "
               "EmplCCostosAdv.IdEmpresa = ?",
               {emp}) > 0;
    // A level below the deepest one in use is refused; equal or higher passes, and
    // hayParticipaciones is left for the caller to ask about.
    if (n < c.nivelUsado) {
        c.rechazo = "Debe eliminar los centros de costo de los niveles inferiores antes de disminuir el nivel.";
        return c;
    }
    return c;
}

ResultadoCCosto GrabaNivMax(const PayrollContext& ctx, int16_t n, bool borraParticipaciones) {
    ResultadoCCosto r;
    const DbValue emp(ctx.empresa.idEmpresa);
    r.ok = EnTransaccion(r, "No se pudo grabar el nivel máximo; no se cambió nada.", [&] {
        // The optional delete of every share row runs inside the same transaction, so a later
        // failure restores them.
        if (borraParticipaciones &&
            ExecSql(DbSession.Db, DeleteJoinSql(SessionDialect(), "EmplCCostosAdv", " WHERE IdEmpresa = ?"), {emp},
                    false) < 0)
            return false;
        // Every code takes the length of the new layout: the levels keep
        // their positions, so the digits past the deepest level in use are
        // zeros, added or dropped.  All codes change length together, so no
        // new code meets an old one.
        const size_t largo = static_cast<size_t>(LargoCodCCosto(n));
        // The changes are collected and the recordset closed by the end of its scope before any
        // update runs.
        std::vector<std::pair<int32_t, std::string>> cambios;
        {
            RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT IdCCostoAdv, Codigo FROM CCostosAdv WHERE IdEmpresa = ?",
                                     {emp});
            if (!rs) return false;
            for (; !rs->Eof(); rs->MoveNext()) {
                std::string cod = TrimBlanks(rs->Value("Codigo").Str());
                // Codes already at the new length are skipped.
                if (cod.size() == largo) continue;
                cod.resize(largo, '0');
                cambios.emplace_back(rs->Value("IdCCostoAdv").Lng(), cod);
            }
        }
        for (const auto& [id, cod] : cambios)
            if (ExecSql(DbSession.Db, "UPDATE CCostosAdv SET Codigo = ? WHERE IdCCostoAdv = ? AND IdEmpresa = ?",
                        {DbValue(cod), DbValue(id), emp}, false) < 0)
                return false;
        // The company's level is written last, in the same transaction as the codes.
        return ExecSql(DbSession.Db, "UPDATE Empresas SET NivMaxCCostosAdv = ? WHERE IdEmpresa = ?", {DbValue(n), emp},
                       false) >= 0;
    });
    if (r.incierta) {
        // The session's layout follows what the company's row holds now.
        try {
            LoadCfgCCostosAdv(ctx);
        } catch (const std::exception& e) {
            // A failed reload is only logged; r still reports the uncertain commit.
            WriteLog("GrabaNivMax: " + std::string(e.what()));
        }
    }
    if (!r.ok) return r;
    // Positions and lengths do not depend on the maximum level, so only the level and the mask
    // need changing.
    CCAdv().NivMaxCCAdv = n;
    GenMascaraCCostosAdv();
    return r;
}

std::vector<FilaLstCCosto> ListaCCostos(const PayrollContext& ctx, int16_t nivel) {
    std::vector<FilaLstCCosto> filas;
    // In code order a parent precedes its children, since its trailing zeros sort first:
    // "0100000000" comes before "0101000000". The name is kept as stored, untrimmed.
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             "SELECT DISTINCT IdCCostoAdv, Codigo, Nombre, Nivel, Descripcion FROM CCostosAdv WHERE "
                             "Nivel <= ? AND idEmpresa=? ORDER BY Codigo",
                             {DbValue(nivel), DbValue(ctx.empresa.idEmpresa)});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        FilaLstCCosto f;
        f.id = rs->Value("IdCCostoAdv").Lng();
        f.codigo = TrimBlanks(rs->Value("Codigo").Str());
        f.nombre = rs->Value("Nombre").Str();
        f.descripcion = TrimBlanks(rs->Value("Descripcion").Str());
        f.nivel = static_cast<int16_t>(rs->Value("Nivel").Lng());
        filas.push_back(std::move(f));
    }
    return filas;
}

}  // namespace qsr
