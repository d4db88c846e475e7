// The pictures materials name by asset key (a liquid's effect texture, a stream's texture). The
// asset layer sets how a key becomes a sprite; the engine's drawers only ask.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

class MaterialTextures {
public:
    using Resolver = std::function<std::shared_ptr<Sprite>(const std::string&)>;

    static void SetResolver(Resolver resolver);
    // Absent for an empty key, when no resolver is set, or when the key does not load.
    static std::shared_ptr<Sprite> Find(const std::string& key);

private:
    static Resolver& Current();
};
