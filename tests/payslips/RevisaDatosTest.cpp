// The pre-issue check of May 2024 (EmisionFixture.h): the lines of a month
// with a missing base salary, a missing health row and alerts; what a user
// without the private roll sees; a month ready to issue with its loan
// carry-over note; a month without legal values.
#include <gtest/gtest.h>

#include <algorithm>

#include "EmisionFixture.h"
#include "payslips/RevisaDatos.h"

namespace qsr::test {
namespace {

class RevisaDatosTest : public EmisionPrueba {};

// Caps: 84,3 UF x 37.000 = 3.119.100; 126,6 UF x 37.000 = 4.684.200; the
// SANNA rate of 2024 is 0,03 %.
const std::vector<std::string> kTopesMayo = {
    "Mes: Mayo de 2024",
    "Tope Imponible AFP:  UF 84,30  -  $3.119.100",
    "Tope Imponible Seguro Cesantía:  UF 126,60  -  $4.684.200",
    "Cotizización Ley Sanna: 0,030%",
    "",
};

std::vector<std::string> Con(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kSinDatos = {
    "En este mes no se registran datos en Anticipos.",
    "En este mes no se registran datos en Descuentos Varios.",
    "En este mes no se registran datos en Créditos CCAF.",
    "En este mes no se registran datos en Cuenta2 AFP.",
    "En este mes no se registran datos en Cargas Retroactivas.",
    "En este mes no se registran datos en Afiliado Voluntario.",
};

TEST_F(RevisaDatosTest, LineasDelMes) {
    const RevisionDatos r = RevisaDatos(ctx, kMayo);
    EXPECT_TRUE(r.problemas);
    EXPECT_EQ(r.lineas, Con(Con(kTopesMayo,
                                {
                                    "Para Diaz Gomez Daniel (Vigente) falta sueldo base en detalle de Sueldos.",
                                    "Alerta (todos): Cierre el día 28",
                                    "Alerta ALVAREZ ROJAS, ANA: Bono gerencia",
                                    "Alerta ESPINOZA HERRERA, ELENA: Revisar bono\\nde producción",
                                }),
                            kSinDatos));

    // Without the private roll Ana is nowhere, not even in her alert; a
    // user limited to other cost centres still gets the month's notes.
    ctx.usuario.RolPrivado = false;
    ctx.usuario.CCostos = "7";
    Exec("UPDATE Sueldos SET SueldoBase=0 WHERE idEmpl=" + std::to_string(ana));
    Exec("DELETE FROM IsapreEmp WHERE idEmpl=" + std::to_string(ana));
    const RevisionDatos p = RevisaDatos(ctx, kMayo);
    for (const std::string& l : p.lineas) EXPECT_EQ(l.find("ANA"), std::string::npos) << l;
    for (const std::string& l : p.lineas) EXPECT_EQ(l.find("Ana"), std::string::npos) << l;
    EXPECT_EQ(p.lineas.size(), r.lineas.size() - 1);
}

TEST_F(RevisaDatosTest, FonasaYSinSaludNoPidenCotizacionDeIsapre) {
    // Carla has no health row of May: asked for while she is with an Isapre,
    // not when she is with Fonasa or has no health insurer.
    const std::string falta = "Para Castro Fuentes Carla falta Cotización Salud.";
    Exec("UPDATE Empleados SET idIsapre=3 WHERE idEmpl=" + std::to_string(carla));
    std::vector<std::string> l = RevisaDatos(ctx, kMayo).lineas;
    EXPECT_NE(std::find(l.begin(), l.end(), falta), l.end());
    for (const int32_t idIsapre : {1, 0, -1}) {
        Exec("UPDATE Empleados SET idIsapre=" + std::to_string(idIsapre) + " WHERE idEmpl=" + std::to_string(carla));
        l = RevisaDatos(ctx, kMayo).lineas;
        EXPECT_EQ(std::find(l.begin(), l.end(), falta), l.end()) << idIsapre;
    }
}

TEST_F(RevisaDatosTest, MesListoConArrastreDePrestamos) {
    Exec("UPDATE Sueldos SET SueldoBase=-1 WHERE idEmpl=" + std::to_string(daniel));  // the minimum wage
    Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (202405, " +
         std::to_string(carla) + ", 1, 1, 0, 0, 2)");
    Exec("DELETE FROM Alertas");
    // Three loans of April with instalments left; one carried into May.
    for (const int32_t id : {ana, carla, elena})
        Exec("INSERT INTO Prestamos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, NCuotas, CuotaActual) VALUES (" +
             std::to_string(id) + ", 202404, 'Préstamo', 50000, 1, 6, 2)");
    Exec("INSERT INTO Prestamos (idEmpl, AnoMes, Descrip, Monto, idEmpresa, NCuotas, CuotaActual) VALUES (" +
         std::to_string(ana) + ", 202405, 'Préstamo', 50000, 1, 6, 3)");
    const RevisionDatos r = RevisaDatos(ctx, kMayo);
    EXPECT_FALSE(r.problemas);
    EXPECT_EQ(r.lineas, Con(Con(kTopesMayo, {"Prestamos: hay 3 prestamos del mes pasado que deberían estar y pero "
                                             "sólo hay 1."}),
                            Con(kSinDatos, {kDatosListos})));
}

TEST_F(RevisaDatosTest, MesSinValoresNiTasas) {
    // June: no UF row, no AFP rates, brackets or tax.
    const RevisionDatos r = RevisaDatos(ctx, 202406);
    EXPECT_TRUE(r.problemas);
    const std::vector<std::string> esperadas = {
        "Mes: Junio de 2024",
        "Tope Imponible AFP:  UF 84,30",
        "Tope Imponible Seguro Cesantía:  UF 126,60",
        "Cotizización Ley Sanna: 0,030%",
        "",
        "Falta ingresar comisión de AFP.",
        "Falta ingresar Tramos de Asignación Familiar.",
        "Falta ingresar última UF, UTM e IMM del mes.",
        "Falta ingresar rangos de impuesto.",
    };
    ASSERT_GE(r.lineas.size(), esperadas.size());
    EXPECT_EQ(std::vector<std::string>(r.lineas.begin(), r.lineas.begin() + static_cast<long>(esperadas.size())),
              esperadas);
    // Each active employee's AFP has no rate for the month.
    EXPECT_NE(std::find(r.lineas.begin(), r.lineas.end(),
                        "Para Alvarez Rojas, Ana no existe porcentaje para calcular imposición de AFP Modelo."),
              r.lineas.end());
}

}  // namespace
}  // namespace qsr::test
