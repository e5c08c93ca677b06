// The salary card without its window: the checks before a save, what a
// copy from the previous month carries, and the save in one transaction.
#include "monthly/FichaSueldo.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "monthly/MensualFixture.h"
#include "payroll/TablasLegales.h"

namespace qsr::test {
namespace {

class FichaSueldoTest : public MensualTest {
protected:
    // A card that passes every check.
    CamposSueldo Buena() const {
        CamposSueldo c;
        c.idEmpl = juan;
        c.anoMesSel = kMes;
        c.sueldoBase = "500.000";
        c.gratificacion = "-1";
        c.diasMes = "30";
        c.horasSem = "45";
        c.diasSem = "5";
        c.nombreEmpl = "Pérez Soto, Juan";
        return c;
    }
};

// Each case changes one field of a good card: whether it passes, and the
// message it shows (a refusal's, or a warning that lets it pass).
TEST_F(FichaSueldoTest, ValidSueldoRevisaEnOrden) {
    struct Caso {
        const char* nombre;
        void (*cambia)(CamposSueldo&);
        bool ok;
        const char* mensaje;  // "" none
    };
    const Caso casos[] = {
        {"buena", [](CamposSueldo&) {}, true, ""},
        {"31 días", [](CamposSueldo& c) { c.diasMes = "31"; }, false, "La cantidad de días mensuales supera a los 30 días."},
        {"sin días", [](CamposSueldo& c) { c.diasMes = ""; }, false, "Debe ingresar la cantidad de días mensuales"},
        {"46 horas", [](CamposSueldo& c) { c.horasSem = "46"; }, true, "supera las 45 horas."},
        {"sin horas", [](CamposSueldo& c) { c.horasSem = ""; }, false, "Debe ingresar la cantidad de horas semanales"},
        {"horas negativas", [](CamposSueldo& c) { c.horasSem = "-4"; }, true, ""},
        {"200+160 en 30 días",
         [](CamposSueldo& c) {
             c.horasExtra50 = "200";
             c.horasExtra100 = "160";
         },
         true, ""},
        {"361 horas extra",
         [](CamposSueldo& c) {
             c.horasExtra50 = "201";
             c.horasExtra100 = "160";
         },
         false, "La cantidad de horas extra supera las horas del mes."},
        {"gratificación -2", [](CamposSueldo& c) { c.gratificacion = "-2"; }, false, "Valor de gratificación inválido."},
        {"gratificación -0,5", [](CamposSueldo& c) { c.gratificacion = "-0,5"; }, true, ""},
        {"8 días semanales", [](CamposSueldo& c) { c.diasSem = "8"; }, true, "mayor que siete."},
        {"base en UF", [](CamposSueldo& c) { c.sueldoBase = "2500"; }, true, "se asume que el sueldo es en UF."},
        {"base -2", [](CamposSueldo& c) { c.sueldoBase = "-2"; }, true, ""},
        // A mistyped figure is refused, not taken as a salary of 0 in UF;
        // an empty base is no salary written, and no UF is assumed of it.
        {"base 8500,,7", [](CamposSueldo& c) { c.sueldoBase = "8500,,7"; }, false, "no es un número válido."},
        {"base vacía", [](CamposSueldo& c) { c.sueldoBase = ""; }, true, ""},
        {"gratificación 12a", [](CamposSueldo& c) { c.gratificacion = "12a"; }, false,
         "Valor de gratificación inválido."},
        // The codes stand for monthly amounts only; any other negative
        // salary is refused before the UF notice.
        {"diario -1",
         [](CamposSueldo& c) {
             c.tSueldo = 2;
             c.sueldoBase = "-1";
         },
         false, "El sueldo base no puede ser negativo."},
        {"mensual negativo", [](CamposSueldo& c) { c.sueldoBase = "-1.000.000"; }, false,
         "El sueldo base no puede ser negativo."},
        {"mensual -3", [](CamposSueldo& c) { c.sueldoBase = "-3"; }, false, "El sueldo base no puede ser negativo."},
        {"sin tramo con cargas",
         [](CamposSueldo& c) {
             c.asigFamPorTramo = true;
             c.nCargasFam = "1";
         },
         false, "Falta seleccionar el tramo de asignación familiar."},
        {"dos cargas maternales",
         [](CamposSueldo& c) {
             c.asigFamPorTramo = true;
             c.tramo = 2;
             c.nCargasMat = "2";
         },
         false, "El número de cargas maternales no puede ser mayor que 1."},
        {"cargas sin tramos en uso", [](CamposSueldo& c) { c.nCargasInv = "2"; }, true, ""},
        {"sin buscar", [](CamposSueldo& c) { c.buscarPendiente = true; }, false, "Debe presionar el botón Buscar"},
    };
    for (const Caso& k : casos) {
        CamposSueldo c = Buena();
        k.cambia(c);
        Sink().Clear();
        EXPECT_EQ(ValidSueldo(Payroll(), c).ok, k.ok) << k.nombre;
        if (*k.mensaje) {
            EXPECT_NE(Sink().Last().find(k.mensaje), std::string::npos) << k.nombre << ": " << Sink().Last();
        } else {
            EXPECT_TRUE(Sink().shown.empty()) << k.nombre << ": " << Sink().Last();
        }
    }
}

TEST_F(FichaSueldoTest, LasPreguntasDeValidSueldo) {
    // No weekly days: Yes goes back to the field, No saves with 0.
    CamposSueldo c = Buena();
    c.diasSem = "0";
    Sink().answers = {vbYes};
    ResultadoValidSueldo r = ValidSueldo(Payroll(), c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.foco, CampoSueldo::DiasSem);
    Sink().answers = {vbNo};
    EXPECT_TRUE(ValidSueldo(Payroll(), c).ok);
    // More days not worked than monthly days: only Yes goes on.
    c = Buena();
    c.diasNoTrab = "31";
    Sink().answers = {vbNo};
    r = ValidSueldo(Payroll(), c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.foco, CampoSueldo::DiasNoTrab);
    Sink().answers = {vbYes};
    EXPECT_TRUE(ValidSueldo(Payroll(), c).ok);
}

TEST_F(FichaSueldoTest, LaCopiaMueveElTopeYRetieneLosBonosQueNoSeTraspasan) {
    EXPECT_TRUE(BonoNoSeTraspasa("navidad"));
    EXPECT_TRUE(BonoNoSeTraspasa(" Septiembre "));
    EXPECT_FALSE(BonoNoSeTraspasa("Producción"));
    EXPECT_FALSE(BonoNoSeTraspasa(""));

    // 2024's pension cap is 84,3 UF: 3.119.100 pesos at 37.000, 3.127.530 at 37.100.
    ASSERT_DOUBLE_EQ(TopeImpAFP(kAbril, 0), 84.3);
    bool movido = false;
    EXPECT_DOUBLE_EQ(BaseCopiada(3119100, kAbril, 37000, kMes, 37100, 0, movido), 3127530);
    EXPECT_TRUE(movido);
    EXPECT_DOUBLE_EQ(BaseCopiada(3119101, kAbril, 37000, kMes, 37100, 0, movido), 3119101);
    EXPECT_FALSE(movido);
    EXPECT_DOUBLE_EQ(BaseCopiada(3119100, kAbril, 37000, kMes, 0, 0, movido), 3119100);
    EXPECT_FALSE(movido);

    // The copy: "Navidad" last month leaves the bonus out, days not worked
    // and overtime stay behind, the base moves to the cap.
    MesEmpresa(kAbril, "Navidad");
    MesEmpresa(kMes, "Producción");
    Uf(kAbril, 37000);
    Uf(kMes, 37100);
    Ficha(juan, kAbril, 3119100, ", Bono, DiasNoTrab, HorasExt, Colac", ", 80000, 2, 5, 30000");
    const CargaFicha c = LeeFichaSueldo(Payroll(), juan, kMes, true);
    ASSERT_TRUE(c.existe);
    EXPECT_EQ(c.ficha.idSueldos, 0);
    EXPECT_TRUE(c.bonoRetenido);
    EXPECT_FALSE(c.ficha.Bono.has_value());
    EXPECT_EQ(c.ficha.Colac.value_or(0), 30000);
    EXPECT_EQ(c.ficha.DiasNoTrab, 0);
    EXPECT_EQ(c.ficha.HorasExt, 0);
    EXPECT_DOUBLE_EQ(c.ficha.SueldoBase, 3127530);
    ASSERT_EQ(c.avisos.size(), 1u);
    EXPECT_EQ(c.avisos[0].texto, "Se actualizó remuneración de sueldo con tope.");

    // From a "Producción" month the bonus comes; without this month's UF
    // nothing moves and the clerk is warned.
    MesEmpresa(kAbril, "Producción");
    Exec("DELETE FROM UF WHERE AnoMes=" + std::to_string(kMes));
    const CargaFicha d = LeeFichaSueldo(Payroll(), juan, kMes, true);
    EXPECT_EQ(d.ficha.Bono.value_or(0), 80000);
    EXPECT_DOUBLE_EQ(d.ficha.SueldoBase, 3119100);
    ASSERT_EQ(d.avisos.size(), 1u);
    EXPECT_NE(d.avisos[0].texto.find("No se ha ingresado el valor de la UF"), std::string::npos);
}

TEST_F(FichaSueldoTest, GrabarEnUnaTransaccion) {
    // A worker whose contract ended in March: movement 12 on the very first
    // save of May's card.
    Exec("UPDATE Empleados SET FTermino=" + std::to_string(Dia(2024, 3, 31)) + " WHERE idEmpl=" + std::to_string(ana));
    FichaSueldo f;
    f.idEmpl = ana;
    f.AnoMes = kMes;
    f.SueldoBase = 500000;
    f.DiasMensuales = 30;
    f.HorasSem = 45;
    OpcionesGrabaFicha o;
    o.origen = "Ficha Mensual Empleado";
    o.nombre = "Vera Lagos, Ana";
    o.FTermino = Dia(2024, 3, 31);
    ResultadoFicha r = GrabaFichaSueldo(Payroll(), f, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(f.idSueldos, 0);
    const std::string mov = "idEmpl=" + std::to_string(ana) + " AND TipoMov=12 AND AnoMes=" + std::to_string(kMes) +
                            " AND Desde=" + std::to_string(Dia(2024, 5, 1));
    EXPECT_EQ(Cuenta("MovPersonal", mov), 1);
    // The second save updates the same row and finds the movement there.
    f.SueldoBase = 510000;
    Resumen(ana, kMes);
    ASSERT_TRUE(GrabaFichaSueldo(Payroll(), f, o).ok);
    EXPECT_EQ(Cuenta("MovPersonal", mov), 1);
    EXPECT_EQ(Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana)), 510000);
    EXPECT_FALSE(HayResumen(ana, kMes));

