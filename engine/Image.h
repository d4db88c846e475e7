// A picture drawn over its node's rect: a sprite tinted by the colour, or a plain colour when
// there is no sprite (backdrops). With preserveAspect the sprite is fitted inside the rect.
#pragma once

#include <memory>

#include "engine/Graphic.h"
#include "engine/Sprite.h"

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }
    // Sizes the rect to the sprite's native size.
    void SetNativeSize();

    void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override;

private:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
};
