// A figure typed in a cell of a legal-table grid and the window closed with
// the cell still open (Enter not pressed), by its title bar, by Alt+F4 or
// by the program's quit: the figure is a change like any other.  The window
// asks whether to save; "Sí" stores the figure, "Cancelar" keeps the window
// and "No" stores nothing.  A text the cell refuses stops the close with
// the cell's own message, the window open and nothing stored.
#include <QComboBox>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "params/EmpresaParamsFixture.h"
#include "support/qtmain/CierreVentana.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/params/FrmAsigFam.h"
#include "ui/params/FrmComiAFP.h"
#include "ui/params/FrmRegiones.h"
#include "ui/params/FrmValMens.h"

namespace qsr::test {
namespace {

// February 2022, the company's working month: its UF and UTM (and
// January's), Capital's rates alone, and the four family-allowance
// brackets.
class CeldaAbiertaTablasTest : public EmpresaParamsTest {
protected:
    void SetUp() override {
        EmpresaParamsTest::SetUp();
        capital = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Capital'"));
        ASSERT_GT(capital, 0);
        Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (202201, 31000, " +
             std::to_string(Dia(2022, 1, 31)) + ", 54000, 350000, 261000, 1.007)");
        Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (202202, 31100, " +
             std::to_string(Dia(2022, 2, 28)) + ", 54200, 350000, 261000, 1.003)");
        Exec("DELETE FROM ComisAFP WHERE AnoMes=202202");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(capital) +
             ", 202202, 0.0144, 0.0144, 0.0149)");
        const int32_t tramos[4][3] = {{15000, 0, 400000}, {9000, 400000, 580000}, {3000, 580000, 900000},
                                      {0, 900000, 999999999}};
        for (int n = 0; n < 4; ++n)
            Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES (202202, " +
                 std::to_string(n + 1) + ", " + std::to_string(tramos[n][0]) + ", " + std::to_string(tramos[n][1]) +
                 ", " + std::to_string(tramos[n][2]) + ", 1)");
        Sink().Clear();
    }
    // Back to the rows as stored above, between cases.
    void Guardado() {
        Exec("UPDATE UF SET ValorUTM=54200 WHERE AnoMes=202202");
        Exec("UPDATE ComisAFP SET ComSIS=0.0149 WHERE AnoMes=202202");
        Exec("UPDATE TramosAsigFam SET Monto=9000 WHERE AnoMes=202202 AND NumTramo=2");
    }

    int32_t capital = 0;
};

TEST_F(CeldaAbiertaTablasTest, UnaCifraEnLaCeldaAbiertaSePreguntaYSeGrabaConSi) {
    const struct {
        const char* ventana;
        std::function<std::unique_ptr<DialogoEdicion>()> abre;
        int32_t fila, col;
        const char* cifra;  // typed over the stored figure
        const char* guardado;
        double despues;     // stored by "Sí"
        std::vector<int16_t> alEscribir;  // the boxes the cell's take shows before the question
        std::vector<int16_t> alGrabar;    // the save's own questions after "Sí"
        const char* mala;   // refused by the cell
    } casos[] = {
        // The month's results are to go (told as the figure is taken); no
        // estimate of the month's family-allowance brackets.
        {"Valores mensuales", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmValMens>()); }, 2,
         FrmValMens::kColUTM, "54500", "SELECT ValorUTM as N FROM UF WHERE AnoMes=202202", 54'500, {vbOK}, {vbNo},
         "54,,5"},
        // The month's results are to go; "Sí" to the save's own question.
        {"Comisiones AFP", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmComiAFP>()); }, 1,
         FrmComiAFP::kColSis, "1,55", "SELECT ComSIS as N FROM ComisAFP WHERE AnoMes=202202", 0.0155, {vbOK},
         {vbYes}, "1,,55"},
        // The month's results are to go.  Its cells take digits alone: no
        // text is refused.
        {"Tramos de asignación familiar",
         [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmAsigFam>()); }, 2, FrmAsigFam::kColMonto,
         "9500", "SELECT Monto as N FROM TramosAsigFam WHERE AnoMes=202202 AND NumTramo=2", 9'500, {vbOK}, {},
         nullptr},
    };
    const auto respuestas = [](std::vector<int16_t> a, std::vector<int16_t> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    for (const auto& c : casos) {
        for (const Cierre como : {Cierre::Titulo, Cierre::AltF4, Cierre::Salida}) {
            SCOPED_TRACE(std::string(c.ventana) + ", " + NombreCierre(como));
            const size_t pregunta = c.alEscribir.size();  // the question's place among the boxes
            {
                // Cancelar keeps the window and the figure; No stores nothing.
                Guardado();
                const double antes = Num(c.guardado);
                const std::unique_ptr<DialogoEdicion> f = c.abre();
                FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
                ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.col, c.cifra));
                CierraPreguntando(*f, como, respuestas(c.alEscribir, {vbCancel}));
                EXPECT_EQ(Sink().shown.size(), pregunta + 1) << Sink().Last();
                EXPECT_TRUE(Sink().shown.size() > pregunta && Sink().shown[pregunta].text == kMsgGrabarCambios);
                EXPECT_TRUE(f->isVisible());
                EXPECT_FALSE(g->IsEditing());
                EXPECT_DOUBLE_EQ(ValDbl(g->TextMatrix(c.fila, c.col)), ValDbl(c.cifra));
                EXPECT_TRUE(CierraPreguntando(*f, como, {vbNo})) << Sink().Last();
                EXPECT_FALSE(f->isVisible());
                EXPECT_DOUBLE_EQ(Num(c.guardado), antes);
            }
            if (c.mala) {
                // Refused: the cell's message, no question, nothing stored.
                Guardado();
                const double antes = Num(c.guardado);
                const std::unique_ptr<DialogoEdicion> f = c.abre();
                FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
                const double enCelda = ValDbl(g->TextMatrix(c.fila, c.col));
                ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.col, c.mala));
                CierraPreguntando(*f, como, {});
                EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
                EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
                EXPECT_TRUE(f->isVisible());
                EXPECT_FALSE(g->IsEditing());
                EXPECT_DOUBLE_EQ(ValDbl(g->TextMatrix(c.fila, c.col)), enCelda);
                EXPECT_DOUBLE_EQ(Num(c.guardado), antes);
                f->hide();
            }
            {
                Guardado();
                const std::unique_ptr<DialogoEdicion> f = c.abre();
                ASSERT_TRUE(EscribeEnCelda(*f, Ctl<FEd3Grid>(*f, "Grid"), c.fila, c.col, c.cifra));
                CierraPreguntando(*f, como, respuestas(respuestas(c.alEscribir, {vbYes}), c.alGrabar));
                EXPECT_TRUE(Sink().shown.size() > pregunta && Sink().shown[pregunta].text == kMsgGrabarCambios)
                    << Sink().Last();
                EXPECT_FALSE(f->isVisible()) << Sink().Last();
                EXPECT_EQ(f->result(), QDialog::Accepted);
                EXPECT_NEAR(Num(c.guardado), c.despues, 1e-6);
            }
        }
    }
}

