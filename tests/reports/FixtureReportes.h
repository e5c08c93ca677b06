// Test data of the reports read from stored month results: a company of the
// fixture layout with named builders for its cost centres, employees,
// salary rows, month results, bonuses and re-liquidations, and the payroll
// book's fixture company of twelve employees worked by hand (see
// LibroRemuTest.cpp for the expected figures).
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "db/DbSession.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/EmpresaFixture.h"
#include "payroll/PayrollContext.h"
#include "reports/CertifSueldos.h"

namespace qsr::test {

// A month result as the calculation stores it; the defaults are the book
// fixture's standard employee: 1.000.000 base salary, nothing else earned,
// 11 % pension, 7 % health, 0,6 % unemployment insurance and 10.000 tax.
struct ResumenPrueba {
    // Every default fits one payslip: the tax base is taxable pay minus pension, health and
    // unemployment, 1.000.000 − 110.000 − 70.000 − 6.000 = 814.000, and the net pay is that base
    // minus the 10.000 tax, 804.000; when a test changes one amount it changes the dependent ones
    // with it.
    double base = 1'000'000;
    double tributable = 1'000'000;
    double noTributable = 0;
    double imponPrev = 1'000'000;
    double afp = 110'000;
    double isapre = 70'000;
    double segCes = 6'000;
    double impto = 10'000;
    double baseImpto = 814'000;
    double liquido = 804'000;
    // The three employer costs add up to 24.000 + 15.000 + 9.000 = 48.000 a month, which is 2,4 %,
    // 1,5 % and 0,9 % of the 1.000.000 pension base.
    double segCesEmpl = 24'000;  // the employer's part
    double sisEmpr = 15'000;
    double segAcc = 9'000;
    double diasTrab = 30;        // NaN: not stored
    double diasLiq = 30;
    double horasExt = 0;
    double gratif = 0;
    double moviliz = 0;
    double colac = 0;
    double anticipo = 0;
    double prestamo = 0;
    double apv = 0;
    double asigFam = 0;
    double cargasRetro = 0;
    double ccaf = 0;
    double cotSisEmpl = 0;
    double cuenta2 = 0;
    double tPesado = 0;
    double indemTE = 0;
    // These three integers are written with std::to_string, so they can never be NULL.
    int32_t regimen = 0;
    int32_t idCCosto = 0;
    int32_t fVersion = 45000;
};

// Opens a database of the combined layout, creates company 76543210 and copies it into the global
// EmpresaActual, so loaders that read the current company see this one with months January to
// March 2024.
class ReportesTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
        idEmp_ = Nueva(76543210, "Comercial Los Aromos Ltda.", 202403);
        // The loaders read these globals rather than idEmp_, so they must match the company that
        // Nueva just created.
        EmpresaActual.idEmpresa = idEmp_;
        EmpresaActual.Rut = 76543210;
        EmpresaActual.RazonSoc = "Comercial Los Aromos Ltda.";
        EmpresaActual.AnoMes = 202403;
        EmpresaActual.MinAnoMes = 202401;
        EmpresaActual.MaxAnoMes = 202403;
        // Reset here and again in TearDown, so view options set by one test never reach the next.
        OpcVer = OpcVerRecord{};
    }
    void TearDown() override {
        OpcVer = OpcVerRecord{};
        EmpresaTest::TearDown();
    }

    std::string E() const { return std::to_string(idEmp_); }
    // NaN becomes SQL NULL; any other value goes through std::to_string in fixed notation with six
    // decimals, e.g. 1000000 gives "1000000.000000".
    static std::string N(double v) {
        if (std::isnan(v)) return "NULL";
        std::string s = std::to_string(v);
        return s;
    }
    // Takes the column's maximum rather than the row just inserted, so it returns the new id only
    // while ids grow with each insert.
    int32_t UltimoId(const std::string& campo, const std::string& tabla) {
        return static_cast<int32_t>(Num("SELECT Max(" + campo + ") as N FROM " + tabla));
    }

    // One worker's year in the salary certificate, as its window loads it.
    static void CertificadoDelAno(int32_t idEmpl, int32_t ano, GridModel& grid, GridModel& tot) {
        // Starts with all thirteen flags false; LoadCertif receives them by reference.
        std::array<bool, 13> avisados{};
        SelCertif s;
        s.ano = ano;
        // The selection names this one employee, so the grid holds only that worker's months.
        s.idEmplLista = idEmpl;
        IniGridCertif(grid, tot);
        LoadCertif(Payroll(), DbSession.Db, s, grid, tot, avisados);
    }

    int32_t CCosto(const std::string& codigo, const std::string& descrip) {
        Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + E() + ", '" + codigo + "', '" +
             descrip + "', -1)");
        return UltimoId("idCCosto", "CCostos");
    }

    // The builders fill this by brace order (paterno, materno, nombres, rut, rolPrivado, noLibro),
    // so reordering the fields changes what every call means.
    struct EmpleadoPrueba {
        std::string paterno, materno, nombres;
        int32_t rut = 0;
        bool rolPrivado = false;
        bool noLibro = false;
        int32_t fTermino = 0;
        std::string cargo = "Administrativo";
        int32_t fDesdeSindic = 0;
    };
    // Stores the RUT as digits plus "-0", hires everyone on 2020-01-01 as active, writes the
    // private roll as 1 and the book exclusion as -1, and returns the new idEmpl.
    int32_t Empleado(const EmpleadoPrueba& e) {
        Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Cargo, FIngreso,"
             " FTermino, Activo, Regimen, RolPrivado, NoLibroRemu, FDesdeSindic) VALUES (" +
             E() + ", '" + std::to_string(e.rut) + "-0', ' ', '" + e.nombres + "', '" + e.paterno + "', '" +
             e.materno + "', '" + e.cargo + "', " + std::to_string(Dia(2020, 1, 1)) + ", " +
             std::to_string(e.fTermino) + ", 1, 0, " + (e.rolPrivado ? "1" : "0") + ", " +
             (e.noLibro ? "-1" : "0") + ", " + std::to_string(e.fDesdeSindic) + ")");
        return UltimoId("idEmpl", "Empleados");
    }

    // Salary type 1 on 30 monthly days; the base goes through N, so NaN stores NULL.
    void Sueldo(int32_t idEmpl, int32_t anoMes, int32_t idCCosto, double base = 1'000'000) {
        Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idCCosto, TSueldo, DiasMensuales)"
             " VALUES (" + E() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + N(base) +
             ", " + std::to_string(idCCosto) + ", 1, 30)");
    }

    // The column list and the value list must stay in the same order; both overtime columns after
    // HorasExt, and ValNoTrab, DescAtraso, RebZona and DepConv, are always written as 0.
    void Resumen(int32_t idEmpl, int32_t anoMes, const ResumenPrueba& r) {
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotTribut, TotNoTribut, ImponPrev, AFP,"
             " Isapre, SegCes, Impto, BImponImpUnic, Liquido, SegCesEmpl, CotSisEmpr, SegAcc, DiasTrabLib,"
             " DiasTrabLiq, HorasExt, HorasExt100, OtrasHrsExt, Gratif, Moviliz, Colac, Anticipo, Prestamo, APV,"
             " AsigFamiliar, CargasRetro, CCAF, CotSisEmpl, AFPCuenta2, CotTPesado, IndemTE, Regimen, idCCosto,"
             " FVersion, ValNoTrab, DescAtraso, RebZona, DepConv) VALUES (" +
             E() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", " + N(r.base) + ", " +
             N(r.tributable) + ", " + N(r.noTributable) + ", " + N(r.imponPrev) + ", " + N(r.afp) + ", " +
             N(r.isapre) + ", " + N(r.segCes) + ", " + N(r.impto) + ", " + N(r.baseImpto) + ", " + N(r.liquido) +
             ", " + N(r.segCesEmpl) + ", " + N(r.sisEmpr) + ", " + N(r.segAcc) + ", " + N(r.diasTrab) + ", " +
             N(r.diasLiq) + ", " + N(r.horasExt) + ", 0, 0, " + N(r.gratif) + ", " + N(r.moviliz) + ", " +
             N(r.colac) + ", " + N(r.anticipo) + ", " + N(r.prestamo) + ", " + N(r.apv) + ", " + N(r.asigFam) +
             ", " + N(r.cargasRetro) + ", " + N(r.ccaf) + ", " + N(r.cotSisEmpl) + ", " + N(r.cuenta2) + ", " +
             N(r.tPesado) + ", " + N(r.indemTE) + ", " + std::to_string(r.regimen) + ", " +
             std::to_string(r.idCCosto) + ", " + std::to_string(r.fVersion) + ", 0, 0, 0, 0)");
    }

    // clase is stored in the Imponible column; every bonus is written with SemCorrida -1 and with
    // Gratif and HExtra 0.
    void Bono(int32_t idEmpl, int32_t anoMes, const std::string& descrip, int32_t clase, int32_t tipoValor,
              double monto, double valor, int32_t bInverso = 0, int32_t proporc = 0) {
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Imponible, TipoValor, Monto, Valor, SemCorrida,"
             " Gratif, HExtra, Proporc, bInverso) VALUES (" +
             E() + ", " + std::to_string(idEmpl) + ", " + std::to_string(anoMes) + ", '" + descrip + "', " +
             std::to_string(clase) + ", " + std::to_string(tipoValor) + ", " + N(monto) + ", " + N(valor) +
             ", -1, 0, 0, " + std::to_string(proporc) + ", " + std::to_string(bInverso) + ")");
    }

    // A re-liquidation paid in pagoMes of the employee's month mes.
    struct ReliqPrueba {
        // Filled by brace order; LibroFixture passes {1.100.000, 121.000, 77.000, 15.000, 895.400,
        // 0, 6.600}, where 895.400 = 1.100.000 − 121.000 − 77.000 − 6.600.
        double totTrib = 0, afp = 0, salud = 0, impto = 0, baseImpto = 0, rebZona = 0, segCesEmpl = 0;
    };
    // The header row has to go in first: the detail row is keyed by its new IdReliq. The header
    // carries the paying month and the detail carries the month re-liquidated.
    void Reliquidacion(int32_t idEmpl, int32_t pagoMes, int32_t mes, const ReliqPrueba& d) {
        Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, Monto) VALUES (" + std::to_string(idEmpl) +
             ", " + E() + ", " + std::to_string(pagoMes) + ", 0)");
        const int32_t idReliq = UltimoId("IdReliq", "Reliquidacion");
        Exec("INSERT INTO DetReliq (idReliq, idEmpresa, AnoMes, idEmpl, TotTrib, Afp, Salud, Impto, BaseImpto,"
             " RebZona, SegCesEmpl) VALUES (" +
             std::to_string(idReliq) + ", " + E() + ", " + std::to_string(mes) + ", " + std::to_string(idEmpl) +
             ", " + N(d.totTrib) + ", " + N(d.afp) + ", " + N(d.salud) + ", " + N(d.impto) + ", " +
             N(d.baseImpto) + ", " + N(d.rebZona) + ", " + N(d.segCesEmpl) + ")");
    }

    int32_t idEmp_ = 0;
};

