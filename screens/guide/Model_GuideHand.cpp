// Loading the hand's pictures once.
#include "screens/guide/Model_GuideHand.h"

#include "engine/render/Sprite.h"
#include "framework/ResMgr.h"

// Fills the dictionary from SPRITE_PATH_DICT when it is still empty and answers later calls from
// it; a state with no entry gives nullptr.
std::shared_ptr<Sprite> Model_GuideHand::GuideHandSprite(PressState state) {
    if (GuideHandSpriteDict.empty()) {
        for (const auto& [press, path] : SPRITE_PATH_DICT) {
            GuideHandSpriteDict[press] = ResMgr::Instance()->GetAssetCache<Sprite>(path);
        }
    }
    const auto it = GuideHandSpriteDict.find(state);
    return it != GuideHandSpriteDict.end() ? it->second : nullptr;
}
