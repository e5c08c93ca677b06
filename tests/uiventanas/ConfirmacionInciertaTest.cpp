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
// ---- h4sinCaja ----
#include <QComboBox>
#include <QPushButton>

#include "common/Archivos.h"
#include "filings/banks/ArchivosBanco.h"
#include "support/TestSupport.h"
#include "ui/DlgHelpers.h"
#include "ui/ListHelpers.h"
#include "ui/filings/FrmNomina.h"
#include "ui/reports/FrmResRemuAct.h"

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
// The files whose data are stored with them (DJ 1887, bank files).  The
// file written with the data that may be stored stays, and the box says so
// with what it carries: the bank's file number, taken before the save and
// written in the file, lets the clerk tell that file from the next one.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosArchivos() {
    // What each file held once written, for the check of the server.
    static std::string dj, banco;
    return {
        {"DJ1887",
         [](OnServerConfirmacionIncierta& t) {
             // Juan's January 2024, with every month of the year's UF and
             // factor: the window opens on 2024 and may export it.
             t.Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202401 AND 202412");
             for (int32_t m = 1; m <= 12; ++m)
                 t.Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202400 + m) +
                        ", 37000, 1)");
             t.Ficha(t.juan, 202401, 1000000);
             t.Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotTribut, TotNoTribut, ImponPrev, "
                    "AFP, Isapre, SegCes, Impto, BImponImpUnic, Liquido, FVersion) VALUES (" +
                    t.Emp() + ", " + std::to_string(t.juan) +
                    ", 202401, 1000000, 1000000, 0, 1000000, 110000, 70000, 6000, 10000, 814000, 804000, 45000)");
         },
         [](OnServerConfirmacionIncierta& t) {
             FrmResRemuAct f;
             Pulsa(f, "bt_Buscar");
             ASSERT_TRUE(Ctl<QPushButton>(f, "bt_Export")->isEnabled());
             TempDir dir;
             const std::string ruta = (dir / "dj.csv").string();
             ScriptedFileChooser elige;
             elige.answers = {ruta};
             SetFileChooser(&elige);
             Sink().answers = {vbYes};
             t.Arma();
             Ctl<QPushButton>(f, "bt_Export")->click();
             SetFileChooser(nullptr);
             // The file stays, with the number it gives Juan.
             dj = ReadFileBytes(ruta);
             EXPECT_EQ(dj.rfind("12345678;5;", 0), 0u) << dj;
             EXPECT_NE(Sink().Last().find("El archivo " + ruta +
                                          " quedó escrito con los números de certificado que se estaban grabando."),
                       std::string::npos)
                 << Sink().Last();
         },
         [](OnServerConfirmacionIncierta& t) {
             const std::string n = t.DelServidor("SELECT NumCertif FROM CertifEmpl WHERE idEmpl=" +
                                                 std::to_string(t.juan) + " AND Ano=2024");
             EXPECT_EQ(n, "1");
             EXPECT_NE(dj.find(";" + n + ";"), std::string::npos) << dj;
         }},
        {"ArchivoBancoDeChile",
         [](OnServerConfirmacionIncierta& t) {
             // Juan paid into an account of a bank of the list with its
             // code; the company's agreement number row as an opening makes
             // it.
             const std::string banco = t.DelServidor("SELECT max(idBanco) FROM Bancos WHERE CodSBIF=1");
             t.Exec("UPDATE Empleados SET idBanco=" + banco + ", TipoCta=1, NroCta='123-456' WHERE idEmpl=" +
                    std::to_string(t.juan));
             t.Ficha(t.juan, kMes, 500000);
             t.Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido, idCCosto) VALUES (" + t.Emp() + ", " +
                    std::to_string(t.juan) + ", " + std::to_string(kMes) + ", 450000, 0)");
             t.Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo) VALUES (" + t.Emp() + ", 'CONVBCO', 0)");
         },
         [](OnServerConfirmacionIncierta& t) {
             FrmNomina f(nullptr, true);
             CbSelData(Ctl<QComboBox>(f, "cb_XBanco"), kFmtBancoChile);
             Ctl<QLineEdit>(f, "tx_Convenio")->setText(QStringLiteral("7"));
             TempDir dir;
             const std::string ruta = (dir / "BChile.txt").string();
             ScriptedFileChooser elige;
             elige.answers = {ruta};
             SetFileChooser(&elige);
             t.Arma();
             Pulsa(f, "bt_Export");
             SetFileChooser(nullptr);
             // The file stays with its number, which the box names.
             banco = ReadFileBytes(ruta);
             ASSERT_GE(banco.size(), 20u);
             const std::string numero = banco.substr(15, 5);
             EXPECT_NE(Sink().Last().find("El archivo " + ruta + " quedó escrito con el número de archivo " +
                                          numero + " y el número de convenio 7."),
                       std::string::npos)
                 << Sink().Last();
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT Codigo FROM Param WHERE idEmpresa=" + t.Emp() + " AND Tipo='CONVBCO'"),
                       "7");
             // The number in the file is the one the server gave it.
             const std::string n = t.DelServidor("SELECT max(idNomina) FROM NominasBco");
             ASSERT_FALSE(n.empty());
             EXPECT_EQ(banco.substr(15, 5), std::string(5 - std::min<size_t>(5, n.size()), '0') + n);
         }},
    };
}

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
