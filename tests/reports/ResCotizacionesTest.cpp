// The contribution summary by institution, on a month of seven employees
// worked by hand:
//   A  Fonasa 70.000 (Caja share 6.000), Habitat, family allowance 20.000,
//      APV 50.000 at Habitat, on the private roll; cost centre 1
//   B  Fonasa 56.000 (Caja share 4.800), PlanVital, Caja credit 25.000; cc 1
//   C  Banmédica 90.000, Capital; cc 2
//   D  Banmédica 35.000, no pension fund ("sin AFP"), unemployment insurance
//      collected by Habitat; cc 2
//   E  no pension fund nor collecting fund, account 2 of 15.000 at Provida; cc 2
//   F  old regime at IPS (S.S.S.), 100.000; cc 2
//   G  kept out of the payroll book (Fonasa 1.000, Habitat): left out
// General total = health 251.000 + pensions 600.000 + APV 50.000 + mutual
// 36.200 - allowances 20.000 + Caja credits 25.000 = 942.200.
#include <gtest/gtest.h>

#include "db/DbSession.h"
#include "reports/FixtureReportes.h"
#include "reports/ResCotizaciones.h"

namespace qsr::test {
namespace {

class ResCotizacionesTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        cc1_ = CCosto("C1", "Ventas");
        cc2_ = CCosto("C2", "Planta");
        Exec("INSERT INTO UF (AnoMes, ValorUF) VALUES (202403, 37000)");
        const int32_t fonasa = 1;
        const int32_t banmedica = Id("SELECT idIsapre as N FROM Isapres WHERE Isapre='Banmédica'");
        const int32_t capital = Afp("Capital"), habitat = Afp("Habitat"), planvital = Afp("PlanVital"),
                      provida = Afp("Provida");

        ResumenPrueba a;
        a.ccaf = 6'000;
        a.asigFam = 20'000;
        a.idCCosto = cc1_;
        const int32_t idA = Alta("ALFA", 11111111, a, fonasa, habitat, 0, 0, true);
        Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, idEmpresa, ValorAPVPs) VALUES (202403, " +
             std::to_string(idA) + ", " + std::to_string(Id("SELECT idAPV as N FROM NombresAPV WHERE APV='Habitat'")) +
             ", " + E() + ", 50000)");
        ResumenPrueba b;
        b.isapre = 56'000;
        b.ccaf = 4'800;
        b.afp = 88'000;
        b.sisEmpr = 12'000;
        b.segCes = 4'800;
        b.segCesEmpl = 19'200;
        b.segAcc = 7'200;
        b.idCCosto = cc1_;
        const int32_t idB = Alta("BETA", 22222222, b, fonasa, planvital);
        Exec("INSERT INTO CredCaja (IdEmpl, IdCaja, AnoMes, ValorCuotaPs, IdEmpresa) VALUES (" + std::to_string(idB) +
             ", " + std::to_string(Id("SELECT idCaja as N FROM Cajas WHERE Caja='Los Andes'")) + ", 202403, 25000, " +
             E() + ")");
        ResumenPrueba c;
        c.isapre = 90'000;
        c.afp = 120'000;
        c.sisEmpr = 16'000;
        c.segCes = 7'000;
        c.segCesEmpl = 28'000;
        c.segAcc = 10'000;
        c.idCCosto = cc2_;
        Alta("GAMA", 33333333, c, banmedica, capital);
        ResumenPrueba d;
        d.isapre = 35'000;
        d.afp = 50'000;  // left out: he has no pension fund
        d.sisEmpr = 10'000;
        d.segCes = 5'000;
        d.segCesEmpl = 20'000;
        d.segAcc = 5'000;
        d.idCCosto = cc2_;
        Alta("DELTA", 44444444, d, banmedica, -2, habitat);
        ResumenPrueba e = Nada(cc2_);
        e.segAcc = 3'000;
        e.cuenta2 = 15'000;
        const int32_t idE = Alta("EPSILON", 55555555, e, 0, -2, 0);
        Exec("INSERT INTO Cuenta2Emp (IdEmpl, IdAFP, AnoMes, IdEmpresa, ValorCuenta2Ps) VALUES (" +
             std::to_string(idE) + ", " + std::to_string(provida) + ", 202403, " + E() + ", 15000)");
        ResumenPrueba f = Nada(cc2_);
        f.afp = 100'000;
        f.segAcc = 2'000;
        f.regimen = 1;
        Alta("FI", 66666666, f, 0, 0, 0, -2);
        ResumenPrueba g;
        g.isapre = 1'000;
        g.afp = 1'000;
        g.idCCosto = cc2_;
        Alta("OMEGA", 77777777, g, fonasa, habitat, 0, 0, false, true);
        Payroll().usuario.RolPrivado = false;
    }

    int32_t Id(const std::string& sql) { return static_cast<int32_t>(Num(sql)); }
    int32_t Afp(const char* nombre) { return Id(std::string("SELECT idAFP as N FROM AFP WHERE AFP='") + nombre + "'"); }
    static ResumenPrueba Nada(int32_t cc) {
        ResumenPrueba r;
        r.isapre = r.afp = r.sisEmpr = r.segCes = r.segCesEmpl = r.segAcc = 0;
        r.idCCosto = cc;
        return r;
    }
    // An employee with his month result, health insurer (0: none) and
    // pension history row.
    int32_t Alta(const char* nombre, int32_t rut, const ResumenPrueba& r, int32_t idIsapre, int32_t idAFP,
                 int32_t idAFPSegCes = 0, int32_t exCaja = 0, bool privado = false, bool noLibro = false) {
        const int32_t id = Empleado({nombre, "", "X", rut, privado, noLibro});
        Sueldo(id, 202403, r.idCCosto);
        Resumen(id, 202403, r);
        if (idIsapre > 0)
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idIsapre, idEmpresa) VALUES (202403, " + std::to_string(id) +
                 ", " + std::to_string(idIsapre) + ", " + E() + ")");
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, Regimen, IdExCajaReg, idAFPSegCes) VALUES (" +
             E() + ", 202403, " + std::to_string(id) + ", " + std::to_string(idAFP) + ", " +
             std::to_string(r.regimen) + ", " + std::to_string(exCaja) + ", " + std::to_string(idAFPSegCes) + ")");
        return id;
    }

    void Construye(int32_t anoMes, int32_t idCCosto, int32_t idCCAF = 1) {
        IniGridResIsapAFP(grid);
        LlenaResIsapAFP(Payroll(), DbSession.Db, anoMes, idCCosto, idCCAF, grid);
    }
    int32_t Fila(const std::string& titulo, int32_t desde = 1) const {
        for (int32_t r = desde; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, kRcInstitucion) == titulo) return r;
        return -1;
    }
    // The row's cells 0 to 8, joined by "|".
    std::string Linea(const std::string& titulo, int32_t desde = 1) const {
        const int32_t r = Fila(titulo, desde);
        if (r < 0) return "<sin fila " + titulo + ">";
        std::string s;
        for (int32_t c = 0; c <= kRcNReg; ++c) s += (c ? "|" : "") + grid.TextMatrix(r, c);
        return s;
    }

    int32_t cc1_ = 0, cc2_ = 0;
    GridModel grid;
};

