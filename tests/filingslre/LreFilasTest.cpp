// The passes of a book row on a payslip record and lookups made up by hand,
// without a database: identification and institution columns, the union
// and savings flags, the distribution of coded lines, the payslip's
// earnings and deductions with the tax split, employer contributions and
// totals, and the run's message limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Clock.h"
#include "filings/lre/LreColumnas.h"
#include "filings/lre/LreFilas.h"
#include "payroll/RegLiquidacion.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

using test::Sink;

constexpr int32_t kMes = 202404;
int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

CodigosLre Codigos(bool malos = false) {
    LreColumnas cols;
    FillLreCols(cols);
    SetLreCodigosMalos(cols, malos);
    CodigosLre c{};
    for (size_t i = 0; i < cols.size(); ++i) c[i] = cols[i].codigo;
    return c;
}

MesLre Mes() {
    MesLre m;
    m.anoMes = kMes;
    m.codRegion = 13;
    m.codComuna = 13101;
    m.codCCAF = 0;
    m.codMutual = 1;
    m.buscaTramo = [](double, int32_t) { return 0; };
    return m;
}

// A worker of the AFP system in Fonasa, everything else zero.
RegLiquidacion Liq() {
    RegLiquidacion liq;
    liq.idEmpl = 1;
    liq.AnoMes = kMes;
    liq.RUT = 9876543;
    liq.Nombre = "Sr. PEREZ SOTO JUAN";
    liq.FIngreso = Dia(2020, 1, 2);
    liq.TipoJorn = 101;
    liq.idAFP = 4;
    liq.idIsapre = 1;
    liq.OptSegCes = 1;
    return liq;
}

ConsultasLre Cons() {
    ConsultasLre c;
    c.afp = {true, 4, 34, "Modelo"};
    c.isapre = {true, 1, 0, "Fonasa"};
    return c;
}

class LreFilasTest : public ::testing::Test {
protected:
    void SetUp() override { Sink().Clear(); }
    // The whole row.
    FilaLre Fila(const RegLiquidacion& liq, const ConsultasLre& cons, const EmpleadoLre& empl = {},
                 const MesLre& mes = Mes(), const CodigosLre& codigos = Codigos()) {
        FilaLre f;
        CalcFilaLre(f, liq, mes, empl, cons, codigos, avisos);
        return f;
    }
    int Mostrados(const std::string& texto) const {
        int n = 0;
        for (const auto& s : Sink().shown) n += s.text == texto ? 1 : 0;
        return n;
    }
    AvisosLre avisos;
};

TEST_F(LreFilasTest, Identification) {
    RegLiquidacion liq = Liq();
    liq.TipoTrab = 1;
    liq.Nacional = 2;
    liq.NCargasFam = 2;
    liq.TramoAsigFam = 2;
    liq.DiasTrab = 31;
    ConsultasLre cons = Cons();
    cons.diasLicencia = 35;
    cons.diasVacaciones = 12.5;
    FilaLre f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(0), "9876543-3");
    EXPECT_EQ(f.Celda(1), "02/01/2020");
    EXPECT_EQ(f.Celda(2), "");
    EXPECT_EQ(f.Celda(4), "13");
    EXPECT_EQ(f.Celda(5), "13101");
    EXPECT_EQ(f.Celda(6), "2");
    EXPECT_EQ(f.Celda(7), "1");
    EXPECT_EQ(f.Celda(8), "101");
    EXPECT_EQ(f.Celda(11), "34");
    EXPECT_EQ(f.Celda(12), "0");
    EXPECT_EQ(f.Celda(13), "102");  // the public fund, whatever its own code
    EXPECT_EQ(f.Celda(14), "1");
    EXPECT_EQ(f.Celda(15), "0");
    EXPECT_EQ(f.Celda(16), "1");
    EXPECT_EQ(f.Celda(17), "2");
    EXPECT_EQ(f.Celda(20), "B");
    EXPECT_EQ(f.Celda(31), "30");
    EXPECT_EQ(f.Celda(32), "30");
    EXPECT_EQ(f.Celda(33), "13");  // 12,5 rounds half away from zero
    EXPECT_EQ(f.Celda(35), "");
    for (int32_t c = 21; c <= 30; ++c) EXPECT_EQ(f.Celda(c), "") << c;
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();

    // A branch gives its own region and comuna; a heavy-work post its title.
    EmpleadoLre empl;
    empl.idSucursal = 7;
    cons.haySucursal = true;
    cons.sucRegion = 5;
    cons.sucComuna = 5101;
    liq.CotTPesado = 2000;
    liq.Cargo = "Soldador";
    f = Fila(liq, cons, empl);
    EXPECT_EQ(f.Celda(4), "5");
    EXPECT_EQ(f.Celda(5), "5101");
    EXPECT_EQ(f.Celda(35), "Soldador");
}

