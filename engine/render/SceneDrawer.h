// Builds the frame's draw list from the scene and draws it. Order: sorting layer, then sorting
// order, then hierarchy order (pre-order). A Canvas sets layer and order for its subtree; a
// SubtreeTint component (a button) tints its subtree. World space is screen pixels with the
// origin at the screen's centre and y up; root canvases scale reference units to pixels.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix2D.h"

class Component;
class GameObject;
class Graphic;
class Scene;

class SceneDrawer {
public:
    struct Item {
        int layer = 0;
        int order = 0;
        int sequence = 0;
        Component* drawable = nullptr;
        Graphic* graphic = nullptr;  // set when the drawable is a Graphic
        Matrix2D toPixels;
        Color tint;
    };
    // Draws a non-graphic drawable (particle systems) that a later layer teaches the drawer.
    using CustomDraw = std::function<void(SDL_Renderer*, const Item&)>;
    // Adds the drawables a node contributes besides its graphics; returns nothing when none.
    using CustomCollect = std::function<void(GameObject&, const Item& base, std::vector<Item>& out)>;

    // Root canvases are sized for the screen first, then the list is built and sorted.
    void BuildList(Scene& scene, int screenWidth, int screenHeight, std::vector<Item>& out) const;
    // Scales every root canvas to the screen: what a frame does to layout even when it is not
    // drawn, so that world positions read the same whether frames are drawn or not.
    static void ApplyCanvasScalers(Scene& scene, int screenWidth, int screenHeight);
    void Draw(SDL_Renderer* renderer, Scene& scene, int screenWidth, int screenHeight, Color background);

    // The topmost raycast target at a screen point, or nothing.
    GameObject* Raycast(Scene& scene, int screenWidth, int screenHeight, Vector2 screenPoint) const;

    static Matrix2D WorldToPixels(int screenWidth, int screenHeight);

    void SetCustomDrawing(CustomCollect collect, CustomDraw draw) {
        customCollect = std::move(collect);
        customDraw = std::move(draw);
    }
    // Timings of the last Draw, in milliseconds, for benchmarks.
    double LastBuildMilliseconds() const { return lastBuildMs; }
    double LastRenderMilliseconds() const { return lastRenderMs; }

private:
    void Visit(GameObject& node, const Matrix2D& parentToPixels, int layer, int order, Color tint, bool root,
               std::vector<Item>& out) const;

    CustomCollect customCollect;
    CustomDraw customDraw;
    std::vector<Item> items;
    double lastBuildMs = 0;
    double lastRenderMs = 0;
};
