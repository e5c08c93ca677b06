// The public-holiday download against a stand-in for the web service: what
// is asked, what is kept, the added dates of a whole year, error answers,
// the year window, and the year's replacement in the holiday table.
#include <gtest/gtest.h>

#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "db/DbSession.h"
#include "payroll/EmpresaMant.h"
#include "services/Feriados.h"
#include "services/PuertasRed.h"
#include "services/ServiciosInstalados.h"
#include "support/db/DataFolderFixture.h"

namespace qsr {
namespace {

using test::Sink;

// A date as the int32 day serial used in RegFeriado::Fecha and in the Festivos table.
int32_t Dia(int a, int m, int d) { return static_cast<int32_t>(DateSerialVb(a, m, d)); }

// The fifteen holidays the service gives for 2025 (one with a comment, one
// not waivable), as JSON.
std::string Lista2025() {
    // All fifteen dates are in 2025, but they are not in order: 16 Nov and 7 Jun come last.
    const char* fechas[] = {"2025-01-01", "2025-04-18", "2025-04-19", "2025-05-01", "2025-06-20",
                            "2025-06-29", "2025-07-16", "2025-08-15", "2025-09-18", "2025-09-19",
                            "2025-10-12", "2025-12-08", "2025-12-25", "2025-11-16", "2025-06-07"};
    std::string j = "[";
    for (int i = 0; i < 15; ++i) {
        if (i) j += ",";
        // Names carry surrounding spaces, which are trimmed on reading. Tipo "Religioso" maps to 2
        // and "cIVIL" to 1, so the type is matched ignoring case. The URL holds a comma inside a
        // string.
        j += std::string("{\"nombre\":\" Feriado ") + std::to_string(i + 1) + " \",\"comentarios\":" +
             (i == 3 ? "\"Día del Trabajo\"" : "null") + ",\"fecha\":\"" + fechas[i] +
             "\",\"irrenunciable\":\"" + (i == 0 ? "1" : "0") + "\",\"tipo\":\"" + (i == 1 ? "Religioso" : "cIVIL") +
             "\",\"leyes\":[{\"nombre\":\"Ley 2.977\",\"url\":\"https://www.leychile.cl/x?a=1,b\"}]}";
    }
    return j + "]";
}

class FeriadosTest : public test::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Fixes today at noon on 1 June 2025, so the accepted year window is 2015 to 2030.
        SetClockForTests(Dia(2025, 6, 1) + 0.5);
        // Every download records host plus path and returns respuesta_, and each call must ask for
        // a 5000 ms wait.
        PuertasRed().ReadPage = [this](const std::string& host, const std::string& path, int32_t espera) {
            pedidos_.push_back(host + path);
            EXPECT_EQ(espera, 5000);
            return respuesta_;
        };
    }
    // Clears the hooks, including the service installed by InstalaServicios, so no later test uses
    // them.
    void TearDown() override {
        PuertasRed().ReadPage = nullptr;
        ServiciosEmpresa().GetFeriados = nullptr;
        SetClockForTests(std::nullopt);
        DataFolderTest::TearDown();
    }
    std::vector<std::string> pedidos_;
    std::string respuesta_;
};

TEST_F(FeriadosTest, AnoCompletoAgregaTresFechas) {
    respuesta_ = Lista2025();
    std::vector<RegFeriado> t(101);
    // The 15 dates from the service plus three that the code adds for a whole year (21 May, 31
    // Oct, 1 Nov) give 18.
    ASSERT_EQ(GetFeriados(t, 2025, 0, true), 18);
    EXPECT_EQ(pedidos_, std::vector<std::string>{"https://apis.digital.gob.cl/fl/feriados/2025"});
    EXPECT_EQ(t[0].Nombre, "Feriado 1");
    EXPECT_EQ(t[0].Fecha, Dia(2025, 1, 1));
    EXPECT_TRUE(t[0].Irrenunciable);
    EXPECT_EQ(t[0].Tipo, 1);
    EXPECT_EQ(t[1].Tipo, 2);
    EXPECT_FALSE(t[1].Irrenunciable);
    EXPECT_EQ(t[3].Comentario, "Día del Trabajo");
    EXPECT_EQ(t[4].Comentario, "");
    // The added dates go after the service's entries at index 15 onward; they are not sorted in
    // among them.
    EXPECT_EQ(t[15].Fecha, Dia(2025, 5, 21));
    EXPECT_EQ(t[15].Nombre, "Glorias navales");
    EXPECT_EQ(t[15].Tipo, 1);
    EXPECT_EQ(t[16].Fecha, Dia(2025, 10, 31));
    EXPECT_EQ(t[16].Tipo, 2);
    EXPECT_EQ(t[17].Fecha, Dia(2025, 11, 1));
    // Entries past the count are reset to 0.
    EXPECT_EQ(t[18].Fecha, 0);  // cleared, not filled

    respuesta_ = "[]";
    // An empty list still yields the three added dates, now starting at index 0.
    EXPECT_EQ(GetFeriados(t, 2025, 0, true), 3);
    EXPECT_EQ(t[0].Fecha, Dia(2025, 5, 21));

    // The answer may hold more than the table: the table grows.
    respuesta_ = Lista2025();
    std::vector<RegFeriado> corta(2);
    // A table of 2 is resized to 18.
    EXPECT_EQ(GetFeriados(corta, 2025, 0, false), 18);
    EXPECT_EQ(corta.size(), 18u);
}

