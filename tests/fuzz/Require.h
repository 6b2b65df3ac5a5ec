#pragma once

#include <cstdlib>

// A broken expectation stops the fuzzer, which keeps the input that broke it.
inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}
