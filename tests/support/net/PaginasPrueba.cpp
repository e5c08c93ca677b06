// Fixture pages of the official-value tests (see PaginasPrueba.h).
#include "support/net/PaginasPrueba.h"

namespace qsr::test {

namespace {

std::string Relleno() {
    // Real pages carry kilobytes of markup around the tables.
    return "<div class=\"menu\">" + std::string(1200, ' ') + "</div>\r\n";
}

// Each cell is wrapped in the given tag, td by default or th for heading rows, and the row ends
// with CRLF. An empty list gives "<tr></tr>".
std::string Fila(const std::vector<std::string>& celdas, const char* tag = "td") {
    std::string s = "<tr>";
    for (const std::string& c : celdas) s += std::string("<") + tag + ">" + c + "</" + tag + ">";
    return s + "</tr>\r\n";
}

}  // namespace

// valor goes in unescaped, so any markup in it reaches the reader as markup. elemento names both
// the opening and the closing tag.
std::string RespuestaWs(const std::string& valor, const std::string& elemento) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><TraerParamXTipoMesAnioResponse "
           "xmlns=\"http://tempuri.org/\"><TraerParamXTipoMesAnioResult><" +
           elemento + ">" + valor + "</" + elemento +
           "></TraerParamXTipoMesAnioResult></TraerParamXTipoMesAnioResponse></soap:Body></soap:Envelope>";
}

std::string PaginaUF(const std::string& mes, const std::vector<std::string>& celdas,
                     const std::vector<std::string>& cabeceras) {
    // Days past the end of celdas give empty cells. celdas[0] is never read, so {"", "1,00"} fills
    // day 1 only.
    auto celda = [&](size_t d) { return d < celdas.size() ? celdas[d] : std::string(); };
    // A one-day table headed by another month comes before the real one. A reader that takes the
    // first table therefore finds the wrong month.
    std::string s = "<html><body>" + Relleno() + "<h2>Noviembre</h2><table><tr><th>1</th><td>1,00</td></tr></table>";
    s += "<h2>" + mes + "</h2>\r\n<table class=\"table\">\r\n";
    // Rows 1 to 10 carry days r, r+10 and r+20; row 3, for example, holds days 3, 13 and 23. Only
    // the first header of each row can be replaced from cabeceras.
    for (size_t r = 1; r <= 11; ++r) {
        std::string cab = r < cabeceras.size() && !cabeceras[r].empty() ? cabeceras[r] : std::to_string(r);
        s += "<tr>";
        if (r <= 10) {
            s += "<th>" + cab + "</th><td>" + celda(r) + "</td><th>" + std::to_string(r + 10) + "</th><td>" +
                 celda(r + 10) + "</td><th>" + std::to_string(r + 20) + "</th><td>" + celda(r + 20) + "</td>";
        } else {
            // Row 11 fills its first two pairs with non-breaking spaces and puts day 31 in the
            // third. cabeceras[11], when given and not empty, replaces the "31" header.
            s += "<th>&nbsp;</th><td>&nbsp;</td><th>&nbsp;</th><td>&nbsp;</td><th>" +
                 (r < cabeceras.size() && !cabeceras[r].empty() ? cabeceras[r] : std::string("31")) + "</th><td>" +
                 celda(31) + "</td>";
        }
        s += "</tr>\r\n";
    }
    return s + "</table><br />fin</body></html>";
}

// nombres must hold at least as many names as filas has rows, because nombres[m] is indexed
// without a check. Each row's cells follow its name in order.
std::string PaginaUTM(int ano, const std::vector<std::vector<std::string>>& filas,
                      const std::vector<std::string>& nombres) {
    std::string s = "<html><body>" + Relleno() + "<p>En la siguiente tabla se presenta para los meses del " +
                    std::to_string(ano) + " los valores.<br/></p>\r\n<table class=\"table\">\r\n";
    s += Fila({"Mes", "UTM", "UTA", "IPC", "Var.", "Acum."}, "th");
    // The second heading row is all empty header cells, so a reader must step past it before the
    // first month.
    s += Fila({"", "", "", "", "", ""}, "th");
    for (size_t m = 0; m < filas.size(); ++m) {
        s += "<tr><th>" + nombres[m] + "</th>";
        for (const std::string& c : filas[m]) s += "<td>" + c + "</td>";
        s += "</tr>\r\n";
    }
    return s + "</table></body></html>";
}

