// Features go round in a fixed order so that a run (and its screenshots) is the same every time.
#include "services/Model_HouseAd.h"

#include "game/DataMgr.h"
#include "game/ProgressionRules.h"

Model_HouseAd::Feature Model_HouseAd::NextFeature() {
    const int index = featureCount % FEATURE_COUNT;
    ++featureCount;
    return static_cast<Feature>(index);
}

Model_Content::ThemeType Model_HouseAd::NextTheme() {
    const std::vector<int>& owned = DataMgr::Instance()->ContentThemeUnlockedList();
    for (const auto& [theme, condition] : ProgressionRules::THEME_UNLOCK_CONDITION_DICT) {
        if (!ProgressionRules::IsOwnedTheme(owned, theme)) {
            return theme;
        }
    }
    const int themes = Model_Content::GetThemeNum();
    const int index = themes > 0 ? ownedThemeCount % themes : 0;
    ++ownedThemeCount;
    return static_cast<Model_Content::ThemeType>(index + 1);
}
