// A company of March 2024 computed by the engine (the calculation fixture's
// published values: UF 37.093,52, minimum income 460.000, Habitat 1,27 %,
// Modelo 0,58 %, SIS 1,49 %, accident insurance 0,93 %) and the month's
// Previred lines and electronic-payroll-book rows compared field by field
// with values written by hand from the formats, in two variants: without
// Caja and with the ISL, and with Caja Los Andes (0,6 %) and the ACHS.
//
// The three workers, worked by hand:
//  1. Habitat, Fonasa, 1.000.000, indefinite: AFP 10 % 100.000 + 1,27 %
//     12.700 = 112.700; SIS 14.900; Fonasa 7 % 70.000 (with the Caja 0,6 %
//     6.000 to the Caja and 64.000 to Fonasa); unemployment worker 0,6 %
//     6.000, employer 2,4 % 24.000; accident 9.300.
//  2. Modelo, Banmédica plan 3,5 UF, 800.000 with the legal gratification:
//     min(25 % = 200.000, 460.000 x 4,75 / 12 = 182.083,33) = 182.083;
//     taxable 982.083; AFP 98.208 + 5.696 = 103.904; SIS 14.633; plan 3,5 x
//     37.093,52 = 129.827, of it the legal 7 % 68.746 and 61.081 above it;
//     unemployment 5.892 and 23.570; accident 9.133.  An Isapre member pays
//     nothing to the Caja.
//  3. Habitat, Fonasa, fixed-term, hired 16 March at 600.000: 16 days paid
//     (the 31-day rule), 320.000; AFP 32.000 + 4.064 = 36.064; SIS 4.768;
//     Fonasa 22.400 (with the Caja 1.920 and 20.480); unemployment on a
//     fixed-term contract: worker 0, employer 3 % 9.600; accident 2.976.
// The whole Previred lines, written by hand from the format, are in
// tests/data/lre/PreviredMarzo_202403.txt, one block per variant.
// Nobody has dependants: the bracket is D ("sin derecho") in both files.
// No one reaches the exempt limit of the income tax (874.705,50): worker 1
// 1.000.000 - 112.700 - 70.000 - 6.000 = 811.300, worker 2 982.083 -
// 103.904 - 68.746 - 5.892 = 803.541.  The book's totals: deductions 188.700,
// 239.623 (the whole plan) and 58.464; employer's contributions 48.200,
// 47.336 and 17.344; net 811.300, 742.460 and 261.536.
// The directorate's codes are those of the new data folder: Habitat 14,
// Modelo 103, Fonasa 102, Banmédica 3, Los Andes 1, ACHS 1, no Caja and the
// ISL 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "db/DbSession.h"
#include "filings/GenPrevired.h"
#include "filings/lre/CalcLreRows.h"
#include "filings/lre/LreColumnas.h"
#include "grid/GridModel.h"
#include "payroll/CalcFixture.h"
#include "payroll/CalcMes.h"
#include "platform/Cp1252.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

using CamposMarzoEmpresa = std::map<int, std::string>;

struct EsperadoMarzoEmpresa {
    std::string rut;  // the RUT number, the key of the line and the row
    CamposMarzoEmpresa previred;  // field number (1 to 105) and text
    CamposMarzoEmpresa lre;       // grid column and text
};

std::vector<std::string> Separa(const std::string& linea) {
    std::vector<std::string> c;
    std::string campo;
    std::istringstream in(linea);
    while (std::getline(in, campo, ';')) c.push_back(campo);
    if (!linea.empty() && linea.back() == ';') c.emplace_back();
    return c;
}

// The hand-written lines of a variant ("# sin Caja, ISL" or "# Caja Los
// Andes, ACHS"), keyed by RUT number.
std::map<std::string, std::vector<std::string>> LineasEscritas(const std::string& variante) {
    const char* d = std::getenv("QSR_TEST_DATA");
    const std::filesystem::path base =
        d ? std::filesystem::path(d) : std::filesystem::path(__FILE__).parent_path() / ".." / "data";
    std::ifstream in(base / "lre" / "PreviredMarzo_202403.txt");
    std::map<std::string, std::vector<std::string>> lineas;
    bool dentro = false;
    for (std::string l; std::getline(in, l);) {
        if (l.empty()) continue;
        if (l[0] == '#') {
            dentro = l == "# " + variante;
            continue;
        }
        if (!dentro) continue;
        const std::vector<std::string> c = Separa(l);
        lineas[c[0]] = c;
    }
    return lineas;
}

CamposMarzoEmpresa Une(CamposMarzoEmpresa a, const CamposMarzoEmpresa& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
}

