// A colour with float channels in 0..1, straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <string_view>

// Holds a colour and the arithmetic the particle code builds on: hex parsing, blending and
// swapping the alpha. A default colour is opaque white, which leaves another colour unchanged when
// the two are multiplied. Channels are stored as given; no member clamps them to 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // 0xRRGGBB or 0xRRGGBBAA written as a hex literal, for palettes.
    static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1) {
        // Dividing by 255 rather than 256 makes 0xFF exactly 1; 0xFF8000 gives r 1, g about 0.502
        // and b 0.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    // Alpha blends along with the colour, and `t` outside 0..1 extrapolates.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Reads "#RRGGBB" or "#RRGGBBAA"; false (and `out` unchanged) for anything else.
    static constexpr bool TryParseHex(std::string_view text, Color& out) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            return false;
        }
        std::uint32_t bits = 0;
        for (std::size_t i = 1; i < text.size(); ++i) {
            const char c = text[i];
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
            bits = (bits << 4) | digit;
        }
        // In the long form alpha is the low byte, so it is split off and the rest shifted down:
        // "#FF800080" passes 0xFF8000 and alpha 128 / 255.
        out = text.size() == 7 ? FromHex(bits) : FromHex(bits >> 8, static_cast<float>(bits & 0xFF) / 255.0f);
        return true;
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
