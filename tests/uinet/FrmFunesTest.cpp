// The FUN window against a stub month of the portal: hidden rows, the
// colours of proposals and differences, answering, accepting all and the
// processing; and the menu wiring of the internet services.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

#include "common/Ini.h"
#include "grid/UiColors.h"
#include "monthly/EntradaMesFixture.h"
#include "net/maker/SitioFabricante.h"
#include "support/net/ServidorPrueba.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/MenuComandos.h"
#include "ui/net/FrmFunes.h"
#include "ui/net/RegistroRed.h"
#include "ui/shell/FrmExport.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {

namespace {

// MD5 of the 102 bytes "MZ" followed by 100 "q".
constexpr const char* kMd5Instalador = "3545620c304ee689c48aca1a87cb9931";

// Builds one record of the stub's answer. Only the folio, RUT, state, percent, UF amount, pesos
// and plan code vary. The check digit and the names are fixed, which is why row 1 shows the RUT
// with "-1" and the capitalised full name.
std::string Tabla(int32_t folio, int32_t rut, const std::string& estado, double porc, const std::string& uf,
                  int32_t pesos, const std::string& isapre) {
    return "<Table><FunFolFun_nn>" + std::to_string(folio) + "</FunFolFun_nn><FunRutAfi_nn>" + std::to_string(rut) +
           "</FunRutAfi_nn><FunDvAfi_cr>1</FunDvAfi_cr><FunApePat_cr>SOTO</FunApePat_cr><FunApeMat_cr>LARA"
           "</FunApeMat_cr><FunNomAfi_cr>ANA MARIA</FunNomAfi_cr><FunOriFun_cr>9</FunOriFun_cr><FunMonCot_uf>" +
           uf + "</FunMonCot_uf><FunMonCot__x0024__x0024_>" + std::to_string(pesos) +
           "</FunMonCot__x0024__x0024_><DescTipoImagen>WEBSERVICE</DescTipoImagen><FunEstNot_re>" + estado +
           "</FunEstNot_re><FunMonPor_nn>" + std::to_string(porc) + "</FunMonPor_nn><CisCodPrd_cr>" + isapre +
           "</CisCodPrd_cr></Table>";
}

}  // namespace

class FrmFunesTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        // Points the internet services at the stub server, so the window's requests never leave
        // the test.
        WriteIni(CfgFile, "X-Data", "Servicios", srv_.Url());
        WriteIni(CfgFile, "X-Data", "Clave", "B2D4-0000-1111-2E3F");
        EmpresaActual.xdtConvenio = "CNV123";
        // With the private roll off, the record of the private-roll employee created below is
        // hidden.
        SesionUsuario.RolPrivado = false;
        a_ = EmpleadoIsapre({"Soto", "Lara", "Ana", 11111111}, kIsapreBanmedica);
        Plan(a_, kMes, {kIsapreBanmedica, 3.5});
        b_ = EmpleadoIsapre({"Rios", "Paz", "Luis", 12222222}, kIsapreBanmedica);
        Plan(b_, kMes, {kIsapreBanmedica, 2.5});
        // The third employee is stored with a termination, so the window proposes rejecting record
        // 7003.
        c_ = Empleado({"Vera", "Gil", "Rosa", 13333333, true, 1, 0, false, 0, Dia(2024, 3, 31)});
        Empleado({"Luna", "Sol", "Pia", 17777777, true, 1, 0, false, 0, 0, true});
        // The default answer for every request to the path: five records in this order, so grid
        // rows 1 to 5 follow folios 7001 to 7005.
        srv_.Ruta("/notificacion.asmx",
                  {200,
                   "<r><estado><estado>Aprobado</estado></estado>" +
                       Tabla(7001, 11111111, "PE", 0, "4.1", 0, "02") +   // differs from the plan
                       Tabla(7002, 12222222, "PE", 0, "2.5", 0, "01") +
                       Tabla(7003, 13333333, "PE", 0, "2", 0, "01") +     // terminated: proposed rejection
                       Tabla(7004, 15555555, "PE", 0, "2", 0, "01") +     // not in the company: hidden
                       Tabla(7005, 17777777, "PE", 0, "2", 0, "01") +     // private roll: hidden
                       "</r>",
                   "text/xml"});
        // Requests that carry EnviarNotificacionesEmpleador, the report sent by processing, get a
        // bare approval instead of the listing.
        srv_.RutaSi("/notificacion.asmx", "EnviarNotificacionesEmpleador",
                    {200, "<r><estado><estado>Aprobado</estado></estado></r>", "text/xml"});
        Sink().Clear();
    }
    GridModel& G(FrmFunes& f) { return Ctl<FEd3Grid>(f, "Grid")->FlxGrid(); }
    // Moves the grid's current cell to (r, c) before reading its colour, so every call changes the
    // selection as a side effect.
    static uint32_t Fondo(GridModel& g, int32_t r, int32_t c) {
        g.SetRow(r);
        g.SetCol(c);
        return g.CellBackColor();
    }
    ServidorPrueba srv_;
    int32_t a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(FrmFunesTest, TheMonthShowsItsFunesWithTheirColours) {
    FrmFunes f;
    Pulsa(f, "bt_Buscar");
    GridModel& g = G(f);
    // At least one header row plus the five records: the hidden ones are kept as rows, not
    // removed.
    ASSERT_GE(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(1, 0), "11111111-1");
    EXPECT_EQ(g.TextMatrix(1, 1), "Ana Maria Soto Lara");
    EXPECT_EQ(g.TextMatrix(1, 8), "Pendiente");
    // Consalud against a Banmédica plan, 4.1 UF against 3.5.
    EXPECT_EQ(Fondo(g, 1, 7), 0x80FFFFu);
    EXPECT_EQ(Fondo(g, 1, 5), 0x80FFFFu);
    // The second record matches its plan, so the cell keeps no background colour.
    EXPECT_EQ(Fondo(g, 2, 7), 0u);
    // The proposal for the terminated employee.
    EXPECT_EQ(g.TextMatrix(3, 8), "Rechazado");
    EXPECT_EQ(g.TextMatrix(3, 9), "Finiquitado 31 Mar 2024");
    EXPECT_EQ(Fondo(g, 3, 8), 0xE6E8FDu);
    // Hidden rows: nobody in the company, and the private roll.
    EXPECT_EQ(g.RowHeight(4), 0);
    EXPECT_EQ(g.RowHeight(5), 0);
    EXPECT_EQ(f.FunDeFila(4), nullptr);
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Proc")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Buscar")->isEnabled());
    bool aviso = false;
    for (const auto& s : Sink().shown)
        aviso = aviso || s.text.rfind("Hay 1 FUNes pendientes que el sistema determinó", 0) == 0;
    EXPECT_TRUE(aviso);

    // The month locks on the first answer; a cause that contradicts the
    // company's data is refused.
    std::string t = "Aceptado";
    int16_t cancel = 1;
    // A first answer of "Aceptado" sets decision 2, colours the cell and disables the month box.
    // cancel stays 1, meaning the edit was accepted.
    f.Grid_AfterEdit(2, 8, t, cancel);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(f.FunDeFila(2)->Decision, 2);
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    EXPECT_EQ(Fondo(g, 2, 8), 0xC0FFC0u);
    t = "No existe en la empresa.";
    cancel = 1;
    std::string rechazo = "Rechazado";
    // The cause is only checked against a rejection, so the row is first set to "Rechazado".
    // cancel is not reset between the two calls. The value 4 comes from the refused cause.
    f.Grid_AfterEdit(1, 8, rechazo, cancel);
    f.Grid_AfterEdit(1, 9, t, cancel);
    EXPECT_EQ(cancel, 4);
    EXPECT_EQ(Sink().Last(), "El empleado está registrado en la empresa.");
}

// An answer with a number it cannot hold: the window says so in Spanish,
// shows no FUN and nothing says "Overflow".
TEST_F(FrmFunesTest, AnAnswerWithANumberItCannotHoldIsRefused) {
    // Replaces the listing with one record whose UF amount has an exponent far beyond what a
    // double can hold.
    srv_.Ruta("/notificacion.asmx", {200,
                                     "<r><estado><estado>Aprobado</estado></estado>" +
                                         Tabla(7001, 11111111, "PE", 0, "1001e30800001", 0, "02") + "</r>",
                                     "text/xml"});
    FrmFunes f;
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(G(f).TextMatrix(1, 0), "");
    bool dicho = false;
    for (const auto& c : Sink().shown) {
        dicho = dicho || c.text == "La respuesta del servicio de FUNes trae en la notificación 1 un número que no se "
                                  "puede leer (campo FunMonCot_uf). No se tomó ninguna notificación; intente "
                                  "nuevamente más tarde.";
        // Every shown box is checked, not only the last, so no raw parsing error reaches the
        // clerk.
        EXPECT_EQ(c.text.find("Overflow"), std::string::npos) << c.text;
    }
    EXPECT_TRUE(dicho);
}

