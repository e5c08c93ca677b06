// The payslip issue list, its checks and the calculation run (see
// EmisionLiq.h).
#include "payslips/EmisionLiq.h"

#include <algorithm>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/CalcMes.h"
#include "payroll/Empleado.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/MesEmpr.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"
#include "payslips/LiqGridInterno.h"

namespace qsr {

namespace {

// Refusals after which the run asks whether to go on (every fifth).
constexpr int32_t kAvisoCadaObservadas = 5;

// Gives the decimal text of a whole number. Only integers pass through it into the SQL text, so
// they need no quoting.
std::string N(int64_t n) { return std::to_string(n); }

}  // namespace

// A text shorter than the mark cannot end with it and is false. For example, "Soto Ana (*)" is
// true and "Soto Ana" is false.
bool TieneMarcaSinLiq(const std::string& texto) {
    const std::string m = kMarcaSinLiq;
    return texto.size() >= m.size() && texto.compare(texto.size() - m.size(), m.size(), m) == 0;
}

// Removes a single trailing mark only. A text that ends in two marks keeps the first one.
std::string SinMarcaLiq(const std::string& texto) {
    if (!TieneMarcaSinLiq(texto)) return texto;
    return texto.substr(0, texto.size() - std::string(kMarcaSinLiq).size());
}

// s names the table that the WHERE clause and the final tiebreak read from. That is the alias "s"
// of Reliquidacion, or Sueldos itself, so the same filter text fits both joins.
std::string SqlListaEmision(const PayrollContext& ctx, int32_t anoMes, int32_t idCCosto, int16_t orden, bool reliq) {
    const int16_t dia = CheckDialect(SessionDialect());
    const std::string s = reliq ? "s" : "Sueldos";
    const std::string nombre = SqlNombreEmpl(false, "Empleados", orden == kOrdenNombre);
    // In the normal list, the LEFT JOIN leaves Resumen.AnoMes NULL when no month result is stored.
    // Only then is the mark appended to the name.
    const std::string apNombre =
        reliq ? nombre
              : SqlConcat(dia, nombre,
                          SqlIIf(dia, "Resumen.AnoMes IS NULL", "'" + std::string(kMarcaSinLiq) + "'", "''"));
    std::string sql = "SELECT " + apNombre + " as ApNombre, Empleados.idEmpl, Empleados.Regimen, Empleados.PorcRegAnt, "
                      "Activo, Resumen.AnoMes, " + SqlNombreEmplSimple(true) + ", Empleados.Rut";
    if (reliq) {
        sql += " FROM (Reliquidacion as s INNER JOIN Empleados ON s.idEmpl = Empleados.idEmpl And "
               " s.idEmpresa = Empleados.idEmpresa)"
               " LEFT JOIN Resumen ON s.idEmpresa = Resumen.idEmpresa And s.idEmpl = Resumen.idEmpl AND "
               "s.AnoMes = Resumen.AnoMes";
    } else {
        // CCostos is left-joined, so a salary row whose centre has no matching row still appears.
        sql += " FROM ((Sueldos INNER JOIN Empleados ON Sueldos.idEmpl = Empleados.idEmpl And "
               " Sueldos.idEmpresa = Empleados.idEmpresa)"
               " LEFT JOIN Resumen ON Sueldos.idEmpresa = Resumen.idEmpresa And Sueldos.idEmpl = Resumen.idEmpl AND "
               "Sueldos.AnoMes = Resumen.AnoMes)"
               " LEFT JOIN CCostos ON Sueldos.idEmpresa = CCostos.idEmpresa And Sueldos.idCCosto = CCostos.idCCosto";
    }
    sql += " WHERE " + s + ".idEmpresa=" + N(ctx.empresa.idEmpresa) + " AND " + s + ".AnoMes=" + N(anoMes);
    // Only re-liquidations with FijoMes above 0 are listed.
    if (reliq) sql += " And s.FijoMes > 0";
    sql += FiltroRolPrivado(ctx, true);
    if (!reliq) sql += SqlFiltroCCosto(ctx, idCCosto, "Sueldos");
    const std::string id = s + ".idEmpl";
    // The default branch sorts by surname. It covers kOrdenApellido and any unknown order value.
    // Each order ends with the employee id, so employees with identical names still come out in a
    // fixed order.
    switch (orden) {
        case kOrdenRut:
            // Padded on the left to ten characters, RUTs sort by their number.
            sql += " ORDER BY right(" + SqlConcat(dia, "'          '", "Empleados.Rut") +
                   ", 10), ApPaterno, Nombres, ApMaterno, " + id;
            break;
        case kOrdenNombre:
            sql += " ORDER BY Nombres, ApPaterno, ApMaterno, RUT, " + id;
            break;
        default:
            sql += " ORDER BY ApPaterno, Nombres, ApMaterno, RUT, " + id;
            break;
    }
    return sql;
}

std::vector<FilaEmision> LeeListaEmision(const PayrollContext& ctx, int32_t anoMes, int32_t idCCosto, int16_t orden,
                                         bool reliq) {
    std::vector<FilaEmision> filas;
    // Rows are read in the statement's order. That order is the list position that Genera's
    // indexes and avance refer to.
    for (Consulta q(SqlListaEmision(ctx, anoMes, idCCosto, orden, reliq)); !q.Eof(); q.MoveNext()) {
        FilaEmision f;
        f.texto = q.Txt("ApNombre");
        f.idEmpl = q.Lng("idEmpl");
        f.regimen = q.Lng("Regimen");
        f.porcRegAnt = q.Dbl("PorcRegAnt");
        f.activo = q.Lng("Activo");
        f.anoMesResumen = q.Lng("AnoMes");
        f.nombre = q.Txt("Nombre");
        f.rut = NumeroRutTexto(q.Txt("Rut"));
        filas.push_back(std::move(f));
    }
    return filas;
}

std::string TextoEmpleadoEmision(const FilaEmision& fila) {
    // The name is trimmed and proper-cased, and the RUT is formatted from its number, so the row's
    // marked display text is never used here.
    return ProperCase(TrimBlanks(fila.nombre)) + " (" + FmtRut(fila.rut) + ")";
}

// Messages are joined with CRLF in idAlerta order. A stored two-character "\n" is turned into CRLF
// by an exact, case-sensitive replace.
std::string EmisionLiq::TextoAlertas(int32_t anoMes, int32_t idEmpl) const {
    std::string texto;
    for (Consulta q("SELECT idAlerta, Mensaje FROM Alertas WHERE idEmpresa=? And AnoMes=? And idEmpl=?"
                    " ORDER BY idAlerta",
                    {DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes), DbValue(idEmpl)});
         !q.Eof(); q.MoveNext()) {
        if (!texto.empty()) texto += "\r\n";
        texto += StrReplace(q.Txt("Mensaje"), "\\n", "\r\n", vbBinaryCompare);
    }
    return texto;
}

