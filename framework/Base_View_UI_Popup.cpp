// The popup opening animation and its effect nodes.
#include "framework/Base_View_UI_Popup.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenMgr.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

// Finds the popup's parts by path once at creation, then drives its opening from them each time it
// is shown. PlayShowAnim sets the start state, runs the panel and backdrop tweens as one sequence,
// and switches the popup effect on when that ends. StopAllAnims kills the tweens and hides the
// effect nodes, which readies the popup for its next show. Apart from the panel, whose absence is
// logged, missing parts are skipped silently.
void Base_View_UI_Popup::Awake() {
    // Must run first, because it fills the path map that GetViewObj reads below. It also calls
    // RegistButtonClickAction, so overrides of that run while the node references of this class
    // are still empty.
    Base_View_UI::Awake();
    backgroundImage = GetGameObject()->GetComponent<Image>();
    popUpPanelTrans = GetViewObj("IMG_Panel");
    if (!popUpPanelTrans) {
        Log::Error("Popup " + GetGameObject()->GetName() + " has no IMG_Panel");
    }
    glowTrans = GetViewObj("IMG_Glow");
    popupEffectTrans = GetViewObj("EFFECT_Popup");
    driftDownEffectTrans = GetViewObj("EFFECT_DriftDown");
}

void Base_View_UI_Popup::PlayShowAnim(bool isHorizontalPopup) {
    Image* backdrop = backgroundImage.Get();
    GameObject* panel = popUpPanelTrans.Get();
    if (backdrop != nullptr) {
        backdrop->SetColor(BACKGROUND_INIT_COLOR);
    }
    if (panel != nullptr) {
        // A horizontal popup grows in width only, from 0.7 to 1 with its height already at 1; any
        // other grows from 0.7 on both axes.
        panel->Transform().SetLocalScale({SHOW_START_SCALE, isHorizontalPopup ? 1.0f : SHOW_START_SCALE, 1});
    }
    if (GameObject* drift = driftDownEffectTrans.Get()) {
        drift->SetActive(true);
    }
    // Ends a run still in progress, so that two sequences never write the same scale and colour.
    popUpShowSequence.Kill();
    SequenceHandle sequence = TweenMgr::NewSequence().SetTarget(Ref<Object>(this));
    if (panel != nullptr) {
        sequence.Join(TweenMgr::Scale(panel, Vector3(1, 1, 1), SHOW_ANIM_DURATION).SetEase(Ease::OutBack));
    }
    if (backdrop != nullptr) {
        // The tween's callbacks hold a Ref and test it on each call, since the image may be
        // destroyed while the tween is running.
        Ref<Image> image = backdrop;
        sequence.Join(TweenMgr::To(
                          image, [image] { return image ? image->GetColor() : BACKGROUND_FINAL_COLOR; },
                          [image](Color c) {
                              if (image) {
                                  image->SetColor(c);
                              }
                          },
                          BACKGROUND_FINAL_COLOR, SHOW_ANIM_DURATION)
                          .SetEase(Ease::Linear));
    }
    if (popupEffectTrans) {
        Ref<GameObject> effect = popupEffectTrans;
        // The cue is sent only when the node still exists at the end of the opening, so a popup
        // without EFFECT_Popup sends none from here.
        sequence.OnComplete([effect] {
            if (GameObject* node = effect.Get()) {
                node->SetActive(true);
                MsgMgr::Instance()->Send(Model_Message::UI::ON_EFFECT_POPUP_PLAY);
            }
        });
    }
    popUpShowSequence = sequence;
    if (GameObject* glow = glowTrans.Get()) {
        // The turn is relative to the current angle: without this reset, one cut off at 90 degrees
        // would next run from 90 to 450.
        glow->Transform().SetLocalRotation(0);
        glowRotateTweener.Kill();
        glowRotateTweener = TweenMgr::LocalRotate(glow, 360.0f, GLOW_TURN_SECONDS)
                                .SetRelative()
                                .SetEase(Ease::Linear)
                                .SetLoops(-1, LoopType::Restart);
    }
}

// Reached through the base's OnDisable when the popup is hidden. The panel scale and backdrop
// colour are not restored here, as PlayShowAnim sets their start values itself.
void Base_View_UI_Popup::StopAllAnims() {
    popUpShowSequence.Kill();
    glowRotateTweener.Kill();
    if (GameObject* effect = popupEffectTrans.Get()) {
        effect->SetActive(false);
    }
    if (GameObject* drift = driftDownEffectTrans.Get()) {
        drift->SetActive(false);
    }
}

// Takes effect only if the panel has its own canvas, because the helper used here adds none.
void Base_View_UI_Popup::SetPanelCanvasSorting(const std::string& sortingLayerName, int sortingOrder) {
    SetChildCanvasSorting(popUpPanelTrans.Get(), sortingLayerName, sortingOrder);
}

void Base_View_UI_Popup::SetGlowCanvasSorting(const std::string& sortingLayerName, int sortingOrder) {
    SetChildCanvasSorting(glowTrans.Get(), sortingLayerName, sortingOrder);
}

void Base_View_UI_Popup::SetGlowAndPanelCanvasSorting(const std::string& glowSortingLayerName, int glowSortingOrder,
                                                      const std::string& panelSortingLayerName,
                                                      int panelSortingOrder) {
    SetGlowCanvasSorting(glowSortingLayerName, glowSortingOrder);
    SetPanelCanvasSorting(panelSortingLayerName, panelSortingOrder);
}
