#pragma once
// The three functions of a control's fuzz target, for the control given by program
// identifier: a target file names the control, its own special values and its seeds.
#include "tests/fuzz/support/dispatchFuzzer.h"

#include <cstdlib>

namespace fuzz {

// The one fuzzer of the process (never destroyed: the process ends with it).
DispatchFuzzer& Control();

} // namespace fuzz

// Defines SetUp, Run and Control for progId; the target file defines Seeds.
#define ZARNITH_CONTROL_FUZZ_TARGET(progId, ...)                                                             \
    namespace fuzz {                                                                                         \
    DispatchFuzzer& Control() {                                                                              \
        static DispatchFuzzer* f = new DispatchFuzzer(QStringLiteral(progId));                               \
        return *f;                                                                                           \
    }                                                                                                        \
    void SetUp() {                                                                                           \
        Control().setUp(__VA_ARGS__);                                                                        \
        std::atexit([] { Control().tearDown(); });                                                           \
    }                                                                                                        \
    void Run(const std::uint8_t* data, std::size_t size) {                                                   \
        Control().run(data, size);                                                                           \
    }                                                                                                        \
    }
