// The fixture of the internet-service tests: a loopback stub server and a
// configuration file of their own whose [Web] settings point every outside
// address at the stub.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/net/ServidorPrueba.h"
#include "common/Ini.h"
#include "net/indicators/LecturaWeb.h"
#include "support/TestSupport.h"

namespace qsr::test {

class PruebaRed : public ::testing::Test {
protected:
    void SetUp() override {
        cfgAnterior_ = CfgFile;
        CfgFile = (dir_ / "QsRemu.cfg").string();
        Ajuste("SitioDocs", srv_.Url());
        Ajuste("HostsIndicadores", "127.0.0.1");
        Ajuste("WsParametros", srv_.Url());
        TomaFallasLectura();
        Sink().Clear();
    }
    void TearDown() override { CfgFile = cfgAnterior_; }

    void Ajuste(const std::string& clave, const std::string& valor) { WriteIni(CfgFile, "Web", clave, valor); }

    // The lookup of DocsRemu.asp for the query answers the stub's page.
    void Direccion(const std::string& consulta, const std::string& pagina) {
        srv_.Ruta("/DocsRemu.asp" + consulta, {200, "##URL=" + srv_.Url() + pagina + "\r\n"});
    }

    TempDir dir_;
    ServidorPrueba srv_;

private:
    std::string cfgAnterior_;
};

}  // namespace qsr::test
