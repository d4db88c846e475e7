// The text of a statement that PrefsDatabase prepares and caches: only ever a string literal, so
// that no key, value or other text built at run time can become part of a statement.
#pragma once

#include <cstddef>

class SqlText {
public:
    // consteval: a literal (or a constexpr array) is the only argument that compiles; a pointer or
    // a std::string has no constructor at all.
    template <std::size_t N>
    consteval SqlText(const char (&text)[N]) : text_(text) {  // NOLINT(google-explicit-constructor)
        if (N < 2 || text[N - 1] != '\0') {
            throw "a statement is a non-empty, zero-terminated literal";
        }
    }

    // Static storage and the same address for as long as the program runs: the statement cache
    // is keyed by it.
    const char* Text() const { return text_; }

private:
    const char* text_;
};
