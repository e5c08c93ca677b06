// The Caja Los Andes remuneration file: the month's file byte for byte, the
// movement lines, the family allowance worked from the brackets, the
// pension and health codes, the branch, the observations that leave a
// worker out, and the runs that stop before writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filings/cajas/AndesArchivos.h"
#include "filingscajas/CajasPrueba.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class AndesRemuTest : public CajasPrueba {
protected:
    // Runs the remuneration generator with the shared ctx, op and obs.
    ResultadoCaja Genera() { return GenFileRemuAndes(ctx, op, obs); }
    // Expected output path; the tests read it back as raw bytes.
    std::string Ruta() const { return (dir_ / "CajaLosAndes" / "2024_03" / "76123456_Remu_202403.txt").string(); }
    // The only line of the file, split into its fields.
    std::vector<std::string> UnicaLinea() {
        const std::vector<std::string> l = Lineas(Lee(Ruta()));
        EXPECT_EQ(l.size(), 1u);
        // 73 is the leading empty element plus 72 fields. With no line, the empty vector of that
        // size keeps every index the tests use in range while the size expectation fails.
        return l.empty() ? std::vector<std::string>(73) : Campos(l[0]);
    }
};

TEST_F(AndesRemuTest, ArchivoDelMesByteAByte) {
    // Juan has a code and no movements; Ana has no code, 25 days and three movements.
    InsertaConCodigo(Juan(), "EMP0123");
    Inserta({.id = 2, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA", .sexo = 1,
             .fNacim = Dia(1988, 3, 3),
             .resumen = {{"ImponPrev", 500000}, {"TotTribut", 500000}, {"AFP", 52900}, {"Isapre", 35000},
                         {"BImponImpUnic", 412100}, {"CotSISEmpr", 7450}, {"DiasTrab", 25}, {"DiasTrabLib", 25}}});
    // Leave, then a fixed-term contract and an absence: three lines.
    Mov(2, 3, Dia(2024, 3, 5), Dia(2024, 3, 9));
    Mov(2, 7, Dia(2024, 3, 10), Dia(2024, 3, 31));
    Mov(2, 11, Dia(2024, 3, 20), Dia(2024, 3, 20));

    const ResultadoCaja r = Genera();
    ASSERT_TRUE(r.ok) << Sink().Last();
    // Two workers and four lines: one for Juan and one for each of Ana's movements.
    EXPECT_EQ(r.trabajadores, 2);
    EXPECT_EQ(r.lineas, 4);
    EXPECT_TRUE(obs.filas.empty());

    // Field 2 is the RUT without its dash, and field 4 joins both surnames. Field 44 is the
    // worker's code cut to six characters ("EMP0123" gives "EMP012"), and fields 45 to 47 the
    // unemployment insurance base and contributions (600.000, 3.600, 14.400).
    const std::vector<std::string> juan = {
        "3", "111111111", "JUAN", "PÉREZ SOTO", "M", "CASMAT", "34", "07", "", "00",          // 1-10
        "00", "N", "0", "0", "0", "30", "", "", "", "",                                       // 11-20
        "600000", "600000", "0", "0", "", "42000", "", "", "", "",                             // 21-30
        "63480", "0", "0", "494520", "0", "0", "0", "0", "0", "0",                             // 31-40
        "0", "0", "", "EMP012", "600000", "3600", "14400", "0", "0", "0",                      // 41-50
        "", "0", "0", "34", "0", "", "", "0", "00", "",                                        // 51-60
        "0", "0", "0", "", "", "", "0", "0", "S", "00",                                        // 61-70
        "600000", "8940"};                                                                     // 71-72
    // Ana has no code, so field 44 is a single blank. She has no unemployment insurance base, so
    // fields 45 to 47 are "0". Sexo 1 gives "F", and her first movement (code 3) fills fields 17
    // to 19 with dd/mm/yyyy dates.
    std::vector<std::string> ana = {
        "3", "171717175", "ANA", "SILVA MORA", "F", "CASMAT", "34", "07", "", "00",            // 1-10
        "00", "N", "0", "0", "0", "25", "3", "05/03/2024", "09/03/2024", "",                   // 11-20
        "500000", "500000", "0", "0", "", "35000", "", "", "", "",                             // 21-30
        "52900", "0", "0", "412100", "0", "0", "0", "0", "0", "0",                             // 31-40
        "0", "0", "", " ", "0", "0", "0", "0", "0", "0",                                       // 41-50
        "", "0", "0", "", "0", "", "", "0", "00", "",                                          // 51-60
        "0", "0", "0", "", "", "", "0", "0", "S", "00",                                        // 61-70
        "500000", "7450"};                                                                     // 71-72
    // Both vectors must hold exactly 72 fields, or Une would build lines of another width.
    ASSERT_EQ(juan.size(), 72u);
    ASSERT_EQ(ana.size(), 72u);
    // Each worker's line, the last too, ends in CRLF.
    std::string esperado = Une(juan) + "\r\n" + Une(ana) + "\r\n";
    // The further movements: the same line but fields 17 to 19, the end of
    // a fixed-term contract written when it is not the first movement.
    ana[16] = "7", ana[17] = "10/03/2024", ana[18] = "31/03/2024";
    esperado += Une(ana) + "\r\n";
    ana[16] = "11", ana[17] = "20/03/2024", ana[18] = "20/03/2024";
    esperado += Une(ana) + "\r\n";
    const std::string bytes = Lee(Ruta());
    EXPECT_EQ(bytes, Utf8ToCp1252(esperado));
    // Windows-1252: "É" is one byte.
    EXPECT_NE(bytes.find("P\xC9REZ SOTO"), std::string::npos);
    EXPECT_EQ(Sink().Last(), "El archivo de Remuneraciones para Caja Los Andes ha sido generado en la siguiente ruta: "
                             "\r\n\r\n" + Ruta());
}

