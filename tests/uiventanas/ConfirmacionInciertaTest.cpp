// Every save of the program, done as the clerk does it, with the answer to
// its COMMIT lost on the way (the relay between the program and the server
// lets the COMMIT through, the server stores the save, and the answer never
// comes back): the clerk reads one box, which says that nobody knows
// whether the save was stored and how to find out, and nothing beside it
// says that it was not stored, that nothing changed, or that somebody else
// changed the data.  Where a case says so, another session sees what the
// server stored.  These are about the server alone.
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ComDb.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "monthly/MensualFixture.h"
#include "support/pg/RelevoPg.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/monthly/FrmFichaSueldo.h"

namespace qsr::test {
namespace {

class OnServerConfirmacionIncierta;

// One save: what it needs stored first, how the clerk does it (arming the
// relay right before the click that saves), and what the server holds
// afterwards (optional).
struct CasoIncierto {
    std::string nombre;
    std::function<void(OnServerConfirmacionIncierta&)> prepara;
    std::function<void(OnServerConfirmacionIncierta&)> graba;
    std::function<void(OnServerConfirmacionIncierta&)> guardado;
};

void PrintTo(const CasoIncierto& c, std::ostream* os) { *os << c.nombre; }

// What must never stand beside the uncertain words.
const char* const kContradicen[] = {
    "no se guardó",  "No se guardó",  "No se grabaron", "no se grabó",  "No se grabó",      "no se modificó",
    "No se modificó", "no se eliminó", "No se eliminó", "quedaron sin cambios", "sigue siendo", "No se pudo",
    "no se pudo",    "Otro usuario",  "otro usuario",  "Error 3900",   "Causa:",
};

class OnServerConfirmacionIncierta : public MensualTest, public ::testing::WithParamInterface<CasoIncierto> {
public:
    static std::vector<CasoIncierto> Casos();

protected:
    void SetUp() override {
        MensualTest::SetUp();
        ASSERT_TRUE(server_) << "these cases run on the server alone";
        MesEmpresa(kMes, "Producción");
        // The program's connection goes through the relay from here on.
        relevo_ = std::make_unique<RelevoPg>(server_->Connect());
        WriteIni(CfgFile, "DataBase", "Conexion", relevo_->Connect());
        CloseObj(DbSession.Db);
        ASSERT_TRUE(OpenComDb());
        Sink().Clear();
    }
    void TearDown() override {
        CloseObj(DbSession.Db);
        relevo_.reset();
        MensualTest::TearDown();
    }

    // The next COMMIT loses its answer; the boxes from here on are the
    // save's.
    void Arma() {
        desde_ = Sink().shown.size();
        relevo_->Arma();
    }
    // A value of the server's as another session reads it.
    std::string DelServidor(const std::string& sql) { return ServerValue(server_->Connect(), sql); }

    // ---- the cases, by group of windows ----
    static std::vector<CasoIncierto> CasosMensuales();       // ---- h2mes ----
    static std::vector<CasoIncierto> CasosParametros();      // ---- h3param ----
    static std::vector<CasoIncierto> CasosArchivos();        // ---- h4sinCaja ----
    static std::vector<CasoIncierto> CasosEmpresa();         // ---- h5cierre ----
    static std::vector<CasoIncierto> CasosImportaciones();   // ---- h7escalera ----

    std::unique_ptr<RelevoPg> relevo_;
    size_t desde_ = 0;
};

std::vector<CasoIncierto> OnServerConfirmacionIncierta::Casos() {
    std::vector<CasoIncierto> todos;
    for (auto grupo : {CasosMensuales, CasosParametros, CasosArchivos, CasosEmpresa, CasosImportaciones})
        for (CasoIncierto& c : grupo()) todos.push_back(std::move(c));
    return todos;
}

// ---- h2mes ----
// The monthly windows, employees, re-liquidations, human resources and
// cost-centre shares.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosMensuales() {
    return {
        {"FichaSueldo",
         [](OnServerConfirmacionIncierta& t) { t.Ficha(t.juan, kMes, 500000); },
         [](OnServerConfirmacionIncierta& t) {
             FrmFichaSueldo f(nullptr, t.juan);
             Pulsa(f, "bt_Buscar");
             Ctl<QLineEdit>(f, "Tx_SueldoBase")->setText(QStringLiteral("520.000"));
             SetDataChanged(Ctl<QLineEdit>(f, "Tx_SueldoBase"), true);
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT SueldoBase FROM Sueldos WHERE idEmpl=" + std::to_string(t.juan)),
                       "520000");
         }},
    };
}

// ---- h3param ----
// The parameters, company data, users, templates and the other lists.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosParametros() { return {}; }

// ---- h4sinCaja ----
// The files whose data are stored with them (DJ 1887, bank files).
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosArchivos() { return {}; }

// ---- h5cierre ----
// The month close and the company deletion.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosEmpresa() { return {}; }

// ---- h7escalera ----
// The imports.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosImportaciones() { return {}; }

TEST_P(OnServerConfirmacionIncierta, UnaSolaCajaConLasPalabrasDeLoIncierto) {
    const CasoIncierto& c = GetParam();
    if (c.prepara) c.prepara(*this);
    Sink().Clear();
    c.graba(*this);
    ASSERT_EQ(relevo_->Cortes(), 1) << "the save sent no COMMIT after the relay was armed";
    // The notices after the click (a question the save asks first is not
    // one of them).
    std::vector<std::string> cajas;
    for (size_t i = desde_; i < Sink().shown.size(); ++i)
        if ((Sink().shown[i].style & 7) == vbOKOnly) cajas.push_back(Sink().shown[i].text);
    ASSERT_EQ(cajas.size(), 1u) << (cajas.empty() ? std::string("no box") : cajas.front() + "\n---\n" + cajas.back());
    const std::string& caja = cajas.front();
    EXPECT_NE(caja.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << caja;
    EXPECT_EQ(caja.find(kNoSeSabeSiQuedoGrabado), caja.rfind(kNoSeSabeSiQuedoGrabado)) << caja;
    for (const char* falso : kContradicen) EXPECT_EQ(caja.find(falso), std::string::npos) << falso << " en: " << caja;
    if (c.guardado) c.guardado(*this);
    if (std::getenv("QSR_MUESTRA_CAJAS")) std::cout << c.nombre << ":\n" << caja << "\n";
}

INSTANTIATE_TEST_SUITE_P(OnServer, OnServerConfirmacionIncierta,
                         ::testing::ValuesIn(OnServerConfirmacionIncierta::Casos()),
                         [](const ::testing::TestParamInfo<CasoIncierto>& i) { return i.param.nombre; });

}  // namespace
}  // namespace qsr::test
