// Keyboard filters: each turns the key code into its character, converts it
// when the filter converts, and refuses what its set does not hold.
#include "grid/KeyFilter.h"

#include <string_view>

#include "common/Env.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

void Refuse(int16_t& key) {
    GetMsgSink().Beep(0);
    key = 0;
}

bool IsDigit(int16_t key) { return key >= '0' && key <= '9'; }

// Letter ranges are compared by code, so accented letters and ñ fall outside.
bool IsAsciiLetter(int16_t key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

bool InSet(int16_t key, std::string_view set) {
    return key > 0 && key < 128 && set.find(static_cast<char>(key)) != std::string_view::npos;
}

// Case mapping of a code through its character (accented letters and ñ too).
int16_t MapCase(int16_t key, bool upper) {
    if (key <= 0 || key > 255) return key;
    const char32_t c = Cp1252Char(static_cast<unsigned char>(key));
    const char32_t m = upper ? UpperChar(c) : LowerChar(c);
    const int b = Cp1252Byte(m);
    return b < 0 ? key : static_cast<int16_t>(b);
}

// Forwards boxes to the sink in use but counts beeps instead of sounding
// them, so that a pasted text beeps once, not once per refused character.
class BeepCounter : public MsgSink {
public:
    explicit BeepCounter(MsgSink& inner) : inner_(inner) {}
    void Beep(int32_t) override { ++beeps; }
    int16_t Show(const std::string& text, int32_t style) override { return inner_.Show(text, style); }
    int beeps = 0;

private:
    MsgSink& inner_;
};

}  // namespace

bool IsEditKey(int32_t key) { return key == 3 || key == 8 || key == 22 || key == 24 || key == 26; }

bool IsCopyKey(int32_t keyCode, int32_t shift) {
    if (shift != 2) return false;
    return keyCode == 45 || keyCode == 67 || keyCode == 99;
}

void KeyAlfaNum(int16_t& key) {
    if (IsEditKey(key)) return;
    if (IsAsciiLetter(key) || InSet(key, "0123456789-_")) return;
    Refuse(key);
}

void KeyCodigoMayus(int16_t& key) {
    KeyAlfaNum(key);
    if (key != 0 && !IsEditKey(key)) key = MapCase(key, true);
}

void KeyCodigo(int16_t& key) {
    if (IsEditKey(key)) return;
    KeyLower(key);
    if (key == 13) return;
    if ((key >= 'a' && key <= 'z') || InSet(key, "0123456789_-")) return;
    Refuse(key);
}

void KeyLower(int16_t& key) {
    if (IsEditKey(key)) return;
    key = MapCase(key, false);
}

void KeyUpper(int16_t& key) {
    if (IsEditKey(key)) return;
    key = MapCase(key, true);
}

void KeyLetraMayus(int16_t& key) {
    if (IsEditKey(key)) return;
    if (key <= 0 || key > 255) {
        key = 0;
        return;
    }
    const char32_t c = Cp1252Char(static_cast<unsigned char>(key));
    if (!IsCasedLetter(c)) {
        key = 0;  // dropped without a sound
        return;
    }
    key = MapCase(key, true);
}

void KeyFecha(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key) || key == '/') return;
    Refuse(key);
}

void KeyHora(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key) || key == ':') return;
    Refuse(key);
}

void KeyEntero(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key)) return;
    Refuse(key);
}

void KeyEnteroSigno(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key) || key == '-') return;
    Refuse(key);
}

void KeyDecimal(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key) || key == static_cast<unsigned char>(QelEnv.DecSep)) return;
    Refuse(key);
}

void KeyDecimalSigno(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key) || key == '-' ||
        key == static_cast<unsigned char>(QelEnv.DecSep))
        return;
    Refuse(key);
}

void KeyFono(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key) || InSet(key, " (),+-")) return;
    Refuse(key);
}

void KeyCuentaBanco(int16_t& key) {
    if (IsEditKey(key) || IsDigit(key) || InSet(key, " .,-_/")) return;
    Refuse(key);
}

void KeyTextoSimple(int16_t& key) {
    if (IsEditKey(key)) return;
    if (key >= 32 && key <= 127) return;
    if (key < 32 || key > 255) {
        Refuse(key);
        return;
    }
    // The substitutes that texts of older data files use for "|",
    // line breaks, tab and quotes would not survive being stored and read.
    for (const auto& pair : SqlCharSubst) {
        if (key == pair.code) {
            Refuse(key);
            return;
        }
    }
}

int16_t KeyCodeOfChar(char32_t c) {
    const int b = Cp1252Byte(c);
    return static_cast<int16_t>(b);
}

std::string KeyCodeText(int16_t key) {
    std::string out;
    if (key <= 0 || key > 255) return out;
    AppendUtf8(out, Cp1252Char(static_cast<unsigned char>(key)));
    return out;
}

FilteredText FilterText(const std::string& text, const KeyFilterFn& filter) {
    FilteredText result;
    MsgSink& previous = GetMsgSink();
    BeepCounter counter(previous);
    struct Restore {
        MsgSink& sink;
        ~Restore() { SetMsgSink(&sink); }
    } restore{previous};
    SetMsgSink(&counter);
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = NextUtf8(text, pos);
        int16_t key = KeyCodeOfChar(c);
        if (key < 0) {  // not in the code page the files are written in
            result.refused = true;
            ++counter.beeps;
            continue;
        }
        if (filter) filter(key);
        if (key == 0) {
            result.refused = true;
            continue;
        }
        result.text += KeyCodeText(key);
    }
    result.beeped = counter.beeps > 0;
    return result;
}

}  // namespace qsr
