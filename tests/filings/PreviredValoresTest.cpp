// The contribution record's mechanics and the value helpers, from tables of
// the cases the file depends on: defaults and joins, names and rates, days
// taken by movements and leave, free lines, amounts and the ordering keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EmpresaPrevired.h"
#include "filings/PreviredRecord.h"
#include "filings/PreviredValores.h"

using namespace qsr;

namespace {

// Day number of a civil date, the unit in which the MovimientoMes dates below are given.
int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

}  // namespace

// 105 one-character defaults joined by 104 separators give 105 + 104 = 209 characters; field 0 is
// not joined, which is why the text begins with field 1 ("0") and then field 2 (" ").
TEST(PreviredRecord, DefaultLineJoinsTo209CharactersWithoutTrailingSeparator) {
    PrevLinea l = LineaPorDefecto();
    const std::string texto = JoinPrevFields(l, false);
    EXPECT_EQ(texto.size(), 209u);
    EXPECT_EQ(std::count(texto.begin(), texto.end(), ';'), 104);
    EXPECT_EQ(texto.substr(0, 3), "0; ");
    EXPECT_EQ(texto.back(), ' ');
    // 27 fields default to one blank, the other 78 to "0".
    const std::vector<int> blancos = {2,  3,  4,  5,  6,  11, 14, 16, 17, 18, 21, 25, 35, 36,
                                      37, 41, 46, 51, 52, 53, 54, 56, 57, 76, 95, 104, 105};
    for (int i = 1; i <= kPrevNumCampos; ++i) {
        const bool blanco = std::find(blancos.begin(), blancos.end(), i) != blancos.end();
        EXPECT_EQ(PrevDefaults()[static_cast<size_t>(i)], blanco ? " " : "0") << i;
    }
    EXPECT_EQ(PrevTitulos()[79], "Cotización pactada");
    EXPECT_EQ(PrevDefaults()[0], "");
    EXPECT_STREQ(CampoTotHaberesDT().encabezado, "Tot Haberes");
}

TEST(PreviredRecord, ResetKeepsIdentityAndJoinCleansSeparators) {
    PrevRecord rec;
    for (PrevLinea& l : rec) l = LineaPorDefecto();
    for (int c = 0; c <= kPrevNumCampos; ++c) rec[3][static_cast<size_t>(c)] = "x" + std::to_string(c);
    // A separator inside a field turns into a blank and CRLF into two blanks, so the 104
    // separators of the line stay intact.
    rec[3][3] = "MUÑOZ;SOTO";
    rec[3][5] = "ANA\r\nMARÍA";
    const std::string antes = JoinPrevLine(rec, 3, true);
    // The text begins at field 1, so the mark "x0" does not appear in it.
    EXPECT_EQ(antes.substr(0, antes.find(";x6")), "x1;x2;MUÑOZ SOTO;x4;ANA  MARÍA");
    EXPECT_EQ(std::count(antes.begin(), antes.end(), ';'), 104);
    // The join returned the text before the reset; the reset kept the mark
    // and fields 1 to 13 and made the line free again.
    EXPECT_EQ(rec[3][0], "x0");
    EXPECT_EQ(rec[3][13], "x13");
    EXPECT_EQ(rec[3][14], " ");
    EXPECT_EQ(rec[3][105], " ");

    // An empty cell gives two adjacent separators.
    rec[3][20] = "";
    // Field 19 keeps its default "0", so an empty field 20 shows up as ";0;;".
    EXPECT_NE(JoinPrevLine(rec, 3, false).find(";0;;"), std::string::npos);

    // The short array keeps its values when the flag is false and is emptied when it is true.
    std::vector<std::string> corta(16, "a");
    ClearFieldArray(corta, false);
    EXPECT_EQ(corta, std::vector<std::string>(16, "a"));
    ClearFieldArray(corta, true);
    EXPECT_EQ(corta, std::vector<std::string>(16, ""));
}

