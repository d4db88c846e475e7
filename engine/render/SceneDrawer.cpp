// Draw-list traversal, sorting and raycasting.
#include "engine/render/SceneDrawer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SubtreeTint.h"

// Draws a scene by flattening its object tree into a sorted list of items and, where it can,
// repainting only the parts of the screen that changed. Draw sets the order: BuildList collects
// through Visit and sorts, Describe notes what each item reads and covers, DirtyRects compares
// that with the previous frame, and DrawArea paints the whole screen or one rect at a time. items
// and kept run in parallel by index, so Describe must follow BuildList before DrawArea uses them.
// Raycast builds a list of its own and searches it from the front.
Matrix2D SceneDrawer::WorldToPixels(int screenWidth, int screenHeight) {
    // The world's origin lands at the centre of the screen and y is turned over: on an 800 by 600
    // screen the point (100, 50) goes to (500, 250).
    return {1, 0, 0, -1, static_cast<float>(screenWidth) / 2.0f, static_cast<float>(screenHeight) / 2.0f};
}

// Walks depth first, a node before its children, so at equal layer and order a child paints over
// its parent. Layer, order and tint are passed by value: what a node changes reaches its own
// subtree but not its siblings.
void SceneDrawer::Visit(GameObject& node, const Matrix2D& parentToPixels, int layer, int order, Color tint, bool root,
                        std::vector<Item>& out) const {
    if (!node.IsAlive() || !node.ActiveInHierarchy()) {
        return;
    }
    const Matrix2D toPixels = parentToPixels * node.Transform().LocalToParent();
    // A canvas below the root changes the sorting only if it overrides it; otherwise the subtree
    // keeps the values handed down.
    if (const Canvas* canvas = node.GetComponent<Canvas>(); canvas != nullptr && canvas->IsActiveAndEnabled() &&
                                                           (root || canvas->OverrideSorting())) {
        layer = canvas->SortingLayerIndex();
        order = canvas->SortingOrder();
    }
    // Tints are gathered in a pass of their own before an item is made, so a tint source listed
    // after a graphic on the same node still colours it.
    for (const auto& component : node.GetComponents()) {
        if (const auto* source = dynamic_cast<const SubtreeTint*>(component.get());
            source != nullptr && component->IsActiveAndEnabled()) {
            tint = Graphic::Tinted(tint, source->StateTint());
        }
    }
    Item base;
    base.layer = layer;
    base.order = order;
    base.toPixels = toPixels;
    base.tint = tint;
    for (const auto& component : node.GetComponents()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
            Item item = base;
            item.sequence = static_cast<int>(out.size());
            item.drawable = graphic;
            item.graphic = graphic;
            out.push_back(item);
        }
    }
    // Called after the node's own graphics and before its children, so at equal layer and order
    // the items it appends paint between the two.
    if (customCollect) {
        customCollect(node, base, out);
    }
    for (GameObject* child : node.GetChildren()) {
        Visit(*child, toPixels, layer, order, tint, false, out);
    }
}

void SceneDrawer::ApplyCanvasScalers(Scene& scene, int screenWidth, int screenHeight) {
    for (GameObject* root : scene.Roots()) {
        if (CanvasScaler* scaler = root->GetComponent<CanvasScaler>(); scaler != nullptr && root->IsAlive()) {
            scaler->Apply(screenWidth, screenHeight);
        }
    }
}

void SceneDrawer::BuildList(Scene& scene, int screenWidth, int screenHeight, std::vector<Item>& out) const {
    out.clear();
    const Matrix2D worldToPixels = WorldToPixels(screenWidth, screenHeight);
    // Scalers run before the walk, so that whatever they change is in place when Visit reads the
    // transforms.
    ApplyCanvasScalers(scene, screenWidth, screenHeight);
    for (GameObject* root : scene.Roots()) {
        Visit(*root, worldToPixels, 0, 0, Color::White(), true, out);
    }
    // Numbered afresh because customCollect may append items with any sequence. With distinct
    // numbers no two items tie, so std::sort, which is not stable, still keeps the order of the
    // walk.
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].sequence = static_cast<int>(i);
    }
    std::sort(out.begin(), out.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return a.sequence < b.sequence;
    });
}

