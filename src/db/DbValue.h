// One value read from or written to the database: the Variant that field
// values, GetField and bound parameters carry.  It knows NULL apart from the
// "empty" value that GetField gives for a NULL of unknown type, and converts
// the way the program's callers expect (numbers from text read with "." as
// the decimal point, whole numbers rounded half to even).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

class DbValue {
public:
    enum class Kind : uint8_t { Null, Empty, Integer, Real, Text, Blob };

    DbValue() = default;  // NULL
    DbValue(int v) : kind_(Kind::Integer), i_(v) {}
    DbValue(long v) : kind_(Kind::Integer), i_(v) {}
    DbValue(long long v) : kind_(Kind::Integer), i_(v) {}
    DbValue(double v) : kind_(Kind::Real), d_(v) {}
    DbValue(std::string v) : kind_(Kind::Text), s_(std::move(v)) {}
    DbValue(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
    DbValue(bool) = delete;  // booleans are stored -1/0: use FromBool

    static DbValue Null() { return DbValue(); }
    // The value of a NULL whose type is not known: "" as text, 0 as number.
    static DbValue Empty();
    static DbValue Blob(std::string bytes);
    // Booleans as the database stores them: -1 true, 0 false.
    static DbValue FromBool(bool b) { return DbValue(b ? -1 : 0); }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsEmpty() const { return kind_ == Kind::Empty; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }
    bool IsText() const { return kind_ == Kind::Text; }

    // Conversions: NULL and empty give 0 or "".
    double Dbl() const;
    int64_t I64() const;   // rounded half to even, clamped
    int32_t Lng() const;   // rounded half to even, clamped to 32 bits
    int16_t Int() const;   // rounded half to even, clamped to 16 bits
    bool Bool() const { return Dbl() != 0; }
    // Text form: integers in decimal; reals in the general number form with
    // the display decimal comma, as the platform's conversion gives them.
    std::string Str() const;
    // The stored bytes of a text or blob (empty for other kinds).
    const std::string& Raw() const { return s_; }

    bool operator==(const DbValue& o) const;
    bool operator!=(const DbValue& o) const { return !(*this == o); }

private:
    Kind kind_ = Kind::Null;
    int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
};

using DbParams = std::vector<DbValue>;

}  // namespace qsr
