// A fixture for the kept frame: one frame through the engine's drawer, which keeps the last frame
// and redraws only what changed, against the same scene drawn whole by a drawer that keeps nothing.
// A kept frame that differs from the whole one in any pixel shows stale or cut drawing.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/render/SceneDrawer.h"

class KeptFrameTest : public ::testing::Test {
protected:
    KeptFrameTest(const EngineSettings& settings, Color clearColor)
        : engine(settings), background(clearColor), width(settings.width), height(settings.height) {}

    std::vector<Uint32> Pixels() {
        std::vector<Uint32> pixels(static_cast<std::size_t>(width * height));
        SDL_RenderReadPixels(engine.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
        return pixels;
    }
    std::vector<Uint32> Kept() {
        engine.Step();
        engine.Drawer().Draw(engine.Renderer(), engine.GetScene(), width, height, background);
        return Pixels();
    }
    std::vector<Uint32> Whole() {
        whole.SetFrameCache(false);
        whole.Draw(engine.Renderer(), engine.GetScene(), width, height, background);
        return Pixels();
    }
    static int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            count += a[i] != b[i] ? 1 : 0;
        }
        return count;
    }

    Engine engine;
    SceneDrawer whole;
    Color background;

private:
    int width;
    int height;
};
