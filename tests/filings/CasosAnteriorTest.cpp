// Single cases of the older Previred file, one small month each: the limit
// of fifteen further lines, the Law 21.227 suspensions (two in a month, no
// end date, more leave than days), a retiro without end date, a RUT or sex
// the file cannot carry, the SIS rate of an AFP without the month's rate,
// separators in names, the private roll and a second contract.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmpresaPrevired.h"
#include "common/Texto.h"
#include "filings/GenPreviredOld.h"
#include "platform/Cp1252.h"

using namespace qsr;
using qsr::test::EmpresaPrevired;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;
using qsr::test::TrabajadorPrueba;

namespace {

using Linea = std::vector<std::string>;  // fields 1 to 105 at 0 to 104

std::vector<Linea> LineasCasosAnterior(const std::string& bytes) {
    std::vector<Linea> lineas;
    size_t desde = 0;
    while (desde < bytes.size()) {
        const size_t fin = bytes.find("\r\n", desde);
        const std::string l = Cp1252ToUtf8(bytes.substr(desde, fin - desde));
        Linea campos;
        size_t d = 0;
        for (;;) {
            const size_t p = l.find(';', d);
            campos.push_back(l.substr(d, p - d));
            if (p == std::string::npos) break;
            d = p + 1;
        }
        lineas.push_back(campos);
        if (fin == std::string::npos) break;
        desde = fin + 2;
    }
    return lineas;
}

class CasosAnterior : public EmpresaPrevired {
protected:
    void SetUp() override {
        EmpresaPrevired::SetUp();
        op.anoMes = kMes;
        op.carpetaBase = dir_.Path().string();
        op.incluirCCostos = false;
    }

    // A plain worker: AFP Modelo, Fonasa, 500.000 taxable, 30 days.
    TrabajadorPrueba Simple(int32_t id, const std::string& rut, const std::string& apPaterno) {
        return {.id = id, .rut = rut, .apPaterno = apPaterno, .apMaterno = "SOTO", .nombres = "ANA",
                .fNacim = Dia(1990, 1, 1),
                .resumen = {{"ImponPrev", 500000}, {"AFP", 52900}, {"CotSisEmpr", 7450}, {"Isapre", 35000},
                            {"CCAF", 3000}, {"SegAcc", 4650}, {"DiasTrabLib", 30}, {"TotalHaberes", 500000}}};
    }

    // Runs the file; questions answered by respuestas.
    void Genera(std::initializer_list<int16_t> respuestas = {}) {
        Sink().Clear();
        Sink().answers = respuestas;
        obs.filas.clear();
        r = GenFilePreviredOld(ctx, op, obs);
        // A run with no line to write writes no file.
        ASSERT_TRUE(r.ok || r.lineas == 0) << Sink().Last();
        lineas.clear();
        if (r.ok) lineas = LineasCasosAnterior(ReadFileBytes(r.ruta));
    }
    // Field n of a line of the file.
    std::string Campo(size_t linea, int n) const { return lineas.at(linea).at(static_cast<size_t>(n - 1)); }

