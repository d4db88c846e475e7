// Builds the frame's draw list from the scene and draws it. Order: sorting layer, then sorting
// order, then hierarchy order (pre-order). A Canvas sets layer and order for its subtree; a
// SubtreeTint component (a button) tints its subtree. World space is screen pixels with the
// origin at the screen's centre and y up; root canvases scale reference units to pixels.
// Frames are drawn into a kept copy of the last frame and only where something changed: each
// item's record (what it draws from, see Graphic::Describe) is compared with the last frame's,
// and the pixels under a changed item (where it was and where it is) are drawn again, every item
// over them in order. What an item cannot describe counts as changed every frame; where it cannot
// say which pixels it touches, or when the list itself changes, the whole frame is drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DrawRecord.h"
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
    // A rect in screen pixels holding every pixel such a drawable touches this frame; false when
    // unknown. Such drawables count as changed every frame, but only where they were and are.
    using CustomBounds = std::function<bool(const Item&, int screenWidth, int screenHeight, SDL_Rect& out)>;

    // Root canvases are sized for the screen first, then the list is built and sorted.
    void BuildList(Scene& scene, int screenWidth, int screenHeight, std::vector<Item>& out) const;
    // Scales every root canvas to the screen: what a frame does to layout even when it is not
    // drawn, so that world positions read the same whether frames are drawn or not.
    static void ApplyCanvasScalers(Scene& scene, int screenWidth, int screenHeight);
    void Draw(SDL_Renderer* renderer, Scene& scene, int screenWidth, int screenHeight, Color background);
    SceneDrawer() = default;
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // The topmost raycast target at a screen point, or nothing.
    GameObject* Raycast(Scene& scene, int screenWidth, int screenHeight, Vector2 screenPoint) const;

    static Matrix2D WorldToPixels(int screenWidth, int screenHeight);

    void SetCustomDrawing(CustomCollect collect, CustomDraw draw, CustomBounds bounds = nullptr) {
        customCollect = std::move(collect);
        customDraw = std::move(draw);
        customBounds = std::move(bounds);
    }
    // Off draws every frame whole, straight to the screen (tests compare the two).
    void SetFrameCache(bool on) { cacheWanted = on; }
    // Pixels drawn again in the last Draw (all of the screen when it was drawn whole).
    long long LastRedrawnPixels() const { return lastRedrawnPixels; }
    // Timings of the last Draw, in milliseconds, for benchmarks.
    double LastBuildMilliseconds() const { return lastBuildMs; }
    double LastRenderMilliseconds() const { return lastRenderMs; }

private:
    void Visit(GameObject& node, const Matrix2D& parentToPixels, int layer, int order, Color tint, bool root,
               std::vector<Item>& out) const;

    // What the drawer knows of an item of the frame it drew last.
    struct Kept {
        const Component* drawable = nullptr;
        std::size_t recordBegin = 0;
        std::size_t recordEnd = 0;
        bool described = false;
        bool bounded = false;
        bool exactUnderClip = false;
        SDL_Rect bounds{0, 0, 0, 0};
    };
    void Describe(int screenWidth, int screenHeight, Color background);
    // The rects to draw again since the last frame, merged; false when the whole frame must be
    // drawn (or there was no last frame).
    bool DirtyRects(int screenWidth, int screenHeight, std::vector<SDL_Rect>& out) const;
    // Draws the items over `area` (null: the whole target), from the last one that covers it
    // with opaque pixels, on the background where none does.
    void DrawArea(SDL_Renderer* renderer, const SDL_Rect* area, int screenWidth, int screenHeight, Color background);
    bool EnsureCache(SDL_Renderer* renderer, int screenWidth, int screenHeight);
    void DropCache();

    CustomCollect customCollect;
    CustomDraw customDraw;
    CustomBounds customBounds;
    std::vector<Item> items;
    std::vector<Kept> kept;      // this frame's items
    std::vector<Kept> keptLast;  // the drawn frame's
    DrawRecord records;
    DrawRecord recordsLast;
    bool cacheWanted = true;
    SDL_Texture* cache = nullptr;
    std::uint64_t cacheGeneration = 0;
    int cacheWidth = 0;
    int cacheHeight = 0;
    bool cacheFilled = false;
    bool lastDescribed = false;
    Color cacheBackground;
    long long lastRedrawnPixels = 0;
    double lastBuildMs = 0;
    double lastRenderMs = 0;
};
