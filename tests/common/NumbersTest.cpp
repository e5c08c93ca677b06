/*
 * Table-driven checks of the number helpers, each looping over a cases array and streaming the
 * failing input into the message. They cover rounding that nudges decimal halves stored a hair
 * low, whole-number conversions that round ties to even, and readers of Chilean-typed text (dot
 * thousands, comma decimals, parentheses for negatives, dollar sign). They also cover a
 * point-decimal writer, a leading-number reader and Si/No helpers. Failures come back as a
 * QsrError carrying a number, 6 for overflow.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/Numbers.h"
#include "common/QsrError.h"

using namespace qsr;

// The double nearest 1.005 is 1.00499999…, so plain scaling and rounding would give 1.00; the
// expected 1.01 is what the bias buys.
TEST(Numbers, RedondeaRoundsHalfAwayFromZeroWithItsBias) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        // Decimal halves the double holds a hair low still round up.
        {1.005, 2, 1.01},
        {2.675, 2, 2.68},
        {0.285, 2, 0.29},
        {12345.675, 2, 12345.68},
        {-1.005, 2, -1.01},
        {0.125, 2, 0.13},
        {0.124999, 2, 0.12},
        // Whole amounts: ties away from zero.
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {-0.5, 0, -1},
        {100.5, 0, 101},
        {1234567.4, 0, 1234567},
        // The bias reaches 0.4999999999999 but not 0.4999999999998.
        {0.4999999999999, 0, 1},
        {0.4999999999998, 0, 0},
        {1234.56785, 4, 1234.5679},
        // 15 or more decimals: no rounding at all.
        {7.123456, 15, 7.123456},
        {7.123456, 255, 7.123456},
        {0, 0, 0},
        {0, 2, 0},
        {0, 20, 0},
    };
    // Decimals travel as uint8_t, so 255 is the largest count; from 15 upward the value is
    // expected back untouched.
    for (const Case& c : cases) {
        EXPECT_EQ(Redondea(c.value, static_cast<uint8_t>(c.decimals)), c.expected)
            << c.value << " with " << c.decimals << " decimals";
    }
}

// 1e305 times 10^14 is 1e319, past the largest double (about 1.8e308), so the scaling step must
// raise error 6 rather than return infinity.
TEST(Numbers, RedondeaOverflowRaisesError6) {
    try {
        Redondea(1e305, 14);
        FAIL() << "no overflow";
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. So 2147483647.5 rounds to 2147483648
// and overflows, while -2147483648.5 rounds to -2147483648 and still fits.
TEST(Numbers, WholeNumberConversionsRoundHalfToEven) {
    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4},
                          {2.4999, 2}, {2.5001, 3}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648}};
    for (const Case& c : cases) EXPECT_EQ(CLngVb(c.value), c.expected) << c.value;
    // The same rule on the 16-bit range: 32767.5 would round to 32768, one past the top, hence the
    // throw.
    EXPECT_EQ(CIntVb(32767.4), 32767);
    EXPECT_EQ(CIntVb(-32768.5), -32768);
    for (double bad : {2147483647.5, -2147483649.0, 1e300}) {
        try {
            CLngVb(bad);
            ADD_FAILURE() << bad << " converted";
        } catch (const QsrError& e) {
            EXPECT_EQ(e.Number(), 6);
        }
    }
    EXPECT_THROW(CIntVb(32767.5), QsrError);
}

// A point here is a thousands mark and a comma the decimal mark, so ".5" is unreadable while ",5"
// is 0.5. Any unreadable or overflowing text, such as "1e999", yields 0 rather than an error.
TEST(Numbers, ValDblReadsChileanTypedNumbers) {
    struct Case {
        std::string text;
        double expected;
    };
    const Case cases[] = {
        {"1.234,5", 1234.5}, {"1234,5", 1234.5}, {" -12,5 ", -12.5}, {"1.234.567", 1234567},
        {"(1.000)", -1000},  {"$ 2.500", 2500},  {"-$3", -3},         {",5", 0.5},
        {"7", 7},            {"1E3", 1000},      {"+4", 4},
        // Unreadable: 0.
        {"", 0}, {"abc", 0}, {"12,5x", 0}, {"1,2,3", 0}, {"-", 0}, {".5", 0}, {"1e999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ValDbl(c.text), c.expected) << "'" << c.text << "'";
}

// A box that stores a figure takes a number or refuses the text: only the
// empty box is 0 without being a number.
TEST(Numbers, LeeMontoRefusesWhatIsNoNumber) {
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    // Unlike ValDbl, text that is not a number is reported as refused; only blank text counts as a
    // valid 0.
    const Case cases[] = {
        {"850.000", true, 850000}, {"8500,7", true, 8500.7}, {" (1.000) ", true, -1000}, {"", true, 0},
        {"   ", true, 0},          {"0", true, 0},           {"8500,,7", false, 0},      {"12a", false, 0},
        {"1.2.3,4,5", false, 0},   {"-", false, 0},          {"$", false, 0},            {"()", false, 0},
        {",", false, 0},           {"1e", false, 0},         {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that LeeMonto writes 0 into the output even when it refuses the
        // text.
        double v = -1;
        EXPECT_EQ(LeeMonto(c.text, v), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(v, c.value) << "'" << c.text << "'";
    }
}

// Expected output keeps at most 15 significant digits (2/3 gives 0.666666666666667, 0.1+0.2 gives
// 0.3). It switches to E notation with a signed two-digit exponent from 1e15 up and below 0.0001.
TEST(Numbers, StrDblWritesPointLiterals) {
    struct Case {
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {1234.5, "1234.5"},
        {-0.25, "-0.25"},
        {0, "0"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1234567.891, "1234567.891"},
    };
    for (const Case& c : cases) EXPECT_EQ(StrDbl(c.value), c.expected);
    EXPECT_THROW(StrDbl(std::numeric_limits<double>::infinity()), QsrError);
    // Chilean-typed text is read and written back with a point; unreadable text becomes "0".
    EXPECT_EQ(TxtToSqlNum("1.234,5"), "1234.5");
    EXPECT_EQ(TxtToSqlNum("x"), "0");
}

// Spaces anywhere are skipped ("  1 2 3" gives 123), the point is the decimal mark, and reading
// stops at the first character that cannot continue the number: "12.345.678" gives 12.345 and
// "5-3" gives 5.
TEST(Numbers, ValReadsTheLeadingNumber) {
    struct Case {
        std::string text;
        double expected;
    };
    const Case cases[] = {{"12abc", 12},  {"  1 2 3", 123}, {"-5", -5},         {"3.75", 3.75},
                          {"abc", 0},     {"", 0},          {"12.345.678", 12.345}, {"1e3", 1000},
                          {"5-3", 5},     {"07", 7}};
    for (const Case& c : cases) EXPECT_EQ(Val(c.text), c.expected) << "'" << c.text << "'";
}

TEST(Numbers, SmallHelpers) {
    EXPECT_EQ(FracPart(3.75), 0.75);
    // The part is taken above the floor, not toward zero: -1.25 minus -2 is 0.75.
    EXPECT_EQ(FracPart(-1.25), 0.75);
    EXPECT_EQ(FracPart(2), 0);
    EXPECT_EQ(MinVal(1, 2), 1);
    EXPECT_EQ(MaxVal(1, 2), 2);
    EXPECT_EQ(MinVal(-1, -3), -3);
    EXPECT_EQ(MaxVal(2, 2), 2);
    EXPECT_EQ(MinVal(2, 2), 2);
    EXPECT_EQ(SgnLong(-7), -1);
    EXPECT_EQ(SgnLong(0), 0);
    EXPECT_EQ(SgnLong(5), 1);
}

TEST(Numbers, YesNoTexts) {
    struct BoolCase {
        std::string text;
        int16_t deflt;
        int expected;
    };
    // Text starting with S gives 1 and with N gives 0, after trimming; blank text is 0; anything
    // else returns the default.
    const BoolCase bools[] = {{" si ", 0, 1}, {"S", 0, 1}, {"no", 7, 0}, {"nada", 5, 0},
                              {"", 7, 0},     {"   ", 7, 0}, {"x", 7, 7}, {"x", 0, 0}};
    for (const BoolCase& c : bools) EXPECT_EQ(SNtoBool(c.text, c.deflt), c.expected) << "'" << c.text << "'";

    // Si flips to No; any other text, even empty or unknown, gives Si.
    EXPECT_EQ(SNtoSiNo("Si"), "No");
    EXPECT_EQ(SNtoSiNo("No"), "Si");
    EXPECT_EQ(SNtoSiNo(" si"), "No");
    EXPECT_EQ(SNtoSiNo(""), "Si");
    EXPECT_EQ(SNtoSiNo("x"), "Si");

    // For 2 the second argument decides: 0 gives "Si", 1 gives the third text, or "?" when that
    // text is empty.
    EXPECT_EQ(FmtSiNoVal(0, 1, "abc"), "No");
    EXPECT_EQ(FmtSiNoVal(1, 1, "abc"), "Si");
    EXPECT_EQ(FmtSiNoVal(2, 0, "abc"), "Si");
    EXPECT_EQ(FmtSiNoVal(2, 1, ""), "?");
    EXPECT_EQ(FmtSiNoVal(2, 1, "abc"), "abc");
}
