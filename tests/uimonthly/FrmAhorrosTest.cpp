// The collective savings, second-account and voluntary-affiliate windows
// driven as a clerk would: the unique index's refusal before the save (a
// stored row hidden by the cost-centre filter included), a failure the
// index raises at the save leaving everything as it was, the AFP chosen for
// an employee without one, an affiliate that is not active, and the stored
// percentage kept.
#include <QComboBox>
#include <QPushButton>

#include "monthly/AhorrosFixture.h"
#include "support/qtmain/Controles.h"
#include "uimonthly/EdicionGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/monthly/FrmPorcAPVC.h"
#include "ui/monthly/FrmPorcAfilVoluntario.h"
#include "ui/monthly/FrmPorcCuenta2.h"

namespace qsr::test {
namespace {

using C = FrmPorcAPVC;
using D = FrmPorcCuenta2;
using V = FrmPorcAfilVoluntario;

class FrmAhorrosTest : public AhorrosTest {
protected:
    int32_t CCosto(const std::string& codigo) {
        Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + Emp() + ", '" + codigo + "', '" +
             codigo + "', -1)");
        return static_cast<int32_t>(Num("SELECT Max(idCCosto) as N FROM CCostos"));
    }
    // Employee, institution, type and the two amounts of a new APVC row.
    void FilaApvc(FEd3Grid* g, int32_t r, int32_t idEmpl, int32_t idApv, const char* empl, const char* empr) {
        ASSERT_TRUE(Elige(g, r, C::kColEmpleado, idEmpl));
        ASSERT_TRUE(Elige(g, r, C::kColEntidad, idApv));
        ASSERT_TRUE(Elige(g, r, C::kColRegimen, 2));
        ASSERT_TRUE(Elige(g, r, C::kColTipo, 3));
        ASSERT_TRUE(Escribe(g, r, C::kColValorEmpleado, empl));
        ASSERT_TRUE(Escribe(g, r, C::kColValorEmpresa, empr));
        ASSERT_TRUE(Elige(g, r, C::kColFormaPago, 1));
    }
};

TEST_F(FrmAhorrosTest, ApvcRechazaLoQueElIndiceUnicoRechazaria) {
    const int32_t norte = CCosto("NORTE"), sur = CCosto("SUR");
    Sueldo(juan, kAbril, norte);
    Sueldo(ana, kAbril, sur);
    Apvc(ana, kAbril, PrimerApv(), 3, 1, 1);
    FrmPorcAPVC f(nullptr, 0, 4, 2024);
    CbSelData(Ctl<QComboBox>(f, "Cb_CCosto"), norte);
    Pulsa(f, "bt_Buscar");
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(g->TextMatrix(1, 0).empty());  // Ana's row lies in the other cost centre
    FilaApvc(g, 1, ana, PrimerApv(), "10,5", "40");
    // 10,5 + 40 UF under regime B: the reminder, and the entry stays.
    EXPECT_EQ(Sink().Last(), "Recuerde que el tope mensual del APV es de 50 UF.");
    EXPECT_EQ(g->TextMatrix(1, C::kColValorEmpresa), "40,00");
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_EQ(Sink().Last(), "El APV Colectivo del empleado 'Vera Lagos, Ana' en '" +
                                 g->TextMatrix(1, C::kColEntidad) +
                                 "' ya está grabado en este mes, en una fila que no se muestra con el filtro actual.");
    // Another institution passes; the row is saved and April's payslip goes.
    ASSERT_TRUE(Elige(g, 1, C::kColEntidad, PrimerApv(1)));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Cuenta("APVCEmp", "AnoMes=202404"), 2);
    EXPECT_FALSE(HayResumen(ana, kAbril));
}