void EmisionLiq::MuestraAlertas(int32_t idEmpl, const std::string& texto) {
    const std::string alertas = TextoAlertas(ctx_.gLiq.AnoMes, idEmpl);
    if (alertas.empty()) return;
    const std::string quien = idEmpl != 0 ? texto : std::string("(todos)");
    Informa({TipoAviso::Informacion, "Alertas para " + quien + ":\r\n\r\n" + alertas});
}

// Missing UF/UTM/IMM values or a missing accident rate only set ok to false, so the later checks
// still speak. Missing AFP commissions, tax brackets or family-allowance brackets stop at once.
bool EmisionLiq::VaidaDatosGen(int32_t anoMes) {
    const std::string t = FmtAnoMes(anoMes, 0);
    const std::string empresa = N(ctx_.empresa.idEmpresa);
    bool ok = true;
    {
        // The month's row by its key (the values window also keeps its last day).
        Consulta q("SELECT ValorUF, ValorUTM, IMM FROM UF WHERE AnoMes=?", {DbValue(anoMes)});
        // A missing row, or any of the three values at 1 or below, counts as missing.
        if (q.Eof() || !(q.Dbl("ValorUTM") > 1 && q.Dbl("ValorUF") > 1 && q.Dbl("IMM") > 1)) {
            const std::string m = "Faltan el valor de la UF, de la UTM o el IMM del mes " + t;
            Informa({TipoAviso::Advertencia, m});
            WriteLog("VaidaDatosGen: " + m);
            ok = false;
        }
    }
    if (LeeNumero("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=" + N(anoMes), "N") == 0) {
        Informa({TipoAviso::Advertencia, "Faltan valores en Comisión AFP para " + t});
        return false;
    }
    if (LeeNumero("SELECT Count(*) as N FROM Impuestos WHERE AnoMes = " + N(anoMes), "N") == 0) {
        const std::string m = "Faltan datos para Impuesto para " + t;
        Informa({TipoAviso::Advertencia, m});
        WriteLog("VaidaDatosGen: " + m);
        return false;
    }
    // Brackets are required only when the month goes by bracket and some salary row of the month
    // has a bracket above 0. Fewer than 4 bracket rows counts as missing.
    if (ctx_.gMesEmpr.AsigFamPorTramo &&
        LeeNumero("SELECT Count(*) as N FROM Sueldos WHERE idEmpresa=" + empresa + " AND AnoMes = " + N(anoMes) +
                      " And TramoAsigFam >0",
                  "N") > 0 &&
        LeeNumero("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes = " + N(anoMes), "N") < 4) {
        Informa({TipoAviso::Advertencia, "Faltan los tramos de Asignación Familiar para " + t});
        return false;
    }
    // Whether anybody pays the accident insurance matters only without a
    // rate (the count runs once per employee of a run).
    if (!(ctx_.gMesEmpr.PorcSeguro > 0) &&
        LeeNumero("SELECT Count(*) as N FROM Sueldos as s INNER JOIN Empleados as e ON "
                  "s.idEmpresa=e.idEmpresa and s.idEmpl=e.idEmpl WHERE s.idEmpresa=" +
                      empresa + " AND s.AnoMes = " + N(anoMes) + " And (e.Patronal = 0 OR e.SegAccPat <> 0)",
                  "N") > 0) {
        Informa({TipoAviso::Advertencia, "Falta el porcentaje del Seguro de Accidentes para " + t});
        ok = false;
    }
    return ok;
}

