// The colour marks: a small symbol on every liquid layer, one per liquid colour, so that colours
// can be told apart by shape alone. The twelve symbols differ in outline, not only in detail, and
// are drawn as a white face inside an ink outline, which reads on light and dark liquids alike.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math/Vector2.h"
#include "puzzle/Model_MapInfo.h"

class ColorMarks {
public:
    enum class Symbol : int {
        CIRCLE = 0,
        SQUARE,
        TRIANGLE,
        STAR,
        PLUS,
        RING,
        DIAMOND,
        HEART,
        MOON,
        CROSS,
        HOURGLASS,
        DROP,
    };
    static constexpr int SYMBOL_COUNT = 12;
    // The outline's width in widths of the symbol's box.
    static constexpr float OUTLINE_WIDTH = 0.075f;
    // Ink (the style's outline colour) and a white face.
    static constexpr SDL_Color OUTLINE_COLOR{0x1B, 0x1F, 0x44, 0xFF};
    static constexpr SDL_Color FACE_COLOR{0xFF, 0xFF, 0xFF, 0xFF};

    // Whether liquids draw their marks: the player's switch, told by the player data store. Off
    // until it is told otherwise.
    static bool Shown();
    static void SetShown(bool value);

    // The symbol of a liquid colour: TYPE_1 .. TYPE_12 in turn, so that colours that are easily
    // mistaken for each other (red and maroon, violet and blue, green and sage) get shapes that
    // differ most. -1 for every other code, the hidden colour included.
    static int SymbolOf(Model_MapInfo::ColorType color);

    // The symbol's face as convex counter-clockwise parts in its box (-0.5 .. 0.5 both ways, y
    // up); their union is the symbol. `grow` pushes every edge outwards by that much (the
    // outline). Nothing for a symbol out of range.
    static std::vector<std::vector<Vector2>> Parts(int symbol, float grow = 0);

    // Appends the symbol, outline first, centred on `center` (pixels, y down) and `size` pixels
    // across, at opacity `alpha`.
    static void Append(int symbol, Vector2 center, float size, float alpha, std::vector<SDL_Vertex>& vertices,
                       std::vector<int>& indices);

private:
    static inline bool shown = false;
};
