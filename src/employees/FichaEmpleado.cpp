// The employee record (see FichaEmpleado.h).
#include "employees/FichaEmpleado.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "employees/MovPersonal.h"
#include "payroll/DelLiq.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

// The idIsapre for which GrabaEmpleado also zeroes the month's ValorUF.
constexpr int32_t kIsapreFonasa = 1;
// The ex-caja id that lowers the base total in PropPorcRegAnt and always brings the 3% deduction.
constexpr int32_t kExCajaSSS = -2;

// A text column: trimmed, and one blank for an empty text (as the lists
// and the files expect of a missing value).
DbValue Texto(const std::string& s) {
    const std::string t = TrimBlanks(s);
    return DbValue(t.empty() ? std::string(" ") : t);
}
// An optional text column: NULL when empty.
DbValue TextoONull(const std::string& s) {
    const std::string t = TrimBlanks(s);
    return t.empty() ? DbValue() : DbValue(t);
}
template <class T>
DbValue Opcional(const std::optional<T>& v) {
    // An empty optional binds NULL, so an unset value is not stored as 0.
    return v ? DbValue(*v) : DbValue();
}
// Booleans are stored as 1 or 0.
DbValue Marca(bool b) { return DbValue(b ? 1 : 0); }

using Columnas = std::vector<std::pair<const char*, DbValue>>;

// Every column the window writes, in one fixed order (the insert and the
// update list them alike), with its stored form.
Columnas ValoresFila(const DatosEmpleado& d) {
    // Under Regimen 1, idAFP is written as -1 and the old-regime percentage and ex-caja are kept.
    // Under any other regime, both of those are written as zero and idAFP as given.
    const bool antiguo = d.Regimen == 1;
    // A CodSind below 1 writes 0 to both union columns, so a union start date never outlives the
    // membership.
    const bool sindicato = d.CodSind >= 1;
    // Rut and RutAfVol are stored as the decimal text of the number, with no check digit.
    Columnas c = {
        {"Rut", DbValue(std::to_string(d.Rut))},
        {"Codigo", Texto(d.Codigo)},
        {"Nombres", Texto(d.Nombres)},
        {"ApPaterno", Texto(d.ApPaterno)},
        {"ApMaterno", Texto(d.ApMaterno)},
        {"Nombre", Texto(NombreGuardado(d))},
        {"Obs", Texto(d.Obs)},
        {"Cargo", Texto(d.Cargo)},
        {"Sexo", DbValue(d.Sexo)},
        {"Nacional", DbValue(d.Nacional)},
        {"idPais", DbValue(d.idPais)},
        {"FIngreso", DbValue(d.FIngreso)},
        {"Sr", DbValue(d.Sr)},
        {"Activo", Marca(d.Activo)},
        {"Regimen", DbValue(d.Regimen)},
        {"Indefinido", DbValue(d.Indefinido)},
        {"RolPrivado", Marca(d.RolPrivado)},
        {"CodSind", DbValue(sindicato ? d.CodSind : 0)},
        {"FDesdeSindic", DbValue(sindicato ? d.FDesdeSindic : 0)},
        {"FTermino", DbValue(d.FTermino)},
        {"FIngAFP", DbValue(d.FIngAFP)},
        {"ConSegCes", DbValue(d.ConSegCes)},
        {"idAFPRecSegCes", DbValue(d.idAFPRecSegCes)},
        {"idIsapre", DbValue(d.idIsapre)},
        {"Pensionado", Marca(d.Pensionado)},
        {"idAFP", DbValue(antiguo ? -1 : d.idAFP)},
        {"PorcRegAnt", DbValue(antiguo ? d.PorcRegAnt : 0.0)},
        {"IdExCajaReg", DbValue(antiguo ? d.IdExCajaReg : 0)},
        {"Direc", Texto(d.Direc)},
        {"DirecNro", TextoONull(d.DirecNro)},
        {"DirecDpto", TextoONull(d.DirecDpto)},
        {"CodComuna", DbValue(d.CodComuna)},
        {"CodCiudad", DbValue(d.CodCiudad)},
        {"CodRegion", DbValue(d.CodRegion)},
        {"Tel", Texto(d.Tel)},
        {"Cel", Texto(d.Cel)},
        {"FNacim", DbValue(d.FNacim)},
        {"email", Texto(d.email)},
        {"RutAfVol", DbValue(std::to_string(d.RutAfVol))},
        {"NombresAfVol", Texto(d.NombresAfVol)},
        {"ApPaternoAfVol", Texto(d.ApPaternoAfVol)},
        {"ApMaternoAfVol", Texto(d.ApMaternoAfVol)},
        {"AfVolActivo", Marca(d.AfVolActivo)},
        {"ColMovFija", Marca(d.ColMovFija)},
        {"AnosPrevios", Opcional(d.AnosPrevios)},
        {"MesesPrevios", Opcional(d.MesesPrevios)},
        {"VacaUsadas", Opcional(d.VacaUsadas)},
        {"NoLibroRemu", Marca(d.NoLibroRemu)},
    };
    // The free-text bank of earlier versions goes once a bank is chosen; with
    // none chosen both columns stay as they are.
    if (d.idBanco > 0) {
        // Choosing a bank clears the old free-text Banco to NULL. Banco is otherwise never
        // written.
        c.emplace_back("Banco", DbValue());
        c.emplace_back("idBanco", DbValue(d.idBanco));
    }
    // These columns go after the optional bank pair. AjVacaProg is stored as its absolute value
    // (-3 becomes 3), and TipoTrabajo is always written as 0.
    Columnas resto = {
        {"TipoCta", DbValue(d.TipoCta)},
        {"NroCta", Texto(d.NroCta)},
        {"Patronal", Marca(d.Patronal)},
        {"SegAccPat", Marca(d.SegAccPat)},
        {"EstCivil", DbValue(d.EstCivil)},
        {"SubTrabJoven", Marca(d.SubTrabJoven)},
        {"FRecVacac", DbValue(d.FRecVacac)},
        {"TipoTrab", DbValue(d.TipoTrab)},
        {"TipoTrabajo", DbValue(0)},
        {"AjVacaProg", DbValue(d.AjVacaProg < 0 ? -d.AjVacaProg : d.AjVacaProg)},
        {"SinImpto", Marca(d.SinImpto)},
        {"TipoJorn", DbValue(d.TipoJorn)},
        {"TipoDiscap", DbValue(d.TipoDiscap)},
        {"TasaIndemTE", Opcional(d.TasaIndemTE)},
        {"BaseVacaAnual", Opcional(d.BaseVacaAnual)},
    };
    for (auto& r : resto) c.push_back(std::move(r));
    return c;
}

