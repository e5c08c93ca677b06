/*
 * Checks the RUT helpers: computing the check digit, and validating typed text in its dotted,
 * plain and digit-appended forms. It also checks turning text into the number and back into the
 * dotted display form, filtering keystrokes, and the edit and display texts of an input box.
 * Rejected keys are counted through the beeps recorded by the test Sink, which is cleared before
 * each key.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Rut.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

TEST(Rut, CheckDigit) {
    // 12345678: weights 2,3,4,5,6,7,2,3 from the right give 138, remainder 6.
    EXPECT_EQ(DigitoRut(12345678), "5");
    EXPECT_EQ(DigitoRut(6), "K");         // 12 mod 11 = 1
    EXPECT_EQ(DigitoRut(14), "0");        // 8 + 3 = 11
    EXPECT_EQ(DigitoRut(0), "0");
    EXPECT_EQ(DigitoRut(1), "9");         // 2 -> 11 - 2
    EXPECT_EQ(DigitoRut(11111111), "1");  // 32 mod 11 = 10
    EXPECT_EQ(DigitoRut(1234567), "4");   // 106 mod 11 = 7
    EXPECT_EQ(DigitoRut(99999998), "0");  // 286 = 26 * 11
}

TEST(Rut, Validation) {
    const char* valid[] = {"12.345.678-5", "12345678-5", "123456785", "6-k", " 6-K ",
                           "99999998-0",   "0-0",        "11.111.111-1", "1234567-4", "12345674"};
    for (const char* t : valid) EXPECT_TRUE(RutValido(t)) << t;
    // Without a hyphen the last character is the check digit, so "12345678" is 1234567 with digit
    // 8, which fails because that number's digit is 4. "99999999-9" fails although 9 × 32 = 288
    // leaves 2 and 11 - 2 = 9, so its rejection does not come from the digit.
    const char* invalid[] = {"12345678-4", "12345678-55", "", "-5", "99999999-9", "00-0", "-0",
                             "00",         "abc",         "12345678", "6-", "0"};
    for (const char* t : invalid) EXPECT_FALSE(RutValido(t)) << t;
}

TEST(Rut, NumberAndDisplayForms) {
    EXPECT_EQ(RutNum(" 12.345.678-5 "), 12345678);
    EXPECT_EQ(RutNum("123456785"), 12345678);
    EXPECT_EQ(RutNum("6-k"), 6);
    // Invalid text and "0-0" both give 0, so 0 alone does not tell a caller whether the text was
    // valid.
    EXPECT_EQ(RutNum("12345678-4"), 0);
    EXPECT_EQ(RutNum("0-0"), 0);

    EXPECT_EQ(FmtRut(12345678), "12.345.678-5");
    EXPECT_EQ(FmtRut(1234567), "1.234.567-4");
    EXPECT_EQ(FmtRut(6), "6-K");
    EXPECT_EQ(FmtRut(0), "0-0");
}

// Blank text and " 0 " fail whether or not the check digit is checked; with the flag off, text
// that is no RUT at all, such as "abc", passes.
TEST(Rut, RutOkFollowsTheCheckDigitFlag) {
    for (bool check : {true, false}) {
        EXPECT_FALSE(RutOk("", check));
        EXPECT_FALSE(RutOk("  ", check));
        EXPECT_FALSE(RutOk(" 0 ", check));
        EXPECT_TRUE(RutOk(" 12.345.678-5 ", check));
    }
    EXPECT_FALSE(RutOk("12345678-4", true));
    EXPECT_TRUE(RutOk("12345678-4", false));
    EXPECT_TRUE(RutOk("abc", false));
}

TEST(Rut, KeyFilter) {
    struct Case {
        int16_t key;
        int16_t expected;
    };
    const Case cases[] = {{'k', 'K'}, {'K', 'K'}, {'5', '5'}, {'0', '0'}, {'.', '.'}, {'-', '-'},
                          {8, 8},     {3, 3},     {22, 22},   {'a', 0},   {' ', 0},   {13, 0}, {',', 0}};
    // Lowercase k becomes K; any key other than digits, dot, hyphen and the listed control codes
    // is replaced by 0 and beeps exactly once.
    for (const Case& c : cases) {
        Sink().Clear();
        int16_t key = c.key;
        KeyRut(key);
        EXPECT_EQ(key, c.expected) << c.key;
        EXPECT_EQ(Sink().beeps.size(), c.expected == 0 ? 1u : 0u) << c.key;
    }
}

// RutTextoEdicion writes the undotted form only on success and leaves out untouched otherwise.
// RutTextoSalida always writes: the dotted form when valid, the trimmed text when not, and an
// empty string for blank text, which it counts as valid.
TEST(Rut, BoxTexts) {
    std::string out = "unchanged";
    EXPECT_TRUE(RutTextoEdicion("12.345.678-5", out));
    EXPECT_EQ(out, "12345678-5");
    out = "unchanged";
    EXPECT_FALSE(RutTextoEdicion("12345678-4", out));
    EXPECT_FALSE(RutTextoEdicion("  ", out));
    EXPECT_FALSE(RutTextoEdicion("0-0", out));
    EXPECT_EQ(out, "unchanged");

    EXPECT_TRUE(RutTextoSalida(" 12345678-5 ", out));
    EXPECT_EQ(out, "12.345.678-5");
    EXPECT_FALSE(RutTextoSalida(" 12345678-4 ", out));
    EXPECT_EQ(out, "12345678-4");
    EXPECT_TRUE(RutTextoSalida("   ", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(RutTextoInvalido(), "El Rut ingresado es inválido.");
}
