// Sorting layers by name, drawn in the order they are listed. Unknown names are added at the
// end the first time they are used, so a typo draws on top rather than vanishing.
#pragma once

#include <string>
#include <vector>

class SortingLayer {
public:
    static int IndexOf(const std::string& name) {
        std::vector<std::string>& names = Names();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return static_cast<int>(i);
            }
        }
        names.push_back(name);
        return static_cast<int>(names.size() - 1);
    }

private:
    static std::vector<std::string>& Names() {
        static std::vector<std::string> names{"Default", "UI"};
        return names;
    }
};
