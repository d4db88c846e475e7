// The settings popup's view: its buttons and its title image send their bus messages, its texts
// are set when it first starts, and it shows the sound, vibration, colour-mark and dead-end
// warning switches with their on and off pictures.
#pragma once

#include "engine/ui/Image.h"
#include "framework/Base_View_UI_Popup.h"

class UICtrl_SettingPanel : public Base_View_UI_Popup {
public:
    void RegistButtonClickAction() override;
    // The pictures for a switch that is on (true) or off.
    void SetSoundIcon(bool isOn);
    void SetShakeIcon(bool isOn);
    void SetColorMarkIcon(bool isOn);
    void SetDeadEndWarningIcon(bool isOn);

    Image* SoundIconImage() const { return soundIconImage.Get(); }
    Image* ShakeIconImage() const { return shakeIconImage.Get(); }
    Image* ColorMarkIconImage() const { return colorMarkIconImage.Get(); }
    Image* DeadEndWarningIconImage() const { return deadEndWarningIconImage.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    Ref<Image> soundIconImage;
    Ref<Image> shakeIconImage;
    Ref<Image> colorMarkIconImage;
    Ref<Image> deadEndWarningIconImage;
};
