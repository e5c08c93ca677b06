// The bank list's export after the program's connection to the server was
// lost between two exports (the answer to a COMMIT never came, or the server
// ended the session, its close passed on at once or seconds after its
// goodbye): the next export connects again by itself, takes its
// file number and writes its file; while the server cannot be reached, each
// export says so in one box of the program's words.  About the server alone.
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Archivos.h"
#include "common/Msg.h"
#include "filings/banks/ArchivosBanco.h"
#include "monthly/MensualFixture.h"
#include "payroll/RelevoEmpresa.h"
#include "support/qtmain/Controles.h"
#include "ui/DlgHelpers.h"
#include "ui/ListHelpers.h"
#include "ui/filings/FrmNomina.h"

namespace qsr::test {
namespace {
// Its own scope: the folder's test files compile together.
namespace reconecta {

std::string Juntos(const std::vector<std::string>& avisos) {
    std::string t;
    for (const std::string& a : avisos) t += (t.empty() ? "" : "\n---\n") + a;
    return t;
}

class OnServerNominaReconecta : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        ASSERT_TRUE(server_) << "about the server alone";
        MesEmpresa(kMes);
        // Juan paid into an account of the Banco de Chile.
        const std::string banco = DelServidor("SELECT max(idBanco) FROM Bancos WHERE CodSBIF=1");
        ASSERT_FALSE(banco.empty());
        Exec("UPDATE Empleados SET idBanco=" + banco + ", TipoCta=1, NroCta='123-456' WHERE idEmpl=" +
             std::to_string(juan));
        Ficha(juan, kMes, 500000);
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido, idCCosto) VALUES (" + Emp() + ", " +
             std::to_string(juan) + ", " + std::to_string(kMes) + ", 450000, 0)");
        Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo) VALUES (" + Emp() + ", 'CONVBCO', 0)");
        // The program's connection goes through the relay from here on.
        sesion_ = std::make_unique<SesionPorRelevo>(server_->Connect());
        ASSERT_TRUE(sesion_->Abierta());
        Sink().Clear();
    }
    void TearDown() override {
        sesion_.reset();
        MensualTest::TearDown();
    }
    std::string DelServidor(const std::string& sql) { return ServerValue(server_->Connect(), sql); }

    // "Exportar..." of the Banco de Chile file to ruta, "No" to opening its
    // folder: the notices shown (boxes that ask nothing).
    std::vector<std::string> Exporta(FrmNomina& f, const std::string& ruta) {
        CbSelData(Ctl<QComboBox>(f, "cb_XBanco"), kFmtBancoChile);
        Ctl<QLineEdit>(f, "tx_Convenio")->setText(QStringLiteral("7"));
        ScriptedFileChooser elige;
        elige.answers = {ruta};
        SetFileChooser(&elige);
        const size_t desde = Sink().shown.size();
        Sink().answers = {vbNo};
        Pulsa(f, "bt_Export");
        SetFileChooser(nullptr);
        Sink().answers.clear();
        std::vector<std::string> avisos;
        for (size_t i = desde; i < Sink().shown.size(); ++i)
            if ((Sink().shown[i].style & 7) == vbOKOnly) avisos.push_back(Sink().shown[i].text);
        return avisos;
    }
    // The export went through: no notice, the file written with the number
    // the server gave it last.
    void Exportado(const std::vector<std::string>& avisos, const std::string& ruta) {
        EXPECT_TRUE(avisos.empty()) << Juntos(avisos);
        EXPECT_EQ(Sink().Last(), "Se generó el archivo\r\n" + ruta + "\r\n¿Desea abrir la carpeta?");
        const std::string archivo = ReadFileBytes(ruta);
        ASSERT_GE(archivo.size(), 20u);
        const std::string n = DelServidor("SELECT max(idNomina) FROM NominasBco");
        ASSERT_FALSE(n.empty());
        EXPECT_EQ(archivo.substr(15, 5), std::string(5 - std::min<size_t>(5, n.size()), '0') + n);
    }

    std::unique_ptr<SesionPorRelevo> sesion_;
};

TEST_F(OnServerNominaReconecta, LaExportacionSiguienteVuelveAConectar) {
    TempDir dir;
    const auto ruta = [&dir](const char* nombre) { return (dir / nombre).string(); };
    FrmNomina f(nullptr, true);

    // The commit that stores the agreement number loses its answer.
    sesion_->Relevo()->Arma();
    std::vector<std::string> avisos = Exporta(f, ruta("incierta.txt"));
    ASSERT_EQ(sesion_->Relevo()->Cortes(), 1);
    ASSERT_EQ(avisos.size(), 1u) << Juntos(avisos);
    EXPECT_NE(avisos[0].find(kNoSeSabeSiQuedoGrabado), std::string::npos) << avisos[0];
    {
        SCOPED_TRACE("tras la confirmación sin respuesta");
        Exportado(Exporta(f, ruta("segunda.txt")), ruta("segunda.txt"));
    }

    // The server ends the program's session between two exports: its
    // goodbye reaches the program, and the close at once or seconds later.
    for (const int retrasoMs : {0, 3000}) {
        SCOPED_TRACE("tras la conexión terminada por el servidor, cerrada a los " + std::to_string(retrasoMs) + " ms");
        RelevoPg& relevo = *sesion_->Relevo();
        relevo.RetrasaCierre(std::chrono::milliseconds(retrasoMs));
        const int despedidas = relevo.Despedidas();
        const std::string pid = std::to_string(static_cast<int64_t>(Num("SELECT pg_backend_pid() as N")));
        ServerExec(server_->Connect(), {"SELECT pg_terminate_backend(" + pid + ")"});
        ASSERT_TRUE(relevo.EsperaDespedidas(despedidas + 1));
        const std::string archivo = ruta(("terminada-" + std::to_string(retrasoMs) + ".txt").c_str());
        Exportado(Exporta(f, archivo), archivo);
    }

    // The network down: each export, one box in the program's words.
    sesion_->Quita();
    for (const char* nombre : {"sin-red-1.txt", "sin-red-2.txt"}) {
        SCOPED_TRACE(nombre);
        avisos = Exporta(f, ruta(nombre));
        ASSERT_EQ(avisos.size(), 1u) << Juntos(avisos);
        EXPECT_EQ(avisos[0].rfind("No se pudo obtener el número del archivo para el Banco de Chile; no se generó el "
                                  "archivo.\r\nEl servidor de datos (",
                                  0),
                  0u)
            << avisos[0];
        EXPECT_EQ(avisos[0].find("Error "), std::string::npos) << avisos[0];
        EXPECT_FALSE(std::filesystem::exists(ruta(nombre)));
    }
}

}  // namespace reconecta
}  // namespace
}  // namespace qsr::test
