/*
 * Keeps the one current error in a function-local static and in step with thrown errors: Raise
 * stores number and text before throwing, SetErr copies them back from a caught exception, and
 * ErrNumberOf gives 51 to any non-QsrError.
 */
#include "common/QsrError.h"

namespace qsr {

ErrObject& Err() {
    static ErrObject err;
    return err;
}

void ErrObject::Raise(int32_t number, const std::string& description) {
    Number = number;
    Description = description;
    throw QsrError(number, description);
}

void SetErr(const std::exception& e) { SetErr(ErrNumberOf(e), e.what()); }

void SetErr(int32_t number, const std::string& description) {
    Err().Number = number;
    Err().Description = description;
}

int32_t ErrNumberOf(const std::exception& e) {
    const auto* q = dynamic_cast<const QsrError*>(&e);
    return q ? q->Number() : kErrInternal;
}

}  // namespace qsr
