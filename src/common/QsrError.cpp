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

void SetErr(const std::exception& e) {
    if (auto* q = dynamic_cast<const QsrError*>(&e)) {
        SetErr(q->Number(), q->what());
    } else {
        SetErr(kErrInternal, e.what());
    }
}

void SetErr(int32_t number, const std::string& description) {
    Err().Number = number;
    Err().Description = description;
}

}  // namespace qsr
