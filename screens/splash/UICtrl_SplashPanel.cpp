// The splash fades.
#include "screens/splash/UICtrl_SplashPanel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/CustomColor.h"

namespace {
// Fades three images as one by running a single coroutine that gives them all the same colour each
// frame. The show is a chain of two fades: the fade-in's completion callback starts the fade-out,
// whose delay is the time the logo stays visible. Both go through one routine handle, so starting
// a fade stops the one before it.
Image* ImageAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<Image>() : nullptr;
}
}  // namespace

void UICtrl_SplashPanel::Awake() {
    Base_View_UI::Awake();
    gameLogoImage = ImageAt(*this, "IMG_GameLogo");
    publisherLogoImage = ImageAt(*this, "IMG_PublisherLogo");
    christmasItemImage = ImageAt(*this, "IMG_ChristmasItem");
    SetLogoColor(CustomColor::COLOR_WHITE_TRANSPARENT);
}

void UICtrl_SplashPanel::PlayLogoShowAnim(float delayDuration, float fadeInDuration, float stayDuration,
                                          float fadeOutDuration, std::function<void()> onComplete) {
    // With a delay of 0.2 s, a fade-in of 0.5 s, a stay of 1 s and a fade-out of 0.5 s, the logo
    // is full at about 0.7 s, starts to fade at about 1.7 s and is gone at about 2.2 s.
    PlayLogoFadeInAnim(fadeInDuration, delayDuration,
                       [this, fadeOutDuration, stayDuration, onComplete = std::move(onComplete)] {
                           PlayLogoFadeOutAnim(fadeOutDuration, stayDuration, onComplete);
                       });
}

void UICtrl_SplashPanel::PlayLogoFadeInAnim(float duration, float delay, std::function<void()> onComplete) {
    PlayLogoFadeAnim(CustomColor::COLOR_WHITE_TRANSPARENT, Color::White(), duration, delay, std::move(onComplete));
}

void UICtrl_SplashPanel::PlayLogoFadeOutAnim(float duration, float delay, std::function<void()> onComplete) {
    PlayLogoFadeAnim(Color::White(), CustomColor::COLOR_WHITE_TRANSPARENT, duration, delay, std::move(onComplete));
}

void UICtrl_SplashPanel::PlayLogoFadeAnim(Color startColor, Color endColor, float duration, float delay,
                                          std::function<void()> onComplete) {
    StopRoutine(fadeRoutine);
    fadeRoutine = StartRoutine(LogoFade(startColor, endColor, duration, delay, std::move(onComplete)));
}

Routine UICtrl_SplashPanel::LogoFade(Color startColor, Color endColor, float duration, float delay,
                                     std::function<void()> onComplete) {
    // During the delay the images keep the colour they had; the first write comes after it and
    // already includes one frame's progress.
    if (delay > 0) {
        co_await WaitForSeconds{delay};
    }
    float t = 0;
    while (t < 1) {
        // A duration of zero or less finishes in one step instead of dividing by zero. With 0.5 s
        // and frames of 0.02 s, t grows by 0.04 a frame, so the fade takes about 25 frames.
        t += duration > 0 ? Time::deltaTime() / duration : 1.0f;
        // The last step can carry t past 1; the clamp keeps the colour from overshooting endColor.
        const float k = std::clamp(t, 0.0f, 1.0f);
        SetLogoColor({startColor.r + k * (endColor.r - startColor.r), startColor.g + k * (endColor.g - startColor.g),
                      startColor.b + k * (endColor.b - startColor.b), startColor.a + k * (endColor.a - startColor.a)});
        co_await NextFrame{};
    }
    SetLogoColor(endColor);
    // The handle is cleared before the callback, which may start the next fade.
    fadeRoutine = {};
    if (onComplete) {
        onComplete();
    }
}

void UICtrl_SplashPanel::StopAllAnims() { StopRoutine(fadeRoutine); }

void UICtrl_SplashPanel::SetLogoColor(Color color) {
    for (const Ref<Image>& image : {gameLogoImage, publisherLogoImage, christmasItemImage}) {
        // An image that was not found leaves its Ref empty and is skipped, while the others still
        // fade.
        if (Image* live = image.Get()) {
            live->SetColor(color);
        }
    }
}
