// Test data of the bulk contracts: a new combined database in a temporary
// folder, company 1 (RUT 76.543.210-3) whose comuna carries the contract
// code 13101, and employees hired around March 2025 with their first
// payroll month.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/Fechas.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr::test::contratos {

// A negative ExecSql result fails the test and prints the statement with the session's last error.
inline void Exec(const std::string& sql, const DbParams& p = {}) {
    ASSERT_GE(ExecSql(DbSession.Db, sql, p, false), 0) << sql << "\n" << DbSession.LastErrText;
}
// Reads column N of the first row; -999 marks both a missing row and a NULL value, so queries must
// alias their result as N.
inline double Num(const std::string& sql, const DbParams& p = {}) {
    Consulta q(sql, p);
    return q.Eof() || q.IsNull("N") ? -999 : q.Dbl("N");
}
// Reads column T of the first row as text, with distinct markers for a missing row and for NULL;
// queries alias their value as T.
inline std::string Texto(const std::string& sql, const DbParams& p = {}) {
    Consulta q(sql, p);
    return q.Eof() ? "<sin fila>" : q.IsNull("T") ? "<NULL>" : q.Txt("T");
}

// Dates are stored as FechaSerial serial numbers narrowed to 32 bits.
inline int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(FechaSerial(y, m, d)); }

inline void AbreBase(const std::string& path) {
    NewCommonDatabase(path, DbLayout::Combined, "clave");
    DbSession.Db = OpenDatabase(path);
}
// Skips the close when no database is open and clears the session pointer either way.
inline void CierraBase() {
    if (DbSession.Db) DbSession.Db->Close();
    DbSession.Db.reset();
}

// The company's comuna code 900 is the one whose CodDT2 is 13101, the code the tests expect when
// no branch gives a comuna. Comuna 901 carries 2101, and comuna 902 carries 0, the case of a
// comuna with no contract code.
inline void Empresa(PayrollContext& ctx) {
    Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76543210', 'COMERCIAL LOS ANDES', 202503)");
    ctx.empresa.idEmpresa = 1;
    ctx.empresa.Rut = 76543210;
    ctx.empresa.AnoMes = 202503;
    ctx.empresa.CodComuna = 900;
    Exec("DELETE FROM Comunas");
    Exec("INSERT INTO Comunas (idComuna, CodComuna, Comuna, CodDT, CodDT2) VALUES (1, 900, 'PRUEBA CENTRO', 90, 13101)");
    Exec("INSERT INTO Comunas (idComuna, CodComuna, Comuna, CodDT, CodDT2) VALUES (2, 901, 'PRUEBA NORTE', 91, 2101)");
    Exec("INSERT INTO Comunas (idComuna, CodComuna, Comuna, CodDT, CodDT2) VALUES (3, 902, 'PRUEBA SUR', 92, 0)");
}

// By default an employee is not indefinite, has sex 1, no termination date, the ordinary roll and
// comuna 901, so the employee's own comuna code reads 2101 unless set otherwise.
struct Empl {
    int32_t id;
    std::string nombres;
    std::string rut;
    int32_t fIngreso;
    int32_t indefinido = 0;
    int32_t sexo = 1;
    int32_t fTermino = 0;
    std::string cargo;
    bool rolPrivado = false;
    int32_t codComuna = 901;
};

// Surnames are always SOTO ROJAS and the employee is always active; the private-roll flag is
// written as 1 or 0.
inline void Empleado(const Empl& e) {
    Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Codigo, FIngreso, FTermino,"
         " Indefinido, Sexo, Cargo, RolPrivado, CodComuna, Activo) VALUES (?, 1, ?, ?, 'SOTO', 'ROJAS', ' ', ?, ?, ?, ?,"
         " ?, ?, ?, 1)",
         {DbValue(e.id), DbValue(e.rut), DbValue(e.nombres), DbValue(e.fIngreso), DbValue(e.fTermino),
          DbValue(e.indefinido), DbValue(e.sexo), DbValue(e.cargo), DbValue(e.rolPrivado ? 1 : 0),
          DbValue(e.codComuna)});
}

// A month of results with its salary row and history row.
inline void Mes(int32_t id, int32_t anoMes, int32_t sueldoBase, int32_t imponPrev, int32_t idAfp, int32_t tSueldo) {
    // Stores one month of results for company 1 in three rows: the summary with base salary and
    // pension-taxable amount, the history row with the pension fund id, and the salary row with
    // the salary type.
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, ImponPrev) VALUES (1, ?, ?, ?, ?)",
         {DbValue(id), DbValue(anoMes), DbValue(sueldoBase), DbValue(imponPrev)});
    Exec("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (1, ?, ?, ?)",
         {DbValue(id), DbValue(anoMes), DbValue(idAfp)});
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, TSueldo) VALUES (?, ?, 1, ?)",
         {DbValue(anoMes), DbValue(id), DbValue(tSueldo)});
}

}  // namespace qsr::test::contratos
