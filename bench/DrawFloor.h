// The floor a frame cannot beat on this renderer: one full-screen copy of an exact-size opaque
// texture without blending, measured in the same run as the frames it is compared with.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// The median of many copies, in milliseconds; the target is left as it was (the screen).
inline double FullScreenCopyMilliseconds(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        return 0;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xff204080u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    std::vector<double> samples;
    for (int i = 0; i < 201; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    SDL_DestroyTexture(texture);
    std::nth_element(samples.begin(), samples.begin() + 100, samples.end());
    return samples[100];
}

}  // namespace bench
