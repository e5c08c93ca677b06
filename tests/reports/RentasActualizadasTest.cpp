// Yearly incomes updated by factor and the DJ 1887 file.  The expected
// figures are worked by hand in the comments: net income = taxable total -
// (health up to 7 % of the pension cap + pension + voluntary savings of
// regime 2 up to 50 UF + heavy work); an updated amount is each month's
// amount times that month's factor, rounded to the peso.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/Rut.h"
#include "db/DbSession.h"
#include "reports/FixtureReportes.h"
#include "reports/RentasActualizadas.h"
#include "support/db/OtroMientrasCaja.h"
#include "support/pg/RelevoPg.h"
#include "support/pg/TestServer.h"
#include "support/TestSupport.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

constexpr int32_t kEne = 202101, kFeb = 202102, kMar = 202103;

class RentasActTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        // UF of 30.000 every month: the health cap is 7 % of 81,7 UF in
        // January (171.570) and of 81,6 UF from February (171.360); the APV
        // cap is 50 UF (1.500.000).  Factors: January 1,02, February 1,01,
        // March missing (0: 1 is assumed), the rest 1.
        Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202101 AND 202112");
        for (int32_t m = 1; m <= 12; ++m) {
            const std::string f = m == 1 ? "1.02" : m == 2 ? "1.01" : m == 3 ? "0" : "1";
            Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202100 + m) + ", 30000, " +
                 f + ")");
        }
    }

    // An employee with its RUT number (stored without check digit) and an
    // employee code.
    int32_t Emp(const char* pat, const char* nom, const std::string& rut, const std::string& codigo) {
        const int32_t id = Empleado({pat, "SOTO", nom, 1});
        Exec("UPDATE Empleados SET Rut='" + rut + "', Codigo='" + codigo + "', TipoTrab=0, SinImpto=0 WHERE idEmpl=" +
             std::to_string(id));
        return id;
    }
    // A month result with its salary row (45 weekly hours, no greater
    // withholding) and 30 days worked.
    void Mes(int32_t id, int32_t anoMes, const ResumenPrueba& r = ResumenPrueba{}) {
        Sueldo(id, anoMes, 0);
        Exec("UPDATE Sueldos SET HorasSem=45, MayorRet=0 WHERE idEmpl=" + std::to_string(id) +
             " AND AnoMes=" + std::to_string(anoMes));
        Resumen(id, anoMes, r);
        SetR(id, anoMes, "DiasTrab=30");
    }
    void SetR(int32_t id, int32_t anoMes, const std::string& campos) {
        Exec("UPDATE Resumen SET " + campos + " WHERE idEmpl=" + std::to_string(id) +
             " AND AnoMes=" + std::to_string(anoMes));
    }
    void SetS(int32_t id, int32_t anoMes, const std::string& campos) {
        Exec("UPDATE Sueldos SET " + campos + " WHERE idEmpl=" + std::to_string(id) +
             " AND AnoMes=" + std::to_string(anoMes));
    }

    // The four workers of the year.
    void CuatroTrabajadores() {
        // Araya: re-hired under a second code (January, then February and
        // March), 814.000 of net income a month.
        arayaA_ = Emp("ARAYA", "ANA", "11111111", "1");
        arayaB_ = Emp("ARAYA", "ANA", "11111111", "2");
        Mes(arayaA_, kEne);
        Mes(arayaB_, kFeb);
        Mes(arayaB_, kMar);

        // Bravo: tax exempt.  January: 10.000 non-taxable and retroactive
        // family allowance of a payslip before 15 October 2020 (not added);
        // February: 50.000 non-taxable plus 20.000 family allowance.
        bravo_ = Emp("BRAVO", "BRUNO", "22222222", " ");
        Exec("UPDATE Empleados SET SinImpto=-1 WHERE idEmpl=" + std::to_string(bravo_));
        ResumenPrueba b1;
        b1.impto = 0;
        b1.noTributable = 10'000;
        b1.cargasRetro = 5'000;
        b1.fVersion = 44000;
        Mes(bravo_, kEne, b1);
        ResumenPrueba b2;
        b2.impto = 0;
        b2.noTributable = 50'000;
        b2.asigFam = 20'000;
        Mes(bravo_, kFeb, b2);
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, nDias) VALUES (" + E() + ", " +
             std::to_string(bravo_) + ", 202101, 2), (" + E() + ", " + std::to_string(bravo_) + ", 202102, 1)");

        // Castro: agricultural at 30 hours; January with zone rebate, 3 %
        // withholding and greater withholding; February on leave with no
        // pay (two movements of the month: 13 and 15); March ordinary.
        castro_ = Emp("CASTRO", "CARLA", "33333333", " ");
        Exec("UPDATE Empleados SET TipoTrab=1 WHERE idEmpl=" + std::to_string(castro_));
        Mes(castro_, kEne);
        SetR(castro_, kEne, "RebZona=12000, Retenc3P=30000");
        SetS(castro_, kEne, "HorasSem=30, MayorRet=5000");
        ResumenPrueba c2;
        c2.tributable = 0;
        c2.imponPrev = 0;
        c2.afp = 0;
        c2.isapre = 0;
        c2.segCes = 0;
        c2.impto = 0;
        c2.baseImpto = 0;
        Mes(castro_, kFeb, c2);
        SetR(castro_, kFeb, "DiasTrab=0, DiasLic=30");
        SetS(castro_, kFeb, "HorasSem=30");
        Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov) VALUES (" + E() + ", " +
             std::to_string(castro_) + ", 202102, 13), (" + E() + ", " + std::to_string(castro_) + ", 202102, 15)");
        Mes(castro_, kMar);
        SetS(castro_, kMar, "HorasSem=30");

        // Duarte: January with health above the cap and regime-2 APV above
        // 50 UF (a regime-1 deposit beside it); February re-liquidated and
        // paid in February itself.
        duarte_ = Emp("DUARTE", "DIEGO", "10000013", " ");
        ResumenPrueba d1;
        d1.tributable = 3'000'000;
        d1.imponPrev = 3'000'000;
        d1.afp = 330'000;
        d1.segCes = 18'000;
        d1.isapre = 200'000;
        d1.apv = 1'700'000;
        d1.impto = 50'000;
        Mes(duarte_, kEne, d1);
        const std::string d = std::to_string(duarte_);
        Exec("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, ValorAPVPs, idRegimen) VALUES (" + E() + ", " + d +
             ", 202101, 1400000, 2), (" + E() + ", " + d + ", 202101, 200000, 2), (" + E() + ", " + d +
             ", 202101, 100000, 1)");
        ResumenPrueba d2;
        d2.noTributable = 200'000;
        Mes(duarte_, kFeb, d2);
        ReliqPrueba rel;
        rel.totTrib = 1'200'000;
        rel.afp = 132'000;
        rel.salud = 84'000;
        rel.impto = 15'000;
        rel.baseImpto = 984'000;
        rel.segCesEmpl = 7'200;
        Reliquidacion(duarte_, kFeb, kFeb, rel);
        Exec("UPDATE DetReliq SET ImponPrev=1200000 WHERE idEmpl=" + d);
        Exec("UPDATE Reliquidacion SET Monto=150000 WHERE IdEmpl=" + d);
    }

    ResultadoRentasAct Carga(bool agrupar, int32_t ano = 2021) {
        SelRentasAct sel;
        sel.ano = ano;
        sel.agruparRut = agrupar;
        ResultadoRentasAct res = LoadRentasAct(Payroll(), DbSession.Db, sel);
        IniGridRentasAct(grid, gridTot);
        LlenaGridRentasAct(res, grid, gridTot);
        return res;
    }
    int32_t Fila(const std::string& rut) const {
        for (int32_t r = kRaFilasFijas; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, kRaRut) == rut) return r;
        return -1;
    }
    std::string Avisos() const {
        std::string s;
        for (const auto& x : Sink().shown) s += x.text + "\n";
        return s;
    }

    int32_t arayaA_ = 0, arayaB_ = 0, bravo_ = 0, castro_ = 0, duarte_ = 0;
    GridModel grid, gridTot;
};