// What the three lines share in both variants.
std::vector<EsperadoMarzoEmpresa> Comunes() {
    return {
        {"10000001",
         {{13, "30"}, {18, "D"}, {26, "05"}, {27, "1000000"}, {28, "112700"}, {29, "14900"}, {31, "0"},
          {32, "00,00"}, {38, "00,00"}, {39, "0"}, {64, "1000000"}, {75, "07"}, {78, "1"}, {100, "1000000"},
          {101, "6000"}, {102, "24000"}, {103, "0"}, {104, " "}},
         {{0, "10000001-6"}, {11, "14"}, {13, "102"}, {20, "D"}, {31, "30"}, {32, "0"}, {40, "1000000"},
          {45, "0"}, {89, "112700"}, {92, "6000"}, {99, "0"}, {126, "24000"}, {127, "9300"}, {130, "14900"},
          {132, "1000000"}, {133, "1000000"}, {137, "188700"}, {142, "48200"}, {143, "811300"}}},
        {"10000002",
         {{13, "30"}, {18, "D"}, {26, "34"}, {27, "982083"}, {28, "103904"}, {29, "14633"}, {31, "0"},
          {32, "00,00"}, {38, "00,00"}, {39, "0"}, {70, "0"}, {75, "01"}, {77, "982083"}, {78, "2"}, {79, "3,5"},
          {80, "68746"}, {81, "61081"}, {90, "0"}, {100, "982083"}, {101, "5892"}, {102, "23570"}, {103, "0"},
          {104, " "}},
         {{0, "10000002-4"}, {11, "103"}, {13, "3"}, {20, "D"}, {31, "30"}, {40, "800000"}, {45, "182083"},
          {89, "103904"}, {92, "5892"}, {99, "0"}, {126, "23570"}, {127, "9133"}, {130, "14633"},
          {132, "982083"}, {133, "982083"}, {137, "239623"}, {142, "47336"}, {143, "742460"}}},
        {"10000003",
         {{13, "16"}, {18, "D"}, {26, "05"}, {27, "320000"}, {28, "36064"}, {29, "4768"}, {31, "0"},
          {32, "00,00"}, {38, "00,00"}, {39, "0"}, {64, "320000"}, {75, "07"}, {78, "1"}, {100, "320000"},
          {101, "0"}, {102, "9600"}, {103, "0"}, {104, " "}},
         {{0, "10000003-2"}, {11, "14"}, {13, "102"}, {20, "D"}, {31, "16"}, {40, "320000"}, {45, "0"},
          {89, "36064"}, {92, "0"}, {99, "0"}, {126, "9600"}, {127, "2976"}, {130, "4768"}, {132, "320000"},
          {133, "320000"}, {137, "58464"}, {142, "17344"}, {143, "261536"}}},
    };
}