TEST_F(AndesRemuTest, MovimientosEnLineasPropias) {
    // A fixed-term contract as first movement: its end is not on the
    // worker's line.
    Inserta(Juan());
    // One fixed-term movement, code 7, from 4 to 31 March.
    Mov(1, 7, Dia(2024, 3, 4), Dia(2024, 3, 31));
    Genera();
    const std::vector<std::string> f = UnicaLinea();
    EXPECT_EQ(f[17], "7");
    EXPECT_EQ(f[18], "04/03/2024");
    // Field 19 stays empty here, while the same code written as a later movement carries its end
    // date.
    EXPECT_EQ(f[19], "");
}

TEST_F(AndesRemuTest, VeinticincoMovimientosDanVeintiunLineasYUnaObservacion) {
    Inserta(Juan());
    // Twenty-five one-day absences, code 11, on days 1 to 25.
    for (int d = 1; d <= 25; ++d) Mov(1, 11, Dia(2024, 3, d), Dia(2024, 3, d));
    const ResultadoCaja r = Genera();
    const std::vector<std::string> l = Lineas(Lee(Ruta()));
    // The worker's own line plus twenty further lines: 21 in all, covering the movements of days 1
    // to 21.
    ASSERT_EQ(l.size(), 21u);
    EXPECT_EQ(r.lineas, 21);
    EXPECT_EQ(Campos(l[0])[18], "01/03/2024");
    EXPECT_EQ(Campos(l[20])[18], "21/03/2024");
    ASSERT_EQ(obs.filas.size(), 1u);
    // The observation names the worker as "paternal maternal, names".
    EXPECT_EQ(obs.filas[0].empleado, "PÉREZ SOTO, JUAN");
    EXPECT_EQ(obs.filas[0].observacion,
              "Tiene 25 movimientos de personal en el mes y el archivo admite 21; los 4 últimos no se incluyeron, "
              "debe declararlos directamente en la Caja.");
}

