/*
 * Checks the key filters that grid cells apply to typed keys. Each filter takes a key code by
 * reference and either leaves it, changes its case, or sets it to 0 to cancel it, sometimes
 * beeping through the test sink. A table drives one call per case, clearing the sink first so that
 * any beep belongs to that key alone. Further tests check that certain edit codes pass every
 * filter, how the copy test treats key and modifier mask, and FilterText, which runs pasted text
 * through a filter and reports refusal and beep flags instead of beeping.
 */
#include <gtest/gtest.h>

#include "common/Env.h"
#include "common/Rut.h"
#include "support/TestSupport.h"
#include "grid/KeyFilter.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// One table row: the filter's name for failure messages, the filter itself, the key typed, the key
// expected after the call, and whether a beep is expected.
struct KeyCase {
    const char* filter;
    void (*fn)(int16_t&);
    int16_t key;
    int16_t expected;  // 0: cancelled
    bool beep;
};

// Windows-1252 codes of the letters the tables use.
constexpr int16_t kEnie = 0xF1, kEnieUp = 0xD1, kAacute = 0xE1, kEacute = 0xE9, kUuml = 0xFC;

}  // namespace

TEST(KeyFilter, EveryFilterOnATableOfKeys) {
    // The decimal filters follow the environment's decimal separator, so it is fixed to a comma
    // here; with it, ',' passes KeyDecimal and '.' is refused.
    QelEnv.DecSep = ',';
    // KeyLetraMayus cancels digits, spaces and key 13 without beeping, while the other filters
    // beep on each refusal; KeyCodigo passes key 13 unchanged although KeyEntero and
    // KeyTextoSimple refuse it.
    const KeyCase cases[] = {
        {"KeyEntero", KeyEntero, '7', '7', false},
        {"KeyEntero", KeyEntero, '-', 0, true},
        {"KeyEntero", KeyEntero, ' ', 0, true},
        {"KeyEntero", KeyEntero, ',', 0, true},
        {"KeyEntero", KeyEntero, 13, 0, true},
        {"KeyEnteroSigno", KeyEnteroSigno, '-', '-', false},
        {"KeyEnteroSigno", KeyEnteroSigno, 'a', 0, true},
        {"KeyDecimal", KeyDecimal, ',', ',', false},
        {"KeyDecimal", KeyDecimal, '.', 0, true},
        {"KeyDecimal", KeyDecimal, '-', 0, true},
        {"KeyDecimalSigno", KeyDecimalSigno, '-', '-', false},
        {"KeyDecimalSigno", KeyDecimalSigno, ',', ',', false},
        {"KeyDecimalSigno", KeyDecimalSigno, '.', 0, true},
        {"KeyFecha", KeyFecha, '/', '/', false},
        {"KeyFecha", KeyFecha, '-', 0, true},
        {"KeyHora", KeyHora, ':', ':', false},
        {"KeyHora", KeyHora, '/', 0, true},
        {"KeyFono", KeyFono, '+', '+', false},
        {"KeyFono", KeyFono, '(', '(', false},
        {"KeyFono", KeyFono, ' ', ' ', false},
        {"KeyFono", KeyFono, ',', ',', false},
        {"KeyFono", KeyFono, 'x', 0, true},
        {"KeyCuentaBanco", KeyCuentaBanco, '7', '7', false},
        {"KeyCuentaBanco", KeyCuentaBanco, '-', '-', false},
        {"KeyCuentaBanco", KeyCuentaBanco, '/', '/', false},
        {"KeyCuentaBanco", KeyCuentaBanco, 'A', 0, true},
        {"KeyCuentaBanco", KeyCuentaBanco, 'k', 0, true},
        {"KeyAlfaNum", KeyAlfaNum, 'Q', 'Q', false},
        {"KeyAlfaNum", KeyAlfaNum, '_', '_', false},
        {"KeyAlfaNum", KeyAlfaNum, kEnie, 0, true},
        {"KeyAlfaNum", KeyAlfaNum, kAacute, 0, true},
        {"KeyAlfaNum", KeyAlfaNum, ' ', 0, true},
        {"KeyCodigoMayus", KeyCodigoMayus, 'b', 'B', false},
        {"KeyCodigoMayus", KeyCodigoMayus, '.', 0, true},
        {"KeyCodigo", KeyCodigo, 'B', 'b', false},
        {"KeyCodigo", KeyCodigo, kEnie, 0, true},
        {"KeyCodigo", KeyCodigo, 13, 13, false},
        {"KeyLower", KeyLower, kEnieUp, kEnie, false},
        {"KeyUpper", KeyUpper, kEacute, 0xC9, false},
        {"KeyUpper", KeyUpper, '1', '1', false},
        {"KeyLetraMayus", KeyLetraMayus, kEnie, kEnieUp, false},
        {"KeyLetraMayus", KeyLetraMayus, 'a', 'A', false},
        {"KeyLetraMayus", KeyLetraMayus, '1', 0, false},
        {"KeyLetraMayus", KeyLetraMayus, ' ', 0, false},
        {"KeyLetraMayus", KeyLetraMayus, 13, 0, false},
        {"KeyTextoSimple", KeyTextoSimple, kEnie, kEnie, false},
        {"KeyTextoSimple", KeyTextoSimple, kEacute, kEacute, false},
        {"KeyTextoSimple", KeyTextoSimple, kUuml, kUuml, false},
        {"KeyTextoSimple", KeyTextoSimple, '\'', '\'', false},
        {"KeyTextoSimple", KeyTextoSimple, 164, 0, true},
        {"KeyTextoSimple", KeyTextoSimple, 163, 0, true},
        {"KeyTextoSimple", KeyTextoSimple, 165, 0, true},
        {"KeyTextoSimple", KeyTextoSimple, 188, 0, true},
        {"KeyTextoSimple", KeyTextoSimple, 189, 0, true},
        {"KeyTextoSimple", KeyTextoSimple, 255, 0, true},
        {"KeyTextoSimple", KeyTextoSimple, 13, 0, true},
        {"KeyTextoSimple", KeyTextoSimple, 9, 0, true},
    };
    for (const auto& c : cases) {
        Sink().Clear();
        // The filter writes into this copy, so c.key stays intact for the failure message.
        int16_t key = c.key;
        c.fn(key);
        EXPECT_EQ(key, c.expected) << c.filter << " key " << c.key;
        // A non-empty beep list counts as a beep, whatever the number of beeps.
        EXPECT_EQ(!Sink().beeps.empty(), c.beep) << c.filter << " key " << c.key;
    }
}

