// The unqualified class name of a type, read from the compiler's function signature, so that
// objects made for a class can carry its name without a hand-written string per class.
#pragma once

#include <string>
#include <string_view>

template <class T>
std::string TypeName() {
    std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = Foo; std::string = ...]"
    const std::string_view marker = "T = ";
    std::size_t start = signature.find(marker);
    if (start == std::string_view::npos) {
        return "Object";
    }
    start += marker.size();
    std::size_t end = signature.find_first_of(";]", start);
    std::string_view name = signature.substr(start, end - start);
    // Drop namespaces and enclosing classes, keep the last name.
    const std::size_t template_start = name.find('<');
    const std::size_t scope = name.rfind("::", template_start);
    if (scope != std::string_view::npos) {
        name = name.substr(scope + 2);
    }
    return std::string(name);
}
