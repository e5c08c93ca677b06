// The monthly salary card without its window (see FichaSueldo.h).
#include "monthly/FichaSueldo.h"

#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "employees/MovPersonal.h"
#include "payroll/DelLiq.h"
#include "payroll/Empleado.h"
#include "payroll/EstadoLiq.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// The ceiling of a month's days, shared by the save's check on the month's total and by
// ValidSueldo's check on one card, so both refuse the same amount.
constexpr int32_t kDiasMesCompleto = 30;
// The personnel movement registered when a worker whose contract ended before the month gets a
// card in it.
constexpr int16_t kMovReliqPremioBono = 12;

// Keeps a NULL column apart from a zero, so a card read and saved unchanged writes NULL back
// through Valor instead of 0.
std::optional<double> Nulo(const Consulta& q, const char* campo) {
    if (q.IsNull(campo)) return std::nullopt;
    return q.Dbl(campo);
}

DbValue Valor(const std::optional<double>& v) { return v ? DbValue(*v) : DbValue::Null(); }

// The columns the card writes, in the insert's order (SueldoUF apart).
constexpr const char* kColumnas[] = {
    "TSueldo",     "SueldoBase",  "ImpSegCes",   "Bono",         "Comision",    "Gratific",   "Colac",
    "Moviliz",     "ImpSIS",      "MayorRet",    "DiasNoTrab",   "AsigFamiliar", "HorasSem",  "DiasSemana",
    "HorasExt",    "HorasExt100", "OtrasHrsExt", "MinAtrasos",   "DiasLicenc",  "idCCosto",   "NCargasFam",
    "NCargasMat",  "NCargasInv",  "TramoAsigFam", "IdZona",      "DiasMensuales", "PTPesado", "idSucursal",
    "nOtrasHrsExt", "RebBImptoEx", "AdicAfp",    "SegCovid",     "AFP_FCS",     "CodBonoLRE", "Retenc3P"};

// Must follow kColumnas item by item: the UPDATE's SET list and the INSERT's column list are both
// built from kColumnas, so a column added to one array and not at the same place in the other
// shifts every later value into the wrong column.
DbParams Valores(const FichaSueldo& f) {
    return {DbValue(f.TSueldo),      DbValue(f.SueldoBase),    Valor(f.ImpSegCes),      Valor(f.Bono),
            Valor(f.Comision),       Valor(f.Gratific),        Valor(f.Colac),          Valor(f.Moviliz),
            Valor(f.ImpSIS),         Valor(f.MayorRet),        DbValue(f.DiasNoTrab),   Valor(f.AsigFamiliar),
            DbValue(f.HorasSem),     DbValue(f.DiasSemana),    DbValue(f.HorasExt),     DbValue(f.HorasExt100),
            DbValue(f.OtrasHrsExt),  DbValue(f.MinAtrasos),    DbValue(f.DiasLicenc),   DbValue(f.idCCosto),
            DbValue(f.NCargasFam),   DbValue(f.NCargasMat),    DbValue(f.NCargasInv),   DbValue(f.TramoAsigFam),
            DbValue(f.IdZona),       DbValue(f.DiasMensuales), DbValue(f.PTPesado),     DbValue(f.idSucursal),
            DbValue(f.nOtrasHrsExt), Valor(f.RebBImptoEx),     DbValue(f.AdicAfp),      DbValue(f.SegCovid),
            DbValue(f.AFP_FCS),      DbValue(f.CodBonoLRE),    DbValue(f.Retenc3P)};
}

// Empty for a user with the private-roll right; the column is unqualified, so it only fits a
// statement where RolPrivado is not ambiguous.
std::string FiltroRolPrivado(const PayrollContext& ctx) {
    return ctx.usuario.RolPrivado ? std::string() : " AND (RolPrivado = 0 OR RolPrivado IS NULL)";
}

}  // namespace

