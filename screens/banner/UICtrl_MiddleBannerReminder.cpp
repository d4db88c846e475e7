// The banner's show.
#include "screens/banner/UICtrl_MiddleBannerReminder.h"

#include "engine/tween/TweenMgr.h"
#include "framework/CustomColor.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {

// The alpha of a graphic, the one channel the show changes.
TweenHandle FadeTo(Graphic* graphic, float alpha, float duration) {
    Ref<Graphic> target = graphic;
    return TweenMgr::To(
               Ref<Object>(graphic), [target] { return target ? target->GetColor().a : 0.0f; },
               [target](float value) {
                   if (Graphic* live = target.Get()) {
                       Color color = live->GetColor();
                       color.a = value;
                       live->SetColor(color);
                   }
               },
               alpha, duration)
        .SetEase(Ease::Linear);
}

}  // namespace

void UICtrl_MiddleBannerReminder::Awake() {
    Base_View_UI::Awake();
    if (GameObject* banner = GetViewObj("IMG_Banner")) {
        bannerImage = banner->GetComponent<Image>();
    }
    if (GameObject* title = GetViewObj("IMG_Banner/TEXT_Title")) {
        bannerText = title->GetComponent<Text>();
    }
}

void UICtrl_MiddleBannerReminder::PlayAnim(LocalizationData::ContentType type) {
    SetTextLocalizationContent(bannerText.Get(), type);
    bannerAnimSequence.Kill();
    // Each fade starts from the alpha it finds, so a replay of a banner already shown keeps it
    // shown and only restarts its timing.
    SequenceHandle sequence = TweenMgr::NewSequence().SetTarget(Ref<Object>(this));
    for (Graphic* graphic :
         {static_cast<Graphic*>(bannerImage.Get()), static_cast<Graphic*>(bannerText.Get())}) {
        if (graphic != nullptr) {
            sequence.Insert(0, FadeTo(graphic, 1, FADE_DURATION));
            sequence.Insert(FADE_OUT_TIME, FadeTo(graphic, 0, FADE_DURATION));
        }
    }
    // The timeline keeps its full length even without parts to fade.
    sequence.InsertCallback(FADE_OUT_TIME + FADE_DURATION, [] {});
    sequence.OnComplete(
        [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_MIDDLE_BANNER_REMINDER_SHOW_FINISHED); });
    bannerAnimSequence = sequence;
    MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_REMINDER_SHOW_START);
}

void UICtrl_MiddleBannerReminder::StopAllAnims() {
    bannerAnimSequence.Kill();
    if (Image* image = bannerImage.Get()) {
        image->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
    }
    if (Text* text = bannerText.Get()) {
        text->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
    }
}
