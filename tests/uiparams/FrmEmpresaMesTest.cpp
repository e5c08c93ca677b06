// The company's monthly parameters window: the Caja rate of February 2022,
// the results question of a rate change and of a copy from the month
// before, a load that leaves nothing of the month shown before, the user
// without the privilege, and its menu entry.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "VentanaParams.h"
#include "app/Cambios.h"
#include "params/ParametrosMes.h"
#include "ui/MenuComandos.h"
#include "ui/params/FrmEmpresaMes.h"
#include "ui/params/RegistroParametros.h"

namespace qsr::test {
namespace {

// Exercises the company's monthly parameters dialog over AnoMesEmpr rows that the fixture writes
// directly. SetUp picks the lowest idCaja and idMutual as ids known to exist. Mes replaces one
// month's row with values given in the column order of its INSERT, Campo reads a column back
// (202202 unless told otherwise), and Mostro searches every message shown, not just the last. Sink
// answers are scripted in the order the dialog asks: any warning first, then
// kPreguntaResultadosMes, whose Yes deletes that month's Resumen rows for this company.
class FrmEmpresaMesTest : public EmpresaParamsTest {
protected:
    void SetUp() override {
        EmpresaParamsTest::SetUp();
        caja_ = Int("SELECT Min(idCaja) FROM Cajas");
        mutual_ = Int("SELECT Min(idMutual) FROM Mutual");
    }
    void Tasa(FrmEmpresaMes& f, const char* control, const char* texto) {
        Ctl<QLineEdit>(f, control)->setText(QString::fromUtf8(texto));
    }
    void Mes(int32_t anoMes, const std::string& campos) {
        // Deleting first lets a test call Mes again for the same month without leaving a second
        // row.
        Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + IdTxt() + " AND AnoMes=" + std::to_string(anoMes));
        // campos must hold eleven values in order, Cierre to PrimaCovid. For example, "0, 0,
        // 0.0093, 0, 0, ' ', 2, 1, 0, 0, NULL" gives PorcSeguro 0.0093, no Caja, TxBono ' ',
        // RangoSIS 2, brackets on, no zone or Covid insurer, and a NULL premium.
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, TxBono, RangoSIS, "
             "AsigFamPorTramo, idZona, idCiaCovid, PrimaCovid) VALUES (" +
             IdTxt() + ", " + std::to_string(anoMes) + ", " + campos + ")");
    }
    // The column is read under the alias N as a double, so integer columns such as idCaja compare
    // exactly.
    double Campo(const std::string& campo, int32_t anoMes = 202202) {
        return Num("SELECT " + campo + " as N FROM AnoMesEmpr WHERE idEmpresa=" + IdTxt() +
                   " AND AnoMes=" + std::to_string(anoMes));
    }
    // The whole list is searched because the results question can come before or after other
    // boxes.
    bool Mostro(const std::string& texto) {
        for (const auto& s : Sink().shown)
            if (s.text == texto) return true;
        return false;
    }
    int32_t caja_ = 0;
    int32_t mutual_ = 0;
};

TEST_F(FrmEmpresaMesTest, TasaDeLaCajaEnFebrero2022) {
    Mes(202202, "0, 0, 0.0093, 0, 0, ' ', 2, 1, 0, 0, NULL");
    {
        FrmEmpresaMes f;
        // The stored fraction 0.0093 is shown as a percentage with four decimals: 0,9300.
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_PorcSeg")->text()), "0,9300");
        CbSelData(Ctl<QComboBox>(f, "Cb_Cajas"), caja_);
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_PorCaja")->text()), "6,45");  // the month's expected rate
        // 7,5 is above the 7,0 cap, so SaveAll refuses and the month's row keeps idCaja 0.
        Tasa(f, "Tx_PorCaja", "7,5");
        Sink().Clear();
        Sink().answers = {vbYes};
        EXPECT_FALSE(f.SaveAll());
        EXPECT_EQ(Sink().Last(), "El porcentaje de la Caja de Compensación no puede ser más de 7,0%.");
        EXPECT_EQ(Campo("idCaja"), 0);

        // 3,1 is allowed but differs from the expected 6,45, so a warning comes before the results
        // question.
        Tasa(f, "Tx_PorCaja", "3,1");
        Sink().Clear();
        Sink().answers = {vbOK, vbYes};  // the warning, then the results question
        ASSERT_TRUE(f.SaveAll()) << Sink().Last();
        EXPECT_TRUE(Mostro("El porcentaje de la Caja de Compensación debería ser 6,45%."));
    }
    EXPECT_EQ(Campo("idCaja"), caja_);
    // The typed percentage 3,1 is stored as the fraction 0.031.
    EXPECT_FLOAT_EQ(static_cast<float>(Campo("PorcCaja")), 0.031f);
}

