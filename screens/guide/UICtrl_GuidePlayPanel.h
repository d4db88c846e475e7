// The guide panel's view: the instruction lines at the top and the bottom, each with its own
// fade, and the skip button.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "framework/Base_View_UI.h"

class UICtrl_GuidePlayPanel : public Base_View_UI {
public:
    static constexpr float TEXT_FADE_TIME = 0.5f;

    void RegistButtonClickAction() override;

    void SetTopReminderText(LocalizationData::ContentType contentType);
    void SetBottomReminderText(LocalizationData::ContentType contentType);
    void ClrTopReminderText();
    void ClrBottomReminderText();

    Text* TopReminderText() const { return topReminderText.Get(); }
    Text* BottomReminderText() const { return bottomReminderText.Get(); }

protected:
    void Awake() override;
    // The skip label is set once, when the view first starts.
    void Start() override;
    // Both lines are left transparent white.
    void OnDisable() override;

private:
    // A line that had text shows the new one at once; an empty line fades it in.
    static void SetReminderText(Text* text, LocalizationData::ContentType contentType, TweenHandle& fade);
    // Fades the text out and then empties it; an empty line just turns transparent.
    static void ClearReminderText(Text* text, TweenHandle& fade);

    Ref<Text> topReminderText;
    Ref<Text> bottomReminderText;
    Ref<Text> skipButtonText;
    TweenHandle topReminderTextFadeTweener;
    TweenHandle bottomReminderTextFadeTweener;
};