// Converts ExecSql's negative-count failure into an exception, so one catch in the caller handles
// every statement. Otherwise it returns the affected row count.
int32_t Ejecuta(const DbRef& db, const std::string& sql, const DbParams& params) {
    const int32_t n = ExecSql(db, sql, params, true);
    if (n < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
    return n;
}

// idEmpresa leads and each column adds its name and one placeholder in list order. For example,
// two columns build "idEmpresa, Rut, Codigo" and "?, ?, ?". A returned id below 1 counts as a
// failed insert.
int32_t InsertaFila(const PayrollContext& ctx, GrabacionVigilada& g, const Columnas& c) {
    std::string cols = "idEmpresa";
    std::string marcas = "?";
    DbParams params{DbValue(ctx.empresa.idEmpresa)};
    for (const auto& [nombre, valor] : c) {
        cols += std::string(", ") + nombre;
        marcas += ", ?";
        params.push_back(valor);
    }
    const auto id = static_cast<int32_t>(
        g.Inserta("INSERT INTO Empleados (" + cols + ") VALUES (" + marcas + ")", "idEmpl", params));
    if (id < 1) throw QsrError(DbSession.LastErr, "No se pudo crear el Empleado, intente nuevamente");
    return id;
}

// SET pairs and parameters follow the list order. idEmpl and idEmpresa are appended last to match
// the order of the WHERE clause.
void ActualizaFila(const PayrollContext& ctx, GrabacionVigilada& g, int32_t idEmpl, const Columnas& c) {
    std::string set;
    DbParams params;
    for (const auto& [nombre, valor] : c) {
        if (!set.empty()) set += ", ";
        set += std::string(nombre) + "=?";
        params.push_back(valor);
    }
    params.push_back(DbValue(idEmpl));
    params.push_back(DbValue(ctx.empresa.idEmpresa));
    // Exactly one row must change; zero means the employee is no longer in this company.
    if (g.Escribe("UPDATE Empleados SET " + set + " WHERE idEmpl=? And idEmpresa=?", params) != 1)
        throw QsrError(kDaoNoCurrentRecord, "El empleado ya no existe en la empresa.");
}

std::optional<int32_t> EnteroONull(const Consulta& q, const std::string& campo) {
    if (q.IsNull(campo)) return std::nullopt;
    return q.Lng(campo);
}

}  // namespace