    OpcionesPrevired op;
    ListaObservaciones obs;
    ResultadoArchivo r;
    std::vector<Linea> lineas;
};

// The main line and fifteen further lines hold sixteen items; a
// seventeenth leaves the worker out with the reason, never on a line of
// its own that the file would lose.
TEST_F(CasosAnterior, FifteenFurtherLinesAtMost) {
    struct Caso {
        const char* que;
        int items;
        bool incluido;
        std::string observacion;
    };
    const Caso casos[] = {
        {"permisos", 16, true, ""},
        {"permisos", 17, false,
         "No quedan líneas libres para los movimientos de personal (el archivo admite 16 líneas por trabajador); "
         "debe declararlo directamente en Previred."},
        {"APVI", 16, true, ""},
        {"APVI", 17, false,
         "No quedan líneas libres para los ahorros previsionales voluntarios (APV) (el archivo admite 16 líneas por "
         "trabajador); debe declararlo directamente en Previred."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.que) + " " + std::to_string(c.items));
        DbTransaction caso(DbSession.Db);  // undone before the next case
        const qsr::test::TransaccionDeLaPrueba propia;  // the case's, not the program's
        // No days worked, so the movements' days raise no warning.
        TrabajadorPrueba t = Simple(1, "11111111-1", "ARAYA");
        t.resumen["DiasTrabLib"] = 0;
        Inserta(t);
        for (int i = 1; i <= c.items; ++i) {
            if (std::string(c.que) == "permisos") Mov(1, 4, Dia(2024, 3, i), Dia(2024, 3, i));
            else Apv(1, "034", "C" + std::to_string(i), 1, 1000 * i);
        }
        Genera();
        caso.RollbackNow();
        if (c.incluido) {
            ASSERT_EQ(lineas.size(), 16u);
            EXPECT_EQ(r.noAgregados, 0);
            EXPECT_TRUE(obs.filas.empty());
            // The sixteenth item is on further line 15, typed 01.
            EXPECT_EQ(Campo(15, 14), "01");
            if (std::string(c.que) == "permisos") EXPECT_EQ(Campo(15, 16), "16/03/2024");
            else EXPECT_EQ(Campo(15, 43), "16000");
        } else {
            EXPECT_TRUE(lineas.empty());
            EXPECT_EQ(r.noAgregados, 1);
            ASSERT_EQ(obs.filas.size(), 1u);
            EXPECT_EQ(obs.filas[0].empleado, "Araya Soto, Ana");
            EXPECT_EQ(obs.filas[0].observacion, c.observacion);
        }
    }
}

// Suspension lines are never taken for another Caja's instalments: with
// fourteen of them the instalment has line 15 (printed right after the main
// line, before the suspensions); with fifteen the worker is left out.
TEST_F(CasosAnterior, SuspensionLinesLeaveNoLineForAnotherCaja) {
    for (const int suspensiones : {14, 15}) {
        SCOPED_TRACE(suspensiones);
        DbTransaction caso(DbSession.Db);  // undone before the next case
        const qsr::test::TransaccionDeLaPrueba propia;  // the case's, not the program's
        Inserta(Simple(1, "11111111-1", "ARAYA"));
        for (int i = 1; i <= suspensiones; ++i) Mov(1, 13, Dia(2024, 3, i), Dia(2024, 3, i));
        Run("INSERT INTO CredCaja (IdEmpl, IdCaja, AnoMes, TipoValor, ValorCuota, ValorCuotaPs, NCuotas, CuotaActual, "
            "IdEmpresa, TipoDesc) VALUES (1, ?, 202403, 2, 5000, 5000, 12, 3, 1, 0)",
            {DbValue(idAraucana)});
        Genera();
        caso.RollbackNow();
        ASSERT_FALSE(obs.filas.empty());
        if (suspensiones == 14) {
            ASSERT_EQ(lineas.size(), 16u);
            EXPECT_EQ(Campo(1, 14), "01");
            EXPECT_EQ(Campo(1, 83), "02");
            EXPECT_EQ(Campo(1, 84), "500000");
            EXPECT_EQ(Campo(1, 85), "5000");
            EXPECT_EQ(Campo(2, 14), "02");
            EXPECT_EQ(r.noAgregados, 0);
        } else {
            EXPECT_TRUE(lineas.empty());
            EXPECT_EQ(r.noAgregados, 1);
            EXPECT_EQ(obs.filas.back().observacion,
                      "No quedan líneas libres para los descuentos de otra Caja de Compensación (el archivo admite 16 "
                      "líneas por trabajador); debe declararlo directamente en Previred.");
        }
    }
}

// Two suspensions in one month are one worker with two suspension lines;
// the unemployment fund's payments of both go to the last one, the current
// line.  Days: 1 to 15 March counts 15, 16 to 31 counts 16.
TEST_F(CasosAnterior, TwoSuspensionsAreOneWorker) {
    TrabajadorPrueba t = Simple(1, "11111111-1", "ARAYA");
    t.resumen = {{"DiasTrabLib", 0}, {"ImponAfp21227", 500000}, {"CotAfp21227", 52900}, {"CotSis21227", 7450}};
    Inserta(t);
    Mov(1, 13, Dia(2024, 3, 1), Dia(2024, 3, 15), 100000);
    Mov(1, 14, Dia(2024, 3, 16), Dia(2024, 3, 31), 150000);
    Genera();
    EXPECT_EQ(r.trabajadores, 1);
    EXPECT_EQ(r.ley21227, 1);
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(Campo(0, 15), "13");
    EXPECT_EQ(Campo(0, 13), "15");
    EXPECT_EQ(Campo(0, 27), "0");
    EXPECT_EQ(Campo(1, 15), "14");
    EXPECT_EQ(Campo(1, 13), "16");
    EXPECT_EQ(Campo(1, 27), "250000");
    EXPECT_EQ(Campo(1, 31), "500000");
    // Both stand for a main line without amounts.
    EXPECT_EQ(Campo(0, 14), "00");
    EXPECT_EQ(Campo(1, 14), "00");
}