// Only the label is trimmed; the table's names are only lowercased. Only entries with flag 1
// count, and an empty label never matches.
bool BonoNoSeTraspasa(const std::string& etiqueta) {
    const std::string e = LCase(TrimBlanks(etiqueta));
    if (e.empty()) return false;
    for (const BonoMes& b : BonosMes)
        if (b.flag == 1 && LCase(std::string(b.nombre)) == e) return true;
    return false;
}

// movido is cleared first so every early return reports no move. Example with made-up figures: a
// previous cap of 80 UF at 30000 is 2400000; a base of exactly 2400000 becomes this month's cap
// times ufActual, rounded, while 2399999 stays as it is. A missing UF keeps the base.
double BaseCopiada(double base, int32_t mesAnterior, double ufAnterior, int32_t mes, double ufActual,
                   int32_t regimen, bool& movido) {
    movido = false;
    if (ufAnterior <= 0 || ufActual <= 0) return base;
    if (base != Redondea(TopeImpAFP(mesAnterior, regimen) * ufAnterior, 0)) return base;
    movido = true;
    return Redondea(TopeImpAFP(mes, regimen) * ufActual, 0);
}

// anoMes is yyyymm: 202401 is split into year 2024 and month 1 for AnoMesAnterior. The result is a
// row count, not a yes or no.
int32_t CuentaFichaMesAnterior(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes) {
    Consulta q("SELECT Count(*) as n FROM Sueldos INNER JOIN Empleados ON Sueldos.idEmpresa=Empleados.idEmpresa And "
               "Sueldos.idEmpl=Empleados.idEmpl WHERE AnoMes=? AND Sueldos.idEmpresa=? AND Activo=1 AND "
               "Empleados.IdEmpl=?",
               {DbValue(AnoMesAnterior(anoMes / 100, anoMes % 100)), DbValue(idEmpresa), DbValue(idEmpl)});
    return q.Lng("n");
}

std::string SqlEmpleadosFicha(const PayrollContext& ctx, int32_t idEmplIni, int32_t idCCosto, int32_t anoMes) {
    const std::string empresa = std::to_string(ctx.empresa.idEmpresa);
    const std::string nombre = SqlNombreEmpl(true, "Empleados", false);
    const std::string columnas =
        "SELECT " + nombre + ", Empleados.idEmpl, Empleados.idAfp, Empleados.IdExCajaReg, Empleados.ConSegCes";
    const std::string orden = SqlNombreEmpl(false, "Empleados", false);
    // The single employee is read from Empleados alone, so they are listed even without a card in
    // the month.
    if (idEmplIni > 0)
        return columnas + " FROM Empleados WHERE Empleados.idEmpresa=" + empresa +
               " AND Activo=1 AND Empleados.IdEmpl = " + std::to_string(idEmplIni) + FiltroRolPrivado(ctx) +
               " ORDER BY " + orden + ", Empleados.idEmpl";
    // Qualified with the table name because the remaining statements join Sueldos.
    const std::string rol =
        ctx.usuario.RolPrivado ? std::string() : " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    const std::string join = " FROM Empleados INNER JOIN Sueldos ON Empleados.idEmpresa = Sueldos.idEmpresa And "
                             "Empleados.IdEmpl = Sueldos.IdEmpl";
    // Without a cost-centre restriction only Empleados is read, so employees without a card this
    // month still appear; with one, the join keeps only employees whose card of this month has an
    // allowed cost centre.
    if (idCCosto == kItemTodos) {
        const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
        std::string s = columnas + (permitidos.empty() ? std::string(" FROM Empleados") : join) +
                        " WHERE Empleados.idEmpresa=" + empresa + " AND Empleados.Activo=1";
        if (!permitidos.empty())
            s += " AND Sueldos.AnoMes =" + std::to_string(anoMes) + " AND Sueldos.IdCCosto IN  (" + permitidos + ")";
        return s + rol + " ORDER BY " + orden + ", Empleados.RUT";
    }
    // A card of either month gives a row, and AnoMes DESC puts an employee's chosen-month card
    // ahead of the previous month's.
    return columnas + ", Sueldos.AnoMes" + join + " WHERE Empleados.idEmpresa=" + empresa +
           " AND Activo=1 AND (Sueldos.AnoMes IN (" + std::to_string(anoMes) + "," +
           std::to_string(AnoMesAnterior(anoMes / 100, anoMes % 100)) + "))" + SqlFiltroCCosto(ctx, idCCosto, "") +
           rol + " ORDER BY " + orden + ", Empleados.idEmpl, AnoMes DESC";
}