TEST_F(LreFilasTest, PensionersAndInstitutions) {
    struct Caso {
        int32_t discap;
        bool pensionado;
        const char* c9;
        const char* c10;
    };
    for (const Caso& k : {Caso{3, true, "0", "1"}, Caso{2, true, "0", "1"}, Caso{1, true, "1", "1"},
                          Caso{3, false, "3", "0"}}) {
        RegLiquidacion liq = Liq();
        liq.TipoDiscap = k.discap;
        liq.Pensionado = k.pensionado;
        const FilaLre f = Fila(liq, Cons());
        EXPECT_EQ(f.Celda(9), k.c9) << k.discap;
        EXPECT_EQ(f.Celda(10), k.c10) << k.discap;
    }

    // The former scheme: 100 for the AFP, the fund's code; without a fund 0.
    RegLiquidacion liq = Liq();
    liq.Regimen = 1;
    liq.IdExCajaReg = 5;
    ConsultasLre cons = Cons();
    cons.afp = {};
    cons.exCaja = {true, 5, 7, "Empart"};
    FilaLre f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(11), "100");
    EXPECT_EQ(f.Celda(12), "7");
    liq.IdExCajaReg = 0;
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(12), "0");
    EXPECT_TRUE(Sink().shown.empty());

    // Without a health insurer 0 and no warning; an Isapre without its code
    // warns; an AFP without code too.
    liq = Liq();
    liq.idIsapre = 0;
    f = Fila(liq, Cons());
    EXPECT_EQ(f.Celda(13), "0");
    EXPECT_TRUE(Sink().shown.empty());
    liq.idIsapre = 3;
    cons = Cons();
    cons.isapre = {true, 3, 0, "Colmena"};
    cons.afp = {true, 4, 0, "Modelo"};
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(13), "0");
    EXPECT_EQ(f.Celda(11), "0");
    EXPECT_EQ(Mostrados("Falta definir el código de Isapre para Colmena"), 1);
    EXPECT_EQ(Mostrados("Falta definir el código de AFP para Modelo"), 1);
}

TEST_F(LreFilasTest, TerminationInTheMonth) {
    RegLiquidacion liq = Liq();
    liq.FTermino = Dia(2024, 4, 15);
    ConsultasLre cons = Cons();
    cons.causa = {true, 4, "100", "200", "300"};
    FilaLre f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(2), "15/04/2024");
    EXPECT_EQ(f.Celda(3), "4");
    EXPECT_EQ(f.Celda(82), "100");
    EXPECT_EQ(f.Celda(83), "200");
    EXPECT_EQ(f.Celda(84), "300");
    EXPECT_EQ(f.Celda(146), "600");
    EXPECT_EQ(f.Celda(145), "0");
    EXPECT_EQ(f.Celda(144), "600");

    // Without a cause row only the date; a later month shows neither.
    cons.causa = {};
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(2), "15/04/2024");
    EXPECT_EQ(f.Celda(3), "");
    EXPECT_EQ(f.Celda(82), "");
    liq.FTermino = Dia(2024, 5, 15);
    cons.causa = {true, 4, "100", "200", "300"};
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(2), "");
    EXPECT_EQ(f.Celda(3), "");
}

TEST_F(LreFilasTest, MissingCodesAreWarnedSixTimesARun) {
    // Eight workers without a working-day type: six warnings, and no room
    // left for the AFP warning of a later worker.
    RegLiquidacion liq = Liq();
    liq.TipoJorn = 0;
    for (int i = 0; i < 8; ++i) Fila(liq, Cons());
    EXPECT_EQ(Mostrados("Falta definir el Tipo de Jornada para Sr. PEREZ SOTO JUAN"), 6);
    liq = Liq();
    ConsultasLre cons = Cons();
    cons.afp.codDT = 0;
    Fila(liq, cons);
    EXPECT_EQ(Sink().shown.size(), 6u);
}

