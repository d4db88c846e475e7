// Draws particle systems for the scene drawer: each live particle as a quad of its size, colour
// and rotation, in the sorting layer and order of the system's renderer. Systems without a
// renderer are not drawn. A particle's picture is the renderer's sprite, or a soft round dot.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/SceneDrawer.h"
#include "engine/render/Sprite.h"

class ParticleSystem;

class ParticleDrawer {
public:
    // Resolves a renderer's sprite key to a sprite (the asset layer sets it); may return nothing.
    static void SetSpriteResolver(std::function<std::shared_ptr<Sprite>(const std::string&)> resolver);
    // Installs the particle drawing into a scene drawer.
    static void Install(SceneDrawer& drawer);

private:
    static void Collect(GameObject& node, const SceneDrawer::Item& base, std::vector<SceneDrawer::Item>& out);
    static void Draw(SDL_Renderer* renderer, const SceneDrawer::Item& item);
    // Around every live particle's quad, so that a frame redraws only where particles are.
    static bool Bounds(const SceneDrawer::Item& item, int screenWidth, int screenHeight, SDL_Rect& out);
    // What Draw draws in: the item's own space for local particles, the world's for the rest.
    static Matrix2D Space(const ParticleSystem& system, const SceneDrawer::Item& item, int screenWidth,
                          int screenHeight);
};
