// The advances window driven as a clerk would: the day of an advance, the
// copy that replaces the month's rows, the cash breakdown (each advance
// split on its own, deleted rows left out) and the certificate with the
// files of the month's advances.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "common/Env.h"
#include "monthly/MensualFixture.h"
#include "payroll/CamposDoc.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmAnticipo.h"
#include "uimonthly/EdicionGrilla.h"

namespace qsr::test {
namespace {

using A = FrmAnticipo;

class FrmAnticipoTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        InitCamposDoc();
    }
    void TearDown() override {
        SetAbreVentana("FrmPrtDoc.FEdit", AbreVentanaArgsFn());
        MensualTest::TearDown();
    }
    int32_t Anticipo(int32_t idEmpl, int32_t anoMes, const std::string& descrip, int32_t dia, double monto) {
        Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Dia, Monto) VALUES (" + Emp() + ", " +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', " + std::to_string(dia) +
             ", " + std::to_string(monto) + ")");
        return static_cast<int32_t>(Num("SELECT max(idAnticip) as N FROM Anticipos"));
    }
    std::string Filas(int32_t anoMes) {
        return Txt("SELECT group_concat(Descrip || ':' || Dia || ':' || Monto, ' | ') as T FROM (SELECT Descrip, "
                   "Dia, Monto FROM Anticipos WHERE AnoMes=" +
                   std::to_string(anoMes) + " ORDER BY Dia)");
    }
};

TEST_F(FrmAnticipoTest, DiaMontoYCopiaQueReemplaza) {
    Anticipo(juan, kAbril, "Quincena", 15, 100000);
    Anticipo(ana, kAbril, "Quincena", 14, 80000);
    Exec("UPDATE Empleados SET Activo=0 WHERE idEmpl=" + std::to_string(ana));
    Anticipo(juan, kMes, "Adelanto", 3, 20000);
    FrmAnticipo f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->TextMatrix(1, A::kColMonto), "20.000");
    ASSERT_TRUE(Escribe(g, 1, A::kColDia, "31"));  // May has 31 days
    EXPECT_EQ(g->TextMatrix(1, A::kColDia), "31");
    // The copy drops the month's rows after the question; the inactive
    // employee's advance stays behind.
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(g->TextMatrix(1, A::kColDescrip), "Quincena");
    EXPECT_EQ(g->TextMatrix(1, A::kColEstado), "I");
    EXPECT_TRUE(g->TextMatrix(2, 0).empty());
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Filas(kMes), "Quincena:15:100000");

    // June has 30 days; February 2023 has 28.
    for (const auto& [mes, ano, dia] : {std::tuple{6, 2024, "31"}, std::tuple{2, 2023, "29"}}) {
        FrmAnticipo o(nullptr, 0, mes, ano);
        auto* og = Ctl<FEd3Grid>(o, "Grid");
        ASSERT_TRUE(Elige(og, 1, A::kColEmpleado, juan));
        ASSERT_TRUE(Escribe(og, 1, A::kColDescrip, "Adelanto"));
        Sink().Clear();
        ASSERT_TRUE(Escribe(og, 1, A::kColDia, dia));
        EXPECT_EQ(Sink().Last(), "Día inválido") << mes;
        EXPECT_EQ(og->TextMatrix(1, A::kColDia), "") << mes;
        Pulsa(o, "bt_Ok");
        EXPECT_EQ(Sink().Last(), "Debe ingresar el día que se entregó el anticipo.");
    }
}

// Two advances of 15,000: two notes of 10,000 and two of 5,000; a row
// marked deleted is not paid.
// Closed with a cell still open.  Opened and left as it was, the cell is no
// change (its after-edit marks the row on any edit): the window closes
// without a word.  A figure the cell refuses keeps the window open, with
// the cell's message and nothing asked.
TEST_F(FrmAnticipoTest, CerrarConLaCeldaAbierta) {
    Anticipo(juan, kMes, "Adelanto", 3, 20000);
    const std::string monto = "SELECT Monto as N FROM Anticipos WHERE AnoMes=" + std::to_string(kMes);
    for (const Cierre como : {Cierre::Titulo, Cierre::AltF4, Cierre::Salida}) {
        SCOPED_TRACE(NombreCierre(como));
        {
            FrmAnticipo f;
            ASSERT_TRUE(EscribeEnCelda(f, Ctl<FEd3Grid>(f, "Grid"), 1, A::kColMonto, ""));
            CierraPreguntando(f, como, {});
            EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
            EXPECT_FALSE(f.isVisible());
        }
        {
            FrmAnticipo f;
            auto* g = Ctl<FEd3Grid>(f, "Grid");
            ASSERT_TRUE(EscribeEnCelda(f, g, 1, A::kColMonto, "20,,5"));
            CierraPreguntando(f, como, {});
            EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
            EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(g->IsEditing());
            EXPECT_EQ(ValDbl(g->TextMatrix(1, A::kColMonto)), 20000);
            f.hide();
        }
        EXPECT_EQ(Num(monto), 20000);
    }
}

