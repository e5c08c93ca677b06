/*
 * Imports companies from a text file, one per line, and describes that file's 19 columns.
 * ImportEmpresas counts the lines and splits the text itself, then checks each line: RUT, no
 * company with the same RUT, year-month, region, city and comuna (each filtered by the one above),
 * email, representative, insurer and CCAF. Only a line that passes every check reaches
 * CreaEmpresaLote, and a GuardadoEnCurso object covers it from the duplicate look until the
 * creation returns. Messages go both into the result and into the import log under kTipo.
 * FormatoEmpresas lists the columns in the order col(1) to col(19) reads them.
 */
#include "exchange/ImportEmpresas.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "common/TextFold.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "exchange/LecturaImport.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// The type under which AddImportMsg files every message of this import.
const char* const kTipo = "Empresas";

bool EsNumero(const std::string& s) {
    double d = 0;
    return LeeNumeroPlano(s, d);
}

// The leading whole number of a text (0 when it does not begin with one).
int32_t NumeroInicial(const std::string& s) {
    // Skips leading blanks, then reads digits until one is not a digit or n reaches 100000. For
    // example "2024" gives 2024, " 7x" gives 7 and "ab" gives 0.
    int32_t n = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000; ++i) n = n * 10 + (s[i] - '0');
    return n;
}

// A code of a table by its code or its name; 0 for an empty value, -1 for an
// unknown code, -2 for an unknown name (both reported).  A text code column
// (Previred codes) is looked up as text; the result is always the row's key.
int32_t BuscaCodigo(std::string& falla, const std::string& valor, const std::string& titulo,
                    const std::string& tabla, const std::string& colClave, const std::string& colCodigo,
                    const std::string& colNombre, int32_t padre, const std::string& colPadre) {
    if (valor.empty()) return 0;
    const bool numerico = EsNumero(valor);
    std::string sql = "SELECT " + colClave + " FROM " + tabla + " WHERE " + (numerico ? colCodigo : colNombre) + "=?";
    DbParams p;
    // A number is sent as text when the code column differs from the key, so a code like Mutual
    // "01" matches CodPrevired '01' with its zero kept. A number for a key column is rounded, so
    // region "13" matches CodRegion 13.
    if (numerico && colCodigo != colClave)
        p.push_back(DbValue(valor));  // a text code, as written
    else if (numerico)
        p.push_back(DbValue(static_cast<int32_t>(std::lround(ValDbl(valor)))));
    else
        p.push_back(DbValue(valor));
    // A parent above 0 narrows the search. For example, the city is only looked for within the
    // region found, and an empty parent column leaves the child unfiltered.
    if (padre > 0) {
        sql += " And " + colPadre + "=?";
        p.push_back(DbValue(padre));
    }
    Consulta q(sql, p);
    if (q.Eof()) {
        falla = (numerico ? ": El código '" : ": El nombre '") + valor + "' no existe en '" + titulo + "'.";
        return numerico ? -1 : -2;
    }
    return q.Lng(colClave);
}

// A rate in percent, above 0; -1 when unreadable or not above 0.
double Tasa(const std::string& s) {
    double d = 0;
    // Percent in, fraction out: "0.93" gives 0.0093, while "0", "-1" or text give -1.
    if (!LeeNumeroPlano(s, d) || !(d > 0)) return -1;
    return d / 100.0;
}

}  // namespace

