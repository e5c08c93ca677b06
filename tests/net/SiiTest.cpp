// The tax authority's readers against fixture pages served by the stub,
// their addresses learnt from the stub's DocsRemu.asp.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/net/PaginasPrueba.h"
#include "support/net/PruebaRed.h"
#include "net/indicators/Sii.h"

namespace qsr::test {
namespace {

// "28.203,50": a UF as the page writes it.
std::string Chileno(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    std::string s = b;
    const size_t punto = s.find('.');
    std::string entero = s.substr(0, punto);
    for (int i = static_cast<int>(entero.size()) - 3; i > 0; i -= 3) entero.insert(static_cast<size_t>(i), ".");
    return entero + "," + s.substr(punto + 1);
}

// Day d of December 2019 is worth 28,200 + 3.5 d; day 31 has a figure of
// its own with cents, 28.310,86, off that pattern.
std::vector<std::string> CeldasDiciembre() {
    std::vector<std::string> c(32);
    for (int d = 1; d <= 30; ++d) c[static_cast<size_t>(d)] = Chileno(28200 + 3.5 * d);
    c[31] = "28.310,86";
    return c;
}

class Sii : public PruebaRed {
protected:
    void PaginaUf(const std::string& pagina) {
        Direccion("?d=UF&a=2019&u=1", "/valores/uf2019.htm");
        srv_.Ruta("/valores/uf2019.htm", {200, pagina});
    }
};

TEST_F(Sii, UfOfEveryDay) {
    std::vector<std::string> cab(12);
    cab[1] = "<strong>1</strong>";  // a header in bold still matches its row
    cab[5] = "&nbsp;";              // a row without header is skipped
    auto celdas = CeldasDiciembre();
    celdas[30] = "&nbsp;";          // a day without value
    PaginaUf(PaginaUF("Diciembre", celdas, cab));
    UfDias dias{};
    EstadoLectura e;
    ASSERT_EQ(SiiGetUF(201912, dias, 0, &e), kSiiOk);
    EXPECT_TRUE(e.ok);
    EXPECT_DOUBLE_EQ(dias[31].Valor, 28310.86);
    EXPECT_TRUE(dias[31].Ok);
    EXPECT_DOUBLE_EQ(dias[1].Valor, 28203.5);
    EXPECT_DOUBLE_EQ(dias[24].Valor, 28284);
    for (int d : {5, 15, 25, 30}) {
        EXPECT_FALSE(dias[static_cast<size_t>(d)].Ok) << d;
        EXPECT_EQ(dias[static_cast<size_t>(d)].Valor, 0) << d;
    }
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(Sii, UfReadingStopsAtARowOutOfPlace) {
    std::vector<std::string> cab(12);
    cab[4] = "7";
    PaginaUf(PaginaUF("Diciembre", CeldasDiciembre(), cab));
    UfDias dias{};
    dias[31] = {1, true};
    ASSERT_EQ(SiiGetUF(201912, dias), kSiiOk);
    EXPECT_TRUE(dias[3].Ok && dias[13].Ok && dias[23].Ok);
    EXPECT_FALSE(dias[4].Ok || dias[14].Ok || dias[24].Ok);
    // Rows after the stop keep what the caller's array held.
    EXPECT_TRUE(dias[31].Ok);
    EXPECT_EQ(dias[31].Valor, 1);
}

TEST_F(Sii, UfFarFromTheMonthBeforeIsRefused) {
    // One day 40 % off loses its value; the rest stand.
    auto celdas = CeldasDiciembre();
    celdas[10] = Chileno((28200 + 35) * 1.4);
    PaginaUf(PaginaUF("Diciembre", celdas));
    UfDias dias{};
    ASSERT_EQ(SiiGetUF(201912, dias, 28150), kSiiOk);
    EXPECT_FALSE(dias[10].Ok);
    EXPECT_TRUE(dias[11].Ok);

    // A whole month 40 % off the month before: nothing is taken, and said.
    EstadoLectura e;
    EXPECT_EQ(SiiGetUF(201912, dias, 28150 / 1.4, &e), kSiiSinValores);
    EXPECT_FALSE(dias[31].Ok);
    EXPECT_EQ(Sink().Last(), "Los valores de UF leídos para Diciembre 2019 están fuera de rango y no se usan.");
    EXPECT_NE(e.Mensaje().find("No se pudo leer la UF de Diciembre 2019: el valor "), std::string::npos);
    EXPECT_NE(e.motivo.find("se aleja más de un 10 %"), std::string::npos);
}

TEST_F(Sii, UfPageFailures) {
    UfDias dias{};
    dias[3] = {5, true};

    // The lookup does not answer an address: a failure code, the array kept.
    srv_.Ruta("/DocsRemu.asp?d=UF&a=2019&u=1", {200, "<html>mantención</html>"});
    EstadoLectura e;
    EXPECT_EQ(SiiGetUF(201912, dias, 0, &e), kSiiSinDireccion);
    // Said once, in Spanish: what could not be obtained and why.
    EXPECT_EQ(Sink().Last(), "No se pudo obtener la tabla del SII: el sitio " + srv_.Url() +
                                 " no entregó la dirección de la página.\r\nIntente actualizar nuevamente.");
    EXPECT_TRUE(dias[3].Ok);
    EXPECT_NE(e.motivo.find("no entregó la dirección"), std::string::npos);

    // An address outside the allowed hosts is not followed.
    srv_.Ruta("/DocsRemu.asp?d=UF&a=2019&u=1", {200, "##URL=http://www.otro-sitio.com/uf.htm"});
    EXPECT_EQ(SiiGetUF(201912, dias, 0, &e), kSiiSinDireccion);
    EXPECT_EQ(e.motivo, "la dirección indicada no es de un sitio permitido: http://www.otro-sitio.com/uf.htm");
    srv_.Ruta("/DocsRemu.asp?d=UF&a=2019&u=1", {200, "##URL=file:///etc/passwd"});
    EXPECT_EQ(SiiGetUF(201912, dias, 0, &e), kSiiSinDireccion);

    // The page itself cannot be read.
    Direccion("?d=UF&a=2019&u=1", "/valores/falta.htm");
    EXPECT_EQ(SiiGetUF(201912, dias, 0, &e), kSiiPaginaIlegible);
    EXPECT_EQ(Sink().Last(), "No se pudo obtener la tabla del SII: la página " + srv_.Url() +
                                 "/valores/falta.htm respondió con el error HTTP 404.\r\nIntente actualizar "
                                 "nuevamente.");
    EXPECT_NE(e.motivo.find("error HTTP 404"), std::string::npos);

    // The page has no table for the month.
    PaginaUf(PaginaUF("Noviembre", CeldasDiciembre()));
    EXPECT_EQ(SiiGetUF(201912, dias), kSiiSinSeccion);
    EXPECT_EQ(Sink().Last(), "No existe la página con los datos de UF de año 2019");

    // The lookup page is asked over the scheme the setting names.
    Ajuste("SitioDocs", "127.0.0.1:" + std::to_string(srv_.Puerto()));
    EXPECT_EQ(SiiGetUF(201912, dias, 0, &e), kSiiSinDireccion);
    EXPECT_NE(e.motivo.find("https://127.0.0.1"), std::string::npos);
}

std::vector<std::string> Meses() {
    return {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
            "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
}

TEST_F(Sii, UtmOfEveryMonth) {
    const char* utm[] = {"48.353", "48.305", "48.353", "48.401", "48.546", "48.691",
                         "48.836", "48.836", "48.933", "48.933", "49.276", "49.623"};
    std::vector<std::vector<std::string>> filas;
    for (const char* u : utm) filas.push_back({u, "580.236", "0,3", "0,2", "1,4"});
    auto nombres = Meses();
    nombres[6] = "Mes 7";               // a row without its month's name
    filas[3][0] = "4.840.100";          // a thousand too many
    Direccion("?d=UTM&a=2019&u=1", "/valores/utm2019.htm");
    srv_.Ruta("/valores/utm2019.htm", {200, PaginaUTM(2019, filas, nombres)});

    UtmMeses meses{};
    ASSERT_EQ(SiiGetUTM(2019, meses, true, 48000), kSiiOk);
    EXPECT_EQ(meses[12].UTM, 49623);
    EXPECT_TRUE(meses[12].OkUTM);
    EXPECT_EQ(meses[1].UTM, 48353);
    EXPECT_FALSE(meses[7].OkUTM);
    EXPECT_FALSE(meses[4].OkUTM);
    EXPECT_TRUE(meses[5].OkUTM);
    EXPECT_FALSE(meses[1].OkIpc4);

    ASSERT_EQ(SiiGetUTM(2019, meses, false), kSiiOk);
    EXPECT_DOUBLE_EQ(meses[2].Ipc4, 0.2);
    EXPECT_DOUBLE_EQ(meses[2].Ipc3, 0.3);
    EXPECT_DOUBLE_EQ(meses[2].Ipc5, 1.4);
    EXPECT_TRUE(meses[2].OkIpc3 && meses[2].OkIpc4 && meses[2].OkIpc5);

    // Every month 40 % off December of the year before.
    EstadoLectura e;
    EXPECT_EQ(SiiGetUTM(2019, meses, true, 48000 * 1.4, &e), kSiiSinValores);
    EXPECT_EQ(Sink().Last(), "Los valores de UTM leídos para el año 2019 están fuera de rango y no se usan.");
    EXPECT_FALSE(meses[12].OkUTM);
}

TEST_F(Sii, FactorsOfTheLastColumn) {
    // The first row has seven cells with data: every month reads its
    // seventh cell, and months after July stay empty.
    std::vector<std::vector<std::string>> filas;
    filas.push_back({"Diciembre 2018", "1,0", "1,1", "1,2", "1,3", "1,4", "1,5", "1,6", "", "", "", "", ""});
    auto meses = Meses();
    for (size_t m = 0; m < 12; ++m) {
        std::vector<std::string> f = {meses[m]};
        for (int c = 1; c <= 12; ++c) f.push_back(std::to_string(c) + "," + std::to_string(m));
        filas.push_back(f);
    }
    filas[3][7] = "-0,3";
    Direccion("?d=FCORM&a=2019&u=1", "/valores/cm2019.htm");
    srv_.Ruta("/valores/cm2019.htm", {200, PaginaFactores(2019, "table table-hover table-bordered", filas)});

    FactoresMes f{};
    ASSERT_EQ(SiiGetFactores(2019, f), kSiiOk);
    EXPECT_DOUBLE_EQ(f[0].FactorPagina, 1.016);
    EXPECT_DOUBLE_EQ(f[1].FactorPagina, 1.07);
    EXPECT_DOUBLE_EQ(f[1].Factor, 1.07);
    EXPECT_DOUBLE_EQ(f[3].FactorPagina, 0.997);
    EXPECT_DOUBLE_EQ(f[3].Factor, 1);
    EXPECT_TRUE(f[7].Ok);
    for (int m = 8; m <= 12; ++m) EXPECT_FALSE(f[static_cast<size_t>(m)].Ok) << m;

    // Another table class: the factors are not there.
    srv_.Ruta("/valores/cm2019.htm", {200, PaginaFactores(2019, "table", filas)});
    EXPECT_EQ(SiiGetFactores(2019, f), kSiiSinSeccion);
    EXPECT_EQ(Sink().Last(), "No existe la información de 'Factores de Actualización Directos' para el año 2019");

    // Before 2013 nothing is asked.
    const size_t antes = srv_.NumPeticiones();
    Sink().Clear();
    EXPECT_EQ(SiiGetFactores(2012, f), kSiiAnoSinFactores);
    EXPECT_EQ(srv_.NumPeticiones(), antes);
    EXPECT_TRUE(Sink().shown.empty());
}

}  // namespace
}  // namespace qsr::test