// The cells of every worker and the totals, worked by hand.
//   Araya: 814.000 a month; updated 830.280 + 822.140 + 814.000.
//   Bravo: 814.000 in January and February, all of it exempt (the tax base
//     814.000 a month, updated 830.280 + 822.140) and none net taxable
//     income; non-taxable 10.000 + (50.000 + 20.000) = 80.000, updated
//     10.200 + 70.700 = 80.900.
//   Castro: 814.000 in January and March, 0 in February (leave: the
//     employer's 48.000 counted as leave and suspension total, once).
//   Duarte: January 3.000.000 - (171.570 + 348.000 + 1.500.000) = 980.430,
//     updated 1.000.038,6 -> 1.000.039; February re-liquidated 1.200.000 -
//     (84.000 + 132.000 + 7.200) = 976.800, updated 986.568; non-taxable
//     200.000 - the 150.000 paid by the re-liquidation = 50.000.
TEST_F(RentasActTest, CeldasYTotalesDelAnoConYSinAgruparRut) {
    CuatroTrabajadores();
    for (bool agrupar : {false, true}) {
        SCOPED_TRACE(agrupar ? "agrupando RUT" : "sin agrupar");
        Sink().Clear();
        const ResultadoRentasAct res = Carga(agrupar);
        ASSERT_EQ(res.filas.size(), 4u) << "the re-hired worker has one row";
        struct Celda {
            const char* rut;
            int32_t col;
            const char* texto;
        };
        const std::vector<Celda> celdas = {
            {"11.111.111-1", kRaNetaAnual, "2.442.000"}, {"11.111.111-1", kRaNetaAct, "2.466.420"},
            {"11.111.111-1", kRaImptoAnual, "30.000"},   {"11.111.111-1", kRaImptoAct, "30.300"},
            {"11.111.111-1", kRaImpPrev, "3.000.000"},   {"11.111.111-1", kRaImpPrevAct, "3.030.000"},
            {"11.111.111-1", kRaCotiz, "558.000"},       {"11.111.111-1", kRaAportes, "144.000"},
            {"11.111.111-1", kRaLicSusp, "0"},           {"11.111.111-1", kRaExenta, ""},
            {"11.111.111-1", kRaMarca1, "C"},            {"11.111.111-1", kRaMarca1 + 2, "C"},
            {"11.111.111-1", kRaMarca1 + 3, ""},         {"11.111.111-1", kRaNetaMes1 + 2, "814.000"},
            {"11.111.111-1", kRaNetaMes1 + 3, ""},       {"11.111.111-1", kRaDiasLib, ""},
            {"22.222.222-2", kRaExenta, "1.628.000"},    {"22.222.222-2", kRaExentaAct, "1.652.420"},
            {"22.222.222-2", kRaImptoAnual, "0"},        {"22.222.222-2", kRaNoGrav, "80.000"},
            {"22.222.222-2", kRaNoGravAct, "80.900"},    {"22.222.222-2", kRaDiasLib, "3"},
            {"22.222.222-2", kRaNetaAct, "0"},   {"33.333.333-3", kRaNetaAnual, "1.628.000"},
            {"33.333.333-3", kRaNetaAct, "1.644.280"},   {"33.333.333-3", kRaMayRet, "5.000"},
            {"33.333.333-3", kRaMayRetAct, "5.100"},     {"33.333.333-3", kRaRebZona, "12.000"},
            {"33.333.333-3", kRaRebZonaAct, "12.240"},   {"33.333.333-3", kRaRet3, "30.000"},
            {"33.333.333-3", kRaRet3Act, "30.600"},      {"33.333.333-3", kRaCotiz, "372.000"},
            {"33.333.333-3", kRaAportes, "144.000"},     {"33.333.333-3", kRaLicSusp, "48.000"},
            {"33.333.333-3", kRaImptoAct, "20.200"},     {"33.333.333-3", kRaMarca1, "B"},
            {"33.333.333-3", kRaMarca1 + 1, ""},         {"33.333.333-3", kRaMarca1 + 2, "B"},
            {"33.333.333-3", kRaNetaMes1 + 1, "0"},      {"10.000.013-K", kRaNetaAnual, "1.957.230"},
            {"10.000.013-K", kRaNetaAct, "1.986.607"},   {"10.000.013-K", kRaImptoAnual, "65.000"},
            {"10.000.013-K", kRaImptoAct, "66.150"},     {"10.000.013-K", kRaImpPrev, "4.200.000"},
            {"10.000.013-K", kRaImpPrevAct, "4.272.000"}, {"10.000.013-K", kRaCotiz, "2.242.770"},
            {"10.000.013-K", kRaNoGrav, "50.000"},       {"10.000.013-K", kRaNoGravAct, "50.500"},
            {"10.000.013-K", kRaNetaMes1, "980.430"},    {"10.000.013-K", kRaNetaMes1 + 1, "976.800"},
            {"10.000.013-K", kRaMarca1 + 1, "C"},
        };
        for (const Celda& c : celdas) {
            const int32_t r = Fila(c.rut);
            ASSERT_GE(r, 0) << c.rut;
            EXPECT_EQ(grid.TextMatrix(r, c.col), c.texto) << c.rut << " column " << c.col;
        }
        // Rows in name order; the row keeps the code that opened it.
        EXPECT_EQ(Fila("11.111.111-1"), kRaFilasFijas);
        EXPECT_EQ(Fila("10.000.013-K"), kRaFilasFijas + 3);
        EXPECT_EQ(grid.TextMatrix(kRaFilasFijas, kRaId), std::to_string(arayaA_));
        EXPECT_EQ(res.filas[3].rentaNetaMes[1], 980'430);
        EXPECT_EQ(res.filas[2].rentaNetaMes[2], 0);

        EXPECT_EQ(gridTot.TextMatrix(0, kRaNombre), "TOTAL (4)");
        EXPECT_EQ(gridTot.TextMatrix(0, kRaNetaAnual), "6.027.230");
        EXPECT_EQ(gridTot.TextMatrix(0, kRaNetaAct), "6.097.307");
        EXPECT_EQ(gridTot.TextMatrix(0, kRaNetaMes1), "2.608.430");
        EXPECT_EQ(gridTot.TextMatrix(0, kRaNetaMes1 + 1), "1.790.800");
        EXPECT_EQ(gridTot.TextMatrix(0, kRaNetaMes1 + 2), "1.628.000");
        EXPECT_EQ(gridTot.TextMatrix(0, kRaNetaMes1 + 3), "");
        EXPECT_EQ(gridTot.TextMatrix(0, kRaMayRetAct), "5.100");

        // March's missing factor: told, counted, and the file is not offered.
        EXPECT_EQ(res.factoresCero, 1);
        EXPECT_FALSE(res.Exportable());
        EXPECT_NE(Avisos().find("Faltan los factores de:"), std::string::npos) << Avisos();
        EXPECT_EQ(Avisos().find("ATENCIÓN"), std::string::npos) << Avisos();
    }
}

// Seventy-two month rows ahead of the four workers (six workers sorted
// before them, a year each) leave the four workers' rows, cells and lines
// of the DJ 1887 file as they are without them: Castro's movements and
// Duarte's re-liquidation, left-joined and NULL in every row before them,
// come past the first rows read and are read as they are without them.
TEST_F(RentasActTest, FilasAntesDeLasCuatroNoCambianSusCifras) {
    CuatroTrabajadores();
    TempDir dir;
    struct Vista {
        ResultadoRentasAct res;
        std::vector<std::vector<std::string>> celdas;
        std::string archivo;
    };
    auto lee = [&](const std::string& nombre) {
        Vista v;
        v.res = Carga(true);
        for (const char* rut : {"11.111.111-1", "22.222.222-2", "33.333.333-3", "10.000.013-K"}) {
            const int32_t r = Fila(rut);
            std::vector<std::string> fila;
            for (int32_t c = 0; c < grid.Cols(); ++c) fila.push_back(grid.TextMatrix(r, c));
            v.celdas.push_back(fila);
        }
        const std::string ruta = (dir / nombre).string();
        EXPECT_TRUE(GenFileDJ1887(Payroll(), v.res, ruta).escrito);
        v.archivo = ReadFileBytes(ruta);
        return v;
    };
    const Vista solas = lee("solas.csv");
    for (int i = 1; i <= 6; ++i) {
        const int32_t id = Emp("ABARCA", ("F" + std::to_string(i)).c_str(), std::to_string(7000000 + i), " ");
        for (int32_t m = 1; m <= 12; ++m) Mes(id, 202100 + m);
    }
    const Vista conOtras = lee("con-otras.csv");
    ASSERT_EQ(solas.res.filas.size(), 4u);
    ASSERT_EQ(conOtras.res.filas.size(), 10u);
    EXPECT_EQ(conOtras.celdas, solas.celdas);
    for (size_t k = 0; k < 4; ++k) {
        const FilaRentaAct& a = solas.res.filas[k];
        const FilaRentaAct& b = conOtras.res.filas[6 + k];
        SCOPED_TRACE(a.rut);
        EXPECT_EQ(b.rut, a.rut);
        EXPECT_EQ(b.monto, a.monto);
        EXPECT_EQ(b.escrito, a.escrito);
        EXPECT_EQ(b.marca, a.marca);
        EXPECT_EQ(b.rentaNetaMes, a.rentaNetaMes);
        EXPECT_EQ(b.mesEscrito, a.mesEscrito);
    }
    // The four workers keep their certificate numbers: their lines are the same.
    size_t p = 0, lineas = 0;
    while (p < solas.archivo.size()) {
        const size_t q = solas.archivo.find("\r\n", p);
        ASSERT_NE(q, std::string::npos);
        const std::string linea = solas.archivo.substr(p, q + 2 - p);
        EXPECT_NE(conOtras.archivo.find(linea), std::string::npos) << linea;
        p = q + 2;
        ++lineas;
    }
    EXPECT_EQ(lineas, 4u);
    EXPECT_NE(conOtras.archivo.find("\r\n10000013;K;1986607;66150;0;50500;0;0;0;C;C;;;;;;;;;;;4;980430;976800;0;0;0;0;0;"
                                    "0;0;0;0;0\r\n"),
              std::string::npos)
        << conOtras.archivo;
}

// Two codes of one RUT paid in the month that opened the row: without
// grouping a second row and one warning; grouped, one row whose January is
// the sum of both records (814.000 + 407.000), in the cell and in the
// monthly array, as in the annual column.
TEST_F(RentasActTest, DosCodigosEnElMismoMes) {
    const int32_t a = Emp("ARAYA", "ANA", "11111111", "1");
    const int32_t b = Emp("ARAYA", "ANA", "11111111", "2");
    Mes(a, kEne);
    Mes(a, kFeb);
    ResumenPrueba medio;
    medio.tributable = 500'000;
    medio.imponPrev = 500'000;
    medio.afp = 55'000;
    medio.isapre = 35'000;
    medio.segCes = 3'000;
    Mes(b, kEne, medio);

    ResultadoRentasAct res = Carga(false);
    ASSERT_EQ(res.filas.size(), 2u);
    EXPECT_EQ(grid.TextMatrix(kRaFilasFijas, kRaNetaMes1), "814.000");
    EXPECT_EQ(grid.TextMatrix(kRaFilasFijas, kRaNetaMes1 + 1), "814.000");
    EXPECT_EQ(grid.TextMatrix(kRaFilasFijas + 1, kRaNetaMes1), "407.000");
    EXPECT_EQ(grid.TextMatrix(kRaFilasFijas + 1, kRaId), std::to_string(b));
    int32_t atencion = 0;
    for (const auto& x : Sink().shown)
        if (x.text.rfind("ATENCIÓN:", 0) == 0) ++atencion;
    EXPECT_EQ(atencion, 1) << Avisos();

    Sink().Clear();
    res = Carga(true);
    ASSERT_EQ(res.filas.size(), 1u);
    EXPECT_EQ(grid.TextMatrix(kRaFilasFijas, kRaNetaMes1), "1.221.000");
    EXPECT_EQ(res.filas[0].rentaNetaMes[1], 1'221'000);
    EXPECT_EQ(grid.TextMatrix(kRaFilasFijas, kRaNetaAnual), "2.035.000");
    EXPECT_EQ(gridTot.TextMatrix(0, kRaNetaMes1), "1.221.000");
}

// A month with results but no UF row is named and blocks the file.
TEST_F(RentasActTest, MesSinUFSeNombraYNoSeExporta) {
    Exec("UPDATE UF SET FactorAct=1 WHERE AnoMes=202103");
    const int32_t a = Emp("ARAYA", "ANA", "11111111", " ");
    Mes(a, kEne);
    ResultadoRentasAct res = Carga(false);
    EXPECT_TRUE(res.Exportable());
    EXPECT_TRUE(Sink().shown.empty()) << Avisos();

    Exec("DELETE FROM UF WHERE AnoMes=202101");
    res = Carga(false);
    EXPECT_EQ(res.mesesSinUF, std::vector<int32_t>{1});
    EXPECT_FALSE(res.Exportable());
    EXPECT_NE(Avisos().find("Faltan los valores de la UF de:\r\nEnero"), std::string::npos) << Avisos();
}

// ---------------------------------------------------------------------------
// The DJ 1887 file, written from a result built by hand.
// ---------------------------------------------------------------------------

class DJ1887Test : public ReportesTest {
protected:
    static FilaRentaAct Fila(const std::string& rut, const std::string& nombre, int32_t id) {
        FilaRentaAct f;
        f.rutGuardado = rut;
        f.rut = rut;
        f.nombre = nombre;
        f.idEmpl = id;
        return f;
    }
    // Row 1 (id 501): amounts of every kind, a negative non-taxable, markers
    // "C" and "P", net incomes of January and February; no number yet.
    // Row 2 (id 502): only 3 % withholding: left out.  Row 3 (id 503): a
    // RUT that does not validate: left out.  Row 4 (id 504): RUT
    // with check digit K and certificate 7 already given.  Row 5: a filler
    // row (id 0) ends the list; row 6 is never reached.
    ResultadoRentasAct Modelo(int32_t ano) {
        ResultadoRentasAct r;
        r.ano = ano;
        FilaRentaAct a = Fila("12.345.678-5", "Araya Soto, Ana", 501);
        a.monto[kRaNetaAct] = 1'234'567;
        a.monto[kRaImptoAct] = 23'456;
        a.monto[kRaNoGravAct] = -1'500;
        a.monto[kRaRebZonaAct] = 789;
        a.monto[kRaRet3Act] = 300;
        a.monto[kRaExentaAct] = 999'999;
        a.marca[1] = "C";
        a.marca[2] = "P";
        a.rentaNetaMes[1] = 100'000;
        a.rentaNetaMes[2] = 200'000;
        FilaRentaAct b = Fila("15.000.005-K", "Bravo Lagos, Bruno", 502);
        b.monto[kRaRet3Act] = 45'000;
        FilaRentaAct c = Fila("11.111.111-0", "Castro Díaz, Carla", 503);
        c.monto[kRaNetaAct] = 10'000;
        FilaRentaAct d = Fila("10.000.013-k", "Duarte Soto, Diego", 504);
        d.monto[kRaNetaAct] = 500'000;
        d.marca[12] = "B";
        d.rentaNetaMes[12] = 500'000;
        FilaRentaAct e = Fila("", "", 0);
        FilaRentaAct z = Fila("22.222.222-2", "Zúñiga, Zoe", 505);
        z.monto[kRaNetaAct] = 1;
        r.filas = {a, b, c, d, e, z};
        return r;
    }
    void NumeroPrevio(int32_t ano) {
        Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (" + E() + ", 504, " +
             std::to_string(ano) + ", 7)");
        Exec("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES (" + E() + ", " + std::to_string(ano) +
             ", 7)");
    }
    static std::vector<std::string> Campos(const std::string& linea) {
        std::vector<std::string> v;
        size_t p = 0;
        while (true) {
            const size_t q = linea.find(';', p);
            v.push_back(linea.substr(p, q == std::string::npos ? std::string::npos : q - p));
            if (q == std::string::npos) break;
            p = q + 1;
        }
        return v;
    }
    // Compares field by field and names the line, field number and field.
    static void Compara(const std::string& archivo, const std::vector<std::string>& esperadas) {
        std::vector<std::string> lineas;
        size_t p = 0;
        while (p < archivo.size()) {
            const size_t q = archivo.find("\r\n", p);
            ASSERT_NE(q, std::string::npos) << "line " << lineas.size() + 1 << " does not end in CR LF";
            lineas.push_back(archivo.substr(p, q - p));
            p = q + 2;
        }
        ASSERT_EQ(lineas.size(), esperadas.size()) << archivo;
        for (size_t l = 0; l < lineas.size(); ++l) {
            const auto got = Campos(lineas[l]);
            const auto want = Campos(esperadas[l]);
            ASSERT_EQ(got.size(), want.size()) << "line " << l + 1 << ": " << lineas[l];
            static const char* kNombres[] = {"RUT", "DV"};
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i], want[i]) << "line " << l + 1 << ", field " << i + 1
                                           << (i < 2 ? std::string(" (") + kNombres[i] + ")" : std::string());
        }
    }
    // What the file's writing has for the window to tell, one per line;
    // the writing itself shows nothing.
    static std::string Avisos(const ResultadoDJ1887& r) {
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        std::string s;
        for (const Aviso& a : r.avisos) s += a.texto + "\n";
        return s;
    }
    static std::string Ultimo(const ResultadoDJ1887& r) { return r.avisos.empty() ? "" : r.avisos.back().texto; }
    TempDir dir_;
};

