// The Law 21.227 movement file without a window (see ImportL21227.h).
#include "monthly/ImportL21227.h"

#include <algorithm>
#include <cmath>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// Campos splits a line into at most this many fields; the last field keeps any further tabs as
// text.
constexpr size_t kMaxCampos = 20;

// The prefix of every refusal and notice, so the clerk can find the line in the file. Lines are
// counted from 1.
std::string Linea(int32_t n) { return "Línea " + std::to_string(n) + ": "; }

// The fields of a line at its tabs; the last of twenty keeps the rest.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> v;
    size_t p = 0;
    // Cuts at tabs while fewer than nineteen fields are collected. The push after the loop adds
    // the remainder as the last field. "a\tb" gives {"a","b"}; a line with no tab gives one field.
    while (v.size() + 1 < kMaxCampos) {
        const size_t t = linea.find('\t', p);
        if (t == std::string::npos) break;
        v.push_back(linea.substr(p, t - p));
        p = t + 1;
    }
    v.push_back(linea.substr(p));
    return v;
}

// A plain number (LeeNumeroPlano: "." as the decimal point, no thousands
// separators; none at all in an amount of pesos, where "10.000" can only be
// a thousands separator).  Empty reads 0; false for anything else.
bool Numero(const std::string& campo, double& valor, bool entero = false) {
    // An empty or blank field succeeds with 0, so an optional amount left blank reads as nothing
    // rather than as a refused line.
    valor = 0;
    if (TrimBlanks(campo).empty()) return true;
    return LeeNumeroPlano(campo, valor, entero);
}

// Uses Format with an empty pattern: the number shown with no fixed decimals, for the percentage
// and UF cells.
std::string ComoTexto(double v) { return Format(v, ""); }

}  // namespace

EmpleadoL21227 BuscaEmpleadoL21227(const PayrollContext& ctx, int32_t rutNum) {
    EmpleadoL21227 e;
    // A RUT that does not parse to a positive number is no employee (idEmpl 0), and the database
    // is not queried.
    if (rutNum <= 0) return e;
    Consulta q("SELECT idEmpl, " + SqlNombreEmpl(true) + " FROM Empleados WHERE Rut=? AND idEmpresa=? AND Activo=1" +
                   FiltroRolPrivado(ctx, true),
               {DbValue(std::to_string(rutNum)), DbValue(ctx.empresa.idEmpresa)});
    if (q.Eof()) return e;
    e.idEmpl = q.Lng("idEmpl");
    e.nombre = ProperCase(q.Txt("Nombre"));
    return e;
}

std::string RechazoMesL21227(int32_t anoMes) {
    // Any month from kInicioLey21227 on takes the movements and gets an empty text. anoMes is
    // compared as year*100+month.
    if (anoMes >= kInicioLey21227) return std::string();
    return "Los movimientos de la Ley 21.227 rigen desde Abril de 2020; no se pueden importar para " +
           FmtAnoMes(anoMes, 1) + ".";
}

int32_t ParseDiaL21227(int32_t linea, const std::string& texto, int32_t anoMes, std::string& aviso) {
    const std::string t = TrimBlanks(texto);
    aviso.clear();
    // More than two characters is read as a whole day-month-year date. It is accepted only if it
    // falls in the month searched, and its serial day number is returned.
    if (t.size() > 2) {
        const double d = ParseFecha(t, "dmy");
        if (d <= 0 || AnoMesDe(d) != anoMes) {
            aviso = Linea(linea) + "la fecha '" + texto + "' no está dentro del mes.";
            return 0;
        }
        return static_cast<int32_t>(d);
    }
    double n = 0;
    const int32_t dias = DiasDelMes(anoMes);
    // The empty check is needed because Numero reads empty as 0 and succeeds. The magnitude bound
    // keeps CLngVb away from huge values. Anything else, including 0 or a day past DiasDelMes,
    // ends in the notice below.
    const int32_t dia = Numero(t, n) && !t.empty() && std::fabs(n) < 1000 ? CLngVb(n) : 0;
    if (dia < 1 || dia > dias) {
        aviso = Linea(linea) + "el día '" + texto + "' es inválido.";
        return 0;
    }
    // anoMes is split as year = anoMes / 100 and month = anoMes % 100. The result is the same
    // day-number scale as a whole date.
    return FechaYMD(anoMes / 100, anoMes % 100, dia);
}