TEST_F(FrmEmpresaMesTest, CambiarLaTasaPreguntaYBorraSoloEseMes) {
    // A second company with the same month shows that the deletion touches only this company's
    // rows.
    const int32_t otra = Nueva(77000000, "Otra SpA", 202202);
    Mes(202202, "0, 0, 0.0093, 0, 0, ' ', 2, 1, 0, 0, NULL");
    Empleado(1, "Perez");
    Resumen(id_, 1, 202202);
    Resumen(id_, 1, 202201);
    Resumen(otra, 1, 202202);
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });

    // Only the mutual: no question, nothing deleted.
    {
        FrmEmpresaMes f;
        // Switching the insurance to a mutual changes no rate, so the save asks nothing and keeps
        // February's Resumen row.
        Ctl<QRadioButton>(f, "Op_Seguro_1")->setChecked(true);
        CbSelData(Ctl<QComboBox>(f, "Cb_Mutual"), mutual_);
        Sink().Clear();
        ASSERT_TRUE(f.SaveAll()) << Sink().Last();
        EXPECT_FALSE(Mostro(kPreguntaResultadosMes));
    }
    // The Seguro column stores the chosen idMutual.
    EXPECT_EQ(Campo("Seguro"), mutual_);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 1);

    FrmEmpresaMes f;
    Tasa(f, "Tx_PorcSeg", "0,95");
    Sink().Clear();
    // No to the results question cancels the whole save: the rate stays at 0.0093 and the Resumen
    // row stays.
    Sink().answers = {vbNo};
    EXPECT_FALSE(f.SaveAll());
    EXPECT_TRUE(Mostro(kPreguntaResultadosMes));
    EXPECT_FLOAT_EQ(static_cast<float>(Campo("PorcSeguro")), 0.0093f);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 1);

    // The same window saved again with Sí deletes only this company's February row and raises one
    // ParametrosMes notice.
    Sink().answers = {vbYes};
    cambios.clear();
    ASSERT_TRUE(f.SaveAll()) << Sink().Last();
    EXPECT_FLOAT_EQ(static_cast<float>(Campo("PorcSeguro")), 0.0095f);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 0);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202201"), 1);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + std::to_string(otra) + " AND AnoMes=202202"), 1);
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::ParametrosMes});
}

