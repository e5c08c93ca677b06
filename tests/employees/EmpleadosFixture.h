// A company of its own for the employee tests: a combined database in a
// temporary data folder, one company whose working month is May 2024, a
// superuser, and today fixed at 15 May 2024.  Employees are made through the
// record's own save, so a test starts from rows the window would write.
#pragma once

#include <string>

#include "common/Clock.h"
#include "employees/FichaEmpleado.h"
#include "payroll/EmpresaFixture.h"

namespace qsr::test {

class EmpleadosTest : public EmpresaTest {
protected:
    static constexpr int32_t kMes = 202405;

    void SetUp() override {
        EmpresaTest::SetUp();
        SetClockForTests(DaysFromCivil(2024, 5, 15) + 0.4);
        Abre(DbLayout::Combined);
        EmpresaActual.idEmpresa = Nueva(76123456, "Comercial Andes Ltda.", kMes);
        EmpresaActual.AnoMes = kMes;
        EmpresaActual.RazonSoc = "Comercial Andes Ltda.";
        idAfp = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'"));
    }

    // An employee that passes every check: Juan Pérez Soto, hired in 2020 on
    // an indefinite contract, AFP Modelo and Fonasa, insured.
    DatosEmpleado Juan() const {
        DatosEmpleado d = NuevoEmpleado(Dia(2020, 3, 2), 0);
        d.Rut = 12345678;
        d.Nombres = "Juan";
        d.ApPaterno = "Pérez";
        d.ApMaterno = "Soto";
        d.Cargo = "Vendedor";
        d.Sexo = 0;
        d.FNacim = Dia(1985, 6, 10);
        d.idAFP = idAfp;
        d.idIsapre = 1;
        d.ConSegCes = 1;
        return d;
    }

    // Juan's record for another person: the RUT and the names.
    DatosEmpleado Otro(int32_t rut, const std::string& nombres, const std::string& apPaterno,
                       const std::string& apMaterno) const {
        DatosEmpleado d = Juan();
        d.Rut = rut;
        d.Nombres = nombres;
        d.ApPaterno = apPaterno;
        d.ApMaterno = apMaterno;
        return d;
    }

    // Stores the employee through the record's save; its id.
    int32_t Graba(DatosEmpleado d, const OpcionesGraba& o = {}) {
        const ResultadoGraba r = GrabaEmpleado(Payroll(), DbSession.Db, d, o);
        EXPECT_TRUE(r.ok) << r.error;
        return r.idEmpl;
    }

    int32_t Cuenta(const std::string& tabla, const std::string& cond) {
        return static_cast<int32_t>(Num("SELECT count(*) as N FROM " + tabla + " WHERE " + cond));
    }

    void Sueldo(int32_t idEmpl, int32_t anoMes, int32_t idCCosto = 0) {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (" +
             std::to_string(EmpresaActual.idEmpresa) + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) +
             ", " + std::to_string(idCCosto) + ")");
    }
    void Resumen(int32_t idEmpl, int32_t anoMes, int32_t contrIndef = 1) {
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, ContrIndef) VALUES (" +
             std::to_string(EmpresaActual.idEmpresa) + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) +
             ", " + std::to_string(contrIndef) + ")");
    }
    std::string Emp() const { return std::to_string(EmpresaActual.idEmpresa); }

    int32_t idAfp = 0;
};

}  // namespace qsr::test
