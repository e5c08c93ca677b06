// The certificate product's annual salary file (see CertificadoNR.h).  The
// whole file is built in memory and written at the end, so a run that
// stops on a month without UF or on a value it cannot read leaves no
// partial file for the product's wizard to import.
#include <algorithm>
#include <utility>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "exchange/CertificadoNR.h"
#include "payroll/BaseExenta.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// The yearly cap, in UF, on convened deposits. It is used both in the HAVING clause and in the
// warning texts.
constexpr int32_t kTopeDepConvUF = 900;

// A stored value as text: no thousands separator, the decimal comma of
// the clerk's settings when it has a fraction.
std::string Almacenado(double v) {
    std::string s = StrDbl(v);
    // For example, a StrDbl result of 12.5 is written as 12,5.
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

int32_t Suma(const std::string& sql, const DbParams& p, const std::string& campo) {
    Consulta q(sql, p);
    // No row or a NULL sum reads as 0, so a query that matches nothing counts as zero.
    return q.Eof() || q.IsNull(campo) ? 0 : q.Lng(campo);
}

std::string FiltroPrivado(const PayrollContext& ctx, const std::string& tabla) {
    // A user with RolPrivado sees every employee. Anyone else gets only rows whose RolPrivado is 0
    // or NULL.
    if (ctx.usuario.RolPrivado) return "";
    return " AND (" + tabla + ".RolPrivado = 0 OR " + tabla + ".RolPrivado IS NULL)";
}

// The workers whose convened deposits of the year pass the cap, counted
// into n, as the lines of the warnings box.
std::string DepositosSobreTope(const PayrollContext& ctx, int32_t ano, int32_t& n) {
    const std::string nombre = SqlNombreEmpl(false, "e");
    const std::string sql = "SELECT " + SqlNombreEmpl(true, "e") +
                            ", e.Rut, Sum(r.DepConv/UF.ValorUF) as UfDepConv"
                            " FROM (Resumen as r INNER JOIN Empleados as e ON r.idEmpl=e.idEmpl AND "
                            "r.idEmpresa=e.idEmpresa) INNER JOIN UF ON r.AnoMes=UF.AnoMes"
                            " WHERE r.AnoMes BETWEEN ? AND ? AND e.idEmpresa=? AND r.idEmpresa=? AND e.NoLibroRemu=0" +
                            FiltroPrivado(ctx, "e") + " GROUP BY " + nombre + ", e.Rut HAVING Sum(r.DepConv/UF.ValorUF) > " +
                            std::to_string(kTopeDepConvUF) + " ORDER BY " + nombre + ", e.Rut";
    const int32_t id = ctx.empresa.idEmpresa;
    // The year's months as AnoMes: for 2023 that is 202301 to 202312. The company id is passed
    // twice, once for the employee and once for the summary.
    Consulta q(sql, {DbValue(ano * 100 + 1), DbValue(ano * 100 + 12), DbValue(id), DbValue(id)});
    std::string lista;
    n = 0;
    for (; !q.Eof(); q.MoveNext()) {
        ++n;
        const double rut = q.Dbl("Rut");
        // Semicolons in names become colons, so a name cannot add a field when the list is later
        // split on semicolons.
        lista += "- " + ProperCase(StrReplace(q.Txt("Nombre"), ";", ":", 0)) + ", Rut: " + StrDbl(rut) + "-" +
                 DigitoRut(rut) + ", Dep. Conv.: UF " + Format(q.Dbl("UfDepConv"), "#,##0") + ".-\r\n";
    }
    // An empty string means r.ruts starts with no warning block.
    if (n == 0) return "";
    const std::string tope = std::to_string(kTopeDepConvUF);
    return "Los siguientes trabajadores tienen Depósitos Convenidos anuales que superan las " + tope + " UF:\r\n" +
           lista + "Los montos que superan las " + tope + " UF deben ser incluidos en forma manual en la DDJJ 1887.\r\n";
}

std::string Cabecera(int32_t ano) {
    std::string h = "#Mes;RUT;Nombre;TotTrib;NoGravada";
    // The columns depend on the year and must match the fields added to each line below: exempt
    // income from 2013, the 3% retention from 2021.
    if (ano >= 2013) h += ";Renta Exenta";
    h += ";ImponPrev;Cotiz Leg;Impto;MayorRet;RebZona;Leyes Sociales";
    if (ano >= 2021) h += ";Retenc 3%";
    h += ";Dato usuario;N° Certif;Horas;Sucursal";
    return h + "\r\n";
}

std::string SqlPrincipal(const PayrollContext& ctx) {
    // DISTINCT over every column read: several leave records or movements of
    // one type in a month give one row, two movement types two rows.
    return "SELECT DISTINCT " + SqlNombreEmpl(true, "e") +
           ", e.Rut, e.Patronal, e.TipoTrab, r.AnoMes, r.idEmpl, u.ValorUTM, s.HorasSem, s.MayorRet, h.SinImpto,"
           " r.ImponPrev, r.BImponImpUnic, r.Impto, r.TotNoTribut, r.TotTribut, r.APV, r.DepConv, r.APVCEmpl, r.AFP,"
           " r.SegCes, r.Isapre as Salud, r.RebZona, r.AsigFamiliar, r.CargasRetro, r.CotTPesado, r.CotAfp21227,"
           " r.CotSalud21227, r.CotSIS21227, r.CotAcc21227, r.CotSCesTrab21227, r.CotSCesEmpr21227, r.CotSisEmpl,"
           " r.CotSisEmpr, r.SegCesEmpl, r.SegAcc, r.FVersion, r.Retenc3P, qm.TipoMov, d.RelTotTrib, d.RelAfp,"
           " d.RelSegCesEmpl, d.RelSalud, d.RelImptoCert, d.RelImpto, d.RelSisEmpl, d.RelSisEmpr, d.RelSegAcc,"
           " d.RelSegCesEmpr, d.RelRebZona, d.RelBaseImpto"
           " FROM ((((((Resumen as r INNER JOIN Empleados as e ON r.idEmpresa=e.idEmpresa AND r.idEmpl=e.idEmpl)"
           " INNER JOIN Sueldos as s ON r.idEmpresa=s.idEmpresa AND r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes)"
           " LEFT JOIN EmplHist as h ON r.idEmpresa=h.idEmpresa AND r.idEmpl=h.idEmpl AND r.AnoMes=h.AnoMes)"
           " LEFT JOIN Licencias as l ON r.idEmpresa=l.idEmpresa AND r.idEmpl=l.idEmpl AND r.AnoMes=l.AnoMes)"
           " LEFT JOIN QLastReliq as d ON r.idEmpresa=d.idEmpresa AND r.idEmpl=d.idEmpl AND r.AnoMes=d.AnoMes)"
           " LEFT JOIN UF as u ON d.AnoMesRel = u.AnoMes)"
           " LEFT JOIN QMov21227 as qm ON r.idEmpresa=qm.idEmpresa AND r.idEmpl=qm.idEmpl AND r.AnoMes=qm.AnoMes"
           " WHERE r.AnoMes BETWEEN ? AND ? AND e.idEmpresa=? AND r.idEmpresa=? AND e.NoLibroRemu=0" +
           FiltroPrivado(ctx, "e") + " ORDER BY r.AnoMes, " + SqlNombreEmpl(false, "e") + ", e.Rut";
}

// A NULL field reads as 0.
int32_t N(const Consulta& q, const char* campo) { return q.IsNull(campo) ? 0 : q.Lng(campo); }

}  // namespace