TEST(KeyFilter, EditKeysPassEveryFilter) {
    // KeyRut is covered only by this test, not by the table above.
    void (*filters[])(int16_t&) = {KeyAlfaNum, KeyCodigoMayus, KeyCodigo,      KeyLower,
                                   KeyUpper,   KeyLetraMayus,  KeyFecha,       KeyHora,
                                   KeyEntero,  KeyEnteroSigno, KeyDecimal,     KeyDecimalSigno,
                                   KeyFono,    KeyTextoSimple, KeyRut, KeyCuentaBanco};
    for (auto fn : filters) {
        // These codes come back unchanged even from KeyLetraMayus, which silently cancels every
        // non-letter in the table.
        for (int16_t edit : {3, 8, 22, 24, 26}) {
            int16_t key = edit;
            fn(key);
            EXPECT_EQ(key, edit);
        }
    }
}

TEST(KeyFilter, CopyGesture) {
    // Modifier mask 2 alone is accepted with each of these key codes; the masks 3, 6 and 0 are
    // refused with the same key.
    EXPECT_TRUE(IsCopyKey(67, 2));
    EXPECT_TRUE(IsCopyKey(45, 2));
    EXPECT_TRUE(IsCopyKey(99, 2));
    EXPECT_FALSE(IsCopyKey(67, 3));  // Ctrl+Shift+C
    EXPECT_FALSE(IsCopyKey(67, 0));
    EXPECT_FALSE(IsCopyKey(67, 6));  // Ctrl+Alt+C
}

TEST(KeyFilter, PastedTextGoesThroughTheFilterWithOneBeep) {
    Sink().Clear();
    // Trace: '1' and '2' are kept, 'a', '-' and '.' are cancelled, '3' and '4' are kept, giving
    // "1234"; refused and beeped are set, yet the sink stays empty.
    FilteredText f = FilterText("12a-3.4", KeyEntero);
    EXPECT_EQ(f.text, "1234");
    EXPECT_TRUE(f.refused);
    EXPECT_TRUE(f.beeped);
    EXPECT_TRUE(Sink().beeps.empty());  // the caller beeps once

    // KeyCodigoMayus upper-cases the letters and drops the ñ, so "peña" becomes "PEA", while
    // KeyUpper turns the ñ into Ñ and refuses nothing.
    f = FilterText("peña", KeyCodigoMayus);
    EXPECT_EQ(f.text, "PEA");
    f = FilterText("niño", KeyUpper);
    EXPECT_EQ(f.text, "NIÑO");
    EXPECT_FALSE(f.refused);
    // A character outside the files' code page cannot be stored.
    f = FilterText("a\u4e2db", KeyTextoSimple);
    // The foreign character is dropped on its own; the letters on both sides are kept and refused
    // is reported.
    EXPECT_EQ(f.text, "ab");
    EXPECT_TRUE(f.refused);
    // Silent drops do not beep.
    f = FilterText("a1b", KeyLetraMayus);
    // The digit is dropped and the letters are upper-cased, matching the table's silent cancel of
    // '1'.
    EXPECT_EQ(f.text, "AB");
    EXPECT_FALSE(f.beeped);
}
