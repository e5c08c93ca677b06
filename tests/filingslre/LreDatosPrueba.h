// Test data of the electronic payroll book: a new combined database in a
// temporary folder and a company in April 2024 with the round legal values
// of the payroll tests (UF 37.000, UTM 65.000, minimum income 460.000),
// AFP Modelo at 0,58 % commission with SIS 1,49 % paid by the employer, an
// accident rate of 0,93 %, no Caja, and monthly-paid employees hired on
// 2 January 2020 in Fonasa, with unemployment insurance on an indefinite
// contract, working-day type 101.  Worked by hand for a base of 1.000.000:
//   AFP 10,58 % = 105.800, Fonasa 7 % = 70.000, unemployment 0,6 % = 6.000
//   (employer 2,4 % = 24.000), SIS 14.900, accident 9.300; deductions
//   181.800; tax base 818.200, below 13,5 UTM (877.500): no tax; net 818.200.
// and for a base of 800.000: AFP 84.640, Fonasa 56.000, unemployment 4.800
//   (employer 19.200), SIS 11.920, accident 7.440; deductions 145.440, tax
//   base and net 654.560, no tax.
// The company's tables carry the directorate codes the tests expect: AFP
// Modelo 34, the month's mutual 1, Santiago (13101) 13101 in region 13.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Clock.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/CalcMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"
#include "support/pg/TestServer.h"

namespace qsr::test::lre {

inline constexpr int32_t kMes = 202404;
inline constexpr int32_t kCodAFP = 34;
inline constexpr int32_t kCodMutual = 1;
inline constexpr int32_t kComuna = 13101;
inline constexpr int32_t kRegion = 13;
inline constexpr int32_t kJornada = 101;

inline int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

// A statement of the test data; a failure fails the test.
inline void Exec(const std::string& sql, const DbParams& p = {}) {
    ASSERT_GE(ExecSql(DbSession.Db, sql, p, false), 0) << sql << "\n" << DbSession.LastErrText;
}
inline double Num(const std::string& sql) { return LeeNumero(sql, "N"); }

// The test server's database of the test under way, in the server pass.
inline std::unique_ptr<ServerDb>& ServidorLre() {
    static std::unique_ptr<ServerDb> servidor;
    return servidor;
}

// A new combined database at path as the session's database; in the
// server pass a fresh database of the test server instead.
inline void AbreBase(const std::string& path) {
    if (OnServer()) {
        ServidorLre() = std::make_unique<ServerDb>();
        DbOpenOptions opt;
        opt.connect = ServidorLre()->Connect();
        DbSession.Db = OpenDatabase("", opt);
        DbSession.Dialect = kDialectServer;
        NewServerDatabase(DbSession.Db, "clave");
        return;
    }
    NewCommonDatabase(path, DbLayout::Combined, "clave");
    DbSession.Db = OpenDatabase(path);
}
inline void CierraBase() {
    if (DbSession.Db) DbSession.Db->Close();
    DbSession.Db.reset();
    if (ServidorLre()) DbSession.Dialect = kDialectSqlite;
    ServidorLre().reset();
}

inline int32_t IdAFP() { return static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'")); }

// Company 1 with the RUT, opened in the context in April 2024, the month's
// values and the directorate codes of its tables.
inline void Empresa(PayrollContext& ctx, int32_t rut) {
    Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, ?, 'Comercial Ñandú Ltda.', ?)",
         {DbValue(std::to_string(rut)), DbValue(kMes)});
    ctx.empresa.idEmpresa = 1;
    ctx.empresa.Rut = rut;
    ctx.empresa.RazonSoc = "Comercial Ñandú Ltda.";
    ctx.empresa.AnoMes = kMes;
    ctx.empresa.CodComuna = kComuna;
    ctx.empresa.CodRegion = kRegion;
    ctx.FechaDb = Dia(2024, 5, 2);
    const int32_t idMutual = static_cast<int32_t>(Num("SELECT idMutual as N FROM Mutual WHERE CodPrevired='01'"));
    Exec("UPDATE AFP SET CodDT=? WHERE idAFP=?", {DbValue(kCodAFP), DbValue(IdAFP())});
    Exec("UPDATE Mutual SET CodDT=? WHERE idMutual=?", {DbValue(kCodMutual), DbValue(idMutual)});
    Exec("UPDATE Comunas SET CodDT=? WHERE CodComuna=?", {DbValue(kComuna), DbValue(kComuna)});
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37000, 65000, 460000, 343000)",
         {DbValue(kMes)});
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS) VALUES (1, ?, ?, "
         "0.0093, 0, 0, 2)",
         {DbValue(kMes), DbValue(idMutual)});
    Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (?, ?, 0.0058, 0.0058, 0.0149)",
         {DbValue(IdAFP()), DbValue(kMes)});
    UpdImpuestos(kMes, 65000);
}

// An employee of company 1 with the month's salary row and Fonasa row.
inline void Empleado(int32_t id, const std::string& rut, const std::string& nombre, double base = 1000000) {
    Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
         "Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, NoLibroRemu, "
         "Patronal, SegAccPat, ColMovFija, TipoJorn, Cargo) VALUES (?, 1, ?, 'Sr.', ?, 'JUAN', 'PEREZ', 'SOTO', ?, 1, "
         "1, 0, ?, 1, 1, ?, 0, 0, 0, 0, 0, 0, 0, ?, 'Vendedor')",
         {DbValue(id), DbValue(rut), DbValue(nombre), DbValue(Dia(2020, 1, 2)), DbValue(IdAFP()),
          DbValue(Dia(1985, 6, 10)), DbValue(kJornada)});
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, DiasNoTrab, "
         "AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, HorasSem, DiasSemana, "
         "TSueldo, MinAtrasos) VALUES (?, ?, 1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 30, 45, 5, 1, 0)",
         {DbValue(kMes), DbValue(id), DbValue(base), DbValue(IdAFP())});
    Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (?, ?, 1, 1, "
         "0, 0, 2)",
         {DbValue(kMes), DbValue(id)});
}

// Computes and stores the employee's payslip of the month.
inline void Calcula(PayrollContext& ctx, int32_t id) {
    RegLiquidacion liq;
    liq.idEmpl = id;
    liq.AnoMes = kMes;
    ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir")) << "empleado " << id;
}

}  // namespace qsr::test::lre
