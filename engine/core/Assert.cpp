// The one place a broken invariant ends the program: a line on stderr, then abort, so that a
// debugger or the sanitizer run stops right there.
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace assert_detail {
void Fail(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, what, condition);
    std::fflush(stderr);
    std::abort();
}
}  // namespace assert_detail