namespace {

// Past this share of the screen, drawing the rects costs about what the whole frame does.
constexpr long long WHOLE_FRAME_SHARE_PERCENT = 60;
// Each rect costs its own pass over the items in DrawArea, so a longer list than this also falls
// back to a whole frame.
constexpr std::size_t MAX_DIRTY_RECTS = 48;

// Rects that only share an edge do not meet, and an empty rect meets nothing.
bool Meet(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The cast comes before the product, so that it is worked out in 64 bits.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Starts over after each union, since the larger rect may reach one that neither part touched: (0,
// 0, 10, 10) and (5, 5, 10, 10) become (0, 0, 15, 15), which now meets (12, 0, 5, 5). Each union
// removes a rect, so the loop ends, with no two rects left overlapping.
void Merge(std::vector<SDL_Rect>& out) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < out.size() && !merged; ++a) {
            for (std::size_t b = a + 1; b < out.size(); ++b) {
                if (Meet(out[a], out[b])) {
                    SDL_Rect both;
                    SDL_UnionRect(&out[a], &out[b], &both);
                    out[a] = both;
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

SceneDrawer::~SceneDrawer() { DropCache(); }

void SceneDrawer::DropCache() {
    // A texture of an earlier renderer was freed with it.
    if (cache != nullptr && cacheGeneration == RenderTarget::Generation()) {
        SDL_DestroyTexture(cache);
    }
    cache = nullptr;
    cacheFilled = false;
}

bool SceneDrawer::EnsureCache(SDL_Renderer* renderer, int screenWidth, int screenHeight) {
    // A texture serves only the renderer generation and the screen size it was made for; a change
    // in either means a new one.
    if (cache != nullptr &&
        (cacheGeneration != RenderTarget::Generation() || cacheWidth != screenWidth || cacheHeight != screenHeight)) {
        DropCache();
    }
    if (cache == nullptr) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
            return false;
        }
        cache = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenWidth,
                                  screenHeight);
        if (cache == nullptr) {
            return false;
        }
        // The copy to the screen must replace what is there, whatever alpha the drawing left in
        // the cache.
        SDL_SetTextureBlendMode(cache, SDL_BLENDMODE_NONE);
        cacheGeneration = RenderTarget::Generation();
        cacheWidth = screenWidth;
        cacheHeight = screenHeight;
        // A new texture's content is undefined, so Draw has to paint it whole before it may patch
        // rects of it.
        cacheFilled = false;
    }
    return true;
}

void SceneDrawer::Describe(int screenWidth, int screenHeight, Color background) {
    records.Clear();
    kept.resize(items.size());
    const SDL_Rect screen{0, 0, screenWidth, screenHeight};
    // The background goes in ahead of the items' records, because DirtyRects compares the first
    // sizeof(Color) bytes by themselves.
    records.Add(background);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        Kept& k = kept[i];
        k.drawable = item.drawable;
        k.recordBegin = records.Size();
        // An item without a graphic stays undescribed, so it counts as changed every frame;
        // customBounds is what keeps its redraw to a rect.
        k.described = false;
        k.bounded = false;
        if (item.graphic != nullptr) {
            records.Add(item.toPixels);
            records.Add(item.tint);
            k.described = item.graphic->Describe(item.toPixels, records);
        }
        k.exactUnderClip = item.graphic != nullptr && item.graphic->DrawsExactlyUnderClip(item.toPixels);
        SDL_Rect bounds;
        if (item.graphic != nullptr ? item.graphic->PixelBounds(item.toPixels, bounds)
                                    : customBounds && customBounds(item, screenWidth, screenHeight, bounds)) {
            k.bounded = true;
            // The intersection fails for an item wholly off the screen. The zeroed rect keeps it
            // bounded but empty, so it adds no dirty area and is skipped when a single rect is
            // drawn.
            if (!SDL_IntersectRect(&bounds, &screen, &k.bounds)) {
                k.bounds = {0, 0, 0, 0};
            }
        }
        k.recordEnd = records.Size();
    }
}

// False asks for a whole frame. True with an empty list means that nothing changed and the kept
// frame can be shown as it is.
bool SceneDrawer::DirtyRects(int screenWidth, int screenHeight, std::vector<SDL_Rect>& out) const {
    out.clear();
    // Without a previous frame there is nothing to compare with, a different count means the
    // indexes no longer pair up, and the background may show anywhere.
    if (!lastDescribed || kept.size() != keptLast.size() ||
        records.Range(0, sizeof(Color)) != recordsLast.Range(0, sizeof(Color))) {
        return false;
    }
    const auto add = [&out](const SDL_Rect& rect) {
        if (rect.w > 0 && rect.h > 0) {
            out.push_back(rect);
        }
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Kept& now = kept[i];
        const Kept& before = keptLast[i];
        // A different item in the same place changes the order of what overlaps.
        if (now.drawable != before.drawable) {
            return false;
        }
        const bool same = now.described && before.described &&
                          records.Range(now.recordBegin, now.recordEnd) ==
                              recordsLast.Range(before.recordBegin, before.recordEnd);
        if (same) {
            continue;
        }
        // A changed item whose extent is unknown in either frame could have touched any pixel.
        if (!now.bounded || !before.bounded) {
            return false;
        }
        // Both places are dirty: the old one has to show what lay beneath, the new one the item.
        // An item that moves from x 0..10 to x 50..60 gives two rects.
        add(before.bounds);
        add(now.bounds);
    }
    // Overlapping rects become one, so that no pixel is drawn twice over; and a rect grows over
    // the whole of every item it meets that a clip would draw differently, until none sticks out.
    for (bool grown = true; grown;) {
        // Runs again after each round of growth, since a grown rect may now overlap another. Item
        // bounds are clipped to the screen, so the growth has an end.
        Merge(out);
        grown = false;
        for (SDL_Rect& rect : out) {
            for (const Kept& k : kept) {
                // For example, a dirty rect (0, 0, 10, 10) that meets a scaled copy at (5, 5, 20,
                // 20) grows to (0, 0, 25, 25).
                if (k.bounded && !k.exactUnderClip && k.bounds.w > 0 && k.bounds.h > 0 &&
                    Meet(k.bounds, rect) && !Holds(rect, k.bounds)) {
                    SDL_Rect both;
                    SDL_UnionRect(&rect, &k.bounds, &both);
                    rect = both;
                    grown = true;
                }
            }
        }
    }
    long long area = 0;
    for (const SDL_Rect& rect : out) {
        area += Area(rect);
    }
    const long long screen = static_cast<long long>(screenWidth) * screenHeight;
    // The rects no longer overlap here, so their sum is the true area. On a 1000 by 1000 screen
    // 600000 dirty pixels still pass and 600001 do not.
    return out.size() <= MAX_DIRTY_RECTS && area * 100 <= screen * WHOLE_FRAME_SHARE_PERCENT;
}

// A null area means the whole screen. Render target and clip rect are the caller's to set; the
// area only decides which items run and how the background is laid.
void SceneDrawer::DrawArea(SDL_Renderer* renderer, const SDL_Rect* area, int screenWidth, int screenHeight,
                           Color background) {
    const SDL_Rect whole{0, 0, screenWidth, screenHeight};
    const SDL_Rect& target = area != nullptr ? *area : whole;
    // Nothing under an opaque copy that covers the area shows: drawing starts with it, and the
    // background is not laid first.
    std::size_t first = 0;
    bool covered = false;
    // Searched from the topmost item down, so the first cover found is the one that hides the
    // most. The index is unsigned, hence the test before the decrement.
    for (std::size_t i = items.size(); i-- > 0;) {
        const Item& item = items[i];
        // An item whose bounds do not hold the area cannot cover it, so OpaqueRect is not asked.
        if (item.graphic == nullptr || !kept[i].bounded || !Holds(kept[i].bounds, target)) {
            continue;
        }
        SDL_Rect opaque;
        if (item.graphic->OpaqueRect(item.toPixels, item.tint, opaque) && Holds(opaque, target)) {
            first = i;
            covered = true;
            break;
        }
    }
    if (!covered) {
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(background.r * 255),
                               static_cast<Uint8>(background.g * 255), static_cast<Uint8>(background.b * 255), 255);
        // SDL_RenderClear ignores the clip rect and would wipe the rest of the kept frame, so a
        // single area is filled instead. Blending is off for the fill and then put back for the
        // items that follow.
        if (area == nullptr) {
            SDL_RenderClear(renderer);
        } else {
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetRenderDrawBlendMode(renderer, &mode);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer, area);
            SDL_SetRenderDrawBlendMode(renderer, mode);
        }
    }
    for (std::size_t i = first; i < items.size(); ++i) {
        const Item& item = items[i];
        // An item without known bounds is drawn for every area, since it may reach into it.
        if (area != nullptr && kept[i].bounded && !Meet(kept[i].bounds, *area)) {
            continue;
        }
        if (item.graphic != nullptr) {
            item.graphic->Draw(renderer, item.toPixels, item.tint);
        } else if (customDraw) {
            customDraw(renderer, item);
        }
    }
}

