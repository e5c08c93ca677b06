// A company of the fixture layout with four employees, one of them on the
// private roll, for the human-resources grids.
#pragma once

#include <string>

#include "grid/GridModel.h"
#include "payroll/EmpresaFixture.h"

namespace qsr::test {

class RrHhTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
        idEmp_ = Nueva(76543210, "Comercial Los Aromos Ltda.", 202403);
        EmpresaActual.idEmpresa = idEmp_;
        EmpresaActual.Rut = 76543210;
        EmpresaActual.RazonSoc = "Comercial Los Aromos Ltda.";
        juan = Empleado("PEREZ", "SOTO", "JUAN", 11111111, false);
        ana = Empleado("VERA", "LAGOS", "ANA", 12222222, false);
        pedro = Empleado("MUNOZ", "ROJAS", "PEDRO", 13333333, false);
        carla = Empleado("DIAZ", "FUENTES", "CARLA", 14444444, true);
    }

    std::string E() const { return std::to_string(idEmp_); }
    int32_t Empleado(const std::string& paterno, const std::string& materno, const std::string& nombres,
                     int32_t rut, bool rolPrivado) {
        Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Activo, RolPrivado)"
             " VALUES (" + E() + ", '" + std::to_string(rut) + "', ' ', '" + nombres + "', '" + paterno + "', '" +
             materno + "', 1, " + (rolPrivado ? "1" : "0") + ")");
        return static_cast<int32_t>(Num("SELECT Max(idEmpl) as N FROM Empleados"));
    }
    // The user without the private-roll right.
    void SinRolPrivado() { Payroll().usuario.RolPrivado = false; }

    // The data rows' texts of one column, joined by "|".
    static std::string Columna(const GridModel& g, int32_t col) {
        std::string s;
        for (int32_t r = g.FixedRows(); r < g.Rows(); ++r) {
            if (g.TextMatrix(r, col).empty()) continue;
            if (!s.empty()) s += "|";
            s += g.TextMatrix(r, col);
        }
        return s;
    }

    int32_t idEmp_ = 0;
    int32_t juan = 0, ana = 0, pedro = 0, carla = 0;
};

}  // namespace qsr::test
