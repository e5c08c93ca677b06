// The Previred and Suseso readers (see Previred.h).
#include "net/indicators/Previred.h"

#include <algorithm>
#include <cmath>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/Xml.h"
#include "net/indicators/RangosWeb.h"

namespace qsr {

namespace {

// A page shorter than this many bytes is reported by LeePaginaIndicador as incomplete.
constexpr int32_t kMinPagina = 1000;

std::string Txt(int64_t n) { return std::to_string(n); }

// The page of a reader: its address from the maker's site, then its text.
bool PaginaWeb(const std::string& consulta, bool show, std::string& pagina, std::string& motivo) {
    // Both steps fill motivo on failure and give the same message. It shows only when show is set,
    // and under SilencioLecturas it only goes to the log.
    const std::string url = BuscaDireccionPagina(consulta, motivo);
    if (url.empty()) {
        if (show)
            AvisoLectura("No se pudo obtener la página de Previred: " + motivo + ".\r\nIntente actualizar nuevamente.",
                   vbExclamation);
        return false;
    }
    if (!LeePaginaIndicador(url, kMinPagina, pagina, motivo)) {
        if (show)
            AvisoLectura("No se pudo obtener la página de Previred: " + motivo + ".\r\nIntente actualizar nuevamente.",
                   vbExclamation);
        return false;
    }
    return true;
}

// A table-shape failure: one log line, the page to the trace.
void FaltaMarca(const std::string& linea, const std::string& traza, const std::string& pagina) {
    // The short line goes to the log and the whole page goes to the debug trace under traza,
    // keeping the log small.
    WriteLog(linea);
    DbgLog(traza + " [" + pagina + "]");
}

// The part of the page from the marker to the end of its table, cut to
// begin two characters before the first row after subMarca (or after the
// marker when subMarca is empty).  "" with the failure logged.
std::string SeccionTabla(const std::string& pagina, int32_t marca, const std::string& subMarca,
                         const std::string& quien, const std::string& pref) {
    // marca is 1-based. The first "</table>" at or after it ends the section, which stops just
    // before that tag.
    const int32_t fin = BuscaTexto(pagina, "</table>", marca, true);
    if (fin == 0) {
        FaltaMarca(pref + ": " + quien + ": no se encontró fin de tabla.", pref, pagina);
        return std::string();
    }
    const std::string seccion = pagina.substr(static_cast<size_t>(marca - 1), static_cast<size_t>(fin - marca));
    int32_t desde = 1;
    if (!subMarca.empty()) {
        desde = BuscaTexto(seccion, subMarca, 1, true);
        if (desde == 0) {
            FaltaMarca(pref + ": " + quien + ": no se encontró '" + subMarca + "'", pref, pagina);
            return std::string();
        }
    }
    // The row is looked for from the sub-marker's position, or from the section start when there
    // is none.
    const int32_t tr = BuscaTexto(seccion, "<tr>", desde, true);
    if (tr == 0) {
        FaltaMarca(pref + ": " + quien + ": no se encontró '<tr>'", pref, pagina);
        return std::string();
    }
    // Example: "<tr>" at position 10 gives a result starting at index 7. std::max keeps the start
    // at 0 when the row begins within the first two bytes.
    return seccion.substr(static_cast<size_t>(std::max(tr - 3, 0)));
}

// Takes the n-th td of the row through XmlTag and trims the markup's line breaks and blanks from
// it.
std::string Celda(const std::string& fila, int32_t n) { return RecortaWeb(XmlTag(fila, "td", n)); }

// Removes every dot and comma, thousands and decimal alike: "1.234,5" gives "12345".
std::string SinPuntosNiComas(const std::string& s) {
    return StrReplace(StrReplace(s, ".", "", vbBinaryCompare), ",", "", vbBinaryCompare);
}

// An unreadable or out-of-range cell gives 0, which looks the same as a real 0.
int32_t Entero32(const std::string& texto) {
    int64_t v = 0;
    return EnteroCelda(texto, INT32_MIN, INT32_MAX, v) ? static_cast<int32_t>(v) : 0;
}

// A bracket number fits a byte; anything else is no number.
int32_t NumeroTramo(const std::string& texto) {
    int64_t v = 0;
    return EnteroCelda(texto, 0, 255, v) ? static_cast<int32_t>(v) : 0;
}

// Holds the status being built and the caller's optional destination. Fin sets ok, clears motivo
// on success, copies to destino when it is non-null, and returns ok, so each reader can end with
// return l.Fin(...).
struct Lectura {
    EstadoLectura e;
    EstadoLectura* destino;
    bool Fin(bool ok, const std::string& motivo) {
        e.ok = ok;
        e.motivo = ok ? std::string() : motivo;
        if (destino) *destino = e;
        return ok;
    }
};

// Example: (2019, 3) gives the period "Marzo 2019".
Lectura NuevaLectura(const std::string& valor, int32_t ano, int32_t mes, EstadoLectura* destino) {
    Lectura l{EstadoLectura{}, destino};
    l.e.valor = valor;
    l.e.periodo = NombreMesAno(ano, mes);
    return l;
}

}  // namespace

// Returns the 1-based position of the "</tbody>" that ends the period's table, or 0 with the
// reason. Readers search for their own markers from that position.
int32_t Previred_Indicadores(int32_t fecha, std::string& pagina, const std::string& sufijo, bool show,
                             std::string* motivo) {
    const int32_t ano = YearVb(fecha);
    const int32_t mes = MonthVb(fecha);
    auto falla = [&](const std::string& m) {
        if (motivo) *motivo = m;
        return 0;
    };
    // &nbsp; becomes a blank in the caller's own page, in any case, before any search. Callers
    // then search that altered text.
    pagina = StrReplace(pagina, "&nbsp;", " ", vbTextCompare);
    // The heading is matched exactly, case included.
    const int32_t h = BuscaTexto(pagina, ">Indicadores Previsionales</h1>", 1, false);
    if (h == 0) {
        if (show)
            AvisoLectura("Error al tratar de leer la información.\r\nUtilice el link de abajo para abrir la página de "
                   "Previred, obtener los datos e ingresarlos en forma manual.",
                   vbExclamation);
        return falla("la página no es la de Indicadores Previsionales");
    }
    const int32_t fin = BuscaTexto(pagina, "</tbody>", h, true);
    if (fin == 0) return falla("la página no tiene la tabla del período");
    const std::string seccion = pagina.substr(static_cast<size_t>(h - 1), static_cast<size_t>(fin - h));
    const std::string nombre = QelEnv.MesNombre[static_cast<size_t>(mes)];
    // Example: a date in March 2019 looks for "(Remuneraciones Marzo 2019)" within the period
    // section.
    if (BuscaTexto(seccion, "(Remuneraciones " + nombre + " " + Txt(ano) + ")", 1, true) == 0) {
        if (show) {
            std::string m = "La página de Previred no tiene datos para " + nombre + " " + Txt(ano);
            // Compares today's year and month, as year*100+month, with the requested one. The note
            // about day 15 is added only for the current month.
            if (AnoMesDe(Today()) == ano * 100 + mes) m += ", deberían estar disponibles después del día 15.";
            AvisoLectura(m + "\r\n" + sufijo, vbExclamation);
        }
        return falla("la página de Previred aún no tiene los datos de " + NombreMesAno(ano, mes));
    }
    return fin;
}

// Converts the page's number format for Val: "$ 1.234,56" gives "1234.56" and "10,58%" gives
// "10.58". Dots must go before commas become points, or the decimal point would be lost.
std::string Previred_Valor(const std::string& celda, bool enStrong) {
    std::string s = enStrong ? XmlTag(celda, "strong") : celda;
    s = StrReplace(s, "&nbsp;", "", vbTextCompare);
    s = StrReplace(s, ".", "", vbTextCompare);
    s = StrReplace(s, ",", ".", vbTextCompare);
    s = StrReplace(s, "$", "", vbTextCompare);
    return StrReplace(s, "%", "", vbTextCompare);
}

bool Previred_RentasMin(int32_t fecha, int32_t& imm, int32_t& imm18, const std::string& sufijo, bool show,
                        EstadoLectura* estado) {
    Lectura l = NuevaLectura("las rentas mínimas imponibles", YearVb(fecha), MonthVb(fecha), estado);
    std::string pagina, motivo;
    if (!PaginaWeb("?d=IMM&u=1", show, pagina, motivo)) return l.Fin(false, motivo);
    const int32_t p = Previred_Indicadores(fecha, pagina, sufijo, show, &motivo);
    if (p == 0) return l.Fin(false, motivo);

    // The second byte of the UTF-8 "Í" and the rest of "MÍNIMAS": the
    // heading of the table, whatever the case of its first letters.
    const std::string marca = std::string("\x8D") + "NIMAS IMPONIBLES</strong></td>";
    // The search starts at the end of the period table, so the heading must come after it.
    const int32_t mk = BuscaTexto(pagina, marca, p, true);
    if (mk == 0) {
        FaltaMarca("225: Previred_RentasMin: no se encontró 'MÍNIMAS IMPONIBLES</strong></td>'", "226", pagina);
        return l.Fin(false, "la página no tiene la tabla de rentas mínimas");
    }
    const std::string seccion = SeccionTabla(pagina, mk, "", "Previred_RentasMin", "227");
    if (seccion.empty()) return l.Fin(false, "la tabla de rentas mínimas está incompleta");

    // Reads at most three rows and stops once both values are found. A row whose value cell cannot
    // be read is skipped. A label with "Dependientes" fills imm and one with "Menores" fills
    // imm18; other labels are ignored.
    int64_t vImm = 0, v18 = 0;
    bool hayImm = false, hay18 = false;
    int32_t pos = 1;
    for (int f = 0; f < 3 && !(hayImm && hay18); ++f) {
        const std::string fila = SiguienteFila(seccion, pos);
        if (fila.empty()) break;
        const std::string etiqueta = Celda(fila, 1);
        int64_t v = 0;
        if (!EnteroCelda(Previred_Valor(Celda(fila, 2), true), INT32_MIN, INT32_MAX, v)) continue;
        if (BuscaTexto(etiqueta, "Dependientes", 1, true) > 0) {
            vImm = v;
            hayImm = true;
        } else if (BuscaTexto(etiqueta, "Menores", 1, true) > 0) {
            v18 = v;
            hay18 = true;
        }
    }
    if (!hayImm || !hay18) return l.Fin(false, "la tabla de rentas mínimas no tiene sus dos valores");
    // The outputs are assigned only after the range check, so on failure imm and imm18 keep their
    // old values.
    if (!RentasMinValidas(static_cast<double>(vImm), static_cast<double>(v18))) {
        const std::string m = "las rentas mínimas leídas (" + Txt(vImm) + " y " + Txt(v18) + ") están fuera de rango";
        WriteLog("Previred_RentasMin: " + m);
        return l.Fin(false, m);
    }
    imm = static_cast<int32_t>(vImm);
    imm18 = static_cast<int32_t>(v18);
    return l.Fin(true, std::string());
}

bool Previred_TasasAFP(int32_t fecha, std::vector<TasaAfpWeb>& tasas, const std::string& sufijo, bool show,
                       EstadoLectura* estado) {
    Lectura l = NuevaLectura("las tasas AFP", YearVb(fecha), MonthVb(fecha), estado);
    // The caller sizes tasas. Every name is cleared first, so slots this reading leaves unfilled
    // read as empty names.
    for (TasaAfpWeb& t : tasas) t.AFP.clear();
    std::string pagina, motivo;
    if (!PaginaWeb("?d=CAFP&u=1", show, pagina, motivo)) return l.Fin(false, motivo);
    const int32_t p = Previred_Indicadores(fecha, pagina, sufijo.empty() ? "Tasas AFP" : sufijo, show, &motivo);
    if (p == 0) return l.Fin(false, motivo);

    const std::string marca = "<strong>TASA COTIZACIÓN OBLIGATORIO AFP</strong>";
    const int32_t mk = BuscaTexto(pagina, marca, p, true);
    if (mk == 0) {
        FaltaMarca("138: Previred_TasasAFP: no se encontró '" + marca + "'", "139", pagina);
        return l.Fin(false, "la página no tiene la tabla de tasas AFP");
    }
    const std::string seccion = SeccionTabla(pagina, mk, "<strong>TASA AFP</strong>", "Previred_TasasAFP", "140");
    if (seccion.empty()) return l.Fin(false, "la tabla de tasas AFP está incompleta");

    size_t llenas = 0;
    std::string descarte;
    int32_t pos = 1;
    // filas counts every row read, discarded ones included, so at most tasas.size() rows are
    // examined.
    for (size_t filas = 0; filas < tasas.size() && llenas < tasas.size(); ++filas) {
        const std::string fila = SiguienteFila(seccion, pos);
        if (fila.empty()) break;
        const std::string nombre = Celda(fila, 1);
        if (nombre.empty()) continue;
        double tasa = 0, sis = 0;
        const bool leido = NumeroCelda(Previred_Valor(Celda(fila, 2), true), tasa) &&
                           NumeroCelda(Previred_Valor(Celda(fila, 3), true), sis);
        // The page gives percentages: "10,58" becomes 0.1058. The division runs even on an unread
        // value, but leido is checked next.
        tasa /= 100;
        sis /= 100;
        if (!leido || !TasaWebValida(tasa) || !TasaWebValida(sis)) {
            // Only the first discarded AFP is named in the reason; each discarded row is logged.
            if (descarte.empty()) descarte = "las tasas leídas de " + nombre + " están fuera de rango";
            WriteLog("Previred_TasasAFP: tasas descartadas de " + nombre + ": " + Previred_Valor(Celda(fila, 2), true) +
                     ", " + Previred_Valor(Celda(fila, 3), true));
            continue;
        }
        TasaAfpWeb& t = tasas[llenas++];
        t.AFP = nombre;
        t.Tasa = static_cast<float>(tasa);
        t.TasaSIS = static_cast<float>(sis);
    }
    // One valid row is enough for success. With no row filled, the reason is the first discard if
    // there was one.
    if (llenas == 0) return l.Fin(false, descarte.empty() ? "la tabla de tasas AFP no tiene filas" : descarte);
    return l.Fin(true, std::string());
}

bool Previred_AsigFam(int32_t fecha, TramosAF& tramos, const std::string& sufijo, bool show, EstadoLectura* estado) {
    Lectura l = NuevaLectura("los tramos de asignación familiar", YearVb(fecha), MonthVb(fecha), estado);
    // The reset means a failed reading leaves zeroed brackets. Brackets are stored at indexes 1 to
    // 4.
    tramos = TramosAF{};
    std::string pagina, motivo;
    if (!PaginaWeb("?d=AFAM&u=1", show, pagina, motivo)) return l.Fin(false, motivo);
    const int32_t p =
        Previred_Indicadores(fecha, pagina, sufijo.empty() ? "Tramos Asignación Familiar" : sufijo, show, &motivo);
    if (p == 0) {
        // When the period check fails, the page goes to the trace.
        DbgLog("213: Previred_AsigFam [" + pagina + "]");
        return l.Fin(false, motivo);
    }
    const std::string marca = "<strong>ASIGNACIÓN FAMILIAR</strong>";
    const int32_t mk = BuscaTexto(pagina, marca, p, true);
    if (mk == 0) {
        FaltaMarca("225: Previred_AsigFam: no se encontró '" + marca + "'", "226", pagina);
        return l.Fin(false, "la página no tiene la tabla de asignación familiar");
    }
    const std::string seccion = SeccionTabla(pagina, mk, "<strong>MONTO</strong>", "Previred_AsigFam", "232");
    if (seccion.empty()) return l.Fin(false, "la tabla de asignación familiar está incompleta");

    // Limits cells read "up to $ A", "over $ A and up to $ B", "over $ C":
    // the numbers are taken by the position of the "$" signs.
    auto trasPeso = [](const std::string& s, size_t peso) { return Entero32(s.substr(peso + 1)); };
    int cuenta = 0;
    int32_t pos = 1;
    for (int32_t j = 1; j <= 4; ++j) {
        std::string fila = SiguienteFila(seccion, pos);
        if (fila.empty()) {
            FaltaMarca("261: Previred_AsigFam: no se encontró '<tr>', d=" + Txt(j), "262", pagina);
            break;
        }
        // The whole row loses its dots and commas before reading, so "$ 515.879" reads as 515879.
        fila = SinPuntosNiComas(fila);
        TramoAF& t = tramos[static_cast<size_t>(j)];
        // The bracket number decides how the limits cell is read: bracket 1 has only an upper
        // limit, bracket 4 only a lower one, and brackets 2 and 3 have both.
        t.NumTramo = NumeroTramo(Celda(fila, 1));
        t.Monto = Entero32(StrReplace(RecortaWeb(XmlTag(Celda(fila, 2), "strong")), "$", "", vbBinaryCompare));
        const std::string limites = RecortaWeb(XmlTag(Celda(fila, 3), "strong"));
        const size_t peso = limites.find('$');
        // A row whose limits cell has no "$" is not counted, so cuenta falls short of 4.
        if (peso == std::string::npos) continue;
        ++cuenta;
        if (t.NumTramo == 1) {
            // Example: "up to $ 515879" gives RentaHasta 515879. trasPeso reads the number right
            // after the sign.
            t.RentaHasta = trasPeso(limites, peso);
        } else if (t.NumTramo == 4) {
            t.RentaDesde = trasPeso(limites, peso);
        } else {
            t.RentaDesde = trasPeso(limites, peso);
            const size_t otro = limites.find('$', peso + 1);
            // Example: "over $ 515879 and up to $ 753496" gives RentaDesde 515879 and RentaHasta
            // 753496.
            t.RentaHasta = otro != std::string::npos ? trasPeso(limites, otro) : Entero32(limites);
        }
    }
    if (cuenta != 4) return l.Fin(false, "la tabla de asignación familiar no tiene los cuatro tramos");
    // RevisaTramosWeb returns "" for acceptable brackets. Any other text is both logged and used
    // as the reason.
    const std::string rango = RevisaTramosWeb(tramos);
    if (!rango.empty()) {
        WriteLog("Previred_AsigFam: " + rango);
        return l.Fin(false, rango);
    }
    return l.Fin(true, std::string());
}

bool Suseso_AsigFam(int32_t anoMes, TramosAF& tramos, const std::string&, bool show, EstadoLectura* estado) {
    // anoMes is year*100+month: 201903 gives 2019 and 3. The suffix parameter is not used.
    Lectura l = NuevaLectura("los tramos de asignación familiar", anoMes / 100, anoMes % 100, estado);
    tramos = TramosAF{};
    std::string pagina, motivo;
    if (!PaginaWeb("?d=AFAM2&u=1", show, pagina, motivo)) return l.Fin(false, motivo);

    const std::string clase = "class=\"table table-bordered\"";
    // The first table carrying this class attribute is taken.
    const int32_t c = BuscaTexto(pagina, clase, 1, true);
    if (c == 0) {
        FaltaMarca("359: Suseso_AsigFam: no se encontró '" + clase + "'", "360", pagina);
        return l.Fin(false, "la página de Suseso no tiene la tabla de tramos");
    }
    const int32_t fin = BuscaTexto(pagina, "</table>", c, true);
    if (fin == 0) {
        FaltaMarca("366: Suseso_AsigFam: no se encontró fin de tabla.", "367", pagina);
        return l.Fin(false, "la tabla de tramos de Suseso está incompleta");
    }
    const std::string tabla = pagina.substr(static_cast<size_t>(c - 1), static_cast<size_t>(fin - c));

    // Cell text is read inside its span, then trimmed.
    auto celda = [](const std::string& fila, int32_t n) { return RecortaWeb(XmlInner(XmlTag(fila, "td", n), "span")); };
    auto fechaCelda = [&](const std::string& fila, int32_t n) {
        return std::nearbyint(ParseFecha(celda(fila, n), "dmy"));
    };
    int32_t pos = 1;
    // The two heading rows are skipped without being checked.
    SiguienteFila(tabla, pos);  // two heading rows
    SiguienteFila(tabla, pos);
    // Each period is a row with its dates and bracket 1, then three rows
    // with brackets 2 to 4.
    std::string periodo;
    // A period with an empty end date is open. Its limit is the year and month of Today()+500, so
    // any month up to then matches it.
    const int32_t limiteAbierto = AnoMesDe(Today() + 500);
    for (;;) {
        const std::string fila = SiguienteFila(tabla, pos);
        // A row shorter than two bytes, including "" at the end of the table, means no period
        // covers anoMes.
        if (fila.size() < 2) return l.Fin(false, "la tabla de Suseso no tiene el período");
        const double desde = fechaCelda(fila, 3);
        if (desde < 1000) return l.Fin(false, "la tabla de Suseso tiene una fecha de inicio ilegible");
        int32_t hasta = limiteAbierto;
        if (!celda(fila, 4).empty()) {
            const double f = fechaCelda(fila, 4);
            if (f < 1000) return l.Fin(false, "la tabla de Suseso tiene una fecha de término ilegible");
            hasta = AnoMesDe(f);
        }
        // The period covers anoMes when anoMes lies between the start's year-month and hasta, both
        // inclusive. Otherwise its three bracket rows are skipped.
        if (AnoMesDe(desde) <= anoMes && anoMes <= hasta) {
            periodo = fila;
            break;
        }
        for (int k = 0; k < 3; ++k) SiguienteFila(tabla, pos);
    }

    int cuenta = 0;
    for (int32_t b = 1; b <= 4; ++b) {
        std::string fila = b == 1 ? periodo : SiguienteFila(tabla, pos);
        // The period's first row carries four leading cells, among them the dates in columns 3 and
        // 4. Its bracket cells are therefore columns 5 to 9, while later rows use columns 1 to 5.
        const int32_t d = b == 1 ? 4 : 0;
        if (fila.empty()) {
            FaltaMarca("261: Suseso_AsigFam: no se encontró '<tr>', d=" + Txt(b), "262", pagina);
            break;
        }
        fila = SinPuntosNiComas(fila);
        TramoAF& t = tramos[static_cast<size_t>(b)];
        t.NumTramo = NumeroTramo(celda(fila, d + 5));
        t.Monto = Entero32(celda(fila, d + 3));
        // The page gives the first peso of the bracket; the brackets store
        // the income above which it starts.
        t.RentaDesde = std::max(Entero32(celda(fila, d + 1)) - 1, 0);
        t.RentaHasta = Entero32(celda(fila, d + 2));
        // Rows must carry brackets 1, 2, 3, 4 in that order. A mismatch stops the loop with cuenta
        // below 4.
        if (t.NumTramo != b) break;
        ++cuenta;
    }
    if (cuenta != 4) return l.Fin(false, "la tabla de Suseso no tiene los cuatro tramos del período");
    // As in Previred_AsigFam, a non-empty text from RevisaTramosWeb is logged and returned as the
    // reason.
    const std::string rango = RevisaTramosWeb(tramos);
    if (!rango.empty()) {
        WriteLog("Suseso_AsigFam: " + rango);
        return l.Fin(false, rango);
    }
    return l.Fin(true, std::string());
}

}  // namespace qsr
