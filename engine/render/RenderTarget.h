// The renderer that textures belong to. Textures made for one renderer die with it, so every
// texture cache checks the generation it was made in before it frees or reuses a texture.
#pragma once

#include <SDL.h>

#include <cstdint>

class RenderTarget {
public:
    static SDL_Renderer* Renderer() { return renderer; }
    static std::uint64_t Generation() { return generation; }
    // Called by the engine when its renderer is made (non-null) and before it is destroyed (null).
    static void Set(SDL_Renderer* value) {
        renderer = value;
        ++generation;
    }

private:
    static inline SDL_Renderer* renderer = nullptr;
    static inline std::uint64_t generation = 0;
};