TEST_F(FrmEmpresaMesTest, CerrarConUnaTasaEscritaPreguntaSiGrabar) {
    Mes(202202, "0, 0, 0.0093, 0, 0, ' ', 2, 1, 0, 0, NULL");
    // Typing through key events makes the window treat the rate as edited by the user.
    const auto teclea = [](FrmEmpresaMes& f, const char* texto) {
        QLineEdit* e = Ctl<QLineEdit>(f, "Tx_PorcSeg");
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(texto));
    };
    {
        FrmEmpresaMes f;
        f.show();
        teclea(f, "0,95");
        Sink().Clear();
        // Cancelar keeps the window open with the typed rate.
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_PorcSeg")->text()), "0,95");
        // No on bt_Cancel closes the window Rejected, and the stored rate stays 0.0093.
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Cancel");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(Campo("PorcSeguro")), 0.0093f);
    {
        FrmEmpresaMes f;
        f.show();
        teclea(f, "0,95");
        Sink().Clear();
        Sink().answers = {vbYes, vbYes};  // save; the month's results go
        f.reject();
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_TRUE(Mostro(kPreguntaResultadosMes));
    }
    EXPECT_FLOAT_EQ(static_cast<float>(Campo("PorcSeguro")), 0.0095f);
    {
        // Nothing typed: it closes without a word.
        FrmEmpresaMes f;
        f.show();
        Sink().Clear();
        // With nothing typed, closing asks nothing.
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

TEST_F(FrmEmpresaMesTest, CopiarElMesAnteriorQueCambiaTasasPregunta) {
    // January differs from February: Cierre 1, PorcSeguro 0.0095, PorcCaja 0.031 and TxBono
    // 'Navidad'.
    Mes(202201, "1, 0, 0.0095, " + std::to_string(caja_) + ", 0.031, 'Navidad', 2, 1, 0, 0, NULL");
    Mes(202202, "0, 0, 0.0093, " + std::to_string(caja_) + ", 0.0645, ' ', 2, 1, 0, 0, NULL");
    Empleado(1, "Perez");
    Resumen(id_, 1, 202202);
    FrmEmpresaMes f;
    // The copy loads January's values into the controls without writing them; 0.0095 shows as
    // 0,9500.
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_PorcSeg")->text()), "0,9500");
    Sink().Clear();
    // Because the copied rate differs, the results question comes up, and No leaves February as
    // stored.
    Sink().answers = {vbNo};
    EXPECT_FALSE(f.SaveAll());
    EXPECT_TRUE(Mostro(kPreguntaResultadosMes));
    EXPECT_FLOAT_EQ(static_cast<float>(Campo("PorcSeguro")), 0.0093f);
    Sink().answers = {vbYes};
    ASSERT_TRUE(f.SaveAll()) << Sink().Last();
    EXPECT_FLOAT_EQ(static_cast<float>(Campo("PorcSeguro")), 0.0095f);
    EXPECT_EQ(Cuenta("Resumen", "idEmpresa=" + IdTxt() + " AND AnoMes=202202"), 0);
    EXPECT_EQ(Campo("Cierre", 202201), 1);  // the month copied from is untouched
}

// A month without a row shows nothing of the month loaded before, and a
// save writes none of it.
TEST_F(FrmEmpresaMesTest, CargarUnMesLimpiaCadaControl) {
    // A new zone is added so the February row can point at a zone other than 0.
    Exec("INSERT INTO Zonas (Zona) VALUES ('Magallanes')");
    const int32_t zona = Int("SELECT idZona FROM Zonas WHERE Zona='Magallanes'");
    const int32_t cia = Int("SELECT Min(idCiaCovid) FROM CiasCovid WHERE CodPrevired > 0");
    // February carries a zone, a Covid insurer with a Previred code, AsigFamPorTramo 0 and a
    // premium of 0.42.
    Mes(202202, "0, 0, 0.0093, 0, 0, 'Navidad', 2, 0, " + std::to_string(zona) + ", " + std::to_string(cia) +
                    ", 0.42");
    FrmEmpresaMes f;
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "Cb_Zona"), -1), zona);
    EXPECT_TRUE(Ctl<QRadioButton>(f, "Op_AsigFamMonto")->isChecked());
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_PrimaCovid")->text()), "0,42");
    // Loading March, which has no row, must reset every control shown for February.
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "Cb_Zona"), -1), 0);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_CiaCovid"), -1), 0);
    EXPECT_TRUE(Ctl<QLineEdit>(f, "tx_PrimaCovid")->text().isEmpty());
    EXPECT_TRUE(Ctl<QRadioButton>(f, "Op_AsigFamTramo")->isChecked());
    EXPECT_TRUE(Utf8(Ctl<QComboBox>(f, "Cb_TxBono")->currentText()).empty());
    // One rate typed and saved creates the March row from the cleared controls: zone and insurer
    // 0, brackets 1, and a NULL premium instead of 0.42.
    Tasa(f, "Tx_PorcSeg", "0,93");
    Sink().Clear();
    ASSERT_TRUE(f.SaveAll()) << Sink().Last();
    EXPECT_EQ(Campo("idZona", 202203), 0);
    EXPECT_EQ(Campo("idCiaCovid", 202203), 0);
    EXPECT_EQ(Campo("AsigFamPorTramo", 202203), 1);
    EXPECT_EQ(Int("SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=" + IdTxt() +
                  " AND AnoMes=202203 AND PrimaCovid IS NULL"),
              1);
}

TEST_F(FrmEmpresaMesTest, SinPrivilegioSoloMira) {
    // With only PrivVerRemu, saving and copying are off and the rate field is locked; only Cancel
    // stays available.
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmEmpresaMes f;
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_Copy")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Cancel")->isEnabled());
    EXPECT_TRUE(IsLocked(Ctl<QLineEdit>(f, "Tx_PorcSeg")));
}

TEST_F(FrmEmpresaMesTest, ElMenuAbreCadaVentana) {
    // The windows are registered before each name is looked up.
    RegistraVentanasParametros();
    for (const char* v : {"FrmEmpresaMes", "FrmConfigEmpr", "FrmCCostos", "FrmAlertas", "FrmRegiones", "FrmListaAfp",
                          "FrmListaIsapre", "FrmListaMutual", "FrmListaExCajaReg", "FrmListaAPV", "FrmListaBancos",
                          "FrmListaZonas", "FrmListaSegsCovid", "FrmListaPaises"})
        EXPECT_TRUE(HayVentana(v)) << v;
}

TEST_F(FrmEmpresaMesTest, Captura) {
    // Cierre 1 shows the month as closed in the capture.
    Mes(202202, "1, 0, 0.0093, " + std::to_string(caja_) + ", 0.0645, 'Navidad', 2, 1, 0, 0, NULL");
    FrmEmpresaMes f;
    Foto(f, "FrmEmpresaMes");
}

}  // namespace
}  // namespace qsr::test
