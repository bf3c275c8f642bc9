#pragma once
// The run-time error number a call raises, 0 when it raises none.
#include "platform/vb/error.h"

#include <functional>

namespace testsupport {

inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace testsupport
