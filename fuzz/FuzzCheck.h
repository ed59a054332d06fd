#pragma once
// A failed check stops the run with a message on standard error; libFuzzer
// then keeps the input that caused it as a crash.

#include <cstdio>
#include <cstdlib>

#define ZW_FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::zw::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

namespace zw::fuzz {

[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace zw::fuzz