CargaFicha LeeFichaSueldo(PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, bool bCopia) {
    CargaFicha c;
    FichaSueldo& f = c.ficha;
    f.idEmpl = idEmpl;
    f.AnoMes = anoMes;
    const int32_t empresa = ctx.empresa.idEmpresa;

    RegLiquidacion liq;
    liq.idEmpl = idEmpl;
    liq.AnoMes = anoMes;
    // Fills the termination date and the rebate flag even when no card exists; a card found below
    // overwrites FTermino with its own join's value.
    if (LeeEmpleado(ctx, liq)) {
        c.FTermino = liq.FTermino;
        c.rebLey18156 = ExtNoCotiza(liq.Nacional);
    }

    const int32_t mAnt = AnoMesAnterior(anoMes / 100, anoMes % 100);
    // The month actually read: the chosen month, or the previous month when copying.
    c.mesLeido = anoMes;
    LoadMesEmpr(ctx, anoMes, c.mes);
    double ufAnt = 0, ufAct = 0;
    if (bCopia) {
        Consulta uf("SELECT AnoMes, ValorUF FROM UF WHERE AnoMes BETWEEN ? AND ?", {DbValue(mAnt), DbValue(anoMes)});
        // Each UF row for mAnt goes to ufAnt and any other row in the range to ufAct; a missing
        // month leaves 0, which makes BaseCopiada keep the base.
        for (; !uf.Eof(); uf.MoveNext()) (uf.Lng("AnoMes") == mAnt ? ufAnt : ufAct) = uf.Dbl("ValorUF");
        if (ufAct <= 0)
            c.avisos.push_back({TipoAviso::Advertencia,
                                "¡¡ATENCIÓN!!\nNo se ha ingresado el valor de la UF para este mes.\nSi tiene sueldos "
                                "iguales al Sueldo Empresarial, no se actualizarán."});
        // Only when this month has a bonus label: the copied bonus is dropped if the previous
        // month's label is one that is not carried over.
        if (!TrimBlanks(c.mes.TxBono).empty()) {
            Consulta b("SELECT TxBono FROM AnoMesEmpr WHERE AnoMes=? AND idEmpresa=?",
                       {DbValue(mAnt), DbValue(empresa)});
            if (!b.Eof() && BonoNoSeTraspasa(b.Txt("TxBono"))) c.bonoRetenido = true;
        }
        c.mesLeido = mAnt;
    }
    // Counted for the chosen month, also when copying.
    c.tieneResumen = CountResumenEmpl(anoMes, empresa, idEmpl) > 0;

    std::string sql =
        "SELECT s.idSueldos, s.TSueldo, s.SueldoBase, s.ImpSegCes, s.Bono, s.Comision, s.Gratific, s.Colac, "
        "s.Moviliz, s.ImpSIS, s.MayorRet, s.DiasNoTrab, s.AsigFamiliar, s.HorasSem, s.DiasSemana, s.HorasExt, "
        "s.HorasExt100, s.OtrasHrsExt, s.MinAtrasos, s.DiasLicenc, s.idCCosto, s.NCargasFam, s.NCargasMat, "
        "s.NCargasInv, s.TramoAsigFam, s.IdZona, s.DiasMensuales, s.PTPesado, s.idSucursal, s.nOtrasHrsExt, "
        "s.RebBImptoEx, s.AdicAfp, s.SegCovid, s.AFP_FCS, s.CodBonoLRE, s.Retenc3P, " +
        SqlNombreEmpl(true, "Empleados", false) +
        ", Empleados.idAFP as EidAFP, Empleados.FIngreso, Empleados.FTermino, Empleados.Regimen, CCostos.CCosto"
        " FROM (Sueldos as s INNER JOIN Empleados ON s.idEmpresa=Empleados.idEmpresa AND s.idEmpl=Empleados.idEmpl)"
        " LEFT JOIN CCostos ON s.idEmpresa = CCostos.idEmpresa AND s.idCCosto = CCostos.idCCosto"
        " WHERE s.AnoMes=? AND s.idEmpresa=? AND s.idEmpl=?" +
        FiltroRolPrivado(ctx);
    // A copy is only taken from an active employee.
    if (bCopia) sql += " AND Activo=1";
    // What the save checks is read before what the window shows: a change
    // in between refuses a save instead of being written over.
    c.cargadas.Toma("AnoMes=? AND idEmpresa=? AND idEmpl=?", {DbValue(anoMes), DbValue(empresa), DbValue(idEmpl)});
    // The rows the save will check were taken for the chosen month even when copying, so the check
    // covers the card a copy replaces.
    Consulta q(sql, {DbValue(c.mesLeido), DbValue(empresa), DbValue(idEmpl)});
    // The pension fund as the list knows it, also for a month without a card.
    {
        // Read on its own so idAFP is set even when the month has no card; a card found overwrites
        // it with the same column through the join.
        Consulta e("SELECT idAFP FROM Empleados WHERE idEmpresa=? AND idEmpl=?", {DbValue(empresa), DbValue(idEmpl)});
        if (!e.Eof()) c.idAFP = e.Lng("idAFP");
    }
    // No row: existe stays false and the card keeps its defaults with idSueldos 0, so a save
    // inserts.
    if (q.Eof()) return c;

    c.existe = true;
    // A copy keeps idSueldos 0, so its save inserts a new row for this month.
    if (!bCopia) f.idSueldos = q.Lng("idSueldos");
    c.FTermino = q.Lng("FTermino");
    c.idAFP = q.Lng("EidAFP");
    // A stored 0 is read as type 1.
    f.TSueldo = q.Lng("TSueldo") == 0 ? 1 : q.Lng("TSueldo");
    f.SueldoBase = q.Dbl("SueldoBase");
    if (bCopia) f.SueldoBase = BaseCopiada(f.SueldoBase, mAnt, ufAnt, anoMes, ufAct, q.Lng("Regimen"), c.movidoATope);
    f.ImpSegCes = Nulo(q, "ImpSegCes");
    // A withheld bonus is stored as NULL, not 0.
    f.Bono = c.bonoRetenido ? std::nullopt : Nulo(q, "Bono");
    f.Comision = Nulo(q, "Comision");
    f.Gratific = Nulo(q, "Gratific");
    f.Colac = Nulo(q, "Colac");
    f.Moviliz = Nulo(q, "Moviliz");
    f.ImpSIS = Nulo(q, "ImpSIS");
    f.MayorRet = Nulo(q, "MayorRet");
    f.AsigFamiliar = Nulo(q, "AsigFamiliar");
    f.RebBImptoEx = Nulo(q, "RebBImptoEx");
    f.HorasSem = q.Dbl("HorasSem");
    f.DiasSemana = q.Dbl("DiasSemana");
    f.DiasMensuales = q.Dbl("DiasMensuales");
    // A copy leaves these at 0.
    if (!bCopia) {
        // Days not worked, lateness and overtime belong to their month.
        f.DiasNoTrab = q.Dbl("DiasNoTrab");
        f.HorasExt = q.Dbl("HorasExt");
        f.HorasExt100 = q.Dbl("HorasExt100");
        f.OtrasHrsExt = q.Dbl("OtrasHrsExt");
        f.MinAtrasos = q.Dbl("MinAtrasos");
        f.nOtrasHrsExt = q.Dbl("nOtrasHrsExt");
    }
    f.DiasLicenc = q.Dbl("DiasLicenc");
    f.idCCosto = q.Lng("idCCosto");
    f.NCargasFam = q.Lng("NCargasFam");
    f.NCargasMat = q.Lng("NCargasMat");
    f.NCargasInv = q.Lng("NCargasInv");
    f.TramoAsigFam = q.Lng("TramoAsigFam");
    f.IdZona = q.Lng("IdZona");
    f.PTPesado = q.Dbl("PTPesado");
    f.idSucursal = q.Lng("idSucursal");
    // These flags are stored with any sign; a stored -1 reads as 1.
    f.AdicAfp = std::abs(q.Lng("AdicAfp"));
    f.SegCovid = std::abs(q.Lng("SegCovid"));
    f.AFP_FCS = std::abs(q.Lng("AFP_FCS"));
    f.CodBonoLRE = q.Lng("CodBonoLRE");
    // Any nonzero value becomes 1.
    f.Retenc3P = q.Lng("Retenc3P") != 0 ? 1 : 0;
    // Pushed after the missing-UF warning, so the window shows them in that order.
    if (c.movidoATope) c.avisos.push_back({TipoAviso::Informacion, "Se actualizó remuneración de sueldo con tope."});
    return c;
}