// The first call on this object shows the company-wide alerts once (alertasTodos_). This happens
// whatever bAlertas says.
bool EmisionLiq::ValidaDatosEmpl(int32_t idEmpl, const std::string& texto, bool bAlertas, bool reliq) {
    RegLiquidacion& liq = ctx_.gLiq;
    const int32_t mes = liq.AnoMes;
    if (!alertasTodos_) {
        alertasTodos_ = true;
        MuestraAlertas(0, "");
    }
    const DbValue empresa(ctx_.empresa.idEmpresa);
    int32_t idIsapre = 0, regimen = 0;
    {
        Consulta q("SELECT idIsapre, Regimen, Nacional, FTermino FROM Empleados WHERE idEmpl=? And idEmpresa=?",
                   {DbValue(idEmpl), empresa});
        if (!q.Eof()) {
            idIsapre = q.Lng("idIsapre");
            regimen = q.Lng("Regimen");
            // FTermino is written into the shared record. It is set to 0 when the employee row is
            // not found.
            liq.FTermino = q.Lng("FTermino");
        } else {
            liq.FTermino = 0;
        }
        // An employee stays in force through the month of his termination. With a termination in
        // 202403, the month 202404 is not in force, while 202403 still is.
        liq.Vigente = !(liq.FTermino > 0 && AnoMesDe(liq.FTermino) < mes);
    }
    bool ok = true;
    if (!reliq) {
        {
            Consulta q("SELECT SueldoBase FROM Sueldos WHERE idEmpresa=? And idEmpl=? AND AnoMes=?",
                       {empresa, DbValue(idEmpl), DbValue(mes)});
            // A missing row counts as having no base salary. So does a base of 0 or less that
            // EsSueldoCod does not accept. Only an employee in force is refused for it.
            const bool sinBase = q.Eof() || (q.Dbl("SueldoBase") <= 0 && !EsSueldoCod(q.Dbl("SueldoBase")));
            if (liq.Vigente && sinBase) {
                // The month name is taken by the last two digits: 202404 gives index 4.
                Informa({TipoAviso::Advertencia, "No hay Sueldo Base para " + texto + " del período " +
                                                     QelEnv.MesNombre[static_cast<size_t>(mes % 100)] + "-" +
                                                     N(mes / 100)});
                return false;
            }
        }
        // The health check runs only for regime 0 with an institution of 1 or above. Without the
        // month's row, only institution 1 gets one inserted; any other institution is refused.
        if (regimen == 0 && idIsapre >= 1) {
            Consulta q("SELECT idIsapre, ValorUF FROM IsapreEmp WHERE idEmpresa=? And idEmpl=? AND AnoMes=?",
                       {empresa, DbValue(idEmpl), DbValue(mes)});
            if (q.Eof() && idIsapre != 1) {
                const std::string m = "Falta ingresar el valor de la imposición de salud del empleado " + texto +
                                      " para el período " + FmtAnoMes(mes, 0);
                Informa({TipoAviso::Advertencia, m});
                WriteLog("ValidaDatosEmpl: " + m);
                return false;
            }
            // The read is closed before the insert into the same table.
            if (q.Eof()) {
                // FONASA takes 7 % of what is earned: its row carries no plan.
                q.Cierra();
                // A row not written (or whose answer never came: it may be
                // there) has been told by the database layer; the employee
                // waits for another run.
                if (ExecSql(DbSession.Db,
                            "INSERT INTO IsapreEmp (AnoMes,idEmpl,idIsapre,ValorUf,idEmpresa) VALUES (?,?,1,0,?)",
                            {DbValue(mes), DbValue(idEmpl), empresa}) < 0)
                    return false;
                Informa({TipoAviso::Informacion, "Se agregó la Imposición de FONASA del empleado " + texto +
                                                     "\r\npara el período " + FmtAnoMes(mes, 0)});
            } else if (q.Lng("idIsapre") != idIsapre && mes >= ctx_.empresa.AnoMes) {
                Informa({TipoAviso::Informacion, "La institución de salud de " + StrReplace(texto, "\t", " ", vbBinaryCompare) +
                                                     " no corresponde a la seleccionada para el período " +
                                                     FmtAnoMes(mes, 0)});
                ok = false;
            }
        }
    }
    if (bAlertas) MuestraAlertas(idEmpl, texto);
    return ok;
}

