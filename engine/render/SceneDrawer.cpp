// Draw-list traversal, sorting and raycasting.
#include "engine/render/SceneDrawer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Graphic.h"
#include "engine/render/SubtreeTint.h"

Matrix2D SceneDrawer::WorldToPixels(int screenWidth, int screenHeight) {
    return {1, 0, 0, -1, static_cast<float>(screenWidth) / 2.0f, static_cast<float>(screenHeight) / 2.0f};
}

void SceneDrawer::Visit(GameObject& node, const Matrix2D& parentToPixels, int layer, int order, Color tint, bool root,
                        std::vector<Item>& out) const {
    if (!node.IsAlive() || !node.ActiveInHierarchy()) {
        return;
    }
    const Matrix2D toPixels = parentToPixels * node.Transform().LocalToParent();
    if (const Canvas* canvas = node.GetComponent<Canvas>(); canvas != nullptr && canvas->IsActiveAndEnabled() &&
                                                           (root || canvas->OverrideSorting())) {
        layer = canvas->SortingLayerIndex();
        order = canvas->SortingOrder();
    }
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
    ApplyCanvasScalers(scene, screenWidth, screenHeight);
    for (GameObject* root : scene.Roots()) {
        Visit(*root, worldToPixels, 0, 0, Color::White(), true, out);
    }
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

void SceneDrawer::Draw(SDL_Renderer* renderer, Scene& scene, int screenWidth, int screenHeight, Color background) {
    const Uint64 start = SDL_GetPerformanceCounter();
    BuildList(scene, screenWidth, screenHeight, items);
    const Uint64 built = SDL_GetPerformanceCounter();
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(background.r * 255), static_cast<Uint8>(background.g * 255),
                           static_cast<Uint8>(background.b * 255), 255);
    SDL_RenderClear(renderer);
    for (const Item& item : items) {
        if (item.graphic != nullptr) {
            item.graphic->Draw(renderer, item.toPixels, item.tint);
        } else if (customDraw) {
            customDraw(renderer, item);
        }
    }
    const Uint64 done = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    lastBuildMs = static_cast<double>(built - start) * 1000.0 / frequency;
    lastRenderMs = static_cast<double>(done - built) * 1000.0 / frequency;
}

GameObject* SceneDrawer::Raycast(Scene& scene, int screenWidth, int screenHeight, Vector2 screenPoint) const {
    std::vector<Item> list;
    BuildList(scene, screenWidth, screenHeight, list);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->graphic == nullptr || !it->graphic->RaycastTarget()) {
            continue;
        }
        const Vector2 local = it->toPixels.Inverse().Apply(screenPoint);
        if (it->graphic->ContainsLocal(local)) {
            return it->graphic->GetGameObject();
        }
    }
    return nullptr;
}
