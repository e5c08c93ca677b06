// The company file: good lines become a company with its first month, bad
// lines are reported once and leave nothing behind.
#include <gtest/gtest.h>

#include "exchange/ImportEmpresas.h"
#include "exchange/ImportFixture.h"

namespace qsr::test {

namespace {

// One company line as the importer reads it: 19 tab-separated columns in the order rut, name,
// month, blank, phone, blank, region, city, commune, email, blank, representative, a fixed contact
// name, a fixed activity, blank, mutual, rate, Caja and Caja rate. The defaults alone make a valid
// line that names the ISL, so each test changes only the fields it is about.
struct LineaEmpresa {
    std::string rut = "71.234.567-5";
    std::string nombre = "Comercial Sur Ltda.";
    std::string mes = "2024-05";
    std::string region, ciudad, comuna, email, rep;
    std::string mutual = "ISL";
    std::string tasa = "0.95";
    std::string caja, tasaCaja;
    std::string Texto() const {
        // The phone "555 1234" and the two fixed names are always filled, so every expected row
        // below carries the same phone; the address column (4) is always left empty.
        return rut + "\t" + nombre + "\t" + mes + "\t\t555 1234\t\t" + region + "\t" + ciudad + "\t" + comuna + "\t" +
               email + "\t\t" + rep + "\tJuan Pérez\tComercio\t" + "\t" + mutual + "\t" + tasa + "\t" + caja + "\t" +
               tasaCaja;
    }
};

}  // namespace

// Reads a file named "Empresas.txt" for year 2024 and inspects the companies through SQL,
// comparing counts taken before and after a read.
class ImportEmpresasTest : public ImportTest {
protected:
    ResultadoLectura Lee(const std::vector<std::string>& lineas) {
        return ImportEmpresas(env, Archivo("Empresas.txt", lineas), 2024);
    }
    int32_t Empresas() { return static_cast<int32_t>(Num("SELECT count(*) as N FROM Empresas")); }
    int32_t Meses() { return static_cast<int32_t>(Num("SELECT count(*) as N FROM AnoMesEmpr")); }
    // One company with its first month as a single '|'-joined text; ifnull turns a missing
    // representative, Caja or Caja rate into 'N', so "no value" shows in the expected string
    // instead of vanishing from the concatenation.
    std::string Fila(const std::string& rut) {
        return Txt("SELECT e.RazonSoc || '|' || e.AnoMes || '|' || e.Direccion || '|' || e.Telefono || '|' || "
                   "e.CodRegion || '|' || e.CodCiudad || '|' || e.CodComuna || '|' || ifnull(e.RutRep,'N') || '|' || "
                   "m.AnoMes || '|' || m.AsigFamPorTramo || '|' || m.RangoSIS || '|' || m.Seguro || '|' || "
                   "round(m.PorcSeguro,6) || '|' || ifnull(m.idCaja,'N') || '|' || ifnull(round(m.PorcCaja,6),'N') "
                   "FROM Empresas e JOIN AnoMesEmpr m ON m.idEmpresa=e.idEmpresa WHERE e.Rut='" +
                   rut + "'");
    }
    // Reads an id through Num and turns it into text, ready to be spliced into an expected Fila
    // string.
    std::string Id(const std::string& sql) { return std::to_string(static_cast<int32_t>(Num(sql))); }
};

TEST_F(ImportEmpresasTest, GoodLinesCreateTheCompanyAndItsFirstMonth) {
    // The mutual and the Caja with Previred code '02'; the expected rows use these ids for the
    // mutual named by name (a), the mutual named by code (c) and the Caja named "02".
    const std::string mutual = Id("SELECT idMutual as N FROM Mutual WHERE CodPrevired='02'");
    const std::string araucana = Id("SELECT idCaja as N FROM Cajas WHERE CodPrevired='02'");
    LineaEmpresa a;  // by names, a representative, a Caja by its code
    a.region = "13";
    a.ciudad = "Santiago";
    a.comuna = "Santiago";
    a.email = "ventas@sur.cl";
    a.rep = "12.345.678-5";
    a.mutual = "Mutual de Seguridad";
    a.caja = "02";
    a.tasaCaja = "0.6";
    LineaEmpresa b;  // isl in lower case, no Caja whatever its rate, the separator not looked at
    b.rut = "77654321-7";
    b.nombre = "Servicios Norte SpA";
    b.mes = "2026/01";
    b.mutual = "isl";
    b.tasa = "0.93";
    b.tasaCaja = "5";
    LineaEmpresa c;  // the mutual by its Previred code, the insurer column empty is 0 too
    c.rut = "96500000-3";
    c.nombre = "Agrícola Centro S.A.";
    c.mutual = "02";
    LineaEmpresa d = c;
    d.rut = "78111222-4";
    d.nombre = "Transportes Este";
    d.mutual = "";
    const int32_t antes = Empresas();
    // The header, the comment and the empty line come first, yet errores stays 0 and importados is
    // 4, so those three lines are skipped silently.
    const ResultadoLectura r =
        Lee({"RUT\tRazón Social\tMes", "# comentario", "", a.Texto(), b.Texto(), c.Texto(), d.Texto()});
    EXPECT_EQ(r.errores, 0) << (r.mensajes.size() > 1 ? r.mensajes[1] : "");
    EXPECT_EQ(r.importados, 4);
    EXPECT_EQ(Empresas(), antes + 4);
    EXPECT_EQ(r.mensajes.back(), "Se importaron 4 empresas.");
    // 0.95 % and 0.6 %: 0.0095 and 0.006; an empty address is one blank.
    EXPECT_EQ(Fila("71234567"), "Comercial Sur Ltda.|202405| |555 1234|13|131|13101|12345678|202405|1|2|" + mutual +
                                    "|0.0095|" + araucana + "|0.006");
    // Empty region, city and commune become 0, as does the absent representative; ISL in lower
    // case is mutual 0; with no Caja the rate 5 is dropped (N|N); "2026/01" is read as 202601.
    EXPECT_EQ(Fila("77654321"), "Servicios Norte SpA|202601| |555 1234|0|0|0|0|202601|1|2|0|0.0093|N|N");
    EXPECT_EQ(Fila("96500000"), "Agrícola Centro S.A.|202405| |555 1234|0|0|0|0|202405|1|2|" + mutual + "|0.0095|N|N");
    EXPECT_EQ(Fila("78111222"), "Transportes Este|202405| |555 1234|0|0|0|0|202405|1|2|0|0.0095|N|N");
}

// Every bad line is placed after one good line; only that good company and its single month may
// remain afterwards.
TEST_F(ImportEmpresasTest, EachBadLineIsReportedOnceAndLeavesNoCompany) {
    const LineaEmpresa buena;
    struct Caso {
        std::function<void(LineaEmpresa&)> cambia;
        std::string mensaje;
    };
    // Each case takes a fresh valid line, changes one field, and gives the message expected after
    // "línea N".
    const std::vector<Caso> casos = {
        {[](LineaEmpresa& l) { l.rut = "RUT"; }, ": El RUT RUT es inválido."},  // a header after a company
        {[](LineaEmpresa& l) { l.rut = "71234567-1"; }, ": El RUT 71234567-1 es inválido."},
        {[](LineaEmpresa& l) { l.rut = "71234567-5"; l.nombre = "Otra"; },
         ": El RUT '71234567-5' ya está asociado a 'Comercial Sur Ltda.'."},
        {[](LineaEmpresa& l) { l.nombre = ""; }, ": La Razón Social '' es muy corta."},
        {[](LineaEmpresa& l) { l.mes = "2023-5"; }, ": Año-Mes inválido '2023-5'."},
        {[](LineaEmpresa& l) { l.mes = "2021-05"; }, ": Año inválido '2021'."},
        {[](LineaEmpresa& l) { l.mes = "2027-05"; }, ": Año inválido '2027'."},
        {[](LineaEmpresa& l) { l.mes = "2024-13"; }, ": Mes inválido '13'."},
        {[](LineaEmpresa& l) { l.region = "99"; }, ": El código '99' no existe en 'Regiones'."},
        {[](LineaEmpresa& l) { l.region = "13"; l.ciudad = "Valparaíso"; },
         ": El nombre 'Valparaíso' no existe en 'Provincias'."},
        {[](LineaEmpresa& l) { l.email = "ventas.sur.cl"; }, ": email inválido 'ventas.sur.cl'."},
        {[](LineaEmpresa& l) { l.rep = "123"; }, ": El RUT 123 es inválido."},
        {[](LineaEmpresa& l) { l.mutual = "99"; }, ": El código '99' no existe en 'Mutuales'."},
        {[](LineaEmpresa& l) { l.tasa = "0"; }, ": El porcentaje del seguro '0' es inválido."},
        {[](LineaEmpresa& l) { l.tasa = ""; }, ": El porcentaje del seguro '' es inválido."},
        {[](LineaEmpresa& l) { l.caja = "Caja Inventada"; l.tasaCaja = "1"; },
         ": El nombre 'Caja Inventada' no existe en 'CCAF'."},
        {[](LineaEmpresa& l) { l.caja = "01"; l.tasaCaja = "x"; }, ": El porcentaje de 'x' es inválido."},
    };
    std::vector<std::string> lineas = {buena.Texto()};
    std::vector<std::string> esperados;
    int32_t rut = 50000000;
    for (const Caso& c : casos) {
        LineaEmpresa l;
        // A fresh valid RUT for each line, unless the case is about the RUT.
        ++rut;
        // Mod-11 check digit: the digits are weighted 2,3,…,7,2,… from the right and d = 11 − s
        // mod 11, where 11 gives "0" and 10 gives "K". For 50000001: 1·2 + 5·3 = 17, 17 mod 11 =
        // 6, d = 5, giving "50000001-5".
        l.rut = std::to_string(rut) + "-" + [](int32_t n) {
            int s = 0, m = 2;
            for (; n; n /= 10) { s += (n % 10) * m; m = m < 7 ? m + 1 : 2; }
            const int d = 11 - s % 11;
            return d == 11 ? std::string("0") : d == 10 ? std::string("K") : std::to_string(d);
        }(rut);
        // The case's change is applied after the fresh RUT is set, so the RUT cases replace it.
        c.cambia(l);
        lineas.push_back(l.Texto());
        esperados.push_back("línea " + std::to_string(lineas.size()) + c.mensaje);
    }
    const int32_t empresas = Empresas();
    const int32_t meses = Meses();
    const ResultadoLectura r = Lee(lineas);
    EXPECT_EQ(Errores(r), esperados);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(Empresas(), empresas + 1);
    EXPECT_EQ(Meses(), meses + 1);
    EXPECT_EQ(r.mensajes.back(), "Se importaron 1 empresas.");
}

// 499 comment lines plus one company make exactly 500 lines. Adding a 501st comment line refuses
// the whole file with a notice, and even its one valid company is not written.
TEST_F(ImportEmpresasTest, FiveHundredLinesAreReadFiveHundredOneRefusedWhole) {
    std::vector<std::string> lineas(499, "# nada");
    lineas.push_back(LineaEmpresa{}.Texto());
    const int32_t antes = Empresas();
    std::vector<std::string> largas = lineas;
    largas.push_back("# una más");
    const ResultadoLectura no = Lee(largas);
    EXPECT_EQ(no.aviso.texto, "El archivo no debe tener más de 500 registros.");
    EXPECT_EQ(Empresas(), antes);
    const ResultadoLectura si = Lee(lineas);
    EXPECT_EQ(si.importados, 1);
    EXPECT_EQ(Empresas(), antes + 1);
}

}  // namespace qsr::test
