// The company of the savings, Caja, deductions and movements tests: the
// monthly fixture's Juan Pérez and Ana Vera, a partner on an employer's
// salary (Luis Socio Rojas) and an employee on the private roll (Carla Reservada
// Díaz); March 2024 closed, April 2024 open with stored results for Juan
// and Ana, May 2024 the working month; the UF of those months.
#pragma once

#include <string>

#include "monthly/MensualFixture.h"
#include "payroll/Privilegios.h"

namespace qsr::test {

// Adds two employees to MensualTest's Juan and Ana: a partner (Patronal) and one on the private
// roll (RolPrivado). It opens three company-months with one UF value. Each insert helper builds
// its SQL by concatenation and returns the table's highest id, which it takes to be the row just
// written.
class AhorrosTest : public MensualTest {
protected:
    // Written as year×100+month: 202403 is March 2024.
    static constexpr int32_t kMarzo = 202403;
    // SetUp stores this UF for March, April and May, so the UF is 37000 in every month these tests
    // use.
    static constexpr double kUF = 37000;

    void SetUp() override {
        // The base SetUp runs first, so juan, ana, Otro and Graba are ready before the extra
        // employees are saved.
        MensualTest::SetUp();
        DatosEmpleado d = Otro(7654321, "Luis", "Socio", "Rojas");
        d.Patronal = true;
        socio = Graba(d);
        d = Otro(11222333, "Carla", "Reservada", "Díaz");
        d.RolPrivado = true;
        privado = Graba(d);
        // The fourth argument closes March; April and May are created with the defaults.
        MesEmpresa(kMarzo, "", false, true);
        MesEmpresa(kAbril);
        MesEmpresa(kMes);
        for (int32_t m : {kMarzo, kAbril, kMes}) Uf(m, kUF);
        // Juan and Ana each get a stored April result.
        Resumen(juan, kAbril);
        Resumen(ana, kAbril);
        // Clears the messages produced while setting up, so each test sees only its own.
        Sink().Clear();
    }

    int32_t IdApv(const std::string& nombre) {
        // Num reads a column named N, hence the alias in every lookup.
        return static_cast<int32_t>(Num("SELECT idAPV as N FROM NombresAPV WHERE APV='" + nombre + "'"));
    }
    // Takes the n-th institution in alphabetical order (zero-based, through OFFSET), so a test can
    // pick one without knowing its id.
    int32_t PrimerApv(int32_t n = 0) {
        return static_cast<int32_t>(
            Num("SELECT idAPV as N FROM NombresAPV ORDER BY APV LIMIT 1 OFFSET " + std::to_string(n)));
    }
    int32_t IdCaja(const std::string& cod) {
        // Looks up a Caja by its Previred code.
        return static_cast<int32_t>(Num("SELECT idCaja as N FROM Cajas WHERE CodPrevired='" + cod + "'"));
    }
    // A user without the private-roll right (other privileges kept).
    void SinRolPrivado() {
        Payroll().usuario.RolPrivado = false;
        // The bit is cleared with &= ~, so the user's other privilege bits stay as they were.
        Payroll().usuario.Privilegios &= ~PrivRolPrivado;
    }

