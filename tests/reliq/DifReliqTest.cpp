// The differences report of a payment month: the detail from the stored
// differences, the totals in 64 bits, and the summary by institution (one
// fund for two employees, the accident insurer of the month or ISL, any
// number of institutions, an employee without a month record).
#include <gtest/gtest.h>

#include "FixtureReliq.h"
#include "reliq/DifReliq.h"

namespace qsr::test {
namespace {

class DifReliqTest : public FixtureReliq {
protected:
    void SetUp() override {
        FixtureReliq::SetUp();
        SetUpGridsDifReliq(det, tot, res);
        det.SetHeight(3000);
        res.SetHeight(3000);
        Exec("UPDATE EmplHist SET idAFPSegCes=0");
    }
    // A calculated re-liquidation with its differences.
    int32_t Dif(int32_t idEmpl, double monto, double impto, double afp, double isapre, double ccaf, double segCes,
                double retenc, double sis, double segAcc, double segCesEmpr) {
        const int32_t id = Reliq(idEmpl, kAbril, kFebrero, kMarzo, monto);
        Exec("UPDATE Reliquidacion SET FijoMes=1, DifImpuesto=" + std::to_string(impto) +
             ", DifAFP=" + std::to_string(afp) + ", DifIsapre=" + std::to_string(isapre) +
             ", DifCCAF=" + std::to_string(ccaf) + ", DifSegCesEmpl=" + std::to_string(segCes) +
             ", DifRetenc3P=" + std::to_string(retenc) + ", DifSISEmpr=" + std::to_string(sis) +
             ", DifSegAcc=" + std::to_string(segAcc) + ", DifSegCesEmpr=" + std::to_string(segCesEmpr) +
             " WHERE IdReliq=" + std::to_string(id));
        return id;
    }
    ResultadoDifReliq Carga(int32_t idCCosto = -1) {
        return LoadDifReliq(ctx(), DbSession.Db, kAbril, idCCosto, det, tot, res);
    }
    // The summary row of an institution and type: "Cant.|Monto", or "" when none.
    std::string Resumen(const std::string& inst, const std::string& tipo) {
        for (int32_t r = 1; r < res.Rows(); ++r)
            if (res.TextMatrix(r, 0) == inst && res.TextMatrix(r, 1) == tipo)
                return res.TextMatrix(r, 2) + "|" + res.TextMatrix(r, 3);
        return "";
    }
    int32_t Fila(const std::string& texto) {
        for (int32_t r = 1; r < res.Rows(); ++r)
            if (res.TextMatrix(r, 0) == texto) return r;
        return -1;
    }
    GridModel det, tot, res;
};

TEST_F(DifReliqTest, UnaAfpParaDosEmpleadosYElSeguroDelMes) {
    Dif(kAraya, 200000, 1300, 21160, 14000, 2000, 1200, 0, 2980, 1860, 4800);
    Dif(kBravo, 100000, 650, 10580, 7000, 0, 600, 100, 1490, 930, 2400);
    // Zero differences make no summary entries.
    Dif(kBravo, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Dif(kCastro, 90000, 1, 1, 1, 1, 1, 1, 1, 1, 1);  // the private roll

    const ResultadoDifReliq r = Carga();
    EXPECT_EQ(r.lineas, 3);
    EXPECT_FALSE(r.sinAfp);
    EXPECT_EQ(det.TextMatrix(2, kDfEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(det.TextMatrix(2, kDfRut), "11.111.111-1");
    EXPECT_EQ(det.TextMatrix(2, kDfDesde), "Feb 2024");
    EXPECT_EQ(det.TextMatrix(2, kDfSalud), "12.000");
    EXPECT_EQ(det.TextMatrix(2, kDfCcaf), "2.000");
    // The balance takes the whole health difference, the Caja's share too.
    EXPECT_EQ(det.TextMatrix(2, kDfSaldo), "162.340");
    EXPECT_EQ(det.TextMatrix(2, kDfNomAfp), "Modelo");
    EXPECT_EQ(det.TextMatrix(2, kDfNomSalud), "Fonasa");
    EXPECT_EQ(det.TextMatrix(2, kDfNomSegCes), "Modelo");
    EXPECT_EQ(det.TextMatrix(3, kDfSaldo), "81.070");
    EXPECT_EQ(tot.TextMatrix(0, 0), "Totales");
    EXPECT_EQ(tot.TextMatrix(0, kDfMonto), "305.000");
    EXPECT_EQ(tot.TextMatrix(0, kDfSaldo), "248.410");
    EXPECT_EQ(tot.TextMatrix(0, kDfNomAfp), "");

    EXPECT_EQ(Resumen("Total Haberes", ""), "3|305.000");
    EXPECT_EQ(Resumen("Modelo", "AFP"), "2|(31.740)");
    EXPECT_EQ(Resumen("Modelo", "SIS"), "2|4.470");
    EXPECT_EQ(Resumen("Fonasa", "Salud"), "2|(19.000)");
    EXPECT_EQ(Resumen("Modelo", "Seg. Ces. Trab."), "2|(1.800)");
    EXPECT_EQ(Resumen("Modelo", "Seg. Ces. Empr."), "2|7.200");
    EXPECT_EQ(Resumen("Asociación Chilena de Seguridad", "Seg. Accidente"), "2|2.790");
    EXPECT_EQ(Resumen("Retención 3%", ""), "1|(100)");
    EXPECT_EQ(Resumen("Impuestos", ""), "2|(1.950)");
    EXPECT_EQ(Resumen("CCAF", ""), "1|(2.000)");
    // Deductions: 31.740 + 19.000 + 1.800 + 100 + 1.950 + 2.000 = 56.590.
    EXPECT_EQ(Resumen("Total Descuentos", ""), "|(56.590)");
    EXPECT_EQ(Resumen("Total a Pagar", ""), "|248.410");
    EXPECT_EQ(Resumen("Total Gastos Empresa", ""), "|14.460");
    EXPECT_LT(Fila("Descuentos"), Fila("Modelo"));
    EXPECT_LT(Fila("Total a Pagar"), Fila("Gastos Empresa"));
    EXPECT_EQ(res.CellFormat(Fila("Total a Pagar"), 1).backColor, det.BackColorFixed());

    // Without a mutual in the month the accident insurance goes to ISL; a
    // fund of its own for the unemployment insurance gets rows of its own.
    Exec("UPDATE AnoMesEmpr SET Seguro=0 WHERE AnoMes=202404");
    const int32_t capital = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Capital'"));
    Exec("UPDATE EmplHist SET idAFPSegCes=" + std::to_string(capital) + " WHERE idEmpl=2 And AnoMes=202404");
    Carga();
    EXPECT_EQ(Resumen("ISL", "Seg. Accidente"), "2|2.790");
    EXPECT_EQ(Resumen("Capital", "Seg. Ces. Trab."), "1|(600)");
    EXPECT_EQ(Resumen("Modelo", "Seg. Ces. Empr."), "1|4.800");
    EXPECT_EQ(det.TextMatrix(3, kDfNomSegCes), "Capital");
}

TEST_F(DifReliqTest, CuarentaInstitucionesYTotalesDe64Bits) {
    // Twenty funds, one employee each: forty fund and SIS entries.
    DbTransaction rapido(DbSession.Db);
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t id = 11 + i;
        const std::string n = std::to_string(i);
        Exec("INSERT INTO AFP (AFP, CodPrevired) VALUES ('Fondo " + n + "', 'Z" + std::string(1, char('A' + i)) +
             "')");
        const std::string afp = std::to_string(static_cast<int32_t>(Num("SELECT Max(idAFP) as N FROM AFP")));
        Empleado(id, "PONCE", "ROJAS", "ZOE" + n, "5000000" + std::to_string(i % 10) + "-0");
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, idCCosto) VALUES (202404, " +
             std::to_string(id) + ", 1, 1000000, " + std::to_string(adm) + ")");
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, idAFPSegCes) VALUES (1, 202404, " +
             std::to_string(id) + ", " + afp + ", 0)");
        Dif(id, 2000000000, 0, 1000 + i, 0, 0, 0, 0, 10 + i, 0, 0);
    }
    rapido.Commit();
    const ResultadoDifReliq r = Carga();
    EXPECT_EQ(r.lineas, 20);
    for (int32_t i = 0; i < 20; ++i) {
        const std::string fondo = "Fondo " + std::to_string(i);
        EXPECT_EQ(Resumen(fondo, "AFP"), "1|(" + std::to_string(1000 + i).insert(1, ".") + ")") << fondo;
        EXPECT_EQ(Resumen(fondo, "SIS"), "1|" + std::to_string(10 + i)) << fondo;
    }
    // 20 x 2.000.000.000 does not fit in 32 bits.
    EXPECT_EQ(tot.TextMatrix(0, kDfMonto), "40.000.000.000");
    EXPECT_EQ(Resumen("Total Haberes", ""), "20|40.000.000.000");
    // Funds 20.190 deducted; SIS 390 paid by the company.
    EXPECT_EQ(Resumen("Total Descuentos", ""), "|(20.190)");
    EXPECT_EQ(Resumen("Total a Pagar", ""), "|39.999.979.810");
    EXPECT_EQ(Resumen("Total Gastos Empresa", ""), "|390");
}

TEST_F(DifReliqTest, SinReliquidacionesYSinRegistroDelMes) {
    ResultadoDifReliq r = Carga();
    EXPECT_EQ(r.lineas, 0);
    EXPECT_TRUE(det.TextMatrix(2, 0).empty());
    EXPECT_EQ(tot.TextMatrix(0, kDfMonto), "0");
    std::string resumen;
    for (int32_t f = 1; f <= Fila("Total Gastos Empresa"); ++f)
        resumen += res.TextMatrix(f, 0) + "|" + res.TextMatrix(f, 2) + "|" + res.TextMatrix(f, 3) + "\n";
    EXPECT_EQ(resumen, "Total Haberes|0|0\n||\nDescuentos||\nTotal Descuentos||0\nTotal a Pagar||0\n||\n"
                       "Gastos Empresa||\nTotal Gastos Empresa||0\n");

    // Díaz has no salary row in April: no fund, no health insurer; listed
    // under "(sin Centro de Costo)" and not under a centre.
    Dif(kDiaz, 1000, 0, 100, 70, 0, 0, 0, 0, 0, 0);
    r = Carga();
    EXPECT_EQ(r.lineas, 1);
    EXPECT_TRUE(r.sinAfp);
    EXPECT_EQ(det.TextMatrix(2, kDfNomAfp), "");
    EXPECT_EQ(Resumen("", "AFP"), "1|(100)");
    EXPECT_EQ(Resumen("", "Salud"), "1|(70)");
    EXPECT_EQ(Carga(adm).lineas, 0);
    EXPECT_EQ(Carga(-2).lineas, 1);
}

}  // namespace
}  // namespace qsr::test
