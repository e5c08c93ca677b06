// The fixture company of the salary tests (SueldosFixture.h: April 2024 the
// working month, March before it and closed) with builders for the rows of
// the health-plan, attendance and Sunday-hours grids and for holidays.
#pragma once

#include <string>

#include "monthly/SueldosFixture.h"

namespace qsr::test {

// A stored health plan: an Isapre plan in UF by default.
struct PlanPrueba {
    int32_t idIsapre = 2;  // Banmédica
    double valorUf = 3.5;
    double ges = 0;        // 0: NULL
    int32_t tipoValor = 0;
    double adic = 0;
    int32_t monAdic = 0;
    std::string contrato = "F-100";
};

class EntradaMesTest : public SueldosTest {
protected:
    static constexpr int32_t kIsapreBanmedica = 2;
    static constexpr int32_t kIsapreConsalud = 3;

    // An employee with his health insurer in the record.
    int32_t EmpleadoIsapre(const EmpleadoPrueba& e, int32_t idIsapre) {
        const int32_t id = Empleado(e);
        Exec("UPDATE Empleados SET idIsapre=" + std::to_string(idIsapre) + " WHERE idEmpl=" + std::to_string(id));
        return id;
    }

    int32_t Plan(int32_t idEmpl, int32_t anoMes, const PlanPrueba& p = {}, int32_t idEmpresa = 0) {
        Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor, TipoValor, AdicSalud,"
             " monAdicSalud, NumContrato) VALUES (" +
             std::to_string(idEmpresa > 0 ? idEmpresa : idEmp_) + ", " + std::to_string(anoMes) + ", " +
             std::to_string(idEmpl) + ", " + std::to_string(p.idIsapre) + ", " + S(p.valorUf) + ", " +
             (p.ges != 0 ? S(p.ges) : std::string("NULL")) + ", " + std::to_string(p.tipoValor) + ", " + S(p.adic) +
             ", " + std::to_string(p.monAdic) + ", '" + p.contrato + "')");
        return UltimoId("idIsapreEmp", "IsapreEmp");
    }

    void Festivo(int y, int m, int d) { Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(y, m, d)) + ")"); }

    int32_t Horas(int32_t idEmpl, int32_t anoMes, int32_t dia, double horas, double extra = 0, double adic = 0.3,
                  double porcExtra = 0.5) {
        Exec("INSERT INTO HorasDomingo (idEmpresa, idEmpl, AnoMes, Dia, Horas, HrsExtra, PorcAdic, PorcExtra) VALUES (" +
             E() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + std::to_string(dia) + ", " +
             S(horas) + ", " + S(extra) + ", " + S(adic) + ", " + S(porcExtra) + ")");
        return UltimoId("idHrsDomingo", "HorasDomingo");
    }

    // A month of the company that is open.
    void MesAbierto(int32_t anoMes) {
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, AsigFamPorTramo) VALUES (" + E() + ", " +
             std::to_string(anoMes) + ", 0, 0)");
    }

    // Every stored health plan of the company, one line each, to compare
    // the table before and after.
    std::string VolcadoIsapre() {
        std::string t;
        for (Consulta q("SELECT * FROM IsapreEmp WHERE idEmpresa=" + E() + " ORDER BY idIsapreEmp"); !q.Eof();
             q.MoveNext())
            t += std::to_string(q.Lng("idIsapreEmp")) + ":" + std::to_string(q.Lng("AnoMes")) + ":" +
                 std::to_string(q.Lng("idEmpl")) + ":" + std::to_string(q.Lng("idIsapre")) + ":" +
                 S(q.Dbl("ValorUF")) + ":" + q.Txt("NumContrato") + "\n";
        return t;
    }
};

}  // namespace qsr::test