// Every institution without its directorate code is listed once, even past
// the warnings' limit, so that the export can name them all.
TEST_F(LreFilasTest, MissingCodesAreListedOnceEach) {
    RegLiquidacion liq = Liq();
    liq.TipoJorn = 0;
    for (int i = 0; i < 8; ++i) Fila(liq, Cons());
    EXPECT_TRUE(avisos.sinCodigo.empty());
    liq = Liq();
    liq.idIsapre = 3;
    ConsultasLre cons = Cons();
    cons.afp = {true, 4, 0, "Modelo"};
    cons.isapre = {true, 3, 0, "Colmena"};
    Fila(liq, cons);
    Fila(liq, cons);
    liq.Regimen = 1;
    liq.IdExCajaReg = 5;
    cons.exCaja = {true, 5, 0, "Empart"};
    Fila(liq, cons);
    const std::vector<std::string> esperado = {"AFP Modelo", "Isapre Colmena", "Caja ex Régimen Empart"};
    EXPECT_EQ(avisos.sinCodigo, esperado);
}

// The family-allowance bracket is the one Previred receives: D for a worker
// without right (bracket 0), A to D for 1 to 4.  Days worked and days of
// leave keep their fraction, with the decimal comma the directorate
// accepts in those two columns.
TEST_F(LreFilasTest, BracketAsPreviredAndDaysWithDecimalComma) {
    const struct {
        int32_t tramo;
        const char* letra;
    } tramos[] = {{0, "D"}, {1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}};
    for (const auto& t : tramos) {
        RegLiquidacion liq = Liq();
        liq.TramoAsigFam = t.tramo;
        EXPECT_EQ(Fila(liq, Cons()).Celda(20), t.letra) << t.tramo;
    }
    const struct {
        float dias;
        double licencia;
        const char* c31;
        const char* c32;
    } dias[] = {{16, 0, "16", "0"}, {22.5f, 7.5, "22,5", "7,5"}, {29.75f, 0.25, "29,75", "0,25"}, {31, 35, "30", "30"}};
    for (const auto& d : dias) {
        RegLiquidacion liq = Liq();
        liq.DiasTrab = d.dias;
        ConsultasLre cons = Cons();
        cons.diasLicencia = d.licencia;
        const FilaLre f = Fila(liq, cons);
        EXPECT_EQ(f.Celda(31), d.c31) << d.dias;
        EXPECT_EQ(f.Celda(32), d.c32) << d.dias;
    }
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

TEST_F(LreFilasTest, BracketAndUnionOutsideTheBookAreWarned) {
    RegLiquidacion liq = Liq();
    liq.TramoAsigFam = 5;
    liq.CodSind = 11;
    FilaLre f = Fila(liq, Cons());
    EXPECT_EQ(f.Celda(20), "");
    for (int32_t c = 21; c <= 30; ++c) EXPECT_EQ(f.Celda(c), "") << c;
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, "Falta definir el código del Tramo de Asignación Familiar 5 para Sr. PEREZ SOTO JUAN");
    EXPECT_EQ(Sink().shown[1].text,
              "Falta definir el código del Sindicato 11 para Sr. PEREZ SOTO JUAN (el LRE admite los sindicatos 1 a 10)");

    // Union 3 of the company: its RUT in column 23 alone; not in the company:
    // warned.
    Sink().Clear();
    liq = Liq();
    liq.CodSind = 3;
    ConsultasLre cons = Cons();
    cons.haySindicato = true;
    cons.rutSindicato = 65123456;
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(23), "65123456-5");
    for (int32_t c : {21, 22, 24, 30}) EXPECT_EQ(f.Celda(c), "") << c;
    cons.haySindicato = false;
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(23), "");
    EXPECT_EQ(Sink().Last(), "Falta definir el RUT del Sindicato 3 para Sr. PEREZ SOTO JUAN");
}

