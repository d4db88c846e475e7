// The liquid's looks: the content themes a level can be drawn with.
#pragma once

#include <cstdint>

#include "framework/Singleton.h"

class Model_Content : public Singleton<Model_Content> {
public:
    // `NULL_` is no theme. The saved theme index of the player record is the value minus 1.
    enum class ThemeType : std::int32_t {
        NULL_ = 0,
        TYPE_1 = 1,
        TYPE_2 = 2,
        TYPE_3 = 3,
        TYPE_4 = 4,
        TYPE_5 = 5,
        TYPE_6 = 6,
        TYPE_7 = 7,
        TYPE_8 = 8,
        TYPE_9 = 9,
    };

private:
    friend class Singleton<Model_Content>;
    Model_Content() = default;
};