std::string PaginaFactores(int ano, const std::string& claseTabla, const std::vector<std::vector<std::string>>& filas) {
    // The heading keeps its run of spaces and its HTML entities exactly as written. claseTabla
    // sets the table's class attribute, and the header row lists only Mes, Ene and Feb.
    std::string s = "<html><body>" + Relleno() +
                    "<h4>Porcentajes de   Actualizaci&oacute;n Correcci&oacute;n Monetaria (T&eacute;rmino de "
                    "Giro), A&ntilde;o " +
                    std::to_string(ano) + "</h4>\r\n<table class='" + claseTabla + "'><thead>" +
                    Fila({"Mes", "Ene", "Feb"}, "th") + "</thead><tbody>\r\n";
    // f[0] goes in a header cell and the rest go in data cells padded with one space on each side.
    // Every row must be non-empty, since f[0] is read unchecked.
    for (const auto& f : filas) {
        s += "<tr><th>" + f[0] + "</th>";
        for (size_t i = 1; i < f.size(); ++i) s += "<td> " + f[i] + " </td>";
        s += "</tr>\r\n";
    }
    return s + "</tbody></table></body></html>";
}

// Values are wrapped in strong tags and written with comma decimals, dot thousands and escaped
// angle brackets, as they appear on the page.
TablasPrevired TablasPreviredAbril2024() {
    TablasPrevired t;
    t.rentas = {{"Trab. Dependientes e Independientes", "<strong>$ 500.000</strong>"},
                {"Menores de 18 y Mayores de 65:", "<strong>$ 372.989</strong>"},
                {"Trabajadores de Casa Particular", "<strong>$ 500.000</strong>"}};
    t.afp = {{"Capital", "<strong>11,44%</strong>", "<strong>1,49%</strong>"},
             {"Cuprum", "<strong>11,44%</strong>", "<strong>1,49%</strong>"},
             {"Habitat", "<strong>11,27%</strong>", "<strong>1,49%</strong>"},
             {"PlanVital", "<strong>11,16%</strong>", "<strong>1,49%</strong>"},
             {"ProVida", "<strong>11,45%</strong>", "<strong>1,49%</strong>"},
             {"Modelo", "<strong>10,58%</strong>", "<strong>1,49%</strong>"},
             {"Uno", "<strong>10,49%</strong>", "<strong>1,49%</strong>"}};
    t.asigFam = {{"1 (A)", "<strong>$ 21.243</strong>", "<strong>Renta &lt; o = $ 539.328</strong>"},
                 {"2 (B)", "<strong>$ 13.036</strong>", "<strong>Renta &gt; $ 539.328 &lt; = $ 787.746</strong>"},
                 {"3 (C)", "<strong>$ 4.119</strong>", "<strong>Renta &gt; $ 787.746 &lt; = $ 1.228.614</strong>"},
                 {"4 (D)", "<strong>$ 0</strong>", "<strong>Renta &gt; $ 1.228.614</strong>"}};
    return t;
}

// A title and a period line come first, then three tables. Each table begins with a colspan
// heading row in capitals. The second and third tables also have a column-heading row before their
// data rows.
std::string PaginaPrevired(const std::string& periodo, const TablasPrevired& t) {
    std::string s = "<html><head><title>Indicadores Previsionales</title></head><body>" + Relleno();
    s += "<h1 class=\"titulo\">Indicadores Previsionales</h1>\r\n";
    s += "<table><tbody><tr><td><strong>(Remuneraciones&nbsp;" + periodo + ")</strong></td></tr></tbody></table>\r\n";
    s += "<table>\r\n<tr><td colspan=\"2\"><strong>RENTAS MÍNIMAS IMPONIBLES</strong></td></tr>\r\n";
    for (const auto& [etiqueta, valor] : t.rentas) s += Fila({etiqueta, valor});
    s += "</table>\r\n<table>\r\n<tr><td colspan=\"3\"><strong>TASA COTIZACIÓN OBLIGATORIO AFP</strong></td></tr>\r\n";
    s += Fila({"<strong>AFP</strong>", "<strong>TASA AFP</strong>", "<strong>SIS</strong>"});
    for (const auto& f : t.afp) s += Fila(f);
    s += "</table>\r\n<table>\r\n<tr><td colspan=\"3\"><strong>ASIGNACIÓN FAMILIAR</strong></td></tr>\r\n";
    s += Fila({"<strong>TRAMO</strong>", "<strong>MONTO</strong>", "<strong>REQUISITO DE RENTA</strong>"});
    for (const auto& f : t.asigFam) s += Fila(f);
    return s + "</table>\r\n</body></html>";
}

// Both heading rows sit inside thead, and the second is all empty cells. Each row of filas becomes
// one body row of td cells, with no check on its width.
std::string PaginaSuseso(const std::vector<std::vector<std::string>>& filas) {
    std::string s = "<html><body>" + Relleno() + "<table class=\"TABLE table-bordered\"><thead>\r\n";
    s += Fila({"Ley", "Decreto", "Desde", "Hasta", "Renta desde", "Renta hasta", "Monto", "Obs.", "Tramo"}, "th");
    s += Fila({"", "", "", "", "", "", "", "", ""}, "th");
    s += "</thead><tbody>\r\n";
    for (const auto& f : filas) s += Fila(f);
    return s + "</tbody></table></body></html>";
}

}  // namespace qsr::test