TEST_F(ResCotizacionesTest, ResumenDelMesPorInstitucion) {
    Construye(202403, -1);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(grid.TextMatrix(0, kRcCol3), "Cargas");
    EXPECT_EQ(Linea("Banmédica"), "Banmédica|125.000|||||||2");
    // Fonasa: its contribution less the Caja's share; the allowances beside it.
    EXPECT_EQ(Linea("Fonasa"), "Fonasa|115.200||(20.000)|||||2");
    EXPECT_EQ(Linea("Total Salud"), "Total Salud|251.000|||||||4");
    EXPECT_EQ(grid.TextMatrix(Fila("Total Salud") + 1, 0), "   ");
    const int32_t h = Fila("Institución AFP");
    ASSERT_GT(h, 0);
    EXPECT_EQ(Linea("Institución AFP"),
              "Institución AFP|Cotización|Seg. Cesant.|SIS|Cuenta 2|Tr. Pesado|Indem. T.E.|Total|# Reg.");
    EXPECT_EQ(grid.TextMatrix(h, kRcFmt), "BL");
    EXPECT_EQ(grid.CellFormat(h, 1).backColor, grid.BackColorFixed());
    EXPECT_EQ(Linea("Capital"), "Capital|120.000|35.000|16.000|0|0|0|171.000|1");
    // Delta has no pension fund: under Habitat, who collects his
    // unemployment insurance, without his pension contribution.
    EXPECT_EQ(Linea("Habitat"), "Habitat|110.000|55.000|25.000|0|0|0|190.000|2");
    EXPECT_EQ(Linea("PlanVital"), "PlanVital|88.000|24.000|12.000|0|0|0|124.000|1");
    EXPECT_EQ(Linea("Provida (Cta2)"), "Provida (Cta2)|0|0|0|15.000|||15.000|1");
    EXPECT_EQ(Linea("IPS (S.S.S.)"), "IPS (S.S.S.)|100.000||||||100.000|1");
    // Each employee once: no "(sin AFP)" rows.
    for (int32_t r = 1; r < grid.Rows(); ++r)
        EXPECT_EQ(grid.TextMatrix(r, 0).find("(sin AFP)"), std::string::npos) << grid.TextMatrix(r, 0);
    EXPECT_EQ(Linea("Total Cotizaciones"), "Total Cotizaciones|418.000|114.000|53.000|15.000|0|0|600.000|6");
    const int32_t apv = Fila("Institución", h + 1);
    EXPECT_EQ(grid.TextMatrix(apv, 1), "APVI");
    EXPECT_EQ(Linea("Habitat", apv), "Habitat|50.000|||||||1");
    EXPECT_EQ(Linea("Total", apv), "Total|50.000|||||||1");
    EXPECT_EQ(Fila("Institución APVC"), -1);  // no collective savings: no section
    EXPECT_EQ(Linea("CCAF"), "CCAF|10.800|||||||2");
    EXPECT_EQ(Linea("Mutual"), "Mutual|36.200|||||||6");
    EXPECT_EQ(Linea("Asig. Familiar"), "Asig. Familiar|(20.000)|||||||1");
    EXPECT_EQ(Fila("Cargas Retroactivas"), -1);
    const int32_t caja = Fila("CCAF", Fila("Asig. Familiar"));
    EXPECT_EQ(grid.TextMatrix(caja, 1), "Descuentos");
    EXPECT_EQ(grid.TextMatrix(caja, kRcFmt), "");
    EXPECT_EQ(Linea("Los Andes"), "Los Andes|25.000|||||||1");
    EXPECT_EQ(Linea("Total General"), "Total General|942.200|||||||");
    EXPECT_TRUE(grid.CellFormat(Fila("Total General"), 0).bold);
    EXPECT_EQ(Linea("Tope Imponible AFP"), "Tope Imponible AFP|3.119.100| UF 84,30||||||");
    EXPECT_EQ(Linea("Tope Imponible Seguro Cesantía"), "Tope Imponible Seguro Cesantía|4.684.200| UF 126,60||||||");
    EXPECT_EQ(Linea("Valor UF"), "Valor UF|37.000,00| $/UF ||||||");
}