// A suspension without its end runs to the month's end, with a warning;
// its days stay within 0 and 30 even when the leave counted exceeds them.
TEST_F(CasosAnterior, SuspensionDaysWithinTheMonth) {
    struct Caso {
        int32_t desde, hasta;
        int32_t licenciaDia, licenciaDias;
        std::string dias, hastaTexto;
        bool aviso;
    };
    const Caso casos[] = {
        {Dia(2024, 3, 1), 0, 0, 0, "30", "31/03/2024", true},
        {Dia(2024, 3, 10), 0, 0, 0, "22", "31/03/2024", true},
        {Dia(2024, 3, 10), Dia(2024, 3, 12), 11, 10, "0", "12/03/2024", false},
        {Dia(2024, 3, 1), Dia(2024, 3, 31), 10, 5, "25", "31/03/2024", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dias);
        DbTransaction caso(DbSession.Db);  // undone before the next case
        const qsr::test::TransaccionDeLaPrueba propia;  // the case's, not the program's
        TrabajadorPrueba t = Simple(1, "11111111-1", "ARAYA");
        t.resumen["ImponAfp21227"] = 100000;
        Inserta(t);
        Mov(1, 13, c.desde, c.hasta, 0);
        if (c.licenciaDias > 0)
            Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Parcial) VALUES (1, 202403, " +
                 std::to_string(c.licenciaDia) + ", " + std::to_string(c.licenciaDias) + ", 1, 0)");
        Genera();
        caso.RollbackNow();
        // The main line carries amounts: main line, then the suspension.
        ASSERT_EQ(lineas.size(), 2u);
        EXPECT_EQ(Campo(1, 14), "02");
        EXPECT_EQ(Campo(1, 13), c.dias);
        EXPECT_EQ(Campo(1, 17), c.hastaTexto);
        ASSERT_EQ(obs.filas.size(), c.aviso ? 2u : 1u);
        if (c.aviso)
            EXPECT_EQ(obs.filas[1].observacion,
                      "Adv: La suspensión de la Ley 21.227 no tiene fecha de término; se declara hasta el 31/03/2024.");
    }
}

// A retiro without its end date gives the voluntary affiliate's movement
// without dates (never 30/12/1899), with a warning; the worker stays.
TEST_F(CasosAnterior, RetiroWithoutEndDate) {
    // Twenty days worked and ten after the retiro fill the month.
    TrabajadorPrueba t = Simple(1, "11111111-1", "ARAYA");
    t.resumen["DiasTrabLib"] = 20;
    Inserta(t);
    Mov(1, 2, Dia(2024, 3, 20), 0);
    Exec("UPDATE Empleados SET AfVolActivo=1, RutAfVol='12345678', ApPaternoAfVol='ROJAS', NombresAfVol='MARTA' "
         "WHERE idEmpl=1");
    Exec("UPDATE Resumen SET AfVolCodAFP='34', AfVolAhorro=10000 WHERE idEmpl=1");
    Genera();
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(Campo(0, 15), "2");
    EXPECT_EQ(Campo(0, 16), "20/03/2024");
    EXPECT_EQ(Campo(0, 17), " ");
    EXPECT_EQ(Campo(0, 50), "12345678");
    EXPECT_EQ(Campo(0, 51), "5");
    EXPECT_EQ(Campo(0, 55), "10");
    EXPECT_EQ(Campo(0, 56), " ");
    EXPECT_EQ(Campo(0, 57), " ");
    EXPECT_EQ(Campo(0, 60), "10000");
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].observacion, "Adv: El retiro del mes no tiene fecha de término; las fechas del movimiento "
                                        "del afiliado voluntario quedan en blanco.");
}

