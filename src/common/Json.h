// A forgiving JSON reader for answers of outside web services (the public
// holidays, ...).  It never fails outward: it hands back what it could build
// and a text of the problems it met, one line each ending in CRLF.  Besides
// strict JSON it accepts what those services have been seen to send: line
// and block comments, parentheses around the text, keys in single quotes or
// without quotes, strings in single quotes and a missing comma.
//
// Texts are UTF-8; positions in the problem lines are 1-based byte offsets.
// A damaged object or array ends where the damage is, with the members read
// so far; the enclosing one goes on reading after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qsr {

enum class JsonKind : uint8_t {
    Vacio,        // no value: a value that could not be read
    Nulo,         // null (not the same as an empty text)
    Booleano,
    Numero,
    Texto,
    Lista,        // an array
    Diccionario,  // an object
};

struct JsonValue {
    JsonKind kind = JsonKind::Vacio;
    bool booleano = false;
    double numero = 0;
    // The decoded characters of a text; for a number, its literal as read
    // (the exact decimal, "1.50" stays "1.50").
    std::string texto;
    std::vector<JsonValue> elementos;  // array elements, in order
    // Object members in the order read; keys unique, compared exactly.
    std::vector<std::string> claves;
    std::vector<JsonValue> valores;

    bool Vacio() const { return kind == JsonKind::Vacio; }
    bool EsNulo() const { return kind == JsonKind::Nulo; }
    // The member of an object with that key, nullptr when there is none (or
    // this is no object).
    const JsonValue* Miembro(std::string_view clave) const;
    // The value as text: a text as it is, a number's literal, "True" or
    // "False", and "" for null, no value and containers.
    std::string ComoTexto() const;
};

// Reads a JSON object or array.  A text that, after blanks and comments,
// starts with neither "{" nor "[" gives no value and the problem text
// "Invalid JSON".  errores (when given) receives the problems met.  Text
// after the top-level value is not looked at.  Objects and arrays nested
// more than 256 deep make the whole text unreadable: no value, and the
// problem text says why.
JsonValue JsonParse(std::string_view text, std::string* errores = nullptr);

}  // namespace qsr