ResultadoFicha GrabaFichaSueldo(PayrollContext& ctx, FichaSueldo& f, const OpcionesGrabaFicha& o) {
    ResultadoFicha r;
    // Nothing is written and error stays empty, so the caller shows no message.
    if (f.idEmpl < 1 || f.AnoMes < 200001) {
        r.rechazada = true;
        return r;
    }
    const int32_t empresa = ctx.empresa.idEmpresa;
    // The day number of the month's first day, compared against the termination date.
    const auto d1 = static_cast<int32_t>(DateSerialVb(f.AnoMes / 100, f.AnoMes % 100, 1));
    int32_t idSueldos = f.idSueldos;
    PendientesDelLiq pendientes;
    // Nobody changed what the window loaded: the card it updates, or every
    // card of the month that a copy replaces.
    std::vector<int64_t> vigiladas;
    // A copy watches every card the window loaded, since it deletes them all; an update watches
    // only its own row; a new card without a copy watches nothing.
    if (o.cargadas) {
        if (o.copiaPendiente)
            vigiladas = o.cargadas->Claves();
        else if (idSueldos != 0)
            vigiladas = {idSueldos};
    }
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(o.cargadas, vigiladas);
        // The stored card that a copy from the previous month replaces.
        if (o.copiaPendiente)
            t.Escribe(DeleteJoinSql(SessionDialect(), "Sueldos", " WHERE AnoMes=? And idEmpresa=? AND idEmpl=?"),
                      {DbValue(f.AnoMes), DbValue(empresa), DbValue(f.idEmpl)}, false);
        DbParams valores = Valores(f);
        // Parameters follow the SET list: idEmpl, the values in kColumnas order, then the four
        // WHERE values. Any count but 1 means the row is gone or belongs to someone else.
        if (idSueldos != 0) {
            std::string set = "idEmpl=?";
            for (const char* c : kColumnas) set += std::string(", ") + c + "=?";
            DbParams p{DbValue(f.idEmpl)};
            p.insert(p.end(), valores.begin(), valores.end());
            p.insert(p.end(), {DbValue(f.AnoMes), DbValue(empresa), DbValue(idSueldos), DbValue(f.idEmpl)});
            if (t.Escribe("UPDATE Sueldos SET " + set + " WHERE AnoMes=? And idEmpresa=? AND idSueldos=? And IdEmpl=?",
                          p, false) != 1)
                throw QsrError(kErrInternal, "La ficha ya no existe en la base de datos.");
        } else {
            // SueldoUF is only set, to 0, on insert; the update never touches it.
            std::string cols = "idEmpresa, AnoMes, idEmpl, SueldoUF";
            std::string marcas = "?, ?, ?, 0";
            for (const char* c : kColumnas) {
                cols += std::string(", ") + c;
                marcas += ", ?";
            }
            DbParams p{DbValue(empresa), DbValue(f.AnoMes), DbValue(f.idEmpl)};
            p.insert(p.end(), valores.begin(), valores.end());
            idSueldos = static_cast<int32_t>(
                t.InsertaOFalla("INSERT INTO Sueldos (" + cols + ") VALUES (" + marcas + ")", "idSueldos", p, false));
        }
        // A worker whose contract ended before the month is paid something
        // in it: the contribution file needs the movement, whether the card
        // is new or not.
        if (o.FTermino > 1000 && o.FTermino < d1 &&
            RegMovPersonal(ctx, f.idEmpl, kMovReliqPremioBono, d1, d1, &pendientes) < 0)
            throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        // The payslip's deletion joins the pending notices, which are only published after the
        // commit.
        pendientes.Agrega(
            DelLiqEmpl(ctx, o.origen, empresa, f.idEmpl, f.AnoMes, o.nombre, {.avisa = true, .pideRecalculo = true}));
        if (DbSession.LastErr != 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        // The month's days of the employee, over every card the month holds.
        Consulta q("SELECT Sum(DiasMensuales) as nDias FROM Sueldos INNER JOIN Empleados ON "
                   "Sueldos.idEmpresa=Empleados.idEmpresa And Sueldos.idEmpl=Empleados.idEmpl WHERE AnoMes=? AND "
                   "Sueldos.idEmpresa=? AND Activo=1 AND Empleados.IdEmpl=?" +
                       FiltroRolPrivado(ctx),
                   {DbValue(f.AnoMes), DbValue(empresa), DbValue(f.idEmpl)});
        // Returning here skips Commit, so the card, the movement and the deletion are all undone.
        if (q.Dbl("nDias") > kDiasMesCompleto) {
            r.diasExcedidos = true;
            r.error = "La cantidad de días mensuales de este empleado supera los " + std::to_string(kDiasMesCompleto) +
                      " días.";
            return r;  // rolled back
        }
        t.Commit();
    } catch (const FilaCambiada& e) {
        r.filaCambiada = true;
        r.error = e.what();
        return r;
    } catch (const std::exception& e) {
        r.incierta = EsConfirmacionIncierta(e);
        // An uncertain commit keeps its own words; any other failure is phrased from its error
        // number.
        r.error = r.incierta ? std::string(e.what()) : FraseFalla(ErrNumberOf(e), e.what());
        return r;
    }
    // Told only now: the days check above can still take the deletion back.
    pendientes.Publica();
    // Set only after success, so a failed insert leaves the card marked as new and a retry inserts
    // again.
    f.idSueldos = idSueldos;
    r.ok = true;
    return r;
}

