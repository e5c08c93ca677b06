// The Caja discounts' and the deductions' rules below the windows: which
// kinds each Caja takes through Previred, the instalment a copy carries,
// the LRE items with the company's unions, the prorate flag.
#include "monthly/CredCajaMes.h"
#include "monthly/DescuentosMes.h"

#include "common/Fechas.h"
#include "common/Texto.h"
#include "monthly/AhorrosFixture.h"
#include "payroll/SqlLiq.h"

namespace qsr::test {
namespace {

class CajaDescuentosTest : public AhorrosTest {};

TEST(CredCajaMes, TiposDeDescuentoPorCaja) {
    // The kinds that draw the notice, by the company's Caja code.
    struct Caso {
        const char* caja;
        std::vector<int32_t> conAviso;
    };
    const Caso casos[] = {{"01", {1, 4}}, {"02", {1, 3, 4}}, {"03", {}}, {"05", {}}, {"", {0, 1, 2, 3, 4}}};
    for (const Caso& c : casos) {
        std::vector<int32_t> avisos;
        for (int32_t k = 0; k <= 4; ++k)
            if (!CajaAceptaTipoDesc(k, c.caja)) avisos.push_back(k);
        EXPECT_EQ(avisos, c.conAviso) << c.caja;
    }
    EXPECT_EQ(NombreTipoDesc(3), "Seg. Vida");
    // The copy: the next instalment of a series with a count, the same one
    // of a series without end.
    EXPECT_EQ(CuotaCajaCopiada(12, 11), 12);
    EXPECT_EQ(CuotaCajaCopiada(0, 3), 3);
}

TEST_F(CajaDescuentosTest, CopiaDeSeriesAbiertas) {
    const int32_t caja = IdCaja("01");
    CredCaja(juan, kMarzo, caja, 12, 11);
    CredCaja(ana, kMarzo, caja, 12, 12);  // its last instalment was charged
    CredCaja(socio, kMarzo, caja, 0, 0);  // without end
    FiltroMensual f;
    f.anoMes = kMarzo;
    f.copia = true;
    f.primerDia = FechaYMD(2024, 4, 1);
    DbParams p;
    Consulta q(SqlCredCaja(Payroll(), f, p), p);
    std::vector<std::string> filas;
    for (; !q.Eof(); q.MoveNext())
        filas.push_back(TrimBlanks(q.Txt("Nombre")) + " " +
                        std::to_string(CuotaCajaCopiada(q.Lng("NCuotas"), q.Lng("CuotaActual"))) + "/" +
                        std::to_string(q.Lng("NCuotas")));
    EXPECT_EQ(filas, (std::vector<std::string>{"Pérez Soto, Juan 12/12", "Socio Rojas, Luis 0/0"}));
    EXPECT_EQ(LeeCajaMes(EmpresaActual.idEmpresa, kMarzo).idCaja, 0);
}

TEST_F(CajaDescuentosTest, ItemsLreConLosSindicatosDeLaEmpresa) {
    Exec("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (" + Emp() + ", 65111222, 2, 'Dos'), (" +
         Emp() + ", 0, 3, 'Sin RUT'), (" + Emp() + ", 65333444, 1, 'Uno'), (" + Emp() + "+1, 65555666, 4, 'Otra')");
    const std::vector<ItemDescLRE> v = ItemsLreDescuentos(EmpresaActual.idEmpresa);
    ASSERT_EQ(v.size(), 1u + 2 + 2 + 9);  // empty, two items, the two unions with a RUT, nine items
    EXPECT_EQ(v[0].codigo, 0);
    EXPECT_EQ(v[1].codigo, 3182);
    EXPECT_EQ(v[2].codigo, 3110);
    EXPECT_EQ(v[3].texto, "Cuota Sindicato N° 1");
    EXPECT_EQ(v[3].codigo, 3171);
    EXPECT_EQ(v[4].codigo, 3172);
    EXPECT_EQ(v[5].codigo, 3181);
    EXPECT_EQ(v.back().texto, "Pensión de alimentos");
    EXPECT_EQ(NombreLreDescuento(3173), "Cuota Sindicato 3");
    EXPECT_EQ(NombreLreDescuento(9999), "");
    // The prorate flag shown and stored.
    EXPECT_EQ(TextoProporc(std::nullopt), "");
    EXPECT_EQ(TextoProporc(0), "No");
    EXPECT_EQ(TextoProporc(1), "Si");
    EXPECT_EQ(TextoProporc(2), "?");
    EXPECT_EQ(CodigoProporc("Si"), 1);
    EXPECT_EQ(CodigoProporc(""), 0);
    EXPECT_EQ(CodigoProporc("?"), 2);
}

}  // namespace
}  // namespace qsr::test
