// Fixture of the payslip calculation tests: a new database holding the legal
// values of March 2024 as they were published, a company month and helpers
// that add an employee, his salary row and his health plan.
//
// Values of March 2024 (each one is what the institution published for that
// month):
//   UF of 31 March 2024 ........ 37.093,52  (Banco Central)
//   UTM of March 2024 .......... 64.793     (SII)
//   minimum income (IMM) ....... 460.000 (from 1 July 2023, Law 21.578);
//                                343.149 under 18 and over 65
//   pension cap ................ 84,3 UF (Superintendencia de Pensiones, 2024)
//                                = 84,3 x 37.093,52 = 3.126.983,74 -> $3.126.984
//   unemployment-insurance cap . 126,6 UF = 4.696.039,63 -> $4.696.040
//   AFP commissions ............ Modelo 0,58 %, Habitat 1,27 %
//   SIS rate ................... 1,49 % (paid by the employer)
//   unemployment insurance ..... indefinite: worker 0,6 %, employer 2,4 %;
//                                fixed-term: employer 3 % (Law 19.728)
//   accident insurance ......... 0,93 % (basic 0,90 % + 0,03 % SANNA law)
//   family allowance brackets .. 1: up to 515.879 -> 20.328;
//                                2: up to 753.496 -> 12.475;
//                                3: up to 1.175.196 -> 3.942; 4: nothing
//   holidays ................... Friday 29 and Saturday 30 March (Easter)
//   income tax (second category), from the UTM (SII table of March 2024):
//          0,00 -   874.705,50  exempt
//     874.705,51 - 1.943.790,00  4 %    less    34.988,22
//   1.943.790,01 - 3.239.650,00  8 %    less   112.739,82
//   3.239.650,01 - 4.535.510,00  13,5 % less   290.920,57
//   4.535.510,01 - 5.831.370,00  23 %   less   721.794,02
//   5.831.370,01 - 7.775.160,00  30,4 % less 1.153.315,40
//   7.775.160,01 - 20.085.830,00 35 %   less 1.510.972,76
//   above                        40 %   less 2.515.264,26
#pragma once

#include <optional>
#include <string>

#include "BaseDatosLiq.h"
#include "common/Clock.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/TramosImpuesto.h"

namespace qsr::test {

class MesMarzo2024 : public BaseDatosLiq {
protected:
    static constexpr int32_t kMes = 202403;
    static constexpr int32_t kFonasa = 1;
    static constexpr int32_t kBanmedica = 2;
    static constexpr int32_t kConsalud = 3;

    void SetUp() override {
        BaseDatosLiq::SetUp();
        SetClockForTests(static_cast<double>(Dia(2024, 4, 5)));
        ctx.empresa.AnoMes = kMes;
        ctx.FechaDb = Dia(2024, 4, 5);
        ctx.opciones = EmpConfigRecord{};
        ctx.opciones.PrtLiq = 0;
        // 31-day months pay the days worked around medical leave.
        ctx.opciones.DiasMes31 = true;
        ctx.opciones.DiasMes31Lic = true;
        ctx.opciones.DiasMesFin = true;

        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202403, 37093.52, 64793, 460000, 343149)");
        UpdImpuestos(kMes, 64793);
        idModelo = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'"));
        idHabitat = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Habitat'"));
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idModelo) +
             ", 202403, 0.0058, 0.0058, 0.0149)");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idHabitat) +
             ", 202403, 0.0127, 0.0127, 0.0149)");
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
             "AsigFamPorTramo, RangoSIS, idZona) VALUES (1, 202403, 0, 1, 0.0093, 0, 0, 1, 2, 0)");
        Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES "
             "(202403, 1, 20328, 0, 515879), (202403, 2, 12475, 515880, 753496), "
             "(202403, 3, 3942, 753497, 1175196), (202403, 4, 0, 1175197, 99999999)");
        Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 3, 29)) + "), (" +
             std::to_string(Dia(2024, 3, 30)) + ")");
    }
    void TearDown() override {
        SetClockForTests(std::nullopt);
        BaseDatosLiq::TearDown();
    }

    struct Empleado {
        std::string nombre = "Perez Soto Juan";
        int32_t fNacim = Dia(1985, 5, 10);
        int32_t fIngreso = Dia(2020, 1, 2);
        int32_t fTermino = 0;
        int32_t indefinido = 1;       // 1 indefinite, 0 fixed-term
        int32_t idAFP = 0;            // 0: Modelo
        int32_t idIsapre = kFonasa;
        int32_t conSegCes = 1;
        int32_t sexo = 0;
    };
    int32_t NuevoEmpleado(Empleado e) {
        if (e.idAFP == 0) e.idAFP = idModelo;
        ++rut_;
        Exec("INSERT INTO Empleados (idEmpresa, Rut, Nombre, Sr, Nombres, ApPaterno, ApMaterno, FIngreso, FTermino, "
             "Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, Patronal, "
             "SegAccPat, TipoTrab, SinImpto, TasaIndemTE) VALUES (1, '" +
             std::to_string(rut_) + "-0', '" + e.nombre + "', 'Sr.', 'Juan', 'Perez', 'Soto', " +
             std::to_string(e.fIngreso) + ", " + std::to_string(e.fTermino) + ", " + std::to_string(e.indefinido) +
             ", 1, 0, " + std::to_string(e.idAFP) + ", " + std::to_string(e.idIsapre) + ", " +
             std::to_string(e.conSegCes) + ", " + std::to_string(e.fNacim) + ", 0, 0, " + std::to_string(e.sexo) +
             ", 0, 0, 0, 0, 0)");
        return static_cast<int32_t>(Num("SELECT Max(idEmpl) as N FROM Empleados"));
    }

    // The salary row: columns and values as SQL text, e.g.
    // Sueldo(id, 900000, -1, ", Colac, Moviliz", ", 50000, 40000").
    void Sueldo(int32_t idEmpl, double sueldoBase, int32_t gratific, const std::string& cols = "",
                const std::string& vals = "") {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, DiasMensuales, "
             "DiasSemana" +
             cols + ") VALUES (1, 202403, " + std::to_string(idEmpl) + ", " + std::to_string(sueldoBase) + ", " +
             std::to_string(gratific) + ", 1, 45, 30, 5" + vals + ")");
    }
    // The month's health plan: UF (below 100) or pesos; 0 for Fonasa.
    void Salud(int32_t idEmpl, int32_t idIsapre, double plan) {
        Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor, TipoValor, AdicSalud, "
             "monAdicSalud) VALUES (1, 202403, " +
             std::to_string(idEmpl) + ", " + std::to_string(idIsapre) + ", " + std::to_string(plan) + ", 0, 2, 0, 2)");
    }

    // Computes the employee's March 2024 into a fresh record.
    RegLiquidacion Calcula(int32_t idEmpl, bool* resultado = nullptr, int32_t idReliq = 0, bool bSoloLegal = false,
                           bool bNoSegCes = false, bool bNoBonos = false) {
        RegLiquidacion liq;
        liq.idEmpl = idEmpl;
        liq.AnoMes = kMes;
        const bool r = CalcLiquidacion(ctx, liq, idReliq, bSoloLegal, bNoSegCes, bNoBonos);
        if (resultado) *resultado = r;
        return liq;
    }

    // Whether some box shown so far contains the text.
    static bool Mostrado(const std::string& texto) {
        for (const auto& s : Sink().shown)
            if (s.text.find(texto) != std::string::npos) return true;
        return false;
    }

    int32_t idModelo = 0;
    int32_t idHabitat = 0;

private:
    int32_t rut_ = 10000000;
};

}  // namespace qsr::test