TEST_F(DJ1887Test, CamposSegunElAno) {
    // Fields: RUT (one or two), updated net, tax, greater withholding,
    // non-taxable, updated exempt income, zone rebate, [3 % from 2021], 12
    // markers, certificate, [12 net incomes from 2020].
    const std::string m1 = ";C;P;;;;;;;;;;";   // markers of row 1
    const std::string m4 = ";;;;;;;;;;;;B";    // markers of row 4
    const std::string n1 = ";100000;200000;0;0;0;0;0;0;0;0;0;0";
    const std::string n4 = ";0;0;0;0;0;0;0;0;0;0;0;500000";
    struct Caso {
        int32_t ano;
        size_t campos;
        std::vector<std::string> lineas;
    };
    const std::vector<Caso> casos = {
        {2018, 20, {"123456785;1234567;23456;0;-1500;999999;789" + m1 + ";8", "10000013K;500000;0;0;0;0;0" + m4 + ";7"}},
        {2019, 21,
         {"12345678;5;1234567;23456;0;-1500;999999;789" + m1 + ";8", "10000013;K;500000;0;0;0;0;0" + m4 + ";7"}},
        {2020, 33,
         {"12345678;5;1234567;23456;0;-1500;999999;789" + m1 + ";8" + n1,
          "10000013;K;500000;0;0;0;0;0" + m4 + ";7" + n4}},
        {2021, 34,
         {"12345678;5;1234567;23456;0;-1500;999999;789;300" + m1 + ";8" + n1,
          "10000013;K;500000;0;0;0;0;0;0" + m4 + ";7" + n4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        Sink().Clear();
        NumeroPrevio(c.ano);
        const std::string ruta = (dir_ / NombreArchivoDJ1887(76543210, c.ano)).string();
        const ResultadoDJ1887 r = GenFileDJ1887(Payroll(), Modelo(c.ano), ruta);
        EXPECT_TRUE(r.escrito);
        EXPECT_EQ(r.trabajadores, 2);
        const std::string bytes = ReadFileBytes(ruta);
        for (const auto& l : c.lineas) EXPECT_EQ(Campos(l).size(), c.campos) << "expected line wrongly written: " << l;
        Compara(bytes, c.lineas);
        EXPECT_EQ(bytes.find(";\r\n"), std::string::npos);
        // Messages: the two rows left out, then the end.
        const std::string avisos = Avisos(r);
        EXPECT_NE(avisos.find("No se incluye la información de Bravo Lagos, Bruno (15.000.005-K) porque no tiene rentas."),
                  std::string::npos)
            << avisos;
        EXPECT_NE(avisos.find("Castro Díaz, Carla (11.111.111-0) porque su RUT no es válido."), std::string::npos)
            << avisos;
        EXPECT_EQ(Ultimo(r), "Se generó el archivo " + ruta + " con 2 trabajadores.");
        // Only the written workers were numbered.
        EXPECT_EQ(Num("SELECT Count(*) as N FROM CertifEmpl WHERE Ano=" + std::to_string(c.ano)), 2);
        EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE Ano=" + std::to_string(c.ano)), 8);
    }
    EXPECT_EQ(NombreArchivoDJ1887(76123456, 2023), "F1887_76123456_2023.csv");
}

TEST_F(DJ1887Test, SegundaExportacionIgualYEscrituraFallidaNoGuardaNumeros) {
    NumeroPrevio(2021);
    const std::string ruta = (dir_ / "dj.csv").string();
    ASSERT_TRUE(GenFileDJ1887(Payroll(), Modelo(2021), ruta).escrito);
    const std::string primera = ReadFileBytes(ruta);
    ASSERT_TRUE(GenFileDJ1887(Payroll(), Modelo(2021), ruta).escrito);
    EXPECT_EQ(ReadFileBytes(ruta), primera);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM CertifEmpl WHERE IdEmpl=501 AND Ano=2021"), 8);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE Ano=2021"), 8);

    // Another year, a write that fails: the old file stays and no number
    // is kept.
    NumeroPrevio(2020);
    const std::string otra = (dir_ / "dj2020.csv").string();
    WriteFileBytes(otra, "anterior\r\n");
    Sink().Clear();
    // A folder where the new file is first written makes the write fail
    // after every number was asked for.
    std::filesystem::create_directory(NombreTemporal(otra));
    const ResultadoDJ1887 r = GenFileDJ1887(Payroll(), Modelo(2020), otra);
    EXPECT_FALSE(r.escrito);
    EXPECT_EQ(ReadFileBytes(otra), "anterior\r\n");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM CertifEmpl WHERE Ano=2020 AND IdEmpl=501"), 0);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE Ano=2020"), 7);
    EXPECT_NE(Ultimo(r).find("No se pudo escribir el archivo"), std::string::npos) << Avisos(r);
}