TEST_F(AndesRemuTest, AsignacionFamiliarPorTramo) {
    // Brackets: 1 20.000, 4 100 pesos.  Up to 24 days the amount is
    // proportional (× days / 30, rounded); from 25 days it is whole; an
    // invalid dependant counts twice.
    struct Caso {
        // Dependant counts by kind (family, maternal, invalid), bracket number and days worked.
        int32_t fam, mat, inv, tramo, dias;
        // Expected fields: 12 bracket letter, 13 to 15 counts, 23 family amount, 49 invalid
        // amount, 50 maternal amount.
        const char *f12, *f13, *f14, *f15, *f23, *f49, *f50;
    };
    const Caso casos[] = {
        {2, 0, 0, 4, 30, "D", "2", "0", "0", "200", "0", "0"},
        {2, 0, 0, 4, 15, "D", "2", "0", "0", "100", "0", "0"},
        {0, 0, 1, 4, 15, "D", "0", "0", "1", "0", "100", "0"},
        {0, 0, 1, 4, 30, "D", "0", "0", "1", "0", "200", "0"},
        {1, 0, 0, 1, 24, "A", "1", "0", "0", "16000", "0", "0"},
        {1, 0, 0, 1, 25, "A", "1", "0", "0", "20000", "0", "0"},
        // Field 14 carries the maternal count, 15 the invalid one.
        {1, 1, 0, 2, 30, "B", "1", "1", "0", "13000", "0", "13000"},
        // 1 × 4.000 × 7 / 30 = 933,33.
        {1, 0, 0, 3, 7, "C", "1", "0", "0", "933", "0", "0"},
        {0, 0, 0, 0, 30, "N", "0", "0", "0", "0", "0", "0"},
    };
    for (const Caso& c : casos) {
        // Starting each case without workers leaves one line per run.
        SinTrabajadores();
        TrabajadorPrueba t = Juan();
        t.resumen["DiasTrabLib"] = c.dias;
        Inserta(t);
        // No WHERE is needed because the only worker in the month is this case's.
        Run("UPDATE Sueldos SET NCargasFam = ?, NCargasMat = ?, NCargasInv = ?, TramoAsigFam = ?",
            {DbValue(c.fam), DbValue(c.mat), DbValue(c.inv), DbValue(c.tramo)});
        obs.filas.clear();
        Genera();
        const std::vector<std::string> f = UnicaLinea();
        const std::string caso = std::to_string(c.fam) + "/" + std::to_string(c.mat) + "/" + std::to_string(c.inv) +
                                 " tramo " + std::to_string(c.tramo) + ", " + std::to_string(c.dias) + " días";
        EXPECT_EQ(f[12], c.f12) << caso;
        EXPECT_EQ(f[13], c.f13) << caso;
        EXPECT_EQ(f[14], c.f14) << caso;
        EXPECT_EQ(f[15], c.f15) << caso;
        // Field 16 carries the days given in DiasTrabLib.
        EXPECT_EQ(f[16], std::to_string(c.dias)) << caso;
        EXPECT_EQ(f[23], c.f23) << caso;
        EXPECT_EQ(f[49], c.f49) << caso;
        EXPECT_EQ(f[50], c.f50) << caso;
        EXPECT_TRUE(obs.filas.empty()) << caso;
    }
}

TEST_F(AndesRemuTest, CargasSinTramoQuedanFuera) {
    TrabajadorPrueba t = Juan();
    // One family dependant with bracket 0 leaves the worker out.
    t.nCargasFam = 1;
    t.tramo = 0;
    Inserta(t);
    const ResultadoCaja r = Genera();
    EXPECT_TRUE(r.ok);
    // Nothing is written for him, yet the run is ok and he is counted in noIncluidos.
    EXPECT_EQ(Lee(Ruta()), "");
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].observacion, "Falta ingresar el tramo de la asignación familiar.");
    EXPECT_EQ(r.noIncluidos, 1);
    // The file is generated even though it holds no line.
    EXPECT_EQ(Sink().Last().rfind("El archivo de Remuneraciones para Caja Los Andes ha sido generado", 0), 0u);
}

