// The trophy looks.
#include "collections/trophy/Model_Trophy.h"

#include "engine/render/Sprite.h"
#include "framework/ResMgr.h"

// Turns a trophy's kind and key into a picture path and caches the loaded pictures by that path,
// so keys with the same look share one sprite.
std::string Model_Trophy::TrophySpritePath(Type type, int key) {
    if (type == Type::CHALLENGE) {
        // Season indexes count from 1; anything below reads as the first season.
        const int slot = key > 0 ? (key - 1) % static_cast<int>(CHALLENGE_TROPHY_LOOK_LIST.size()) : 0;
        return TROPHY_SPRITE_FOLDER + CHALLENGE_TROPHY_LOOK_LIST[static_cast<std::size_t>(slot)] + ".png";
    }
    // Limits rise and are inclusive: level 100 takes the first look, 101 the second. The last
    // entry's 0 never decides, since the first entry already takes such keys; levels above 2000
    // leave the loop.
    for (const ClassicLook& look : CLASSIC_TROPHY_LOOK_LIST) {
        if (key <= look.upToLevel) {
            return TROPHY_SPRITE_FOLDER + look.name + ".png";
        }
    }
    return TROPHY_SPRITE_FOLDER + CLASSIC_TROPHY_LOOK_LIST.back().name + ".png";
}

std::shared_ptr<Sprite> Model_Trophy::GetTrophySprite(Type type, int key) {
    const std::string path = TrophySpritePath(type, key);
    auto& cached = trophySpriteDict[path];
    // A failed load leaves the entry null, so the next call tries again.
    if (cached == nullptr) {
        cached = ResMgr::Instance()->GetAssetCache<Sprite>(path);
    }
    return cached;
}
