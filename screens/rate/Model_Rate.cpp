// The star pictures.
#include "screens/rate/Model_Rate.h"

#include "framework/ResMgr.h"

const Model_Rate::SpriteDict& Model_Rate::StarSpriteDict() {
    // A picture that did not load is looked up again at the next use.
    if (starSpriteDict[true] == nullptr) {
        starSpriteDict[true] = ResMgr::Instance()->GetAssetCache<Sprite>(STAR_ON_ICON_PATH);
    }
    if (starSpriteDict[false] == nullptr) {
        starSpriteDict[false] = ResMgr::Instance()->GetAssetCache<Sprite>(STAR_OFF_ICON_PATH);
    }
    return starSpriteDict;
}