ResultadoLectura ImportEmpresas(EntornoImport& env, const std::string& ruta, int32_t anoActual) {
    ResultadoLectura r;
    // 0 or a negative value means the current year, which bounds the accepted first year.
    if (anoActual <= 0) anoActual = YearVb(Now());
    if (!std::filesystem::exists(ruta)) {
        r.aviso = {TipoAviso::Advertencia, "Archivo " + ruta + " no encontrado."};
        return r;
    }
    // -1 means the file passed kMaxLineasEmpresas lines. An empty file returns a result that is
    // not complete and has no notice.
    const int32_t total = CountFileLines(ruta, kMaxLineasEmpresas);
    if (total == -1) {
        r.aviso = {TipoAviso::Advertencia,
                   "El archivo no debe tener más de " + std::to_string(kMaxLineasEmpresas) + " registros."};
        return r;
    }
    if (total <= 0) return r;
    const std::string texto = ReadTextFile(ruta, false);
    std::vector<std::string> lineas;
    {
        size_t p = 0;
        // Splits on \r\n, a lone \r or a lone \n. "a\r\nb\n" gives "a" and "b", with no empty line
        // at the end.
        while (p < texto.size()) {
            size_t e = texto.find_first_of("\r\n", p);
            if (e == std::string::npos) e = texto.size();
            lineas.push_back(texto.substr(p, e - p));
            if (e < texto.size() && texto[e] == '\r' && e + 1 < texto.size() && texto[e + 1] == '\n') ++e;
            p = e + 1;
        }
    }
    WriteLog("Importando Empresas, archivos: " + ruta);
    auto msg = [&](const std::string& m) {
        r.mensajes.push_back(m);
        AddImportMsg(env, kTipo, m);
    };
    msg("-- Empresas -- [" + ruta + "]");
    // c counts the companies created. n is the file line number, which counts blank, comment and
    // refused lines too, so messages point at the right line.
    int32_t c = 0;
    int32_t n = 0;
    int32_t inciertas = 0;  // lines whose commit got no answer
    for (const std::string& bruta : lineas) {
        ++n;
        if (env.progreso) env.progreso(n, total);
        const std::string linea = TrimBlanks(bruta);
        // Blank lines and lines starting with '#' are skipped without counting as errors.
        if (linea.empty() || linea[0] == '#') continue;
        const std::vector<std::string> f = CamposImport(linea);
        // Columns are 1-based; a column past the end of the line reads as an empty string.
        auto col = [&](size_t k) -> const std::string& {
            static const std::string vacio;
            return k <= f.size() ? f[k - 1] : vacio;
        };
        const std::string ln = "línea " + std::to_string(n);
        auto error = [&](const std::string& m) {
            ++r.errores;
            msg(ln + m);
        };
        const std::string& rut = col(1);
        // A first column containing "rut" in any case is taken as a header, but only while no
        // company has been created yet.
        if (rut.empty() || (c == 0 && LCase(rut).find("rut") != std::string::npos)) continue;
        if (!RutValido(rut)) {
            error(": El RUT " + rut + " es inválido.");
            continue;
        }
        // The line's company is on its way from the look for another of its
        // RUT and the codes it looks up until it is stored or refused.
        GuardadoEnCurso enCurso(DbSession.Db);
        DatosEmpresa d;
        d.Rut = RutNum(rut);
        {
            // Compared by the RUT number as text. A RUT already used by any company refuses the
            // line.
            Consulta q("SELECT RazonSoc FROM Empresas WHERE Rut=?", {DbValue(std::to_string(d.Rut))});
            if (!q.Eof()) {
                error(": El RUT '" + rut + "' ya está asociado a '" + TrimBlanks(q.Txt("RazonSoc")) + "'.");
                continue;
            }
        }
        d.RazonSoc = col(2);
        if (d.RazonSoc.empty()) {
            error(": La Razón Social '" + d.RazonSoc + "' es muy corta.");
            continue;
        }
        const std::string& am = col(3);
        // The value must be seven characters, as in "2024-03". The year is taken from characters 0
        // to 3 and the month from characters 5 and 6.
        if (Utf8Length(am) != 7) {
            error(": Año-Mes inválido '" + am + "'.");
            continue;
        }
        const int32_t ano = NumeroInicial(am.substr(0, 4));
        const int32_t mes = NumeroInicial(am.substr(5, 2));
        // The year must be within two of anoActual. With 2024, the years 2022 to 2026 are
        // accepted.
        if (ano < anoActual - 2 || ano > anoActual + 2) {
            error(": Año inválido '" + std::to_string(ano) + "'.");
            continue;
        }
        if (mes < 1 || mes > 12) {
            error(": Mes inválido '" + std::to_string(mes) + "'.");
            continue;
        }
        // For example 2024-03 becomes 202403.
        d.AnoMes = ano * 100 + mes;
        d.Direccion = col(4);
        d.Telefono = col(5);
        d.Fax = col(6);
        std::string falla;
        const int32_t region =
            BuscaCodigo(falla, col(7), "Regiones", "Regiones", "CodRegion", "CodRegion", "Region", 0, "");
        if (region < 0) { error(falla); continue; }
        const int32_t ciudad = BuscaCodigo(falla, col(8), "Provincias", "Ciudades", "CodCiudad", "CodCiudad",
                                           "Ciudad", region, "CodRegion");
        if (ciudad < 0) { error(falla); continue; }
        const int32_t comuna = BuscaCodigo(falla, col(9), "Comunas", "Comunas", "CodComuna", "CodComuna",
                                           "Comuna", ciudad, "CodCiudad");
        if (comuna < 0) { error(falla); continue; }
        d.CodRegion = region;
        d.CodCiudad = ciudad;
        d.CodComuna = comuna;
        // Region keeps the text as written in the file, alongside its looked-up code.
        d.Region = col(7);
        d.Email = col(10);
        if (!d.Email.empty() && !ChkEmail(d.Email)) {
            error(": email inválido '" + d.Email + "'.");
            continue;
        }
        d.Web = col(11);
        if (!col(12).empty()) {
            if (!RutValido(col(12))) {
                error(": El RUT " + col(12) + " es inválido.");
                continue;
            }
            d.RutRep = RutNum(col(12));
        }
        d.NomRep = col(13);
        d.Giro = col(14);
        d.CtaBanco = col(15);
        // Everything is checked before anything is written: a refused line
        // leaves no company behind.
        MesInicialEmpresa m;
        // ISL in any case skips the mutual lookup and leaves m.Seguro at its MesInicialEmpresa
        // value. An empty column returns 0 with no error.
        if (LCase(col(16)) != "isl") {
            m.Seguro = BuscaCodigo(falla, col(16), "Mutuales", "Mutual", "idMutual", "CodPrevired", "Mutual", 0, "");
            if (m.Seguro < 0) { error(falla); continue; }
        }
        // The insurance rate is required even for ISL or an empty insurer.
        m.PorcSeguro = Tasa(col(17));
        if (m.PorcSeguro < 0) {
            error(": El porcentaje del seguro '" + col(17) + "' es inválido.");
            continue;
        }
        // The CCAF is optional, but once it is given its rate is required and must be above 0.
        if (!col(18).empty()) {
            m.idCaja = BuscaCodigo(falla, col(18), "CCAF", "Cajas", "idCaja", "CodPrevired", "Caja", 0, "");
            if (m.idCaja < 0) { error(falla); continue; }
            m.PorcCaja = Tasa(col(19));
            if (m.PorcCaja < 0) {
                error(": El porcentaje de '" + col(19) + "' es inválido.");
                continue;
            }
        }
        // A result above 0 means the company was created. Otherwise falla carries the reason given
        // by CreaEmpresaLote.
        const int32_t creada = CreaEmpresaLote(d, m, falla);
        enCurso.Termina();
        if (creada <= 0) {
            // A commit whose answer never came: the company may well have
            // been created, so the line tells those words alone.
            if (falla.find(kNoSeSabeSiQuedoGrabado) != std::string::npos) {
                ++inciertas;
                msg(ln + ": " + falla);
            } else {
                error(": No se pudo crear la empresa " + rut + ". " + falla);
            }
            continue;
        }
        ++c;
    }
    // r.lineas counts every line read, including skipped ones, so it can exceed importados plus
    // errores.
    r.lineas = n;
    r.importados = c;
    r.completo = true;
    r.cuenta = "Se importaron " + std::to_string(c) + " empresas.";
    // The count holds the companies known to be created; it does not pass
    // off the others as not imported.
    if (inciertas > 0) {
        r.cuenta.pop_back();  // its full stop
        // With c = 3 and inciertas = 2, the count reads "Se importaron 3 empresas; de 2 más no se
        // sabe si quedaron grabadas."
        r.cuenta += inciertas == 1 ? std::string("; de 1 más no se sabe si quedó grabada.")
                                   : "; de " + std::to_string(inciertas) + " más no se sabe si quedaron grabadas.";
    }
    msg(r.cuenta);
    return r;
}