std::string NombreGuardado(const DatosEmpleado& d) {
    // Cut before anything is escaped or bound, so a doubled apostrophe is
    // never split.
    return LeftLen(NombreCompleto(d.Nombres, d.ApPaterno, d.ApMaterno, false), 50);
}

// Only the hire date, the country and a vacation base of 15 are set; every other field keeps its
// default.
DatosEmpleado NuevoEmpleado(int32_t hoy, int32_t idPais) {
    DatosEmpleado d;
    d.FIngreso = hoy;
    d.idPais = idPais;
    d.BaseVacaAnual = 15;
    return d;
}

// The first country by name, then by id. Returns 0 when there is no row or the recordset fails to
// open; RsCloser closes the recordset on every return.
int32_t PrimerPais(const DbRef& db) {
    RecordsetPtr rs = OpenRs(db, "SELECT idPais FROM Paises ORDER BY Pais, idPais", true);
    const RsCloser c(rs);
    return rs && !rs->Eof() ? GetField(rs->Fields(0)).Lng() : 0;
}

int32_t PaisChile(const DbRef& db) {
    RecordsetPtr rs = OpenRs(db, "SELECT idPais FROM Paises WHERE CodPais='CL'", true);
    const RsCloser c(rs);
    return rs && !rs->Eof() ? GetField(rs->Fields(0)).Lng() : 0;
}

FilasCargadas EmpleadoCargado() { return FilasCargadas("Empleados", "idEmpl"); }

