// A company of its own for the monthly entry tests: the employee fixture
// (working month May 2024, today 15 May 2024, a superuser) with Juan Pérez
// Soto and Ana Vera Lagos on the payroll, and builders for the rows the
// monthly windows read and write.
#pragma once

#include <string>

#include "employees/EmpleadosFixture.h"
#include "payroll/SqlLiq.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {

class MensualTest : public EmpleadosTest {
protected:
    static constexpr int32_t kAbril = 202404;

    void SetUp() override {
        EmpleadosTest::SetUp();
        juan = Graba(Juan());
        ana = Graba(Otro(9876543, "Ana", "Vera", "Lagos"));
        Sink().Clear();
    }
    void TearDown() override {
        Payroll().usuario.RolPrivado = true;
        Payroll().usuario.Privilegios = kPrivSuperusuario;
        Payroll().usuario.CCostos.clear();
        EmpleadosTest::TearDown();
    }

    // The company-month row: its bonus label, family allowance by bracket
    // and closed mark.
    void MesEmpresa(int32_t anoMes, const std::string& txBono = "", bool porTramo = false, bool cerrado = false) {
        Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + Emp() + " AND AnoMes=" + std::to_string(anoMes));
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, TxBono, AsigFamPorTramo) VALUES (" + Emp() + ", " +
             std::to_string(anoMes) + ", " + (cerrado ? "1" : "0") + ", '" + txBono + "', " + (porTramo ? "1" : "0") +
             ")");
    }
    void Uf(int32_t anoMes, double valor) {
        Exec("INSERT INTO UF (AnoMes, ValorUF) VALUES (" + std::to_string(anoMes) + ", " + std::to_string(valor) + ")");
    }
    // A salary card with the usual contract values.
    void Ficha(int32_t idEmpl, int32_t anoMes, double base, const std::string& extra = "", const std::string& vals = "") {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Gratific, DiasMensuales, HorasSem, "
             "DiasSemana, idCCosto" +
             extra + ") VALUES (" + Emp() + ", " + std::to_string(anoMes) + ", " + std::to_string(idEmpl) +
             ", 1, " + std::to_string(base) + ", -1, 30, 45, 5, 0" + vals + ")");
    }
    int32_t TipoBono(const std::string& codigo, const std::string& descrip, int32_t clase = 1, int32_t lre = 2111,
                     int32_t semCorr = 0, int32_t proporc = 0, int32_t vigente = 1) {
        Exec("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, "
             "bInverso, CodLRE, Finiq, Fijo, Vigente) VALUES (" +
             Emp() + ", '" + codigo + "', '" + descrip + "', " + std::to_string(clase) + ", " +
             std::to_string(semCorr) + ", 1, 0, " + std::to_string(proporc) + ", 0, " + std::to_string(lre) +
             ", 0, 1, " + std::to_string(vigente) + ")");
        return static_cast<int32_t>(Num("SELECT max(idTBono) as N FROM TiposBono"));
    }
    int32_t BonoAdm(int32_t idEmpl, int32_t anoMes, int32_t idTBono, double monto, const std::string& cuota = "NULL") {
        Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Cuota) VALUES (" + Emp() +
             ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + std::to_string(idTBono) +
             ", 2, " + std::to_string(monto) + ", " + cuota + ")");
        return static_cast<int32_t>(Num("SELECT max(idBonoAdm) as N FROM BonosAdm"));
    }
    int32_t Bono(int32_t idEmpl, int32_t anoMes, const std::string& descrip, double monto,
                 const std::string& cuota = "NULL", int32_t inverso = 0, int32_t lre = 2111) {
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
             "HExtra, Proporc, bInverso, CodLRE, Cuota) VALUES (" +
             Emp() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', " +
             std::to_string(monto) + ", 1, 2, 0, 1, 0, 0, " + std::to_string(inverso) + ", " + std::to_string(lre) +
             ", " + cuota + ")");
        return static_cast<int32_t>(Num("SELECT max(idBono) as N FROM Bonos"));
    }
    bool HayResumen(int32_t idEmpl, int32_t anoMes) {
        return Cuenta("Resumen", "idEmpl=" + std::to_string(idEmpl) + " AND AnoMes=" + std::to_string(anoMes)) > 0;
    }
    // The statements on a table fail (those of the rows the condition
    // holds for, when there is one) until SinFalla.
    void Falla(const std::string& tabla, const std::string& cuando = "INSERT", const std::string& condicion = "") {
        RefuseWrites(DbSession.Db, "falla_" + tabla, tabla, cuando, condicion, "falla inyectada");
    }
    void SinFalla(const std::string& tabla) { DropRefusal(DbSession.Db, "falla_" + tabla, tabla); }
    // The first column of the query's rows, in its order, joined by sep.
    std::string Lista(const std::string& sql, const std::string& sep = ",") {
        std::string t;
        for (Consulta q(sql); !q.Eof(); q.MoveNext()) t += (t.empty() ? "" : sep) + q.Txt(0);
        return t;
    }

    int32_t juan = 0, ana = 0;
};

}  // namespace qsr::test
