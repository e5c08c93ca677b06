// Test company of the contribution files: March 2024 with round values (UF
// 37.000, UTM 65.000, minimum income 500.000), AFP Modelo (code 34) at
// 0,58 % commission and 1,49 % SIS, the Caja Los Andes (01), the mutual
// ACHS (01) and the COVID-19 insurer Consorcio (111), family allowance by
// bracket.  Workers are written straight into the stored tables (salary
// row, health row, month snapshot and month result) with the amounts each
// test states, so that the file's expected figures follow from the stored
// payslip alone.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "payroll/BaseDatosLiq.h"

namespace qsr::test {

// One worker of the month; what is not said takes the value of a plain
// AFP-and-Fonasa employee.
struct TrabajadorPrueba {
    // Written as idEmpl into each of the five rows Inserta makes, and used by Mov, Apv and the
    // Licencias rows to point back at the worker.
    int32_t id = 0;
    std::string rut;             // "11111111-1"
    std::string apPaterno, apMaterno, nombres;
    int32_t sexo = 0;
    int32_t nacional = 0;
    // Dates are day numbers of the kind Dia returns, and 0 is stored as it is; only fIngreso has a
    // substitute.
    int32_t fNacim = 0;
    int32_t fIngreso = 0;        // 0: 2 January 2020
    int32_t fTermino = 0;
    bool conAFP = true;          // AFP Modelo; otherwise no AFP (-2)
    int32_t regimen = 0;
    double porcRegAnt = 0;
    int32_t idExCajaReg = 0;
    // 0 stores NULL in idAFPRecSegCes rather than a zero id.
    int32_t idAFPRec = 0;        // collecting AFP of the unemployment insurance
    // Goes both into Empleados and into the month's IsapreEmp row, so the two never disagree.
    int32_t idIsapre = 1;        // 1 Fonasa
    // Stored as the IsapreEmp ValorUF with Valor 0 and TipoValor 2, so the plan amount reaches the
    // payslip only through this figure.
    double planUF = 0;
    // Empty stores NULL, not an empty text.
    std::string numContrato;
    bool patronal = false;
    bool segAccPat = false;
    // Written as the integer 1 or 0, whereas patronal and segAccPat go through DbValue::FromBool.
    bool rolPrivado = false;
    // Reaches EmplHist only; Empleados has no column for it.
    bool finiquit = false;
    bool afpFcs = false;
    int32_t idCCosto = 0;
    // Stored as TramoAsigFam; every bracket in SetUp spans incomes 0 to 9999999, so the amount
    // follows from this number and not from the salary.
    int32_t tramo = 0;
    int32_t nCargasFam = 0;
    double tasaIndemTE = 0;
    double ptPesado = 0;
    std::string cargo;
    // Columns of the month result (Resumen) and their values.
    std::map<std::string, double> resumen;
};

// Fixture for the contribution-file tests: SetUp loads the month's rates and institutions, then
// each test places workers with Inserta and adds movements and voluntary savings with Mov and Apv.
class EmpresaPrevired : public BaseDatosLiq {
protected:
    // Only SetUp's UF loop and ctx.empresa.AnoMes read this constant; the SQL texts below spell
    // 202403 literally, so both must change together.
    static constexpr int32_t kMes = 202403;

