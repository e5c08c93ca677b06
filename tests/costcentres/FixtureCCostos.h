// A company of the report fixture with the cost-centre layout loaded and
// builders for centres and shares written straight into the tables.
#pragma once

#include <string>

#include "costcentres/ModCCostosAdv.h"
#include "reports/FixtureReportes.h"

namespace qsr::test {

// Calls IniCCostosAdv before the company's cost-centre configuration is loaded and again after
// each test, before the report fixture's own teardown.
class CCostosTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        IniCCostosAdv();
        LoadCfgCCostosAdv(Payroll());
    }
    void TearDown() override {
        IniCCostosAdv();
        ReportesTest::TearDown();
    }
    // The company row is updated and then reloaded, because the module's layout only changes
    // through LoadCfgCCostosAdv.
    void NivelMaximo(int n) {
        Exec("UPDATE Empresas SET NivMaxCCostosAdv=" + std::to_string(n) + " WHERE IdEmpresa=" + E());
        LoadCfgCCostosAdv(Payroll());
    }
    // A centre of this company (or of empresa) under idPadre.
    int32_t Centro(const std::string& codigo, int nivel, int32_t idPadre, const std::string& descrip,
                   const std::string& nombre = " ", int estado = 1, int32_t empresa = 0) {
        // Text values go between single quotes without escaping, so tests pass plain words. An
        // empresa of 0 means the fixture's own company.
        Exec("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nombre, Descripcion, Nivel, Estado) VALUES (" +
             std::to_string(empresa ? empresa : idEmp_) + ", " + std::to_string(idPadre) + ", '" + codigo + "', '" +
             nombre + "', '" + descrip + "', " + std::to_string(nivel) + ", " + std::to_string(estado) + ")");
        return UltimoId("IdCCostoAdv", "CCostosAdv");
    }
    // A share row for the fixture's company; the percentage is written with std::to_string.
    int32_t Parte(int32_t idEmpl, int32_t anoMes, int32_t idCC, double pje) {
        Exec("INSERT INTO EmplCCostosAdv (IdEmpresa, AnoMes, IdEmpl, IdCCostoAdv, Porcentaje) VALUES (" + E() + ", " +
             std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(idCC) + ", " +
             std::to_string(pje) + ")");
        return UltimoId("IdEmplCCostoAdv", "EmplCCostosAdv");
    }
    // Returns the code as stored, without dashes.
    std::string Codigo(int32_t id) {
        return Text("SELECT Codigo FROM CCostosAdv WHERE IdCCostoAdv=" + std::to_string(id));
    }
};

}  // namespace qsr::test
