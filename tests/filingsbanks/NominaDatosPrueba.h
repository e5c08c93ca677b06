// Test data of the bank payroll list: a new combined database in a
// temporary folder, company 1 (RUT 76.543.210-3) opened in March 2025, two
// banks with a code (Banco Alfa 001, Banco Gama 014) and one without
// (Banco Beta),
// and the employees the tests insert with their month's results, salary
// rows and advances.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr::test::bancos {

inline constexpr int32_t kMes = 202503;

// A negative result from ExecSql fails the current test and prints the statement with the
// session's last error text. Because ASSERT only returns from this helper, the calling test keeps
// running.
inline void Exec(const std::string& sql, const DbParams& p = {}) {
    ASSERT_GE(ExecSql(DbSession.Db, sql, p, false), 0) << sql << "\n" << DbSession.LastErrText;
}
// The value is read from the column named N, so every query passed here aliases its value "as N".
inline double Num(const std::string& sql) { return LeeNumero(sql, "N"); }

// Creates a fresh combined-layout database at the path, then opens it into the shared DbSession
// that every helper here writes through.
inline void AbreBase(const std::string& path) {
    NewCommonDatabase(path, DbLayout::Combined, "clave");
    DbSession.Db = OpenDatabase(path);
}
inline void CierraBase() {
    if (DbSession.Db) DbSession.Db->Close();
    DbSession.Db.reset();
}

// These are filled by Empresa from the ids the database assigns, so they hold 0 until Empresa
// runs.
inline int32_t kBancoA = 0;
inline int32_t kBancoB = 0;
inline int32_t kBancoC = 0;

// The Bancos table is emptied and refilled with codes 1, 0 and 14, so the only banks are the three
// the tests know. The CONVBCO row starts at Codigo 0, which the export tests read back as the
// stored agreement.
inline void Empresa(PayrollContext& ctx) {
    Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76543210', 'COMERCIAL LOS ANDES', ?)",
         {DbValue(kMes)});
    ctx.empresa.idEmpresa = 1;
    ctx.empresa.Rut = 76543210;
    ctx.empresa.RazonSoc = "COMERCIAL LOS ANDES";
    ctx.empresa.AnoMes = kMes;
    ctx.empresa.CtaBanco = "12-345-678";
    Exec("DELETE FROM Bancos");
    Exec("INSERT INTO Bancos (CodSBIF, Banco) VALUES (1, 'BANCO ALFA')");
    Exec("INSERT INTO Bancos (CodSBIF, Banco) VALUES (0, 'BANCO BETA')");
    Exec("INSERT INTO Bancos (CodSBIF, Banco) VALUES (14, 'BANCO GAMA')");
    kBancoA = static_cast<int32_t>(Num("SELECT idBanco as N FROM Bancos WHERE CodSBIF=1"));
    kBancoB = static_cast<int32_t>(Num("SELECT idBanco as N FROM Bancos WHERE CodSBIF=0"));
    kBancoC = static_cast<int32_t>(Num("SELECT idBanco as N FROM Bancos WHERE CodSBIF=14"));
    Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo) VALUES (1, 'CONVBCO', 0)");
}

// An idBanco of 0 with an empty account number makes an employee without bank data.
struct Empl {
    int32_t id;
    std::string apPaterno;
    std::string rut;
    int32_t idBanco = 0;
    int32_t tipoCta = 0;
    std::string nroCta;
    std::string email;
    bool noLibro = false;
    bool rolPrivado = false;
    std::string codigo = " ";
};

// Every employee is inserted as an active ANA ... PEREZ of company 1.
inline void Empleado(const Empl& e) {
    Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Codigo, idBanco, TipoCta, "
         "NroCta, Email, NoLibroRemu, RolPrivado, Activo) VALUES (?, 1, ?, 'ANA', ?, 'PEREZ', ?, ?, ?, ?, ?, ?, ?, 1)",
         {DbValue(e.id), DbValue(e.rut), DbValue(e.apPaterno), DbValue(e.codigo), DbValue(e.idBanco),
          DbValue(e.tipoCta), DbValue(e.nroCta), DbValue(e.email), DbValue(e.noLibro ? 1 : 0),
          DbValue(e.rolPrivado ? 1 : 0)});
}

// The month's stored result with its net pay and cost centre.
inline void Resultado(int32_t id, int32_t liquido, int32_t idCCosto) {
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido, idCCosto) VALUES (1, ?, ?, ?, ?)",
         {DbValue(id), DbValue(kMes), DbValue(liquido), DbValue(idCCosto)});
}
// A salary row for the month, whose cost centre the advance list filters by.
inline void Sueldo(int32_t id, int32_t idCCosto) {
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, idCCosto) VALUES (?, ?, 1, ?)",
         {DbValue(kMes), DbValue(id), DbValue(idCCosto)});
}
inline void Anticipo(int32_t id, int32_t monto) {
    Exec("INSERT INTO Anticipos (idEmpl, AnoMes, Monto, idEmpresa) VALUES (?, ?, ?, 1)",
         {DbValue(id), DbValue(kMes), DbValue(monto)});
}

}  // namespace qsr::test::bancos