// The shared record is filled from the row before the checks, because ValidaDatosEmpl and
// MuestraAlertas read its AnoMes and fill its FTermino and Vigente. BonoAjuste is cleared, so no
// pending adjustment carries over from an earlier employee.
bool EmisionLiq::PrepEmpl(const FilaEmision& fila, int32_t anoMes, bool reliq) {
    RegLiquidacion& liq = ctx_.gLiq;
    const std::string texto = TextoEmpleadoEmision(fila);
    liq.BonoAjuste = 0;
    liq.Nombre = texto;
    liq.idEmpl = fila.idEmpl;
    liq.AnoMes = anoMes;
    liq.bGrabar = true;
    liq.Regimen = fila.regimen;
    liq.PorcRegAnt = fila.porcRegAnt;
    liq.VigenteLista = fila.activo;
    if (fila.activo == 0 &&
        !Confirma("El empleado(a) " + texto + " no está vigente.\r\n¿Desea continuar?", true, TipoAviso::Advertencia))
        return false;
    // The month's company parameters are reloaded for each employee. They must be in gMesEmpr
    // before VaidaDatosGen reads its family-allowance and accident-rate settings.
    if (!LoadMesEmpr(ctx_, anoMes, ctx_.gMesEmpr)) return false;
    if (!VaidaDatosGen(anoMes)) return false;
    return ValidaDatosEmpl(fila.idEmpl, texto, true, reliq);
}