// What the file cannot carry leaves the worker out with the reason.
TEST_F(CasosAnterior, RutOrSexTheFileCannotCarry) {
    TrabajadorPrueba a = Simple(1, "SIN RUT", "ARAYA");
    TrabajadorPrueba b = Simple(2, "12000008-K", "BRAVO");
    b.sexo = 2;
    Inserta(a);
    Inserta(b);
    Inserta(Simple(3, "13131313-6", "CASTRO"));
    Genera();
    EXPECT_EQ(r.trabajadores, 3);
    EXPECT_EQ(r.noAgregados, 2);
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(Campo(0, 1), "13131313");
    EXPECT_EQ(Campo(0, 2), "6");
    ASSERT_EQ(obs.filas.size(), 2u);
    EXPECT_EQ(obs.filas[0].observacion, "El RUT \"SIN RUT\" no es un número; no se incluyó en el archivo.");
    EXPECT_EQ(obs.filas[1].observacion, "El sexo registrado (2) no es masculino ni femenino; no se incluyó en el archivo.");
    ASSERT_GE(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[Sink().shown.size() - 2].text, "No se agregaron 2 registros, revise las observaciones.");
}

// Two employer's salaries: the first at an AFP with the month's SIS rate
// and a SIS above the minimum's; the second at an AFP without the month's
// rate, with a small SIS: nobody is asked, the second is not measured with
// the first one's rate.
TEST_F(CasosAnterior, NoSisRateBorrowedFromAnotherAfp) {
    TrabajadorPrueba a = Simple(1, "11111111-1", "ARAYA");
    a.patronal = true;
    a.resumen["CotSisEmpl"] = 8000;
    TrabajadorPrueba b = Simple(2, "12000008-K", "BRAVO");
    b.patronal = true;
    b.resumen["CotSisEmpl"] = 100;
    Inserta(a);
    Inserta(b);
    Exec("UPDATE EmplHist SET idAFP=" + std::to_string(idHabitat) + " WHERE idEmpl=2");
    Genera();
    for (const auto& s : Sink().shown) EXPECT_EQ(s.text.find("tiene Sueldo Patronal"), std::string::npos) << s.text;
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(Campo(1, 26), "05");
    EXPECT_EQ(Campo(1, 29), "100");
}

// Separators and line ends in names become blanks before the cut; the
// private roll is skipped for a user without the right, with one notice;
// the second contract of a RUT is typed 02.
TEST_F(CasosAnterior, NamesPrivateRollAndSecondContract) {
    TrabajadorPrueba a = Simple(1, "11111111-1", "ARAYA;DE LA\r\nFUENTE");
    a.nombres = "JUAN\r\n";
    TrabajadorPrueba b = Simple(2, "12000008-K", "BRAVO");
    b.rolPrivado = true;
    Inserta(a);
    Inserta(b);
    Inserta(Simple(3, "13131313-6", "CASTRO"));
    // The same person under a second employee code.
    Inserta(Simple(4, "14141414-3", "CASTRO"));
    Exec("UPDATE Empleados SET Rut='13131313-6', Codigo='2' WHERE idEmpl=4");
    Genera();
    EXPECT_EQ(r.trabajadores, 3);
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(Campo(0, 3), "ARAYA DE LA  FUENTE");
    EXPECT_EQ(Campo(0, 5), "JUAN");
    EXPECT_EQ(Campo(1, 14), "00");
    EXPECT_EQ(Campo(2, 14), "02");
    EXPECT_EQ(Sink().shown.front().text,
              "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.");

    // With the right, the private roll is in the file.
    ctx.usuario.RolPrivado = true;
    Genera();
    EXPECT_EQ(lineas.size(), 4u);
    EXPECT_EQ(Campo(1, 3), "BRAVO");
}