TEST_F(AndesRemuTest, RegimenYSalud) {
    Exec("INSERT INTO ExCajasReg (ExCajaReg, CodPrevired) VALUES ('Empart', '1204')");
    // Empart's code "1204" comes out split as "12" and "04" in fields 10 and 11.
    const int32_t empart = Id("SELECT IdExCajaReg as N FROM ExCajasReg WHERE CodPrevired='1204'");
    const int32_t banmedica = Id("SELECT idIsapre as N FROM Isapres WHERE CodPrevired='01'");
    struct Caso {
        const char* nombre;
        bool conAFP;
        int32_t regimen, idExCajaReg, idIsapre;
        const char* contrato;
        // Fields 7, 8, 9, 10, 11, 26, 29, 30, 33, 71.
        std::vector<std::string> f;
    };
    const Caso casos[] = {
        // IPS with the public service "S.S.S.": no AFP code is asked for.
        {"IPS S.S.S.", false, 1, -2, 1, "", {"IPS", "07", "", "09", "01", "42000", "", "", "", ""}},
        {"IPS Empart", false, 1, empart, 1, "", {"IPS", "07", "", "12", "04", "42000", "", "", "", ""}},
        {"sin AFP", false, 0, 0, 1, "", {"SIP", "07", "", "00", "00", "42000", "", "", "", ""}},
        // A private insurer: contract number, agreed and additional amounts.
        {"Isapre", true, 0, 0, banmedica, "FUN-12345678901234567",
         {"34", "01", "FUN-123456789012", "00", "00", "37000", "42000", "5000", "0", "600000"}},
    };
    for (const Caso& c : casos) {
        SinTrabajadores();
        TrabajadorPrueba t = Juan();
        t.conAFP = c.conAFP;
        t.regimen = c.regimen;
        t.idExCajaReg = c.idExCajaReg;
        t.idIsapre = c.idIsapre;
        t.numContrato = c.contrato;
        // Only a private insurer (idIsapre above 1) gets an additional amount.
        if (c.idIsapre > 1) t.resumen["AdicIsapre"] = 5000;
        // Without an AFP the unemployment insurance needs its collector.
        if (!c.conAFP) t.idAFPRec = idAFP;
        Inserta(t);
        obs.filas.clear();
        Genera();
        const std::vector<std::string> f = UnicaLinea();
        // The indexes are field numbers, because of Campos' leading empty element.
        const std::vector<std::string> leidos = {f[7], f[8], f[9], f[10], f[11], f[26], f[29], f[30], f[33], f[71]};
        EXPECT_EQ(leidos, c.f) << c.nombre;
        EXPECT_TRUE(obs.filas.empty()) << c.nombre << ": " << (obs.filas.empty() ? "" : obs.filas[0].observacion);
    }
}

TEST_F(AndesRemuTest, CodigosFaltantesDejanFueraAlTrabajador) {
    // Juan's insurer has no code and he has no contract number: two observations for him, and his
    // line is not written.
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Isapre Sin Código', NULL)");
    TrabajadorPrueba t = Juan();
    t.idIsapre = Id("SELECT idIsapre as N FROM Isapres WHERE Isapre='Isapre Sin Código'");
    Inserta(t);
    Inserta({.id = 2, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA",
             .resumen = {{"ImponPrev", 500000}, {"DiasTrabLib", 30}}});
    const ResultadoCaja r = Genera();
    ASSERT_EQ(obs.filas.size(), 2u);
    EXPECT_EQ(obs.filas[0].empleado, "PÉREZ SOTO, JUAN");
    EXPECT_EQ(obs.filas[0].observacion, "Falta ingresar el código Previred de una Isapre.");
    EXPECT_EQ(obs.filas[1].observacion, "Falta ingresar el N° de contrato de Isapre.");
    const std::vector<std::string> l = Lineas(Lee(Ruta()));
    ASSERT_EQ(l.size(), 1u);
    // The single line is Ana's: field 2 is her RUT without the dash.
    EXPECT_EQ(Campos(l[0])[2], "171717175");
    EXPECT_EQ(r.noIncluidos, 1);
}

TEST_F(AndesRemuTest, Sucursal) {
    // The cost center's description is used only by the lookup below. The branch field takes the
    // cost center name cut to six characters.
    Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip, Vigente) VALUES ('Producción Norte', 1, 'Planta', -1)");
    TrabajadorPrueba t = Juan();
    t.idCCosto = Id("SELECT idCCosto as N FROM CCostos WHERE Descrip='Planta'");
    Inserta(t);
    Genera();
    EXPECT_EQ(UnicaLinea()[6], "Produc");
    // With cost centers turned off, field 6 goes back to the company's branch "CASMAT".
    op.incluirCCostos = false;
    Genera();
    EXPECT_EQ(UnicaLinea()[6], "CASMAT");
}

