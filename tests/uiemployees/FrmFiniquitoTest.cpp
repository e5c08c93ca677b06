// The severance proposal window driven as a clerk would on the termination
// of FiniquitoFixture.h: the fixed-or-variable choice, the proposal shown,
// the clerk's corrections and their bold mark, save, "Obtener" and save
// again, a save that fails, printing through the document window and the
// copy.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/MailLink.h"
#include "employees/FiniquitoFixture.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/CifraMalEscrita.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/MenuComandos.h"
#include "grid/GridFormat.h"
#include "ui/employees/FrmFiniquito.h"

namespace qsr::test {
namespace {

class FrmFiniquitoTest : public FiniquitoTest {
protected:
    void SetUp() override {
        FiniquitoTest::SetUp();
        Causa(kCausalNecesidades);
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        SetAbreVentana("FrmPrtDoc.FEdit", [this](QWidget*, const ArgsVentana& a) {
            documentos.push_back(a);
            return 2;
        });
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetAbreVentana("FrmPrtDoc.FEdit", AbreVentanaArgsFn{});
        FiniquitoTest::TearDown();
    }
    static bool Activo(const QWidget& f, const char* b) { return Ctl<QPushButton>(f, b)->isEnabled(); }
    static FEd3Grid* G(const QWidget& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    static std::string Valor(const FrmFiniquito& f, int16_t codigo) {
        const int32_t r = f.RowOfCode(codigo);
        return r < 0 ? "(sin fila)" : G(f)->TextMatrix(r, FrmFiniquito::kColValor);
    }
    static bool Negrita(const FrmFiniquito& f, int16_t codigo) {
        return GridBoldCell(*G(f), f.RowOfCode(codigo), FrmFiniquito::kColValor);
    }
    static std::string Etiqueta(const FrmFiniquito& f, const std::string& etiqueta) {
        for (int32_t r = 0; r < G(f)->Rows(); ++r)
            if (G(f)->TextMatrix(r, 0) == etiqueta) return G(f)->TextMatrix(r, 1);
        return "(sin fila)";
    }
    // Types a value into an input row as the clerk does.
    static void Escribe(FrmFiniquito& f, int16_t codigo, const std::string& texto) {
        const int32_t r = f.RowOfCode(codigo);
        ASSERT_GE(r, 0);
        int32_t kind = 0;
        f.Grid_BeforeEdit(r, FrmFiniquito::kColValor, kind);
        ASSERT_EQ(kind, kEditText);
        std::string t = texto;
        int16_t cancel = 1;
        f.Grid_AfterEdit(r, FrmFiniquito::kColValor, t, cancel);
        if (cancel <= 1) G(f)->SetTextMatrix(r, FrmFiniquito::kColValor, t);
    }
    // Fixed salary, as the clerk ticks the box twice from its grayed state.
    static void Fijo(const QWidget& f) {
        auto* ck = Ctl<QCheckBox>(f, "ck_Variable");
        ck->click();
        ck->click();
        ASSERT_EQ(ck->checkState(), Qt::Unchecked);
    }
    std::string Col(const std::string& col) {
        return Txt("SELECT " + col + " as T FROM CausaFiniq WHERE idEmpl=" + Id());
    }

    std::string copiado;
    std::vector<ArgsVentana> documentos;
};

TEST_F(FrmFiniquitoTest, CalculaLaPropuestaDelFixture) {
    FrmFiniquito f(nullptr, idEmpl);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Nombre")->text()), "Pérez Soto, Juan");
    for (const char* b : {"bt_Save", "Bt_PrtFiniq", "Bt_CopyExcel"}) EXPECT_FALSE(Activo(f, b)) << b;
    EXPECT_TRUE(Ctl<QLabel>(f, "la_Mod")->isHidden());

    // Nothing is proposed before the clerk says fixed or variable.
    Pulsa(f, "bt_Calc");
    EXPECT_EQ(Sink().Last(), "Seleccione si es un finiquito con sueldo Fijo o Variable.");
    EXPECT_EQ(f.RowOfCode(kFqFiniquito), -1);
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_TRUE(copiado.empty());

    Fijo(f);
    Sink().Clear();
    Pulsa(f, "bt_Calc");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Etiqueta(f, "RUT"), "12.345.678-5");
    EXPECT_EQ(Etiqueta(f, "Fecha Término"), "15 Sep 2021");
    EXPECT_EQ(Etiqueta(f, "Plazo Contrato"), "Indefinido");
    EXPECT_EQ(Etiqueta(f, "Mes completo"), "Ago 2021");
    EXPECT_EQ(Valor(f, kFqSBase), "800.000");
    EXPECT_EQ(Valor(f, kFqBFijos), "50.000");
    EXPECT_EQ(Valor(f, kFqGratif), "133.396");
    EXPECT_EQ(Valor(f, kFqSalarioIndem), "1.033.396");
    EXPECT_EQ(Valor(f, kFqSalarioVac), "800.000");
    EXPECT_EQ(Etiqueta(f, "Años de Servicio"), "6,542");
    EXPECT_EQ(Valor(f, kFqTopeAnual), "2.700.000");
    EXPECT_EQ(Valor(f, kFqAnosIndem), "7");
    EXPECT_EQ(Valor(f, kFqIndemAnosServ), "7.233.772");
    EXPECT_EQ(Etiqueta(f, "Días adeudados"), "3,00");
    EXPECT_EQ(Etiqueta(f, "Pagar desde"), "16 Sep 2021");
    EXPECT_EQ(Valor(f, kFqDiasVacPagar), "6,13");
    EXPECT_EQ(Etiqueta(f, "Valor día vacaciones"), "26.666,67");
    EXPECT_EQ(Valor(f, kFqIndFeriado), "163.467");
    EXPECT_EQ(Valor(f, kFqIndAviso), "1.033.396");
    EXPECT_EQ(Valor(f, kFqIndAnos), "7.233.772");
    EXPECT_EQ(Valor(f, kFqAFC), "-44.800");
    EXPECT_EQ(Valor(f, kFqRetAlimentos), "");
    EXPECT_EQ(Valor(f, kFqFiniquito), "8.385.835");
    // Fixed salary: no average rows.
    EXPECT_EQ(f.RowOfCode(kFqBVariab), -1);
    EXPECT_EQ(f.RowOfCode(kFqSemCorr), -1);
    for (const char* b : {"bt_Save", "Bt_PrtFiniq", "Bt_CopyExcel"}) EXPECT_TRUE(Activo(f, b)) << b;
    for (int16_t c = kFqSBase; c <= kFqFiniquito; ++c) {
        if (f.RowOfCode(c) >= 0) {
            EXPECT_FALSE(Negrita(f, c)) << c;
        }
    }

    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.rfind("Propuesta Finiquito\r\nPérez Soto, Juan\r\nRUT\t12.345.678-5\t\r\n", 0), 0u) << copiado;
    EXPECT_NE(copiado.find("Finiquito a Pagar\t8.385.835\t"), std::string::npos);
}

// The vacation laid from Thursday 16 September 2021 over a year without
// holidays stored: the Friday 17th counts as a working day (16, 17 and 20
// September, 5 calendar days plus 0,13), and the proposal names the year
// beside the days, without a box.  The day's value below it still follows
// the salary: 900.000 / 30.
TEST_F(FrmFiniquitoTest, NombraElAnoSinFeriadosRegistrados) {
    FrmFiniquito f(nullptr, idEmpl);
    Fijo(f);
    Pulsa(f, "bt_Calc");
    EXPECT_EQ(Valor(f, kFqDiasVacPagar), "6,13");
    EXPECT_EQ(Etiqueta(f, "Sin feriados registrados"), "(sin fila)");

    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2021, 1, 1)) + " AND " +
         std::to_string(Dia(2021, 12, 31)));
    Sink().Clear();
    Pulsa(f, "bt_Calc");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Valor(f, kFqDiasVacPagar), "5,13");
    EXPECT_EQ(Etiqueta(f, "Sin feriados registrados"), "2021");
    Escribe(f, kFqSBase, "900000");
    EXPECT_EQ(Etiqueta(f, "Valor día vacaciones"), "30.000,00");
}

