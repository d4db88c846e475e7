// The guide lines' fades and the skip button.
#include "screens/guide/UICtrl_GuidePlayPanel.h"

#include "engine/tween/TweenMgr.h"
#include "framework/CustomColor.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {

// Shows, replaces and clears two instruction lines and reports a skip click as a message. The top
// and bottom methods only choose a text and its fade handle; the shared static helpers do the
// work. Whether a line's string is empty serves as its state: it decides between fading in and
// showing at once, so the order of reading and writing it matters.
Text* TextAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<Text>() : nullptr;
}

TweenHandle FadeAlpha(Text* text, float to, float duration) {
    return TweenMgr::To(
        Ref<Object>(text), [text] { return text->GetColor().a; },
        [text](float a) {
            Color color = text->GetColor();
            color.a = a;
            text->SetColor(color);
        },
        to, duration);
}

}  // namespace

void UICtrl_GuidePlayPanel::Awake() {
    Base_View_UI::Awake();
    topReminderText = TextAt(*this, "GuideRemind/TEXT_Top");
    bottomReminderText = TextAt(*this, "GuideRemind/TEXT_Bottom");
    skipButtonText = TextAt(*this, "BUT_Skip/TEXT_Name");
}

void UICtrl_GuidePlayPanel::Start() {
    SetTextLocalizationContent(skipButtonText.Get(), LocalizationData::ContentType::BTN_SKIP);
}

void UICtrl_GuidePlayPanel::RegistButtonClickAction() {
    AddButtonClickListener(GetViewObj("BUT_Skip"), [] {
        MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED);
    });
}

// Only the colours and fades are reset. The strings are not touched here, so a line that still
// holds text skips the fade-in the next time it is set.
void UICtrl_GuidePlayPanel::OnDisable() {
    Base_View_UI::OnDisable();
    topReminderTextFadeTweener.Kill();
    bottomReminderTextFadeTweener.Kill();
    for (Text* text : {topReminderText.Get(), bottomReminderText.Get()}) {
        if (text != nullptr) {
            text->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
        }
    }
}

void UICtrl_GuidePlayPanel::SetTopReminderText(LocalizationData::ContentType contentType) {
    SetReminderText(topReminderText.Get(), contentType, topReminderTextFadeTweener);
}

void UICtrl_GuidePlayPanel::SetBottomReminderText(LocalizationData::ContentType contentType) {
    SetReminderText(bottomReminderText.Get(), contentType, bottomReminderTextFadeTweener);
}

void UICtrl_GuidePlayPanel::ClrTopReminderText() {
    ClearReminderText(topReminderText.Get(), topReminderTextFadeTweener);
}

void UICtrl_GuidePlayPanel::ClrBottomReminderText() {
    ClearReminderText(bottomReminderText.Get(), bottomReminderTextFadeTweener);
}

void UICtrl_GuidePlayPanel::SetReminderText(Text* text, LocalizationData::ContentType contentType,
                                            TweenHandle& fade) {
    // A clear still running would otherwise reach its completion step and empty the text set
    // below.
    fade.Kill();
    if (text == nullptr) {
        return;
    }
    // Must be read before the new content goes in, since afterwards the line would no longer count
    // as empty.
    const bool hadText = !text->GetText().empty();
    SetTextLocalizationContent(text, contentType);
    if (hadText) {
        // Full white also repairs the alpha that a killed fade left partway, say at 0.4.
        text->SetColor(Color::White());
        return;
    }
    text->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
    fade = FadeAlpha(text, 1, TEXT_FADE_TIME);
}

void UICtrl_GuidePlayPanel::ClearReminderText(Text* text, TweenHandle& fade) {
    fade.Kill();
    if (text == nullptr) {
        return;
    }
    if (text->GetText().empty()) {
        text->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
        return;
    }
    // The completion step runs half a second later, so it holds a Ref and checks it instead of
    // relying on the raw pointer.
    Ref<Text> cleared(text);
    // The string goes last so that the words stay readable while they fade; once it is empty, the
    // next set fades in again.
    fade = FadeAlpha(text, 0, TEXT_FADE_TIME).OnComplete([cleared] {
        if (Text* live = cleared.Get()) {
            live->SetText("");
        }
    });
}
