// The settings popup's view: its buttons send their bus messages, and it shows the sound and
// vibration switches with their on and off pictures.
#pragma once

#include "engine/ui/Image.h"
#include "framework/Base_View_UI_Popup.h"

class UICtrl_SettingPanel : public Base_View_UI_Popup {
public:
    static inline const std::string SOUND_ON_ICON_PATH = "GUI/Sprite/Icon/SoundOnIcon.png";
    static inline const std::string SOUND_OFF_ICON_PATH = "GUI/Sprite/Icon/SoundOffIcon.png";
    static inline const std::string SHAKE_ON_ICON_PATH = "GUI/Sprite/Icon/ShakeOnIcon.png";
    static inline const std::string SHAKE_OFF_ICON_PATH = "GUI/Sprite/Icon/ShakeOffIcon.png";

    void RegistButtonClickAction() override;
    // The pictures for a switch that is on (true) or off.
    void SetSoundIcon(bool isOn);
    void SetShakeIcon(bool isOn);

    Image* SoundIconImage() const { return soundIconImage.Get(); }
    Image* ShakeIconImage() const { return shakeIconImage.Get(); }

protected:
    void Awake() override;

private:
    Ref<Image> soundIconImage;
    Ref<Image> shakeIconImage;
};
