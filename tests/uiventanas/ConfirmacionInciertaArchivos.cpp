// The cases of the files saved with their data, the month close, the company
// deletion and the imports (ConfirmacionIncierta.h).
#include "uiventanas/ConfirmacionIncierta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Archivos.h"
#include "common/Fechas.h"
#include "exchange/LecturaImport.h"
#include "filings/banks/ArchivosBanco.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/ListHelpers.h"
#include "ui/QtMsgSink.h"
#include "ui/exchange/FrmImport.h"
#include "ui/filings/FrmNomina.h"
#include "ui/reports/FrmResRemuAct.h"
#include "ui/shell/FrmCierreMes.h"
#include "ui/shell/FrmListaEmpr.h"

namespace qsr::test {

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

// The month close and the company deletion.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosEmpresa() {
    return {
        // The session then works on the month the server holds: the next.
        {"CierreMes", {},
         [](OnServerConfirmacionIncierta& t) {
             Sink().answers = {vbYes};
             t.Arma();
             MP_CierreMes_Click(nullptr);
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=" + t.Emp() +
                                     " AND AnoMes=" + std::to_string(kMes)),
                       "1");
             EXPECT_EQ(EmpresaActual.AnoMes, AnoMesAdd(kMes, 1));
         }},
        // The list then shows what the server holds: the company gone.
        {"EliminaEmpresa", {},
         [](OnServerConfirmacionIncierta& t) {
             FrmListaEmpr f(nullptr, FrmListaEmpr::kBorrar);
             const auto fila = [&f, &t] {
                 for (int i = 0; i < f.ls_Empresas->count(); ++i)
                     if (std::to_string(f.ls_Empresas->item(i)->data(Qt::UserRole).toInt()) == t.Emp()) return i;
                 return -1;
             };
             ASSERT_GE(fila(), 0);
             f.ls_Empresas->setCurrentRow(fila());
             Sink().answers = {vbYes, vbYes};
             t.Arma();
             Pulsa(f, "bt_Del");
             EXPECT_EQ(fila(), -1);
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Empresas WHERE idEmpresa=" + t.Emp()), "0");
         }},
    };
}

// The imports.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosImportaciones() {
    // The kind's file of the month in the company's import folder.
    static const auto archivo = [](const std::string& tipo, const std::string& linea) {
        const std::filesystem::path ruta = ArchivoImport(Payroll(), tipo, kMes);
        std::filesystem::create_directories(ruta.parent_path());
        std::ofstream(ruta, std::ios::binary) << linea << "\r\n";
    };
    // "Importar" with that kind ticked for the month; arma runs before the
    // click.
    static const auto importa = [](const char* caja, const std::function<void()>& arma) {
        FrmImport f;
        CbSelData(Ctl<QComboBox>(f, "cb_Ano"), kMes / 100);
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), kMes % 100);
        Ctl<QCheckBox>(f, caja)->setChecked(true);
        arma();
        Pulsa(f, "Bt_Import");
    };
    return {
        // The month's advances from their file, none there before.
        {"ImportacionDelMes",
         [](OnServerConfirmacionIncierta&) { archivo("Anticipos", "12345678-5\tAnticipo\t50000\t10"); },
         [](OnServerConfirmacionIncierta& t) { importa("Ck_Anticipos", [&] { t.Arma(); }); },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT Monto FROM Anticipos WHERE idEmpl=" + std::to_string(t.juan)), "50000");
         }},
        // The month's salaries replaced: "Ya hay 1 registros ..." answered Yes.
        {"ImportacionConReemplazo",
         [](OnServerConfirmacionIncierta& t) {
             t.Ficha(t.juan, kMes, 500000);
             archivo("Sueldos", "12345678-5\t\t1\t600000");
         },
         [](OnServerConfirmacionIncierta& t) {
             importa("Ck_Sueldos", [&] {
                 t.Arma();
                 Sink().answers = {vbYes};
             });
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) || ' ' || max(SueldoBase) FROM Sueldos WHERE idEmpl=" +
                                     std::to_string(t.juan)),
                       "1 600000");
         }},
    };
}

}  // namespace qsr::test
