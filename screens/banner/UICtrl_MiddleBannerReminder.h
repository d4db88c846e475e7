// The reminder banner's view: a band across the middle of the screen with one line of text that
// fades in, stays and fades out. It lets every tap through to the screen below.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Base_View_UI.h"

class UICtrl_MiddleBannerReminder : public Base_View_UI {
public:
    static constexpr float FADE_DURATION = 0.3f;
    // When the fade-out begins; the show lasts FADE_OUT_TIME + FADE_DURATION.
    static constexpr float FADE_OUT_TIME = 1.0f;

    // Shows the localized text of `type` and plays the show from its start, cutting short one
    // that runs: ON_ANIM_REMINDER_SHOW_START now, ON_MIDDLE_BANNER_REMINDER_SHOW_FINISHED at the end.
    void PlayAnim(LocalizationData::ContentType type);
    // Kills the show and leaves image and text transparent white.
    void StopAllAnims() override;
    bool IsPlaying() const { return bannerAnimSequence.IsActive(); }

    Image* BannerImage() const { return bannerImage.Get(); }
    Text* BannerText() const { return bannerText.Get(); }

protected:
    void Awake() override;

private:
    Ref<Image> bannerImage;
    Ref<Text> bannerText;
    SequenceHandle bannerAnimSequence;
};