class MarzoEmpresa : public MesMarzo2024 {
protected:
    void SetUp() override {
        MesMarzo2024::SetUp();
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456', 'Comercial Andes', "
             "202403)");
        ctx.empresa.Rut = 76123456;
        ctx.empresa.RazonSoc = "Comercial Andes";
        ctx.usuario.RolPrivado = true;
    }

    // The month's Caja and accident insurer, then the three workers
    // computed and stored as the month's run does.
    void Mes(bool conCaja) {
        if (conCaja)
            Exec("UPDATE AnoMesEmpr SET idCaja=(SELECT idCaja FROM Cajas WHERE Caja='Los Andes'), PorcCaja=0.006, "
                 "Seguro=(SELECT idMutual FROM Mutual WHERE CodPrevired='01')");
        else
            Exec("UPDATE AnoMesEmpr SET idCaja=0, PorcCaja=0, Seguro=0");
        Empleado e1;
        e1.idAFP = idHabitat;
        const int32_t w1 = NuevoEmpleado(e1);
        Sueldo(w1, 1000000, 0);
        Salud(w1, kFonasa, 0);
        const int32_t w2 = NuevoEmpleado({});
        Sueldo(w2, 800000, -1);
        Salud(w2, kBanmedica, 3.5);
        Empleado e3;
        e3.idAFP = idHabitat;
        e3.fIngreso = Dia(2024, 3, 16);
        e3.indefinido = 0;
        const int32_t w3 = NuevoEmpleado(e3);
        Sueldo(w3, 600000, 0);
        Salud(w3, kFonasa, 0);
        // In the payroll book, hence in the files.
        Exec("UPDATE Empleados SET NoLibroRemu=0");
        for (int32_t id : {w1, w2, w3}) {
            RegLiquidacion liq;
            liq.idEmpl = id;
            liq.AnoMes = kMes;
            ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir")) << Sink().Last();
        }
    }

    void Compara(const std::vector<EsperadoMarzoEmpresa>& esperado, const std::string& variante) {
        const std::map<std::string, std::vector<std::string>> escritas = LineasEscritas(variante);
        ASSERT_EQ(escritas.size(), 3u) << variante;
        // Previred: one main line per worker, keyed by field 1.
        OpcionesPrevired op;
        op.anoMes = kMes;
        op.carpetaBase = dir_.Path().string();
        op.incluirCCostos = false;
        ListaObservaciones obs;
        const ResultadoArchivo r = GenFilePrevired(ctx, op, obs);
        ASSERT_TRUE(r.ok) << (obs.filas.empty() ? Sink().Last() : obs.filas[0].observacion);
        std::map<std::string, std::vector<std::string>> lineas;
        std::istringstream in(Cp1252ToUtf8(ReadFileBytes(r.ruta)));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            const std::vector<std::string> c = Separa(l);
            ASSERT_EQ(c.size(), 105u) << l;
            EXPECT_EQ(lineas.count(c[0]), 0u) << "una sola línea por trabajador: " << l;
            lineas[c[0]] = c;
        }
        // The book.
        LreColumnas cols;
        FillLreCols(cols);
        GridModel lre;
        InitLreGrid(lre, cols);
        const ResultadoLre rl = CalcLreRows(ctx, lre, kMes);
        ASSERT_TRUE(rl.ok) << rl.error;
        EXPECT_TRUE(rl.sinCodigo.empty());
        ASSERT_EQ(rl.filas, 3);

        for (const EsperadoMarzoEmpresa& e : esperado) {
            SCOPED_TRACE(e.rut);
            ASSERT_EQ(lineas.count(e.rut), 1u);
            const std::vector<std::string>& c = lineas[e.rut];
            for (const auto& [campo, texto] : e.previred)
                EXPECT_EQ(c[static_cast<size_t>(campo - 1)], texto) << "Previred campo " << campo;
            // Every field against the line written by hand.
            const std::vector<std::string>& h = escritas.at(e.rut);
            ASSERT_EQ(h.size(), 105u);
            for (size_t i = 0; i < 105; ++i) EXPECT_EQ(c[i], h[i]) << "Previred campo " << i + 1 << " (a mano)";
            int32_t fila = -1;
            for (int32_t f = lre.FixedRows(); f < lre.FixedRows() + rl.filas; ++f)
                if (lre.TextMatrix(f, 0).rfind(e.rut + "-", 0) == 0) fila = f;
            ASSERT_GE(fila, 0);
            for (const auto& [col, texto] : e.lre)
                EXPECT_EQ(lre.TextMatrix(fila, col), texto)
                    << "LRE " << lre.TextMatrix(1, col) << " (columna " << col << ")";
        }
    }
};

TEST_F(MarzoEmpresa, WithoutCajaAndWithTheIsl) {
    Mes(false);
    std::vector<EsperadoMarzoEmpresa> e = Comunes();
    e[0].previred = Une(e[0].previred, {{70, "70000"}, {71, "9300"}, {83, "0"}, {84, "0"}, {90, "0"}, {96, "0"},
                                        {97, "0"}, {98, "0"}});
    e[1].previred = Une(e[1].previred, {{64, "982083"}, {71, "9133"}, {83, "0"}, {84, "0"}, {96, "0"}, {97, "0"},
                                        {98, "0"}});
    e[2].previred = Une(e[2].previred, {{70, "22400"}, {71, "2976"}, {83, "0"}, {84, "0"}, {90, "0"}, {96, "0"},
                                        {97, "0"}, {98, "0"}});
    for (EsperadoMarzoEmpresa& x : e) x.lre = Une(x.lre, {{15, "0"}, {16, "0"}});
    Compara(e, "sin Caja, ISL");
}

TEST_F(MarzoEmpresa, WithCajaLosAndesAndTheAchs) {
    Mes(true);
    std::vector<EsperadoMarzoEmpresa> e = Comunes();
    e[0].previred = Une(e[0].previred, {{70, "64000"}, {71, "0"}, {83, "01"}, {84, "1000000"}, {90, "6000"},
                                        {96, "01"}, {97, "1000000"}, {98, "9300"}});
    e[1].previred = Une(e[1].previred, {{64, "0"}, {71, "0"}, {83, "01"}, {84, "982083"}, {96, "01"},
                                        {97, "982083"}, {98, "9133"}});
    e[2].previred = Une(e[2].previred, {{70, "20480"}, {71, "0"}, {83, "01"}, {84, "320000"}, {90, "1920"},
                                        {96, "01"}, {97, "320000"}, {98, "2976"}});
    for (EsperadoMarzoEmpresa& x : e) x.lre = Une(x.lre, {{15, "1"}, {16, "1"}});
    Compara(e, "Caja Los Andes, ACHS");
}

}  // namespace
}  // namespace qsr::test
