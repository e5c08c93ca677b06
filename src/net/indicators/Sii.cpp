// The tax authority's yearly tables (see Sii.h).
#include "net/indicators/Sii.h"

#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/Xml.h"
#include "net/http/CodificaWeb.h"
#include "net/indicators/RangosWeb.h"

namespace qsr {

namespace {

// What could not be obtained and why, in the clerk's words.
void MsgSinTabla(const std::string& motivo) {
    // PaginaSii calls this for both of its failures, with the reason that the address lookup or
    // the page read filled in.
    AvisoLectura("No se pudo obtener la tabla del SII: " + motivo + ".\r\nIntente actualizar nuevamente.", vbExclamation);
}

std::string Txt(int64_t n) { return std::to_string(n); }

// The tables break lines in cells with any of the three forms.
std::string NormalizaBr(const std::string& pagina) {
    // Both self-closing forms end as "<br>", so a marker or cell holds one form whichever form the
    // page used.
    return StrReplace(StrReplace(pagina, "<br />", "<br>", vbTextCompare), "<br/>", "<br>", vbTextCompare);
}

// A cell that holds only "&nbsp;" counts as empty, as does a cell with no text.
bool CeldaVacia(const std::string& c) { return c.empty() || c == "&nbsp;"; }

// A cell with thousands points and a decimal comma as a number.
bool NumeroChileno(const std::string& celda, double& v) {
    // The points are removed before the comma becomes a point: "1.234,56" gives "1234,56" and then
    // "1234.56". The other order would also drop the decimal point.
    return NumeroCelda(StrReplace(StrReplace(celda, ".", "", vbBinaryCompare), ",", ".", vbBinaryCompare), v);
}

// The page of a yearly table: its address from the maker's site, then its
// text.  0 when read; else the result code, after the message.
int16_t PaginaSii(const std::string& consulta, int32_t minimo, std::string& pagina, std::string& motivo) {
    // Both steps fill motivo. Either failure shows its message here and returns its own code, so
    // callers only pass on the code and the reason.
    const std::string url = BuscaDireccionPagina(consulta, motivo);
    if (url.empty()) {
        MsgSinTabla(motivo);
        return kSiiSinDireccion;
    }
    if (!LeePaginaIndicador(url, minimo, pagina, motivo)) {
        MsgSinTabla(motivo);
        return kSiiPaginaIlegible;
    }
    return kSiiOk;
}

}  // namespace

int16_t SiiGetUF(int32_t anoMes, UfDias& dias, double ufReferencia, EstadoLectura* estado) {
    const int32_t ano = anoMes / 100;
    const int32_t mes = anoMes % 100;
    EstadoLectura e;
    e.valor = "la UF";
    e.periodo = NombreMesAno(ano, mes);
    // Every return goes through fin, so estado, when given, is written once on each path, with ok
    // true only for kSiiOk.
    auto fin = [&](int16_t codigo, const std::string& motivo) {
        e.ok = codigo == kSiiOk;
        e.motivo = motivo;
        if (estado) *estado = e;
        return codigo;
    };
    // This is checked before any page is asked for and before mes indexes MesNombre.
    if (mes < 1 || mes > 12) return fin(kSiiSinSeccion, "el mes " + Txt(mes) + " no existe");

    std::string motivo, pagina;
    // The UF page is accepted with a minimum of 1; the yearly tables below ask for 20.
    const int16_t r = PaginaSii("?d=UF&a=" + Txt(ano) + "&u=1", 1, pagina, motivo);
    if (r != kSiiOk) return fin(r, motivo);

    pagina = NormalizaBr(pagina);
    // The month's section is found by an h2 heading with the month's name; for example, mes 3
    // looks for the third entry of MesNombre.
    const std::string marca = "<h2>" + QelEnv.MesNombre[static_cast<size_t>(mes)] + "</h2>";
    const int32_t p = BuscaTexto(pagina, marca, 1, false);
    if (p == 0) {
        AvisoLectura("No existe la página con los datos de UF de año " + Txt(ano), vbExclamation);
        return fin(kSiiSinSeccion, "la página no tiene la tabla del mes");
    }
    // Rows are counted from just past the heading, so the tables of earlier months on the same
    // page are not read.
    const int32_t inicio = p + static_cast<int32_t>(marca.size()) + 1;

    // Eleven rows of three day/value pairs: row r holds days r, r + 10 and
    // r + 20; row 11 only day 31, in its third pair.
    std::array<bool, 32> leido{};
    // An empty or unparsable cell leaves the day as the loop cleared it; only parsed days are
    // marked in leido.
    auto guarda = [&](const std::string& celda, int32_t dia) {
        UfDia& d = dias[static_cast<size_t>(dia)];
        if (celda.empty()) return;
        double v = 0;
        if (!NumeroChileno(celda, v)) return;
        d.Valor = v;
        d.Ok = true;
        leido[static_cast<size_t>(dia)] = true;
    };
    for (int32_t fila = 1; fila <= 11; ++fila) {
        // Each row clears its own days before reading them, so a missing row or an empty header
        // leaves those days without a value.
        dias[static_cast<size_t>(fila + 20)] = UfDia{};
        if (fila <= 10) {
            dias[static_cast<size_t>(fila)] = UfDia{};
            dias[static_cast<size_t>(fila + 10)] = UfDia{};
        }
        const std::string tr = XmlTag(pagina, "tr", fila, inicio);
        if (tr.empty()) continue;
        // Rows 1 to 10 carry their number in the first header cell; row 11 carries it in the
        // third, beside day 31.
        std::string th = XmlTag(tr, "th", fila <= 10 ? 1 : 3);
        if (CeldaVacia(th)) continue;
        // The number may be wrapped in strong tags; they are removed so that the header parses.
        th = StrReplace(StrReplace(th, "<strong>", "", vbTextCompare), "</strong>", "", vbTextCompare);
        double n = 0;
        // A header that is not the row's number: the table is not the
        // expected one, and nothing after it is read.
        if (!NumeroCelda(th, n) || n != (fila <= 10 ? fila : 31)) break;
        // Row 4, for example, fills days 4 and 14 here and day 24 below; row 11 fills only day 31.
        if (fila <= 10) {
            guarda(XmlTag(tr, "td", 1), fila);
            guarda(XmlTag(tr, "td", 2), fila + 10);
        }
        guarda(XmlTag(tr, "td", 3), fila + 20);
    }

    // Only the days read now are checked; the others are the caller's.
    std::array<double, 32> valores{};
    std::array<bool, 32> ok{};
    int leidos = 0;
    // ok mirrors leido, not dias[d].Ok, so days kept from before are neither checked nor used as
    // the anchor.
    for (size_t d = 1; d < dias.size(); ++d) {
        valores[d] = dias[d].Valor;
        ok[d] = leido[d];
        leidos += ok[d] ? 1 : 0;
    }
    if (leidos == 0) {
        AvisoLectura("No se encontraron datos de UF para el año " + Txt(ano), vbExclamation);
        return fin(kSiiSinValores, "la tabla del mes no tiene valores");
    }
    // Without a reference, the anchor is the median of the days read. Each accepted day then
    // anchors the next, so a jump between days is refused too. Refused days come back with the
    // value 0.
    const std::string rango = FiltraSerie(valores, ok, ufReferencia, kMinUFWeb, kMaxUFWeb);
    int quedan = 0;
    // Only the days read now are written back.
    for (size_t d = 1; d < dias.size(); ++d) {
        if (!leido[d]) continue;
        dias[d].Valor = valores[d];
        dias[d].Ok = ok[d];
        quedan += ok[d] ? 1 : 0;
    }
    // If every day read was refused, the result counts as no values, and the first refusal is the
    // reason.
    if (quedan == 0) {
        WriteLog("SiiGetUF: valores descartados de " + Txt(anoMes) + ": " + rango);
        AvisoLectura("Los valores de UF leídos para " + e.periodo + " están fuera de rango y no se usan.", vbExclamation);
        return fin(kSiiSinValores, rango);
    }
    // If only some days were refused, the call still succeeds; the reason is only logged.
    if (quedan < leidos) WriteLog("SiiGetUF: días sin valor válido en " + Txt(anoMes) + ": " + rango);
    return fin(kSiiOk, std::string());
}

int16_t SiiGetUTM(int32_t ano, UtmMeses& meses, bool soloUTM, double utmReferencia, EstadoLectura* estado) {
    EstadoLectura e;
    e.valor = soloUTM ? "la UTM" : "el IPC";
    e.periodo = Txt(ano);
    auto fin = [&](int16_t codigo, const std::string& motivo) {
        e.ok = codigo == kSiiOk;
        e.motivo = motivo;
        if (estado) *estado = e;
        return codigo;
    };
    std::string motivo, pagina;
    // The yearly table is accepted only with a minimum of 20.
    const int16_t r = PaginaSii("?d=UTM&a=" + Txt(ano) + "&u=1", 20, pagina, motivo);
    if (r != kSiiOk) return fin(r, motivo);

    pagina = NormalizaBr(pagina);
    // The year's table follows a sentence that names the year; if that sentence is absent, the
    // page has no table for the year.
    const int32_t p = BuscaTexto(pagina, "En la siguiente tabla se presenta para los meses del " + Txt(ano), 1, false);
    if (p == 0) {
        AvisoLectura("No existe la página con los datos de IPCs del año " + Txt(ano), vbExclamation);
        return fin(kSiiSinSeccion, "la página no tiene la tabla del año");
    }
    const int32_t tabla = BuscaTexto(pagina, "<table ", p, true);
    // Without a table tag after the sentence, rows are counted from the sentence itself.
    const int32_t desde = tabla > 0 ? tabla : p;

    // Two heading rows, then one row per month, January first; the month's
    // name stands in a header cell, so data cells count after it.
    bool alguno = false;
    // Rows 3 to 14 are January to December: fila 3 is month 1.
    for (int32_t fila = 3; fila <= 14; ++fila) {
        UtmMes& m = meses[static_cast<size_t>(fila - 2)];
        m.UTM = 0;
        m.OkUTM = false;
        m.Ipc4 = 0;
        m.OkIpc4 = false;
        // Ipc3 and Ipc5 are cleared only when they are read, so a UTM-only call leaves them as the
        // caller had them.
        if (!soloUTM) {
            m.Ipc3 = 0;
            m.OkIpc3 = false;
            m.Ipc5 = 0;
            m.OkIpc5 = false;
        }
        const std::string tr = XmlTag(pagina, "tr", fila, desde);
        // A row without its month's name is skipped, which leaves the month cleared.
        if (tr.empty() || BuscaTexto(tr, QelEnv.MesNombre[static_cast<size_t>(fila - 2)], 1, true) == 0) continue;
        if (soloUTM) {
            const std::string c = XmlTag(tr, "td", 1);
            int64_t n = 0;
            // The UTM is a whole number with thousands points: "1.234" is read as 1234.
            if (!CeldaVacia(c) && EnteroCelda(StrReplace(c, ".", "", vbBinaryCompare), INT32_MIN, INT32_MAX, n)) {
                m.UTM = static_cast<int32_t>(n);
                m.OkUTM = true;
                alguno = true;
            }
            // In UTM mode no IPC cell is read.
            continue;
        }
        // A cell sets its flag only when it parses; an empty or unreadable cell leaves the flag
        // false.
        auto lee = [&](const std::string& celda, bool sinMiles, double& v, bool& ok) {
            if (CeldaVacia(celda)) return;
            std::string c = sinMiles ? StrReplace(celda, ".", "", vbBinaryCompare) : celda;
            if (NumeroCelda(StrReplace(c, ",", ".", vbBinaryCompare), v)) ok = true;
        };
        // Only the third cell loses its points; in the fourth and fifth cells only the comma
        // becomes the decimal point.
        lee(XmlTag(tr, "td", 4), false, m.Ipc4, m.OkIpc4);
        lee(XmlTag(tr, "td", 3), true, m.Ipc3, m.OkIpc3);
        lee(XmlTag(tr, "td", 5), false, m.Ipc5, m.OkIpc5);
        // In IPC mode, success rests on Ipc4 alone.
        alguno = alguno || m.OkIpc4;
    }
    if (!alguno) {
        AvisoLectura("No se encontraron datos de IPCs o UTMs para el año " + Txt(ano), vbExclamation);
        return fin(kSiiSinValores, "la tabla del año no tiene valores");
    }
    // Only the UTM goes through the plausibility filter; the IPC figures are returned as read.
    if (soloUTM) {
        std::array<double, 13> valores{};
        std::array<bool, 13> ok{};
        for (size_t i = 1; i <= 12; ++i) {
            valores[i] = meses[i].UTM;
            ok[i] = meses[i].OkUTM;
        }
        // utmReferencia anchors January; without it, the anchor is the median of the months read.
        const std::string rango = FiltraSerie(valores, ok, utmReferencia, kMinUTMWeb, kMaxUTMWeb);
        bool queda = false;
        for (size_t i = 1; i <= 12; ++i) {
            // meses holds the UTM as an integer, so refused months are zeroed here as well.
            if (!ok[i]) meses[i].UTM = 0;
            meses[i].OkUTM = ok[i];
            queda = queda || ok[i];
        }
        // A partial refusal is logged, but the call still succeeds.
        if (!rango.empty()) WriteLog("SiiGetUTM: valores descartados de " + Txt(ano) + ": " + rango);
        if (!queda) {
            AvisoLectura("Los valores de UTM leídos para el año " + Txt(ano) + " están fuera de rango y no se usan.",
                   vbExclamation);
            return fin(kSiiSinValores, rango);
        }
    }
    return fin(kSiiOk, std::string());
}

int16_t SiiGetFactores(int32_t ano, FactoresMes& factores, EstadoLectura* estado) {
    EstadoLectura e;
    e.valor = "los factores de corrección monetaria";
    e.periodo = Txt(ano);
    auto fin = [&](int16_t codigo, const std::string& motivo) {
        e.ok = codigo == kSiiOk;
        e.motivo = motivo;
        if (estado) *estado = e;
        return codigo;
    };
    // No page is asked for in these years.
    if (ano < 2013) return fin(kSiiAnoSinFactores, "no hay factores publicados antes de 2013");
    std::string motivo, pagina;
    const int16_t r = PaginaSii("?d=FCORM&a=" + Txt(ano) + "&u=1", 20, pagina, motivo);
    if (r != kSiiOk) return fin(r, motivo);

    // Runs of two or three blanks shrink to one, so that the title, written with single spaces,
    // can match.
    pagina = StrReplace(StrReplace(pagina, "   ", " ", vbTextCompare), "  ", " ", vbTextCompare);
    // The page writes accented letters of its titles as entities.
    const std::string titulo =
        HtmlEncode("Porcentajes de Actualización Corrección Monetaria (Término de Giro), Año " + Txt(ano), true);
    const int32_t p = BuscaTexto(pagina, titulo, 1, true);
    if (p == 0) {
        AvisoLectura("No existe la página de 'Corrección Monetaria Mensual' para el año " + Txt(ano), vbExclamation);
        return fin(kSiiSinSeccion, "la página no tiene la tabla del año");
    }
    const int32_t tabla = BuscaTexto(pagina, "<table class='table table-hover table-bordered'>", p, true);
    // The tbody is searched for from the table onward, so the tbody of an earlier table is not
    // taken. A missing table and a missing tbody both count as no section.
    const int32_t cuerpo = tabla > 0 ? BuscaTexto(pagina, "<tbody>", tabla, true) : 0;
    if (cuerpo == 0) {
        AvisoLectura("No existe la información de 'Factores de Actualización Directos' para el año " + Txt(ano),
               vbExclamation);
        return fin(kSiiSinSeccion, "la página no tiene la tabla de factores");
    }

    // The last column with data, counted on the first row, is read in
    // every row; months past it stay empty.
    int32_t columna = 0;
    bool alguno = false;
    // Rows 1 to 13 of the body fill entries 0 to 12, so row 2 is January.
    for (int32_t k = 1; k <= 13; ++k) {
        const int32_t i = k - 1;
        FactorMes& f = factores[static_cast<size_t>(i)];
        // Each entry is reset before any test, so a skipped row leaves its entry empty.
        f = FactorMes{};
        const std::string tr = XmlTag(pagina, "tr", k, cuerpo);
        // With columna 5, rows past index 5 are skipped, so entries 6 to 12 (June to December)
        // stay empty.
        if (tr.empty() || (columna != 0 && i > columna)) continue;
        if (k == 1) {
            // The cells of the first row are counted until the first blank one; columna is the
            // last filled cell, and that same column is read in every later row.
            for (int32_t c = 1; c <= 12 && !TrimBlanks(XmlTag(tr, "td", c)).empty(); ++c) columna = c;
        } else if (BuscaTexto(XmlTag(tr, "th", 1), QelEnv.MesNombre[static_cast<size_t>(i)], 1, true) == 0) {
            continue;
        }
        const std::string valor = TrimBlanks(XmlTag(tr, "td", columna));
        double v = 0;
        if (valor.empty() || !NumeroCelda(StrReplace(valor, ",", ".", vbBinaryCompare), v)) continue;
        // A percentage of 2,5 gives 1.025. A percentage of -0,3 gives 0.997, which is kept in
        // FactorPagina while Factor is raised to 1.
        f.FactorPagina = v / 100 + 1;
        f.Factor = f.FactorPagina < 1 ? 1 : f.FactorPagina;
        f.Ok = true;
        alguno = true;
    }
    if (!alguno) {
        AvisoLectura("No se encontraron 'Factores de Actualización Directos' para el año " + Txt(ano), vbExclamation);
        return fin(kSiiSinValores, "la tabla de factores no tiene valores");
    }
    return fin(kSiiOk, std::string());
}

}  // namespace qsr
