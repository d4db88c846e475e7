// Base of every popup view: a full-screen backdrop that darkens while the panel "IMG_Panel"
// grows in with an overshoot, optional effect nodes played when it has opened, and an optional
// glow "IMG_Glow" turning a full circle every 10 s for as long as the popup is shown.
#pragma once

#include "engine/math/Color.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_UI.h"

class Base_View_UI_Popup : public Base_View_UI {
public:
    static constexpr Color BACKGROUND_INIT_COLOR{0.043f, 0.047f, 0.086f, 0.0f};
    static constexpr Color BACKGROUND_FINAL_COLOR{0.043f, 0.047f, 0.086f, 0.9f};
    static constexpr float SHOW_ANIM_DURATION = 0.5f;
    static constexpr float SHOW_START_SCALE = 0.7f;
    static constexpr float GLOW_TURN_SECONDS = 10.0f;

    virtual void PlayShowAnim(bool isHorizontalPopup);
    void StopAllAnims() override;

    GameObject* GetPopupEffectTrans() const { return popupEffectTrans.Get(); }
    GameObject* GetDriftDownEffectTrans() const { return driftDownEffectTrans.Get(); }
    GameObject* PopUpPanelTrans() const { return popUpPanelTrans.Get(); }
    GameObject* GlowTrans() const { return glowTrans.Get(); }
    Image* BackgroundImage() const { return backgroundImage.Get(); }
    void SetPanelCanvasSorting(const std::string& sortingLayerName, int sortingOrder);
    void SetGlowCanvasSorting(const std::string& sortingLayerName, int sortingOrder);
    void SetGlowAndPanelCanvasSorting(const std::string& glowSortingLayerName, int glowSortingOrder,
                                      const std::string& panelSortingLayerName, int panelSortingOrder);
    bool IsShowAnimPlaying() const { return popUpShowSequence.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override { PlayShowAnim(false); }

private:
    Ref<Image> backgroundImage;
    Ref<GameObject> popUpPanelTrans;
    Ref<GameObject> glowTrans;
    Ref<GameObject> popupEffectTrans;
    Ref<GameObject> driftDownEffectTrans;
    SequenceHandle popUpShowSequence;
    TweenHandle glowRotateTweener;
};