// The wording mirrors the all-zero test that drops a row inside GenCsv1887.
std::string AvisoExcluidos1887() {
    return "Atención\r\nNo se incluyen trabajadores en que: Sueldo Bruto + Renta No Grabada + Renta Exenta + "
           "Cotizaciones Previsionales y Salud + Impto Único + Mayor Retención = Cero\r\n"
           "Ej: licencia médica todo el mes o suspensión total.";
}

// Results: -1 when there are no salary rows (an empty file is still written), -2 when a month's UF
// is missing, a write error's number, or an exception's number. r.lineasMes collects per-month
// line counts for display.
ResultadoCert GenCsv1887(PayrollContext& ctx, const std::string& carpetaCert, int32_t ano, bool nombres) {
    ResultadoCert r;
    const int32_t rutEmpresa = ctx.empresa.Rut;
    std::string p = carpetaCert + "/RUTS";
    MakeDir(p, true);
    // Folders are created parent first: RUTS, then the company's folder, then the output folder.
    MakeDir(p + "/" + Rut8(rutEmpresa), true);
    r.carpeta = CarpetaSalidaCert(carpetaCert, rutEmpresa);
    MakeDir(r.carpeta, true);
    // For 2023 the name is 188723.csv.
    r.nombre = "1887" + std::to_string(ano % 100) + ".csv";
    const std::string ruta = r.carpeta + "/" + r.nombre;
    const int32_t id = ctx.empresa.idEmpresa;
    const DbParams clave{DbValue(ano * 100 + 1), DbValue(ano * 100 + 12), DbValue(id), DbValue(id)};

    try {
        // Counts summary rows joined to Sueldos under the same filters as the main query, to tell
        // "no data" apart from an empty result.
        const int32_t filas = Suma(
            "SELECT Count(*) as N FROM (Resumen as r INNER JOIN Empleados ON r.idEmpl=Empleados.idEmpl AND "
            "r.idEmpresa=Empleados.idEmpresa) INNER JOIN Sueldos as s ON r.idEmpresa=s.idEmpresa AND "
            "r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes WHERE r.AnoMes BETWEEN ? AND ? AND Empleados.idEmpresa=? "
            "AND r.idEmpresa=? AND Empleados.NoLibroRemu=0" + FiltroPrivado(ctx, "Empleados"),
            clave, "N");
        if (filas == 0) {
            r.resultado = -1;
            r.aviso = "No se encontraron registros de sueldos para el año " + std::to_string(ano);
            // An empty file is still written; if that write fails, its error replaces the -1 and
            // the notice.
            const int err = EscribeArchivoEntero(ruta, "");
            if (err != 0) r.resultado = err, r.aviso = MensajeEscrituraFallida(ruta, err);
            return r;
        }

        int32_t nDep = 0;
        // The warning list goes first in r.ruts, and the success line is appended after it at the
        // end.
        r.ruts = DepositosSobreTope(ctx, ano, nDep);
        if (nDep > 0)
            r.info = "Hay " + std::to_string(nDep) + " trabajadores que tienen Depósitos Convenidos anuales que superan las " +
                     std::to_string(kTopeDepConvUF) +
                     " UF.\r\nLos montos exceden el tope deben ser incluidos en forma manual en el proceso de DDJJ 1887.";

        std::string texto = nombres ? Cabecera(ano) : "";
        int32_t mes = 0, lineasMes = 0, excluidos = 0;
        double uf = 0, utm = 0;
        // Records the month's name cut to three letters and its line count. It must run before mes
        // and lineasMes are reset for the next month.
        const auto cierraMes = [&]() {
            const std::string& n = QelEnv.MesNombre[static_cast<size_t>(mes % 100)];
            r.lineasMes.push_back(n.substr(0, std::min<size_t>(3, n.size())) + "\t" + std::to_string(lineasMes));
        };
        Consulta q(SqlPrincipal(ctx), clave);
        for (; !q.Eof(); q.MoveNext()) {
            const int32_t anoMes = q.Lng("AnoMes");
            const int32_t idEmpl = q.Lng("idEmpl");
            const bool sinImpto = N(q, "SinImpto") != 0;
            const double rut = q.Dbl("Rut");
            // Rows are ordered by AnoMes, so a change of value starts a new month, and the
            // previous month is closed first.
            if (anoMes != mes) {
                if (mes != 0) cierraMes();
                uf = GetValorUF(anoMes, 0);
                // A negative value means the UF is missing for this month or the one before.
                // Because the file is only written at the end, returning here leaves no file
                // behind.
                if (uf < 0 || GetValorUF(anoMes, -1) < 0) {
                    r.resultado = -2;
                    r.aviso = "Falta la UF  para el mes " + FmtAnoMes(anoMes, 0) + " y/o el anterior.";
                    return r;
                }
                // A missing UTM becomes 0, which makes the tax difference below stay in pesos.
                utm = std::max(0.0, GetValorUTM(anoMes, 0));
                mes = anoMes;
                lineasMes = 0;
            }
            // A month is treated as reliquidated when RelTotTrib is positive, and from then on the
            // Rel fields replace the original ones.
            const bool reliq = N(q, "RelTotTrib") > 0;
            int32_t totTrib = reliq ? N(q, "RelTotTrib") : N(q, "TotTribut");
            int64_t noGravada = N(q, "TotNoTribut");
            // For records whose FVersion is above that value, family allowance and retroactive
            // charges are added to non-taxable income.
            if ((q.IsNull("FVersion") ? 0 : q.Dbl("FVersion")) > 44119)
                noGravada += N(q, "AsigFamiliar") + N(q, "CargasRetro");
            // An exempt month declares its income once, as exempt income (as
            // the certificate and the DJ 1887 file do), and none of it as
            // taxable; a year whose file has no exempt column takes it as
            // non-taxable income.
            int64_t exenta = 0;
            if (sinImpto) {
                exenta = static_cast<int64_t>(
                    RentaExentaMes(N(q, reliq ? "RelBaseImpto" : "BImponImpUnic"), id, idEmpl, anoMes));
                totTrib = 0;
                // std::exchange moves the amount into noGravada and leaves exenta at 0, so no
                // exempt column value is written and the amount is not counted twice.
                if (ano < 2013) noGravada += std::exchange(exenta, 0);
            }

            const DbParams emp{DbValue(id), DbValue(idEmpl), DbValue(anoMes)};
            // A positive summary APV is replaced by the regime 2 total in APVEmp. A value of zero
            // or less is kept as it is.
            const int64_t apvi =
                N(q, "APV") > 0 ? Suma("SELECT Sum(ValorAPVPs) as APVI FROM APVEmp WHERE idEmpresa=? And idEmpl=? And "
                                       "AnoMes=? And idRegimen=2",
                                       emp, "APVI")
                                : N(q, "APV");
            // Unlike APV, this sum takes every regime.
            const int64_t depConv =
                N(q, "DepConv") > 0 ? Suma("SELECT Sum(ValorDepConvPs) as DepConv FROM APVEmp WHERE idEmpresa=? And "
                                           "idEmpl=? And AnoMes=?",
                                           emp, "DepConv")
                                    : N(q, "DepConv");
            int64_t apvcEmpl = N(q, "APVCEmpl"), apvcEmpr = 0;
            if (apvcEmpl > 0) {
                Consulta c("SELECT Sum(ValorPsEmpleado) as APVCEmpl, Sum(ValorPsEmpresa) as APVCEmpr FROM APVCEmp "
                           "WHERE idEmpresa=? And idEmpl=? And AnoMes=? And idRegimen=2",
                           emp);
                // With no APVCEmp row, both the employee and employer parts are 0.
                apvcEmpl = c.Eof() ? 0 : N(c, "APVCEmpl");
                apvcEmpr = c.Eof() ? 0 : N(c, "APVCEmpr");
            }
            // The deductible part of APV plus the employee's APVC is capped at 50 UF. For example,
            // with UF at 36000 the cap is 1,800,000, so 2,000,000 of APV gives 1,800,000, and the
            // other 200,000 goes to the employer column.
            const int64_t deducible = CLngVb(MinVal(static_cast<double>(apvi + apvcEmpl), 50 * uf));

            double prevision = 0, salud = 0, impto = 0, empleador = 0, rebZona = 0;
            if (reliq) {
                prevision = N(q, "RelAfp") + N(q, "RelSegCesEmpl");
                salud = N(q, "RelSalud");
                empleador = N(q, "RelSisEmpl") + N(q, "RelSisEmpr") + N(q, "RelSegAcc") + N(q, "RelSegCesEmpr");
                rebZona = N(q, "RelRebZona");
                // A stored certificate tax is used as it is; otherwise the tax is rebuilt from the
                // difference.
                if (!q.IsNull("RelImptoCert")) {
                    impto = q.Lng("RelImptoCert");
                } else {
                    const double dif = (q.IsNull("RelImpto") ? 0 : q.Dbl("RelImpto")) - N(q, "Impto");
                    // Without the UTM of either month the difference goes in pesos as it is.
                    const double utmPago = q.IsNull("ValorUTM") ? 0 : q.Dbl("ValorUTM");
                    // The difference is turned into UTM of the month, rounded to 2 decimals, then
                    // back into pesos at the reliquidation's UTM. For example, 6000 at a UTM of
                    // 60000 is 0.10 UTM; at a UTM of 62000 that gives 6200.
                    impto = N(q, "Impto") +
                            (utm > 0 && utmPago > 0 ? Redondea(utmPago * Redondea(dif / utm, 2), 0) : dif);
                }
            } else {
                prevision = N(q, "AFP") + N(q, "SegCes");
                salud = N(q, "Salud");
                impto = N(q, "Impto");
                rebZona = N(q, "RebZona");
                empleador = N(q, "SegAcc") + N(q, "SegCesEmpl") + N(q, "CotAcc21227") + N(q, "CotSCesEmpr21227");
                // SIS contributions go to the employer column unless the worker is Patronal and
                // NoDescSisPat is off.
                if (N(q, "Patronal") == 0 || ctx.opciones.NoDescSisPat)
                    empleador += N(q, "CotSisEmpr") + N(q, "CotSisEmpl") + N(q, "CotSIS21227");
                // With movement type 15, the 21227 contributions count as the worker's pension and
                // health; with any other type they go to the employer column.
                if (N(q, "TipoMov") == 15) {
                    prevision += N(q, "CotAfp21227") + N(q, "CotSCesTrab21227");
                    salud += N(q, "CotSalud21227");
                } else {
                    empleador += N(q, "CotAfp21227") + N(q, "CotSalud21227") + N(q, "CotSCesTrab21227");
                }
            }
            // Health is capped at the month's TopeSalud7 before it enters the legal contributions.
            salud = std::min(salud, static_cast<double>(TopeSalud7(ctx, anoMes)));
            empleador += static_cast<double>(apvcEmpr + depConv + (apvi + apvcEmpl - deducible));
            // Legal contributions are rounded to whole pesos and include the deductible APV.
            const double cotizLeg = Redondea(prevision + salud + static_cast<double>(deducible) + N(q, "CotTPesado"), 0);
            const double mayorRet = q.IsNull("MayorRet") ? 0 : q.Dbl("MayorRet");

            // A row is dropped only when every one of these amounts is zero. The employer
            // contributions, zone rebate and deposits are not tested.
            if (!(totTrib > 0 || noGravada > 0 || exenta > 0 || prevision > 0 || salud > 0 || impto > 0 ||
                  mayorRet > 0)) {
                ++excluidos;
                continue;
            }
            const bool agricola = N(q, "TipoTrab") == 1;
            const bool completa = !JornadaParcial(q.IsNull("HorasSem") ? 0 : q.Dbl("HorasSem"), anoMes);
            // Full time gives C, or A for agricultural workers; part time gives P, or B for
            // agricultural workers.
            const std::string horas = completa ? (agricola ? "A" : "C") : (agricola ? "B" : "P");
            // Only the month number is written: 202305 gives 5.
            std::string l = std::to_string(anoMes % 100) + ";" + StrDbl(rut) + "-" + DigitoRut(rut) + ";" +
                            StrReplace(q.Txt("Nombre"), ";", ":", 0) + ";" + std::to_string(totTrib) + ";" +
                            std::to_string(noGravada);
            if (ano >= 2013) l += ";" + std::to_string(exenta);
            l += ";" + Almacenado(q.IsNull("ImponPrev") ? 0 : q.Dbl("ImponPrev")) + ";" + StrDbl(cotizLeg) + ";" +
                 StrDbl(Redondea(impto, 0)) + ";" + Almacenado(mayorRet) + ";" + StrDbl(rebZona) + ";" +
                 StrDbl(empleador);
            if (ano >= 2021) l += ";" + Almacenado(q.IsNull("Retenc3P") ? 0 : q.Dbl("Retenc3P"));
            // The user-data field is left empty, the certificate number is 0, then the hours code
            // and an empty branch.
            l += ";;0;" + horas + ";";
            texto += l + "\r\n";
            ++lineasMes;
        }
        // mes stays 0 when no row was read, and then no summary lines are added.
        if (mes != 0) {
            cierraMes();
            r.lineasMes.push_back("---------\t1887\t" + std::to_string(ano));
            if (excluidos > 0) r.lineasMes.push_back("No incluidos\t" + std::to_string(excluidos));
        }
        // The text is converted to CP1252 before it is written.
        const int err = EscribeArchivoEntero(ruta, Utf8ToCp1252(texto));
        if (err != 0) {
            r.resultado = err;
            r.aviso = MensajeEscrituraFallida(ruta, err);
            return r;
        }
        r.ruts += "Se generó el archivo " + ruta + "\r\n";
    } catch (const QsrError& e) {
        // A value that cannot be read stops the run: a file missing lines
        // would go to the sworn statement unnoticed.
        r.resultado = e.Number() != 0 ? e.Number() : 5;
        r.aviso = "No se pudo generar el archivo " + ruta + ": " + e.what();
    }
    return r;
}

}  // namespace qsr