bool LeeFichaEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, DatosEmpleado& d,
                      FilasCargadas* cargada) {
    (void)db;
    // Kept before the window's reading: a change in between refuses a save
    // instead of being written over.
    if (cargada) {
        *cargada = EmpleadoCargado();
        // Uses the same filter as the read below, so the rows kept are the rows shown.
        cargada->Toma("idEmpl=? And idEmpresa=?", {DbValue(idEmpl), DbValue(ctx.empresa.idEmpresa)});
    }
    Consulta q("SELECT * FROM Empleados WHERE idEmpl=? And idEmpresa=?",
               {DbValue(idEmpl), DbValue(ctx.empresa.idEmpresa)});
    // With no row, d is left untouched and false is returned.
    if (q.Eof()) return false;
    // Reset first, so a field not read below holds its default rather than a value from an earlier
    // employee.
    d = DatosEmpleado{};
    d.idEmpl = idEmpl;
    d.Rut = NumeroRutTexto(q.Txt("Rut"));
    d.Codigo = TrimBlanks(q.Txt("Codigo"));
    d.Nombres = TrimBlanks(q.Txt("Nombres"));
    d.ApPaterno = TrimBlanks(q.Txt("ApPaterno"));
    d.ApMaterno = TrimBlanks(q.Txt("ApMaterno"));
    d.Obs = TrimBlanks(q.Txt("Obs"));
    d.Cargo = TrimBlanks(q.Txt("Cargo"));
    d.Sexo = q.Lng("Sexo");
    d.Nacional = q.Lng("Nacional");
    d.idPais = q.Lng("idPais");
    d.FIngreso = q.Lng("FIngreso");
    d.Sr = TrimBlanks(q.Txt("Sr"));
    d.Activo = q.Flag("Activo");
    d.Regimen = q.Lng("Regimen");
    d.Indefinido = q.Lng("Indefinido");
    d.RolPrivado = q.Flag("RolPrivado");
    d.CodSind = q.Lng("CodSind");
    d.FDesdeSindic = q.Lng("FDesdeSindic");
    d.FTermino = q.Lng("FTermino");
    d.FIngAFP = q.Lng("FIngAFP");
    // NULL reads as a sentinel distinct from 0: -1 for ConSegCes and idIsapre, -2 for idAFP.
    // ValoresFila writes these numbers back as they are.
    d.ConSegCes = q.IsNull("ConSegCes") ? -1 : q.Lng("ConSegCes");
    d.idAFPRecSegCes = q.Lng("idAFPRecSegCes");
    d.idIsapre = q.IsNull("idIsapre") ? -1 : q.Lng("idIsapre");
    d.Pensionado = q.Flag("Pensionado");
    d.idAFP = q.IsNull("idAFP") ? -2 : q.Lng("idAFP");
    d.PorcRegAnt = q.Dbl("PorcRegAnt");
    d.IdExCajaReg = q.Lng("IdExCajaReg");
    d.Direc = TrimBlanks(q.Txt("Direc"));
    d.DirecNro = TrimBlanks(q.Txt("DirecNro"));
    d.DirecDpto = TrimBlanks(q.Txt("DirecDpto"));
    d.CodComuna = q.Lng("CodComuna");
    d.CodCiudad = q.Lng("CodCiudad");
    d.CodRegion = q.Lng("CodRegion");
    d.Tel = TrimBlanks(q.Txt("Tel"));
    d.Cel = TrimBlanks(q.Txt("Cel"));
    d.FNacim = q.Lng("FNacim");
    d.email = TrimBlanks(q.Txt("email"));
    d.RutAfVol = NumeroRutTexto(q.Txt("RutAfVol"));
    d.NombresAfVol = TrimBlanks(q.Txt("NombresAfVol"));
    d.ApPaternoAfVol = TrimBlanks(q.Txt("ApPaternoAfVol"));
    d.ApMaternoAfVol = TrimBlanks(q.Txt("ApMaternoAfVol"));
    d.AfVolActivo = q.Flag("AfVolActivo");
    d.ColMovFija = q.Flag("ColMovFija");
    d.AnosPrevios = EnteroONull(q, "AnosPrevios");
    d.MesesPrevios = EnteroONull(q, "MesesPrevios");
    d.VacaUsadas = EnteroONull(q, "VacaUsadas");
    d.NoLibroRemu = q.Flag("NoLibroRemu");
    d.Banco = TrimBlanks(q.Txt("Banco"));
    d.idBanco = q.Lng("idBanco");
    d.TipoCta = q.Lng("TipoCta");
    d.NroCta = TrimBlanks(q.Txt("NroCta"));
    d.Patronal = q.Flag("Patronal");
    d.SegAccPat = q.Flag("SegAccPat");
    d.EstCivil = q.Lng("EstCivil");
    d.SubTrabJoven = q.Flag("SubTrabJoven");
    d.FRecVacac = q.Lng("FRecVacac");
    d.TipoTrab = q.Lng("TipoTrab");
    d.AjVacaProg = q.Lng("AjVacaProg");
    d.SinImpto = q.Flag("SinImpto");
    d.TipoJorn = q.Lng("TipoJorn");
    d.TipoDiscap = q.Lng("TipoDiscap");
    if (!q.IsNull("TasaIndemTE")) d.TasaIndemTE = q.Dbl("TasaIndemTE");
    d.BaseVacaAnual = EnteroONull(q, "BaseVacaAnual");
    // Comuna, Ciudad and FFiniquito are only read; ValoresFila never writes them.
    d.Comuna = TrimBlanks(q.Txt("Comuna"));
    d.Ciudad = TrimBlanks(q.Txt("Ciudad"));
    d.FFiniquito = q.Lng("FFiniquito");
    return true;
}

