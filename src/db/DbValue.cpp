// Conversions of the database Variant.
#include "db/DbValue.h"

#include <cmath>
#include <limits>

#include "common/VbFormat.h"
#include "common/Numbers.h"

namespace qsr {

// The empty value is a kind of its own: every conversion gives 0 or "", it equals another empty
// value, and it never equals NULL, because the kinds differ.
DbValue DbValue::Empty() {
    DbValue v;
    v.kind_ = Kind::Empty;
    return v;
}

DbValue DbValue::Blob(std::string bytes) {
    DbValue v;
    v.kind_ = Kind::Blob;
    v.s_ = std::move(bytes);
    return v;
}

// Text is read as a leading number through Val. Blob, NULL and empty values give 0, so a blob is
// never parsed.
double DbValue::Dbl() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<double>(i_);
        case Kind::Real: return d_;
        case Kind::Text: return Val(s_);
        default: return 0;
    }
}

// Integers come back exactly, not through double, so values above 2^53 keep every digit. Other
// kinds are rounded by nearbyint (2.5 gives 2, 3.5 gives 4). NaN fails both tests and gives the
// minimum. The 9.2e18 bounds stay below 2^63, so the cast cannot overflow.
int64_t DbValue::I64() const {
    if (kind_ == Kind::Integer) return i_;
    const double d = std::nearbyint(Dbl());
    if (!(d > -9.2e18)) return std::numeric_limits<int64_t>::min();
    if (!(d < 9.2e18)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(d);
}

int32_t DbValue::Lng() const {
    const int64_t v = I64();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int16_t DbValue::Int() const {
    const int64_t v = I64();
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(v);
}

std::string DbValue::Str() const {
    switch (kind_) {
        case Kind::Integer: return std::to_string(i_);
        case Kind::Real: return Format(d_, "");
        case Kind::Text:
        case Kind::Blob: return s_;
        default: return std::string();
    }
}

// Integer and real are compared as doubles, so 2 equals 2.0. Text "2" never equals the number 2.
bool DbValue::operator==(const DbValue& o) const {
    if (kind_ != o.kind_) {
        if (IsNumber() && o.IsNumber()) return Dbl() == o.Dbl();
        return false;
    }
    switch (kind_) {
        case Kind::Integer: return i_ == o.i_;
        case Kind::Real: return d_ == o.d_;
        case Kind::Text:
        case Kind::Blob: return s_ == o.s_;
        default: return true;
    }
}

}  // namespace qsr