FormatoImport FormatoEmpresas() {
    FormatoImport f;
    f.caption = "Importar Empresas desde archivo de texto";
    f.archivo = "Empresas.txt";
    // The order must match the col(k) reads in ImportEmpresas. The columns marked with * are the
    // ones the import refuses when empty or invalid.
    f.campos = {{"RUT*", "nnnnnnn-v"},
                {"Razón Social*", "Texto (75)"},
                {"Primer Año-Mes*", "aaaa-mm"},
                {"Dirección", "Texto (50)"},
                {"Teléfono", "Texto (50)"},
                {"Fax", "Texto (12)"},
                {"Región", "Texto (30)"},
                {"Ciudad", "Texto (30)"},
                {"Comuna", "Texto (30)"},
                {"email", "Texto (150)"},
                {"URL", "Texto (50)"},
                {"RUT Representante", "nnnnnn-v"},
                {"Nombre Repres.", "Texto (50)"},
                {"Giro", "Texto (50)"},
                {"Cuenta Bancaria", "Texto (50)"},
                {"Seguro*", "ISL, Nombre Mutual o código"},
                {"% Seguro", "Real"},
                {"Nombre CCAF o código o blanco", "Texto (2)"},
                {"% CCAF", "Real"}};
    return f;
}

}  // namespace qsr
