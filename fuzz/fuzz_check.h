#pragma once

#include <cstdlib>

namespace quenda::fuzz {

// A property that must hold for every input: the fuzzer reports the input that breaks it.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace quenda::fuzz
