// Test company for the calculation with storage: months with round legal
// values (UF 37.000, UTM 65.000, minimum income 460.000), AFP Modelo at
// 0,58 % commission and 1,49 % SIS paid by the employer, an accident rate of
// 0,93 %, no Caja, and monthly-paid employees in Fonasa with unemployment
// insurance on an indefinite contract.  Figures of these months are easy to
// work by hand:
//   base 1.000.000: AFP 10,58 % = 105.800, Fonasa 7 % = 70.000, unemployment
//   0,6 % = 6.000 (employer 2,4 % = 24.000), SIS 14.900, accident 9.300; tax
//   base 818.200, below 13,5 UTM (877.500), so no tax.
#pragma once

#include <string>

#include "BaseDatosLiq.h"
#include "payroll/TramosImpuesto.h"

namespace qsr::test {

class EmpresaPrueba : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        idAFP = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'"));
        idMutual = static_cast<int32_t>(Num("SELECT idMutual as N FROM Mutual WHERE CodPrevired='01'"));
        ctx.FechaDb = Dia(2024, 5, 2);
    }

    // The month's legal values, company-month parameters, AFP rates and tax
    // brackets.
    void Mes(int32_t anoMes, double utm = 65000) {
        const std::string m = std::to_string(anoMes);
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + m + ", 37000, " +
             std::to_string(utm) + ", 460000, 343000)");
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES (1, " +
             m + ", " + std::to_string(idMutual) + ", 0.0093, 0, 0, 2)");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idAFP) + ", " +
             m + ", 0.0058, 0.0058, 0.0149)");
        UpdImpuestos(anoMes, utm);
    }

    // An employee hired in January 2020, born in 1985.
    void Empleado(int32_t id, const std::string& nombre = "PEREZ SOTO JUAN") {
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
             "Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, "
             "NoLibroRemu, Patronal, SegAccPat, ColMovFija) VALUES (" +
             std::to_string(id) + ", 1, '" + std::to_string(10000000 + id) + "-1', 'Sr.', '" + nombre +
             "', 'JUAN', 'PEREZ', 'SOTO', " + std::to_string(Dia(2020, 1, 2)) + ", 1, 1, 0, " + std::to_string(idAFP) +
             ", 1, 1, " + std::to_string(Dia(1985, 6, 10)) + ", 0, 0, 0, 0, 0, 0, 0)");
    }

    // The month's salary row and the Fonasa health row.
    void Sueldo(int32_t id, int32_t anoMes, double base = 1000000) {
        const std::string k = std::to_string(anoMes) + ", " + std::to_string(id);
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, DiasNoTrab, "
             "AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, HorasSem, DiasSemana, "
             "TSueldo, MinAtrasos) VALUES (" +
             k + ", 1, " + std::to_string(base) + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, " + std::to_string(idAFP) +
             ", 0, 30, 45, 5, 1, 0)");
        Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" + k +
             ", 1, 1, 0, 0, 2)");
    }

    double Col(const std::string& tabla, const std::string& col, const std::string& cond) {
        return Num("SELECT " + col + " as N FROM " + tabla + " WHERE " + cond);
    }

    int32_t idAFP = 0;
    int32_t idMutual = 0;
};

}  // namespace qsr::test
