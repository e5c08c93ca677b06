// The windows' fetches through the real readers, against fixture pages and
// service answers served by the loopback stub: the parameter service
// without a value falls back to the tax authority's page, a UF far from the
// month before is put to the clerk and not taken unasked, Previred's
// minimum incomes fill their cells, and an AFP that Previred spells in
// other case takes its rates.
#include <QPushButton>

#include "EdicionPrueba.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "params/TablasFixture.h"
#include "support/net/PaginasPrueba.h"
#include "support/net/ServidorPrueba.h"
#include "ui/params/FrmComiAFP.h"
#include "ui/params/FrmValMens.h"

namespace qsr::test {
namespace {

using VLecturaWeb = FrmValMens;
constexpr const char* kServicio = "/webservice/wsparametros/service.asmx";

class LecturaWebTest : public TablasTest {
protected:
    void SetUp() override {
        TablasTest::SetUp();
        cfgAnterior_ = CfgFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
        WriteIni(CfgFile, "Web", "SitioDocs", srv_.Url());
        WriteIni(CfgFile, "Web", "HostsIndicadores", "127.0.0.1");
        WriteIni(CfgFile, "Web", "WsParametros", srv_.Url());
        for (const char* d : {"?d=IMM&u=1", "?d=CAFP&u=1"}) Direccion(d, "/indicadores.htm");
        Direccion("?d=UTM&a=2024&u=1", "/utm2024.htm");
        TablasPrevired t = TablasPreviredAbril2024();
        t.afp[0][0] = "CAPITAL";
        t.afp[0][1] = "<strong>11,46%</strong>";
        srv_.Ruta("/indicadores.htm", {200, PaginaPrevired("Mayo 2024", t)});
    }
    void TearDown() override {
        CfgFile = cfgAnterior_;
        TablasTest::TearDown();
    }
    void Direccion(const std::string& consulta, const std::string& pagina) {
        srv_.Ruta("/DocsRemu.asp" + consulta, {200, "##URL=" + srv_.Url() + pagina + "\r\n"});
    }
    ServidorPrueba srv_;

private:
    std::string cfgAnterior_;
};

TEST_F(LecturaWebTest, ValoresDelMesConElServicioElSiiYPrevired) {
    // The service has no UTM; its UF is 40 % above April's.
    srv_.RutaSi(kServicio, "<tns:tipo>UTM</tns:tipo>", {200, RespuestaWs(""), "text/xml"});
    srv_.RutaSi(kServicio, "<tns:tipo>UF</tns:tipo>", {200, RespuestaWs("52166.77"), "text/xml"});
    const std::vector<std::string> nombres = {"Enero", "Febrero", "Marzo", "Abril", "Mayo"};
    std::vector<std::vector<std::string>> filas;
    for (const char* u : {"64.666", "64.793", "65.182", "65.443", "65.443"}) filas.push_back({u, "1", "0,3", "0,2", "1,4"});
    filas[4][0] = "65.967";
    srv_.Ruta("/utm2024.htm", {200, PaginaUTM(2024, filas, nombres)});

    VLecturaWeb f;
    Ctl<FEd3Grid>(f, "Grid")->SetRow(5);
    // The service's failure is not told: the tax authority's page gave the
    // UTM, which replaces May's after the question; the UF is refused.
    Sink().answers = {vbYes, vbNo};
    Pulsa(f, "Bt_GetData");
    std::vector<std::string> textos;
    for (const auto& s : Sink().shown) textos.push_back(s.text);
    ASSERT_GE(textos.size(), 3u);
    EXPECT_EQ(textos[0], "¿Desea reemplazar el valor de la UTM de Mayo de 2024?");
    EXPECT_EQ(textos[1], "El valor de la UF obtenido para Mayo de 2024 ($52.166,77) varía más de un 20% con respecto "
                         "al mes anterior ($37.261,98).\r\n¿Desea usarlo de todas formas?");
    EXPECT_EQ(Sink().shown[1].style, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_EQ(Celda(f, 5, VLecturaWeb::kColUTM), "65.967");
    EXPECT_EQ(Celda(f, 5, VLecturaWeb::kColUF), "37.438,91");
    EXPECT_EQ(Celda(f, 5, VLecturaWeb::kColIMM), "500.000");
    EXPECT_EQ(Celda(f, 5, VLecturaWeb::kColIMM18), "372.989");
    EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->CellFormat(5, VLecturaWeb::kColIMM).backColor, 0xC0FFFFu);
    EXPECT_EQ(Celda(f, 5, VLecturaWeb::kColEstado), "U");

    Sink().Clear();
    Sink().answers = {vbNo, vbNo};
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT ValorUTM as N FROM UF WHERE AnoMes=202405"), 65967);
    EXPECT_NEAR(Num("SELECT ValorUF as N FROM UF WHERE AnoMes=202405"), 37438.91, 1e-9);
    EXPECT_EQ(Num("SELECT IMM as N FROM UF WHERE AnoMes=202405"), 500000);
}

TEST_F(LecturaWebTest, SinConexionLoQueFaltaSeDiceUnaVezEnCastellano) {
    // Every outside address points at a port nobody listens on.
    const std::string muerto = "http://127.0.0.1:" + std::to_string(ServidorPrueba::PuertoMuerto());
    WriteIni(CfgFile, "Web", "SitioDocs", muerto);
    WriteIni(CfgFile, "Web", "WsParametros", muerto);
    VLecturaWeb f;
    Ctl<FEd3Grid>(f, "Grid")->SetRow(5);
    Sink().Clear();
    Pulsa(f, "Bt_GetData");
    ASSERT_EQ(Sink().shown.size(), 1u);
    const std::string& t = Sink().Last();
    EXPECT_EQ(t.rfind("No se pudieron obtener estos valores desde Internet:", 0), 0u) << t;
    for (const char* valor : {"la UTM", "la UF", "las rentas mínimas imponibles"})
        EXPECT_NE(t.find(valor), std::string::npos) << valor << "\n" << t;
    EXPECT_NE(t.find("revise la conexión a Internet"), std::string::npos) << t;
    EXPECT_NE(t.find("Puede ingresarlos directamente."), std::string::npos) << t;
    // No browser, no library text in English.
    for (const char* ajeno : {"Explorer", "Offline", "Server", "Firewall", "resolve", "Failed", "Could not"})
        EXPECT_EQ(t.find(ajeno), std::string::npos) << ajeno << "\n" << t;
    // Nothing changed in the row: May keeps its values.
    EXPECT_EQ(Celda(f, 5, VLecturaWeb::kColUTM), "65.443");
    EXPECT_EQ(Celda(f, 5, VLecturaWeb::kColEstado), "");
}

TEST_F(LecturaWebTest, UnaAfpEnOtrasMayusculasTomaSusTasas) {
    FrmComiAFP f;
    Pulsa(f, "Bt_GetData");
    EXPECT_EQ(Celda(f, 1, FrmComiAFP::kColAfp), "Capital");
    EXPECT_EQ(Celda(f, 1, FrmComiAFP::kColComision), "1,46");
    EXPECT_EQ(Celda(f, 1, FrmComiAFP::kColEstado), "U");
    EXPECT_EQ(Celda(f, 2, FrmComiAFP::kColComision), "1,27");
    EXPECT_EQ(Celda(f, 2, FrmComiAFP::kColEstado), "");
}

}  // namespace
}  // namespace qsr::test