    void SetUp() override {
        // Called first so the company fields set below override whatever the base fixture leaves
        // in ctx.
        BaseDatosLiq::SetUp();
        ctx.empresa.Rut = 76123456;
        ctx.empresa.RazonSoc = "Comercial Ñandú Ltda.";
        ctx.empresa.AnoMes = kMes;
        // A day just after the month being filed.
        ctx.FechaDb = Dia(2024, 4, 2);
        ctx.usuario.RolPrivado = false;
        ctx.opciones.NoDescSisPat = false;
        // Ids are fetched by their Previred code instead of being fixed numbers, so the tests
        // depend only on the codes in the seeded tables.
        idAFP = Id("SELECT idAFP as N FROM AFP WHERE CodPrevired='34'");
        idHabitat = Id("SELECT idAFP as N FROM AFP WHERE CodPrevired='05'");
        idMutual = Id("SELECT idMutual as N FROM Mutual WHERE CodPrevired='01'");
        idLosAndes = Id("SELECT idCaja as N FROM Cajas WHERE CodPrevired='01'");
        idAraucana = Id("SELECT idCaja as N FROM Cajas WHERE CodPrevired='02'");
        // The code is compared as a number here, without the quotes the other lookups use.
        idConsorcio = Id("SELECT idCiaCovid as N FROM CiasCovid WHERE CodPrevired=111");
        // The month before kMes gets the same values, so any lookup of either month finds
        // identical figures.
        for (int32_t mes : {202402, kMes})
            Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + std::to_string(mes) +
                 ", 37000, 65000, 500000, 370000)");
        // Rates are fractions: 0.0058 is the 0,58 % commission and 0.0149 the 1,49 % SIS.
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idAFP) +
             ", 202403, 0.0058, 0.0058, 0.0149)");
        // The company month: mutual at 0.0093, Caja at 0.006, family allowance by bracket (1), SIS
        // range 2 and the COVID-19 insurer.
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, AsigFamPorTramo, "
             "RangoSIS, idCiaCovid) VALUES (1, 202403, " +
             std::to_string(idMutual) + ", 0.0093, " + std::to_string(idLosAndes) + ", 0.006, 1, 2, " +
             std::to_string(idConsorcio) + ")");
        // Indexed by bracket number; slot 0 is never read and bracket 4 pays 0, so a worker in
        // bracket 2 with two dependants is due 2 × 13.000.
        const int32_t montos[] = {0, 20000, 13000, 4000, 0};
        for (int t = 1; t <= 4; ++t)
            Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (202403, " +
                 std::to_string(t) + ", " + std::to_string(montos[t]) + ", 0, 9999999)");
        // The cost centre is created here and its generated id read back, because it is not known
        // in advance.
        Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES ('ADM', 1, 'Administración', -1)");
        idCCostoAdm = Id("SELECT idCCosto as N FROM CCostos WHERE CCosto='ADM'");
    }

    // Num's result is truncated to an integer id.
    int32_t Id(const std::string& sql) { return static_cast<int32_t>(Num(sql)); }

    // Writes five rows for one worker in a fixed order (Empleados, Sueldos, IsapreEmp, EmplHist,
    // Resumen), each checked by Run.
    void Inserta(const TrabajadorPrueba& t) {
        // Maps an empty text to NULL.
        const auto nulo = [](const std::string& s) { return s.empty() ? DbValue() : DbValue(s); };
        // The same AFP id (or -2) is written to Empleados, Sueldos and EmplHist.
        const int32_t afp = t.conAFP ? idAFP : -2;
        // Nombre is built as paternal, maternal and given names; with apMaterno "" the result is
        // "Soto  Ana", with two spaces, while ApMaterno itself is NULL.
        Run("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, Codigo, "
            "Cargo, FIngreso, FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, "
            "Nacional, Sexo, NoLibroRemu, Patronal, SegAccPat, ColMovFija, RolPrivado, PorcRegAnt, IdExCajaReg, "
            "idAFPRecSegCes, TasaIndemTE) VALUES (?, 1, ?, 'Sr.', ?, ?, ?, ?, ' ', ?, ?, ?, 1, 1, ?, ?, ?, 1, ?, 0, ?, ?, "
            "0, ?, ?, 0, ?, ?, ?, ?, ?)",
            {DbValue(t.id), DbValue(t.rut), DbValue(t.apPaterno + " " + t.apMaterno + " " + t.nombres),
             DbValue(t.nombres), DbValue(t.apPaterno), nulo(t.apMaterno), DbValue(t.cargo),
             DbValue(t.fIngreso ? t.fIngreso : Dia(2020, 1, 2)), DbValue(t.fTermino), DbValue(t.regimen),
             DbValue(afp), DbValue(t.idIsapre), DbValue(t.fNacim), DbValue(t.nacional), DbValue(t.sexo),
             DbValue::FromBool(t.patronal), DbValue::FromBool(t.segAccPat), DbValue(t.rolPrivado ? 1 : 0),
             DbValue(t.porcRegAnt), DbValue(t.idExCajaReg), t.idAFPRec ? DbValue(t.idAFPRec) : DbValue(),
             DbValue(t.tasaIndemTE)});
        // SueldoBase is the Resumen value "ImponPrev" (0 when absent) and every other earning is
        // 0, which keeps the salary row consistent with the stored result.
        Run("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, DiasNoTrab, "
            "AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, HorasSem, DiasSemana, "
            "TSueldo, MinAtrasos, NCargasFam, NCargasMat, NCargasInv, TramoAsigFam, AFP_FCS, PTPesado) VALUES "
            "(202403, ?, 1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, 30, 45, 5, 1, 0, ?, 0, 0, ?, ?, ?)",
            {DbValue(t.id), DbValue(Valor(t, "ImponPrev")), DbValue(afp), DbValue(t.idCCosto),
             DbValue(t.nCargasFam), DbValue(t.tramo), DbValue::FromBool(t.afpFcs), DbValue(t.ptPesado)});
        Run("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor, NumContrato) "
            "VALUES (202403, ?, 1, ?, ?, 0, 2, ?)",
            {DbValue(t.id), DbValue(t.idIsapre), DbValue(t.planUF), nulo(t.numContrato)});
        // FVersion 45000 matches the one written to Resumen below.
        Run("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, Regimen, PorcRegAnt, OptSegCes, Pensionado, "
            "Patronal, IdExCajaReg, idAFPSegCes, TipoPlazo, ColMovFija, Finiquit, FVersion, SegAccPat, SubTrabJoven, "
            "TasaIndemTE) VALUES (1, 202403, ?, ?, ?, ?, 1, 0, ?, ?, 0, 1, 0, ?, 45000, ?, 0, ?)",
            {DbValue(t.id), DbValue(afp), DbValue(t.regimen), DbValue(t.porcRegAnt), DbValue::FromBool(t.patronal),
             DbValue(t.idExCajaReg), DbValue::FromBool(t.finiquit), DbValue::FromBool(t.segAccPat),
             DbValue(t.tasaIndemTE)});
        // Resumen is built column by column from the map; std::map iterates in key order, and
        // cols, marcas and p grow together, so each placeholder lines up with its value.
        std::string cols = "idEmpresa, AnoMes, idEmpl, FVersion, Fecha, Regimen";
        std::string marcas = "1, 202403, ?, 45000, ?, ?";
        // The result is dated 31 March, the last day of kMes.
        DbParams p{DbValue(t.id), DbValue(Dia(2024, 3, 31)), DbValue(t.regimen)};
        for (const auto& [col, valor] : t.resumen) {
            cols += ", " + col;
            marcas += ", ?";
            p.emplace_back(valor);
        }
        // A key that is not a Resumen column makes the insert fail, which Run reports with the SQL
        // text.
        Run("INSERT INTO Resumen (" + cols + ") VALUES (" + marcas + ")", p);
    }

    // A missing column reads as 0, the same value a column left out of Resumen gets.
    static double Valor(const TrabajadorPrueba& t, const std::string& col) {
        const auto it = t.resumen.find(col);
        return it == t.resumen.end() ? 0 : it->second;
    }

    // hasta 0 stores NULL, which leaves the movement open; pagoAFC fills the Ley 21.227 payment
    // column.
    void Mov(int32_t idEmpl, int32_t tipo, int32_t desde, int32_t hasta, int32_t pagoAFC = 0) {
        Run("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa, PagoAFC21227) VALUES (?, "
            "202403, ?, ?, ?, 1, ?)",
            {DbValue(idEmpl), DbValue(tipo), DbValue(desde), hasta ? DbValue(hasta) : DbValue(), DbValue(pagoAFC)});
    }

    // The APV institution is found by code; pesos go to both ValorAPV and ValorAPVPs, depConv to
    // both agreed-deposit columns, and an empty contract becomes NULL.
    void Apv(int32_t idEmpl, const std::string& codApv, const std::string& contrato, int32_t forma, int32_t pesos,
             int32_t depConv = 0) {
        const int32_t idApv = Id("SELECT idAPV as N FROM NombresAPV WHERE CodPrevired='" + codApv + "'");
        Run("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idEmpresa, NumContrato, FormaPago, "
            "ValorAPVPs, idRegimen, TipoDepConv, ValorDepConv, ValorDepConvPs) VALUES (202403, ?, ?, 2, ?, 1, ?, ?, ?, "
            "2, 2, ?, ?)",
            {DbValue(idEmpl), DbValue(idApv), DbValue(pesos), contrato.empty() ? DbValue() : DbValue(contrato),
             DbValue(forma), DbValue(pesos), DbValue(depConv), DbValue(depConv)});
    }

    // ASSERT_GE returns only from Run, so a failed insert marks the test failed while the caller
    // carries on with its next statement.
    void Run(const std::string& sql, const DbParams& p) {
        ASSERT_GE(ExecSql(DbSession.Db, sql, p, false), 0) << sql << "\n" << DbSession.LastErrText;
    }

    // Zero until SetUp fills them from the seeded tables.
    int32_t idAFP = 0, idHabitat = 0, idMutual = 0, idLosAndes = 0, idAraucana = 0, idConsorcio = 0;
    int32_t idCCostoAdm = 0;
};

}  // namespace qsr::test
