#pragma once

// Marks a function whose unsigned arithmetic wraps around on purpose (a hash), so that a build
// that traps on integer faults checks every other function and leaves this one alone. Only
// Clang knows these checks by name; other compilers get nothing.
#if defined(__clang__)
#define TALLYFOLD_WRAPS_ON_PURPOSE \
  __attribute__((no_sanitize("unsigned-integer-overflow", "unsigned-shift-base")))
#else
#define TALLYFOLD_WRAPS_ON_PURPOSE
#endif