    // By default an individual APV row gets regime 2, a one-space contract number, FormaPago 1 and
    // no agreed deposit (tipoDC 0, valorDC 0).
    int32_t Apvi(int32_t idEmpl, int32_t anoMes, int32_t idApv, int32_t tipo, double valor, int32_t regimen = 2,
                 const std::string& contrato = " ", int32_t tipoDC = 0, double valorDC = 0) {
        // std::to_string on a double writes six decimals, so a valor of 1000 goes into the SQL as
        // "1000.000000".
        Exec("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, idRegimen, TipoAPV, ValorAPV, NumContrato, "
             "FormaPago, TipoDepConv, ValorDepConv) VALUES (" +
             Emp() + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(idApv) +
             ", " + std::to_string(regimen) + ", " + std::to_string(tipo) + ", " + std::to_string(valor) + ", '" +
             contrato + "', 1, " + std::to_string(tipoDC) + ", " + std::to_string(valorDC) + ")");
        return static_cast<int32_t>(Num("SELECT max(idAPVEmp) as N FROM APVEmp"));
    }
    int32_t Apvc(int32_t idEmpl, int32_t anoMes, int32_t idApv, int32_t tipo, double empl, double empr) {
        // Collective APV rows always get regime 2, FormaPago 1 and a one-space contract number;
        // only the employee and employer amounts vary.
        Exec("INSERT INTO APVCEmp (IdEmpresa, AnoMes, IdEmpl, IdAPV, idRegimen, TipoAPV, ValorEmpleado, ValorEmpresa, "
             "NumContrato, FormaPago) VALUES (" +
             Emp() + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(idApv) +
             ", 2, " + std::to_string(tipo) + ", " + std::to_string(empl) + ", " + std::to_string(empr) + ", ' ', 1)");
        return static_cast<int32_t>(Num("SELECT max(IdAPVCEmp) as N FROM APVCEmp"));
    }
    int32_t Cuenta2(int32_t idEmpl, int32_t anoMes, int32_t idAfp, int32_t tipo, double valor) {
        Exec("INSERT INTO Cuenta2Emp (IdEmpresa, AnoMes, IdEmpl, IdAFP, TipoCuenta2, ValorCuenta2, NumContrato) "
             "VALUES (" +
             Emp() + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(idAfp) +
             ", " + std::to_string(tipo) + ", " + std::to_string(valor) + ", ' ')");
        return static_cast<int32_t>(Num("SELECT max(IdCuenta2Emp) as N FROM Cuenta2Emp"));
    }
    // By default a Caja credit row gets TipoValor 2, an installment of 25000 and TipoDesc 0.
    int32_t CredCaja(int32_t idEmpl, int32_t anoMes, int32_t idCaja, int32_t nCuotas, int32_t cuota,
                     double valor = 25000, int32_t tipoValor = 2, int32_t tipoDesc = 0) {
        Exec("INSERT INTO CredCaja (IdEmpresa, AnoMes, IdEmpl, IdCaja, TipoValor, ValorCuota, NCuotas, CuotaActual, "
             "Obs, TipoDesc) VALUES (" +
             Emp() + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(idCaja) +
             ", " + std::to_string(tipoValor) + ", " + std::to_string(valor) + ", " + std::to_string(nCuotas) + ", " +
             std::to_string(cuota) + ", ' ', " + std::to_string(tipoDesc) + ")");
        return static_cast<int32_t>(Num("SELECT max(IdCredCaja) as N FROM CredCaja"));
    }
    int32_t Descuento(int32_t idEmpl, int32_t anoMes, const std::string& descrip, double monto,
                      const std::string& codLre = "NULL", const std::string& proporc = "0") {
        Exec("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, TipoValor, CodLRE, Proporc) "
             "VALUES (" +
             Emp() + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", '" + descrip + "', " +
             std::to_string(monto) + ", 2, " + codLre + ", " + proporc + ")");
        return static_cast<int32_t>(Num("SELECT max(idDescuento) as N FROM Descuentos"));
    }
    int32_t Movimiento(int32_t idEmpl, int32_t anoMes, int32_t tipo, int32_t desde, int32_t hasta) {
        Exec("INSERT INTO MovPersonal (idEmpresa, AnoMes, IdEmpl, TipoMov, Desde, Hasta) VALUES (" + Emp() + ", " +
             std::to_string(anoMes) + ", " + std::to_string(idEmpl) + ", " + std::to_string(tipo) + ", " +
             std::to_string(desde) + ", " + std::to_string(hasta) + ")");
        return static_cast<int32_t>(Num("SELECT max(IdMovPersonal) as N FROM MovPersonal"));
    }

    // These hold the ids that Graba returns in SetUp and stay 0 until then.
    int32_t socio = 0, privado = 0;
};

}  // namespace qsr::test