// A value typed wrong (keys the cell lets through) is refused with the
// number message: the proposal keeps its figures and nothing is marked as
// the clerk's change, where the text used to be taken as 0.
TEST_F(FrmFiniquitoTest, UnValorMalEscritoSeRechaza) {
    FrmFiniquito f(nullptr, idEmpl);
    Fijo(f);
    Pulsa(f, "bt_Calc");
    const struct {
        int16_t codigo;
        const char* escrito;
        double valor;
    } casos[] = {{kFqDiasVacPagar, "6,,1", 6.13}, {kFqAFC, "44-800", -44800}, {kFqRetAlimentos, "1-2", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        CompruebaCifraRechazada(f, f.RowOfCode(c.codigo), FrmFiniquito::kColValor, c.escrito, c.valor, -1);
        EXPECT_FALSE(Negrita(f, c.codigo));
    }
    EXPECT_TRUE(Ctl<QLabel>(f, "la_Mod")->isHidden());
    EXPECT_EQ(Valor(f, kFqFiniquito), "8.385.835");
}

TEST_F(FrmFiniquitoTest, CausasSinAvisoNiDescuento) {
    Exec("UPDATE CausaFiniq SET CodArtic=19");
    FrmFiniquito f(nullptr, idEmpl);
    Fijo(f);
    Pulsa(f, "bt_Calc");
    EXPECT_EQ(Valor(f, kFqIndAviso), "");
    EXPECT_EQ(Valor(f, kFqAFC), "-44.800");
    // Resignation (Art. 159): no discount row, vacation only.
    Exec("UPDATE CausaFiniq SET CodArtic=4");
    Pulsa(f, "bt_Calc");
    EXPECT_EQ(f.RowOfCode(kFqAFC), -1);
    EXPECT_EQ(Valor(f, kFqAnosIndem), "0");
    EXPECT_EQ(Valor(f, kFqFiniquito), "163.467");
}

TEST_F(FrmFiniquitoTest, GuardaObtieneYVuelveAGuardarLoQueCambioElUsuario) {
    {
        FrmFiniquito f(nullptr, idEmpl);
        Fijo(f);
        Pulsa(f, "bt_Calc");
        Escribe(f, kFqSBase, "900000");
        EXPECT_EQ(Valor(f, kFqSBase), "900.000");
        EXPECT_TRUE(Negrita(f, kFqSBase));
        EXPECT_FALSE(Ctl<QLabel>(f, "la_Mod")->isHidden());
        EXPECT_EQ(Valor(f, kFqSalarioIndem), "1.133.396");
        // Back to the computed value: no longer the clerk's, stored as NULL.
        Escribe(f, kFqSBase, "800000");
        EXPECT_FALSE(Negrita(f, kFqSBase));
        Escribe(f, kFqSBase, "900000");
        Escribe(f, kFqAFC, "12000");
        EXPECT_EQ(Valor(f, kFqAFC), "-12.000");
        EXPECT_TRUE(Negrita(f, kFqAFC));
        const std::string total = Valor(f, kFqFiniquito);
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Save");
        EXPECT_EQ(Sink().Last(), "Se guardarán los valores de la propuesta indicando que alguno de ellos fue "
                                 "modificado por usted.\r\n¿Desea continuar?");
        EXPECT_FALSE(Activo(f, "bt_Save"));
        EXPECT_EQ(Col("SBase"), "900000");
        EXPECT_EQ(Col("BFijos"), "");
        EXPECT_EQ(Col("Modif"), "1");
        EXPECT_EQ(Col("AFC"), "-12000");
        // 7 x 1.133.396 + 1.133.396 + 900.000 / 30 x 6,13 - 12.000
        EXPECT_EQ(total, "9.239.068");
        EXPECT_EQ(Col("Finiquito"), "9239068");
    }
    // Another day: "Obtener" puts the clerk's values back as the clerk's.
    FrmFiniquito f(nullptr, idEmpl);
    Sink().Clear();
    Pulsa(f, "bt_Load");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Ctl<QCheckBox>(f, "ck_Variable")->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Ctl<QLabel>(f, "la_Mod")->isHidden());
    EXPECT_FALSE(Activo(f, "bt_Save"));
    EXPECT_TRUE(Activo(f, "Bt_PrtFiniq"));
    EXPECT_EQ(Valor(f, kFqSBase), "900.000");
    EXPECT_TRUE(Negrita(f, kFqSBase));
    EXPECT_TRUE(Negrita(f, kFqAFC));
    EXPECT_FALSE(Negrita(f, kFqBFijos));
    EXPECT_EQ(Valor(f, kFqFiniquito), "9.239.068");
    // A further change and the save keep the restored value.
    Escribe(f, kFqColac, "35000");
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Save");
    EXPECT_EQ(Col("SBase"), "900000");
    EXPECT_EQ(Col("Colac"), "35000");
    EXPECT_EQ(Col("AFC"), "-12000");
    EXPECT_EQ(Col("Modif"), "1");
}

