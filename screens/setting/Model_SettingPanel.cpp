// The switch pictures.
#include "screens/setting/Model_SettingPanel.h"

#include "framework/ResMgr.h"

// Hands out the on and off pictures of the four settings switches. Each getter runs Fill on its
// own map before returning it by reference, so both keys exist whenever a caller reads it.
const Model_SettingPanel::IconSpriteDict& Model_SettingPanel::SoundIconSpriteDict() {
    Fill(soundIconSpriteDict, SOUND_ON_ICON_PATH, SOUND_OFF_ICON_PATH);
    return soundIconSpriteDict;
}

const Model_SettingPanel::IconSpriteDict& Model_SettingPanel::VibrationIconSpriteDict() {
    Fill(vibrationIconSpriteDict, SHAKE_ON_ICON_PATH, SHAKE_OFF_ICON_PATH);
    return vibrationIconSpriteDict;
}

const Model_SettingPanel::IconSpriteDict& Model_SettingPanel::ColorMarkIconSpriteDict() {
    Fill(colorMarkIconSpriteDict, COLOR_MARK_ON_ICON_PATH, COLOR_MARK_OFF_ICON_PATH);
    return colorMarkIconSpriteDict;
}

const Model_SettingPanel::IconSpriteDict& Model_SettingPanel::DeadEndWarningIconSpriteDict() {
    Fill(deadEndWarningIconSpriteDict, DEAD_END_ON_ICON_PATH, DEAD_END_OFF_ICON_PATH);
    return deadEndWarningIconSpriteDict;
}

void Model_SettingPanel::Fill(IconSpriteDict& dict, const std::string& onPath, const std::string& offPath) {
    // operator[] adds a null entry for an absent key, so a first use and an earlier failed load
    // take the same path.
    if (dict[true] == nullptr) {
        dict[true] = ResMgr::Instance()->GetAssetCache<Sprite>(onPath);
    }
    if (dict[false] == nullptr) {
        dict[false] = ResMgr::Instance()->GetAssetCache<Sprite>(offPath);
    }
}
