// Privilege masks (every bit asked, any bit shared, the superuser) and the
// closed-month guard with its question.
#include <gtest/gtest.h>

#include <string>

#include "BaseDatosLiq.h"
#include "app/AppState.h"
#include "payroll/Privilegios.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

TEST(Privilegios, EveryBitAskedMustBeHeld) {
    PayrollContext ctx;
    struct Caso {
        int32_t usuario, mascara;
        bool esperado;
    };
    const Caso casos[] = {
        {0, 0, true},                  // nothing asked: always
        {0x0010, 0x0010, true},
        {0x0010, 0x2010, false},       // human-resources windows need both bits
        {0x2010, 0x2010, true},
        {0x0008, 0x0018, false},       // see and enter pay data
        {0x0018, 0x0018, true},
        {0x0400, 0x0600, false},       // re-opening a month
        {0x0600 | 0x0001, 0x0600, true},
        {0x0020, 0x0200, false},
    };
    for (const Caso& c : casos) {
        ctx.usuario.Privilegios = c.usuario;
        EXPECT_EQ(TienePriv(ctx, c.mascara), c.esperado) << std::hex << c.usuario << " / " << c.mascara;
    }
}

TEST(Privilegios, AnySharedBitIsEnoughForTheUserEditor) {
    EXPECT_TRUE(TienePrivilegio(0x0010, 0x2010));
    EXPECT_TRUE(TienePrivilegio(0x2000, 0x2010));
    EXPECT_FALSE(TienePrivilegio(0x0008, 0x2010));
    EXPECT_FALSE(TienePrivilegio(0x7FFF, 0));
}

TEST(Privilegios, TheSuperuserHoldsEveryNamedPrivilegeAndTheirCombinations) {
    PayrollContext ctx;
    ctx.usuario.Privilegios = kPrivSuperusuario;
    int32_t todos = 0;
    for (const PrivilegioDef& p : PrivilegiosDef()) {
        EXPECT_TRUE(TienePriv(ctx, p.bit)) << p.nombre;
        todos |= p.bit;
    }
    EXPECT_EQ(todos, 0x7FFF);  // fifteen distinct bits, 0x1 to 0x4000
    EXPECT_TRUE(TienePriv(ctx, todos));
    EXPECT_TRUE(TienePriv(ctx, PrivEmitirLiq | PrivMesCerrado));
    EXPECT_EQ(kPrivSuperusuario, 268435455);
    // A bit above the superuser's 28 is not held.
    EXPECT_FALSE(TienePriv(ctx, 0x10000000));
}

// The table lists the named privileges in bit order, each bit once; the
// captions are found by bit.
TEST(Privilegios, CaptionsAsTheUserEditorListsThem) {
    const auto& defs = PrivilegiosDef();
    for (size_t i = 1; i < defs.size(); ++i)
        EXPECT_LT(defs[i - 1].bit, defs[i].bit) << defs[i].nombre;
    auto caption = [&](int32_t bit) -> std::string {
        for (const PrivilegioDef& p : defs)
            if (p.bit == bit) return p.caption;
        return "(none)";
    };
    EXPECT_EQ(caption(PrivUsuarios), "Configurar usuarios y administrar el sistema");
    EXPECT_EQ(PrivMesCerrado, 0x0200);
    EXPECT_EQ(caption(PrivMesCerrado), "Modificar datos de meses cerrados, % de AFP y Asig. Fam. ");
    EXPECT_EQ(caption(PrivRolPrivado), "Ver y Administrar Rol Privado");
    EXPECT_EQ(caption(PrivCCostos), "Administrar Centros de Costo");
}

namespace {

class MesCerradoTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (1, 202403, 1)");
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (1, 202404, 0)");
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (2, 202404, 1)");
    }
    void TearDown() override {
        EmprSeparadas = false;
        BaseDatosLiq::TearDown();
    }
    static std::string Aviso(const std::string& sujeto) {
        return "ATENCIÓN\r\n\r\n" + sujeto +
               ", no se deben modificar estos datos ya que puede afectar el libro de remuneraciones.\r\n"
               "Si modifica estos datos DEBE volver a emitir las liquidaciones correspondientes para que se "
               "reflejen en los reportes.\n\n¿Desea de todas formas poder modificar estos datos?";
    }
};

}  // namespace

TEST_F(MesCerradoTest, AClosedMonthOpensReadOnlyWithoutAQuestionForOrdinaryUsers) {
    for (int32_t priv : {0, PrivIngRemu, PrivMesCerrado, PrivEmitirLiq}) {
        ctx.usuario.Privilegios = priv;
        EXPECT_TRUE(ChkMesCerrado(ctx, 202403, true)) << priv;
    }
    EXPECT_TRUE(Sink().shown.empty());
    // Open months, and months without a row, are editable.
    EXPECT_FALSE(ChkMesCerrado(ctx, 202404, true));
    EXPECT_FALSE(ChkMesCerrado(ctx, 202405, true));
}

TEST_F(MesCerradoTest, AUserWhoMayChangeClosedMonthsIsAskedEachTime) {
    ctx.usuario.Privilegios = PrivEmitirLiq | PrivMesCerrado;
    Sink().answers = {vbYes, vbNo};
    EXPECT_FALSE(ChkMesCerrado(ctx, 202403, true));  // Yes: editable
    EXPECT_TRUE(ChkMesCerrado(ctx, 202403, true));   // the next call asks again; No: read-only
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, Aviso("Este mes ya está cerrado"));
    EXPECT_EQ(Sink().shown[0].style, 308);
    // Nobody there to answer: the default button is No.
    EXPECT_TRUE(ChkMesCerrado(ctx, 202403, true));
}

TEST_F(MesCerradoTest, AnyCompanyWithTheMonthClosedWhenNotLimitedToTheOpenOne) {
    ctx.usuario.Privilegios = PrivIngRemu;
    EXPECT_FALSE(ChkMesCerrado(ctx, 202404, true));  // open in company 1
    EXPECT_TRUE(ChkMesCerrado(ctx, 202404, false));  // closed in company 2
    ctx.usuario.Privilegios = kPrivSuperusuario;
    Sink().answers = {vbNo};
    EXPECT_TRUE(ChkMesCerrado(ctx, 202404, false));
    EXPECT_EQ(Sink().Last(), Aviso("Hay empresas que tienen este mes cerrado"));
}

TEST_F(MesCerradoTest, SeparateCompanyFilesWithNoCompanyOpenAreAlwaysOpen) {
    EmprSeparadas = true;
    ctx.empresa.idEmpresa = 0;
    ctx.usuario.Privilegios = 0;
    // Closed in company 2, but no query is made.
    Exec("DROP TABLE AnoMesEmpr");
    EXPECT_FALSE(ChkMesCerrado(ctx, 202404, false));
    EXPECT_FALSE(ChkMesCerrado(ctx, 202403, true));
    EXPECT_TRUE(Sink().shown.empty());
}