// The discount follows the years the clerk gives.  Hired 15 January 2021,
// 8 months and a day: no years computed, no discount though the
// contributions are 44.800.  One year given: the indemnity 1.033.396 and
// the discount -44.800 together; no years again: 0.  A discount typed above
// the indemnity shows what the indemnity allows, -1.033.396.
TEST_F(FrmFiniquitoTest, ElDescuentoSigueALosAnosQueDaElUsuario) {
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2021, 1, 15)) + " WHERE idEmpl=" + Id());
    FrmFiniquito f(nullptr, idEmpl);
    Fijo(f);
    Pulsa(f, "bt_Calc");
    ASSERT_EQ(Valor(f, kFqAnosIndem), "0");
    EXPECT_EQ(Valor(f, kFqAFC), "0");
    Escribe(f, kFqAnosIndem, "1");
    EXPECT_EQ(Valor(f, kFqIndAnos), "1.033.396");
    EXPECT_EQ(Valor(f, kFqAFC), "-44.800");
    Escribe(f, kFqAnosIndem, "0");
    EXPECT_EQ(Valor(f, kFqAFC), "0");
    Escribe(f, kFqAnosIndem, "1");
    Escribe(f, kFqAFC, "2000000");
    EXPECT_EQ(Valor(f, kFqAFC), "-1.033.396");
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Save");
    EXPECT_EQ(Col("AFC"), "-1033396");
    EXPECT_EQ(Col("AnosIndem"), "1");
}

