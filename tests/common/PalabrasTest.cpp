/*
 * Checks that NumPalabras spells amounts as Spanish words. It covers whole numbers up to the
 * thousands of millions, and the shortened form of a final one before a noun when the second
 * argument is true. It also covers decimals, which are read after "coma" as one whole number. The
 * cases pin the irregular forms that a change to the spelling rules would most easily break.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Palabras.h"

using namespace qsr;

// One before mil or millón is shortened even without the flag (21000 gives "veintiun mil"). 100
// alone is "cien" but "ciento" before more words. A thousand million is "mil millones", and a
// negative amount yields an empty string.
TEST(Palabras, WholeAmounts) {
    struct Case {
        double amount;
        std::string expected;
    };
    const Case cases[] = {
        {0, "cero"},
        {1, "uno"},
        {9, "nueve"},
        {10, "diez"},
        {11, "once"},
        {15, "quince"},
        {16, "dieciseis"},
        {19, "diecinueve"},
        {20, "veinte"},
        {21, "veintiuno"},
        {22, "veintidos"},
        {30, "treinta"},
        {31, "treinta y uno"},
        {70, "setenta"},
        {99, "noventa y nueve"},
        {100, "cien"},
        {101, "ciento uno"},
        {115, "ciento quince"},
        {200, "doscientos"},
        {300, "trescientos"},
        {555, "quinientos cincuenta y cinco"},
        {700, "setecientos"},
        {999, "novecientos noventa y nueve"},
        {1000, "mil"},
        {1001, "mil uno"},
        {2000, "dos mil"},
        {21000, "veintiun mil"},
        {31000, "treinta y un mil"},
        {100000, "cien mil"},
        {101000, "ciento un mil"},
        {1000000, "un millón"},
        {1000001, "un millón uno"},
        {1500000, "un millón quinientos mil"},
        {1234567, "un millón doscientos treinta y cuatro mil quinientos sesenta y siete"},
        {2000000, "dos millones"},
        {3000021, "tres millones veintiuno"},
        {21000000, "veintiun millones"},
        {999999999, "novecientos noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve"},
        {1000000000, "mil millones"},
        {2500000000, "dos mil quinientos millones"},
        {-5, ""},
    };
    // The amount is streamed on failure so the failing case is named.
    for (const Case& c : cases) EXPECT_EQ(NumPalabras(c.amount), c.expected) << c.amount;
}

TEST(Palabras, OneBeforeANoun) {
    // The flag changes only a final one; a one before millón is shortened in any case, so 1000001
    // gives "un millón un".
    EXPECT_EQ(NumPalabras(1, true), "un");
    EXPECT_EQ(NumPalabras(21, true), "veintiun");
    EXPECT_EQ(NumPalabras(21000, true), "veintiun mil");
    EXPECT_EQ(NumPalabras(1000001, true), "un millón un");
    EXPECT_EQ(NumPalabras(3000021, true), "tres millones veintiun");
    EXPECT_EQ(NumPalabras(11, true), "once");
}

TEST(Palabras, Fractions) {
    // With 0.25 the decimals are read as the number 25, "veinticinco", not digit by digit.
    EXPECT_EQ(NumPalabras(12.5), "doce coma cinco");
    EXPECT_EQ(NumPalabras(0.25), "cero coma veinticinco");
    // Leading zeros of the decimals are not spoken.
    EXPECT_EQ(NumPalabras(12.05, false, 2), "doce coma cinco");
    // The flag also shortens the one of the whole part before "coma".
    EXPECT_EQ(NumPalabras(1.5, true), "un coma cinco");
}