// "Regiones, Provincias y Comunas": a commune's new name typed over "Alto
// Hospicio" and the window closed with the cell still open, by its title
// bar, by Alt+F4 or by "Cerrar" clicked without the focus leaving the cell.
// The name is a pending edit, so the window asks its own question whether
// to leave without saving: "No" keeps the window and the name, which
// "Guardar" then stores; "Sí" leaves and stores nothing.  A name the cell
// refuses (another commune's) stops the close with the cell's message.
class CeldaAbiertaRegionesTest : public EmpresaParamsTest {
protected:
    static constexpr const char* kNombre = "SELECT Comuna FROM Comunas WHERE CodComuna=1107";
    static constexpr const char* kSalirSinGuardar = "Hay modificaciones no guardadas.\r\n¿ Desea salir sin guardar ?";

    // The window on the communes of Tarapacá, where Alto Hospicio is, with
    // a new name typed over it and its cell left open.
    static std::unique_ptr<FrmRegiones> AbreYEscribe(const char* nombre, int32_t& fila) {
        auto f = std::make_unique<FrmRegiones>();
        CbSelData(Ctl<QComboBox>(*f, "cb_Region"), 1);
        FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
        fila = -1;
        for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
            if (g->TextMatrix(r, FrmRegiones::kColNombre) == "Alto Hospicio") fila = r;
        if (fila > 0) {
            EXPECT_TRUE(EscribeEnCelda(*f, g, fila, FrmRegiones::kColNombre, nombre));
        }
        return f;
    }
    static std::string Primera() { return Sink().shown.empty() ? "" : Sink().shown.front().text; }
};

TEST_F(CeldaAbiertaRegionesTest, UnNombreEnLaCeldaAbiertaHacePreguntarAlCerrar) {
    for (const Cierre como : {Cierre::Titulo, Cierre::AltF4, Cierre::Boton}) {
        SCOPED_TRACE(NombreCierre(como));
        Exec("UPDATE Comunas SET Comuna='Alto Hospicio' WHERE CodComuna=1107");
        {
            SCOPED_TRACE("No, then Guardar");
            int32_t fila = 0;
            const auto f = AbreYEscribe("Alto Hospicio Norte", fila);
            ASSERT_GT(fila, 0);
            FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
            CierraPreguntando(*f, como, {vbNo}, "bt_Close");
            EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
            EXPECT_EQ(Primera(), kSalirSinGuardar);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(g->TextMatrix(fila, FrmRegiones::kColNombre), "Alto Hospicio Norte");
            EXPECT_EQ(Text(kNombre), "Alto Hospicio");
            Sink().Clear();
            Pulsa(*f, "bt_Save");
            EXPECT_EQ(Text(kNombre), "Alto Hospicio Norte") << Sink().Last();
            f->hide();
        }
        Exec("UPDATE Comunas SET Comuna='Alto Hospicio' WHERE CodComuna=1107");
        {
            SCOPED_TRACE("Sí");
            int32_t fila = 0;
            const auto f = AbreYEscribe("Alto Hospicio Norte", fila);
            CierraPreguntando(*f, como, {vbYes}, "bt_Close");
            EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
            EXPECT_EQ(Primera(), kSalirSinGuardar);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(Text(kNombre), "Alto Hospicio");
        }
        {
            SCOPED_TRACE("a name refused");
            int32_t fila = 0;
            const auto f = AbreYEscribe("Iquique", fila);
            FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
            CierraPreguntando(*f, como, {}, "bt_Close");
            EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
            EXPECT_EQ(Sink().Last(), "La Comuna está repetida con nombre 'Iquique' y código 1101");
            EXPECT_TRUE(f->isVisible());
            EXPECT_FALSE(g->IsEditing());
            EXPECT_EQ(g->TextMatrix(fila, FrmRegiones::kColNombre), "Alto Hospicio");
            EXPECT_EQ(Text(kNombre), "Alto Hospicio");
            f->hide();
        }
    }
}

}  // namespace
}  // namespace qsr::test
