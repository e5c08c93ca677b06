// The company file on the server when one company's commit gets no answer
// (the tests' relay drops it): that line tells only that nobody knows
// whether the company was created and how to find out, never that it could
// not be created, whether the server stored it or not; the lines before and
// after it are imported as usual, and the closing count does not pass the
// unknown company off as not imported.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ComDb.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Rut.h"
#include "exchange/ImportEmpresas.h"
#include "exchange/ImportFixture.h"
#include "support/pg/RelevoPg.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

class OnServerImportEmpresas : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        ASSERT_TRUE(server_) << "the relay stands before the server alone";
        // The program's connection goes through the relay from here on.
        relevo_ = std::make_unique<RelevoPg>(server_->Connect());
        WriteIni(CfgFile, "DataBase", "Conexion", relevo_->Connect());
        CloseObj(DbSession.Db);
        ASSERT_TRUE(OpenComDb());
    }
    void TearDown() override {
        CloseObj(DbSession.Db);
        relevo_.reset();
        ImportTest::TearDown();
    }
    // A company with the ISL as its insurer and nothing else but its name
    // and first month.
    static std::string Linea(const std::string& rut, const std::string& nombre) {
        return rut + "\t" + nombre + "\t2024-05" + std::string(13, '\t') + "ISL\t0.95";
    }
    // Another session's count of the companies of that RUT, with their
    // first month.
    std::string EnServidor(const std::string& rut) {
        return ServerValue(server_->Connect(), "SELECT count(*) FROM Empresas e JOIN AnoMesEmpr m ON "
                                               "m.idEmpresa=e.idEmpresa AND m.AnoMes=202405 WHERE e.Rut='" +
                                                   rut + "'");
    }

    std::unique_ptr<RelevoPg> relevo_;
};

TEST_F(OnServerImportEmpresas, LaLineaSinRespuestaDiceSoloQueNoSeSabe) {
    struct Caso {
        const char* que;
        RelevoPg::Corte corte;
        const char* guardada;  // what the server holds of the company cut
    };
    const Caso casos[] = {{"grabada", RelevoPg::Corte::TrasConfirmar, "1"},
                          {"no grabada", RelevoPg::Corte::AntesDeConfirmar, "0"}};
    const char* const contradicen[] = {"No se pudo", "no se pudo", "no se grabó", "No se grabó", "no se guardó",
                                       "No se guardó", "no se creó", "Error 3900"};
    int32_t rut = 61234560;  // the second company of each file is cut
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        const std::vector<std::string> ruts = {std::to_string(rut), std::to_string(rut + 1), std::to_string(rut + 2)};
        rut += 3;
        std::vector<std::string> lineas;
        for (const std::string& r : ruts) lineas.push_back(Linea(FmtRut(std::stoi(r)), "Empresa " + r));
        const int cortesAntes = relevo_->Cortes();
        env.progreso = [this, &k](int32_t linea, int32_t) {
            if (linea == 2) relevo_->Arma(k.corte);
        };
        const ResultadoLectura r = ImportEmpresas(env, Archivo("Empresas.txt", lineas), 2024);
        EXPECT_EQ(relevo_->Cortes(), cortesAntes + 1);

        ASSERT_EQ(r.mensajes.size(), 3u);
        const std::string& linea = r.mensajes[1];
        EXPECT_EQ(linea.rfind("línea 2: Se perdió la conexión con el servidor de datos", 0), 0u) << linea;
        EXPECT_NE(linea.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << linea;
        for (const char* falso : contradicen) EXPECT_EQ(linea.find(falso), std::string::npos) << falso << ": " << linea;
        EXPECT_EQ(r.mensajes[2], "Se importaron 2 empresas; de 1 más no se sabe si quedó grabada.");
        EXPECT_EQ(nota, r.mensajes);  // the note shows the same lines
        nota.clear();
        EXPECT_EQ(r.importados, 2);

        EXPECT_EQ(EnServidor(ruts[0]), "1");
        EXPECT_EQ(EnServidor(ruts[1]), k.guardada);
        EXPECT_EQ(EnServidor(ruts[2]), "1");
    }
}

}  // namespace
}  // namespace qsr::test