// The chosen cost centre, else the user's allowed ones (read as numbers:
// anything else in the stored list is dropped, never pasted into the
// query), else every worker; field 105 carries the centre.
TEST_F(CasosAnterior, CostCentres) {
    TrabajadorPrueba a = Simple(1, "11111111-1", "ARAYA");
    a.idCCosto = idCCostoAdm;
    Inserta(a);
    Inserta(Simple(2, "12000008-K", "BRAVO"));
    op.incluirCCostos = true;

    op.idCCosto = idCCostoAdm;
    op.textoCCosto = "ADM - Administración";
    Genera({vbOK});
    EXPECT_EQ(r.ruta, dir_.Path().string() + "/Previred/2024-03/76123456_ADM_202403.txt");
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(Campo(0, 3), "ARAYA");
    EXPECT_EQ(Campo(0, 105), "ADM");

    op.idCCosto = -1;
    ctx.usuario.CCostos = std::to_string(idCCostoAdm) + ",x) OR (1=1";
    Genera({vbOK});
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(Campo(0, 3), "ARAYA");

    ctx.usuario.CCostos.clear();
    Genera({vbOK});
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(Campo(1, 3), "BRAVO");
    EXPECT_EQ(Campo(1, 105), " ");
}

// Without stored days the month's data give them, worker by worker: hired
// on 11 March, a 31-day month with the company's default day rules, the
// days from the hire count (31 - 10 = 21, as hired on the 16th works 16);
// the next worker's full month 30.
TEST_F(CasosAnterior, DaysWorkedFromTheMonthWhenNotStored) {
    TrabajadorPrueba a = Simple(1, "11111111-1", "ARAYA");
    a.fIngreso = Dia(2024, 3, 11);
    a.resumen.erase("DiasTrabLib");
    TrabajadorPrueba b = Simple(2, "12000008-K", "BRAVO");
    b.resumen.erase("DiasTrabLib");
    Inserta(a);
    Inserta(b);
    Exec("UPDATE Resumen SET DiasTrabLib=NULL");
    Genera();
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(Campo(0, 13), "21");
    EXPECT_EQ(Campo(1, 13), "30");
}

// The window's current generator counts them too, from the stored payslip.
TEST_F(CasosAnterior, CurrentGeneratorCountsDaysNotStored) {
    TrabajadorPrueba a = Simple(1, "11111111-1", "ARAYA");
    a.fIngreso = Dia(2024, 3, 11);
    Inserta(a);
    Exec("UPDATE Resumen SET DiasTrabLib=NULL");
    Sink().Clear();
    const ResultadoArchivo actual = GenFilePrevired(ctx, op, obs);
    ASSERT_TRUE(actual.ok) << Sink().Last();
    lineas = LineasCasosAnterior(ReadFileBytes(actual.ruta));
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(Campo(0, 13), "21");
}

// A company-month without Caja and without mutual: the family allowance
// is discounted in field 73, Fonasa takes the whole 7 %, the accident
// insurance goes to the public insurer (64, 71), the mutual fields stay 0;
// retroactive allowances without a Caja are told for three workers only.
TEST_F(CasosAnterior, CompanyWithoutCajaOrMutual) {
    Exec("UPDATE AnoMesEmpr SET idCaja=0, Seguro=0");
    const char* apellidos[] = {"ARAYA", "BRAVO", "CASTRO", "DURAN"};
    const char* ruts[] = {"11111111-1", "12000008-K", "13131313-6", "14141414-3"};
    for (int i = 0; i < 4; ++i) {
        TrabajadorPrueba t = Simple(i + 1, ruts[i], apellidos[i]);
        t.resumen["AsigFamiliar"] = 13000;
        t.resumen["CargasRetro"] = 1000;
        Inserta(t);
    }
    Genera();
    ASSERT_EQ(lineas.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Campo(i, 22), "13000");
        EXPECT_EQ(Campo(i, 23), "1000");
        EXPECT_EQ(Campo(i, 64), "500000");
        EXPECT_EQ(Campo(i, 70), "35000");
        EXPECT_EQ(Campo(i, 71), "4650");
        EXPECT_EQ(Campo(i, 73), "13000");
        EXPECT_EQ(Campo(i, 83), "0");
        EXPECT_EQ(Campo(i, 84), "0");
        EXPECT_EQ(Campo(i, 90), "0");
        EXPECT_EQ(Campo(i, 91), "0");
        EXPECT_EQ(Campo(i, 96), "0");
        EXPECT_EQ(Campo(i, 97), "0");
        EXPECT_EQ(Campo(i, 98), "0");
    }
    int avisos = 0;
    for (const auto& m : Sink().shown)
        if (m.text == "Previred no soporta las Cargas Retroactivas sin CCAF, éstas deben ser informadas vía papeleta.")
            ++avisos;
    EXPECT_EQ(avisos, 3);
}

}  // namespace
