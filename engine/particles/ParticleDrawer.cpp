// Particle quads, batched per system into one geometry call.
#include "engine/particles/ParticleDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/math/Angles.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SortingLayer.h"

namespace {

// Draws particle systems through three callbacks that Install hands to a scene drawer. Collect
// adds one item for each system worth drawing, Bounds reports the pixel rect its particles cover,
// and Draw turns them into one batch of triangles. Bounds and Draw both take their matrix from
// Space, so the rect and the picture agree. The sprite resolver and the fallback dot are shared by
// all systems; until a resolver is set, Draw uses the dot.
std::function<std::shared_ptr<Sprite>(const std::string&)>& Resolver() {
    static std::function<std::shared_ptr<Sprite>(const std::string&)> resolver;
    return resolver;
}

// A white disc fading out at its rim, made once per renderer.
SDL_Texture* SoftDot() {
    static SDL_Texture* texture = nullptr;
    static std::uint64_t generation = 0;
    // The cached dot is reused only within the generation it was made in. SDL frees textures along
    // with their renderer, so an older handle is replaced here without being destroyed.
    if (texture != nullptr && generation == RenderTarget::Generation()) {
        return texture;
    }
    constexpr int SIZE = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Samples at pixel centres mapped to -1..1: column 0 gives about -0.984 and column 63
            // about 0.984, so the disc is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / SIZE * 2 - 1;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Opaque out to distance 0.75, then a linear fade to 0 at the rim: 0.9 gives 0.4. The
            // corners lie beyond 1 and clamp to 0.
            const float alpha = std::clamp((1.0f - distance) / 0.25f, 0.0f, 1.0f);
            // Rows are stepped by pitch, since SDL may pad them beyond SIZE * 4 bytes.
            Uint8* p = pixels + y * surface->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(alpha * 255.0f);
        }
    }
    texture = SDL_CreateTextureFromSurface(RenderTarget::Renderer(), surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // After a failed creation `texture` is null, so the next call tries again whatever the
    // generation says.
    generation = RenderTarget::Generation();
    return texture;
}

}  // namespace

void ParticleDrawer::SetSpriteResolver(std::function<std::shared_ptr<Sprite>(const std::string&)> resolver) {
    Resolver() = std::move(resolver);
}

void ParticleDrawer::Install(SceneDrawer& drawer) { drawer.SetCustomDrawing(Collect, Draw, Bounds); }

Matrix2D ParticleDrawer::Space(const ParticleSystem& system, const SceneDrawer::Item& item, int screenWidth,
                               int screenHeight) {
    // Local particles move with the node; world particles are already in world units.
    const bool local = system.Main().simulationSpace == ParticleSystem::SimulationSpace::Local;
    return local ? item.toPixels : SceneDrawer::WorldToPixels(screenWidth, screenHeight);
}

// False means that no rect can be given (not a particle system, or a particle at a non-finite
// place); true with an empty rect means that there is nothing to cover.
bool ParticleDrawer::Bounds(const SceneDrawer::Item& item, int screenWidth, int screenHeight, SDL_Rect& out) {
    const auto* system = dynamic_cast<const ParticleSystem*>(item.drawable);
    if (system == nullptr) {
        return false;
    }
    const Matrix2D space = Space(*system, item, screenWidth, screenHeight);
    // Pixels per unit, measured along the transformed x axis: a = 3 and b = 4 give 5. Quads stay
    // square even if the node is scaled unevenly.
    const float unit = std::hypot(space.a, space.b);
    float left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    for (const ParticleSystem::Particle& particle : system->Particles()) {
        const Vector2 center = space.Apply(particle.position);
        // A square turned any way stays within its half diagonal of its centre.
        const float reach = std::fabs(particle.size * unit / 2.0f) * 1.4143f;
        if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(reach)) {
            return false;
        }
        // The first particle sets the edges outright; otherwise the starting zeros would pull the
        // screen's corner into the rect.
        left = any ? std::min(left, center.x - reach) : center.x - reach;
        right = any ? std::max(right, center.x + reach) : center.x + reach;
        top = any ? std::min(top, center.y - reach) : center.y - reach;
        bottom = any ? std::max(bottom, center.y + reach) : center.y + reach;
        any = true;
    }
    if (!any) {
        out = {0, 0, 0, 0};
        return true;
    }
    // Far outside any screen the rect is clamped; it only ever meets the screen's rect.
    const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    // Rounds outwards and adds two pixels on each side: 10.4 to 20.3 becomes x 8 and width 15.
    const int x = whole(std::floor(left) - 2);
    const int y = whole(std::floor(top) - 2);
    out = {x, y, whole(std::ceil(right) + 2) - x, whole(std::ceil(bottom) + 2) - y};
    return true;
}

