// Base view of the level-win popups: the reward amount, the next and multiply buttons (each only
// sends its message), the multiplier on the multiply button and the popup's own coin box node.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Text.h"
#include "framework/Base_View_UI_Popup.h"

class UICtrl_LevelWinPanel : public Base_View_UI_Popup {
public:
    void RegistButtonClickAction() override;

    // "+" and the amount.
    void SetCoinTextValue(int value);
    // "x" and the multiplier.
    void SetMultiCoinButtonCoeff(int coeff);
    // Kills a running one first; the shown amount runs from start to end in `duration` seconds,
    // linear, every whole number with its "+", then waits `waitTime` and calls `onComplete`.
    void PlayTextValueChangeAnim(int start, int end, float duration, float waitTime,
                                 std::function<void()> onComplete);
    bool IsTextValueChangeAnimPlaying() const { return textValueChangeSequence.IsActive(); }
    void StopAllAnims() override;

    GameObject* CoinBoxTrans() const { return coinBoxTrans.Get(); }
    GameObject* MultiCoinButtonTrans() const { return multiCoinButtonTrans.Get(); }
    GameObject* NextButtonTrans() const { return nextButtonTrans.Get(); }
    Text* CoinText() const { return coinText.Get(); }
    Text* MultiCoinButtonCoeffText() const { return multiCoinButtonCoeffText.Get(); }

protected:
    void Awake() override;
    // The localized title and button names, once.
    void Start() override;

private:
    Ref<GameObject> coinBoxTrans;
    Ref<Text> coinText;
    Ref<GameObject> multiCoinButtonTrans;
    Ref<Text> multiCoinButtonCoeffText;
    Ref<GameObject> nextButtonTrans;
    SequenceHandle textValueChangeSequence;
};