// A folder in the file's place: it cannot keep a second name, so the
// numbers are committed before the file takes its name, and that name is
// then refused.  The message tells the numbers that stay taken; taking the
// file again gives the same ones.
TEST_F(DJ1887Test, CarpetaEnLugarDelArchivoDiceQueNumerosQuedaronGuardados) {
    const std::string ruta = (dir_ / "dj.csv").string();
    std::filesystem::create_directory(ruta);
    const ResultadoDJ1887 r = GenFileDJ1887(Payroll(), Modelo(2021), ruta);
    EXPECT_FALSE(r.escrito);
    EXPECT_TRUE(std::filesystem::is_directory(ruta));
    // No number before: the two written workers took 1 and 2.
    EXPECT_EQ(Num("SELECT NumCertif as N FROM CertifEmpl WHERE IdEmpl=501 AND Ano=2021"), 1);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM CertifEmpl WHERE IdEmpl=504 AND Ano=2021"), 2);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE Ano=2021"), 2);
    EXPECT_EQ(Ultimo(r), "No se pudo escribir el archivo " + ruta +
                             "\nCausa: en ese lugar hay una carpeta con el mismo nombre.\n"
                             "El archivo anterior, si lo había, quedó sin cambios, pero los números de "
                             "certificado 1 y 2 quedaron guardados.")
        << Avisos(r);

    // A number already given before is not told as taken now.
    Exec("DELETE FROM CertifEmpl WHERE IdEmpl=501");
    const ResultadoDJ1887 otro = GenFileDJ1887(Payroll(), Modelo(2021), ruta);
    EXPECT_FALSE(otro.escrito);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM CertifEmpl WHERE IdEmpl=501 AND Ano=2021"), 3);
    EXPECT_NE(Ultimo(otro).find("pero el número de certificado 3 quedó guardado."), std::string::npos)
        << Avisos(otro);

    // Nothing new taken: nothing is told as stored.
    const ResultadoDJ1887 nada = GenFileDJ1887(Payroll(), Modelo(2021), ruta);
    EXPECT_FALSE(nada.escrito);
    EXPECT_NE(Ultimo(nada).find("El archivo anterior, si lo había, y los números de certificado quedaron sin cambios."),
              std::string::npos)
        << Avisos(nada);

    std::filesystem::remove(ruta);
    ASSERT_TRUE(GenFileDJ1887(Payroll(), Modelo(2021), ruta).escrito);
    EXPECT_NE(ReadFileBytes(ruta).find("10000013;K;500000;0;0;0;0;0;0;;;;;;;;;;;;B;2;"), std::string::npos);
}

