// The switch pictures.
#include "screens/setting/Model_SettingPanel.h"

#include "framework/ResMgr.h"

const Model_SettingPanel::IconSpriteDict& Model_SettingPanel::SoundIconSpriteDict() {
    Fill(soundIconSpriteDict, SOUND_ON_ICON_PATH, SOUND_OFF_ICON_PATH);
    return soundIconSpriteDict;
}

const Model_SettingPanel::IconSpriteDict& Model_SettingPanel::VibrationIconSpriteDict() {
    Fill(vibrationIconSpriteDict, SHAKE_ON_ICON_PATH, SHAKE_OFF_ICON_PATH);
    return vibrationIconSpriteDict;
}

void Model_SettingPanel::Fill(IconSpriteDict& dict, const std::string& onPath, const std::string& offPath) {
    if (dict[true] == nullptr) {
        dict[true] = ResMgr::Instance()->GetAssetCache<Sprite>(onPath);
    }
    if (dict[false] == nullptr) {
        dict[false] = ResMgr::Instance()->GetAssetCache<Sprite>(offPath);
    }
}
