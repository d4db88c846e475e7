// Text rendering into a cached texture and placing it by alignment.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/RenderTarget.h"

// Renders the text into a texture at the canvas's pixel scale, keeps it until something it was
// made from changes, and places it in the node's rect. Draw gets the pixel size and wrap width
// from Sizes, compares them and the other inputs with the cached ones, renders again on a
// difference and draws the quad given by Placement. PixelBounds makes the same comparison without
// rendering, so the two conditions must stay alike. A texture whose stored generation differs from
// RenderTarget's is forgotten without being destroyed.
Text::~Text() { DropTexture(); }

void Text::DropTexture() {
    if (texture != nullptr && textureGeneration == RenderTarget::Generation()) {
        SDL_DestroyTexture(texture);
    }
    texture = nullptr;
}

bool Text::ParseAlignment(const std::string& name, Alignment& out) {
    // The order must match the Alignment enum, as the index is cast to it: "MiddleRight" is 5,
    // MIDDLE_RIGHT. An unknown name leaves out untouched.
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i) {
        if (name == names[i]) {
            out = static_cast<Alignment>(i);
            return true;
        }
    }
    return false;
}

float Text::CanvasScale() const {
    // The nearest scaler wins, starting with the text's own node.
    for (const GameObject* node = GetGameObject(); node != nullptr; node = node->GetParent()) {
        if (const auto* scaler = node->GetComponent<CanvasScaler>()) {
            return scaler->ScaleFactor();
        }
    }
    return 1.0f;
}

void Text::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    if (text.empty() || font == nullptr) {
        return;
    }
    const float scale = CanvasScale();
    int pixelSize = 0;
    int wrapWidth = 0;
    Sizes(scale, pixelSize, wrapWidth);
    if (textureGeneration != RenderTarget::Generation()) {
        texture = nullptr;
    }
    if (texture == nullptr || cachedText != text || cachedFont != font.get() || cachedPixelSize != pixelSize ||
        cachedWrapWidth != wrapWidth || cachedAlignment != alignment) {
        // Dropped before rendering: if a step below fails the pointer stays null, nothing is drawn
        // and the next Draw tries again.
        DropTexture();
        TTF_Font* face = font->AtSize(pixelSize);
        if (face == nullptr) {
            return;
        }
        // The enum runs in rows of three, so MIDDLE_RIGHT, 5, gives column 2. This aligns the
        // lines with each other inside the texture; Placement aligns the texture in the rect.
        const int column = static_cast<int>(alignment) % 3;
        TTF_SetFontWrappedAlign(face, column == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
        // Rendered white, so that the tint at drawing gives the exact colour. A wrap width of 0
        // breaks lines only at newlines.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (surface == nullptr) {
            Log::Warning("Cannot render the text \"" + text.substr(0, 40) + "\": " + TTF_GetError());
            return;
        }
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        textureGeneration = RenderTarget::Generation();
        cachedWidth = surface->w;
        cachedHeight = surface->h;
        const int lineSkip = std::max(1, TTF_FontLineSkip(face));
        // Rounded to the nearest line: a height of 95 with a skip of 40 gives (95 + 20) / 40, 2
        // lines.
        cachedLines = std::max(1, (surface->h + lineSkip / 2) / lineSkip);
        SDL_FreeSurface(surface);
        if (texture == nullptr) {
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        cachedText = text;
        cachedFont = font.get();
        cachedPixelSize = pixelSize;
        cachedWrapWidth = wrapWidth;
        cachedAlignment = alignment;
        ++renderCount;
    }
    Vector2 min;
    Vector2 size;
    Placement(scale, min, size);
    const Color drawn = Tinted(color, tint);
    DrawQuad(renderer, toPixels, min, size, texture, drawn);
}

void Text::Sizes(float scale, int& pixelSize, int& wrapWidth) const {
    pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // At least 1 when wrapping, because 0 would turn wrapping off.
    wrapWidth = wrap ? std::max(1, static_cast<int>(GetGameObject()->Transform().RectSize().x * scale)) : 0;
}

void Text::Placement(float scale, Vector2& min, Vector2& size) const {
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 rectMin = rect.RectMin();
    const Vector2 rectSize = rect.RectSize();
    // From pixels back to local units: 300 pixels at scale 1.5 take 200 units.
    size = {static_cast<float>(cachedWidth) / scale, static_cast<float>(cachedHeight) / scale};
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // Text wider than the rect sticks out: on the far side when aligned to an edge, evenly on both
    // when centred.
    const float x = column == 0 ? rectMin.x : column == 1 ? rectMin.x + (rectSize.x - size.x) / 2 : rectMin.x + rectSize.x - size.x;
    // Rows count from the top; y points up.
    const float top = rectMin.y + rectSize.y;
    const float y = row == 0 ? top - size.y : row == 1 ? rectMin.y + (rectSize.y - size.y) / 2 : rectMin.y;
    min = {x, y};
}

// Records the inputs of the picture, not the texture, so it works before the first Draw. A new
// property that changes the look belongs here as well as in the cache conditions.
bool Text::Describe(const Matrix2D&, DrawRecord& out) {
    const RectTransform& rect = GetGameObject()->Transform();
    out.Add(color);
    out.AddText(text);
    out.Add(font.get());
    out.AddText(font != nullptr ? font->Path().native() : std::filesystem::path::string_type());
    out.Add(fontSize);
    out.Add(alignment);
    out.Add(wrap);
    out.Add(CanvasScale());
    out.Add(rect.RectMin());
    out.Add(rect.RectSize());
    return true;
}

bool Text::PixelBounds(const Matrix2D& toPixels, SDL_Rect& out) const {
    if (text.empty() || font == nullptr) {
        // An empty rect with true means the text is known to draw nothing; false below means its
        // size is not known yet.
        out = {0, 0, 0, 0};
        return true;
    }
    const float scale = CanvasScale();
    int pixelSize = 0;
    int wrapWidth = 0;
    Sizes(scale, pixelSize, wrapWidth);
    if (texture == nullptr || textureGeneration != RenderTarget::Generation() || cachedText != text ||
        cachedFont != font.get() || cachedPixelSize != pixelSize || cachedWrapWidth != wrapWidth ||
        cachedAlignment != alignment) {
        return false;
    }
    Vector2 min;
    Vector2 size;
    Placement(scale, min, size);
    out = BoundsOf(toPixels, min, size, 2);
    return true;
}
