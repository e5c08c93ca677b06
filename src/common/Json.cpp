// The forgiving JSON reader (see Json.h).  A recursive descent over one
// reading position; a failure inside a member or element (a repeated key, a
// number that does not convert, a bad escape) is raised as JsonFallo and
// caught by the object or array that holds it, which records it and ends.
#include "common/Json.h"

#include <charconv>
#include <cstdlib>

#include "platform/Cp1252.h"

namespace qsr {

namespace {

constexpr const char* kCrLf = "\r\n";

struct JsonFallo {
    std::string descripcion;
};

// Nesting deeper than any answer the program reads: the reading is recursive,
// and an answer of a few kilobytes of "[" would otherwise exhaust the stack.
constexpr int kProfundidadMaxima = 256;

// Raised past kProfundidadMaxima; only the document level catches it, so the
// whole answer is unreadable rather than cut at some level.
struct JsonDemasiadoHondo {};

// The first byte of a UTF-8 character (not a continuation byte).
bool Inicio(unsigned char c) { return (c & 0xC0) != 0x80; }

// A run of "+-0123456789.eE" that JSON (and a leading "+") takes as a number.
bool NumeroValido(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digitos = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digitos;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digitos;
    }
    if (digitos == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == s.size();
}

class Lector {
public:
    explicit Lector(std::string_view t) : t_(t) {}

    JsonValue Documento() {
        Salta();
        if (Car() != '{' && Car() != '[') {
            errores_ = "Invalid JSON";
            return {};
        }
        try {
            return Car() == '{' ? Objeto() : Arreglo();
        } catch (const JsonDemasiadoHondo&) {
            errores_ = "Invalid JSON: more than " + std::to_string(kProfundidadMaxima) + " nested levels" + kCrLf;
            return {};
        }
    }

    std::string errores_;

private:
    // One more level of object or array for as long as it lives.
    class Nivel {
    public:
        explicit Nivel(int& profundidad) : profundidad_(profundidad) {
            if (++profundidad_ > kProfundidadMaxima) {
                --profundidad_;
                throw JsonDemasiadoHondo{};
            }
        }
        ~Nivel() { --profundidad_; }
        Nivel(const Nivel&) = delete;
        Nivel& operator=(const Nivel&) = delete;

    private:
        int& profundidad_;
    };

    int profundidad_ = 0;

    bool Fin() const { return p_ >= t_.size(); }
    char Car() const { return Fin() ? '\0' : t_[p_]; }
    // The reading position as the problem lines give it (1 = first byte).
    std::string Posicion() const { return std::to_string(p_ + 1); }

    // The last n characters of the text, whole characters only.
    std::string Ultimos(size_t n) const {
        size_t i = t_.size();
        size_t cuenta = 0;
        while (i > 0 && cuenta < n) {
            --i;
            if (Inicio(static_cast<unsigned char>(t_[i]))) ++cuenta;
        }
        return std::string(t_.substr(i));
    }
    // The next n characters from the position.
    std::string Siguientes(size_t n) const {
        size_t i = p_;
        size_t cuenta = 0;
        while (i < t_.size()) {
            if (Inicio(static_cast<unsigned char>(t_[i])) && cuenta++ == n) break;
            ++i;
        }
        return std::string(t_.substr(std::min(p_, t_.size()), i - std::min(p_, t_.size())));
    }
    std::string Resto() const { return Fin() ? std::string() : std::string(t_.substr(p_)); }

    void Anota(const std::string& linea) { errores_ += linea + kCrLf; }

    // Blanks, parentheses and comments.  S: a "/" or "*" was just seen; C:
    // inside a comment; L: inside a block comment.
    void Salta() {
        bool s = false, c = false, l = false;
        while (!Fin()) {
            const char ch = t_[p_];
            if (ch == '\r' || ch == '\n') {
                if (!l) s = c = false;
            } else if (ch == '\t' || ch == ' ' || ch == '(' || ch == ')') {
            } else if (ch == '/') {
                if (!l && s) {
                    c = true;
                    s = false;
                } else if (!l) {
                    s = true;
                    c = l = false;
                } else if (s) {
                    l = c = s = false;
                }
            } else if (ch == '*') {
                if (s) {
                    s = false;
                    c = l = true;
                } else {
                    s = true;
                }
            } else if (!c) {
                return;
            }
            ++p_;
        }
    }