std::vector<EventoL21227> LeeArchivoL21227(std::string_view bytes, int32_t anoMes, const BuscaEmpleadoRut& busca,
                                           std::vector<int32_t> conMovimiento) {
    std::vector<EventoL21227> ev;
    const auto rechaza = [&ev](int32_t n, const std::string& t) {
        ev.push_back({EventoL21227::Clase::Rechazo, Linea(n) + t, {}});
    };
    // A month before the law yields a single notice and no rows, without reading the bytes.
    if (const std::string m = RechazoMesL21227(anoMes); !m.empty()) {
        ev.push_back({EventoL21227::Clase::Aviso, m, {}});
        return ev;
    }
    const std::vector<std::string> lineas = SplitLines(DecodeTextBytes(bytes));
    for (size_t i = 0; i < lineas.size(); ++i) {
        const int32_t n = int32_t(i) + 1;
        const std::string linea = TrimBlanks(lineas[i]);
        // Blank lines, "#" comments and lines under five characters are skipped silently, with no
        // event.
        if (linea.empty() || linea[0] == '#' || linea.size() < 5) continue;
        const std::vector<std::string> c = Campos(linea);
        // RUT, type, from, to and the two reduction fields must exist. Columns 7 to 9 are
        // optional.
        if (c.size() < 6) {
            rechaza(n, "faltan columnas.");
            continue;
        }
        // Fields 2 and 5 to 9 are numbers; a field that is not one refuses
        // its line rather than being read up to its first stray character.
        double num[10] = {};
        bool malo = false;
        // k is the 1-based column, so c[k - 1] is its field and num[k] its value. Columns 6 and 9
        // are whole pesos: there a "." is refused rather than read as a decimal point.
        for (size_t k : {size_t(2), size_t(5), size_t(6), size_t(7), size_t(8), size_t(9)}) {
            // An optional column beyond the line's fields keeps 0 in num.
            if (k > c.size()) continue;
            if (!Numero(c[k - 1], num[k], k == 6 || k == 9)) {
                rechaza(n, "el valor '" + TrimBlanks(c[k - 1]) + "' de la columna " + std::to_string(k) +
                               " no es un número.");
                malo = true;
                break;
            }
        }
        if (malo) continue;
        // A type beyond any whole number the program keeps is refused here,
        // with its line, rather than failing the conversion for the whole file.
        if (!(std::fabs(num[2]) < 2147483647.0)) {
            rechaza(n, "el valor '" + TrimBlanks(c[1]) + "' de la columna 2 está fuera de rango.");
            continue;
        }
        // CLngVb rounds the type to a whole code. Then only a Law 21.227 code passes
        // EsCodigoLey21227.
        const int32_t tipo = CLngVb(num[2]);
        if (!EsCodigoLey21227(tipo)) {
            rechaza(n, "tipo inválido, puee estar entre " + std::to_string(kMovSuspAutoridad) + " y " +
                           std::to_string(kMovReduccion));
            continue;
        }
        const std::string rut = c[0];
        // The RUT is trimmed for the lookup but quoted as typed in the refusals.
        const EmpleadoL21227 e = busca(RutNum(TrimBlanks(rut)));
        if (e.idEmpl <= 0) {
            rechaza(n, "el RUT '" + rut + "' no existe en la empresa actual.");
            continue;
        }
        // conMovimiento is this function's own copy. Each accepted line appends its employee at
        // the end of the loop, so a second line for the same employee later in the file is refused
        // here too.
        if (std::find(conMovimiento.begin(), conMovimiento.end(), e.idEmpl) != conMovimiento.end()) {
            rechaza(n, " el RUT '" + rut + "' ya tiene un movimiento para la ley 21227.");
            continue;
        }
        std::string aviso;
        const int32_t desde = ParseDiaL21227(n, c[2], anoMes, aviso);
        // A bad date is an Aviso, not a Rechazo, so the window tells it with OK alone and skips
        // the line.
        if (desde == 0) {
            ev.push_back({EventoL21227::Clase::Aviso, aviso, {}});
            continue;
        }
        const int32_t hasta = ParseDiaL21227(n, c[3], anoMes, aviso);
        if (hasta == 0) {
            ev.push_back({EventoL21227::Clase::Aviso, aviso, {}});
            continue;
        }
        if (hasta < desde) {
            rechaza(n, "las fechas no están en orden.");
            continue;
        }
        // Only a reduction needs a percentage and an agreed taxable pay. The checks refuse 0 or
        // over 50 percent, and taxable pay under 10000.
        if (tipo == kMovReduccion) {
            if (num[5] == 0 || num[5] > 50) {
                rechaza(n, "falta el porcentaje de reduccion o es más de 50%.");
                continue;
            }
            if (num[6] < 10000) {
                rechaza(n, "falta el imponible pactado o es muy pequeño ");
                continue;
            }
        }
        FilaL21227 f;
        f.linea = n;
        f.idEmpl = e.idEmpl;
        f.nombre = e.nombre;
        f.tipoMov = tipo;
        f.desde = desde;
        f.hasta = hasta;
        // A reduction fills only the percentage and taxable-pay cells. The other codes fill
        // taxable pay and, only when the line has those columns, the rent percentage, UF cap and
        // AFC payment.
        if (tipo == kMovReduccion) {
            f.celdas.reduc = ComoTexto(num[5]);
            f.celdas.imponible = Format(num[6], "#,##0");
        } else {
            f.celdas.imponible = Format(num[6], "#,###");
            if (c.size() >= 8) f.celdas.planUF = ComoTexto(num[8]);
            if (c.size() >= 7) f.celdas.pRenta = ComoTexto(num[7]);
            if (c.size() >= 9) f.celdas.pagoAFC = ComoTexto(num[9]);
        }
        conMovimiento.push_back(e.idEmpl);
        ev.push_back({EventoL21227::Clase::Fila, std::string(), f});
    }
    return ev;
}

std::string CarpetaImportL21227(const std::string& workDir, int32_t rutEmpresa) {
    // The company's import folder under the work folder: "w" and RUT 76 give "w/Import/76".
    return workDir + "/Import/" + std::to_string(rutEmpresa);
}

std::string ArchivoPropuestoL21227(const std::string& carpeta, int32_t anoMes) {
    // The proposed name joins the month number as year*100+month, for example "<carpeta>/L21227_"
    // followed by it and ".txt".
    return carpeta + "/L21227_" + std::to_string(anoMes) + ".txt";
}

}  // namespace qsr
