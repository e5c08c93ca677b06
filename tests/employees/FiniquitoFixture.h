// The termination worked by hand for the severance tests: an employee hired
// on 1 March 2015 on an indefinite contract and terminated on 15 September
// 2021, with August 2021 as the last complete month stored:
//   base 800.000, fixed bonus 50.000 (a severance bonus type), meal 30.000,
//   transport 20.000; minimum wage 337.000 and UF 30.000 in August 2021.
//   Gratification: min(850.000 x 25 % = 212.500, 337.000 x 4,75 / 12 =
//   133.395,83) = 133.396.  Salary for indemnities 800.000 + 50.000 +
//   133.396 + 30.000 + 20.000 = 1.033.396, below 90 UF = 2.700.000.
//   Service from 1 March 2015 to 15 September 2021, both days worked: 6
//   years and 6 months to 31 August 2021 and the 15 days of September,
//   (78 + 15/30) / 12 = 6,542 years, over six months into the seventh year:
//   7 years, 7 x 1.033.396 = 7.233.772.  Without notice the cause 18 adds
//   1.033.396.
//   Vacation: 15 x 6,541667 = 98,125 -> 98,13 days earned, 95 taken before
//   the system: 3,13 owed, 3 working days laid from Thursday 16 September
//   2021 over the holiday of Friday 17 and the weekend to Tuesday 21: 6
//   calendar days plus 0,13 = 6,13 days; 800.000 / 30 x 6,13 = 163.466,67
//   -> 163.467.
//   Gratification paid with every month, so it is part of the salary.
//   Unemployment-insurance bases stored June to September 2021 on the
//   indefinite contract: 3 x 800.000 + 400.000 = 2.800.000; the employer's
//   1,6 % into the worker's account (Law 19.728 Art. 13) is 44.800,
//   discounted (not the whole 2,4 %, 67.200).  To pay: 7.233.772 +
//   1.033.396 + 163.467 - 44.800 = 8.385.835.
// September is stored with a deduction for the days after the termination,
// so it is no complete month; a month stored after the termination
// (November 2021) must not serve as the data month either.  September's UF
// (30.100) is not the cap's: that is August's.
#pragma once

#include <string>

#include "common/Fechas.h"
#include "employees/EmpleadosFixture.h"
#include "employees/MovPersonal.h"

namespace qsr::test {

class FiniquitoTest : public EmpleadosTest {
protected:
    static constexpr int32_t kAgosto = 202108;
    static constexpr int32_t kRetiro = 202109;