// idFalla is reset first, so it stays 0 for every refusal that is not an employee's. This includes
// a current row whose id is 0 or below.
bool EmisionLiq::ValidaSelec(const std::vector<FilaEmision>& seleccion, const FilaEmision& actual, int32_t anoMes,
                             bool reliq, int32_t& idFalla) {
    idFalla = 0;
    if (actual.idEmpl <= 0) return false;
    RegLiquidacion& liq = ctx_.gLiq;
    liq.idEmpl = actual.idEmpl;
    liq.AnoMes = anoMes;
    liq.bGrabar = true;
    liq.Regimen = actual.regimen;
    liq.PorcRegAnt = actual.porcRegAnt;
    liq.VigenteLista = actual.activo;
    // Without the month's company parameters nothing of the month can be
    // checked, let alone computed (the loader has said why).
    if (!LoadMesEmpr(ctx_, anoMes, ctx_.gMesEmpr)) return false;
    if (!VaidaDatosGen(anoMes)) return false;
    for (const FilaEmision& f : seleccion) {
        liq.idEmpl = f.idEmpl;
        // The name is set on each row so that the refusal notices name the right employee.
        liq.Nombre = TextoEmpleadoEmision(f);
        if (!ValidaDatosEmpl(f.idEmpl, liq.Nombre, false, reliq)) {
            idFalla = f.idEmpl;
            return false;
        }
    }
    return true;
}

ResultadoEmision EmisionLiq::Genera(const std::vector<FilaEmision>& filas, const std::vector<int32_t>& seleccion,
                                    int32_t anoMes, const std::string& origen,
                                    const std::function<void(int32_t, int32_t)>& avance) {
    ResultadoEmision r;
    const auto total = static_cast<int32_t>(filas.size());
    // First every selected employee is checked (and his alerts seen), so
    // that the calculation then runs through without stopping to ask.
    std::vector<int32_t> aceptadas;
    for (const int32_t i : seleccion) {
        // Indexes outside the list are skipped and do not count as processed.
        if (i < 0 || i >= total) continue;
        ++r.procesadas;
        if (PrepEmpl(filas[static_cast<size_t>(i)], anoMes, false)) {
            aceptadas.push_back(i);
            continue;
        }
        ++r.observadas;
        // The question comes at every fifth refusal: after 5, 10, and so on. A "no" stops the
        // checking only. Rows already accepted are still computed below.
        if (r.observadas % kAvisoCadaObservadas == 0 &&
            !Confirma("Lleva " + N(r.observadas) + " liquidaciones con errores.\r\n¿ Desea continuar el proceso ?")) {
            r.interrumpido = true;
            break;
        }
        // Progress here reports refused rows only. Accepted rows report when the engine finishes
        // them.
        if (avance) avance(i + 1, total);
    }

    // Each employee's old result, new computation and storage go as one:
    // a payslip that cannot be computed or stored leaves the one he had.
    // A run whose commit got no answer has told so alone: its payslips are
    // neither stored nor failed, and nothing follows as if they were stored.
    bool incierto = false;
    if (!aceptadas.empty()) {
        std::vector<int32_t> ids;
        ids.reserve(aceptadas.size());
        for (const int32_t i : aceptadas) ids.push_back(filas[static_cast<size_t>(i)].idEmpl);
        ctx_.gLiq.BonoAjuste = 0;
        // hechos counts employees done, starting at 1. hechos = 3 maps to aceptadas[2], whose list
        // position is that index + 1. Counts outside the accepted range are ignored.
        const ResultadoCalcMes c = CalcMesLiq(ctx_, anoMes, ids, origen, [&](size_t hechos, size_t) {
            if (avance && hechos >= 1 && hechos <= aceptadas.size()) avance(aceptadas[hechos - 1] + 1, total);
        });
        r.detenido = c.detenido;
        incierto = c.incierto;
        // A failed employee is always listed as not stored. The others count as computed only when
        // the commit answered, so after an uncertain commit they appear in neither list.
        for (size_t k = 0; k < aceptadas.size(); ++k) {
            const bool fallo = std::find(c.sinGrabar.begin(), c.sinGrabar.end(), ids[k]) != c.sinGrabar.end();
            if (fallo)
                r.noGrabadas.push_back(aceptadas[k]);
            else if (!incierto)
                r.calculadas.push_back(aceptadas[k]);
        }
    }

    // The refusal count and the failure count are told even after an uncertain commit. The closing
    // reminder is not.
    if (r.observadas > 0)
        Informa({TipoAviso::Informacion, "Se detectaron " + N(r.observadas) + " liquidaciones con obsevaciones."});
    if (!r.noGrabadas.empty())
        Informa({TipoAviso::Advertencia,
                 "No se pudo calcular o grabar " +
                     (r.noGrabadas.size() == 1 ? std::string("1 liquidación") : N(static_cast<int64_t>(r.noGrabadas.size())) + " liquidaciones") +
                     "; conservan el resultado anterior y quedan seleccionadas."});
    if (incierto) return r;
    if (r.procesadas > 0)
        Informa({TipoAviso::Informacion, "Recuerde que debe imprimir las liquidaciones generadas."});
    else
        Informa({TipoAviso::Advertencia, "No hay empleados seleccionados."});
    return r;
}