    JsonValue Objeto() {
        const Nivel nivel(profundidad_);
        JsonValue obj;
        obj.kind = JsonKind::Diccionario;
        Salta();
        ++p_;  // "{"
        for (;;) {
            Salta();
            if (Car() == '}') {
                ++p_;
                return obj;
            }
            if (Fin()) {
                Anota("Missing '}': " + Ultimos(20));
                return obj;
            }
            if (Car() == ',') {
                ++p_;
                Salta();
            }
            std::string clave;
            try {
                clave = Clave();
                JsonValue v = Valor();
                for (const std::string& k : obj.claves)
                    if (k == clave) throw JsonFallo{"Clave repetida"};
                obj.claves.push_back(clave);
                obj.valores.push_back(std::move(v));
            } catch (const JsonFallo& f) {
                Anota(f.descripcion + ": " + clave);
                return obj;
            }
        }
    }

    JsonValue Arreglo() {
        const Nivel nivel(profundidad_);
        JsonValue arr;
        arr.kind = JsonKind::Lista;
        Salta();
        ++p_;  // "["
        for (;;) {
            Salta();
            if (Car() == ']') {
                ++p_;
                return arr;
            }
            if (Fin()) {
                Anota("Missing ']': " + Ultimos(20));
                return arr;
            }
            if (Car() == ',') {
                ++p_;
                Salta();
            }
            const size_t antes = p_;
            try {
                JsonValue v = Valor();
                if (p_ == antes) {
                    // A bad literal leaves the position where it was; reading
                    // it again would never end.
                    Anota("Array cut at position " + Posicion());
                    return arr;
                }
                arr.elementos.push_back(std::move(v));
            } catch (const JsonFallo& f) {
                Anota(f.descripcion + ": " + Siguientes(20));
                return arr;
            }
        }
    }

    JsonValue Valor() {
        Salta();
        switch (Car()) {
            case '{': return Objeto();
            case '[': return Arreglo();
            case '"':
            case '\'': return Cadena();
            case 't':
            case 'f': return Booleano();
            case 'n': return Nulo();
            default: return Numero();
        }
    }

    JsonValue Cadena() {
        Salta();
        const char comilla = Car();
        ++p_;
        JsonValue v;
        v.kind = JsonKind::Texto;
        std::string& s = v.texto;
        uint32_t altoPendiente = 0;  // a high surrogate waiting for its pair
        auto cierraPar = [&] {
            if (altoPendiente) AppendUtf8(s, 0xFFFD);
            altoPendiente = 0;
        };
        while (!Fin()) {
            const char ch = t_[p_];
            if (ch == '\\') {
                ++p_;
                const char e = Car();
                switch (e) {
                    case '"':
                    case '\\':
                    case '/':
                    case '\'': cierraPar(); s += e; ++p_; break;
                    case 'b': cierraPar(); s += '\b'; ++p_; break;
                    case 'f': cierraPar(); s += '\f'; ++p_; break;
                    case 'n': cierraPar(); s += '\n'; ++p_; break;
                    case 'r': cierraPar(); s += '\r'; ++p_; break;
                    case 't': cierraPar(); s += '\t'; ++p_; break;
                    case 'u': {
                        if (p_ + 5 > t_.size()) throw JsonFallo{"Secuencia \\u incompleta"};
                        uint32_t cp = 0;
                        const auto r = std::from_chars(t_.data() + p_ + 1, t_.data() + p_ + 5, cp, 16);
                        if (r.ec != std::errc() || r.ptr != t_.data() + p_ + 5)
                            throw JsonFallo{"Secuencia \\u inválida"};
                        p_ += 5;
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            cierraPar();
                            altoPendiente = cp;
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            if (altoPendiente) {
                                AppendUtf8(s, 0x10000 + ((altoPendiente - 0xD800) << 10) + (cp - 0xDC00));
                                altoPendiente = 0;
                            } else {
                                AppendUtf8(s, 0xFFFD);
                            }
                        } else {
                            cierraPar();
                            AppendUtf8(s, cp);
                        }
                        break;
                    }
                    default: break;  // the character is then read as an ordinary one
                }
                continue;
            }
            cierraPar();
            ++p_;
            if (ch == comilla) return v;
            s += ch;
        }
        cierraPar();
        return v;  // the text ended before the closing quote
    }

