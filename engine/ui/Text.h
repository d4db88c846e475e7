// A text drawn in its node's rect with SDL_ttf: font, size in reference units, colour,
// alignment and wrapping; "\n" breaks lines. The rendered text is cached, so an unchanged text
// costs one textured quad per frame; colour changes are applied as a tint, without re-rendering.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Graphic.h"
#include "engine/ui/Font.h"

class Text : public Graphic {
public:
    enum class Alignment {
        UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT,
        MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
        LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT,
    };

    ~Text() override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    const std::shared_ptr<Font>& GetFont() const { return font; }
    void SetFont(std::shared_ptr<Font> value) { font = std::move(value); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    Alignment GetAlignment() const { return alignment; }
    void SetAlignment(Alignment value) { alignment = value; }
    bool Wrap() const { return wrap; }
    void SetWrap(bool value) { wrap = value; }
    // Reads "UpperLeft" ... "LowerRight"; false for an unknown name.
    static bool ParseAlignment(const std::string& name, Alignment& out);

    void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override;
    bool Describe(const Matrix2D& toPixels, DrawRecord& out) override;
    // Known once the text has been rendered as it stands.
    bool PixelBounds(const Matrix2D& toPixels, SDL_Rect& out) const override;
    // How many times the text was rendered into a texture (tests check the cache with it).
    int RenderCount() const { return renderCount; }
    // The size of the rendered text in pixels at the last draw.
    int RenderedWidth() const { return cachedWidth; }
    int RenderedHeight() const { return cachedHeight; }
    // The line count of the rendered text at the last draw.
    int RenderedLines() const { return cachedLines; }

private:
    void DropTexture();
    // The rendered text's pixel size and wrap width for the text as it stands.
    void Sizes(float scale, int& pixelSize, int& wrapWidth) const;
    // Where the rendered text goes in local units: bottom-left and size.
    void Placement(float scale, Vector2& min, Vector2& size) const;
    // Pixels per reference unit of the canvas the text lies on (1 without a scaler).
    float CanvasScale() const;

    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 40;
    Alignment alignment = Alignment::MIDDLE_CENTER;
    bool wrap = true;

    SDL_Texture* texture = nullptr;
    std::uint64_t textureGeneration = 0;
    std::string cachedText;
    const Font* cachedFont = nullptr;
    int cachedPixelSize = 0;
    int cachedWrapWidth = -1;
    Alignment cachedAlignment = Alignment::MIDDLE_CENTER;
    int cachedWidth = 0;
    int cachedHeight = 0;
    int cachedLines = 0;
    int renderCount = 0;
};