TEST_F(FrmAnticipoTest, EfectivoPorAnticipo) {
    Anticipo(juan, kMes, "Quincena", 15, 15000);
    Anticipo(ana, kMes, "Quincena", 15, 15000);
    Anticipo(ana, kMes, "Extra", 20, 20000);
    FrmAnticipo f;
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->TextMatrix(3, A::kColDescrip), "Extra");
    g->Select(3, 0, 3, 0);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    ASSERT_EQ(g->TextMatrix(3, A::kColEstado), "D");
    std::vector<std::string> cantidades;
    std::string titulo;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        titulo = Utf8(w->windowTitle());
        auto* e = Ctl<FlexGrid>(*w, "GrEfect");
        for (int32_t r = 1; r <= 3; ++r) cantidades.push_back(e->TextMatrix(r, 0));
        cantidades.push_back(e->TextMatrix(e->Rows() - 1, 2));
        Pulsa(*w, "Bt_Close");
    });
    Pulsa(f, "Bt_Efectivo");
    EXPECT_EQ(titulo, "Detalle Efectivo para pago de Anticipos");
    EXPECT_EQ(cantidades, (std::vector<std::string>{"", "2", "2", "$ 30.000"}));
}

// The certificate's fields for the document dialog; with all files asked
// for, one file per advance under the month's folder.
TEST_F(FrmAnticipoTest, CertificadoYArchivosDelMes) {
    Anticipo(juan, 201906, "Quincena", 5, 15000);
    Anticipo(ana, 201906, "Quincena", 14, 30000);
    Exec("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Anticipo', 'anticipo.rtf', 5)");
    const int32_t idDoc = static_cast<int32_t>(Num("SELECT max(idTipoDoc) as N FROM TipoDoc"));
    std::filesystem::create_directories(QelEnv.WorkDir + "/Planillas");
    std::ofstream(QelEnv.WorkDir + "/Planillas/anticipo.rtf") << "{\\rtf1 <fecha>: <monto> (<txmonto>)}";
    Payroll().empresa.Rut = 76123456;
    std::map<std::string, std::string> campos;
    std::string consulta;
    SetAbreVentana("FrmPrtDoc.FEdit", [&](QWidget*, const ArgsVentana& a) {
        EXPECT_EQ(a.modo, 5);
        EXPECT_EQ(a.texto, "Pérez Soto, Juan");
        for (const CampoDoc& c : CamposDoc.Filas)
            if (!c.Valor.empty()) campos[c.Tag] = c.Valor;
        consulta = *a.respuesta;
        *a.respuesta = "\r*";
        return 10000 + idDoc;
    });
    FrmAnticipo f(nullptr, 0, 6, 2019);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    g->SetRow(1);
    Pulsa(f, "Bt_CertAntic");
    EXPECT_EQ(campos["<fecha>"], "5 de Junio de 2019");
    EXPECT_EQ(campos["<txmonto>"], "quince mil pesos");
    EXPECT_NE(consulta.find("GROUP BY Descrip"), std::string::npos);
    const std::string carpeta = QelEnv.WorkDir + "/Certific/76123456/2019-06/";
    ASSERT_TRUE(std::filesystem::exists(carpeta + "An_9876543_2.doc")) << Sink().Last();
    std::ifstream in(carpeta + "An_12345678_1.doc");
    std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texto, "{\\rtf1 5 de Junio de 2019: 15.000 (quince mil pesos)}");
    EXPECT_EQ(Sink().Last(), "Se generaron 2 archivos en la carpeta\r\n" + carpeta.substr(0, carpeta.size() - 1));
}

}  // namespace
}  // namespace qsr::test