TEST_F(LreFilasTest, SavingsAndSeverance) {
    RegLiquidacion liq = Liq();
    liq.APV = 600;
    liq.APVRegB = 200;
    liq.APVCEmpl = 300;
    liq.APVCRegB = 100;
    liq.APVCEmpr = 0;
    liq.TasaIndemTE = 0.0411;
    const FilaLre f = Fila(liq, Cons());
    EXPECT_EQ(f.Celda(36), "1");
    EXPECT_EQ(f.Celda(37), "1");
    EXPECT_EQ(f.Celda(38), "1");
    EXPECT_EQ(f.Celda(39), "4,11");  // the decimal comma the directorate takes here
    EXPECT_EQ(f.Celda(95), "400");
    EXPECT_EQ(f.Celda(96), "200");
    EXPECT_EQ(f.Celda(97), "200");
    EXPECT_EQ(f.Celda(98), "100");
    EXPECT_EQ(f.Celda(131), "0");
    const FilaLre g = Fila(Liq(), Cons());
    EXPECT_EQ(g.Celda(36), "0");
    EXPECT_EQ(g.Celda(38), "0");
    EXPECT_EQ(g.Celda(39), "");
}

TEST_F(LreFilasTest, CodedBonusesGoToTheirColumns) {
    FilaLre f;
    ConsultasLre cons;
    // 2311 lies before 2306 in the book; each finds its own column.  Two
    // lines of 2103 of different classes add up.
    cons.bonos = {{2103, 1, 1000}, {2103, 3, 500}, {2306, 2, 3000}, {2311, 2, 4000}};
    cons.bonosAdm = {{2306, 2, 250}};
    DistribuyeBonos(f, Codigos(), {}, cons, avisos);
    EXPECT_EQ(f.Celda(75), "3250");
    EXPECT_EQ(f.Celda(74), "4000");
    EXPECT_EQ(f.Celda(42), "1500");
    EXPECT_TRUE(Sink().shown.empty());

    // In the whole row the commission adds to them, and the family allowance
    // replaces column 74.
    RegLiquidacion liq = Liq();
    liq.Comision = 700;
    liq.AsigFamiliar = 20;
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(42), "2200");
    EXPECT_EQ(f.Celda(74), "20");
    EXPECT_EQ(f.Celda(75), "3250");
}

TEST_F(LreFilasTest, UnclassifiedBonuses) {
    ConsultasLre cons = Cons();
    cons.bonos = {{0, 1, 500}};
    FilaLre f = Fila(Liq(), cons);
    EXPECT_EQ(f.Celda(52), "500");
    EXPECT_EQ(Sink().Last(), "Hay bonos no clasificados para el LRE, se usa una de las columnas para declararlos.");
    EXPECT_EQ(Sink().shown[0].style & 0x70, 64);  // information

    // Each class to its column; class 0 nowhere; the class-4 column ends with
    // the payslip's class-4 total, which holds the line once.
    RegLiquidacion liq = Liq();
    liq.BonoImpNoTrib = 400;
    cons.bonos = {{0, 0, 99}, {0, 2, 200}, {0, 3, 300}, {-1, 4, 400}};
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(75), "200");
    EXPECT_EQ(f.Celda(87), "300");
    EXPECT_EQ(f.Celda(68), "400");
    EXPECT_EQ(f.Celda(52), "");
    // Five groups in all: the message three times in the run.
    EXPECT_EQ(Sink().shown.size(), 3u);
}

