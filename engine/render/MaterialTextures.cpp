// One resolver for every drawer that reads textures from materials.
#include "engine/render/MaterialTextures.h"

MaterialTextures::Resolver& MaterialTextures::Current() {
    static Resolver resolver;
    return resolver;
}

void MaterialTextures::SetResolver(Resolver resolver) { Current() = std::move(resolver); }

std::shared_ptr<Sprite> MaterialTextures::Find(const std::string& key) {
    if (key.empty() || !Current()) {
        return nullptr;
    }
    return Current()(key);
}
