// The settings popup's switch pictures: for each switch, the picture when it is on (true) and
// when it is off, taken from the asset cache on first use.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "framework/Singleton.h"

class Model_SettingPanel : public Singleton<Model_SettingPanel> {
public:
    static inline const std::string SOUND_ON_ICON_PATH = "GUI/Sprite/Icon/SoundOnIcon.png";
    static inline const std::string SOUND_OFF_ICON_PATH = "GUI/Sprite/Icon/SoundOffIcon.png";
    static inline const std::string SHAKE_ON_ICON_PATH = "GUI/Sprite/Icon/ShakeOnIcon.png";
    static inline const std::string SHAKE_OFF_ICON_PATH = "GUI/Sprite/Icon/ShakeOffIcon.png";
    static inline const std::string COLOR_MARK_ON_ICON_PATH = "GUI/Sprite/Icon/ColorMarkOnIcon.png";
    static inline const std::string COLOR_MARK_OFF_ICON_PATH = "GUI/Sprite/Icon/ColorMarkOffIcon.png";
    static inline const std::string DEAD_END_ON_ICON_PATH = "GUI/Sprite/Icon/DeadEndOnIcon.png";
    static inline const std::string DEAD_END_OFF_ICON_PATH = "GUI/Sprite/Icon/DeadEndOffIcon.png";

    using IconSpriteDict = std::map<bool, std::shared_ptr<Sprite>>;

    // Main thread only. A picture that did not load is looked up again at the next use.
    const IconSpriteDict& SoundIconSpriteDict();
    const IconSpriteDict& VibrationIconSpriteDict();
    const IconSpriteDict& ColorMarkIconSpriteDict();
    const IconSpriteDict& DeadEndWarningIconSpriteDict();

private:
    friend class Singleton<Model_SettingPanel>;
    Model_SettingPanel() = default;

    static void Fill(IconSpriteDict& dict, const std::string& onPath, const std::string& offPath);

    IconSpriteDict soundIconSpriteDict;
    IconSpriteDict vibrationIconSpriteDict;
    IconSpriteDict colorMarkIconSpriteDict;
    IconSpriteDict deadEndWarningIconSpriteDict;
};