// The payroll book's company: two cost centres, nine employees in the book
// in March 2024, one more on the private roll, one kept out of the book and
// one whose salary row has no month result; January and February results
// for the annual summary, with a re-liquidation of February.
class LibroFixture : public ReportesTest {
protected:
    // Builds the book's company and, at the end, a user without the private roll, so that Krause's
    // row is hidden from the reports.
    void SetUp() override {
        ReportesTest::SetUp();
        adm_ = CCosto("ADM", "Administración");
        ope_ = CCosto("OPE", "Operaciones");
        // Creates the employee and a March salary row in centre cc and, unless resultado is false,
        // a March result; it returns the new id.
        auto alta = [this](const char* pat, const char* mat, const char* nom, int32_t rut, int32_t cc,
                           const ResumenPrueba& r, bool resultado = true, bool privado = false, bool noLibro = false) {
            const int32_t id = Empleado({pat, mat, nom, rut, privado, noLibro});
            Sueldo(id, kMarzo, cc);
            // A copy, so the centre given here overrides whatever r carries and the shared default
            // s stays unchanged.
            ResumenPrueba con = r;
            con.idCCosto = cc;
            if (resultado) Resumen(id, kMarzo, con);
            return id;
        };
        const ResumenPrueba s;
        araya_ = alta("ARAYA", "SOTO", "ANA", 11111111, adm_, s);
        ResumenPrueba bravo;
        // Base 1.000.000 plus the 50.000 production bonus is taxable; the non-taxable 130.000 is
        // 40.000 + 60.000 + 30.000 tools. The pension amounts are 11 %, 7 % and 0,6 % of
        // 1.030.000, the tax base is 1.050.000 − 113.300 − 72.100 − 6.180 = 858.420, and the net
        // pay is 1.180.000 − 191.580 − 12.000 = 976.420.
        bravo.tributable = 1'050'000;
        bravo.noTributable = 130'000;
        bravo.moviliz = 40'000;
        bravo.colac = 60'000;
        bravo.imponPrev = 1'030'000;
        bravo.afp = 113'300;
        bravo.isapre = 72'100;
        bravo.segCes = 6'180;
        bravo.impto = 12'000;
        bravo.baseImpto = 858'420;
        bravo.liquido = 976'420;
        // The employer's 2,4 %, 1,5 % and 0,9 %, also of 1.030.000.
        bravo.segCesEmpl = 24'720;
        bravo.sisEmpr = 15'450;
        bravo.segAcc = 9'270;
        bravo_ = alta("BRAVO", "LAGOS", "BRUNO", 22222222, ope_, bravo);
        Bono(bravo_, kMarzo, "Bono Producción", 3, 2, 50'000, 50'000);
        Bono(bravo_, kMarzo, "Bono Herramientas", 4, 2, 30'000, 30'000);
        castro_ = alta("CASTRO", "DÍAZ", "CARLA", 33333333, adm_, s);
        ResumenPrueba diaz;
        // Regimen 1 with a 12 % pension, so the net pay drops by 10.000 to 794.000.
        diaz.regimen = 1;
        diaz.afp = 120'000;
        diaz.liquido = 794'000;
        diaz_ = alta("DÍAZ", "FUENTES", "DIEGO", 44444444, ope_, diaz);
        ResumenPrueba espinoza;
        // 1.000.000 + 50.000 overtime + 100.000 bonus gives 1.150.000; 11 %, 7 % and 0,6 % of it
        // come to 213.900, leaving a base of 936.100 and, after 20.000 tax, 916.100.
        espinoza.horasExt = 50'000;
        espinoza.gratif = 100'000;
        espinoza.tributable = 1'150'000;
        espinoza.imponPrev = 1'150'000;
        espinoza.afp = 126'500;
        espinoza.isapre = 80'500;
        espinoza.segCes = 6'900;
        espinoza.impto = 20'000;
        espinoza.baseImpto = 936'100;
        espinoza.liquido = 916'100;
        espinoza.segCesEmpl = 27'600;
        espinoza.sisEmpr = 17'250;
        espinoza.segAcc = 10'350;
        espinoza_ = alta("ESPINOZA", "GÓMEZ", "ELENA", 55555555, ope_, espinoza);
        ResumenPrueba fuentes;
        // 804.000 − 200.000 − 50.000 = 554.000.
        fuentes.anticipo = 200'000;
        fuentes.prestamo = 50'000;
        fuentes.liquido = 554'000;
        fuentes_ = alta("FUENTES", "HERRERA", "FELIPE", 66666666, adm_, fuentes);
        ResumenPrueba gomez;
        // Stores DiasTrabLib as NULL.
        gomez.diasTrab = std::numeric_limits<double>::quiet_NaN();
        gomez_ = alta("GÓMEZ", "IBÁÑEZ", "GLORIA", 77777777, ope_, gomez);
        ResumenPrueba herrera;
        // 804.000 − 50.000 APV + 20.000 family allowance = 774.000.
        herrera.apv = 50'000;
        herrera.asigFam = 20'000;
        herrera.liquido = 774'000;
        herrera_ = alta("HERRERA", "JARA", "HUGO", 88888888, adm_, herrera);
        ResumenPrueba ibanez;
        ibanez.liquido = 774'000;  // 30.000 of other deductions
        ibanez_ = alta("IBÁÑEZ", "KAST", "IRENE", 99999999, ope_, ibanez);
        // A salary row but no March result.
        jara_ = alta("JARA", "LEÓN", "JORGE", 12345678, adm_, s, false);
        // The sixth argument puts Krause on the private roll; the ninth (last) argument keeps León
        // out of the book.
        krause_ = alta("KRAUSE", "MUÑOZ", "KAREN", 10000000, adm_, s, true, true);
        leon_ = alta("LEÓN", "NÚÑEZ", "LUIS", 13000000, ope_, s, true, false, true);

        // January and February for the annual summary: Araya and Castro both
        // months; Espinoza in February in the other cost centre.
        for (int32_t mes : {kEnero, kFebrero}) {
            // Default amounts, all in the administration centre.
            ResumenPrueba m;
            m.idCCosto = adm_;
            for (int32_t id : {araya_, castro_}) {
                Sueldo(id, mes, adm_);
                Resumen(id, mes, m);
            }
        }
        // Her February rows go to administration although her March is in operations, so the
        // annual summary splits her over two centres.
        Sueldo(espinoza_, kFebrero, adm_);
        ResumenPrueba feb;
        feb.idCCosto = adm_;
        Resumen(espinoza_, kFebrero, feb);
        // Castro's February re-liquidated (paid in March).
        Reliquidacion(castro_, kMarzo, kFebrero,
                      {1'100'000, 121'000, 77'000, 15'000, 895'400, 0, 6'600});
        // A user who does not see the private roll.
        Payroll().usuario.RolPrivado = false;
    }

    // kMarzo equals EmpresaActual.AnoMes, the company's current month.
    static constexpr int32_t kEnero = 202401;
    static constexpr int32_t kFebrero = 202402;
    static constexpr int32_t kMarzo = 202403;
    int32_t adm_ = 0, ope_ = 0;
    int32_t araya_ = 0, bravo_ = 0, castro_ = 0, diaz_ = 0, espinoza_ = 0, fuentes_ = 0, gomez_ = 0, herrera_ = 0,
            ibanez_ = 0, jara_ = 0, krause_ = 0, leon_ = 0;
};

}  // namespace qsr::test
