// The splash screen's view: the game's logo, the studio's mark and the seasonal decoration, which
// fade in and out together.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_UI.h"

class UICtrl_SplashPanel : public Base_View_UI {
public:
    // Fades in after `delayDuration`, stays, fades out, then runs `onComplete`.
    void PlayLogoShowAnim(float delayDuration, float fadeInDuration, float stayDuration, float fadeOutDuration,
                          std::function<void()> onComplete);
    void PlayLogoFadeInAnim(float duration, float delay, std::function<void()> onComplete);
    void PlayLogoFadeOutAnim(float duration, float delay, std::function<void()> onComplete);
    // Stops a running fade first. Each frame the images move on by frame time / duration; the
    // first frame that begins at the end sets the end colour exactly and runs `onComplete`.
    void PlayLogoFadeAnim(Color startColor, Color endColor, float duration, float delay,
                          std::function<void()> onComplete);
    void StopAllAnims() override;

    bool IsFading() const { return IsRoutineRunning(fadeRoutine); }
    Image* GameLogoImage() const { return gameLogoImage.Get(); }

protected:
    // All three images start transparent white.
    void Awake() override;

private:
    Routine LogoFade(Color startColor, Color endColor, float duration, float delay, std::function<void()> onComplete);
    void SetLogoColor(Color color);

    Ref<Image> gameLogoImage;
    Ref<Image> publisherLogoImage;
    Ref<Image> christmasItemImage;
    RoutineHandle fadeRoutine;
};