TEST_F(FrmAhorrosTest, ApvcUnaFallaDelIndiceAlGrabarNoCambiaNada) {
    const int32_t viejo = Apvc(juan, kAbril, PrimerApv(), 2, 1000, 1000);
    FrmPorcAPVC f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_TRUE(Escribe(g, 1, C::kColValorEmpleado, "2000"));
    // Two new rows for Ana at the same institution with different contracts
    // pass the window's repeated-row check; the save's insert is refused by
    // the table, and the whole pass rolls back.
    FilaApvc(g, 2, ana, PrimerApv(1), "1", "1");
    ASSERT_TRUE(Escribe(g, 2, C::kColContrato, "A"));
    FilaApvc(g, 3, ana, PrimerApv(1), "1", "1");
    ASSERT_TRUE(Escribe(g, 3, C::kColContrato, "B"));
    Sink().Clear();
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_NE(Sink().Last().find("No se pudo grabar el APV colectivo; no se guardó ningún cambio."), std::string::npos);
    EXPECT_NE(Sink().Last().find("La fila que no se pudo grabar es la de Vera Lagos, Ana."), std::string::npos);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(Num("SELECT ValorEmpleado as N FROM APVCEmp WHERE idAPVCEmp=" + std::to_string(viejo)), 1000);
    EXPECT_EQ(Cuenta("APVCEmp", "1=1"), 1);
    EXPECT_TRUE(HayResumen(juan, kAbril));
    EXPECT_TRUE(HayResumen(ana, kAbril));
    EXPECT_EQ(g->TextMatrix(1, C::kColEstado), "U");
    // Validation catches it before the save.
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "El APV Colectivo del empleado 'Vera Lagos, Ana' está repetido.");
}

