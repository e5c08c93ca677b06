// The check of a typed person's name (see ChkNombre.h).
#include "common/ChkNombre.h"

#include "common/Msg.h"
#include "common/TextFold.h"
#include "platform/Cp1252.h"

namespace qsr {

bool ChkNombre(const std::string& text, const std::string& fieldName, bool ask, bool changed) {
    const std::string sure = "\r\n\r\n¿Está seguro que desea grabar?";
    // Counts characters, not bytes, so a two-letter name with an accented letter passes.
    if (Utf8Length(text) < 2) {
        const std::string msg = "El largo de " + fieldName + " debe ser mayor o igual que 2.";
        if (!ask) {
            MsgLog(msg, vbExclamation);
            return false;
        }
        // Asking form: a short name the user did not edit passes without a question.
        if (!changed) return true;
        if (MsgLog(msg + sure, vbYesNo + vbExclamation + vbDefaultButton2) != vbYes) return false;
        // An empty name the user accepted has no first character to check.
        if (text.empty()) return true;
    }
    size_t pos = 0;
    const char32_t first = LowerChar(NextUtf8(text, pos));
    // After lowering, a first character passes if it is a-z or a code point from 224 to 252, the
    // accented lowercase Latin-1 range that holds á, ñ and ü.
    if ((first >= U'a' && first <= U'z') || (first >= 224 && first <= 252)) return true;
    const std::string msg = "El primer caracter de " + fieldName + " debe ser alfabético.";
    if (!ask) {
        MsgLog(msg, vbExclamation);
        return false;
    }
    return MsgLog(msg + sure, vbYesNo + vbExclamation + vbDefaultButton2) == vbYes;
}

}  // namespace qsr