TEST_F(LreFilasTest, SalaryRowBonusAndTheSwitch) {
    EmpleadoLre empl;
    empl.bono = 800;
    FilaLre f;
    DistribuyeBonos(f, Codigos(), empl, {}, avisos);
    EXPECT_EQ(f.Celda(52), "800");
    // Coded with a deduction code: that deduction column.
    f.Clear();
    empl.codBonoLRE = 3186;
    DistribuyeBonos(f, Codigos(), empl, {}, avisos);
    EXPECT_EQ(f.Celda(123), "800");

    // With the switch on, a line coded 2161 finds no column, 2134 column 64.
    ConsultasLre cons;
    cons.bonos = {{2134, 1, 10}, {2161, 1, 20}};
    f.Clear();
    DistribuyeBonos(f, Codigos(true), {}, cons, avisos);
    EXPECT_EQ(f.Celda(64), "10");
    f.Clear();
    DistribuyeBonos(f, Codigos(false), {}, cons, avisos);
    EXPECT_EQ(f.Celda(64), "20");
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(LreFilasTest, EarningsOfThePayslip) {
    // An owner's salary: 900 less 100 not worked, declared in column 64.
    RegLiquidacion liq = Liq();
    liq.Patronal = true;
    liq.SueldoBase = 900;
    liq.ValNoTrab = 100;
    FilaLre f = Fila(liq, Cons());
    EXPECT_EQ(f.Celda(64), "800");
    EXPECT_EQ(f.Celda(40), "0");

    liq = Liq();
    liq.SueldoBase = 1000000.5;
    liq.DescAtraso = 1;
    liq.HorasExt = 1000;
    liq.HorasExt100 = 200;
    liq.OtrasHrsExt = 30;
    liq.ValSemCorr = 40;
    liq.Gratif = 50;
    liq.BonoDomingo = 6;
    liq.BonoDomingoEx = 4;
    liq.Colac = 70;
    liq.Moviliz = 80;
    liq.DepConv = 90;
    f = Fila(liq, Cons());
    EXPECT_EQ(f.Celda(40), "1000000");  // 999.999,5 rounds up
    EXPECT_EQ(f.Celda(64), "");
    EXPECT_EQ(f.Celda(41), "1230");     // overtime at every factor
    EXPECT_EQ(f.Celda(43), "40");
    EXPECT_EQ(f.Celda(44), "");
    EXPECT_EQ(f.Celda(45), "50");
    EXPECT_EQ(f.Celda(46), "10");
    EXPECT_EQ(f.Celda(69), "70");
    EXPECT_EQ(f.Celda(70), "80");
    EXPECT_EQ(f.Celda(79), "90");
    EXPECT_EQ(f.Celda(94), "90");
}

TEST_F(LreFilasTest, DeductionLinesAreDeclaredOnce) {
    // Alimony coded 3186, two uncoded lines grouped as one (150), the
    // account-2 savings: each amount once in the row.
    RegLiquidacion liq = Liq();
    liq.OtrosDesc = 950;
    liq.AFPCuenta2 = 70;
    ConsultasLre cons = Cons();
    cons.descuentos = {{0, 0, 150}, {3186, 0, 800}};
    FilaLre f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(123), "800");
    EXPECT_EQ(f.Celda(122), "150");
    EXPECT_EQ(f.Celda(119), "70");
    EXPECT_EQ(Mostrados("Hay descuentos no clasificados para el LRE, se usa una de las columnas para declararlos."), 1);

    // A line with a code no deduction column carries is declared with the
    // other authorised deductions rather than lost; one coded 3183 stays.
    liq.OtrosDesc = 1000;
    liq.AFPCuenta2 = 0;
    cons.descuentos = {{2101, 0, 600}, {3183, 0, 400}};
    f = Fila(liq, cons);
    EXPECT_EQ(f.Celda(119), "1000");
    EXPECT_EQ(f.Celda(40), "0");
}

TEST_F(LreFilasTest, TaxSplit) {
    // A voluntary taxable indemnity of 200 coded 2417 on a tax base of 300:
    // the bracket tax of the other 100 is the tax on remunerations.
    RegLiquidacion liq = Liq();
    liq.BImponImpUnic = 300;
    liq.Impto = 150;
    ConsultasLre cons = Cons();
    cons.bonos = {{2417, 3, 200}};
    MesLre mes = Mes();
    double pedida = 0;
    mes.buscaTramo = [&](double base, int32_t anoMes) {
        pedida = base;
        EXPECT_EQ(anoMes, kMes);
        return 120;
    };
    FilaLre f = Fila(liq, cons, {}, mes);
    EXPECT_EQ(pedida, 100);
    EXPECT_EQ(f.Celda(99), "120");
    EXPECT_EQ(f.Celda(100), "30");
    EXPECT_EQ(f.Celda(138), "120");
    EXPECT_EQ(f.Celda(139), "30");
    EXPECT_EQ(f.Celda(145), "200");

    // Indemnities as large as the base: no split.
    liq.BImponImpUnic = 200;
    f = Fila(liq, cons, {}, mes);
    EXPECT_EQ(f.Celda(99), "150");
    EXPECT_EQ(f.Celda(100), "");
    EXPECT_EQ(f.Celda(139), "");

    // No bracket for the base: no split either, never a tax of -1.
    liq.BImponImpUnic = 300;
    mes.buscaTramo = [](double, int32_t) { return -1; };
    f = Fila(liq, cons, {}, mes);
    EXPECT_EQ(f.Celda(99), "150");
    EXPECT_EQ(f.Celda(100), "");

    // No taxable indemnity: the whole tax on remunerations.
    f = Fila(liq, Cons(), {}, mes);
    EXPECT_EQ(f.Celda(99), "150");
    EXPECT_EQ(f.Celda(100), "");
    EXPECT_EQ(f.Celda(141), "-150");  // no deductions stored, the tax counted
}