ResultadoGraba GrabaEmpleado(PayrollContext& ctx, const DbRef& db, DatosEmpleado& d, const OpcionesGraba& o) {
    ResultadoGraba r;
    const Columnas valores = ValoresFila(d);
    PendientesDelLiq pendientes;
    // A new employee's window keeps the row its save adds.
    if (o.cargada && o.cargada->Tabla().empty()) *o.cargada = EmpleadoCargado();
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(o.cargada, {d.idEmpl}, db);
        // A positive idEmpl updates the existing row; otherwise a row is inserted and its new id
        // is taken.
        const int32_t id = d.idEmpl > 0 ? d.idEmpl : InsertaFila(ctx, t, valores);
        if (d.idEmpl > 0) ActualizaFila(ctx, t, id, valores);

        const DbValue empresa(ctx.empresa.idEmpresa);
        // Removes the Sueldos and Resumen months after borrarDespuesDe. For example, 202403
        // removes 202404 onward.
        if (o.borrarDespuesDe > 0) {
            for (const char* tabla : {"Sueldos", "Resumen"})
                Ejecuta(db, std::string("DELETE FROM ") + tabla + " WHERE idEmpresa=? And idEmpl=? AND AnoMes >?",
                        {empresa, DbValue(id), DbValue(o.borrarDespuesDe)});
        }
        // The order matches the WHERE clauses below: company, month, employee.
        const DbParams mes{empresa, DbValue(ctx.empresa.AnoMes), DbValue(id)};
        if (o.cambiaIsapre) {
            // An idIsapre below 1 deletes the month's row. Any other value updates the row, and
            // the update inserts nothing when no row exists for the month.
            if (d.idIsapre < 1) {
                Ejecuta(db, "DELETE FROM IsapreEmp WHERE idEmpresa=? And AnoMes=? And idEmpl=?", mes);
            } else {
                DbParams p{DbValue(d.idIsapre)};
                p.insert(p.end(), mes.begin(), mes.end());
                Ejecuta(db,
                        std::string("UPDATE IsapreEmp SET idIsapre=?") +
                            (d.idIsapre == kIsapreFonasa ? ", ValorUF=0" : "") +
                            " WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
                        p);
            }
        }
        if (o.cambiaIsapre || o.recalculo) {
            // Cleared first, so only an error left by DelLiqEmpl makes the save fail.
            DbSession.LastErr = 0;
            pendientes.Agrega(DelLiqEmpl(ctx, o.origen, ctx.empresa.idEmpresa, id, ctx.empresa.AnoMes,
                                         NombreCompleto(d.Nombres, d.ApPaterno, d.ApMaterno, true),
                                         {.avisa = true, .pideRecalculo = true}));
            if (DbSession.LastErr != 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        }
        t.Commit();
        // Set only after Commit, so a failed insert leaves d.idEmpl at 0 and the next save inserts
        // again.
        d.idEmpl = id;
        r.ok = true;
        r.idEmpl = id;
    } catch (const std::exception& e) {
        SetErr(e);
        // A changed row or an uncertain commit keeps the raw message. Every other failure gets the
        // phrase built by avisa.
        r.filaCambiada = dynamic_cast<const FilaCambiada*>(&e) != nullptr;
        r.incierta = EsConfirmacionIncierta(e);
        r.error = r.filaCambiada || r.incierta ? std::string(e.what()) : avisa.Frase(e);
        WriteLog("GrabaEmpleado: idEmpl " + std::to_string(d.idEmpl) + ", " + std::string(e.what()));
        return r;
    }
    // Reached only after a successful commit; a failure returns early and never publishes.
    pendientes.Publica();
    return r;
}

bool TieneContratacion(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl) {
    (void)db;
    // The first day of the working month: AnoMes 202405 gives 2024-05-01.
    const int32_t primero = FechaYMD(ctx.empresa.AnoMes / 100, ctx.empresa.AnoMes % 100, 1);
    // Counts movements of kind 1 or 7 that are still open (Hasta NULL or 0) or that end on or
    // after that first day.
    Consulta q("SELECT count(*) as N FROM MovPersonal WHERE idEmpl=? And idEmpresa=? And TipoMov IN (1,7)"
               " And (Hasta IS NULL Or Hasta=0 Or Hasta>=?)",
               {DbValue(idEmpl), DbValue(ctx.empresa.idEmpresa), DbValue(primero)});
    return !q.Eof() && q.Lng("N") > 0;
}

