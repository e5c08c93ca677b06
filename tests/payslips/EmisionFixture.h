// The payslip issue's company: May 2024 the working month, with the round
// legal values of payroll/StoreEmpresaPrueba.h (UF 37.000, UTM 65.000,
// minimum income 460.000; AFP Modelo 0,58 %; accident 0,93 %) and the four
// family-allowance brackets, and six employees each with one thing the
// issue has to deal with:
//
//   Ana      ALVAREZ ROJAS     12.345.678-5  private roll
//   Bruno    BRAVO DIAZ         9.876.543-3  no longer active
//   Carla    CASTRO FUENTES    15.222.333-1  FONASA without the month's health row
//   Daniel   DIAZ GOMEZ         7.654.321-6  no base salary
//   Elena    ESPINOZA HERRERA  11.111.111-1  one alert for her, one for all
//   Felipe   FARIAS ISLA       20.000.000-5  cost centre VENTAS
//
// Each has a base salary of 1.000.000 (Daniel 0) and FONASA: a month worked
// by hand gives AFP 10,58 % = 105.800, health 7 % = 70.000, unemployment
// 0,6 % = 6.000, no tax (818.200 is below 13,5 UTM = 877.500), and a net
// pay of 818.200.
#pragma once

#include <string>

#include "common/Rut.h"
#include "payroll/StoreEmpresaPrueba.h"

namespace qsr::test {

class EmisionPrueba : public EmpresaPrueba {
protected:
    static constexpr int32_t kMayo = 202405;
    static constexpr int32_t kLiquido = 818200;

    void SetUp() override {
        EmpresaPrueba::SetUp();
        ctx.empresa.AnoMes = kMayo;
        ctx.usuario.Privilegios = 0x0FFFFFFF;
        ctx.usuario.RolPrivado = true;
        Mes(kMayo);
        Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES "
             "(202405, 1, 20328, 0, 515879), (202405, 2, 12475, 515880, 753496), "
             "(202405, 3, 3942, 753497, 1175196), (202405, 4, 0, 1175197, 99999999)");
        Exec("INSERT INTO CCostos (idEmpresa, idCCosto, CCosto, Descrip) VALUES (1, 1, 'VENTAS', 'Ventas')");
        ana = Persona(12345678, "ANA", "ALVAREZ", "ROJAS", ", RolPrivado", ", 1");
        bruno = Persona(9876543, "BRUNO", "BRAVO", "DIAZ", ", Activo", ", 0");
        carla = Persona(15222333, "CARLA", "CASTRO", "FUENTES");
        daniel = Persona(7654321, "DANIEL", "DIAZ", "GOMEZ");
        elena = Persona(11111111, "ELENA", "ESPINOZA", "HERRERA");
        felipe = Persona(20000000, "FELIPE", "FARIAS", "ISLA");
        for (const int32_t id : {ana, bruno, carla, daniel, elena, felipe})
            SueldoMes(id, id == daniel ? 0 : 1000000, id == felipe ? 1 : 0, id != carla);
        Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (1, 202405, " + std::to_string(elena) +
             ", 'Revisar bono\\nde producción')");
        Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (1, 202405, 0, 'Cierre el día 28')");
        Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (1, 202405, " + std::to_string(ana) +
             ", 'Bono gerencia')");
        Sink().Clear();
    }

    // An employee hired in January 2020: AFP Modelo, FONASA, unemployment
    // insurance, active unless the extra columns say otherwise.
    int32_t Persona(int32_t rut, const std::string& nombres, const std::string& paterno, const std::string& materno,
                    const std::string& cols = "", const std::string& vals = "") {
        std::string c = "idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, Indefinido, Regimen, "
                        "idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, NoLibroRemu, Patronal, "
                        "SegAccPat, ColMovFija";
        std::string v = "1, '" + std::to_string(rut) + "-" + DigitoRut(rut) + "', 'Sr.', '" + paterno + " " + materno +
                        " " + nombres + "', '" + nombres + "', '" + paterno + "', '" + materno + "', " +
                        std::to_string(Dia(2020, 1, 2)) + ", 1, 0, " + std::to_string(idAFP) + ", 1, 1, " +
                        std::to_string(Dia(1985, 6, 10)) + ", 0, 0, 0, 0, 0, 0, 0";
        if (cols.find("Activo") == std::string::npos) {
            c += ", Activo";
            v += ", 1";
        }
        Exec("INSERT INTO Empleados (" + c + cols + ") VALUES (" + v + vals + ")");
        return static_cast<int32_t>(Num("SELECT Max(idEmpl) as N FROM Empleados"));
    }

    // The month's salary row and, when asked, the FONASA health row.
    void SueldoMes(int32_t id, double base, int32_t idCCosto, bool salud, int32_t anoMes = kMayo) {
        const std::string k = std::to_string(anoMes) + ", " + std::to_string(id);
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, DiasNoTrab, "
             "AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, HorasSem, DiasSemana, "
             "TSueldo, MinAtrasos) VALUES (" + k + ", 1, " + std::to_string(base) + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, " +
             std::to_string(idAFP) + ", " + std::to_string(idCCosto) + ", 30, 45, 5, 1, 0)");
        if (salud)
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" +
                 k + ", 1, 1, 0, 0, 2)");
    }

    double Resumen(int32_t id, const std::string& col) {
        return Num("SELECT " + col + " as N FROM Resumen WHERE idEmpresa=1 And AnoMes=202405 And idEmpl=" +
                   std::to_string(id));
    }
    int Cuenta(const std::string& sql) { return static_cast<int>(Num(sql)); }
    std::vector<std::string> Textos() const {
        std::vector<std::string> t;
        for (const auto& s : Sink().shown) t.push_back(s.text);
        return t;
    }

    int32_t ana = 0, bruno = 0, carla = 0, daniel = 0, elena = 0, felipe = 0;
};

}  // namespace qsr::test
