// The cells of a reward lottery: each cell's multiplier and its two colours.
#pragma once

#include <string>

#include "engine/math/Color.h"

class Model_Lottery {
public:
    struct LotteryInfo {
        int Coeff = 0;
        // "#RRGGBB"; a colour that does not parse reads as white, the untinted cell.
        std::string NormalColor;
        std::string HighlightColor;

        Color GetNormalColor() const { return ParseColor(NormalColor); }
        Color GetHighlightColor() const { return ParseColor(HighlightColor); }
    };

private:
    static Color ParseColor(const std::string& text) {
        Color color = Color::White();
        Color::TryParseHex(text, color);
        return color;
    }
};