TEST_F(FeriadosTest, UnMesYFechasFueraDeLoPedido) {
    respuesta_ = R"([{"nombre":"Trabajo","fecha":"2025-05-01","irrenunciable":"1","tipo":"Civil"},
                     {"nombre":"Otro año","fecha":"2024-05-21","irrenunciable":"0","tipo":"Civil"},
                     {"nombre":"Otro mes","fecha":"2025-06-20","irrenunciable":"0","tipo":"Civil"}])";
    std::vector<RegFeriado> t(101);
    // For May only, the 2024 entry and the June entry are dropped, and no dates are added, giving
    // 1.
    ASSERT_EQ(GetFeriados(t, 2025, 5, false), 1);
    EXPECT_EQ(pedidos_.back(), "https://apis.digital.gob.cl/fl/feriados/2025/05");
    EXPECT_EQ(t[0].Nombre, "Trabajo");
    EXPECT_EQ(t[1].Fecha, 0);
    // A month outside 1 to 12 asks for the whole year, with the added dates.
    ASSERT_EQ(GetFeriados(t, 2025, 13, false), 5);
    EXPECT_EQ(pedidos_.back(), "https://apis.digital.gob.cl/fl/feriados/2025");
}

TEST_F(FeriadosTest, ErrorVentanaDeAnosYRespuestasVacias) {
    std::vector<RegFeriado> t(101);
    // The preset value shows that an error answer clears the table before returning -1.
    t[0].Fecha = 12345;
    respuesta_ = R"({"error":true,"message":"Año no disponible"})";
    Sink().Clear();
    // With the last argument true, "Error " plus the service's message is shown.
    EXPECT_EQ(GetFeriados(t, 2025, 0, true), -1);
    EXPECT_EQ(Sink().Last(), "Error Año no disponible");
    EXPECT_EQ(t[0].Fecha, 0);
    Sink().Clear();
    // With false, the same -1 is returned but nothing is shown.
    EXPECT_EQ(GetFeriados(t, 2025, 0, false), -1);
    EXPECT_TRUE(Sink().shown.empty());

    respuesta_ = "[]";
    pedidos_.clear();
    // Years outside the window return 0 with no request made and the table left untouched.
    t[0].Fecha = 777;
    EXPECT_EQ(GetFeriados(t, 2031, 0, true), 0);  // year + 6
    EXPECT_EQ(GetFeriados(t, 2014, 0, true), 0);  // year - 11
    EXPECT_TRUE(pedidos_.empty());
    EXPECT_EQ(t[0].Fecha, 777);  // untouched
    EXPECT_EQ(GetFeriados(t, 2030, 0, true), 3);  // year + 5 is asked
    EXPECT_EQ(GetFeriados(t, 2015, 0, true), 3);  // year - 10 too

    // An empty body, text that is not JSON, or an object without "error" returns 0, without the
    // added dates.
    for (const char* r : {"", "no es json", R"({"otra":"cosa"})"}) {
        respuesta_ = r;
        EXPECT_EQ(GetFeriados(t, 2025, 0, true), 0) << r;
    }
    PuertasRed().ReadPage = nullptr;
    EXPECT_EQ(GetFeriados(t, 2025, 0, true), 0);
}

TEST_F(FeriadosTest, JsonGetValueDeMiembrosPlanos) {
    // The value runs from after the colon to the next comma or closing brace. Quotes are stripped
    // only when both ends are present.
    EXPECT_EQ(JsonGetValue(R"({"error":true,"message":"No hay"})", "message"), "No hay");
    EXPECT_EQ(JsonGetValue(R"({"error":true,"message":"No hay"})", "error"), "true");
    EXPECT_EQ(JsonGetValue(R"({"a":"x,y"})", "a"), "\"x");  // cut at the comma, opening quote kept
    EXPECT_EQ(JsonGetValue(R"({"a": 12})", "a"), " 12");
    EXPECT_EQ(JsonGetValue(R"({"A":1})", "a"), "");
    // With no comma or brace after the value, the result is empty; key matching is case-sensitive.
    EXPECT_EQ(JsonGetValue(R"({"a":1)", "a"), "");
}

TEST_F(FeriadosTest, ElServicioInstaladoReemplazaElAno) {
    OpenNewCommon(DbLayout::Combined, "x");
    InstalaServicios();
    ASSERT_TRUE(ServiciosEmpresa().GetFeriados);
    // One 2025 row (3 March, which is not in the list) and one 2024 row.
    DbSession.Db->Execute("INSERT INTO Festivos (Fecha) VALUES (?)", {DbValue(Dia(2025, 3, 3))});
    DbSession.Db->Execute("INSERT INTO Festivos (Fecha) VALUES (?)", {DbValue(Dia(2024, 3, 3))});
    ResetFestivosCargados();
    respuesta_ = Lista2025();
    int32_t ultima = 0;
    // All of 2025 is replaced by the 18 dates. ultima gets the latest one, 25 Dec, since 1 Nov is
    // the latest added date.
    EXPECT_EQ(UpdFestivos(2025, ultima, true), 18);
    EXPECT_EQ(ultima, Dia(2025, 12, 25));
    EXPECT_EQ(Int("SELECT Count(*) FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2025, 1, 1)) + " AND " +
                  std::to_string(Dia(2025, 12, 31))),
              18);
    EXPECT_EQ(Int("SELECT Count(*) FROM Festivos WHERE Fecha=" + std::to_string(Dia(2025, 3, 3))), 0);
    EXPECT_EQ(Int("SELECT Count(*) FROM Festivos WHERE Fecha=" + std::to_string(Dia(2024, 3, 3))), 1);

    // An error answer replaces nothing.
    respuesta_ = R"({"error":true,"message":"caído"})";
    EXPECT_EQ(UpdFestivos(2025, ultima, true), -1);
    // The failed update leaves the 18 rows for 2025 plus the 2024 row, 19 in all.
    EXPECT_EQ(Int("SELECT Count(*) FROM Festivos"), 19);
    ResetFestivosCargados();
}

}  // namespace
}  // namespace qsr