    // A failing write keeps the stored card as it was.
    Falla("Sueldos", "UPDATE");
    f.SueldoBase = 999999;
    r = GrabaFichaSueldo(Payroll(), f, o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(server_ ? "Error del servidor de base de datos" : "falla inyectada"), std::string::npos)
        << r.error;
    EXPECT_EQ(Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana)), 510000);

    // No employee or a month before 2000: nothing written, nothing told.
    FichaSueldo vacia;
    vacia.AnoMes = kMes;
    EXPECT_TRUE(GrabaFichaSueldo(Payroll(), vacia, o).rechazada);
}

// Lines of the invalidation log in the month's file.
int LineasInvalidacion() {
    const std::string t = ReadFileBytes(LogFilePath(Now()));
    int n = 0;
    for (size_t p = t.find("5553: Modificación de datos"); p != std::string::npos;
         p = t.find("5553: Modificación de datos", p + 1))
        ++n;
    return n;
}

// A card that takes the month past 30 days is refused after the stored
// result was deleted in the same transaction: the deletion goes back with
// it, and neither the clerk nor the log hears of it.  A card that is stored
// tells it once, and logs it, after the commit.
TEST_F(FichaSueldoTest, LaFichaRechazadaPorLosDiasNoBorraNiAvisa) {
    Ficha(juan, kMes, 400000);  // 30 days
    const int32_t idFicha = static_cast<int32_t>(Num("SELECT idSueldos as N FROM Sueldos"));
    Resumen(juan, kMes);
    const int lineas = LineasInvalidacion();
    const auto avisosBorrado = [] {
        int n = 0;
        for (const auto& m : Sink().shown)
            if (m.text.find("Se eliminó") != std::string::npos) ++n;
        return n;
    };
    FichaSueldo f;
    f.idSueldos = idFicha;
    f.idEmpl = juan;
    f.AnoMes = kMes;
    f.SueldoBase = 450000;
    f.DiasMensuales = 31;
    f.HorasSem = 45;
    OpcionesGrabaFicha o;
    o.origen = "Ficha Mensual Empleado";
    o.nombre = "Pérez Soto, Juan";
    Sink().Clear();
    const ResultadoFicha r = GrabaFichaSueldo(Payroll(), f, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.diasExcedidos) << r.error;
    EXPECT_EQ(avisosBorrado(), 0);
    EXPECT_TRUE(HayResumen(juan, kMes));
    EXPECT_EQ(LineasInvalidacion(), lineas);
    EXPECT_EQ(Num("SELECT DiasMensuales as N FROM Sueldos"), 30);

    // Within the month: the card is stored, the result goes and is told.
    f.DiasMensuales = 30;
    ASSERT_TRUE(GrabaFichaSueldo(Payroll(), f, o).ok);
    EXPECT_FALSE(HayResumen(juan, kMes));
    EXPECT_EQ(avisosBorrado(), 1);
    EXPECT_EQ(LineasInvalidacion(), lineas + 1);
}

// A pending copy replaces the stored card only when the copy is saved.
TEST_F(FichaSueldoTest, LaCopiaPendienteReemplazaAlGrabar) {
    Ficha(juan, kMes, 400000);
    const int32_t viejo = static_cast<int32_t>(Num("SELECT idSueldos as N FROM Sueldos"));
    FichaSueldo f;
    f.idEmpl = juan;
    f.AnoMes = kMes;
    f.SueldoBase = 450000;
    f.DiasMensuales = 30;
    OpcionesGrabaFicha o;
    o.copiaPendiente = true;
    ASSERT_TRUE(GrabaFichaSueldo(Payroll(), f, o).ok);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(juan)), 1);
    EXPECT_NE(f.idSueldos, viejo);
    EXPECT_EQ(Num("SELECT SueldoBase as N FROM Sueldos"), 450000);
}

}  // namespace
}  // namespace qsr::test
