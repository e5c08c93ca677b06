// Previred's and Suseso's readers against fixture pages served by the stub.
#include <gtest/gtest.h>

#include "support/net/PaginasPrueba.h"
#include "support/net/PruebaRed.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "net/indicators/Previred.h"

namespace qsr::test {
namespace {

const int32_t kAbril2024 = static_cast<int32_t>(DateSerialVb(2024, 4, 1));
const char* kSufijo = "\r\nPruede ingresarlos directamente.";

class Previred : public PruebaRed {
protected:
    void SetUp() override {
        PruebaRed::SetUp();
        SetClockForTests(DaysFromCivil(2024, 7, 15));
        for (const char* d : {"IMM", "CAFP", "AFAM"}) Direccion(std::string("?d=") + d + "&u=1", "/indicadores.htm");
        Pagina(PaginaPrevired("Abril 2024", TablasPreviredAbril2024()));
    }
    void TearDown() override {
        SetClockForTests(std::nullopt);
        PruebaRed::TearDown();
    }
    void Pagina(const std::string& p) { srv_.Ruta("/indicadores.htm", {200, p}); }
};

TEST_F(Previred, MinimumIncomes) {
    int32_t imm = -1, imm18 = -1;
    EstadoLectura e;
    ASSERT_TRUE(Previred_RentasMin(kAbril2024, imm, imm18, kSufijo, true, &e));
    EXPECT_EQ(imm, 500000);
    EXPECT_EQ(imm18, 372989);
    EXPECT_TRUE(Sink().shown.empty());

    // The labels in another order, the pair in rows 2 and 3.
    TablasPrevired t = TablasPreviredAbril2024();
    t.rentas = {{"Trabajadores de Casa Particular", "<strong>$ 500.000</strong>"},
                {"Menores de 18 y Mayores de 65:", "<strong>$ 372.989</strong>"},
                {"Trab. Dependientes e Independientes", "<strong>$ 500.000</strong>"}};
    Pagina(PaginaPrevired("Abril 2024", t));
    imm = imm18 = -1;
    ASSERT_TRUE(Previred_RentasMin(kAbril2024, imm, imm18, kSufijo, true));
    EXPECT_EQ(imm, 500000);
    EXPECT_EQ(imm18, 372989);

    // A value not in bold, or an under-18 income above the adult one: no
    // values, and the integers are left alone.
    t.rentas[1].second = "$ 372.989";
    Pagina(PaginaPrevired("Abril 2024", t));
    imm = imm18 = -1;
    EXPECT_FALSE(Previred_RentasMin(kAbril2024, imm, imm18, kSufijo, false, &e));
    EXPECT_EQ(imm, -1);
    t.rentas[1].second = "<strong>$ 600.000</strong>";
    Pagina(PaginaPrevired("Abril 2024", t));
    EXPECT_FALSE(Previred_RentasMin(kAbril2024, imm, imm18, kSufijo, false, &e));
    EXPECT_EQ(e.motivo, "las rentas mínimas leídas (500000 y 600000) están fuera de rango");
}

TEST_F(Previred, AfpRates) {
    TablasPrevired t = TablasPreviredAbril2024();
    t.afp.insert(t.afp.begin() + 2, {"", "<strong>9,99%</strong>", "<strong>1,00%</strong>"});
    t.afp.insert(t.afp.begin() + 4, {"Fantasma", "<strong>44,00%</strong>", "<strong>1,49%</strong>"});
    t.afp.push_back({"SinNegrita", "11,00%", "1,49%"});
    Pagina(PaginaPrevired("Abril 2024", t));
    std::vector<TasaAfpWeb> tasas(21);
    tasas[10] = {"Viejo", 0.5f, 0.5f};
    ASSERT_TRUE(Previred_TasasAFP(kAbril2024, tasas, "", true));
    const char* nombres[] = {"Capital", "Cuprum", "Habitat", "PlanVital", "ProVida", "Modelo", "Uno"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(tasas[i].AFP, nombres[i]) << i;
    EXPECT_FLOAT_EQ(tasas[0].Tasa, 0.1144f);
    EXPECT_FLOAT_EQ(tasas[0].TasaSIS, 0.0149f);
    EXPECT_FLOAT_EQ(tasas[5].Tasa, 0.1058f);
    // The list ends at the first empty name; names of an earlier call are gone.
    EXPECT_EQ(tasas[7].AFP, "");
    EXPECT_EQ(tasas[10].AFP, "");

    // A short array takes only as many rows as it has entries.
    std::vector<TasaAfpWeb> dos(2);
    ASSERT_TRUE(Previred_TasasAFP(kAbril2024, dos, "", false));
    EXPECT_EQ(dos[1].AFP, "Cuprum");
}

TEST_F(Previred, PagesThatDoNotServe) {
    int32_t imm = 0, imm18 = 0;
    std::vector<TasaAfpWeb> tasas(21);
    EstadoLectura e;

    // A page of 999 bytes is unreadable even when it arrived whole.
    Pagina(std::string(999, 'x'));
    EXPECT_FALSE(Previred_RentasMin(kAbril2024, imm, imm18, kSufijo, true, &e));
    EXPECT_NE(Sink().Last().find("No se pudo obtener la página de Previred: la página "), std::string::npos);
    EXPECT_NE(Sink().Last().find("llegó incompleta (999 bytes)"), std::string::npos);
    EXPECT_NE(e.motivo.find("llegó incompleta (999 bytes)"), std::string::npos);

    // The page still carries March: said with the caller's suffix.
    Pagina(PaginaPrevired("Marzo 2024", TablasPreviredAbril2024()));
    Sink().Clear();
    EXPECT_FALSE(Previred_TasasAFP(kAbril2024, tasas, kSufijo, true, &e));
    EXPECT_EQ(Sink().Last(), "La página de Previred no tiene datos para Abril 2024\r\n" + std::string(kSufijo));
    EXPECT_EQ(e.Mensaje(),
              "No se pudieron leer las tasas AFP de Abril 2024: la página de Previred aún no tiene los datos de Abril "
              "2024.");
    // For the current month the message says when to look again.
    SetClockForTests(DaysFromCivil(2024, 4, 8));
    EXPECT_FALSE(Previred_TasasAFP(kAbril2024, tasas, "", true));
    EXPECT_EQ(Sink().Last(), "La página de Previred no tiene datos para Abril 2024, deberían estar disponibles "
                             "después del día 15.\r\nTasas AFP");
    // Silent without show.
    Sink().Clear();
    EXPECT_FALSE(Previred_TasasAFP(kAbril2024, tasas, "", false));
    EXPECT_TRUE(Sink().shown.empty());

    // The lookup fails: what and why, with no browser to check.
    srv_.Ruta("/DocsRemu.asp?d=IMM&u=1", {500, "error"});
    EXPECT_FALSE(Previred_RentasMin(kAbril2024, imm, imm18, kSufijo, true, &e));
    EXPECT_EQ(Sink().Last().rfind("No se pudo obtener la página de Previred: el sitio ", 0), 0u);
    EXPECT_EQ(Sink().Last().find("Explorer"), std::string::npos);
}

TEST_F(Previred, FamilyAllowanceBracketsFromPrevired) {
    TramosAF t{};
    EstadoLectura e;
    ASSERT_TRUE(Previred_AsigFam(kAbril2024, t, "", true, &e)) << e.motivo;
    const TramoAF esperado[] = {{}, {1, 21243, 0, 539328}, {2, 13036, 539328, 787746},
                                {3, 4119, 787746, 1228614}, {4, 0, 1228614, 0}};
    for (size_t b = 1; b <= 4; ++b) {
        EXPECT_EQ(t[b].NumTramo, esperado[b].NumTramo) << b;
        EXPECT_EQ(t[b].Monto, esperado[b].Monto) << b;
        EXPECT_EQ(t[b].RentaDesde, esperado[b].RentaDesde) << b;
        EXPECT_EQ(t[b].RentaHasta, esperado[b].RentaHasta) << b;
    }

    // A limits cell without "$": false even with the other three complete.
    TablasPrevired tab = TablasPreviredAbril2024();
    tab.asigFam[2][2] = "<strong>Renta superior</strong>";
    Pagina(PaginaPrevired("Abril 2024", tab));
    EXPECT_FALSE(Previred_AsigFam(kAbril2024, t, "", false, &e));
    // Brackets out of order are not brackets.
    tab = TablasPreviredAbril2024();
    std::swap(tab.asigFam[1], tab.asigFam[2]);
    Pagina(PaginaPrevired("Abril 2024", tab));
    EXPECT_FALSE(Previred_AsigFam(kAbril2024, t, "", false, &e));
    EXPECT_NE(e.motivo.find("no son cuatro tramos ordenados"), std::string::npos);
}

class Suseso : public PruebaRed {
protected:
    void SetUp() override {
        PruebaRed::SetUp();
        SetClockForTests(DaysFromCivil(2024, 7, 15));
        Direccion("?d=AFAM2&u=1", "/asignacion.htm");
        filas_ = {
            {"Ley 21.456", "D.S.", "01/05/2023", "30/04/2024", "1", "515.879", "20.328", "-", "1"},
            {"515.880", "753.496", "12.475", "-", "2"},
            {"753.497", "1.175.196", "3.942", "-", "3"},
            {"1.175.197", "", "0", "-", "4"},
            {"Ley 21.578", "D.S.", "<span>01/05/2024</span>", "", "1", "539.328", "<span>21.243</span>", "-", "1"},
            {"539.329", "787.746", "13.036", "-", "2"},
            {"787.747", "1.228.614", "4.119", "-", "3"},
            {"1.228.615", "", "0", "-", "4"},
        };
        Sirve();
    }
    void TearDown() override {
        SetClockForTests(std::nullopt);
        PruebaRed::TearDown();
    }
    void Sirve() { srv_.Ruta("/asignacion.htm", {200, PaginaSuseso(filas_)}); }
    std::vector<std::vector<std::string>> filas_;
};

TEST_F(Suseso, BracketsOfThePeriodCoveringTheMonth) {
    TramosAF t{};
    // The open period (no end date) covers July 2024.
    ASSERT_TRUE(Suseso_AsigFam(202407, t, "", true));
    EXPECT_EQ(t[1].RentaDesde, 0);  // income from 1
    EXPECT_EQ(t[1].RentaHasta, 539328);
    EXPECT_EQ(t[1].Monto, 21243);
    EXPECT_EQ(t[2].RentaDesde, 539328);
    EXPECT_EQ(t[2].RentaHasta, 787746);
    EXPECT_EQ(t[3].Monto, 4119);
    EXPECT_EQ(t[4].RentaDesde, 1228614);
    EXPECT_EQ(t[4].RentaHasta, 0);
    // A month of the earlier period.
    ASSERT_TRUE(Suseso_AsigFam(202403, t, "", true));
    EXPECT_EQ(t[2].RentaDesde, 515879);
    EXPECT_EQ(t[1].Monto, 20328);
    // Before every period: not found.
    EstadoLectura e;
    EXPECT_FALSE(Suseso_AsigFam(202201, t, "", true, &e));
    EXPECT_EQ(e.motivo, "la tabla de Suseso no tiene el período");
}

TEST_F(Suseso, ABracketOutOfPlaceOrAnUnreadableDateEndsTheReading) {
    filas_[5][4] = "3";
    Sirve();
    TramosAF t{};
    EXPECT_FALSE(Suseso_AsigFam(202407, t, "", false));
    EXPECT_EQ(t[1].NumTramo, 1);
    EXPECT_EQ(t[1].RentaHasta, 539328);
    EXPECT_EQ(t[2].NumTramo, 3);

    // An unreadable start date stops the search even when a later period
    // would cover the month.
    filas_[5][4] = "2";
    filas_[0][2] = "pronto";
    Sirve();
    EstadoLectura e;
    EXPECT_FALSE(Suseso_AsigFam(202407, t, "", false, &e));
    EXPECT_EQ(e.motivo, "la tabla de Suseso tiene una fecha de inicio ilegible");
}

}  // namespace
}  // namespace qsr::test