// Example: type 1 with a value EsSueldoCod accepts passes; type 2 refuses every negative value; a
// non-negative value always passes.
bool SueldoNegativoInvalido(int32_t tSueldo, double valor) {
    return valor < 0 && !(tSueldo != 2 && EsSueldoCod(valor));
}

ResultadoValidSueldo ValidSueldo(PayrollContext& ctx, const CamposSueldo& c) {
    ResultadoValidSueldo r;
    // Each refusal shows its warning, moves the focus and returns a copy of r with ok false.
    const auto rechaza = [&r](const std::string& texto, CampoSueldo foco) {
        Informa({TipoAviso::Advertencia, texto});
        r.foco = foco;
        r.ok = false;
        return r;
    };
    if (c.idEmpl <= 0) return rechaza("Debe seleccionar un trabajador(a).", CampoSueldo::Ninguno);
    // A month below 1000 means no card has been loaded.
    if (c.anoMesSel < 1000 || c.buscarPendiente)
        return rechaza("Debe presionar el botón Buscar para ingresar los datos del sueldo del empleado.",
                       CampoSueldo::Ninguno);
    double sueldo = 0;
    if (!LeeMonto(c.sueldoBase, sueldo)) return rechaza(kMsgNumeroInvalido, CampoSueldo::SueldoBase);
    if (SueldoNegativoInvalido(c.tSueldo, sueldo))
        return rechaza(kMsgSueldoNegativo, CampoSueldo::SueldoBase);
    // Only a salary the clerk wrote is said to be in UF: an empty box is no
    // salary at all.
    if (!TrimBlanks(c.sueldoBase).empty()) FmtValorMoneda(c.tSueldo, sueldo, true);
    double gratificacion = 0;
    // -1 is the lowest gratification accepted; an unreadable amount is refused too.
    if (!LeeMonto(c.gratificacion, gratificacion) || gratificacion < -1)
        return rechaza("Valor de gratificación inválido.", CampoSueldo::Gratificacion);
    const double diasMes = ValDbl(c.diasMes);
    // Monthly days must fall in (0, 30].
    if (diasMes <= 0)
        return rechaza("Debe ingresar la cantidad de días mensuales, según contrato, que se consideran para el cálculo "
                       "de la remuneración del empelado.\r\nEl mes completo corresponde a " +
                           std::to_string(kDiasMesCompleto) + " días.",
                       CampoSueldo::DiasMes);
    if (diasMes > kDiasMesCompleto)
        return rechaza("La cantidad de días mensuales supera a los " + std::to_string(kDiasMesCompleto) + " días.",
                       CampoSueldo::DiasMes);
    const double horas = ValDbl(c.horasSem);
    // Only exactly zero is refused here.
    if (horas == 0)
        return rechaza("Debe ingresar la cantidad de horas semanales, según contrato, que se consideran para el "
                       "cálculo de la remuneración del empleado.",
                       CampoSueldo::HorasSem);
    // Over 45 only warns and moves the focus; the checks go on, and a later refusal moves the
    // focus again.
    if (horas > 45) {
        Informa({TipoAviso::Advertencia, "Advertencia\r\nLa cantidad de horas semanales supera las 45 horas."});
        r.foco = CampoSueldo::HorasSem;
    }
    const double diasSem = ValDbl(c.diasSem);
    // Zero weekly days asks: yes stops with ok false and the focus on the field; no carries on.
    if (diasSem == 0 &&
        Confirma("Si desea realizar el cálculo de semana corrida, debe ingresar la cantidad de días semanales.\r\n\r\n"
                 "¿Desea hacerlo antes de continuar?")) {
        r.foco = CampoSueldo::DiasSem;
        return r;
    }
    // Over seven only warns; the focus goes to the weekly-hours field.
    if (diasSem > 7) {
        Informa({TipoAviso::Advertencia, "La cantidad de días semanales es mayor que siete."});
        r.foco = CampoSueldo::HorasSem;
    }
    // The limit is 12 hours per monthly day: with 30 days, 360; 200 plus 161 is refused.
    if (ValDbl(c.horasExtra50) + ValDbl(c.horasExtra100) > 12 * diasMes)
        return rechaza("La cantidad de horas extra supera las horas del mes.", CampoSueldo::HorasExtra50);
    // Answering no stops with ok false and the focus on days not worked.
    if (Val(c.diasNoTrab) > Val(c.diasMes) &&
        !Confirma("La cantidad de días no trabajados supera la cantidad de días mensuales.\r\n¿ Desea continuar ?",
                  false, TipoAviso::Advertencia)) {
        r.foco = CampoSueldo::DiasNoTrab;
        return r;
    }
    // The bracket and dependant limits apply only when the family allowance goes by bracket.
    if (c.asigFamPorTramo) {
        if (c.tramo <= 0 && ValDbl(c.nCargasFam) + ValDbl(c.nCargasMat) + ValDbl(c.nCargasInv) > 0)
            return rechaza("Falta seleccionar el tramo de asignación familiar.", CampoSueldo::Tramo);
        if (ValDbl(c.nCargasMat) > 1)
            return rechaza("El número de cargas maternales no puede ser mayor que 1.", CampoSueldo::NCargasMat);
        if (ValDbl(c.nCargasInv) > 1)
            return rechaza("El número de cargas inválidas no puede ser mayor que 1.", CampoSueldo::NCargasInv);
    }
    // Its answer is not used; the card is accepted once this check has run.
    if (c.segCovid) ChkSeguroCovid(ctx, c.idEmpl, c.anoMesSel, c.nombreEmpl, true);
    r.ok = true;
    return r;
}

}  // namespace qsr
