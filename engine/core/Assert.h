// Checks of what must hold unless the code itself is wrong: POURLUME_ASSERT(cond, "what must
// hold") stops the program with the file, line and statement in Debug and sanitizer builds, and is
// compiled out elsewhere (the condition is not evaluated, so it must have no side effects).
// Bad outside input (files, saves, remote answers) is never asserted on: it is logged and refused.
#pragma once

namespace assert_detail {
[[noreturn]] void Fail(const char* condition, const char* what, const char* file, int line);
}

#if defined(POURLUME_ASSERTIONS)
#define POURLUME_ASSERT(condition, what) \
    ((condition) ? static_cast<void>(0) : assert_detail::Fail(#condition, what, __FILE__, __LINE__))
#else
// Unevaluated, so that names used only by a check do not read as unused.
#define POURLUME_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#endif