int32_t IsapreDelMes(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl) {
    (void)db;
    Consulta q("SELECT idIsapre FROM IsapreEmp WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(ctx.empresa.AnoMes), DbValue(idEmpl)});
    return q.Eof() ? 0 : q.Lng("idIsapre");
}

ResultadoMovContrato RegMovContrato(PayrollContext& ctx, int32_t idEmpl, const ContratoMov& c) {
    ResultadoMovContrato r;
    const int32_t T = c.plazo, S = c.inicio, E = c.termino;
    const int32_t T0 = c.plazoIni, S0 = c.inicioIni, E0 = c.terminoIni;
    // A change of term kind or start date, or the caller's flag, marks the contract as not
    // registered. If none of these apply and the end date is the same, nothing is done.
    r.noRegistrado = c.noRegistrado || T != T0 || S != S0;
    if (!r.noRegistrado && E == E0) return r;
    // Records the day the window should open at, and whether it should ask for a movement.
    auto abre = [&r](int32_t dia, bool pide = false) {
        r.abre = true;
        r.dia = dia;
        r.pideMovimiento = pide;
    };
    // Each registration is one transaction of its own, whose failure is
    // told once by the window, after the rollback, with its cause: no
    // failed statement shows a box of its own while it writes, and a
    // commit whose answer never came is told here, in its own words.
    auto registra = [&r](auto&& escribe) {
        // Each call is its own transaction. On failure, r.ok is false. An uncertain commit is
        // shown at once; any other failure leaves its cause in r.causa. Pending items are
        // published only after the commit.
        GuardadoQueAvisa avisa;
        PendientesDelLiq pendientes;
        try {
            DbTransaction t(DbSession.Db);
            if (!escribe(pendientes)) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
            t.Commit();
        } catch (const std::exception& e) {
            SetErr(e);
            r.ok = false;
            r.incierta = EsConfirmacionIncierta(e);
            if (r.incierta)
                Informa({TipoAviso::Advertencia, e.what()});
            else
                r.causa = avisa.Frase(e);
            return;
        }
        pendientes.Publica();
    };
    // Builds a writer for one movement; a negative result from RegMovPersonal counts as failure.
    auto mov = [&ctx, idEmpl](int16_t tipo, int32_t desde, int32_t hasta) {
        return [&ctx, idEmpl, tipo, desde, hasta](PendientesDelLiq& p) {
            return RegMovPersonal(ctx, idEmpl, tipo, desde, hasta, &p) >= 0;
        };
    };
    const int32_t primero = FechaYMD(ctx.empresa.AnoMes / 100, ctx.empresa.AnoMes % 100, 1);
    // For a new contract, or one with no start recorded: indefinite (T 1) is registered with no
    // end, any other kind with end E.
    if (c.nuevo || S0 <= 0) {
        if (T == 1)
            registra(mov(kMovContratoIndefinido, S, 0));
        else
            registra(mov(kMovContratoFijo, S, E));
        abre(S);
    } else if (T0 == 1 && T != 1) {
        r.aviso = "A Previred no se le puede informar un cambio de contrato de Plazo Indefinido a uno de Plazo Fijo o "
                  "Por Proyecto,\r\nno tienen un tipo de movimiento para esto.";
    } else if ((T0 == 0 || T0 == 2) && T != 1 && T != T0) {
        r.aviso = "A Previred no se le puede informar un cambio de contrato entre uno de Plazo Fijo a Por Proyecto, o "
                  "viceversa,\r\nno tienen un tipo de movimiento para esto.";
    } else if (T0 == 1) {
        if (E > 0) {
            registra(mov(kMovRetiro, E, E));
            abre(E);
        } else {
            abre(S);
        }
    } else if (T == T0) {
        abre(primero, true);
    } else if (T == 1) {
        // The change and the removal of the fixed-term months it replaces
        // stand or fall together.
        registra([&](PendientesDelLiq& p) {
            return RegMovPersonal(ctx, idEmpl, kMovCambioIndefinido, primero, 0, &p) >= 0 &&
                   DelMovPlazoFijo(ctx, idEmpl, DateSerialVb(YearVb(primero), MonthVb(primero) + 1, 1), E0);
        });
        abre(primero);
    } else {
        abre(S);
    }
    return r;
}

// The photo folder lies under the working directory.
std::string DirFotos() { return (fs::path(QelEnv.WorkDir) / "Fotos").string(); }

// .jpg is tried before .gif. Only the file name is returned, or "" when neither exists; a
// filesystem error counts as absent.
std::string BuscaFoto(const std::string& dir, int32_t rut) {
    for (const char* ext : {".jpg", ".gif"}) {
        const std::string nombre = std::to_string(rut) + ext;
        std::error_code ec;
        if (fs::is_regular_file(fs::path(dir) / nombre, ec)) return nombre;
    }
    return "";
}

// A chosen file wins over a removal. Returns the error text, already logged, or "" on success.
std::string GrabaFoto(const std::string& dir, int32_t rut, const std::string& elegida, bool quitada,
                      const std::string& actual) {
    std::error_code ec;
    std::string error;
    if (!elegida.empty()) {
        if (rut <= 0) {
            error = "La foto no se guardó: el empleado no tiene RUT.";
        } else {
            const fs::path origen(elegida);
            fs::create_directories(dir, ec);
            // The destination is named by the RUT plus the chosen file's extension, and an
            // existing file of that name is overwritten.
            const fs::path destino = fs::path(dir) / (std::to_string(rut) + origen.extension().string());
            // Choosing the photo already in the folder skips the copy. When the destination does
            // not exist, equivalent fails with an error, which is cleared before copying.
            if (!fs::equivalent(origen, destino, ec)) {
                ec.clear();
                fs::copy_file(origen, destino, fs::copy_options::overwrite_existing, ec);
                if (ec) error = "No se pudo copiar la foto '" + elegida + "' a '" + destino.string() + "': " + ec.message();
            }
        }
    } else if (quitada && !actual.empty()) {
        const fs::path archivo = fs::path(dir) / actual;
        // A file that is already gone also counts as a failure to remove.
        if (!fs::remove(archivo, ec) || ec)
            error = "No se pudo eliminar la foto '" + archivo.string() + "'" + (ec ? ": " + ec.message() : ".");
    }
    if (!error.empty()) WriteLog("Foto del empleado: " + error);
    return error;
}

// Example, not SSS, with a code other than 0901 or 0902, with a mutual and a CCAF rate of 0.6%:
// 29.79 − 0.95 = 28.84; health 7 − 0.6 = 6.4 gives 22.44; minus the CCAF 0.6 gives 21.84.
PropuestaRegAnt PropPorcRegAnt(int32_t idExCaja, const std::string& codPrevired, bool hayMutual, bool hayCCAF,
                               double porcCaja) {
    PropuestaRegAnt p;
    const bool sss = idExCaja == kExCajaSSS;
    double total = sss ? 0.2679 : 0.2979;
    p.lineas.push_back("Total : " + Format(total, "0.000%"));
    const std::string cod = TrimBlanks(codPrevired);
    if (sss || cod == "0901" || cod == "0902") {
        total -= 0.03;
        p.lineas.push_back("menos: " + Format(0.03, "0.000%") + " Seg. Ces.");
    }
    if (hayMutual) {
        total -= 0.0095;
        p.lineas.push_back("menos: " + Format(0.0095, "0.000%") + " Seg. Acc.");
    }
    double salud = 0.07;
    // With a valid CCAF rate, health and CCAF together always take 7%. A rate above 7% sets the
    // warning and keeps health at 7%, but the CCAF rate is still deducted.
    if (hayCCAF) {
        salud = Redondea(0.07 - porcCaja, 5);
        if (salud < 0) {
            p.avisoCCAF = true;
            salud = 0.07;
        }
    }
    total -= salud;
    p.lineas.push_back("menos: " + Format(salud, "0.000%") + " Salud");
    if (hayCCAF) {
        total -= porcCaja;
        p.lineas.push_back("menos: " + Format(porcCaja, "0.000%") + " CCAF");
    }
    // Returned as a percentage rounded to 4 decimals.
    p.porcentaje = Redondea(total * 100, 4);
    return p;
}

}  // namespace qsr