void SceneDrawer::Draw(SDL_Renderer* renderer, Scene& scene, int screenWidth, int screenHeight, Color background) {
    const Uint64 start = SDL_GetPerformanceCounter();
    BuildList(scene, screenWidth, screenHeight, items);
    Describe(screenWidth, screenHeight, background);
    const Uint64 built = SDL_GetPerformanceCounter();
    const long long screenPixels = static_cast<long long>(screenWidth) * screenHeight;
    std::vector<SDL_Rect> dirty;
    const bool repeats = DirtyRects(screenWidth, screenHeight, dirty);
    // The kept frame costs a screen of memory and a copy a frame, and pays off only once frames
    // repeat: until one repeats the last (the splash's first frame never does), frames go
    // straight to the screen and no texture is made.
    const bool keep = cacheWanted && (cache != nullptr || repeats);
    // The order of the tests matters: a texture is made only when one is wanted, and becomes the
    // target only if it exists. When one of them fails, the frame goes straight to the screen and
    // the cache is dropped, so it cannot later pass for the previous frame.
    if (!keep || !EnsureCache(renderer, screenWidth, screenHeight) ||
        SDL_SetRenderTarget(renderer, cache) != 0) {
        DropCache();
        DrawArea(renderer, nullptr, screenWidth, screenHeight, background);
        lastRedrawnPixels = screenPixels;
    } else {
        // Patching needs both: a cache that holds the previous frame, and rects that tell how this
        // one differs. The first frame after the texture is made has only the rects and is painted
        // whole.
        if (cacheFilled && repeats) {
            lastRedrawnPixels = 0;
            for (const SDL_Rect& rect : dirty) {
                SDL_RenderSetClipRect(renderer, &rect);
                DrawArea(renderer, &rect, screenWidth, screenHeight, background);
                lastRedrawnPixels += Area(rect);
            }
            // Lifted once the rects are done, or later drawing to this target would be cut to the
            // last one.
            SDL_RenderSetClipRect(renderer, nullptr);
        } else {
            DrawArea(renderer, nullptr, screenWidth, screenHeight, background);
            lastRedrawnPixels = screenPixels;
        }
        cacheFilled = true;
        // The cache has to stop being the target before it can be the source of the copy.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, cache, nullptr, nullptr);
    }
    // What a text covers is known once it is rendered: the next frame needs where it was.
    for (std::size_t i = 0; i < items.size(); ++i) {
        SDL_Rect bounds;
        const SDL_Rect screen{0, 0, screenWidth, screenHeight};
        if (!kept[i].bounded && items[i].graphic != nullptr && items[i].graphic->PixelBounds(items[i].toPixels, bounds)) {
            kept[i].bounded = true;
            if (!SDL_IntersectRect(&bounds, &screen, &kept[i].bounds)) {
                kept[i].bounds = {0, 0, 0, 0};
            }
        }
    }
    // This frame becomes the one DirtyRects compares with next time, so the swap has to come after
    // the late bounds are filled in.
    kept.swap(keptLast);
    records.Swap(recordsLast);
    lastDescribed = true;
    const Uint64 done = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Build time takes in BuildList and Describe; the search for dirty rects counts as rendering.
    lastBuildMs = static_cast<double>(built - start) * 1000.0 / frequency;
    lastRenderMs = static_cast<double>(done - built) * 1000.0 / frequency;
}

GameObject* SceneDrawer::Raycast(Scene& scene, int screenWidth, int screenHeight, Vector2 screenPoint) const {
    std::vector<Item> list;
    BuildList(scene, screenWidth, screenHeight, list);
    // The list is sorted in painting order, so walking it backwards meets the topmost graphic
    // first. Those that take no hits let the point through to what lies below.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->graphic == nullptr || !it->graphic->RaycastTarget()) {
            continue;
        }
        // The point is taken back into the graphic's own units, so a turned or scaled graphic is
        // tested against its plain local shape.
        const Vector2 local = it->toPixels.Inverse().Apply(screenPoint);
        if (it->graphic->ContainsLocal(local)) {
            return it->graphic->GetGameObject();
        }
    }
    return nullptr;
}