// The rate is compared as a float with kTasaSeguroBase.
void EmisionLiq::AvisosSeguro(int32_t anoMes) {
    const auto tasa = static_cast<float>(ctx_.gMesEmpr.PorcSeguro);
    // The 2018 notice belongs only to 201801 and 201802, and shows once per object. Its text
    // depends on whether the rate is above the base.
    if ((anoMes == 201801 || anoMes == 201802) && !avisoSeguro_) {
        const std::string sanna = Format(TasaSanna(anoMes), "0.000%");
        if (tasa > kTasaSeguroBase)
            Informa({TipoAviso::Informacion,
                     "Recuerde que en Enero 2018 la tasa base disminuyo a 0,93% (antes 0,95%), de ser necesario revise "
                     "su información. También se incluye el pago por Ley Sanna en caso de licencias (" +
                         sanna + ")."});
        else
            Informa({TipoAviso::Informacion, "Se incluye el pago por ley Sanna en caso de licencias (" + sanna + ")."});
        avisoSeguro_ = true;
    }
    // The low-rate warning shows once per object. It gives the rate as a percentage rounded to 4
    // decimals.
    if (!avisoTasa_ && tasa < kTasaSeguroBase) {
        Informa({TipoAviso::Informacion, "Verifique que la tasa del Seguro de Accidentes " +
                                             liqgrid::Num(Redondea(ctx_.gMesEmpr.PorcSeguro * 100, 4)) +
                                             "% sea la correcta. No debería ser inferior a " +
                                             Format(static_cast<double>(kTasaSeguroBase), "0.00%") + "."});
        avisoTasa_ = true;
    }
}

// cant is not cleared, so the caller starts it at zero. Every row is counted, even one whose net
// pay adds nothing.
int32_t EmisionLiq::EfectivoSeleccion(const std::vector<FilaEmision>& seleccion, int32_t anoMes, CantEfectivo& cant) {
    int32_t empleados = 0;
    for (const FilaEmision& f : seleccion) {
        ++empleados;
        SumaEfectivo(cant, LiquidoAPagar(f, anoMes));
    }
    return empleados;
}

int64_t EmisionLiq::LiquidoAPagar(const FilaEmision& f, int32_t anoMes) {
    // A local record is used, so the shared payslip record of the issue window is left untouched.
    RegLiquidacion liq;  // its store flag stays off: nothing is written
    liq.AnoMes = anoMes;
    liq.idEmpl = f.idEmpl;
    liq.Nombre = f.nombre;
    liq.Regimen = f.regimen;
    int64_t liquido = GetLiquidoResumen(ctx_, liq);
    // A stored result below -1 means there is none, and then the payslip is computed. A stored -1
    // or 0 is returned as it is, and SumaEfectivo adds nothing for it. A computation that returns
    // false, or raises QsrError, yields 0; the error is recorded and told.
    if (liquido < -1) {
        liquido = 0;
        try {
            if (CalcLiquidacion(ctx_, liq)) liquido = liq.Liquido;
        } catch (const QsrError& e) {
            SetErr(e);
            InformaError("No se pudo calcular la liquidación de " + TextoEmpleadoEmision(f) + ".");
        }
    }
    return liquido;
}

}  // namespace qsr