TEST_F(ResCotizacionesTest, SinCajaDeCompensacionNiValorUF) {
    // No Caja: no CCAF row among the institutions.
    Construye(202403, -1, 0);
    EXPECT_EQ(Fila("CCAF"), Fila("CCAF", Fila("Asig. Familiar")));
    EXPECT_EQ(Linea("Total General"), "Total General|942.200|||||||");

    // April has no results and no UF: empty caps in pesos, a warning.
    Construye(202404, -1);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "No hay valor de la UF para Abr 2024: los topes imponibles se muestran sólo en UF.");
    EXPECT_EQ(Linea("Valor UF"), "Valor UF|| $/UF ||||||");
    EXPECT_EQ(Linea("Tope Imponible AFP"), "Tope Imponible AFP|| UF 84,30||||||");
    EXPECT_EQ(Linea("Total Salud"), "Total Salud|0|||||||0");
    EXPECT_EQ(Linea("Mutual"), "Mutual|0|||||||0");
    EXPECT_EQ(grid.TextMatrix(0, kRcCol3), "");
}

TEST_F(ResCotizacionesTest, UnCentroDeCostoFiltraCadaSeccion) {
    Construye(202403, cc1_);
    EXPECT_EQ(Linea("Fonasa"), "Fonasa|115.200||(20.000)|||||2");
    EXPECT_EQ(Fila("Banmédica"), -1);
    EXPECT_EQ(Fila("Capital"), -1);
    EXPECT_EQ(Fila("Provida (Cta2)"), -1);
    EXPECT_EQ(Fila("IPS (S.S.S.)"), -1);
    EXPECT_EQ(Linea("Total Cotizaciones"), "Total Cotizaciones|198.000|54.000|27.000|0|0|0|279.000|2");
    EXPECT_NE(Fila("Los Andes"), -1);
    EXPECT_EQ(Linea("Mutual"), "Mutual|16.200|||||||2");

    // Without a cost centre: nobody, in every section alike.
    Construye(202403, -2);
    EXPECT_EQ(Linea("Total Salud"), "Total Salud|0|||||||0");
    EXPECT_EQ(Linea("Total Cotizaciones"), "Total Cotizaciones|0|0|0|0|0|0|0|0");
    EXPECT_EQ(Fila("Los Andes"), -1);
    EXPECT_EQ(Fila("Institución", Fila("Total Cotizaciones")), Fila("Mutual") - 2);
    EXPECT_EQ(Linea("Mutual"), "Mutual|0|||||||0");

    // A user limited to cost centre 2 sees only it under "(todos)".
    Payroll().usuario.CCostos = std::to_string(cc2_) + ", x";
    Construye(202403, -1);
    EXPECT_EQ(Fila("Fonasa"), -1);
    EXPECT_EQ(Linea("Total Cotizaciones"), "Total Cotizaciones|220.000|60.000|26.000|15.000|0|0|321.000|4");
    EXPECT_EQ(Fila("Los Andes"), -1);
}

}  // namespace
}  // namespace qsr::test