// Texts are trimmed, an empty or blank one becomes one blank, and the length limit counts
// characters, so "ñ" is not split.
TEST(PreviredValores, TextsAndRates) {
    EXPECT_EQ(PrevTexto("", 30), " ");
    EXPECT_EQ(PrevTexto("   ", 30), " ");
    EXPECT_EQ(PrevTexto("  Ana  ", 2), "An");
    EXPECT_EQ(PrevTexto("Muñoz Ñandú", 7), "Muñoz Ñ");  // characters, not bytes

    const struct {
        double valor;
        const char* texto;
    } tasas[] = {{0, "00,00"}, {4.5, "04,50"}, {4.11, "04,11"}, {13.18, "13,18"}, {123.4, "123,40"}, {18.84, "18,84"}};
    // Decimal comma, at least two integer digits and two decimals; 123.4 keeps all three integer
    // digits.
    for (const auto& t : tasas) EXPECT_EQ(PrevNumero(t.valor, "00.00"), t.texto) << t.valor;

    EXPECT_EQ(PrevCodigo2("6"), "06");
    EXPECT_EQ(PrevCodigo2(""), "00");
    EXPECT_EQ(PrevCodigo2("34"), "34");
    EXPECT_EQ(PrevTxt(4.5), "4,5");
    EXPECT_EQ(PrevTxt(-1500), "-1500");
    EXPECT_EQ(PrevTxt(1234567), "1234567");
}

// Hired on the 10th gives days 1 to 9 = 9; leaving on 20 April gives 21 to 30 = 10; leave 4–8 (5)
// plus absence 12–14 (3) = 8; 20 + 11 + 5 = 36 is capped at 30; leaving on 20 February 2023 gives
// 21 to 28 = 8.
TEST(PreviredValores, DaysTakenByMovements) {
    const struct {
        const char* caso;
        int32_t anoMes;
        int32_t febrero;
        std::vector<MovimientoMes> movs;
        int32_t dias;
    } casos[] = {
        {"contratado el 10", 202403, 29, {{1, Dia(2024, 3, 10), 0}}, 9},
        {"retiro el 20", 202404, 30, {{2, Dia(2024, 4, 20), Dia(2024, 4, 20)}}, 10},
        {"retiro el 31", 202403, 29, {{2, Dia(2024, 3, 31), Dia(2024, 3, 31)}}, 0},
        {"licencia 5 y ausencia 3", 202403, 29,
         {{3, Dia(2024, 3, 4), Dia(2024, 3, 8)}, {11, Dia(2024, 3, 12), Dia(2024, 3, 14)}}, 8},
        {"plazo fijo del 1 al 15", 202403, 29, {{7, Dia(2024, 3, 1), Dia(2024, 3, 15)}}, 15},
        {"más de 30", 202403, 29,
         {{3, Dia(2024, 3, 1), Dia(2024, 3, 20)}, {4, Dia(2024, 3, 21), Dia(2024, 3, 31)}, {6, Dia(2024, 3, 1), Dia(2024, 3, 5)}},
         30},
        {"febrero de 28, retiro el 20", 202302, 28, {{2, Dia(2023, 2, 20), Dia(2023, 2, 20)}}, 8},
        {"Ley 21.227 no cuenta", 202403, 29, {{13, Dia(2024, 3, 1), Dia(2024, 3, 31)}}, 0},
    };
    for (const auto& c : casos) EXPECT_EQ(PrevDiasMovFilas(c.movs, c.anoMes, c.febrero), c.dias) << c.caso;
}