// A value the clerk typed and did not store is not closed away unasked:
// "Cerrar", the title bar and Esc ask "¿Desea grabar los cambios?", and
// "Sí" stores the proposal.  A proposal only calculated asks nothing.
TEST_F(FrmFiniquitoTest, UnValorEscritoNoSeCierraSinPreguntar) {
    const struct {
        const char* caso;
        bool escribe;
        Cierre como;  // Boton: "Cerrar"
        int16_t respuesta;
        bool pregunta;
        bool sigueAbierta;
        const char* sBase;  // stored
    } casos[] = {
        {"sólo calculada", false, Cierre::Boton, vbYes, false, false, ""},
        {"Cerrar, Cancelar", true, Cierre::Boton, vbCancel, true, true, ""},
        {"Esc, No", true, Cierre::Esc, vbNo, true, false, ""},
        {"título, Sí", true, Cierre::Titulo, vbYes, true, false, "900000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("UPDATE CausaFiniq SET SBase=NULL");
        FrmFiniquito f(nullptr, idEmpl);
        f.show();
        Fijo(f);
        Pulsa(f, "bt_Calc");
        if (c.escribe) Escribe(f, kFqSBase, "900000");
        EXPECT_EQ(CierraPreguntando(f, c.como, {c.respuesta}, "bt_Close"), c.pregunta) << Sink().Last();
        EXPECT_EQ(f.isVisible(), c.sigueAbierta);
        EXPECT_EQ(Col("SBase"), c.sBase);
    }
}

TEST_F(FrmFiniquitoTest, UnaGrabacionFallidaNoSeImprime) {
    FrmFiniquito f(nullptr, idEmpl);
    Fijo(f);
    Pulsa(f, "bt_Calc");
    Exec("CREATE TRIGGER BloqueaCausa BEFORE UPDATE ON CausaFiniq BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
    Sink().Clear();
    Pulsa(f, "bt_Save");
    EXPECT_TRUE(Activo(f, "bt_Save"));
    EXPECT_NE(Sink().Last().find("no se guardó"), std::string::npos) << Sink().Last();
    EXPECT_EQ(Col("FCalc"), "");

    // Printing asks to save first; a save that fails prints nothing.
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_PrtFiniq");
    EXPECT_EQ(Sink().shown.at(0).text, "Antes de imprimir el finiquito, es necesario grabar los datos.\r\n\r\n"
                                       "¿Desea continuar?");
    EXPECT_TRUE(documentos.empty());
    EXPECT_TRUE(Activo(f, "bt_Save"));

    // Answered No: nothing saved, nothing printed.
    Exec("DROP TRIGGER BloqueaCausa");
    Sink().answers = {vbNo};
    Pulsa(f, "Bt_PrtFiniq");
    EXPECT_TRUE(documentos.empty());
    EXPECT_EQ(Col("FCalc"), "");

    Sink().answers = {vbYes};
    Pulsa(f, "Bt_PrtFiniq");
    EXPECT_FALSE(Activo(f, "bt_Save"));
    EXPECT_EQ(Col("Finiquito"), "8385835");
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(documentos[0].idEmpl, idEmpl);
    EXPECT_EQ(documentos[0].anoMes, kRetiro);
    EXPECT_EQ(documentos[0].modo, 2);
    // Saved: printing again goes straight to the document window.
    Sink().Clear();
    Pulsa(f, "Bt_PrtFiniq");
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(documentos.size(), 2u);
}

TEST_F(FrmFiniquitoTest, SinPropuestaNoSeCopiaNiImprime) {
    FrmFiniquito f(nullptr, idEmpl);
    Pulsa(f, "bt_Load");
    EXPECT_EQ(Sink().Last(), "No se encontró el cálculo de finiquito, recuerde que debe guardarlo después de calcular "
                             "o hacer modificaciones.");
    for (const char* b : {"bt_Save", "Bt_PrtFiniq", "Bt_CopyExcel"}) EXPECT_FALSE(Activo(f, b)) << b;

    Exec("UPDATE Empleados SET FTermino=0 WHERE idEmpl=" + Id());
    FrmFiniquito g(nullptr, idEmpl);
    Fijo(g);
    Pulsa(g, "bt_Calc");
    EXPECT_EQ(Sink().Last(), "Este trabajador no está finiquitado.");
    EXPECT_FALSE(Activo(g, "Bt_CopyExcel"));
}

}  // namespace
}  // namespace qsr::test