    JsonValue Numero() {
        Salta();
        const size_t desde = p_;
        while (!Fin() && std::string_view("+-0123456789.eE").find(t_[p_]) != std::string_view::npos) ++p_;
        if (Fin()) return {};  // cut by the end of the text
        const std::string_view run = t_.substr(desde, p_ - desde);
        if (!NumeroValido(run)) throw JsonFallo{"Número inválido"};
        JsonValue v;
        v.kind = JsonKind::Numero;
        v.texto = std::string(run);
        const std::string_view sinSigno = run[0] == '+' ? run.substr(1) : run;
        double d = 0;
        const auto r = std::from_chars(sinSigno.data(), sinSigno.data() + sinSigno.size(), d);
        if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) throw JsonFallo{"Número inválido"};
        v.numero = d;
        return v;
    }

    JsonValue Booleano() {
        Salta();
        JsonValue v;
        v.kind = JsonKind::Booleano;
        if (t_.substr(p_, 4) == "true") {
            p_ += 4;
            v.booleano = true;
        } else if (t_.substr(p_, 5) == "false") {
            p_ += 5;
        } else {
            Anota("Invalid Boolean at position " + Posicion() + " : " + Resto());
        }
        return v;
    }

    JsonValue Nulo() {
        Salta();
        if (t_.substr(p_, 4) == "null") {
            p_ += 4;
            JsonValue v;
            v.kind = JsonKind::Nulo;
            return v;
        }
        Anota("Invalid null value at position " + Posicion() + " : " + Resto());
        return {};
    }

    // Quoted, single-quoted or bare keys; blanks, tabs and line breaks are
    // dropped, also inside quotes.
    std::string Clave() {
        Salta();
        bool dobles = false, simples = false;
        std::string k;
        while (!Fin()) {
            const char ch = t_[p_];
            if (ch == '"' || ch == '\'') {
                bool& dentro = ch == '"' ? dobles : simples;
                ++p_;
                if (!dentro) {
                    dentro = true;
                } else {
                    dentro = false;
                    Salta();
                    if (Car() != ':') {
                        Anota("Invalid Key at position " + Posicion() + " : " + k);
                        return k;
                    }
                }
            } else if (ch == ':') {
                ++p_;
                if (!dobles && !simples) return k;
                k += ch;
            } else if (ch == '\r' || ch == '\n' || ch == '\t' || ch == ' ') {
                ++p_;
            } else {
                k += ch;
                ++p_;
            }
        }
        return k;
    }

    std::string_view t_;
    size_t p_ = 0;
};

}  // namespace

const JsonValue* JsonValue::Miembro(std::string_view clave) const {
    if (kind != JsonKind::Diccionario) return nullptr;
    for (size_t i = 0; i < claves.size(); ++i)
        if (claves[i] == clave) return &valores[i];
    return nullptr;
}

std::string JsonValue::ComoTexto() const {
    switch (kind) {
        case JsonKind::Texto:
        case JsonKind::Numero: return texto;
        case JsonKind::Booleano: return booleano ? "True" : "False";
        default: return {};
    }
}

JsonValue JsonParse(std::string_view text, std::string* errores) {
    Lector l(text);
    JsonValue v = l.Documento();
    if (errores) *errores = l.errores_;
    return v;
}

}  // namespace qsr