TEST(PreviredValores, FreeLinesAmountsAndKeys) {
    PrevRecord rec;
    for (PrevLinea& l : rec) l = LineaPorDefecto();
    EXPECT_EQ(PrevBuscaLinea(rec, 16), 0);
    for (int l = 1; l <= 3; ++l) rec[static_cast<size_t>(l)][kPrevTipoLinea] = "02";
    EXPECT_EQ(PrevBuscaLinea(rec, 1), 4);
    for (PrevLinea& l : rec) l[kPrevTipoLinea] = "02";
    EXPECT_EQ(PrevBuscaLinea(rec, 1), 0);

    // A line of zeros and blanks carries no amount and keeps its mark.
    PrevLinea ceros = LineaPorDefecto();
    ceros[0] = "L";
    EXPECT_FALSE(PrevLineaConMontos(ceros));
    EXPECT_EQ(ceros[0], "L");
    // A "5" in any one of these twelve fields makes the line carry amounts and sets its mark to
    // "P".
    for (int campo : {28, 29, 98, 71, 101, 102, 65, 70, 80, 81, 90, 39}) {
        PrevLinea l = LineaPorDefecto();
        l[static_cast<size_t>(campo)] = "5";
        EXPECT_TRUE(PrevLineaConMontos(l)) << campo;
        EXPECT_EQ(l[0], "P") << campo;
    }

    for (PrevLinea& l : rec) l = LineaPorDefecto();
    // The key is the start date as yyyymmdd, one digit that is 1 when the second argument is 15,
    // and "_" with the line number; the date may use "/" or "-".
    rec[3][kPrevMovDesde] = "05/03/2024";
    EXPECT_EQ(PrevClaveLinea(rec, 3, 0), "202403050_03");
    rec[2][kPrevMovDesde] = "15-03-2024";
    EXPECT_EQ(PrevClaveLinea(rec, 2, 15), "202403151_02");
    rec[0][0] = "P";
    rec[0][kPrevDiasTrab] = "30";
    // A marked line with 30 days sorts first with an all-zero key.
    EXPECT_EQ(PrevClaveLinea(rec, 0, 0), "000000000_00");
    EXPECT_EQ(PrevClaveLinea(rec, 1, 0), "300012120_01");
    // A line in use with neither days nor amounts sorts last.
    rec[4][0] = "P";
    rec[4][kPrevDiasTrab] = "0";
    EXPECT_EQ(PrevClaveLinea(rec, 4, 15), "300012121_04");
}

class LicenciasPrevired : public qsr::test::EmpresaPrevired {};

// Parcial -1 counts each day as half: 5 days give 2,5, rounded to 2; adding 2 more gives 3,5,
// rounded to 4; from day 10 only the leave of the 12th counts, 2 × ½ = 1.
TEST_F(LicenciasPrevired, LeaveDaysStartingInTheRangeHalvesToEven) {
    EXPECT_EQ(PrevDiasLicencia(ctx, 1, kMes, 1, 31), 0);
    Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Parcial) VALUES (1, 202403, 5, 5, 1, -1)");
    EXPECT_EQ(PrevDiasLicencia(ctx, 1, kMes, 1, 31), 2);  // 2,5 days
    Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Parcial) VALUES (1, 202403, 12, 2, 1, -1)");
    EXPECT_EQ(PrevDiasLicencia(ctx, 1, kMes, 1, 31), 4);  // 3,5 days
    EXPECT_EQ(PrevDiasLicencia(ctx, 1, kMes, 10, 31), 1);
    EXPECT_EQ(PrevDiasLicencia(ctx, 2, kMes, 1, 31), 0);
}

// The one rule of the contribution file, its re-liquidation file and the
// bank and Caja files on an institution without its Previred code: the
// worker is left out, with the observation that names the institution.
TEST(PreviredValores, FaltaCodigoDejaFueraAlTrabajador) {
    using I = InstitucionPrevired;
    struct Caso {
        I institucion;
        const char* codigo;
        const char* esperado;  // "" when the worker stays in the file
    } casos[] = {
        {I::Afp, "", "Falta ingresar el código Previred de la AFP (Modelo)."},
        {I::Afp, "0", "Falta ingresar el código Previred de la AFP (Modelo)."},
        {I::Afp, " ", "Falta ingresar el código Previred de la AFP (Modelo)."},
        {I::Afp, "AB", "Falta ingresar el código Previred de la AFP (Modelo)."},
        {I::Afp, "-3", "Falta ingresar el código Previred de la AFP (Modelo)."},
        {I::Afp, "34", ""},
        {I::Afp, "08", ""},
        {I::Isapre, "", "Falta ingresar el código Previred de una Isapre (Modelo)."},
        {I::Isapre, "00", "Falta ingresar el código Previred de una Isapre (Modelo)."},
        {I::Isapre, "3", ""},
        {I::AfpRecaudadora, "", "Falta el código de la AFP Recaudadora del Seguro de Cesantía (Modelo)."},
        {I::AfpRecaudadora, "0", "Falta el código de la AFP Recaudadora del Seguro de Cesantía (Modelo)."},
        {I::AfpRecaudadora, "33", ""},
    };
    // For the AFP, "", "0", " ", "AB" and "-3" are all rejected; for an Isapre "00" is rejected
    // and "3" accepted.
    for (const Caso& c : casos)
        EXPECT_EQ(FaltaCodigoPrevired(c.institucion, c.codigo, "Modelo"), c.esperado)
            << static_cast<int>(c.institucion) << " '" << c.codigo << "'";
}