TEST_F(AndesRemuTest, RolPrivadoSeEscribeYSeNombraPorRut) {
    // Juan's missing insurer code leaves him out, so he gets the observation, while Ana's
    // private-roll line is still written.
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Isapre Sin Código', NULL)");
    TrabajadorPrueba t = Juan();
    t.rolPrivado = true;
    t.idIsapre = Id("SELECT idIsapre as N FROM Isapres WHERE Isapre='Isapre Sin Código'");
    t.numContrato = "123";
    Inserta(t);
    Inserta({.id = 2, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA",
             .rolPrivado = true, .resumen = {{"ImponPrev", 500000}, {"DiasTrabLib", 30}}});
    // A user without private-roll permission sees the worker named by his dotted RUT. With the
    // permission, by his name.
    ctx.usuario.RolPrivado = false;
    Genera();
    // The Caja needs the whole company: the private-roll worker is written.
    ASSERT_EQ(Lineas(Lee(Ruta())).size(), 1u);
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].empleado, "11.111.111-1");
    ctx.usuario.RolPrivado = true;
    Genera();
    // The second run is checked for a single observation without clearing obs in between.
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].empleado, "PÉREZ SOTO, JUAN");
}

TEST_F(AndesRemuTest, SeparadoresDentroDeUnValorSonBlancos) {
    TrabajadorPrueba t = Juan();
    // A semicolon inside a value must not add a field: it is written as a blank and the line keeps
    // 72 fields.
    t.nombres = "JUAN;JOSÉ";
    Inserta(t);
    Genera();
    const std::vector<std::string> f = UnicaLinea();
    ASSERT_EQ(f.size(), 73u);
    EXPECT_EQ(f[3], "JUAN JOSÉ");
}

TEST_F(AndesRemuTest, ValorIlegibleDejaFueraAlTrabajadorConElMotivo) {
    Inserta(Juan());
    // Only Juan's row exists at this point, so only his days become a number too large to write.
    Exec("UPDATE Resumen SET DiasTrabLib = 1e12");
    Inserta({.id = 2, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA",
             .resumen = {{"ImponPrev", 500000}, {"DiasTrabLib", 30}}});
    // Ana's days are set again to 30 so that she alone stays readable.
    Exec("UPDATE Resumen SET DiasTrabLib = 30 WHERE idEmpl = 2");
    const ResultadoCaja r = Genera();
    EXPECT_TRUE(r.ok);
    const std::vector<std::string> l = Lineas(Lee(Ruta()));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(Campos(l[0])[3], "ANA");
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].empleado, "PÉREZ SOTO, JUAN");
    // The observation states the reason, including that the worker was not included in the file.
    EXPECT_NE(obs.filas[0].observacion.find("no se incluyó en el archivo"), std::string::npos)
        << obs.filas[0].observacion;
}

TEST_F(AndesRemuTest, TramoInexistenteDetieneLaCorridaYConservaElArchivo) {
    Inserta(Juan());
    ASSERT_TRUE(Genera().ok);
    // The first run's file, kept to compare after the failing run.
    const std::string anterior = Lee(Ruta());
    ASSERT_FALSE(anterior.empty());
    // A bracket 5 with range 0 to 0 and a taxable pay of 1 lead the run to report bracket 5 as
    // missing and stop. The earlier file must stay byte for byte.
    Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (202403, 5, 1, 0, 0)");
    Exec("UPDATE Resumen SET ImponPrev = 1");
    // Clearing the sink makes Last return this run's message.
    Sink().Clear();
    const ResultadoCaja r = Genera();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Lee(Ruta()), anterior);
    EXPECT_NE(Sink().Last().find("tiene el tramo 5, que no existe"), std::string::npos) << Sink().Last();
}

TEST_F(AndesRemuTest, MesVacioYNombrePorRazonSocial) {
    op.nombreConRut = false;
    // With the name option, the file name comes from the company name: "/" is dropped and "Ñ" is
    // kept.
    ctx.empresa.RazonSoc = "Comercial/Ñandú Ltda.";
    const ResultadoCaja r = Genera();
    // With no workers, the run reports that there is nothing to generate. It still returns the
    // path it would use, and no file is created.
    EXPECT_EQ(r.trabajadores, 0);
    EXPECT_EQ(Sink().Last(), "No hay información para generar el archivo.");
    EXPECT_EQ(r.ruta, (dir_ / "CajaLosAndes" / "2024_03" / "ComercialÑandú Ltda._Remu_202403.txt").string());
    EXPECT_FALSE(fs::exists(r.ruta));
}

}  // namespace
}  // namespace qsr::test