TEST_F(FrmFunesTest, ProcessingReportsAndWritesTheAcceptedPlans) {
    FrmFunes f;
    Pulsa(f, "bt_Buscar");
    Sink().Clear();
    // Answers the accept-all question. Record 7003 keeps its proposed rejection instead of being
    // accepted.
    Sink().answers = {vbYes};
    Pulsa(f, "bt_AcepFunes");
    EXPECT_EQ(f.FunDeFila(1)->Decision, 2);
    EXPECT_EQ(f.FunDeFila(3)->Decision, 3);  // the proposal stays
    Sink().answers = {vbYes};
    // The yes answers the processing question. Two employees are updated: the accepted first and
    // second records. The rejected third and the hidden rows update no plan.
    Pulsa(f, "bt_Proc");
    EXPECT_EQ(Sink().Last(), "Se actualizaron los planes de 2 empleados.");
    const std::string reporte = srv_.Peticiones().back().cuerpo;
    EXPECT_NE(reporte.find("<tem:FolioFun>7003</tem:FolioFun><tem:EstadoNotificacion>RE"), std::string::npos);
    EXPECT_EQ(reporte.find("7004"), std::string::npos);
    // The first employee's plan takes the 4.1 UF and the new plan code from the answer. The second
    // gets folio 7002 as its contract number.
    EXPECT_EQ(Num("SELECT ValorUF as N FROM IsapreEmp WHERE idEmpl=" + std::to_string(a_) + " AND AnoMes=202404"), 4.1);
    EXPECT_EQ(Num("SELECT idIsapre as N FROM Empleados WHERE idEmpl=" + std::to_string(a_)), kIsapreConsalud);
    EXPECT_EQ(Txt("SELECT NumContrato FROM IsapreEmp WHERE idEmpl=" + std::to_string(b_)), "7002");
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Proc")->isEnabled());
}

// Answers not yet reported are not closed away unasked: the title bar, Esc
// and "Cerrar" ask "¿Desea grabar los cambios?"; "Sí" reports them as
// "Procesar..." does.  The window's own proposals alone ask nothing.
TEST_F(FrmFunesTest, AnswersNotReportedAreNotClosedAwayUnasked) {
    const struct {
        const char* caso;
        bool responde;
        Cierre como;  // Boton: "Cerrar"
        std::vector<int16_t> respuestas;
        bool pregunta;
        bool sigueAbierta;
        bool reporta;
    } casos[] = {
        {"sin respuestas", false, Cierre::Titulo, {}, false, false, false},
        {"título, Cancelar", true, Cierre::Titulo, {vbCancel}, true, true, false},
        {"Esc, No", true, Cierre::Esc, {vbNo}, true, false, false},
        {"Cerrar, Sí", true, Cierre::Boton, {vbYes, vbYes}, true, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FrmFunes f;
        f.show();
        Pulsa(f, "bt_Buscar");
        if (c.responde) {
            std::string t = "Aceptado";
            int16_t cancel = 1;
            f.Grid_AfterEdit(2, 8, t, cancel);
        }
        // Counted before closing, so only requests sent by the closing itself show up as a report.
        const size_t peticiones = srv_.Peticiones().size();
        // The "Cerrar, Sí" case queues two yes answers: one for the save question and one for the
        // processing question that reporting asks, as in the processing test.
        EXPECT_EQ(CierraPreguntando(f, c.como, c.respuestas, "bt_Close"), c.pregunta) << Sink().Last();
        EXPECT_EQ(f.isVisible(), c.sigueAbierta);
        EXPECT_EQ(srv_.Peticiones().size() > peticiones, c.reporta);
    }
}

TEST_F(FrmFunesTest, TheMenuOpensTheWindowAndTheHelpDownloads) {
    // Registration fills the DescargaActualizacion hook that the last step calls.
    RegistraVentanasRed();
    const MenuDef* d = BuscaMenuDef("MP_ProcFunes", -1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->destino, "FrmFunes");
    EXPECT_TRUE(HayVentana("FrmFunes"));
    ASSERT_TRUE(static_cast<bool>(DescargaActualizacion()));

    // The Help command: the Save box's choice receives the installer.
    WriteIni(CfgFile, "Web", "ServicioActualizacion", srv_.Url() + "/DownLastService.asp");
    const std::string instalador = "MZ" + std::string(100, 'q');
    // Only requests carrying Hd_qName=1 get the version answer, with the checksum of the installer
    // bytes. Every other request to the path downloads those bytes.
    srv_.RutaSi("/DownLastService.asp", "Hd_qName=1",
                {200, "<lastver>QsRemuSetup990101.exe</lastver><md5>" + std::string(kMd5Instalador) + "</md5>"});
    srv_.Ruta("/DownLastService.asp", {200, instalador, "application/octet-stream"});
    ScriptedFileChooser elige;
    const std::string destino = (dir_.Path() / "QsRemuSetup990101.exe").string();
    elige.answers = {destino};
    // The scripted chooser is set only around the call and removed after, so later tests do not
    // pick up its answer.
    SetFileChooser(&elige);
    DescargaActualizacion()(nullptr);
    SetFileChooser(nullptr);
    EXPECT_TRUE(std::filesystem::exists(destino)) << Sink().Last();
    // Clears the hook that registration filled, so no later test finds it set.
    DescargaActualizacion() = nullptr;
}

}  // namespace qsr::test
