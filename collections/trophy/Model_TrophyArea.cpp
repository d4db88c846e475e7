// The trophy area's star pictures.
#include "collections/trophy/Model_TrophyArea.h"

#include "engine/render/Sprite.h"
#include "framework/ResMgr.h"

// Loads a kind's star picture on first request and keeps it by kind; a missing path or a failed
// load leaves the entry null, so the next call tries again.
std::shared_ptr<Sprite> Model_TrophyArea::GetTrophyStarSprite(Model_Trophy::Type type) {
    auto& cached = trophyStarSpriteDict[type];
    if (cached == nullptr) {
        if (const auto path = TROPHY_STAR_SPRITE_PATH_DICT.find(type);
            path != TROPHY_STAR_SPRITE_PATH_DICT.end()) {
            cached = ResMgr::Instance()->GetAssetCache<Sprite>(path->second);
        }
    }
    return cached;
}