TEST_F(LreFilasTest, ContributionsAndTotals) {
    RegLiquidacion liq = Liq();
    liq.AFP = 105800;
    liq.CotAfp21227 = 1;
    liq.Isapre = 80000;
    liq.AdicIsapre = 10000;
    liq.CotSalud21227 = 2;
    liq.SegCes = 6000;
    liq.CotSCesTrab21227 = 3;
    liq.SegCesEmpl = 24000;
    liq.CotSCesEmpr21227 = 4;
    liq.SegAcc = 9300;
    liq.CotAcc21227 = 5;
    liq.IndemTE = 700;
    liq.CotSISEmpr = 14900;
    liq.CotSis21227 = 6;
    liq.CotTPesado = 100;
    liq.TotTribut = 1000000;
    liq.BonoTribNoImp = 300;
    liq.BonoImpNoTrib = 400;
    liq.TotNoTribut = 5000;
    liq.AsigFamiliar = 20;
    liq.TotalHaberes = 800;
    liq.TotDescuentos = 150;
    liq.Anticipo = 10;
    liq.Prestamo = 5;
    liq.CredCCAFValor = 7;
    liq.MayorRet = 8;
    liq.RelImpto = 9;
    liq.Retenc3P = 11;
    liq.RebZona = 12.5;
    const FilaLre f = Fila(liq, Cons());
    EXPECT_EQ(f.Celda(89), "105801");
    EXPECT_EQ(f.Celda(90), "70002");
    EXPECT_EQ(f.Celda(91), "10000");
    EXPECT_EQ(f.Celda(92), "6003");
    EXPECT_EQ(f.Celda(101), "8");
    EXPECT_EQ(f.Celda(102), "9");
    EXPECT_EQ(f.Celda(104), "11");
    EXPECT_EQ(f.Celda(105), "13");
    EXPECT_EQ(f.Celda(116), "7");
    EXPECT_EQ(f.Celda(120), "100");
    EXPECT_EQ(f.Celda(125), "15");
    EXPECT_EQ(f.Celda(126), "24004");
    EXPECT_EQ(f.Celda(127), "9305");
    EXPECT_EQ(f.Celda(128), "700");
    EXPECT_EQ(f.Celda(129), "100");
    EXPECT_EQ(f.Celda(130), "14906");
    EXPECT_EQ(f.Celda(131), "0");
    EXPECT_EQ(f.Celda(132), "1005420");
    EXPECT_EQ(f.Celda(133), "999700");
    EXPECT_EQ(f.Celda(134), "400");
    EXPECT_EQ(f.Celda(135), "5020");
    EXPECT_EQ(f.Celda(136), "300");
    EXPECT_EQ(f.Celda(137), "150");
    // 80.000 + 105.800 + 6.000 + 100; the Law 21.227 amounts are not in it.
    EXPECT_EQ(f.Celda(140), "191900");
    EXPECT_EQ(f.Celda(141), "-191750");
    // Columns 126 to 131 and the three Law 21.227 employer amounts.
    EXPECT_EQ(f.Celda(142), "49015");
    EXPECT_EQ(f.Celda(143), "670");
}

TEST_F(LreFilasTest, LargeSumsDoNotWrap) {
    RegLiquidacion liq = Liq();
    liq.TotTribut = 2000000000;
    liq.TotNoTribut = 1500000000;
    liq.AFP = 2000000000;
    liq.CotAfp21227 = 2000000000;
    liq.TotalHaberes = 2000000000;
    liq.AsigFamiliar = 2000000000;
    liq.TotDescuentos = -2000000000;
    const FilaLre f = Fila(liq, Cons());
    EXPECT_EQ(f.Celda(132), "5500000000");
    EXPECT_EQ(f.Celda(89), "4000000000");
    EXPECT_EQ(f.Celda(143), "6000000000");
}

}  // namespace
}  // namespace qsr