void ParticleDrawer::Collect(GameObject& node, const SceneDrawer::Item& base, std::vector<SceneDrawer::Item>& out) {
    for (const auto& component : node.GetComponents()) {
        auto* system = dynamic_cast<ParticleSystem*>(component.get());
        if (system == nullptr || !system->IsActiveAndEnabled() || system->ParticleCount() == 0) {
            continue;
        }
        const ParticleSystemRenderer* renderer = system->GetRenderer();
        if (renderer == nullptr || !renderer->IsActiveAndEnabled()) {
            continue;
        }
        // The copy keeps the node's matrix and tint; only the sorting and the drawable are the
        // system's own.
        SceneDrawer::Item item = base;
        item.layer = SortingLayer::IndexOf(renderer->SortingLayerName());
        item.order = renderer->SortingOrder();
        item.drawable = system;
        out.push_back(item);
    }
}

void ParticleDrawer::Draw(SDL_Renderer* renderer, const SceneDrawer::Item& item) {
    auto* system = dynamic_cast<ParticleSystem*>(item.drawable);
    POURLUME_ASSERT(system != nullptr, "the scene drawer hands this drawer only the items its Collect made");
    if (system == nullptr) {
        return;
    }
    const ParticleSystemRenderer* settings = system->GetRenderer();
    SDL_Texture* texture = nullptr;
    // Calling an empty std::function throws, hence the test of Resolver() itself.
    if (settings != nullptr && !settings->Sprite().empty() && Resolver()) {
        if (std::shared_ptr<Sprite> sprite = Resolver()(settings->Sprite())) {
            texture = sprite->TextureFor(64, 64);
        }
    }
    // Catches every way of having no sprite picture. Should the dot fail as well, SDL draws the
    // quads untextured in their vertex colours.
    if (texture == nullptr) {
        texture = SoftDot();
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const Matrix2D space = Space(*system, item, width, height);
    const float unit = std::hypot(space.a, space.b);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(system->Particles().size() * 4);
    indices.reserve(system->Particles().size() * 6);
    for (const ParticleSystem::Particle& particle : system->Particles()) {
        const Vector2 center = space.Apply(particle.position);
        const float half = particle.size * unit / 2.0f;
        // Quads less than about 0.02 pixels wide would not show, so they cost no vertices.
        if (half <= 0.01f) {
            continue;
        }
        const float radians = DegreesToRadians(-particle.rotation);  // screen y points down
        const float cs = std::cos(radians) * half;
        const float sn = std::sin(radians) * half;
        const SDL_Color c = Graphic::ToSdlColor(Graphic::Tinted(particle.color, item.tint));
        // Taken from the vertex count, not the particle's position in the list, because skipped
        // particles add no vertices.
        const int first = static_cast<int>(vertices.size());
        // The corners (-1, -1), (1, -1), (1, 1), (-1, 1) turned by the angle, with the half size
        // already inside cs and sn. Unrotated they run from top left clockwise, matching the uvs.
        const SDL_FPoint corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
        const SDL_FPoint uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            vertices.push_back({{center.x + corners[i].x, center.y + corners[i].y}, c, uvs[i]});
        }
        // Two triangles sharing the diagonal 0-2; a second quad uses 4, 5, 6, 4, 6, 7.
        for (int index : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(first + index);
        }
    }
    if (!vertices.empty()) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
}