// The numbers refused by the database (a full disk, a write the table
// refuses): one box, the program's, with the cause in its words; nothing
// stored, the previous file kept, and no certificate left out of a file.
TEST_F(DJ1887Test, NumerosQueNoSeGuardanSeDicenEnUnaSolaCaja) {
    const std::string ruta = (dir_ / "dj.csv").string();
    const std::string fin = "\nEl archivo anterior, si lo había, y los números de certificado quedaron sin cambios.";
    struct Caso {
        const char* nombre;
        std::function<void()> pon, quita;
    };
    std::unique_ptr<LimiteArchivos> limite;
    const Caso casos[] = {
        // On a server its own disk has room: the file's write is refused.
        {"disco lleno", [&] { limite = std::make_unique<LimiteArchivos>(64); }, [&] { limite.reset(); }},
        {"escritura rechazada", [] { test::RefuseWrites(DbSession.Db, "NoCert", "CertifEmpl", "INSERT"); },
         [] { test::DropRefusal(DbSession.Db, "NoCert", "CertifEmpl"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteFileBytes(ruta, "anterior\r\n");
        Sink().Clear();
        // Only the rows that go in the file: no notice of a row left out.
        ResultadoRentasAct modelo = Modelo(2021);
        modelo.filas.erase(modelo.filas.begin() + 1, modelo.filas.begin() + 3);
        c.pon();
        const ResultadoDJ1887 r = GenFileDJ1887(Payroll(), modelo, ruta);
        c.quita();
        EXPECT_FALSE(r.escrito);
        EXPECT_EQ(ReadFileBytes(ruta), "anterior\r\n");
        EXPECT_EQ(Num("SELECT Count(*) as N FROM CertifEmpl WHERE Ano=2021"), 0);
        ASSERT_EQ(r.avisos.size(), 1u) << Avisos(r);
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        const std::string t = Ultimo(r);
        EXPECT_EQ(t.rfind("No se pudo escribir el archivo " + ruta + "\nCausa: ", 0), 0u) << t;
        EXPECT_EQ(t.substr(t.size() - std::min(t.size(), fin.size())), fin) << t;
        for (const char* ajeno : {"Source", "INSERT", "disk", "database", "Error 30", "\t"})
            EXPECT_EQ(t.find(ajeno), std::string::npos) << ajeno << " en: " << t;
    }
}

// What the file's writing tells waits for the clerk with nothing held:
// while each notice is up another clerk takes a certificate number of the
// year (he writes the year's counter row, which the writing's transaction
// writes too), and it goes through at once.  The writing shows nothing
// itself; its notices are told after it, as the window tells them: the rows
// left out, then the end, the file written or refused.
TEST_F(DJ1887Test, SusAvisosNoRetienenElContadorDelAno) {
    NumeroPrevio(2021);
    struct Caso {
        const char* nombre;
        bool escribe;
        const char* fin;  // how the last notice begins
    };
    const Caso casos[] = {
        {"escrito", true, "Se generó el archivo "},
        {"rechazado", false, "No se pudo escribir el archivo "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = (dir_ / (std::string(c.nombre) + ".csv")).string();
        // A folder where the new file is first written refuses it after
        // the numbers were taken.
        if (!c.escribe) std::filesystem::create_directory(NombreTemporal(ruta));
        Sink().Clear();
        OtroMientrasCaja otro(DbSession.Db,
                              "UPDATE EmpresaAno SET NumCertif=NumCertif WHERE IdEmpresa=" + E() + " AND Ano=2021");
        const ResultadoDJ1887 r = GenFileDJ1887(Payroll(), Modelo(2021), ruta);
        for (const Aviso& a : r.avisos) Informa(a);
        EXPECT_EQ(otro.Retenidas(), "");
        ASSERT_EQ(otro.cajas.size(), 3u);
        EXPECT_EQ(otro.cajas[0].texto.rfind("No se incluye la información de Bravo Lagos, Bruno", 0), 0u)
            << otro.cajas[0].texto;
        EXPECT_EQ(otro.cajas[1].texto.rfind("No se incluye la información de Castro Díaz, Carla", 0), 0u)
            << otro.cajas[1].texto;
        EXPECT_EQ(otro.cajas[2].texto.rfind(c.fin + ruta, 0), 0u) << otro.cajas[2].texto;
        EXPECT_EQ(r.escrito, c.escribe);
    }
}

// A commit of the numbers whose answer never came (the relay between the
// program and the server loses it, after the server stored the numbers or
// before the COMMIT reached it): nobody knows whether they were stored, so
// the file that carries them stays and the one notice says so, with nothing
// that says they were not stored.  With a folder in the file's place the
// numbers go before the file, which then cannot take its name: the notice
// says where the previous one stands.
TEST_F(DJ1887Test, ConfirmacionSinRespuestaDejaElArchivoYLoDiceSolo) {
    if (!OnServer()) GTEST_SKIP() << "only a server leaves a commit unanswered";
    RelevoPg relevo(server_->Connect());
    WriteIni(CfgFile, "DataBase", "Conexion", relevo.Connect());
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());
    NumeroPrevio(2021);
    const std::string lineaAna = "12345678;5;1234567;";
    struct Caso {
        const char* nombre;
        RelevoPg::Corte corte;
        bool carpeta;          // a folder in the file's place
        std::string guardado;  // Ana's number on the server afterwards
    };
    const Caso casos[] = {
        {"guardado", RelevoPg::Corte::TrasConfirmar, false, "8"},
        {"no_llego", RelevoPg::Corte::AntesDeConfirmar, false, ""},
        {"carpeta", RelevoPg::Corte::TrasConfirmar, true, "8"},
    };
    int cortes = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ServerExec(server_->Connect(), {"DELETE FROM CertifEmpl WHERE IdEmpl=501",
                                        "UPDATE EmpresaAno SET NumCertif=7 WHERE Ano=2021"});
        const std::string ruta = (dir_ / (std::string(c.nombre) + ".csv")).string();
        if (c.carpeta) std::filesystem::create_directory(ruta);
        Sink().Clear();
        relevo.Arma(c.corte);
        const ResultadoDJ1887 r = GenFileDJ1887(Payroll(), Modelo(2021), ruta);
        ASSERT_EQ(relevo.Cortes(), ++cortes) << "no COMMIT was cut";
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        EXPECT_TRUE(r.incierto);
        EXPECT_EQ(r.escrito, !c.carpeta);
        ASSERT_EQ(r.avisos.size(), 1u) << Avisos(r);
        const std::string& t = r.avisos[0].texto;
        EXPECT_EQ(t.rfind("Se perdió la conexión con el servidor de datos", 0), 0u) << t;
        EXPECT_EQ(t.find(kNoSeSabeSiQuedoGrabado), t.rfind(kNoSeSabeSiQuedoGrabado)) << t;
        for (const char* falso : {"quedaron sin cambios", "quedó sin cambios", "No se pudo", "no se pudo",
                                  "quedaron guardados", "quedó guardado", "Causa:"})
            EXPECT_EQ(t.find(falso), std::string::npos) << falso << " en: " << t;
        const std::string dichos = "los números de certificado que se estaban grabando";
        if (c.carpeta) {
            EXPECT_EQ(t.substr(t.find('\n') + 1),
                      "El archivo nuevo, con " + dichos + ", no quedó escrito en " + ruta +
                          ": en ese lugar hay una carpeta con el mismo nombre. El anterior, si lo había, sigue como "
                          "estaba.");
            EXPECT_TRUE(std::filesystem::is_directory(ruta));
        } else {
            EXPECT_EQ(t.substr(t.find('\n') + 1), "El archivo " + ruta + " quedó escrito con " + dichos + ".");
            // The file with Ana's new number, whatever the server kept.
            EXPECT_NE(ReadFileBytes(ruta).find(lineaAna), std::string::npos) << ReadFileBytes(ruta);
            EXPECT_NE(ReadFileBytes(ruta).find(";8;"), std::string::npos) << ReadFileBytes(ruta);
        }
        EXPECT_EQ(ServerValue(server_->Connect(), "SELECT NumCertif FROM CertifEmpl WHERE IdEmpl=501 AND Ano=2021"),
                  c.guardado);
    }
    CloseObj(DbSession.Db);
}

// The certificate numbers of a whole year are read and written in the same
// statements whatever the number of workers, none per worker: on a server
// each one is a round trip.
TEST_F(DJ1887Test, NumerosDelAnoSinSentenciasPorTrabajador) {
    auto sentencias = [&](int32_t ano, int32_t trabajadores) {
        ResultadoRentasAct r;
        r.ano = ano;
        for (int32_t k = 1; k <= trabajadores; ++k) {
            const int32_t numero = 10'000'000 + k;
            FilaRentaAct f = Fila(std::to_string(numero) + "-" + DigitoRut(numero), "Trabajador " + std::to_string(k),
                                  600 + k);
            f.monto[kRaNetaAct] = 1000;
            r.filas.push_back(f);
            // A third of them numbered before.
            if (k % 3 == 1)
                Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (" + E() + ", " +
                     std::to_string(600 + k) + ", " + std::to_string(ano) + ", " + std::to_string(1000 + k) + ")");
        }
        int lecturas = 0, escrituras = 0;
        SetSqlTrace([&](const std::string& sql) {
            if (sql.rfind("SELECT", 0) == 0) ++lecturas;
            else if (sql.find("CertifEmpl") == std::string::npos) ++escrituras;
        });
        const ResultadoDJ1887 res = GenFileDJ1887(Payroll(), r, (dir_ / ("dj" + std::to_string(ano))).string());
        SetSqlTrace({});
        EXPECT_EQ(res.trabajadores, trabajadores);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM CertifEmpl WHERE Ano=" + std::to_string(ano)), trabajadores);
        return std::make_pair(lecturas, escrituras);
    };
    const auto pocos = sentencias(2021, 6);
    EXPECT_EQ(sentencias(2022, 60), pocos);
}

// The whole road: the fixture's year loaded and written.
TEST_F(RentasActTest, ArchivoDelAnoCargado) {
    CuatroTrabajadores();
    const ResultadoRentasAct res = Carga(true);
    TempDir dir;
    const std::string ruta = (dir / "f.csv").string();
    ASSERT_TRUE(GenFileDJ1887(Payroll(), res, ruta).escrito);
    const std::string bytes = ReadFileBytes(ruta);
    // Duarte, fourth in grid order, fourth number of the year; his exempt
    // and annual figures never reach the file.
    EXPECT_NE(bytes.find("\r\n10000013;K;1986607;66150;0;50500;0;0;0;C;C;;;;;;;;;;;4;980430;976800;0;0;0;0;0;0;0;0;0;0"
                         "\r\n"),
              std::string::npos)
        << bytes;
    // Castro: markers B, empty February, 3 % withholding updated.
    EXPECT_NE(bytes.find("33333333;3;1644280;20200;5100;0;0;12240;30600;B;;B;;;;;;;;;;3;814000;0;814000;"),
              std::string::npos)
        << bytes;
}

}  // namespace
}  // namespace qsr::test