TEST_F(FrmAhorrosTest, Cuenta2AfpElegidaSoloSinAfpYPorcentajeGuardado) {
    Exec("UPDATE Empleados SET idAFP=-1 WHERE idEmpl=" + std::to_string(ana));
    Cuenta2(juan, kAbril, idAfp, 1, 1.5);
    FrmPorcCuenta2 f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->TextMatrix(1, D::kColValor), "150,00");
    EXPECT_FALSE(AbreCelda(g, 1, D::kColAfp));  // Juan's AFP comes from his record
    ASSERT_TRUE(Elige(g, 2, D::kColEmpleado, ana));
    EXPECT_EQ(Sink().Last(), "Este empleado no tiene AFP asignada. Debe seleccionar la AFP para la Cuenta de Ahorro "
                             "Voluntario.");
    ASSERT_TRUE(Elige(g, 2, D::kColAfp, idAfp));
    ASSERT_TRUE(Elige(g, 2, D::kColTipo, 1));
    ASSERT_TRUE(Escribe(g, 2, D::kColValor, "0,5"));
    EXPECT_EQ(g->TextMatrix(2, D::kColValor), "50,00");
    ASSERT_TRUE(Escribe(g, 1, D::kColContrato, "C-1"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_NEAR(Num("SELECT ValorCuenta2 as N FROM Cuenta2Emp WHERE idEmpl=" + std::to_string(juan)), 1.5, 1e-6);
    EXPECT_NEAR(Num("SELECT ValorCuenta2 as N FROM Cuenta2Emp WHERE idEmpl=" + std::to_string(ana)), 0.5, 1e-6);
    EXPECT_EQ(Num("SELECT idAFP as N FROM Cuenta2Emp WHERE idEmpl=" + std::to_string(ana)), idAfp);
}

// One row per employee, not per name: another Juan Pérez Soto is taken
// beside Juan, and Juan himself is still refused; on the same AFP, with no
// contract number, "Aceptar" stores both.
TEST_F(FrmAhorrosTest, Cuenta2UnHomonimoNoEsUnEmpleadoRepetido) {
    const int32_t otroJuan = Graba(Otro(15678901, "Juan", "Pérez", "Soto"));
    Cuenta2(juan, kAbril, idAfp, 1, 1.5);
    FrmPorcCuenta2 f(nullptr, 0, 4, 2024);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    ASSERT_EQ(g->TextMatrix(1, D::kColIdEmpl), std::to_string(juan));
    ASSERT_TRUE(Elige(g, 2, D::kColEmpleado, juan));
    EXPECT_EQ(Sink().Last(), "Ya existe este empleado en la lista");
    EXPECT_EQ(g->TextMatrix(2, D::kColIdEmpl), "");
    Sink().Clear();
    ASSERT_TRUE(Elige(g, 2, D::kColEmpleado, otroJuan));
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(g->TextMatrix(2, D::kColEmpleado), g->TextMatrix(1, D::kColEmpleado));
    EXPECT_EQ(g->TextMatrix(2, D::kColIdEmpl), std::to_string(otroJuan));
    ASSERT_EQ(g->TextMatrix(2, D::kColAfp), g->TextMatrix(1, D::kColAfp));
    ASSERT_TRUE(Elige(g, 2, D::kColTipo, 1));
    ASSERT_TRUE(Escribe(g, 2, D::kColValor, "0,5"));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_NEAR(Num("SELECT ValorCuenta2 as N FROM Cuenta2Emp WHERE AnoMes=202404 AND idEmpl=" + std::to_string(juan)),
                1.5, 1e-6);
    EXPECT_NEAR(
        Num("SELECT ValorCuenta2 as N FROM Cuenta2Emp WHERE AnoMes=202404 AND idEmpl=" + std::to_string(otroJuan)), 0.5,
        1e-6);
    EXPECT_EQ(Num("SELECT idAFP as N FROM Cuenta2Emp WHERE idEmpl=" + std::to_string(otroJuan)), idAfp);
}

TEST_F(FrmAhorrosTest, AfiliadoVoluntarioActivoYSuUltimaCotizacion) {
    Exec("UPDATE Empleados SET RutAfVol='5555555', NombresAfVol='María', ApPaternoAfVol='Lagos', "
         "ApMaternoAfVol='Mena', AfVolActivo=1 WHERE idEmpl=" +
         std::to_string(juan));
    Exec("UPDATE Empleados SET RutAfVol='6666666', NombresAfVol='Pedro', ApPaternoAfVol='Soto', AfVolActivo=0 "
         "WHERE idEmpl=" +
         std::to_string(ana));
    FrmPorcAfilVoluntario f(nullptr, 0, 4, 2024);
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("Bt_CopyExcel")), nullptr);
    auto* g = Ctl<FEd3Grid>(f, "Grid");
    EXPECT_EQ(g->ColList(0)->count(), 2);  // only employees with an affiliate
    ASSERT_TRUE(Elige(g, 1, V::kColEmpleado, ana));
    EXPECT_EQ(Sink().Last(), "Este empleado no tiene Afiliado Voluntario vigente. Regístrelo en la ventana de ingreso "
                             "de datos del empelado.");
    EXPECT_TRUE(g->TextMatrix(1, V::kColIdEmpl).empty());
    ASSERT_TRUE(Elige(g, 1, V::kColEmpleado, juan));
    EXPECT_EQ(g->TextMatrix(1, V::kColAfiliado), "Lagos Mena, María");
    ASSERT_TRUE(Elige(g, 1, V::kColAfp, idAfp));
    ASSERT_TRUE(Elige(g, 1, V::kColTipo, 1));
    ASSERT_TRUE(Escribe(g, 1, V::kColCapital, "5"));
    ASSERT_TRUE(Escribe(g, 1, V::kColAhorro, "0"));
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_NEAR(Num("SELECT ValorCapVol as N FROM AfiliadoVoluntario"), 0.05, 1e-6);
    EXPECT_EQ(Num("SELECT UltimaCotizacion as N FROM AfiliadoVoluntario"), 0);
    EXPECT_FALSE(HayResumen(juan, kAbril));
}

}  // namespace
}  // namespace qsr::test
