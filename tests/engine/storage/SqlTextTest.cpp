// Statements reach the statement cache only as literals: text built at run time (a pointer, a
// std::string) has no way in. A runtime array is refused too, by the consteval constructor, which
// a trait cannot show.
#include "engine/storage/SqlText.h"

#include <string>
#include <string_view>
#include <type_traits>

static_assert(std::is_constructible_v<SqlText, const char (&)[9]>);
static_assert(!std::is_constructible_v<SqlText, const char*>);
static_assert(!std::is_constructible_v<SqlText, char*>);
static_assert(!std::is_constructible_v<SqlText, std::string>);
static_assert(!std::is_constructible_v<SqlText, std::string_view>);
