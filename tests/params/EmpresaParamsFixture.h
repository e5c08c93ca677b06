// A company open in the session for the tests of the company parameters:
// a common database with company data in the same file, the company made as
// the company window makes it (working month 202202), a superuser, and a few
// builders for employees and stored month results.
#pragma once

#include <string>

#include "payroll/EmpresaFixture.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "payroll/EmpresaMantAbrir.h"

namespace qsr::test {

class EmpresaParamsTest : public EmpresaTest {
protected:
    static constexpr int32_t kRut = 76123456;

    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
        id_ = Nueva(kRut, "Parámetros SpA", 202202);
        ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id_));
    }

    // An employee of the company; its id.
    int32_t Empleado(int32_t idEmpl, const std::string& apellido, bool rolPrivado = false, int32_t idEmpresa = 0,
                     int32_t regimen = 0) {
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Activo, RolPrivado, "
             "Regimen) VALUES (" +
             std::to_string(idEmpl) + ", " + std::to_string(idEmpresa ? idEmpresa : id_) + ", '" +
             std::to_string(10000000 + idEmpl) + "', 'Ana', '" + apellido + "', 'Soto', 1, " +
             (rolPrivado ? "1" : "0") + ", " + std::to_string(regimen) + ")");
        return idEmpl;
    }

    // A stored month result.
    void Resumen(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes) {
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (" + std::to_string(idEmpresa) + ", " +
             std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ")");
    }

    int32_t Cuenta(const std::string& tabla, const std::string& donde) {
        return Int("SELECT Count(*) FROM " + tabla + " WHERE " + donde);
    }

    std::string IdTxt() const { return std::to_string(id_); }

    int32_t id_ = 0;
};

}  // namespace qsr::test