    void SetUp() override {
        EmpleadosTest::SetUp();
        Exec("DELETE FROM UF WHERE AnoMes IN (202108, 202109)");
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202108, 30000, 52000, 337000, 251000)");
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202109, 30100, 52000, 337000, 251000)");
        Exec("DELETE FROM Festivos WHERE Fecha=" + std::to_string(Dia(2021, 9, 17)));
        Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2021, 9, 17)) + ")");

        DatosEmpleado d = Juan();
        d.FIngreso = Dia(2015, 3, 1);
        d.FTermino = Dia(2021, 9, 15);
        d.Activo = false;
        d.VacaUsadas = 95;
        idEmpl = Graba(d);
        // The termination movement the employee window registers.
        RegMovPersonal(Payroll(), idEmpl, kMovRetiro, d.FTermino, d.FTermino);
        idMov = static_cast<int32_t>(Num("SELECT Max(idMovPersonal) as N FROM MovPersonal WHERE idEmpl=" +
                                         std::to_string(idEmpl) + " And TipoMov=2"));
        ASSERT_GT(idMov, 0);

        for (int32_t m : {kAgosto, kRetiro}) MesConSueldo(m);
        for (int32_t m : {202106, 202107, kAgosto}) MesGuardado(m, 800000);
        MesGuardado(kRetiro, 400000, 400000);
        MesGuardado(202111, 0);
        Exec("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, Finiq, Fijo) VALUES (" + Emp() +
             ", 'RESP', 'Responsabilidad', -1, -1)");
        Exec("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, Finiq, Fijo) VALUES (" + Emp() +
             ", 'PROD', 'Producción', -1, 0)");
        Bono("RESP", kAgosto, 50000);
    }

    std::string Id() const { return std::to_string(idEmpl); }

    // A working month of the company with the employee's salary row: base
    // 800.000, meal 30.000, transport 20.000.
    void MesConSueldo(int32_t m) {
        const std::string mes = std::to_string(m);
        Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + Emp() + " And AnoMes=" + mes);
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, RangoSIS) VALUES (" + Emp() + ", " + mes + ", 0, 2)");
        Exec("DELETE FROM ComisAFP WHERE IdAFP=" + std::to_string(idAfp) + " And AnoMes=" + mes);
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idAfp) +
             ", " + mes + ", 0.0058, 0.0058, 0.0149)");
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Colac, Moviliz, TSueldo,"
             " DiasMensuales, HorasSem, DiasSemana, idAFP) VALUES (" + Emp() + ", " + mes + ", " +
             Id() + ", 800000, 30000, 20000, 1, 30, 45, 5, " + std::to_string(idAfp) + ")");
    }
    // The termination moved to another day: the employee's date, the
    // movement's, and the months around it as the fixture's (the month
    // before complete, its UF 30.000 and minimum wage 337.000, the
    // termination month with days not worked).  The cause row is the
    // test's, on the new month.
    void TerminaEl(int32_t fTermino) {
        const int32_t retiro = AnoMesDe(fTermino);
        const int32_t antes = AnoMesAdd(retiro, -1);
        Exec("UPDATE Empleados SET FTermino=" + std::to_string(fTermino) + " WHERE idEmpl=" + Id());
        Exec("UPDATE MovPersonal SET Desde=" + std::to_string(fTermino) + ", Hasta=" + std::to_string(fTermino) +
             ", AnoMes=" + std::to_string(retiro) + " WHERE idMovPersonal=" + std::to_string(idMov));
        for (int32_t m : {antes, retiro}) {
            Exec("DELETE FROM UF WHERE AnoMes=" + std::to_string(m));
            Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + std::to_string(m) +
                 ", 30000, 52000, 337000, 251000)");
            MesConSueldo(m);
        }
        MesGuardado(antes, 800000);
        MesGuardado(retiro, 400000, 400000);
    }
    // A stored month: its unemployment-insurance base with the employer's
    // 2,4 % on it, and the gratification paid with the month.
    void MesGuardado(int32_t anoMes, double imponSegCes, double valNoTrab = 0, double gratif = 133396) {
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratif, Liquido, ImponSegCes, SegCesEmpl,"
             " ValNoTrab, Regimen, ContrIndef) VALUES (" + Emp() + ", " + std::to_string(anoMes) + ", " + Id() +
             ", 800000, " + std::to_string(gratif) + ", 700000, " + std::to_string(imponSegCes) + ", " +
             std::to_string(imponSegCes * 0.024) + ", " + std::to_string(valNoTrab) + ", 0, 1)");
    }
    void Bono(const std::string& tipo, int32_t anoMes, double valor) {
        Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) SELECT " + Emp() +
             ", " + Id() + ", " + std::to_string(anoMes) + ", idTBono, 2, " + std::to_string(valor) + ", " +
             std::to_string(valor) + " FROM TiposBono WHERE CodTBono='" + tipo + "'");
    }
    // The cause of the termination movement (notice date 0: none).
    void Causa(int32_t codigo, int32_t aviso = 0, int32_t anoMes = kRetiro) {
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes) VALUES (" +
             Emp() + ", " + Id() + ", " + std::to_string(idMov) + ", " + std::to_string(aviso) + ", " +
             std::to_string(codigo) + ", " + std::to_string(anoMes) + ")");
    }

    int32_t idEmpl = 0;
    int32_t idMov = 0;
};

}  // namespace qsr::test
